// The classes, names and methods that the machine's own code refers to by identity, each a row of a list. They are
// data words of the class-loading facade: `jvm.cl.classes.string`, `jvm.cl.names.init`,
// `jvm.cl.methods.finalizerRegister`.
#pragma once

#include "classes/class_model.h"
#include "storage/object.h"
#include "types.h"

// One of the nine primitive types.
struct PrimitiveType {
    const char* name;
    char signature;
    uint8_t typeCode;  // an ArrayType, or PrimitiveInfo::kVoidTypeCode
    uint8_t valueSize;
    uint8_t elementSize;
    const char* arrayName;
};

constexpr uint8_t typeCodeOf(ArrayType type) { return static_cast<uint8_t>(type); }

// clang-format off
inline constexpr PrimitiveType kPrimitiveTypes[] = {
    {"void",    'V', PrimitiveInfo::kVoidTypeCode,      0, 0, nullptr},
    {"boolean", 'Z', typeCodeOf(ArrayType::Boolean),    4, 1, "[Z"},
    {"byte",    'B', typeCodeOf(ArrayType::Byte),       4, 1, "[B"},
    {"char",    'C', typeCodeOf(ArrayType::Char),       4, 2, "[C"},
    {"short",   'S', typeCodeOf(ArrayType::Short),      4, 2, "[S"},
    {"int",     'I', typeCodeOf(ArrayType::Int),        4, 4, "[I"},
    {"long",    'J', typeCodeOf(ArrayType::Long),       8, 8, "[J"},
    {"float",   'F', typeCodeOf(ArrayType::Float),      4, 4, "[F"},
    {"double",  'D', typeCodeOf(ArrayType::Double),     8, 8, "[D"},
};
// clang-format on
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

// The steps of the bootstrap (classes/boot/bootstrap.cpp), each of which loads some of the classes below and then finds
// the methods of the classes that it has loaded.
enum class BootstrapStep : uint8_t {
    First,         // Object and String
    Core,          // the exceptions, the loaders and the rest that every program needs
    Reflection,    // Method, Field and Constructor
    SecureLoader,  // loaded, but not initialised, during the bootstrap
    ClassClass,    // java/lang/Class, which ends the first phase
    Signal,        // sun/misc/Signal, at the end of the first phase
    Reference,     // the reference classes, once the threads can start
    System,        // System and Runtime, last
    Encoding,      // for a resettable machine, on its own
};

// Every class that the machine refers to by identity: its word of the facade, in the word's fixed place, its name, the
// step that loads it, and its turn in that step. The turns differ from the places, and -verbose:class shows them.
// NAMELESS loads a class that only has to be there; PRIMITIVES stands for a word per primitive type.
// clang-format off
#define CL_WELL_KNOWN_CLASSES(CLASS, NAMELESS, PRIMITIVES)                                                             \
    CLASS(object, "java/lang/Object", First, 0)                                                                        \
    CLASS(string, "java/lang/String", First, 1)                                                                        \
    CLASS(thread, "java/lang/Thread", Core, 0)                                                                         \
    CLASS(classLoader, "java/lang/ClassLoader", Core, 1)                                                               \
    CLASS(throwable, "java/lang/Throwable", Core, 3)                                                                   \
    CLASS(error, "java/lang/Error", Core, 4)                                                                           \
    CLASS(exception, "java/lang/Exception", Core, 5)                                                                   \
    CLASS(runtimeException, "java/lang/RuntimeException", Core, 6)                                                     \
    CLASS(classNotFoundException, "java/lang/ClassNotFoundException", Core, 7)                                         \
    CLASS(noClassDefFoundError, "java/lang/NoClassDefFoundError", Core, 8)                                             \
    CLASS(illegalArgumentException, "java/lang/IllegalArgumentException", Core, 11)                                    \
    CLASS(interruptedException, "java/lang/InterruptedException", Core, 10)                                            \
    CLASS(nullPointerException, "java/lang/NullPointerException", Core, 9)                                             \
    CLASS(outOfMemoryError, "java/lang/OutOfMemoryError", Core, 12)                                                    \
    CLASS(threadDeath, "java/lang/ThreadDeath", Core, 2)                                                               \
    CLASS(method, "java/lang/reflect/Method", Reflection, 0)                                                           \
    CLASS(field, "java/lang/reflect/Field", Reflection, 1)                                                             \
    CLASS(constructor, "java/lang/reflect/Constructor", Reflection, 2)                                                 \
    CLASS(cloneable, "java/lang/Cloneable", Core, 13)                                                                  \
    CLASS(properties, "java/util/Properties", Core, 15)                                                                \
    CLASS(hashtable, "java/util/Hashtable", Core, 14)                                                                  \
    CLASS(serializable, "java/io/Serializable", Core, 16)                                                              \
    CLASS(ioException, "java/io/IOException", Core, 17)                                                                \
    CLASS(fileNotFoundException, "java/io/FileNotFoundException", Core, 18)                                            \
    CLASS(privilegedActionException, "java/security/PrivilegedActionException", Core, 19)                              \
    CLASS(secureClassLoader, "java/security/SecureClassLoader", SecureLoader, 0)                                       \
    CLASS(signal, "sun/misc/Signal", Signal, 0)                                                                        \
    CLASS(shareable, "com/kyx/jvm/classloader/Shareable", Core, 20)                                                    \
    CLASS(middleware, "com/kyx/jvm/classloader/Middleware", Core, 21)                                                  \
    CLASS(transientAllocation, "com/kyx/jvm/classloader/TransientAllocation", Core, 22)                                \
    NAMELESS("java/lang/StackOverflowError", Core, 23)                                                                 \
    CLASS(characterEncoding, "sun/io/CharacterEncoding", Encoding, 0)                                                  \
    CLASS(magicAccessorImpl, "sun/reflect/MagicAccessorImpl", Core, 24)                                                \
    CLASS(methodAccessorImpl, "sun/reflect/MethodAccessorImpl", Core, 26)                                              \
    CLASS(constructorAccessorImpl, "sun/reflect/ConstructorAccessorImpl", Core, 27)                                    \
    CLASS(delegatingClassLoader, "sun/reflect/DelegatingClassLoader", Core, 25)                                        \
    CLASS(classClass, "java/lang/Class", ClassClass, 0)                                                                \
    CLASS(system, "java/lang/System", System, 0)                                                                       \
    CLASS(runtime, "java/lang/Runtime", System, 1)                                                                     \
    PRIMITIVES(primitives)                                                                                             \
    PRIMITIVES(primitiveArrays) /* none for void */                                                                    \
    PRIMITIVES(wrappers)                                                                                               \
    CLASS(reference, "java/lang/ref/Reference", Reference, 0)                                                          \
    CLASS(softReference, "java/lang/ref/SoftReference", Reference, 1)                                                  \
    CLASS(weakReference, "java/lang/ref/WeakReference", Reference, 2)                                                  \
    CLASS(finalReference, "java/lang/ref/FinalReference", Reference, 3)                                                \
    CLASS(finalizer, "java/lang/ref/Finalizer", Reference, 4)                                                          \
    CLASS(phantomReference, "java/lang/ref/PhantomReference", Reference, 5)
// clang-format on

// Each is null until the bootstrap has come to it. A worker of the reusable mode takes its master's, but loads its own
// characterEncoding.
struct WellKnownClasses {
#define WELL_KNOWN_CLASS_WORD(member, name, step, turn) ClassBlock* member;
#define NO_CLASS_WORD(name, step, turn)
#define CLASS_WORD_PER_PRIMITIVE(member) ClassPerPrimitive member;
    CL_WELL_KNOWN_CLASSES(WELL_KNOWN_CLASS_WORD, NO_CLASS_WORD, CLASS_WORD_PER_PRIMITIVE)
#undef WELL_KNOWN_CLASS_WORD
#undef NO_CLASS_WORD
#undef CLASS_WORD_PER_PRIMITIVE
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

// Every method that the machine calls by identity: its word of the facade, in the word's fixed place, the class word
// and the name and signature by which it is found, and the step after whose classes it is looked for.
// clang-format off
#define CL_WELL_KNOWN_METHODS(METHOD)                                                                                  \
    METHOD(methodInvoke, method, "invoke", "(Ljava/lang/Object;[Ljava/lang/Object;)Ljava/lang/Object;", Reflection)   \
    METHOD(stringFromChars, string, "<init>", "([C)V", Reflection)                                                     \
    METHOD(hashtablePut, hashtable, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", Reflection)    \
    METHOD(loadClass, classLoader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;", Reflection)                   \
    METHOD(checkPackageAccess, classLoader, "checkPackageAccess",                                                      \
           "(Ljava/lang/String;Ljava/security/ProtectionDomain;)V", Reflection)                                        \
    METHOD(addClass, classLoader, "addClass", "(Ljava/lang/Class;)I", Reflection)                                      \
    METHOD(findNative, classLoader, "findNative", "(Ljava/lang/ClassLoader;Ljava/lang/String;)J", Core)                \
    METHOD(inflateMirroredProtectionDomain, secureClassLoader, "inflateMirroredProtectionDomain",                      \
           "(Ljava/lang/Class;[B)V", SecureLoader)                                                                     \
    METHOD(privilegedActionExceptionInit, privilegedActionException, "<init>", "(Ljava/lang/Exception;)V", Reflection) \
    METHOD(finalizerRegister, finalizer, "register", "(Ljava/lang/Object;)V", Reference)                               \
    METHOD(signalDispatch, signal, "dispatch", "(I)V", Signal)                                                         \
    METHOD(isNativeTagged, classLoader, "isNativeTagged", "(Ljava/lang/ClassLoader;Ljava/lang/String;)Z", Core)
// clang-format on

// A method that the class library lacks stays null.
struct WellKnownMethods {
#define WELL_KNOWN_METHOD_WORD(member, clazz, name, signature, step) MethodBlock* member;
    CL_WELL_KNOWN_METHODS(WELL_KNOWN_METHOD_WORD)
#undef WELL_KNOWN_METHOD_WORD
};
static_assert(sizeof(WellKnownMethods) == 12 * 4);
