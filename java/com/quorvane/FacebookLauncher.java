package com.quorvane;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import org.Plugin.Facebook.FacebookPlugin;

/**
 * Loads the game's shared library as the phone's Java side does and plays
 * the social login on the title through the real plug-in class: the calls
 * the game makes to it, and what the game does with each answer.
 *
 * Usage: FacebookLauncher <path of libbubble.so> <store file> [content dir]
 */
public final class FacebookLauncher {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        System.out.println((condition ? "ok   " : "FAIL ") + what);
        if (!condition) failures.add(what);
    }

    private static void expectCalls(List<String> expected, String when) {
        List<String> actual = FacebookPlugin.takeCalls();
        check(actual.equals(expected), when + ": calls " + actual + " (expected " + expected + ")");
    }

    public static void main(String[] args) {
        if (args.length < 2) {
            System.err.println("usage: FacebookLauncher <libbubble.so> <store file> [content dir]");
            System.exit(2);
        }
        for (String suffix : new String[] {"", "-wal", "-shm"}) new File(args[1] + suffix).delete();
        System.load(new File(args[0]).getAbsolutePath());

        check(NativeApp.nativeStart(args[1], "2019-03-10T10:00:00", args.length > 2 ? args[2] : ""),
              "the app starts with no window");
        NativeApp.nativeStep(240);
        check(NativeApp.nativeCommand("title_shown"), "the title follows the loading scene");
        expectCalls(List.of("isLogin()"), "the title asks for the login state");
        check(NativeApp.nativeCommand("title_logged_out"), "the login button shows");

        // The first login pays 50 coins.
        check(NativeApp.nativeCommand("title_press_login"), "the login button is pressed");
        expectCalls(List.of("isLogin()", "login(0,null)"), "login");
        FacebookPlugin.answer(0, "success");
        NativeApp.nativeStep(2);
        check(NativeApp.nativeStoreInt("Coin", -1) == 50, "the first login pays 50 coins");
        check(NativeApp.nativeCommand("title_first_login_spent"), "the first login is spent");
        check(NativeApp.nativeCommand("title_logged_in"), "the logout button shows");
        check(NativeApp.nativeCommand("title_success_dialog"), "the success dialog shows");

        // Logout: the login button again, without the first-login hints.
        check(NativeApp.nativeCommand("title_press_login"), "the logout button is pressed");
        expectCalls(List.of("isLogin()", "logout(2)"), "logout");
        FacebookPlugin.answer(2, null);
        NativeApp.nativeStep(2);
        check(NativeApp.nativeCommand("title_logged_out"), "logged out");
        check(!NativeApp.nativeCommand("title_hints_shown"), "no first-login hints after the first login");

        // A second login pays nothing; failures with another text and with none.
        NativeApp.nativeCommand("title_press_login");
        FacebookPlugin.answer(0, "success");
        check(NativeApp.nativeStoreInt("Coin", -1) == 50, "a second login pays nothing");
        FacebookPlugin.answer(2, null);
        check(!NativeApp.nativeCommand("title_failed_dialog"), "no failure dialog yet");
        FacebookPlugin.answer(0, "cancelled");
        check(NativeApp.nativeCommand("title_failed_dialog"), "another text shows the failure dialog");
        FacebookPlugin.answer(0, null);
        check(NativeApp.nativeCommand("title_logged_out"), "a failed login changes no button");
        check(NativeApp.nativeStoreInt("Coin", -1) == 50, "a failed login pays nothing");
        FacebookPlugin.takeCalls();

        NativeApp.nativeStep(120);
        NativeApp.nativeQuit();

        if (!failures.isEmpty()) {
            System.out.println(failures.size() + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
