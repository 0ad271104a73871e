package com.kyx.jvm.classloader;

/** Marks a class loader whose classes may be shared between a master machine and its workers. */
public interface Shareable {}
