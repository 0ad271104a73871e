package java.lang;

import java.util.HashMap;
import java.util.Map;

/** The assertion switches of a class loader on which the program has changed some. */
final class AssertionSettings {
    private final Map classes = new HashMap();
    private final Map packages = new HashMap();
    private boolean byDefault;

    static AssertionSettings fromOptions() {
        AssertionStatusDirectives options = AssertionStatusDirectives.fromOptions();
        AssertionSettings settings = new AssertionSettings();
        for (int i = options.classes.length - 1; i >= 0; i--) {
            settings.setClass(options.classes[i], options.classEnabled[i]);
        }
        for (int i = options.packages.length - 1; i >= 0; i--) {
            settings.setPackage(options.packages[i].replace('/', '.'), options.packageEnabled[i]);
        }
        settings.setDefault(options.deflt);
        return settings;
    }

    synchronized void setDefault(boolean enabled) { byDefault = enabled; }

    synchronized void setClass(String name, boolean enabled) { classes.put(name, Boolean.valueOf(enabled)); }

    synchronized void setPackage(String name, boolean enabled) {
        packages.put(name == null ? "" : name, Boolean.valueOf(enabled));
    }

    /** The class's own switch decides, or else that of the nearest enclosing package. */
    synchronized boolean statusOf(String className) {
        Object status = classes.get(className);
        int dot = className.lastIndexOf('.');
        if (status == null && dot < 0) status = packages.get("");
        for (; status == null && dot > 0; dot = className.lastIndexOf('.', dot - 1)) {
            status = packages.get(className.substring(0, dot));
        }
        return status == null ? byDefault : ((Boolean) status).booleanValue();
    }
}
