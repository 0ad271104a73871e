/* The Java Native Interface, version 1.4, for C and C++. docs/embedding.md shows how to build against it. */
#ifndef HEIRLOOM_JNI_H
#define HEIRLOOM_JNI_H

/* Before C++11, C++ has no 64-bit integer type, and `__extension__` does not quiet -pedantic about jlong there. */
#if defined(__GNUC__) && defined(__cplusplus) && __cplusplus < 201103L
#pragma GCC system_header
#endif

#include <stdarg.h>
#include <stdio.h>

#if defined(_WIN32)
/* On Windows a function leaves or enters a DLL only where its declaration or a linker list says
   so. JNIEXPORT is for what a native library offers to the machine, JNIIMPORT for what a program
   takes from the machine's library. */
#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
/* In a 32-bit x86 build the function called pops its own arguments under __stdcall, so caller and
   callee must agree on it. A native function registered or exported without JNICALL would leave
   the stack pointer wrong after the call. 64-bit Windows has one convention, and the word has no
   effect there. */
#define JNICALL __stdcall
#else
/* A shared library built with -fvisibility=hidden keeps its symbols to itself. This attribute
   lifts a native method out of that rule, so that a lookup by name finds it. */
#define JNIEXPORT __attribute__((visibility("default")))
/* There is no separate import form outside Windows, so this has the same value as JNIEXPORT. Both
   names are still needed, because the declarations at the end of the header use each. */
#define JNIIMPORT __attribute__((visibility("default")))
#define JNICALL
#endif

/* A version holds its major number in the upper 16 bits and its minor number in the lower 16:
   0x00010004 is major 1, minor 4. Versions therefore compare as plain integers, and 0x00010002 is
   less than 0x00010004. */
#define JNI_VERSION_1_1 0x00010001
#define JNI_VERSION_1_2 0x00010002
#define JNI_VERSION_1_4 0x00010004

/* These are ints, while a jboolean has eight bits. An int stored in a jboolean keeps its low byte:
   0x100 becomes 0 and reads as false, so a wider flag should be turned into one of these two
   before it is stored. */
#define JNI_FALSE 0
#define JNI_TRUE 1

/* Results */
#define JNI_OK 0
/* Success is 0 and every failure code below is negative, so a caller that needs no detail can test
   for a result less than 0. */
#define JNI_ERR (-1)
#define JNI_EDETACHED (-2) /* the thread is not attached */
#define JNI_EVERSION (-3)  /* the version is not supported */
#define JNI_ENOMEM (-4)
#define JNI_EEXIST (-5) /* the process has a machine already */
#define JNI_EINVAL (-6)

/* Modes for releasing array elements; 0 writes back and releases */
#define JNI_COMMIT 1
/* The two modes each do half of what 0 does. JNI_COMMIT writes a copy back and keeps the buffer,
   so another release must follow. JNI_ABORT frees the buffer and drops the changes made in a copy;
   if the machine gave out the array's own memory, the changes are there already. */
#define JNI_ABORT 2

#ifdef __cplusplus
extern "C" {
#endif

/* The type is unsigned, so a byte of 0xFF reads as 255 and not as -1. Code that compares with
   JNI_TRUE sees just the value 1, while a test against zero takes any other value as true. */
typedef unsigned char jboolean;
/* `signed` is written out because plain char is unsigned on some platforms, where a Java byte of
   -1 would otherwise read as 255. */
typedef signed char jbyte;
/* One jchar is one UTF-16 unit, not one character. A character beyond U+FFFF takes two of them, a
   high and a low surrogate, and counts as two in string lengths and regions. */
typedef unsigned short jchar;
typedef short jshort;
/* int has 32 bits on the platforms in common use. long would not do, since it has 64 bits on
   64-bit Linux and 32 on 64-bit Windows. */
typedef int jint;
__extension__ typedef long long jlong;
typedef float jfloat;
typedef double jdouble;
/* Lengths and indexes are signed, so the longest array or string has 2147483647 elements. A size_t
   must be checked against that before it is narrowed, or a large size turns negative. */
typedef jint jsize;

/* References. C++ knows which kind may stand for which; to C they are all one type. */
#ifdef __cplusplus
#define JNI_REFERENCE_(name, base)     \
    class _##name : public _##base {}; \
    typedef _##name* name
/* The reference classes are empty and serve as tags for the compiler. A reference is a handle that
   the machine interprets, so native code must not dereference it or make an object of these
   classes. */
class _jobject {};
typedef _jobject* jobject;
#else
/* With every kind an alias of jobject, a C compiler accepts a jstring where a jclass is wanted.
   The mistake that C++ reports at compile time shows up in C when the program runs. */
#define JNI_REFERENCE_(name, base) typedef base name
typedef struct _jobject* jobject;
#endif

/* In C++ this line becomes `class _jclass : public _jobject {}; typedef _jclass* jclass`. A jclass
   then passes as a jobject without a cast, while the other direction needs one. In C the line is
   just `typedef jobject jclass`. */
JNI_REFERENCE_(jclass, jobject);
JNI_REFERENCE_(jthrowable, jobject);
JNI_REFERENCE_(jstring, jobject);
/* jarray must come before the array kinds below, since a C++ class can derive only from a class
   that is already complete. */
JNI_REFERENCE_(jarray, jobject);
/* Each array kind derives from jarray and not from another kind. GetArrayLength thus takes any of
   them, while a jintArray given to a function for jbyteArray does not compile in C++. */
JNI_REFERENCE_(jobjectArray, jarray);
JNI_REFERENCE_(jbooleanArray, jarray);
JNI_REFERENCE_(jbyteArray, jarray);
JNI_REFERENCE_(jcharArray, jarray);
JNI_REFERENCE_(jshortArray, jarray);
JNI_REFERENCE_(jintArray, jarray);
JNI_REFERENCE_(jlongArray, jarray);
JNI_REFERENCE_(jfloatArray, jarray);
JNI_REFERENCE_(jdoubleArray, jarray);
#undef JNI_REFERENCE_

/* A weak reference has the same type as a strong one, so the compiler cannot tell them apart. It
   does not keep its object alive, and it must go back through DeleteWeakGlobalRef and not through
   DeleteGlobalRef. */
typedef jobject jweak;
/* The struct is declared but has no definition here, so an ID can be stored, compared and passed
   on but not looked into. An ID is not a reference: it is not deleted, and it does not keep its
   class from being unloaded, after which it is no longer valid. */
typedef struct _jfieldID* jfieldID;
/* Field and method IDs point to different structs, so mixing the two is a compile error in C++.
   Nothing in the type tells the ID of a static member from that of an instance member. */
typedef struct _jmethodID* jmethodID;

/* An argument for the A forms of the calls. Every element of the array is a whole union, as wide
   as its largest member, so the place of an argument does not depend on the types before it. For a
   method of signature (IJ)V the caller stores a jint in element 0 and a jlong in element 1, each
   through the member of that type. */
typedef union jvalue {
    jboolean z;
    jbyte b;
    jchar c;
    jshort s;
    jint i;
    jlong j;
    jfloat f;
    jdouble d;
    jobject l;
} jvalue;

/* One entry for RegisterNatives, which ties a Java method to a native function without a lookup of
   exported names. The name and the signature together pick the method, since overloads share a
   name. */
typedef struct JNINativeMethod {
    /* The texts are not const, so C++11 and later need a cast to put a string literal here. */
    char* name;
    char* signature;
    /* The pointer has lost its function type, and nothing checks it against the signature. The
       function must be JNICALL and take the JNIEnv*, then the object or, for a static method, the
       class, and then the Java arguments. */
    void* fnPtr;
} JNINativeMethod;

/* The two tables are named ahead of their definitions because JNIEnv and JavaVM are built on
   pointers to them, and the functions in the tables take JNIEnv and JavaVM in turn. */
struct JNINativeInterface_;
struct JNIInvokeInterface_;

#ifdef __cplusplus
/* In C++ JNIEnv is a struct with member functions, so a call reads env->FindClass(name). */
typedef struct JNIEnv_ JNIEnv;
typedef struct JavaVM_ JavaVM;
#else
/* In C JNIEnv is itself the pointer to the table, so the same call reads (*env)->FindClass(env,
   name). Under both languages a JNIEnv* leads to a word that holds the address of the table, and
   one machine can serve libraries written in either. */
typedef const struct JNINativeInterface_* JNIEnv;
typedef const struct JNIInvokeInterface_* JavaVM;
#endif

/* The order of the members is a binary interface: a compiled native library calls by position, not
   by name. Counting from 0, GetVersion is at position 4, at byte 32 where pointers have eight
   bytes. Moving, removing or inserting a member would send libraries already built to the wrong
   function. */
struct JNINativeInterface_ {
    /* The four reserved members are not called, but they take up positions 0 to 3 and so fix the
       place of everything after them. */
    void* reserved0;
    void* reserved1;
    void* reserved2;
    void* reserved3;

    /* Classes and reflection */
    jint(JNICALL* GetVersion)(JNIEnv* env);
    /* The bytes are a class file in memory, and the length counts bytes. They are needed during
       the call alone; the caller keeps the buffer. */
    jclass(JNICALL* DefineClass)(JNIEnv* env, const char* name, jobject loader, const jbyte* bytes, jsize length);
    /* The name is in the internal form with slashes, such as java/lang/String, or an array's
       descriptor, such as [I. On failure the answer is null and an exception is pending, so the
       result must be checked before it is used. A class kept beyond the native call needs a global
       reference. */
    jclass(JNICALL* FindClass)(JNIEnv* env, const char* name);
    jmethodID(JNICALL* FromReflectedMethod)(JNIEnv* env, jobject method);
    jfieldID(JNICALL* FromReflectedField)(JNIEnv* env, jobject field);
    /* An ID does not show whether its method is static, so the caller says so, and the answer must
       agree with the function that produced the ID. */
    jobject(JNICALL* ToReflectedMethod)(JNIEnv* env, jclass cls, jmethodID method, jboolean isStatic);
    jclass(JNICALL* GetSuperclass)(JNIEnv* env, jclass cls);
    /* The order of the arguments matters: the question is whether an object of the first class can
       be cast to the second. From String to Object the answer is true, the other way round it is
       false. */
    jboolean(JNICALL* IsAssignableFrom)(JNIEnv* env, jclass from, jclass to);
    /* This stands apart from ToReflectedMethod because its position, 12, is fixed by the standard
       table. The members cannot be regrouped by subject. */
    jobject(JNICALL* ToReflectedField)(JNIEnv* env, jclass cls, jfieldID field, jboolean isStatic);

    /* Exceptions */
    jint(JNICALL* Throw)(JNIEnv* env, jthrowable exception);
    /* Throwing does not leave the native function. The exception stays pending while the C code
       runs on, and takes effect once control is back in Java, so the caller normally cleans up and
       returns at once. The message goes to the class's constructor that takes a String. */
    jint(JNICALL* ThrowNew)(JNIEnv* env, jclass cls, const char* message);
    /* The exception stays pending after this call; ExceptionClear is what removes it. The answer
       is a new local reference, or null when nothing is pending. */
    jthrowable(JNICALL* ExceptionOccurred)(JNIEnv* env);
    void(JNICALL* ExceptionDescribe)(JNIEnv* env);
    void(JNICALL* ExceptionClear)(JNIEnv* env);
    /* The call does not come back, but the declaration does not say so to the compiler, which may
       still ask for a return statement after it. */
    void(JNICALL* FatalError)(JNIEnv* env, const char* message);

    /* References */
    jint(JNICALL* PushLocalFrame)(JNIEnv* env, jint capacity);
    /* Frees all local references made since the matching PushLocalFrame. A reference that must
       outlive the frame is passed as the result, and the caller goes on with the reference
       returned, since the one passed in dies with the frame. Null is passed when nothing is to be
       kept. */
    jobject(JNICALL* PopLocalFrame)(JNIEnv* env, jobject result);
    /* A local reference ends with the native call that made it and belongs to one thread. A global
       one stays until DeleteGlobalRef and may be used by any attached thread, so it is the form to
       keep in a static variable. A forgotten one keeps its object alive. */
    jobject(JNICALL* NewGlobalRef)(JNIEnv* env, jobject object);
    void(JNICALL* DeleteGlobalRef)(JNIEnv* env, jobject reference);
    /* Local references are freed by themselves on return to Java. Deleting them early matters in a
       long loop, or in a thread that was attached from native code and has no such return. */
    void(JNICALL* DeleteLocalRef)(JNIEnv* env, jobject reference);
    /* Two references to one object may have different pointer values, so == on references does not
       answer the question. Comparing a weak reference with null tells whether its object has been
       collected. */
    jboolean(JNICALL* IsSameObject)(JNIEnv* env, jobject first, jobject second);
    jobject(JNICALL* NewLocalRef)(JNIEnv* env, jobject object);
    /* The result is 0 on success. On failure it is negative and an OutOfMemoryError is pending.
       Unlike PushLocalFrame, this opens no frame, so there is nothing to pop. */
    jint(JNICALL* EnsureLocalCapacity)(JNIEnv* env, jint capacity);

    /* Objects */
    jobject(JNICALL* AllocObject)(JNIEnv* env, jclass cls);
    /* Each call that takes Java arguments comes in three forms, which differ in how the arguments
       arrive: as variable arguments, as a va_list (V) or as an array of jvalue (A). The method
       must be a constructor of this very class, looked up under the name <init> with the return
       type V. */
    jobject(JNICALL* NewObject)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jobject(JNICALL* NewObjectV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    /* No count goes with the array. The machine reads as many elements as the method's signature
       has parameters, so a shorter array is read past its end. */
    jobject(JNICALL* NewObjectA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jclass(JNICALL* GetObjectClass)(JNIEnv* env, jobject object);
    /* A null object counts as an instance of every class here, unlike Java's instanceof, which
       answers false for null. */
    jboolean(JNICALL* IsInstanceOf)(JNIEnv* env, jobject object, jclass cls);

    /* Instance methods */
    jmethodID(JNICALL* GetMethodID)(JNIEnv* env, jclass cls, const char* name, const char* signature);
    /* The name of a call states the return type of the method, and it must agree with the
       signature used to look up the ID. The implementation that runs is chosen by the class of the
       object, so an ID taken from a superclass reaches the override. */
    jobject(JNICALL* CallObjectMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    /* After the call the caller's va_list has no defined position. It can be ended with va_end but
       not read again, and a second call needs a va_copy made beforehand. */
    jobject(JNICALL* CallObjectMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jobject(JNICALL* CallObjectMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    /* The result is meaningless if the method threw. A value of 0 may be a real answer or the
       trace of an exception, and ExceptionCheck tells them apart. */
    jboolean(JNICALL* CallBooleanMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jboolean(JNICALL* CallBooleanMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jboolean(JNICALL* CallBooleanMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    /* In the form with variable arguments C promotes a jboolean, jbyte, jchar or jshort to int and
       a jfloat to double, and the machine reads them back at that width. In the A form no
       promotion takes place, and the value must be in the member of its own type. */
    jbyte(JNICALL* CallByteMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jbyte(JNICALL* CallByteMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jbyte(JNICALL* CallByteMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jchar(JNICALL* CallCharMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jchar(JNICALL* CallCharMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jchar(JNICALL* CallCharMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jshort(JNICALL* CallShortMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jshort(JNICALL* CallShortMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jshort(JNICALL* CallShortMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jint(JNICALL* CallIntMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jint(JNICALL* CallIntMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jint(JNICALL* CallIntMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jlong(JNICALL* CallLongMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jlong(JNICALL* CallLongMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jlong(JNICALL* CallLongMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jfloat(JNICALL* CallFloatMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jfloat(JNICALL* CallFloatMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jfloat(JNICALL* CallFloatMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    jdouble(JNICALL* CallDoubleMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    jdouble(JNICALL* CallDoubleMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    jdouble(JNICALL* CallDoubleMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    void(JNICALL* CallVoidMethod)(JNIEnv* env, jobject object, jmethodID method, ...);
    void(JNICALL* CallVoidMethodV)(JNIEnv* env, jobject object, jmethodID method, va_list args);
    void(JNICALL* CallVoidMethodA)(JNIEnv* env, jobject object, jmethodID method, const jvalue* args);
    /* Runs the implementation that belongs to the class given, even if the object's own class
       overrides it, which is how native code does what super.method() does in Java. The method ID
       must come from that class and not from a subclass. */
    jobject(JNICALL* CallNonvirtualObjectMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jobject(JNICALL* CallNonvirtualObjectMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                  va_list args);
    jobject(JNICALL* CallNonvirtualObjectMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                  const jvalue* args);
    jboolean(JNICALL* CallNonvirtualBooleanMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jboolean(JNICALL* CallNonvirtualBooleanMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                    va_list args);
    jboolean(JNICALL* CallNonvirtualBooleanMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                    const jvalue* args);
    jbyte(JNICALL* CallNonvirtualByteMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jbyte(JNICALL* CallNonvirtualByteMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method, va_list args);
    jbyte(JNICALL* CallNonvirtualByteMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                              const jvalue* args);
    jchar(JNICALL* CallNonvirtualCharMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jchar(JNICALL* CallNonvirtualCharMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method, va_list args);
    jchar(JNICALL* CallNonvirtualCharMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                              const jvalue* args);
    jshort(JNICALL* CallNonvirtualShortMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jshort(JNICALL* CallNonvirtualShortMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                va_list args);
    jshort(JNICALL* CallNonvirtualShortMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                const jvalue* args);
    jint(JNICALL* CallNonvirtualIntMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jint(JNICALL* CallNonvirtualIntMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method, va_list args);
    jint(JNICALL* CallNonvirtualIntMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                            const jvalue* args);
    jlong(JNICALL* CallNonvirtualLongMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jlong(JNICALL* CallNonvirtualLongMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method, va_list args);
    jlong(JNICALL* CallNonvirtualLongMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                              const jvalue* args);
    jfloat(JNICALL* CallNonvirtualFloatMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jfloat(JNICALL* CallNonvirtualFloatMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                va_list args);
    jfloat(JNICALL* CallNonvirtualFloatMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                const jvalue* args);
    jdouble(JNICALL* CallNonvirtualDoubleMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    jdouble(JNICALL* CallNonvirtualDoubleMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                  va_list args);
    jdouble(JNICALL* CallNonvirtualDoubleMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                                  const jvalue* args);
    void(JNICALL* CallNonvirtualVoidMethod)(JNIEnv* env, jobject object, jclass cls, jmethodID method, ...);
    void(JNICALL* CallNonvirtualVoidMethodV)(JNIEnv* env, jobject object, jclass cls, jmethodID method, va_list args);
    void(JNICALL* CallNonvirtualVoidMethodA)(JNIEnv* env, jobject object, jclass cls, jmethodID method,
                                             const jvalue* args);

    /* Instance fields */
    jfieldID(JNICALL* GetFieldID)(JNIEnv* env, jclass cls, const char* name, const char* signature);
    /* A field is read by the function for its type; every reference type, strings and arrays
       included, goes through the Object form. The ID must belong to the object's class or one of
       its superclasses, and the object must not be null. */
    jobject(JNICALL* GetObjectField)(JNIEnv* env, jobject object, jfieldID field);
    jboolean(JNICALL* GetBooleanField)(JNIEnv* env, jobject object, jfieldID field);
    jbyte(JNICALL* GetByteField)(JNIEnv* env, jobject object, jfieldID field);
    jchar(JNICALL* GetCharField)(JNIEnv* env, jobject object, jfieldID field);
    jshort(JNICALL* GetShortField)(JNIEnv* env, jobject object, jfieldID field);
    jint(JNICALL* GetIntField)(JNIEnv* env, jobject object, jfieldID field);
    jlong(JNICALL* GetLongField)(JNIEnv* env, jobject object, jfieldID field);
    jfloat(JNICALL* GetFloatField)(JNIEnv* env, jobject object, jfieldID field);
    jdouble(JNICALL* GetDoubleField)(JNIEnv* env, jobject object, jfieldID field);
    /* References have to be stored through this call and not by way of memory, since the collector
       may need to know of the change. */
    void(JNICALL* SetObjectField)(JNIEnv* env, jobject object, jfieldID field, jobject value);
    void(JNICALL* SetBooleanField)(JNIEnv* env, jobject object, jfieldID field, jboolean value);
    void(JNICALL* SetByteField)(JNIEnv* env, jobject object, jfieldID field, jbyte value);
    void(JNICALL* SetCharField)(JNIEnv* env, jobject object, jfieldID field, jchar value);
    void(JNICALL* SetShortField)(JNIEnv* env, jobject object, jfieldID field, jshort value);
    void(JNICALL* SetIntField)(JNIEnv* env, jobject object, jfieldID field, jint value);
    void(JNICALL* SetLongField)(JNIEnv* env, jobject object, jfieldID field, jlong value);
    void(JNICALL* SetFloatField)(JNIEnv* env, jobject object, jfieldID field, jfloat value);
    void(JNICALL* SetDoubleField)(JNIEnv* env, jobject object, jfieldID field, jdouble value);

    /* Static methods */
    jmethodID(JNICALL* GetStaticMethodID)(JNIEnv* env, jclass cls, const char* name, const char* signature);
    /* A class stands where the instance calls have an object, and the ID must come from
       GetStaticMethodID. An ID from GetMethodID has the same C type, so the compiler lets it
       through. */
    jobject(JNICALL* CallStaticObjectMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jobject(JNICALL* CallStaticObjectMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jobject(JNICALL* CallStaticObjectMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jboolean(JNICALL* CallStaticBooleanMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jboolean(JNICALL* CallStaticBooleanMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jboolean(JNICALL* CallStaticBooleanMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jbyte(JNICALL* CallStaticByteMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jbyte(JNICALL* CallStaticByteMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jbyte(JNICALL* CallStaticByteMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jchar(JNICALL* CallStaticCharMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jchar(JNICALL* CallStaticCharMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jchar(JNICALL* CallStaticCharMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jshort(JNICALL* CallStaticShortMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jshort(JNICALL* CallStaticShortMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jshort(JNICALL* CallStaticShortMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jint(JNICALL* CallStaticIntMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jint(JNICALL* CallStaticIntMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jint(JNICALL* CallStaticIntMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jlong(JNICALL* CallStaticLongMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jlong(JNICALL* CallStaticLongMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jlong(JNICALL* CallStaticLongMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jfloat(JNICALL* CallStaticFloatMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jfloat(JNICALL* CallStaticFloatMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jfloat(JNICALL* CallStaticFloatMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    jdouble(JNICALL* CallStaticDoubleMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    jdouble(JNICALL* CallStaticDoubleMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    jdouble(JNICALL* CallStaticDoubleMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);
    void(JNICALL* CallStaticVoidMethod)(JNIEnv* env, jclass cls, jmethodID method, ...);
    void(JNICALL* CallStaticVoidMethodV)(JNIEnv* env, jclass cls, jmethodID method, va_list args);
    void(JNICALL* CallStaticVoidMethodA)(JNIEnv* env, jclass cls, jmethodID method, const jvalue* args);

    /* Static fields */
    jfieldID(JNICALL* GetStaticFieldID)(JNIEnv* env, jclass cls, const char* name, const char* signature);
    /* The ID must come from GetStaticFieldID. That lookup makes sure the class is initialised, so
       the value read here is not the one from before its static initialiser ran. */
    jobject(JNICALL* GetStaticObjectField)(JNIEnv* env, jclass cls, jfieldID field);
    jboolean(JNICALL* GetStaticBooleanField)(JNIEnv* env, jclass cls, jfieldID field);
    jbyte(JNICALL* GetStaticByteField)(JNIEnv* env, jclass cls, jfieldID field);
    jchar(JNICALL* GetStaticCharField)(JNIEnv* env, jclass cls, jfieldID field);
    jshort(JNICALL* GetStaticShortField)(JNIEnv* env, jclass cls, jfieldID field);
    jint(JNICALL* GetStaticIntField)(JNIEnv* env, jclass cls, jfieldID field);
    jlong(JNICALL* GetStaticLongField)(JNIEnv* env, jclass cls, jfieldID field);
    jfloat(JNICALL* GetStaticFloatField)(JNIEnv* env, jclass cls, jfieldID field);
    jdouble(JNICALL* GetStaticDoubleField)(JNIEnv* env, jclass cls, jfieldID field);
    void(JNICALL* SetStaticObjectField)(JNIEnv* env, jclass cls, jfieldID field, jobject value);
    void(JNICALL* SetStaticBooleanField)(JNIEnv* env, jclass cls, jfieldID field, jboolean value);
    void(JNICALL* SetStaticByteField)(JNIEnv* env, jclass cls, jfieldID field, jbyte value);
    void(JNICALL* SetStaticCharField)(JNIEnv* env, jclass cls, jfieldID field, jchar value);
    void(JNICALL* SetStaticShortField)(JNIEnv* env, jclass cls, jfieldID field, jshort value);
    void(JNICALL* SetStaticIntField)(JNIEnv* env, jclass cls, jfieldID field, jint value);
    void(JNICALL* SetStaticLongField)(JNIEnv* env, jclass cls, jfieldID field, jlong value);
    void(JNICALL* SetStaticFloatField)(JNIEnv* env, jclass cls, jfieldID field, jfloat value);
    void(JNICALL* SetStaticDoubleField)(JNIEnv* env, jclass cls, jfieldID field, jdouble value);

    /* Strings */
    jstring(JNICALL* NewString)(JNIEnv* env, const jchar* chars, jsize length);
    /* The length is in UTF-16 units, so a string of one character beyond U+FFFF has length 2. */
    jsize(JNICALL* GetStringLength)(JNIEnv* env, jstring string);
    /* The characters need not end in a zero, so their number has to come from GetStringLength.
       isCopy may be null; otherwise it receives whether a copy was made. Either way the pointer
       must be released. */
    const jchar*(JNICALL* GetStringChars)(JNIEnv* env, jstring string, jboolean* isCopy);
    void(JNICALL* ReleaseStringChars)(JNIEnv* env, jstring string, const jchar* chars);
    /* The text is in modified UTF-8, not the standard form, and ends at its first zero byte.
       U+0000 is written as the two bytes C0 80, and a character beyond U+FFFF as two surrogates of
       three bytes each. */
    jstring(JNICALL* NewStringUTF)(JNIEnv* env, const char* text);
    /* Counts bytes of modified UTF-8 without a closing zero. A string of the single character
       U+00E9 has length 1 by GetStringLength and length 2 here. */
    jsize(JNICALL* GetStringUTFLength)(JNIEnv* env, jstring string);
    const char*(JNICALL* GetStringUTFChars)(JNIEnv* env, jstring string, jboolean* isCopy);
    /* Needed even if isCopy was false, since the machine may hold the characters in place until
       then. The text must be the pointer that GetStringUTFChars gave out, not one moved along it. */
    void(JNICALL* ReleaseStringUTFChars)(JNIEnv* env, jstring string, const char* text);

    /* Arrays */
    jsize(JNICALL* GetArrayLength)(JNIEnv* env, jarray array);
    /* The initial value goes into every element: one reference shared by all, not a copy for each.
       Null gives an array of nulls. */
    jobjectArray(JNICALL* NewObjectArray)(JNIEnv* env, jsize length, jclass elementClass, jobject initial);
    /* Each call makes a new local reference. A loop over 10000 elements that does not delete them
       holds 10000 references until the native function returns. */
    jobject(JNICALL* GetObjectArrayElement)(JNIEnv* env, jobjectArray array, jsize index);
    /* An index outside the array or a value of the wrong class leaves an exception pending. The
       function returns nothing, so ExceptionCheck is the way to find out. */
    void(JNICALL* SetObjectArrayElement)(JNIEnv* env, jobjectArray array, jsize index, jobject value);
    /* A new primitive array is filled with zeros. If memory runs out the answer is null, with an
       OutOfMemoryError pending. */
    jbooleanArray(JNICALL* NewBooleanArray)(JNIEnv* env, jsize length);
    jbyteArray(JNICALL* NewByteArray)(JNIEnv* env, jsize length);
    jcharArray(JNICALL* NewCharArray)(JNIEnv* env, jsize length);
    jshortArray(JNICALL* NewShortArray)(JNIEnv* env, jsize length);
    jintArray(JNICALL* NewIntArray)(JNIEnv* env, jsize length);
    jlongArray(JNICALL* NewLongArray)(JNIEnv* env, jsize length);
    jfloatArray(JNICALL* NewFloatArray)(JNIEnv* env, jsize length);
    jdoubleArray(JNICALL* NewDoubleArray)(JNIEnv* env, jsize length);
    /* The machine may hand out the array's own memory or a copy of it. Code must work with both:
       writes may be visible to Java at once, or not before the release. The answer can be null
       when memory runs out. */
    jboolean*(JNICALL* GetBooleanArrayElements)(JNIEnv* env, jbooleanArray array, jboolean* isCopy);
    jbyte*(JNICALL* GetByteArrayElements)(JNIEnv* env, jbyteArray array, jboolean* isCopy);
    jchar*(JNICALL* GetCharArrayElements)(JNIEnv* env, jcharArray array, jboolean* isCopy);
    jshort*(JNICALL* GetShortArrayElements)(JNIEnv* env, jshortArray array, jboolean* isCopy);
    jint*(JNICALL* GetIntArrayElements)(JNIEnv* env, jintArray array, jboolean* isCopy);
    jlong*(JNICALL* GetLongArrayElements)(JNIEnv* env, jlongArray array, jboolean* isCopy);
    jfloat*(JNICALL* GetFloatArrayElements)(JNIEnv* env, jfloatArray array, jboolean* isCopy);
    jdouble*(JNICALL* GetDoubleArrayElements)(JNIEnv* env, jdoubleArray array, jboolean* isCopy);
    /* The elements must be the pointer that the matching Get returned. Mode 0 suits most callers;
       JNI_ABORT saves the write-back when the elements were just read. */
    void(JNICALL* ReleaseBooleanArrayElements)(JNIEnv* env, jbooleanArray array, jboolean* elements, jint mode);
    void(JNICALL* ReleaseByteArrayElements)(JNIEnv* env, jbyteArray array, jbyte* elements, jint mode);
    void(JNICALL* ReleaseCharArrayElements)(JNIEnv* env, jcharArray array, jchar* elements, jint mode);
    void(JNICALL* ReleaseShortArrayElements)(JNIEnv* env, jshortArray array, jshort* elements, jint mode);
    void(JNICALL* ReleaseIntArrayElements)(JNIEnv* env, jintArray array, jint* elements, jint mode);
    void(JNICALL* ReleaseLongArrayElements)(JNIEnv* env, jlongArray array, jlong* elements, jint mode);
    void(JNICALL* ReleaseFloatArrayElements)(JNIEnv* env, jfloatArray array, jfloat* elements, jint mode);
    void(JNICALL* ReleaseDoubleArrayElements)(JNIEnv* env, jdoubleArray array, jdouble* elements, jint mode);
    /* Copies into the caller's own buffer, so there is nothing to release. Start and length count
       elements, not bytes: start 2 with length 3 copies the elements 2, 3 and 4 and needs an array
       of at least 5. A range outside the array leaves an exception pending. */
    void(JNICALL* GetBooleanArrayRegion)(JNIEnv* env, jbooleanArray array, jsize start, jsize length, jboolean* buffer);
    void(JNICALL* GetByteArrayRegion)(JNIEnv* env, jbyteArray array, jsize start, jsize length, jbyte* buffer);
    void(JNICALL* GetCharArrayRegion)(JNIEnv* env, jcharArray array, jsize start, jsize length, jchar* buffer);
    void(JNICALL* GetShortArrayRegion)(JNIEnv* env, jshortArray array, jsize start, jsize length, jshort* buffer);
    void(JNICALL* GetIntArrayRegion)(JNIEnv* env, jintArray array, jsize start, jsize length, jint* buffer);
    void(JNICALL* GetLongArrayRegion)(JNIEnv* env, jlongArray array, jsize start, jsize length, jlong* buffer);
    void(JNICALL* GetFloatArrayRegion)(JNIEnv* env, jfloatArray array, jsize start, jsize length, jfloat* buffer);
    void(JNICALL* GetDoubleArrayRegion)(JNIEnv* env, jdoubleArray array, jsize start, jsize length, jdouble* buffer);
    /* The buffer is const because data flows from it into the array. For a small part of a large
       array this avoids a copy of the whole, which the Elements functions may make. */
    void(JNICALL* SetBooleanArrayRegion)(JNIEnv* env, jbooleanArray array, jsize start, jsize length,
                                         const jboolean* buffer);
    void(JNICALL* SetByteArrayRegion)(JNIEnv* env, jbyteArray array, jsize start, jsize length, const jbyte* buffer);
    void(JNICALL* SetCharArrayRegion)(JNIEnv* env, jcharArray array, jsize start, jsize length, const jchar* buffer);
    void(JNICALL* SetShortArrayRegion)(JNIEnv* env, jshortArray array, jsize start, jsize length, const jshort* buffer);
    void(JNICALL* SetIntArrayRegion)(JNIEnv* env, jintArray array, jsize start, jsize length, const jint* buffer);
    void(JNICALL* SetLongArrayRegion)(JNIEnv* env, jlongArray array, jsize start, jsize length, const jlong* buffer);
    void(JNICALL* SetFloatArrayRegion)(JNIEnv* env, jfloatArray array, jsize start, jsize length, const jfloat* buffer);
    void(JNICALL* SetDoubleArrayRegion)(JNIEnv* env, jdoubleArray array, jsize start, jsize length,
                                        const jdouble* buffer);

    /* Native methods, monitors and the machine */
    jint(JNICALL* RegisterNatives)(JNIEnv* env, jclass cls, const JNINativeMethod* methods, jint count);
    /* Undoes the binding made by RegisterNatives for all native methods of the class, not for a
       chosen one. */
    jint(JNICALL* UnregisterNatives)(JNIEnv* env, jclass cls);
    /* Takes the same monitor as a synchronized block on the object. A thread may enter it
       repeatedly and must leave it as many times. The result is 0 on success and negative on
       failure. */
    jint(JNICALL* MonitorEnter)(JNIEnv* env, jobject object);
    /* Must be called by the thread that entered, and on every path out of the native code,
       including the one taken with an exception pending. Otherwise other threads wait for the
       object without end. */
    jint(JNICALL* MonitorExit)(JNIEnv* env, jobject object);
    /* A JNIEnv is good for its own thread alone, while the JavaVM may be shared. Native code that
       will call back from another thread saves the JavaVM here and attaches that thread through
       it. */
    jint(JNICALL* GetJavaVM)(JNIEnv* env, JavaVM** vm);

    /* Since JNI 1.2 */
    void(JNICALL* GetStringRegion)(JNIEnv* env, jstring string, jsize start, jsize length, jchar* buffer);
    /* Start and length count UTF-16 units of the string, but the buffer receives bytes. One unit
       takes up to three bytes, so a length of 10 may need 30 bytes, plus one for a closing zero. */
    void(JNICALL* GetStringUTFRegion)(JNIEnv* env, jstring string, jsize start, jsize length, char* buffer);
    /* Raises the chance of getting the array's own memory, at the cost of strict limits. Until the
       release the thread must not block or call other JNI functions, apart from further critical
       pairs, since the machine may hold back garbage collection meanwhile. */
    void*(JNICALL* GetPrimitiveArrayCritical)(JNIEnv* env, jarray array, jboolean* isCopy);
    /* The mode has the same meaning as for the ordinary array elements, because a copy may have
       been made here as well. */
    void(JNICALL* ReleasePrimitiveArrayCritical)(JNIEnv* env, jarray array, void* elements, jint mode);
    /* The limits of GetPrimitiveArrayCritical hold here too, so the string's length has to be
       fetched before this call. */
    const jchar*(JNICALL* GetStringCritical)(JNIEnv* env, jstring string, jboolean* isCopy);
    void(JNICALL* ReleaseStringCritical)(JNIEnv* env, jstring string, const jchar* chars);
    /* The object may be collected between a check and its use. The way to use it is to make a
       strong reference with NewLocalRef first and to test that for null. */
    jweak(JNICALL* NewWeakGlobalRef)(JNIEnv* env, jobject object);
    void(JNICALL* DeleteWeakGlobalRef)(JNIEnv* env, jweak reference);
    /* Answers whether an exception is pending without making a local reference, so it is cheaper
       in a loop than ExceptionOccurred. */
    jboolean(JNICALL* ExceptionCheck)(JNIEnv* env);

    /* Since JNI 1.4 */
    jobject(JNICALL* NewDirectByteBuffer)(JNIEnv* env, void* address, jlong capacity);
    /* Null for a buffer that is not direct, so the result has to be checked before it is read
       through. */
    void*(JNICALL* GetDirectBufferAddress)(JNIEnv* env, jobject buffer);
    /* The capacity is in bytes for a byte buffer, and -1 stands for an object that is no direct
       buffer. */
    jlong(JNICALL* GetDirectBufferCapacity)(JNIEnv* env, jobject buffer);
};

/* The second table, for calls that need no JNIEnv. It has three reserved members and not four, so
   DestroyJavaVM is at position 3. As in JNINativeInterface_, positions are part of the binary
   interface. */
struct JNIInvokeInterface_ {
    void* reserved0;
    void* reserved1;
    void* reserved2;

    /* Waits until the calling thread is the last one that is not a daemon, so it can block for as
       long as the program's other threads run. */
    jint(JNICALL* DestroyJavaVM)(JavaVM* vm);
    /* Stores the thread's JNIEnv through the second argument. A thread that is attached already
       just gets its JNIEnv again. The last argument may be null or point to a JavaVMAttachArgs. */
    jint(JNICALL* AttachCurrentThread)(JavaVM* vm, void** env, void* args);
    /* A thread attached from native code should do this before it ends. It must have no Java
       method left on its stack, and its JNIEnv and local references are of no use afterwards. */
    jint(JNICALL* DetachCurrentThread)(JavaVM* vm);
    /* Unlike attaching, this just looks: a thread that is not attached gets JNI_EDETACHED and
       null. The target is a void** because the version decides what is stored, a JNIEnv* for a JNI
       version or the table of ejvm.h for EJVM_VERSION. */
    jint(JNICALL* GetEnv)(JavaVM* vm, void** env, jint version);
    /* A daemon thread does not hold up DestroyJavaVM. This is position 7, the last of the standard
       members; the three functions described in ejvm.h follow from position 8, so a new member
       cannot be added here without a clash. */
    jint(JNICALL* AttachCurrentThreadAsDaemon)(JavaVM* vm, void** env, void* args);
};

#ifdef __cplusplus

/* A member with variable arguments hands them to the function's V form. */
#define JNI_FORWARD_(type, call)   \
    va_list args;                  \
    va_start(args, method);        \
    type result = functions->call; \
    va_end(args);                  \
    return result
/* A separate form, since a variable cannot have the type void. Both macros expand to several bare
   statements and declare `args`, so each has to be the whole body of a member. That member must
   call its last named parameter `method`, because va_start starts from it. */
#define JNI_FORWARD_VOID_(call) \
    va_list args;               \
    va_start(args, method);     \
    functions->call;            \
    va_end(args)

/* The C++ face of the function table. It has one data member and no virtual functions, so it is
   laid out like the single pointer that JNIEnv is in C. A virtual function would put another
   pointer first, and a second data member would not exist in the environments the machine hands
   out. */
struct JNIEnv_ {
    /* The table belongs to the machine. The members below go through it at each call and keep
       nothing of their own. */
    const struct JNINativeInterface_* functions;

    /* The pattern of all the members: call the table's function of the same name with `this` as
       the environment. They check no arguments and no pending exceptions; that is left to the
       function called and to the caller. */
    jint GetVersion() { return functions->GetVersion(this); }
    jclass DefineClass(const char* name, jobject loader, const jbyte* bytes, jsize length) {
        return functions->DefineClass(this, name, loader, bytes, length);
    }
    jclass FindClass(const char* name) { return functions->FindClass(this, name); }
    jmethodID FromReflectedMethod(jobject method) { return functions->FromReflectedMethod(this, method); }
    jfieldID FromReflectedField(jobject field) { return functions->FromReflectedField(this, field); }
    jobject ToReflectedMethod(jclass cls, jmethodID method, jboolean isStatic) {
        return functions->ToReflectedMethod(this, cls, method, isStatic);
    }
    jclass GetSuperclass(jclass cls) { return functions->GetSuperclass(this, cls); }
    jboolean IsAssignableFrom(jclass from, jclass to) { return functions->IsAssignableFrom(this, from, to); }
    jobject ToReflectedField(jclass cls, jfieldID field, jboolean isStatic) {
        return functions->ToReflectedField(this, cls, field, isStatic);
    }

    /* Returns 0 once the exception is pending and a negative number if it could not be thrown. C++
       code goes on after it either way; this is not a C++ throw, and no catch block sees it. */
    jint Throw(jthrowable exception) { return functions->Throw(this, exception); }
    jint ThrowNew(jclass cls, const char* message) { return functions->ThrowNew(this, cls, message); }
    jthrowable ExceptionOccurred() { return functions->ExceptionOccurred(this); }
    void ExceptionDescribe() { functions->ExceptionDescribe(this); }
    void ExceptionClear() { functions->ExceptionClear(this); }
    void FatalError(const char* message) { functions->FatalError(this, message); }

    jint PushLocalFrame(jint capacity) { return functions->PushLocalFrame(this, capacity); }
    jobject PopLocalFrame(jobject result) { return functions->PopLocalFrame(this, result); }
    jobject NewGlobalRef(jobject object) { return functions->NewGlobalRef(this, object); }
    void DeleteGlobalRef(jobject reference) { functions->DeleteGlobalRef(this, reference); }
    void DeleteLocalRef(jobject reference) { functions->DeleteLocalRef(this, reference); }
    jboolean IsSameObject(jobject first, jobject second) { return functions->IsSameObject(this, first, second); }
    jobject NewLocalRef(jobject object) { return functions->NewLocalRef(this, object); }
    jint EnsureLocalCapacity(jint capacity) { return functions->EnsureLocalCapacity(this, capacity); }

    jobject AllocObject(jclass cls) { return functions->AllocObject(this, cls); }
    /* Variable arguments cannot be passed on as they are, so this packs them into a va_list and
       calls the table's NewObjectV. The table's own NewObject is there for C callers and is not
       used from these members. */
    jobject NewObject(jclass cls, jmethodID method, ...) { JNI_FORWARD_(jobject, NewObjectV(this, cls, method, args)); }
    jobject NewObjectV(jclass cls, jmethodID method, va_list args) {
        return functions->NewObjectV(this, cls, method, args);
    }
    /* The array needs no packing, so the A form goes straight to its counterpart in the table. */
    jobject NewObjectA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->NewObjectA(this, cls, method, args);
    }
    jclass GetObjectClass(jobject object) { return functions->GetObjectClass(this, object); }
    jboolean IsInstanceOf(jobject object, jclass cls) { return functions->IsInstanceOf(this, object, cls); }

    jmethodID GetMethodID(jclass cls, const char* name, const char* signature) {
        return functions->GetMethodID(this, cls, name, signature);
    }
    /* Expands to a va_list started after `method`, a jobject result taken from
       functions->CallObjectMethodV, va_end, and the return. Keeping the result in a variable is
       what lets va_end run before the return. */
    jobject CallObjectMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jobject, CallObjectMethodV(this, object, method, args));
    }
    jobject CallObjectMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallObjectMethodV(this, object, method, args);
    }
    jobject CallObjectMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallObjectMethodA(this, object, method, args);
    }
    /* The type given to the macro is the type of the result. The arguments are read by the machine
       according to the method's signature, so a wrong one among them does not show up at compile
       time. */
    jboolean CallBooleanMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jboolean, CallBooleanMethodV(this, object, method, args));
    }
    jboolean CallBooleanMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallBooleanMethodV(this, object, method, args);
    }
    jboolean CallBooleanMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallBooleanMethodA(this, object, method, args);
    }
    jbyte CallByteMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jbyte, CallByteMethodV(this, object, method, args));
    }
    jbyte CallByteMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallByteMethodV(this, object, method, args);
    }
    jbyte CallByteMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallByteMethodA(this, object, method, args);
    }
    jchar CallCharMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jchar, CallCharMethodV(this, object, method, args));
    }
    jchar CallCharMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallCharMethodV(this, object, method, args);
    }
    jchar CallCharMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallCharMethodA(this, object, method, args);
    }
    jshort CallShortMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jshort, CallShortMethodV(this, object, method, args));
    }
    jshort CallShortMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallShortMethodV(this, object, method, args);
    }
    jshort CallShortMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallShortMethodA(this, object, method, args);
    }
    jint CallIntMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jint, CallIntMethodV(this, object, method, args));
    }
    jint CallIntMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallIntMethodV(this, object, method, args);
    }
    jint CallIntMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallIntMethodA(this, object, method, args);
    }
    jlong CallLongMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jlong, CallLongMethodV(this, object, method, args));
    }
    jlong CallLongMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallLongMethodV(this, object, method, args);
    }
    jlong CallLongMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallLongMethodA(this, object, method, args);
    }
    /* jfloat is the type returned. A jfloat among the variable arguments still travels as a
       double, which is what va_arg has to read on the other side. */
    jfloat CallFloatMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jfloat, CallFloatMethodV(this, object, method, args));
    }
    jfloat CallFloatMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallFloatMethodV(this, object, method, args);
    }
    jfloat CallFloatMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallFloatMethodA(this, object, method, args);
    }
    jdouble CallDoubleMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_(jdouble, CallDoubleMethodV(this, object, method, args));
    }
    jdouble CallDoubleMethodV(jobject object, jmethodID method, va_list args) {
        return functions->CallDoubleMethodV(this, object, method, args);
    }
    jdouble CallDoubleMethodA(jobject object, jmethodID method, const jvalue* args) {
        return functions->CallDoubleMethodA(this, object, method, args);
    }
    /* With nothing to return, the one sign of failure is a pending exception, which the caller has
       to look for before its next JNI call. */
    void CallVoidMethod(jobject object, jmethodID method, ...) {
        JNI_FORWARD_VOID_(CallVoidMethodV(this, object, method, args));
    }
    void CallVoidMethodV(jobject object, jmethodID method, va_list args) {
        functions->CallVoidMethodV(this, object, method, args);
    }
    void CallVoidMethodA(jobject object, jmethodID method, const jvalue* args) {
        functions->CallVoidMethodA(this, object, method, args);
    }
    /* The class comes between the object and the method, so `method` is still the last named
       parameter, as va_start in the macro needs. */
    jobject CallNonvirtualObjectMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jobject, CallNonvirtualObjectMethodV(this, object, cls, method, args));
    }
    jobject CallNonvirtualObjectMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualObjectMethodV(this, object, cls, method, args);
    }
    jobject CallNonvirtualObjectMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualObjectMethodA(this, object, cls, method, args);
    }
    jboolean CallNonvirtualBooleanMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jboolean, CallNonvirtualBooleanMethodV(this, object, cls, method, args));
    }
    jboolean CallNonvirtualBooleanMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualBooleanMethodV(this, object, cls, method, args);
    }
    jboolean CallNonvirtualBooleanMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualBooleanMethodA(this, object, cls, method, args);
    }
    jbyte CallNonvirtualByteMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jbyte, CallNonvirtualByteMethodV(this, object, cls, method, args));
    }
    jbyte CallNonvirtualByteMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualByteMethodV(this, object, cls, method, args);
    }
    jbyte CallNonvirtualByteMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualByteMethodA(this, object, cls, method, args);
    }
    jchar CallNonvirtualCharMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jchar, CallNonvirtualCharMethodV(this, object, cls, method, args));
    }
    jchar CallNonvirtualCharMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualCharMethodV(this, object, cls, method, args);
    }
    jchar CallNonvirtualCharMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualCharMethodA(this, object, cls, method, args);
    }
    jshort CallNonvirtualShortMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jshort, CallNonvirtualShortMethodV(this, object, cls, method, args));
    }
    jshort CallNonvirtualShortMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualShortMethodV(this, object, cls, method, args);
    }
    jshort CallNonvirtualShortMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualShortMethodA(this, object, cls, method, args);
    }
    jint CallNonvirtualIntMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jint, CallNonvirtualIntMethodV(this, object, cls, method, args));
    }
    jint CallNonvirtualIntMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualIntMethodV(this, object, cls, method, args);
    }
    jint CallNonvirtualIntMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualIntMethodA(this, object, cls, method, args);
    }
    jlong CallNonvirtualLongMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jlong, CallNonvirtualLongMethodV(this, object, cls, method, args));
    }
    jlong CallNonvirtualLongMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualLongMethodV(this, object, cls, method, args);
    }
    jlong CallNonvirtualLongMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualLongMethodA(this, object, cls, method, args);
    }
    jfloat CallNonvirtualFloatMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jfloat, CallNonvirtualFloatMethodV(this, object, cls, method, args));
    }
    jfloat CallNonvirtualFloatMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualFloatMethodV(this, object, cls, method, args);
    }
    jfloat CallNonvirtualFloatMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualFloatMethodA(this, object, cls, method, args);
    }
    jdouble CallNonvirtualDoubleMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jdouble, CallNonvirtualDoubleMethodV(this, object, cls, method, args));
    }
    jdouble CallNonvirtualDoubleMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        return functions->CallNonvirtualDoubleMethodV(this, object, cls, method, args);
    }
    jdouble CallNonvirtualDoubleMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallNonvirtualDoubleMethodA(this, object, cls, method, args);
    }
    void CallNonvirtualVoidMethod(jobject object, jclass cls, jmethodID method, ...) {
        JNI_FORWARD_VOID_(CallNonvirtualVoidMethodV(this, object, cls, method, args));
    }
    void CallNonvirtualVoidMethodV(jobject object, jclass cls, jmethodID method, va_list args) {
        functions->CallNonvirtualVoidMethodV(this, object, cls, method, args);
    }
    void CallNonvirtualVoidMethodA(jobject object, jclass cls, jmethodID method, const jvalue* args) {
        functions->CallNonvirtualVoidMethodA(this, object, cls, method, args);
    }

    /* The lookup may fail with an exception pending and a null ID. Since an ID stays valid while
       its class is loaded, callers commonly look it up once and keep it along with a global
       reference to the class. */
    jfieldID GetFieldID(jclass cls, const char* name, const char* signature) {
        return functions->GetFieldID(this, cls, name, signature);
    }
    /* Makes a new local reference at each call, unlike the getters for primitive types, whose
       results need no care afterwards. */
    jobject GetObjectField(jobject object, jfieldID field) { return functions->GetObjectField(this, object, field); }
    jboolean GetBooleanField(jobject object, jfieldID field) { return functions->GetBooleanField(this, object, field); }
    jbyte GetByteField(jobject object, jfieldID field) { return functions->GetByteField(this, object, field); }
    jchar GetCharField(jobject object, jfieldID field) { return functions->GetCharField(this, object, field); }
    jshort GetShortField(jobject object, jfieldID field) { return functions->GetShortField(this, object, field); }
    jint GetIntField(jobject object, jfieldID field) { return functions->GetIntField(this, object, field); }
    jlong GetLongField(jobject object, jfieldID field) { return functions->GetLongField(this, object, field); }
    jfloat GetFloatField(jobject object, jfieldID field) { return functions->GetFloatField(this, object, field); }
    jdouble GetDoubleField(jobject object, jfieldID field) { return functions->GetDoubleField(this, object, field); }
    /* The setters convert the value to the parameter's type before the machine sees it. An int of
       300 given to SetByteField arrives as 44, without a word from the machine. */
    void SetObjectField(jobject object, jfieldID field, jobject value) {
        functions->SetObjectField(this, object, field, value);
    }
    void SetBooleanField(jobject object, jfieldID field, jboolean value) {
        functions->SetBooleanField(this, object, field, value);
    }
    void SetByteField(jobject object, jfieldID field, jbyte value) {
        functions->SetByteField(this, object, field, value);
    }
    void SetCharField(jobject object, jfieldID field, jchar value) {
        functions->SetCharField(this, object, field, value);
    }
    void SetShortField(jobject object, jfieldID field, jshort value) {
        functions->SetShortField(this, object, field, value);
    }
    void SetIntField(jobject object, jfieldID field, jint value) { functions->SetIntField(this, object, field, value); }
    void SetLongField(jobject object, jfieldID field, jlong value) {
        functions->SetLongField(this, object, field, value);
    }
    void SetFloatField(jobject object, jfieldID field, jfloat value) {
        functions->SetFloatField(this, object, field, value);
    }
    void SetDoubleField(jobject object, jfieldID field, jdouble value) {
        functions->SetDoubleField(this, object, field, value);
    }

    /* Searches static methods. A method that exists but is not static is not found and gives null
       with an exception pending. */
    jmethodID GetStaticMethodID(jclass cls, const char* name, const char* signature) {
        return functions->GetStaticMethodID(this, cls, name, signature);
    }
    /* The class takes the object's place, and otherwise the path is that of the instance calls,
       through the V form. */
    jobject CallStaticObjectMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jobject, CallStaticObjectMethodV(this, cls, method, args));
    }
    jobject CallStaticObjectMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticObjectMethodV(this, cls, method, args);
    }
    jobject CallStaticObjectMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticObjectMethodA(this, cls, method, args);
    }
    jboolean CallStaticBooleanMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jboolean, CallStaticBooleanMethodV(this, cls, method, args));
    }
    jboolean CallStaticBooleanMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticBooleanMethodV(this, cls, method, args);
    }
    jboolean CallStaticBooleanMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticBooleanMethodA(this, cls, method, args);
    }
    jbyte CallStaticByteMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jbyte, CallStaticByteMethodV(this, cls, method, args));
    }
    jbyte CallStaticByteMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticByteMethodV(this, cls, method, args);
    }
    jbyte CallStaticByteMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticByteMethodA(this, cls, method, args);
    }
    jchar CallStaticCharMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jchar, CallStaticCharMethodV(this, cls, method, args));
    }
    jchar CallStaticCharMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticCharMethodV(this, cls, method, args);
    }
    jchar CallStaticCharMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticCharMethodA(this, cls, method, args);
    }
    jshort CallStaticShortMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jshort, CallStaticShortMethodV(this, cls, method, args));
    }
    jshort CallStaticShortMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticShortMethodV(this, cls, method, args);
    }
    jshort CallStaticShortMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticShortMethodA(this, cls, method, args);
    }
    jint CallStaticIntMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jint, CallStaticIntMethodV(this, cls, method, args));
    }
    jint CallStaticIntMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticIntMethodV(this, cls, method, args);
    }
    jint CallStaticIntMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticIntMethodA(this, cls, method, args);
    }
    jlong CallStaticLongMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jlong, CallStaticLongMethodV(this, cls, method, args));
    }
    jlong CallStaticLongMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticLongMethodV(this, cls, method, args);
    }
    jlong CallStaticLongMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticLongMethodA(this, cls, method, args);
    }
    jfloat CallStaticFloatMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jfloat, CallStaticFloatMethodV(this, cls, method, args));
    }
    jfloat CallStaticFloatMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticFloatMethodV(this, cls, method, args);
    }
    jfloat CallStaticFloatMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticFloatMethodA(this, cls, method, args);
    }
    jdouble CallStaticDoubleMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_(jdouble, CallStaticDoubleMethodV(this, cls, method, args));
    }
    jdouble CallStaticDoubleMethodV(jclass cls, jmethodID method, va_list args) {
        return functions->CallStaticDoubleMethodV(this, cls, method, args);
    }
    jdouble CallStaticDoubleMethodA(jclass cls, jmethodID method, const jvalue* args) {
        return functions->CallStaticDoubleMethodA(this, cls, method, args);
    }
    /* Uses the void form of the macro, as the other two void calls with variable arguments do. */
    void CallStaticVoidMethod(jclass cls, jmethodID method, ...) {
        JNI_FORWARD_VOID_(CallStaticVoidMethodV(this, cls, method, args));
    }
    void CallStaticVoidMethodV(jclass cls, jmethodID method, va_list args) {
        functions->CallStaticVoidMethodV(this, cls, method, args);
    }
    void CallStaticVoidMethodA(jclass cls, jmethodID method, const jvalue* args) {
        functions->CallStaticVoidMethodA(this, cls, method, args);
    }

    jfieldID GetStaticFieldID(jclass cls, const char* name, const char* signature) {
        return functions->GetStaticFieldID(this, cls, name, signature);
    }
    /* As with instance fields, a reference comes back as a new local one, and the caller has to
       cast it, for example to jstring. */
    jobject GetStaticObjectField(jclass cls, jfieldID field) {
        return functions->GetStaticObjectField(this, cls, field);
    }
    jboolean GetStaticBooleanField(jclass cls, jfieldID field) {
        return functions->GetStaticBooleanField(this, cls, field);
    }
    jbyte GetStaticByteField(jclass cls, jfieldID field) { return functions->GetStaticByteField(this, cls, field); }
    jchar GetStaticCharField(jclass cls, jfieldID field) { return functions->GetStaticCharField(this, cls, field); }
    jshort GetStaticShortField(jclass cls, jfieldID field) { return functions->GetStaticShortField(this, cls, field); }
    jint GetStaticIntField(jclass cls, jfieldID field) { return functions->GetStaticIntField(this, cls, field); }
    jlong GetStaticLongField(jclass cls, jfieldID field) { return functions->GetStaticLongField(this, cls, field); }
    jfloat GetStaticFloatField(jclass cls, jfieldID field) { return functions->GetStaticFloatField(this, cls, field); }
    jdouble GetStaticDoubleField(jclass cls, jfieldID field) {
        return functions->GetStaticDoubleField(this, cls, field);
    }
    void SetStaticObjectField(jclass cls, jfieldID field, jobject value) {
        functions->SetStaticObjectField(this, cls, field, value);
    }
    void SetStaticBooleanField(jclass cls, jfieldID field, jboolean value) {
        functions->SetStaticBooleanField(this, cls, field, value);
    }
    void SetStaticByteField(jclass cls, jfieldID field, jbyte value) {
        functions->SetStaticByteField(this, cls, field, value);
    }
    void SetStaticCharField(jclass cls, jfieldID field, jchar value) {
        functions->SetStaticCharField(this, cls, field, value);
    }
    void SetStaticShortField(jclass cls, jfieldID field, jshort value) {
        functions->SetStaticShortField(this, cls, field, value);
    }
    void SetStaticIntField(jclass cls, jfieldID field, jint value) {
        functions->SetStaticIntField(this, cls, field, value);
    }
    void SetStaticLongField(jclass cls, jfieldID field, jlong value) {
        functions->SetStaticLongField(this, cls, field, value);
    }
    void SetStaticFloatField(jclass cls, jfieldID field, jfloat value) {
        functions->SetStaticFloatField(this, cls, field, value);
    }
    void SetStaticDoubleField(jclass cls, jfieldID field, jdouble value) {
        functions->SetStaticDoubleField(this, cls, field, value);
    }

    /* The length is passed and no closing zero is looked for, so the characters may contain zeros. */
    jstring NewString(const jchar* chars, jsize length) { return functions->NewString(this, chars, length); }
    jsize GetStringLength(jstring string) { return functions->GetStringLength(this, string); }
    /* isCopy has no default value, so a caller with no interest in it passes null. */
    const jchar* GetStringChars(jstring string, jboolean* isCopy) {
        return functions->GetStringChars(this, string, isCopy);
    }
    void ReleaseStringChars(jstring string, const jchar* chars) { functions->ReleaseStringChars(this, string, chars); }
    jstring NewStringUTF(const char* text) { return functions->NewStringUTF(this, text); }
    jsize GetStringUTFLength(jstring string) { return functions->GetStringUTFLength(this, string); }
    /* What comes back does end in a zero, so it can go to C string functions. It is null if memory
       ran out. */
    const char* GetStringUTFChars(jstring string, jboolean* isCopy) {
        return functions->GetStringUTFChars(this, string, isCopy);
    }
    void ReleaseStringUTFChars(jstring string, const char* text) {
        functions->ReleaseStringUTFChars(this, string, text);
    }

    /* The parameter is the common base, so in C++ each typed array converts to it without a cast. */
    jsize GetArrayLength(jarray array) { return functions->GetArrayLength(this, array); }
    jobjectArray NewObjectArray(jsize length, jclass elementClass, jobject initial) {
        return functions->NewObjectArray(this, length, elementClass, initial);
    }
    /* The result has the static type jobject. A caller that expects strings casts it to jstring,
       and the cast checks nothing. */
    jobject GetObjectArrayElement(jobjectArray array, jsize index) {
        return functions->GetObjectArrayElement(this, array, index);
    }
    void SetObjectArrayElement(jobjectArray array, jsize index, jobject value) {
        functions->SetObjectArrayElement(this, array, index, value);
    }
    jbooleanArray NewBooleanArray(jsize length) { return functions->NewBooleanArray(this, length); }
    jbyteArray NewByteArray(jsize length) { return functions->NewByteArray(this, length); }
    jcharArray NewCharArray(jsize length) { return functions->NewCharArray(this, length); }
    jshortArray NewShortArray(jsize length) { return functions->NewShortArray(this, length); }
    jintArray NewIntArray(jsize length) { return functions->NewIntArray(this, length); }
    jlongArray NewLongArray(jsize length) { return functions->NewLongArray(this, length); }
    jfloatArray NewFloatArray(jsize length) { return functions->NewFloatArray(this, length); }
    jdoubleArray NewDoubleArray(jsize length) { return functions->NewDoubleArray(this, length); }
    /* The pointer type follows the array type, so the compiler catches a mismatch between them.
       The number of elements does not come along and has to be asked for with GetArrayLength. */
    jboolean* GetBooleanArrayElements(jbooleanArray array, jboolean* isCopy) {
        return functions->GetBooleanArrayElements(this, array, isCopy);
    }
    jbyte* GetByteArrayElements(jbyteArray array, jboolean* isCopy) {
        return functions->GetByteArrayElements(this, array, isCopy);
    }
    jchar* GetCharArrayElements(jcharArray array, jboolean* isCopy) {
        return functions->GetCharArrayElements(this, array, isCopy);
    }
    jshort* GetShortArrayElements(jshortArray array, jboolean* isCopy) {
        return functions->GetShortArrayElements(this, array, isCopy);
    }
    jint* GetIntArrayElements(jintArray array, jboolean* isCopy) {
        return functions->GetIntArrayElements(this, array, isCopy);
    }
    jlong* GetLongArrayElements(jlongArray array, jboolean* isCopy) {
        return functions->GetLongArrayElements(this, array, isCopy);
    }
    jfloat* GetFloatArrayElements(jfloatArray array, jboolean* isCopy) {
        return functions->GetFloatArrayElements(this, array, isCopy);
    }
    jdouble* GetDoubleArrayElements(jdoubleArray array, jboolean* isCopy) {
        return functions->GetDoubleArrayElements(this, array, isCopy);
    }
    /* Array, pointer and mode go to the table unchanged. The wrapper does not remember what the
       Get function gave out, and nothing is released when a pointer goes out of scope. */
    void ReleaseBooleanArrayElements(jbooleanArray array, jboolean* elements, jint mode) {
        functions->ReleaseBooleanArrayElements(this, array, elements, mode);
    }
    void ReleaseByteArrayElements(jbyteArray array, jbyte* elements, jint mode) {
        functions->ReleaseByteArrayElements(this, array, elements, mode);
    }
    void ReleaseCharArrayElements(jcharArray array, jchar* elements, jint mode) {
        functions->ReleaseCharArrayElements(this, array, elements, mode);
    }
    void ReleaseShortArrayElements(jshortArray array, jshort* elements, jint mode) {
        functions->ReleaseShortArrayElements(this, array, elements, mode);
    }
    void ReleaseIntArrayElements(jintArray array, jint* elements, jint mode) {
        functions->ReleaseIntArrayElements(this, array, elements, mode);
    }
    void ReleaseLongArrayElements(jlongArray array, jlong* elements, jint mode) {
        functions->ReleaseLongArrayElements(this, array, elements, mode);
    }
    void ReleaseFloatArrayElements(jfloatArray array, jfloat* elements, jint mode) {
        functions->ReleaseFloatArrayElements(this, array, elements, mode);
    }
    void ReleaseDoubleArrayElements(jdoubleArray array, jdouble* elements, jint mode) {
        functions->ReleaseDoubleArrayElements(this, array, elements, mode);
    }
    /* The buffer must have room for `length` elements. Its size is not passed, so nothing can
       check it. */
    void GetBooleanArrayRegion(jbooleanArray array, jsize start, jsize length, jboolean* buffer) {
        functions->GetBooleanArrayRegion(this, array, start, length, buffer);
    }
    void GetByteArrayRegion(jbyteArray array, jsize start, jsize length, jbyte* buffer) {
        functions->GetByteArrayRegion(this, array, start, length, buffer);
    }
    void GetCharArrayRegion(jcharArray array, jsize start, jsize length, jchar* buffer) {
        functions->GetCharArrayRegion(this, array, start, length, buffer);
    }
    void GetShortArrayRegion(jshortArray array, jsize start, jsize length, jshort* buffer) {
        functions->GetShortArrayRegion(this, array, start, length, buffer);
    }
    void GetIntArrayRegion(jintArray array, jsize start, jsize length, jint* buffer) {
        functions->GetIntArrayRegion(this, array, start, length, buffer);
    }
    void GetLongArrayRegion(jlongArray array, jsize start, jsize length, jlong* buffer) {
        functions->GetLongArrayRegion(this, array, start, length, buffer);
    }
    void GetFloatArrayRegion(jfloatArray array, jsize start, jsize length, jfloat* buffer) {
        functions->GetFloatArrayRegion(this, array, start, length, buffer);
    }
    void GetDoubleArrayRegion(jdoubleArray array, jsize start, jsize length, jdouble* buffer) {
        functions->GetDoubleArrayRegion(this, array, start, length, buffer);
    }
    /* A range that reaches outside the array is refused with an exception, not cut down to the
       part that fits. */
    void SetBooleanArrayRegion(jbooleanArray array, jsize start, jsize length, const jboolean* buffer) {
        functions->SetBooleanArrayRegion(this, array, start, length, buffer);
    }
    void SetByteArrayRegion(jbyteArray array, jsize start, jsize length, const jbyte* buffer) {
        functions->SetByteArrayRegion(this, array, start, length, buffer);
    }
    void SetCharArrayRegion(jcharArray array, jsize start, jsize length, const jchar* buffer) {
        functions->SetCharArrayRegion(this, array, start, length, buffer);
    }
    void SetShortArrayRegion(jshortArray array, jsize start, jsize length, const jshort* buffer) {
        functions->SetShortArrayRegion(this, array, start, length, buffer);
    }
    void SetIntArrayRegion(jintArray array, jsize start, jsize length, const jint* buffer) {
        functions->SetIntArrayRegion(this, array, start, length, buffer);
    }
    void SetLongArrayRegion(jlongArray array, jsize start, jsize length, const jlong* buffer) {
        functions->SetLongArrayRegion(this, array, start, length, buffer);
    }
    void SetFloatArrayRegion(jfloatArray array, jsize start, jsize length, const jfloat* buffer) {
        functions->SetFloatArrayRegion(this, array, start, length, buffer);
    }
    void SetDoubleArrayRegion(jdoubleArray array, jsize start, jsize length, const jdouble* buffer) {
        functions->SetDoubleArrayRegion(this, array, start, length, buffer);
    }

    /* The count is the number of entries, not of bytes. The result is 0 on success; a name and
       signature that match no native method of the class give a negative result and a pending
       exception. */
    jint RegisterNatives(jclass cls, const JNINativeMethod* methods, jint count) {
        return functions->RegisterNatives(this, cls, methods, count);
    }
    jint UnregisterNatives(jclass cls) { return functions->UnregisterNatives(this, cls); }
    jint MonitorEnter(jobject object) { return functions->MonitorEnter(this, object); }
    jint MonitorExit(jobject object) { return functions->MonitorExit(this, object); }
    jint GetJavaVM(JavaVM** vm) { return functions->GetJavaVM(this, vm); }

    /* Copies `length` units into the caller's buffer and adds no closing zero that a caller could
       rely on. */
    void GetStringRegion(jstring string, jsize start, jsize length, jchar* buffer) {
        functions->GetStringRegion(this, string, start, length, buffer);
    }
    void GetStringUTFRegion(jstring string, jsize start, jsize length, char* buffer) {
        functions->GetStringUTFRegion(this, string, start, length, buffer);
    }
    /* The result is void* for every element type. The caller casts it to the type that fits the
       array, and the compiler cannot check that cast. */
    void* GetPrimitiveArrayCritical(jarray array, jboolean* isCopy) {
        return functions->GetPrimitiveArrayCritical(this, array, isCopy);
    }
    /* Critical sections may be nested, and each Get needs its own release with the array and
       pointer it was given. */
    void ReleasePrimitiveArrayCritical(jarray array, void* elements, jint mode) {
        functions->ReleasePrimitiveArrayCritical(this, array, elements, mode);
    }
    const jchar* GetStringCritical(jstring string, jboolean* isCopy) {
        return functions->GetStringCritical(this, string, isCopy);
    }
    void ReleaseStringCritical(jstring string, const jchar* chars) {
        functions->ReleaseStringCritical(this, string, chars);
    }
    /* Returns null if the object is null or memory runs out; in the second case an exception is
       pending. */
    jweak NewWeakGlobalRef(jobject object) { return functions->NewWeakGlobalRef(this, object); }
    void DeleteWeakGlobalRef(jweak reference) { functions->DeleteWeakGlobalRef(this, reference); }
    jboolean ExceptionCheck() { return functions->ExceptionCheck(this); }

    /* The buffer wraps the memory and does not copy it. The memory stays the caller's: it must
       remain valid as long as Java can reach the buffer, and the collector does not free it. */
    jobject NewDirectByteBuffer(void* address, jlong capacity) {
        return functions->NewDirectByteBuffer(this, address, capacity);
    }
    void* GetDirectBufferAddress(jobject buffer) { return functions->GetDirectBufferAddress(this, buffer); }
    jlong GetDirectBufferCapacity(jobject buffer) { return functions->GetDirectBufferCapacity(this, buffer); }
};

#undef JNI_FORWARD_
#undef JNI_FORWARD_VOID_

/* Built like JNIEnv_: one pointer to a table and members that pass `this` on, so it matches the
   pointer that JavaVM is in C. */
struct JavaVM_ {
    const struct JNIInvokeInterface_* functions;

    jint DestroyJavaVM() { return functions->DestroyJavaVM(this); }
    /* The environment comes back through a void**, so C++ callers need a cast of the address of
       their JNIEnv*. The result must be checked first; the pointer is usable only if it is JNI_OK. */
    jint AttachCurrentThread(void** env, void* args) { return functions->AttachCurrentThread(this, env, args); }
    jint DetachCurrentThread() { return functions->DetachCurrentThread(this); }
    /* The usual way to learn whether to attach: on JNI_EDETACHED the caller attaches the thread
       and later detaches it, on JNI_OK it leaves the thread as it was. */
    jint GetEnv(void** env, jint version) { return functions->GetEnv(this, env, version); }
    jint AttachCurrentThreadAsDaemon(void** env, void* args) {
        return functions->AttachCurrentThreadAsDaemon(this, env, args);
    }
};

#endif

/* One option for the machine about to be created. It is a plain pair of pointers, and their memory
   belongs to the caller. */
typedef struct JavaVMOption {
    /* A text as on the command line, such as -Dname=value, in the platform's default encoding. */
    char* optionString;
    /* Used by options that carry a pointer, such as vfprintf, exit and abort, where it is the
       address of the function to call in place of the library's. Other options leave it unused. */
    void* extraInfo;
} JavaVMOption;

/* The arguments for JNI_CreateJavaVM since version 1.2. That function takes a void*, so the
   version in front is what tells this structure from the one of version 1.1, which starts with the
   same member. */
typedef struct JavaVMInitArgs {
    jint version;
    /* The number of entries in the array below. The array has no end mark, so a count too large
       makes the machine read past it. */
    jint nOptions;
    JavaVMOption* options;
    /* If true, unknown options that begin with -X or an underscore are passed over. If false, an
       unknown option makes the creation fail. */
    jboolean ignoreUnrecognized;
} JavaVMInitArgs;

/* The arguments of version 1.1. JNI_GetDefaultJavaVMInitArgs fills them in, but no machine is created from them. */
typedef struct JDK1_1InitArgs {
    /* Set by the caller before JNI_GetDefaultJavaVMInitArgs is called, which reads it to learn
       which structure it was given. */
    jint version;
    /* An array of texts of the form name=value, closed by a null pointer, since no count goes with
       it. */
    char** properties;
    jint checkSource;
    jint nativeStackSize;
    jint javaStackSize;
    jint minHeapSize;
    jint maxHeapSize;
    jint verifyMode;
    char* classpath;
    /* The hook has the parameters of the C library's vfprintf but the convention of JNICALL. On
       32-bit Windows the library's function itself does not fit here, and a JNICALL function has
       to stand between. */
    jint(JNICALL* vfprintf)(FILE* stream, const char* format, va_list args);
    void(JNICALL* exit)(jint status);
    /* `(void)` matters in C, where empty parentheses before C23 leave the parameters unstated
       instead of saying that there are none. */
    void(JNICALL* abort)(void);
    jint enableClassGC;
    jint enableVerboseGC;
    jint disableAsyncGC;
    jint verbose;
    /* One byte among members of four. With the usual alignment three bytes of padding follow,
       which put debugPort back on a multiple of four. */
    jboolean debugging;
    jint debugPort;
} JDK1_1InitArgs;

/* Version 1.1 has nothing to say about a thread that attaches. */
typedef struct JDK1_1AttachArgs {
    /* Standard C allows no struct without members, so this one is there to make the type complete. */
    void* unused;
} JDK1_1AttachArgs;

/* Optional details for a thread that attaches. A caller content with a name chosen by the machine
   and the default group passes null instead of this structure. */
typedef struct JavaVMAttachArgs {
    jint version;
    /* The name of the thread in modified UTF-8, or null for none. */
    char* name;
    /* A global reference to a ThreadGroup, or null. A local reference would not do, since the
       thread has no JNIEnv and thus no local references before it is attached. */
    jobject group;
} JavaVMAttachArgs;

/* Exported by the machine's library */
JNIIMPORT jint JNICALL JNI_GetDefaultJavaVMInitArgs(void* args);
/* Makes the calling thread the main thread and stores both its JNIEnv and the JavaVM. The stored
   pointers count only if the result is JNI_OK; a second machine in the process is refused with
   JNI_EEXIST. C linkage keeps the name plain, so a launcher can also find the function with dlsym
   or GetProcAddress. */
JNIIMPORT jint JNICALL JNI_CreateJavaVM(JavaVM** vm, void** env, void* args);
/* Writes no more than `capacity` entries, while the count tells how many machines there are. With
   one machine to a process, an array of one entry is enough, and a count of 0 means that there is
   none yet. */
JNIIMPORT jint JNICALL JNI_GetCreatedJavaVMs(JavaVM** vms, jsize capacity, jsize* count);

/* A native library may export these */
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
/* Called, if present, when the class loader that loaded the library is collected, so there is no
   telling when or on which thread. Its partner JNI_OnLoad runs as the library is loaded and
   returns the JNI version the library needs; a version the machine does not know makes the load
   fail. */
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);

#ifdef __cplusplus
}
#endif

#endif
