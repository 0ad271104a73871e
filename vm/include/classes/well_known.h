// The classes, names and methods that the machine's own code refers to by identity. They are data words of the
// class-loading facade: `jvm.cl.classes.string`, `jvm.cl.names.init`, `jvm.cl.methods.finalizerRegister`.
#pragma once

#include "types.h"

// One of the nine primitive types.
struct PrimitiveType {
    const char* name;
    char signature;
    uint8_t typeCode;  // an ArrayType, or 17 for void
    uint8_t valueSize;
    uint8_t elementSize;
    const char* arrayName;
};

inline constexpr PrimitiveType kPrimitiveTypes[] = {
    {"void", 'V', 17, 0, 0, nullptr}, {"boolean", 'Z', 4, 4, 1, "[Z"}, {"byte", 'B', 8, 4, 1, "[B"},
    {"char", 'C', 5, 4, 2, "[C"},     {"short", 'S', 9, 4, 2, "[S"},   {"int", 'I', 10, 4, 4, "[I"},
    {"long", 'J', 11, 8, 8, "[J"},    {"float", 'F', 6, 4, 4, "[F"},   {"double", 'D', 7, 8, 8, "[D"},
};
inline constexpr size_t kPrimitiveTypeCount = sizeof(kPrimitiveTypes) / sizeof(kPrimitiveTypes[0]);

// A class for each primitive type, in the order of kPrimitiveTypes. The look-ups answer null for any other type.
struct ClassPerPrimitive {
    ClassBlock* all[kPrimitiveTypeCount];

    ClassBlock* ofVoid() const { return all[0]; }

    ClassBlock* ofTypeCode(uint32_t typeCode) const {
        for (size_t i = 0; i < kPrimitiveTypeCount; i++) {
            if (kPrimitiveTypes[i].typeCode == typeCode) return all[i];
        }
        return nullptr;
    }

    ClassBlock* ofSignature(char signature) const {
        for (size_t i = 0; i < kPrimitiveTypeCount; i++) {
            if (kPrimitiveTypes[i].signature == signature) return all[i];
        }
        return nullptr;
    }
};

// Each is null until the bootstrap has come to it.
struct WellKnownClasses {
    ClassBlock* object;
    ClassBlock* string;
    ClassBlock* thread;
    ClassBlock* classLoader;
    ClassBlock* throwable;
    ClassBlock* error;
    ClassBlock* exception;
    ClassBlock* runtimeException;
    ClassBlock* classNotFoundException;
    ClassBlock* noClassDefFoundError;
    ClassBlock* illegalArgumentException;
    ClassBlock* interruptedException;
    ClassBlock* nullPointerException;
    ClassBlock* outOfMemoryError;
    ClassBlock* threadDeath;
    ClassBlock* method;
    ClassBlock* field;
    ClassBlock* constructor;
    ClassBlock* cloneable;
    ClassBlock* properties;
    ClassBlock* hashtable;
    ClassBlock* serializable;
    ClassBlock* ioException;
    ClassBlock* fileNotFoundException;
    ClassBlock* privilegedActionException;
    ClassBlock* secureClassLoader;
    ClassBlock* signal;
    ClassBlock* shareable;
    ClassBlock* middleware;
    ClassBlock* transientAllocation;
    ClassBlock* characterEncoding;  // only in a resettable machine
    ClassBlock* magicAccessorImpl;
    ClassBlock* methodAccessorImpl;
    ClassBlock* constructorAccessorImpl;
    ClassBlock* delegatingClassLoader;
    ClassBlock* classClass;  // java/lang/Class

    ClassBlock* system;
    ClassBlock* runtime;

    ClassPerPrimitive primitives;
    ClassPerPrimitive primitiveArrays;  // none for void
    ClassPerPrimitive wrappers;

    ClassBlock* reference;
    ClassBlock* softReference;
    ClassBlock* weakReference;
    ClassBlock* finalReference;
    ClassBlock* finalizer;
    ClassBlock* phantomReference;
};
static_assert(sizeof(WellKnownClasses) == 71 * 4);

// clang-format off
#define CL_WELL_KNOWN_NAMES(NAME) \
    NAME(getExcludedFields, "kyxJVMGetExcludedFields") \
    NAME(returnsString, "()Ljava/lang/String;") \
    NAME(init, "<init>") \
    NAME(clinit, "<clinit>") \
    NAME(returnsVoid, "()V") \
    NAME(referenceClass, "java/lang/ref/Reference") \
    NAME(softReferenceClass, "java/lang/ref/SoftReference") \
    NAME(weakReferenceClass, "java/lang/ref/WeakReference") \
    NAME(finalReferenceClass, "java/lang/ref/FinalReference") \
    NAME(phantomReferenceClass, "java/lang/ref/PhantomReference") \
    NAME(invoke, "invoke") \
    NAME(finalize, "finalize") \
    NAME(finalizeSignature, "()V") \
    NAME(classClass, "java/lang/Class") \
    NAME(objectClass, "java/lang/Object") \
    NAME(stringClass, "java/lang/String") \
    NAME(throwableClass, "java/lang/Throwable") \
    NAME(cloneableClass, "java/lang/Cloneable") \
    NAME(serializableClass, "java/io/Serializable") \
    NAME(stringSignature, "Ljava/lang/String;") \
    NAME(lineNumberTable, "LineNumberTable") \
    NAME(coverageTable, "CoverageTable") \
    NAME(localVariableTable, "LocalVariableTable") \
    NAME(constantValue, "ConstantValue") \
    NAME(code, "Code") \
    NAME(exceptions, "Exceptions") \
    NAME(sourceFile, "SourceFile") \
    NAME(absoluteSourcePath, "AbsoluteSourcePath") \
    NAME(timeStamp, "TimeStamp") \
    NAME(innerClasses, "InnerClasses") \
    NAME(run, "run") \
    NAME(returnsObject, "()Ljava/lang/Object;") \
    NAME(takesString, "(Ljava/lang/String;)V") \
    NAME(takesThrowable, "(Ljava/lang/Throwable;)V") \
    NAME(takesException, "(Ljava/lang/Exception;)V") \
    NAME(println, "println") \
    NAME(clock, "clock") \
    NAME(lock, "lock") \
    NAME(pending, "pending") \
    NAME(unfinalized, "unfinalized") \
    NAME(unfinalizedApp, "unfinalizedApp") \
    NAME(processing, "processing") \
    NAME(queue, "queue") \
    NAME(fillInStackTrace, "fillInStackTrace") \
    NAME(clone, "clone") \
    NAME(reinitialize, "kyxJVMReinitialize") \
    NAME(tidyUp, "kyxJVMTidyUp") \
    NAME(returnsBoolean, "()Z") \
    NAME(loadClass, "loadClass") \
    NAME(traceClass, "com/kyx/jvm/Trace") \
    NAME(loaderFinalizerClass, "java/lang/ClassLoader$Finalizer") \
    NAME(sourceDebugExtension, "SourceDebugExtension")
// clang-format on

// Interned by clInitUTF8Cache.
struct WellKnownNames {
#define DECLARE_NAME(member, text) const char* member;
    CL_WELL_KNOWN_NAMES(DECLARE_NAME)
#undef DECLARE_NAME
};
static_assert(sizeof(WellKnownNames) == 52 * 4);

// A method that the class library lacks stays null.
struct WellKnownMethods {
    MethodBlock* methodInvoke;
    MethodBlock* stringFromChars;
    MethodBlock* hashtablePut;
    MethodBlock* loadClass;
    MethodBlock* checkPackageAccess;
    MethodBlock* addClass;
    MethodBlock* findNative;
    MethodBlock* inflateMirroredProtectionDomain;
    MethodBlock* privilegedActionExceptionInit;
    MethodBlock* finalizerRegister;
    MethodBlock* signalDispatch;
    MethodBlock* isNativeTagged;
};
static_assert(sizeof(WellKnownMethods) == 12 * 4);
