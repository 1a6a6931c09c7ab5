package com.wexo.zu.bridge;

import java.util.ArrayList;
import java.util.List;
import keln.SceneMessages;

/** A host bridge that collects three forms and answers them last first, from a thread of its own. */
public class BridgeManager {
    private static final List<String> forms = new ArrayList<>();
    private static String lastLog = "";

    public static void engineCall(String form) throws InterruptedException {
        forms.add(form);
        if (forms.size() < 3) return;
        List<String> taken = new ArrayList<>(forms);
        forms.clear();
        Thread thread = new Thread(() -> {
            for (int i = taken.size() - 1; i >= 0; --i) {
                String asked = taken.get(i);
                SceneMessages.send("NativeBridge", "Call", asked.substring(0, asked.length() - 1) + ",\"by\":\"java\"}");
            }
        });
        thread.start();
        thread.join();
    }

    public static Object engineInvoke(String query) { return "{\"echo\":" + query + "}"; }
    public static int netStatus() { return 1; }
    public static void log(String message, int type) {
        if (message.equals("throw")) throw new IllegalStateException("log refused");
        lastLog = message + " " + type + " " + Thread.currentThread().getName();
    }
    public static String lastLog() { return lastLog; }
}
