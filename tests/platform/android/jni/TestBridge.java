package test;

import java.util.List;
import keln.SceneMessages;

public class TestBridge {
    public static boolean echo(boolean value) { return value; }
    public static int echo(int value) { return value; }
    public static long echo(long value) { return value; }
    public static double echo(double value) { return value; }
    public static Object echo(String value) { return value; }
    public static byte[] echo(byte[] value) { return value; }

    public static String describe(String text, int level, boolean flag) {
        return text.length() + " " + Integer.toHexString(text.codePointAt(0)) + " " + level + " " + flag;
    }
    public static byte[] nothing() { return null; }
    public static Object list() { return List.of(1, 2); }
    public static byte[] megabyte() { return new byte[1 << 20]; }
    public static String threadName() { return Thread.currentThread().getName(); }
    public static void fail(String message) { throw new IllegalStateException(message); }
    public void notStatic() {}

    public static void replyFromAnotherThread(String objectName, String text) throws InterruptedException {
        Thread thread = new Thread(() -> SceneMessages.send(objectName, "Call", text));
        thread.start();
        thread.join();
    }
}
