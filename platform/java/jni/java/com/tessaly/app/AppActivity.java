package com.tessaly.app;

import com.tessaly.standin.CallLog;

/**
 * Stand-in for the Java host activity: the static methods the core calls record their arguments, and the
 * natives through which the host pushes values and events into the core are declared as the host declares
 * them. Loading this class loads the core.
 */
public final class AppActivity {
    static {
        System.loadLibrary("tessaly");
    }

    private static final CallLog log = new CallLog();
    private static volatile int reachability = 1;
    private static volatile boolean failing = false;

    private AppActivity() {}

    public static void closeActivity(int code) {
        log.record("closeActivity", code);
    }

    public static void APIDelegate(String command, String argument) {
        log.record("APIDelegate", command, argument);
    }

    public static int getReachableStatus() {
        log.record("getReachableStatus");
        if (failing) throw new IllegalStateException("no network service");
        return reachability;
    }

    public static void openScanQRCodeActivity() {
        log.record("openScanQRCodeActivity");
    }

    public static void openHtmlWeb(String a, String b) {
        log.record("openHtmlWeb", a, b);
    }

    public static void openAppMarket() {
        log.record("openAppMarket");
    }

    public static void requestOrientation(String orientation) {
        log.record("requestOrientation", orientation);
    }

    public static void startVoiceListening() {
        log.record("startVoiceListening");
    }

    public static void stopVoiceListening() {
        log.record("stopVoiceListening");
    }

    // Values and events the host pushes into the core.
    public static native void nativeSetInitParam(String param);

    public static native void nativeSetLoginToken(String token);

    public static native void nativeOnRegisterPushSuccess(String token);

    public static native void nativeSetVersion(String version);

    public static native void nativeChangeState(String param, String orientation);

    public static native void nativeAPIReturn(String command, String value);

    public static native void setStateStart();

    public static native void setStateStop();

    public static native void nativeOnScreenOn();

    public static native void nativeOnScreenOff();

    public static native void nativeOnUserPresent();

    public static native void nativeWebViewActivityClosed();

    public static native void nativeScanQRCodeActivityClosed(String result);

    // The update check of the start screen.
    public static native void nativeSetUpdateInfo(int state);

    public static native void nativeSetBuddyType(String buddyType);

    // The answer to requestOrientation, once the screen has turned.
    public static native void nativeOnResume(String orientation);

    public static native void nativeVoiceListeningDone(String text, byte[] data);

    // The MP3 encoder over LAME.
    public static native int initEncoder(int channels, int sampleRate, int bitrate, int mode, int quality);

    public static native int encodeFile(String sourcePath, String targetPath);

    public static native void destroyEncoder();

    // Test controls.

    public static String[] takeCalls() {
        return log.take();
    }

    public static String lastCallThread() {
        return log.lastThread();
    }

    public static void setReachability(int status) {
        reachability = status;
    }

    /** getReachableStatus throws while this is on. */
    public static void setFailing(boolean on) {
        failing = on;
    }
}
