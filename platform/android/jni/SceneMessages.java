package keln;

/** How the host application reaches the game. Build it into the application; JniHost supplies its body. */
public final class SceneMessages {
    private SceneMessages() {}

    /** Any thread. In its next frame the game calls that method of the named scene object's components. */
    public static native void send(String objectName, String method, String text);
}
