package com.quorvane;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;

/**
 * The app's SDK class as the game sees it: adverts and analytics. This one
 * stands in for the phone's: it records every call the game makes and
 * queues the answers a real SDK would post back (availability and video
 * results), which the launcher delivers on its own thread between frames.
 */
public final class QuorvaneSdk {
    private QuorvaneSdk() {}

    /** Calls the game made, as "method(arg,arg)", in order. */
    static final List<String> calls = new ArrayList<>();
    /** Answers waiting to be delivered: {entry (0 video, 1 availability), result}. */
    static final ArrayDeque<int[]> pendingAnswers = new ArrayDeque<>();
    static boolean videoAvailable = true;
    static boolean videoWatchedToEnd = true;

    private static synchronized void record(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) text.append(',');
            text.append(args[i]);
        }
        calls.add(text.append(')').toString());
    }

    public static void showInters(int placement) { record("showInters", placement); }
    public static void loadInters(int placement) { record("loadInters", placement); }
    public static void showNative(int placement) { record("showNative", placement); }
    public static void hideNative(int placement) { record("hideNative", placement); }

    public static boolean hasNative(int placement) {
        record("hasNative", placement);
        return false;
    }

    public static boolean hasVideo(int placement) {
        record("hasVideo", placement);
        synchronized (QuorvaneSdk.class) {
            pendingAnswers.add(new int[] {1, videoAvailable ? 1 : 0});
        }
        return videoAvailable;
    }

    public static void showVideo(int placement) {
        record("showVideo", placement);
        synchronized (QuorvaneSdk.class) {
            pendingAnswers.add(new int[] {0, videoWatchedToEnd ? 1 : 0});
        }
    }

    public static void UMStartLevel(String level) { record("UMStartLevel", level); }
    public static void UMFinishLevel(String level) { record("UMFinishLevel", level); }
    public static void UMFailLevel(String level) { record("UMFailLevel", level); }
    public static void UMUserAgent(String name, String value) { record("UMUserAgent", name, value); }

    /** A rewarded video ended; result 1 = watched to the end. */
    public static native void VideoCallBack(int result, int other);
    /** The answer to hasVideo; result 1 = available. */
    public static native void HasCallBack(int result, int other);

    static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    /** Delivers the queued answers through the native entries. */
    static int deliverAnswers() {
        int delivered = 0;
        while (true) {
            int[] answer;
            synchronized (QuorvaneSdk.class) {
                answer = pendingAnswers.poll();
            }
            if (answer == null) return delivered;
            if (answer[0] == 0) {
                VideoCallBack(answer[1], 0);
            } else {
                HasCallBack(answer[1], 0);
            }
            delivered++;
        }
    }
}
