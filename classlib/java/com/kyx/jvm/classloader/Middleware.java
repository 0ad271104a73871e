package com.kyx.jvm.classloader;

/** Marks a class loader whose classes outlive a reset of the machine. */
public interface Middleware {}
