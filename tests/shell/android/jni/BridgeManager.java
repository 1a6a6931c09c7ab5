package com.wexo.zu.bridge;

import java.util.ArrayList;
import java.util.List;
import keln.SceneMessages;

/** The host's bridge class as the shell calls it: it keeps every call, and can send the game a command. */
public class BridgeManager {
    private static final List<String> calls = new ArrayList<>();
    private static String receiver = "";

    public static void configure(String name) {
        receiver = name;
        calls.add("configure " + name);
    }
    public static void log(String message, int level) { calls.add("log " + level + " " + message); }
    public static void toast(String content) { calls.add("toast " + content); }
    public static void dialog(String form, boolean isQuestion) { calls.add("dialog " + isQuestion + " " + form); }

    /** What the shell called, one line a call, and forgets it. */
    public static String calls() {
        String text = String.join("\n", calls);
        calls.clear();
        return text;
    }
    /** Sends a command to the object that "configure" named, from a thread of the host's own. */
    public static void command(String json) throws InterruptedException {
        Thread thread = new Thread(() -> SceneMessages.send(receiver, "OnAndroidCall", json));
        thread.start();
        thread.join();
    }
}
