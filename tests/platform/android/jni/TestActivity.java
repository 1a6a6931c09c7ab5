package test;

import android.content.pm.PackageManager;

public class TestActivity {
    public ClassLoader getClassLoader() { return TestActivity.class.getClassLoader(); }

    public PackageManager getPackageManager() { return new PackageManager(); }
}
