package com.tessaly.jnitest;

import com.tessaly.standin.CallLog;

/** Static methods of every type the border carries, answering from their arguments. */
public final class Echo {
    private Echo() {}

    public static String echo(String text) {
        return text;
    }

    /** The text as escaped ASCII (see CallLog), to check what the JVM received. */
    public static String escaped(String text) {
        return CallLog.escape(text);
    }

    public static String nothing() {
        return null;
    }

    public static byte[] reversed(byte[] bytes) {
        byte[] out = new byte[bytes.length];
        for (int i = 0; i < bytes.length; i++) out[i] = bytes[bytes.length - 1 - i];
        return out;
    }

    public static boolean not(boolean value) {
        return !value;
    }

    public static long plus(long a, int b) {
        return a + b;
    }

    public static double half(double value) {
        return value / 2;
    }

    public static float negated(float value) {
        return -value;
    }

    public static void fail() {
        throw new IllegalStateException("failing on purpose");
    }

    /** Whether a live thread has this name. */
    public static boolean threadAlive(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name) && t.isAlive()) return true;
        }
        return false;
    }
}
