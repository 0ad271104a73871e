package java.lang;

import java.net.URL;
import java.util.HashMap;
import java.util.Map;
import java.util.StringTokenizer;

/** A package, with what its loader knows of its origin and version. */
public class Package {
    private static final Map systemPackages = new HashMap();

    private final String name;
    String specificationTitle;
    String specificationVersion;
    String specificationVendor;
    String implementationTitle;
    String implementationVersion;
    String implementationVendor;
    URL sealBase;

    Package(String name) { this.name = name; }

    public static Package getPackage(String name) {
        ClassLoader loader = ClassLoader.loaderOf(ClassLoader.getCallerClass(ClassLoader.MY_CALLER));
        return loader == null ? getSystemPackage(name) : loader.getPackage(name);
    }

    public static Package[] getPackages() {
        ClassLoader loader = ClassLoader.loaderOf(ClassLoader.getCallerClass(ClassLoader.MY_CALLER));
        return loader == null ? getSystemPackages() : loader.getPackages();
    }

    /** The package of that name if the boot loader has loaded a class of it, or else null. */
    static Package getSystemPackage(String name) {
        if (systemPackageSource(name.replace('.', '/')) == null) return null;
        synchronized (systemPackages) {
            if (!systemPackages.containsKey(name)) systemPackages.put(name, new Package(name));
            return (Package) systemPackages.get(name);
        }
    }

    static Package[] getSystemPackages() {
        String[] names = systemPackageNames();
        Package[] packages = new Package[names == null ? 0 : names.length];
        for (int i = 0; i < packages.length; i++) packages[i] = getSystemPackage(names[i].replace('/', '.'));
        return packages;
    }

    private static native String systemPackageSource(String internalName);

    private static native String[] systemPackageNames();

    public String getName() { return name; }

    public String getSpecificationTitle() { return specificationTitle; }

    public String getSpecificationVersion() { return specificationVersion; }

    public String getSpecificationVendor() { return specificationVendor; }

    public String getImplementationTitle() { return implementationTitle; }

    public String getImplementationVersion() { return implementationVersion; }

    public String getImplementationVendor() { return implementationVendor; }

    public boolean isSealed() { return sealBase != null; }

    public boolean isSealed(URL url) { return url.equals(sealBase); }

    public boolean isCompatibleWith(String desired) throws NumberFormatException {
        if (specificationVersion == null || specificationVersion.length() == 0) {
            throw new NumberFormatException("Empty version string");
        }
        StringTokenizer mine = new StringTokenizer(specificationVersion, ".");
        StringTokenizer wanted = new StringTokenizer(desired, ".");
        while (mine.hasMoreTokens() || wanted.hasMoreTokens()) {
            int difference = nextNumber(mine) - nextNumber(wanted);
            if (difference != 0) return difference > 0;
        }
        return true;
    }

    private static int nextNumber(StringTokenizer version) {
        return version.hasMoreTokens() ? Integer.parseInt(version.nextToken()) : 0;
    }

    public int hashCode() { return name.hashCode(); }

    public String toString() {
        return "package " + name + (specificationTitle == null ? "" : ", " + specificationTitle)
            + (specificationVersion == null ? "" : ", version " + specificationVersion);
    }
}
