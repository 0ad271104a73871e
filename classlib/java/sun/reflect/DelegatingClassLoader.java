package sun.reflect;

/** A loader that the machine never asks for a class: it goes straight to the parent. */
class DelegatingClassLoader extends ClassLoader {
    DelegatingClassLoader(ClassLoader parent) { super(parent); }
}
