package com.kyx.jvm.classloader;

/** Marks a class whose instances belong in the transient heap of a resettable machine. */
public interface TransientAllocation {}
