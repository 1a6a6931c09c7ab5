package android.content.pm;

/** Knows of one installed package. */
public class PackageManager {
    public PackageInfo getPackageInfo(String name, int flags) {
        if (!name.equals("com.wexo.zu") || flags != 0) throw new IllegalArgumentException("no package " + name);
        PackageInfo info = new PackageInfo();
        info.versionCode = 1035;
        return info;
    }
}
