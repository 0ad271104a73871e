package javax.xml.parsers;

import sun.misc.ServiceProviders;

/** Finds the factory class that the system property or a service file names for a kind of factory. */
final class Factories {
    private Factories() {}

    /** A new factory of the named provider, or null if none is named. */
    static Object named(Class kind) {
        String name = ServiceProviders.named(kind.getName());
        if (name == null) return null;
        Object factory;
        try {
            factory = ServiceProviders.instance(name);
        } catch (ClassNotFoundException missing) {
            throw new FactoryConfigurationError(missing, "Provider " + name + " not found");
        } catch (Exception failed) {
            throw new FactoryConfigurationError(failed, "Provider " + name + " could not be instantiated: " + failed);
        }
        if (!kind.isInstance(factory)) throw new FactoryConfigurationError(name + " is no " + kind.getName());
        return factory;
    }
}
