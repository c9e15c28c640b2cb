package com.brennick.webserver.admin;

/** The local web server's file handler, as far as the core knows it: one native that the server calls. */
public final class GetFile {
    static {
        System.loadLibrary("tessaly");
    }

    private GetFile() {}

    public static native void nativeDownloadFileForWebServer(String path);
}
