package com.tessaly.engine;

/** Stand-in for the engine's Java handler class, which reports the dialog button the user pressed. */
public final class EngineHandler {
    static {
        System.loadLibrary("tessaly");
    }

    private EngineHandler() {}

    private static native void nativeMessageButtonClick(int index);

    /** The user presses button index; reported from the handler's own thread, as the UI thread would. */
    public static void press(final int index) throws InterruptedException {
        Thread ui = new Thread(() -> nativeMessageButtonClick(index), "dialog-ui");
        ui.start();
        ui.join();
    }
}
