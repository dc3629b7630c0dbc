package com.quorvane;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the game's shared library as the phone's Java side does, starts the
 * app with no window, drives frames and answers the SDK calls through the
 * native entries. Checks both directions: the calls the game made to this
 * side, and that the game acted on the answers it was given.
 *
 * Usage: Launcher <path of libbubble.so> <store file> [content dir]
 */
public final class Launcher {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        System.out.println((condition ? "ok   " : "FAIL ") + what);
        if (!condition) failures.add(what);
    }

    private static void expectCalls(List<String> expected, String when) {
        List<String> actual = QuorvaneSdk.takeCalls();
        check(actual.equals(expected), when + ": calls " + actual + " (expected " + expected + ")");
    }

    public static void main(String[] args) {
        if (args.length < 2) {
            System.err.println("usage: Launcher <libbubble.so> <store file> [content dir]");
            System.exit(2);
        }
        for (String suffix : new String[] {"", "-wal", "-shm"}) new File(args[1] + suffix).delete();
        System.load(new File(args[0]).getAbsolutePath());

        check(NativeApp.nativeStart(args[1], "2019-03-10T10:00:00", args.length > 2 ? args[2] : ""),
              "the app starts with no window");
        NativeApp.nativeStep(30);
        expectCalls(List.of(), "launch");

        // Game to Java: the lives dialog asks whether a lives video exists.
        check(NativeApp.nativeCommand("open_lives"), "the lives dialog opens");
        NativeApp.nativeStep(2);
        expectCalls(List.of("hasVideo(1)"), "lives dialog");

        // Java to game: the availability answer, then the video itself.
        check(QuorvaneSdk.deliverAnswers() == 1, "the availability answer is delivered");
        NativeApp.nativeStep(2);
        check(NativeApp.nativeCommand("lives_video"), "the video button is pressed");
        expectCalls(List.of("showVideo(1)"), "video button");
        check(NativeApp.nativeStoreInt("lifeTimes", 0) == 0, "no lives video counted before the answer");

        check(QuorvaneSdk.deliverAnswers() == 1, "the video answer is delivered");
        NativeApp.nativeStep(2);
        expectCalls(List.of("UMUserAgent(video,life)"), "after the video answer");
        check(NativeApp.nativeStoreInt("lifeTimes", 0) == 1, "the watched video is counted");

        // A failed video grants nothing.
        QuorvaneSdk.videoWatchedToEnd = false;
        NativeApp.nativeStep(300);
        check(NativeApp.nativeCommand("open_lives"), "the lives dialog opens again");
        QuorvaneSdk.deliverAnswers();
        check(NativeApp.nativeCommand("lives_video"), "the video button is pressed again");
        QuorvaneSdk.deliverAnswers();
        NativeApp.nativeStep(2);
        expectCalls(List.of("hasVideo(1)", "showVideo(1)"), "a video not watched to the end");
        check(NativeApp.nativeStoreInt("lifeTimes", 0) == 1, "a failed video is not counted");

        // A method or class the Java side lacks: the call is skipped and says so.
        check(NativeApp.nativeCommand("probe_missing_method"), "a missing method is skipped and reported false");
        check(NativeApp.nativeCommand("probe_missing_class"), "a missing class is skipped and reported false");
        check(NativeApp.nativeCommand("probe_analytics"), "analytics calls reach Java with their strings");
        expectCalls(List.of("UMStartLevel(12)", "UMUserAgent(buy,Life_5)"), "analytics");

        NativeApp.nativePause();
        NativeApp.nativeResume();
        NativeApp.nativeStep(2);
        NativeApp.nativeQuit();

        if (!failures.isEmpty()) {
            System.out.println(failures.size() + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
