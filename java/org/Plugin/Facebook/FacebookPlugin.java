package org.Plugin.Facebook;

import java.util.ArrayList;
import java.util.List;

/**
 * The app's social-network plug-in as the game sees it: login, logout and
 * the login state, with one native entry for the answers. This one stands
 * in for the phone's: it records every call the game makes and keeps the
 * login state, which changes when an answer is sent through answer().
 */
public final class FacebookPlugin {
    private FacebookPlugin() {}

    /** Calls the game made, as "method(arg,arg)", in order. */
    private static final List<String> calls = new ArrayList<>();
    private static boolean loggedIn = false;

    private static synchronized void record(String method, Object... args) {
        StringBuilder text = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) text.append(',');
            text.append(args[i]);
        }
        calls.add(text.append(')').toString());
    }

    public static void login(int event, String text) { record("login", event, text); }
    public static void logout(int event) { record("logout", event); }

    public static synchronized boolean isLogin() {
        record("isLogin");
        return loggedIn;
    }

    /** The answer: event 0 after a login ("success" or another text), 2 after a logout. */
    public static native void nativeCallback(int event, String text);

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    /** Sends an answer as the real plug-in would, after updating the login state. */
    public static void answer(int event, String text) {
        synchronized (FacebookPlugin.class) {
            if (event == 0 && "success".equals(text)) loggedIn = true;
            if (event == 2) loggedIn = false;
        }
        nativeCallback(event, text);
    }
}
