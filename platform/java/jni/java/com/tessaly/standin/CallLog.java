package com.tessaly.standin;

import java.util.ArrayList;
import java.util.List;

/**
 * What a stand-in's static methods were called with, for the tests on the native side. Each call is kept as
 * one line of ASCII text, {@code method("text", 7)}, in which every character outside printable ASCII, the
 * quote and the backslash is written as a UTF-16 escape such as {@code \u5206}, so that the natives can
 * compare the strings the JVM received without trusting the string conversion under test.
 */
public final class CallLog {
    private final List<String> calls = new ArrayList<>();
    private String lastThread = "";

    public synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof String) {
                line.append('"').append(escape((String) arg)).append('"');
            } else {
                line.append(arg);
            }
        }
        calls.add(line.append(')').toString());
        lastThread = Thread.currentThread().getName();
    }

    /** The calls since the last take, oldest first. */
    public synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    /** The name of the thread that made the last call. */
    public synchronized String lastThread() {
        return lastThread;
    }

    public static String escape(String text) {
        if (text == null) return "<null>";
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        return out.toString();
    }
}
