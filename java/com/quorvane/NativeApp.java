package com.quorvane;

/**
 * The native side of the app, as the phone's activity drives it: start with
 * no window, step frames, pause and resume, end. nativeCommand is the
 * launcher's test channel (opening the lives dialog, pressing its video
 * button, probing the bridge with a missing method).
 */
final class NativeApp {
    private NativeApp() {}

    static native boolean nativeStart(String storePath, String clock, String contentDir);
    static native void nativeStep(int frames);
    static native void nativePause();
    static native void nativeResume();
    static native void nativeQuit();
    static native int nativeStoreInt(String key, int defaultValue);
    static native boolean nativeCommand(String command);
}
