package sun.misc;

import java.lang.reflect.Field;
import java.security.ProtectionDomain;

/** Unchecked access to objects and to memory, for the class library. The machine implements every native. */
public final class Unsafe {
    private static final Unsafe theUnsafe = new Unsafe();

    static {
        registerNatives();
    }

    private Unsafe() {}

    private static native void registerNatives();

    private static native boolean isCalledByBootClass();

    public static Unsafe getUnsafe() {
        if (!isCalledByBootClass()) throw new SecurityException("Unsafe");
        return theUnsafe;
    }

    // Fields and elements, by their distance from the object

    public native Object getObject(Object object, long offset);

    public native void putObject(Object object, long offset, Object value);

    public native boolean getBoolean(Object object, long offset);

    public native void putBoolean(Object object, long offset, boolean value);

    public native byte getByte(Object object, long offset);

    public native void putByte(Object object, long offset, byte value);

    public native char getChar(Object object, long offset);

    public native void putChar(Object object, long offset, char value);

    public native short getShort(Object object, long offset);

    public native void putShort(Object object, long offset, short value);

    public native int getInt(Object object, long offset);

    public native void putInt(Object object, long offset, int value);

    public native long getLong(Object object, long offset);

    public native void putLong(Object object, long offset, long value);

    public native float getFloat(Object object, long offset);

    public native void putFloat(Object object, long offset, float value);

    public native double getDouble(Object object, long offset);

    public native void putDouble(Object object, long offset, double value);

    // Native memory

    public native byte getByte(long address);

    public native void putByte(long address, byte value);

    public native char getChar(long address);

    public native void putChar(long address, char value);

    public native short getShort(long address);

    public native void putShort(long address, short value);

    public native int getInt(long address);

    public native void putInt(long address, int value);

    public native long getLong(long address);

    public native void putLong(long address, long value);

    public native float getFloat(long address);

    public native void putFloat(long address, float value);

    public native double getDouble(long address);

    public native void putDouble(long address, double value);

    public native long getAddress(long address);

    public native void putAddress(long address, long value);

    public native long allocateMemory(long size);

    public native long reallocateMemory(long address, long size);

    public native void setMemory(long address, long size, byte value);

    public native void copyMemory(long source, long target, long size);

    public native void freeMemory(long address);

    public native int addressSize();

    public native int pageSize();

    // Layouts

    public native long objectFieldOffset(Field field);

    public native long staticFieldOffset(Field field);

    /** The result is no heap object: the only field that may hold it is UnsafeStaticFieldAccessorImpl.base. */
    public native Object staticFieldBase(Field field);

    public native int arrayBaseOffset(Class arrayClass);

    public native int arrayIndexScale(Class arrayClass);

    // Classes, monitors and exceptions

    public native void ensureClassInitialized(Class type);

    public native Class defineClass(String name, byte[] bytes, int start, int length);

    public native Class defineClass(String name, byte[] bytes, int start, int length, ClassLoader loader,
                                    ProtectionDomain domain);

    public native Object allocateInstance(Class type) throws InstantiationException;

    public native void monitorEnter(Object object);

    public native void monitorExit(Object object);

    public native void throwException(Throwable throwable);
}
