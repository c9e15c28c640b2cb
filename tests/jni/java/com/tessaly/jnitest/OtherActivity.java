package com.tessaly.jnitest;

/** A host activity of another name, whose natives are bound by registration; it has no encodeFile. */
public final class OtherActivity {
    private OtherActivity() {}

    public static native int initEncoder(int channels, int sampleRate, int bitrate, int mode, int quality);

    public static native void destroyEncoder();
}
