package com.tessaly.engine;

import com.tessaly.standin.CallLog;

/** Stand-in for the engine's Java helper class: records the dialogs it is asked to show and dismiss. */
public final class EngineHelper {
    private static final CallLog log = new CallLog();

    private EngineHelper() {}

    public static void showDialog1(String title, String message, String firstButton, String secondButton) {
        log.record("showDialog1", title, message, firstButton, secondButton);
    }

    public static void dismissDialog() {
        log.record("dismissDialog");
    }

    public static String[] takeCalls() {
        return log.take();
    }
}
