/*
 * The machine's interface to its class library.
 *
 * An export that takes a JNIEnv runs on that thread. Objects come in as JNI references and go out as new local
 * references. A failure leaves a Java exception pending and answers 0, null or false. A parameter called `unused` is
 * the class or receiver of the native method that the export stands for.
 *
 * Exports that look at their caller count frames from the newest, so the native method itself is at depth 0; frames of
 * reflective calls are not counted.
 */
#ifndef HEIRLOOM_JVM_H
#define HEIRLOOM_JVM_H

#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

#include "jni.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The machine and the process */

#define JVM_INTERFACE_VERSION 4

JNIEXPORT jint JNICALL JVM_GetInterfaceVersion(void);
JNIEXPORT jboolean JNICALL JVM_IsSupportedJNIVersion(jint version);
/* Puts the machine's own properties and then those of the options; answers only while the machine is being created. */
JNIEXPORT jobject JNICALL JVM_InitProperties(JNIEnv* env, jobject properties);
JNIEXPORT jlong JNICALL JVM_CurrentTimeMillis(JNIEnv* env, jclass unused);
JNIEXPORT void JNICALL JVM_Halt(jint status);
JNIEXPORT void JNICALL JVM_OnExit(void (*procedure)(void));
JNIEXPORT jint JNICALL JVM_ActiveProcessorCount(void);
JNIEXPORT void JNICALL JVM_TraceInstructions(jboolean on);
JNIEXPORT void JNICALL JVM_TraceMethodCalls(jboolean on);
JNIEXPORT jboolean JNICALL JVM_IsNaN(jdouble value);
/* Prints the help for the -X options with `text` in the place of "%1". Answers 0, or 1 when there is no help text. */
JNIEXPORT jint JNICALL GetXUsage(const char* text);

/* The heap */

JNIEXPORT void JNICALL JVM_GC(void);
JNIEXPORT void JNICALL JVM_GCNoCompact(void);
JNIEXPORT jlong JNICALL JVM_MaxObjectInspectionAge(void);
JNIEXPORT jlong JNICALL JVM_TotalMemory(void);
JNIEXPORT jlong JNICALL JVM_FreeMemory(void);
JNIEXPORT jlong JNICALL JVM_MaxMemory(void);

/* Objects */

JNIEXPORT jint JNICALL JVM_IHashCode(JNIEnv* env, jobject object);
JNIEXPORT jobject JNICALL JVM_Clone(JNIEnv* env, jobject object);
JNIEXPORT jstring JNICALL JVM_InternString(JNIEnv* env, jstring string);
JNIEXPORT void JNICALL JVM_ArrayCopy(JNIEnv* env, jclass unused, jobject source, jint sourceStart, jobject target,
                                     jint targetStart, jint length);
JNIEXPORT void JNICALL JVM_MonitorEnter(JNIEnv* env, jobject object);
JNIEXPORT void JNICALL JVM_MonitorExit(JNIEnv* env, jobject object);
/* A time-out of 0 waits without limit. */
JNIEXPORT void JNICALL JVM_MonitorWait(JNIEnv* env, jobject object, jlong millis);
JNIEXPORT void JNICALL JVM_MonitorNotify(JNIEnv* env, jobject object);
JNIEXPORT void JNICALL JVM_MonitorNotifyAll(JNIEnv* env, jobject object);
JNIEXPORT jboolean JNICALL JVM_HoldsLock(JNIEnv* env, jclass unused, jobject object);
/* The machine offers no 64-bit compare-and-swap: both always answer false. */
JNIEXPORT jboolean JNICALL JVM_SupportsCX8(void);
JNIEXPORT jboolean JNICALL JVM_CX8Field(JNIEnv* env, jobject object, jfieldID field, jlong expected, jlong value);

/* Stack traces */

JNIEXPORT void JNICALL JVM_FillInStackTrace(JNIEnv* env, jobject throwable);
JNIEXPORT void JNICALL JVM_PrintStackTrace(JNIEnv* env, jobject throwable, jobject printStream);
JNIEXPORT jint JNICALL JVM_GetStackTraceDepth(JNIEnv* env, jobject throwable);
JNIEXPORT jobject JNICALL JVM_GetStackTraceElement(JNIEnv* env, jobject throwable, jint index);

/* Threads */

JNIEXPORT void JNICALL JVM_StartThread(JNIEnv* env, jobject thread);
JNIEXPORT void JNICALL JVM_StopThread(JNIEnv* env, jobject thread, jobject throwable);
JNIEXPORT jboolean JNICALL JVM_IsThreadAlive(JNIEnv* env, jobject thread);
JNIEXPORT void JNICALL JVM_SuspendThread(JNIEnv* env, jobject thread);
JNIEXPORT void JNICALL JVM_ResumeThread(JNIEnv* env, jobject thread);
JNIEXPORT void JNICALL JVM_SetThreadPriority(JNIEnv* env, jobject thread, jint priority);
JNIEXPORT void JNICALL JVM_Yield(JNIEnv* env, jclass unused);
JNIEXPORT void JNICALL JVM_Sleep(JNIEnv* env, jclass unused, jlong millis);
JNIEXPORT jobject JNICALL JVM_CurrentThread(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL JVM_CountStackFrames(JNIEnv* env, jobject thread);
JNIEXPORT void JNICALL JVM_Interrupt(JNIEnv* env, jobject thread);
JNIEXPORT jboolean JNICALL JVM_IsInterrupted(JNIEnv* env, jobject thread, jboolean clear);
JNIEXPORT void* JNICALL JVM_GetThreadInterruptEvent(void);

/* Raw monitors, for attached threads only */

JNIEXPORT void* JNICALL JVM_RawMonitorCreate(void);
JNIEXPORT void JNICALL JVM_RawMonitorDestroy(void* monitor);
JNIEXPORT jint JNICALL JVM_RawMonitorEnter(void* monitor);
JNIEXPORT void JNICALL JVM_RawMonitorExit(void* monitor);

/* Signals, by the machine's own numbers */

/* A handler is 0 (default action), 1 (ignore), 2 (dispatch to Java) or an address. Answers the previous one, or -1. */
JNIEXPORT void* JNICALL JVM_RegisterSignal(jint number, void* handler);
JNIEXPORT jboolean JNICALL JVM_RaiseSignal(jint number);
JNIEXPORT jint JNICALL JVM_FindSignal(const char* name);

/* Stack walks and access control */

/* Credits the caller at depth 2. A checked exception is always wrapped, whatever `wrapException` says. */
JNIEXPORT jobject JNICALL JVM_DoPrivileged(JNIEnv* env, jclass unused, jobject action, jobject context,
                                           jboolean wrapException);
/* Null stands for a privileged stack without domains. The empty context is shared and must not be changed. */
JNIEXPORT jobject JNICALL JVM_GetStackAccessControlContext(JNIEnv* env, jclass unused);
JNIEXPORT jobject JNICALL JVM_GetInheritedAccessControlContext(JNIEnv* env, jclass unused);
JNIEXPORT jclass JNICALL JVM_GetCallerClass(JNIEnv* env, jint depth);
JNIEXPORT jclass JNICALL JVM_CurrentLoadedClass(JNIEnv* env);
JNIEXPORT jobject JNICALL JVM_CurrentClassLoader(JNIEnv* env);
JNIEXPORT jint JNICALL JVM_ClassLoaderDepth(JNIEnv* env);
JNIEXPORT jint JNICALL JVM_ClassDepth(JNIEnv* env, jstring name);
JNIEXPORT jobjectArray JNICALL JVM_GetClassContext(JNIEnv* env);
JNIEXPORT jobject JNICALL JVM_LatestUserDefinedLoader(JNIEnv* env);
JNIEXPORT jclass JNICALL JVM_LoadClass0(JNIEnv* env, jobject unused, jclass currentClass, jstring name);

/* Finding and defining classes */

JNIEXPORT jclass JNICALL JVM_FindPrimitiveClass(JNIEnv* env, const char* name);
JNIEXPORT jclass JNICALL JVM_FindClassFromClassLoader(JNIEnv* env, const char* name, jboolean initialize,
                                                      jobject loader, jboolean throwError);
JNIEXPORT jclass JNICALL JVM_FindLoadedClass(JNIEnv* env, jobject loader, jstring name);
JNIEXPORT void JNICALL JVM_ResolveClass(JNIEnv* env, jclass cls);
/* Finds and initialises a class through the loader of the caller at depth 2. */
JNIEXPORT jclass JNICALL KyxJVM_ForName(JNIEnv* env, jclass unused, jstring name);
/* The name is given either as a string or as UTF-8 in internal form; the other is null. */
JNIEXPORT jclass JNICALL KyxJVM_FindClassFromClassLoader(JNIEnv* env, jstring name, const char* utfName,
                                                         jboolean initialize, jobject loader, jboolean throwError);
JNIEXPORT jclass JNICALL KyxJVM_FindBootstrapSystemClass(JNIEnv* env, jstring name);
JNIEXPORT jclass JNICALL KyxJVM_SearchForNameCache(JNIEnv* env, jstring name, jobject loader, jboolean initialize);
JNIEXPORT void JNICALL KyxJVM_AddToForNameCache(JNIEnv* env, jclass cls, jobject loader, jstring name);
/* `bytes` is native memory. An ordinary loader passes a null `attachment` and an `allocationFlag` of 0. */
JNIEXPORT jclass JNICALL KyxJVM_DefineClass(JNIEnv* env, jstring name, jobject loader, const jbyte* bytes, jsize length,
                                            jobject protectionDomain, jobjectArray signers, jobject attachment,
                                            jint allocationFlag);

/* Class loaders and packages */

JNIEXPORT void JNICALL KyxJVM_InitializeClassLoader(JNIEnv* env, jobject loader);
JNIEXPORT void JNICALL KyxJVM_FinalizeClassLoader(JNIEnv* env, jobject loader);
/* Exchanges what the machine knows of the two loaders. Never for an ordinary loader. */
JNIEXPORT void JNICALL KyxJVM_RegisterClassLoader(JNIEnv* env, jobject loader, jobject other);
JNIEXPORT void JNICALL KyxJVM_RegisterNewClassLoader(JNIEnv* env, jobject loader, jobject key);
JNIEXPORT void JNICALL KyxJVM_GetGlobalLock(JNIEnv* env, jclass unused);
JNIEXPORT void JNICALL KyxJVM_ReleaseGlobalLock(JNIEnv* env, jclass unused);
JNIEXPORT jobjectArray JNICALL KyxJVM_GetNameSpacePackageNames(JNIEnv* env, jobject loader);
JNIEXPORT jobject JNICALL KyxJVM_GetNameSpacePackage(JNIEnv* env, jobject loader, jstring name);
JNIEXPORT jint JNICALL KyxJVM_AddNameSpacePackage(JNIEnv* env, jobject loader, jstring name, jobject package);
/* Boot packages are named like "java/lang". Null when there are none. */
JNIEXPORT jobjectArray JNICALL JVM_GetSystemPackages(JNIEnv* env);
JNIEXPORT jstring JNICALL JVM_GetSystemPackage(JNIEnv* env, jstring name);

/* Questions about a class */

JNIEXPORT jstring JNICALL JVM_GetClassName(JNIEnv* env, jclass cls);
JNIEXPORT jobjectArray JNICALL JVM_GetClassInterfaces(JNIEnv* env, jclass cls);
JNIEXPORT jobject JNICALL JVM_GetClassLoader(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL JVM_IsInterface(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL JVM_IsArrayClass(JNIEnv* env, jclass cls);
JNIEXPORT jboolean JNICALL JVM_IsPrimitiveClass(JNIEnv* env, jclass cls);
JNIEXPORT jclass JNICALL JVM_GetComponentType(JNIEnv* env, jclass cls);
JNIEXPORT jint JNICALL JVM_GetClassModifiers(JNIEnv* env, jclass cls);
JNIEXPORT jint JNICALL JVM_GetClassAccessFlags(JNIEnv* env, jclass cls);
JNIEXPORT jobjectArray JNICALL JVM_GetDeclaredClasses(JNIEnv* env, jclass cls);
JNIEXPORT jclass JNICALL JVM_GetDeclaringClass(JNIEnv* env, jclass cls);
JNIEXPORT jobjectArray JNICALL JVM_GetClassSigners(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL JVM_SetClassSigners(JNIEnv* env, jclass cls, jobjectArray signers);
JNIEXPORT jobject JNICALL JVM_GetProtectionDomain(JNIEnv* env, jclass cls);
JNIEXPORT void JNICALL JVM_SetProtectionDomain(JNIEnv* env, jclass cls, jobject protectionDomain);
JNIEXPORT void JNICALL KyxJVM_SetMirroredProtectionDomains(JNIEnv* env, jclass unused, jclass cls,
                                                           jobject protectionDomain, jobjectArray signers);
JNIEXPORT jboolean JNICALL JVM_DesiredAssertionStatus(JNIEnv* env, jclass unused, jclass cls);
JNIEXPORT jobject JNICALL JVM_AssertionStatusDirectives(JNIEnv* env, jclass unused);

/* Members and instantiation */

/* Values of `which`. */
#define JVM_MEMBER_PUBLIC 0
#define JVM_MEMBER_DECLARED 1

JNIEXPORT jobjectArray JNICALL JVM_GetClassDeclaredFields(JNIEnv* env, jclass cls, jboolean publicOnly);
JNIEXPORT jobjectArray JNICALL JVM_GetClassDeclaredMethods(JNIEnv* env, jclass cls, jboolean publicOnly);
JNIEXPORT jobjectArray JNICALL JVM_GetClassDeclaredConstructors(JNIEnv* env, jclass cls, jboolean publicOnly);
JNIEXPORT jobject JNICALL JVM_GetClassField(JNIEnv* env, jclass cls, jstring name, jint which, jboolean throwIfMissing);
JNIEXPORT jobject JNICALL JVM_GetClassMethod(JNIEnv* env, jclass cls, jstring name, jobjectArray parameterTypes,
                                             jint which, jboolean throwIfMissing);
JNIEXPORT jobject JNICALL JVM_GetClassConstructor(JNIEnv* env, jclass cls, jobjectArray parameterTypes, jint which);
JNIEXPORT jboolean JNICALL KyxJVM_IsOldReflectionMode(JNIEnv* env);
JNIEXPORT jboolean JNICALL KyxJVM_CanUseReflectionCaches(JNIEnv* env, jclass unused);
/* Checks access as the caller at depth 2. */
JNIEXPORT jobject JNICALL JVM_NewInstance(JNIEnv* env, jclass cls);
JNIEXPORT jobject JNICALL KyxJVM_NewInstance2(JNIEnv* env, jclass cls, jclass caller);
/* Makes an instance of `cls`, which must be initialised, and runs the "()V" constructor of `constructorClass` on it. */
JNIEXPORT jobject JNICALL JVM_AllocateNewObject(JNIEnv* env, jobject unused, jclass cls, jclass constructorClass);
JNIEXPORT jobject JNICALL JVM_AllocateNewArray(JNIEnv* env, jobject unused, jclass arrayClass, jint length);

/*
 * Reflective access. Primitive values are widened as the language allows. An export that answers a primitive value
 * returns the bits of a jvalue, which the caller stores into the union's `j`.
 */

#define JVM_T_BOOLEAN 4
#define JVM_T_CHAR 5
#define JVM_T_FLOAT 6
#define JVM_T_DOUBLE 7
#define JVM_T_BYTE 8
#define JVM_T_SHORT 9
#define JVM_T_INT 10
#define JVM_T_LONG 11

JNIEXPORT jint JNICALL JVM_GetArrayLength(JNIEnv* env, jobject array);
JNIEXPORT jobject JNICALL JVM_GetArrayElement(JNIEnv* env, jobject array, jint index);
JNIEXPORT jlong JNICALL JVM_GetPrimitiveArrayElement(JNIEnv* env, jobject array, jint index, jint wantedType);
JNIEXPORT void JNICALL JVM_SetArrayElement(JNIEnv* env, jobject array, jint index, jobject value);
JNIEXPORT void JNICALL JVM_SetPrimitiveArrayElement(JNIEnv* env, jobject array, jint index, jvalue value,
                                                    jint valueType);
JNIEXPORT jobject JNICALL JVM_NewArray(JNIEnv* env, jclass elementClass, jint length);
JNIEXPORT jobject JNICALL JVM_NewMultiArray(JNIEnv* env, jclass elementClass, jintArray dimensions);
/* Access is checked as the caller at depth 1, but at depth 2 by JVM_GetPrimitiveField and 0 by JVM_InvokeMethod. */
JNIEXPORT jobject JNICALL JVM_GetField(JNIEnv* env, jobject field, jobject receiver);
JNIEXPORT jlong JNICALL JVM_GetPrimitiveField(JNIEnv* env, jobject field, jobject receiver, jint wantedType);
JNIEXPORT void JNICALL JVM_SetField(JNIEnv* env, jobject field, jobject receiver, jobject value);
JNIEXPORT void JNICALL JVM_SetPrimitiveField(JNIEnv* env, jobject field, jobject receiver, jvalue value,
                                             jint valueType);
JNIEXPORT jobject JNICALL JVM_InvokeMethod(JNIEnv* env, jobject method, jobject receiver, jobjectArray arguments);
JNIEXPORT jobject JNICALL JVM_NewInstanceFromConstructor(JNIEnv* env, jobject constructor, jobjectArray arguments);
/* Binds the 53 native methods of sun/misc/Unsafe and answers what RegisterNatives does. */
JNIEXPORT jint JNICALL JVM_RegisterUnsafeMethods(JNIEnv* env, jclass unsafeClass);

/* Placing arrays, and the state of a reusable machine */

/* A new array in the heap of `array`, which starts with `count` of its elements from `start` on. */
JNIEXPORT jobject JNICALL KyxJVM_ResizeArray(JNIEnv* env, jclass unused, jint newLength, jobject array, jint start,
                                             jint count);
JNIEXPORT jobject JNICALL KyxJVM_NewArray(JNIEnv* env, jclass unused, jclass elementClass, jint length,
                                          jobject inHeapOf);
JNIEXPORT jobject JNICALL KyxJVM_GetSystemHeapArray(JNIEnv* env, jclass unused, jobject primitiveArray);
JNIEXPORT jobject JNICALL KyxJVM_ReferenceGetBarrier(JNIEnv* env, jobject reference);
JNIEXPORT void JNICALL KyxJVM_SetExemptAtReset(JNIEnv* env);
JNIEXPORT jint JNICALL KyxJVM_SetJVMDirtyConditionally(JNIEnv* env, jint reason, const char* detail);
JNIEXPORT jint JNICALL KyxJVM_IsJVMDirty(JNIEnv* env);
JNIEXPORT jboolean JNICALL KyxJVM_IsResettableJVM(JNIEnv* env);

/* Questions to the collector, which has no nursery: the whole heap is its mature area. None reads its arguments. */

JNIEXPORT jboolean JNICALL KyxJVM_Gc_doNurseryGc(JNIEnv* env, jclass unused, jint flag);
JNIEXPORT jint JNICALL KyxJVM_Gc_getMarkStackSize(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getMatureAreaCurSize(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getMatureAreaFreeSpace(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getMatureAreaMaxSize(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getMaxNurseryObjectSize(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getNurseryFreeSpace(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getNurseryMaxSize(JNIEnv* env, jclass unused);
JNIEXPORT jboolean JNICALL KyxJVM_Gc_isMatureAreaObject(JNIEnv* env, jclass unused, jobject object);
JNIEXPORT jboolean JNICALL KyxJVM_Gc_isNurseryObject(JNIEnv* env, jclass unused, jobject object);
JNIEXPORT jboolean JNICALL KyxJVM_Gc_isGenerationalGC(JNIEnv* env, jclass unused);
JNIEXPORT jlong JNICALL KyxJVM_Gc_getHeapMaxSize(JNIEnv* env, jclass unused);
JNIEXPORT jlong JNICALL KyxJVM_Gc_getHeapFreeSpace(JNIEnv* env, jclass unused);
JNIEXPORT jlong JNICALL KyxJVM_Gc_getHeapCurrentSize(JNIEnv* env, jclass unused);
/* 0 when nothing changed since the last asker; 2 after a full compaction, 1 after an incremental step. */
JNIEXPORT jint JNICALL KyxJVM_Gc_getLastCompactionState(JNIEnv* env, jclass unused);
JNIEXPORT jlong JNICALL KyxJVM_Gc_getNumMovedObjects(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getCompactionTrigger(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getGcHelpers(JNIEnv* env, jclass unused);
JNIEXPORT jint JNICALL KyxJVM_Gc_getGcHelpersCeiling(JNIEnv* env, jclass unused);

/* Tables of the exports above, by identifier. The caller's record begins with a KyxInterfaceRequest, which holds
 * the identifier, the size of the whole record as the caller declares it and whether the machine filled it; the
 * functions follow it. A size that is not the table's ends the process; an identifier that is not offered answers
 * KYX_INTERFACE_NOT_OFFERED and leaves the functions as they were. */
#define KYX_INTERFACE_CLASS_LOADING 1
#define KYX_INTERFACE_STORAGE 2
#define KYX_INTERFACE_COLLECTION 5
#define KYX_INTERFACE_NOT_OFFERED (-6)

typedef struct KyxInterfaceRequest {
    jint identifier;
    jint size;
    unsigned char filled;
} KyxInterfaceRequest;

#define KYX_INTERFACE_SIZE(entries) ((jint)sizeof(KyxInterfaceRequest) + (jint)sizeof(void*) * (entries))

JNIEXPORT jint JNICALL Kyx_GetInterface(KyxInterfaceRequest* request);

/* The compiler library */

JNIEXPORT void JNICALL JVM_InitializeCompiler(JNIEnv* env, jclass unused);
JNIEXPORT jboolean JNICALL JVM_IsSilentCompiler(JNIEnv* env, jclass unused);
JNIEXPORT jboolean JNICALL JVM_CompileClass(JNIEnv* env, jclass unused, jclass cls);
JNIEXPORT jboolean JNICALL JVM_CompileClasses(JNIEnv* env, jclass unused, jstring pattern);
JNIEXPORT jobject JNICALL JVM_CompilerCommand(JNIEnv* env, jclass unused, jobject command);
JNIEXPORT void JNICALL JVM_EnableCompiler(JNIEnv* env, jclass unused);
JNIEXPORT void JNICALL JVM_DisableCompiler(JNIEnv* env, jclass unused);

/* Native libraries. Both loaders raise UnsatisfiedLinkError; only the KyxJVM_ pair runs JNI_OnLoad and JNI_OnUnload. */

JNIEXPORT void* JNICALL JVM_LoadLibrary(const char* path);
JNIEXPORT void JNICALL JVM_UnloadLibrary(void* library);
JNIEXPORT void* JNICALL KyxJVM_LoadLibrary(JNIEnv* env, const char* path, jint* jniVersion);
JNIEXPORT void JNICALL KyxJVM_UnloadLibrary(JNIEnv* env, void* library);
JNIEXPORT void* JNICALL JVM_FindLibraryEntry(void* library, const char* name);
JNIEXPORT jstring JNICALL JVM_BuildLibName(JNIEnv* env, jstring baseName);

/* Files. A negative answer is a failure that JVM_GetLastErrorString describes; only JVM_Sync raises an exception. */

#define JVM_O_RDONLY O_RDONLY
#define JVM_O_WRONLY O_WRONLY
#define JVM_O_RDWR O_RDWR
#define JVM_O_APPEND O_APPEND
#define JVM_O_CREAT O_CREAT
#define JVM_O_EXCL O_EXCL
#define JVM_O_TRUNC O_TRUNC

/* What an open answers when JVM_O_EXCL meets an existing file. */
#define JVM_EEXIST (-100)

JNIEXPORT jint JNICALL JVM_GetLastErrorString(char* buffer, jint size);
JNIEXPORT char* JNICALL JVM_NativePath(char* path);
JNIEXPORT jint JNICALL JVM_Open(const char* path, jint flags, jint mode);
JNIEXPORT jint JNICALL JVM_UcsOpen(const jchar* path, jint flags, jint mode);
JNIEXPORT jint JNICALL JVM_Close(jint fd);
JNIEXPORT jint JNICALL JVM_Read(jint fd, void* buffer, jint count);
JNIEXPORT jint JNICALL JVM_Write(jint fd, const void* buffer, jint count);
/* Answers non-zero on success. */
JNIEXPORT jint JNICALL JVM_Available(jint fd, jlong* count);
JNIEXPORT jlong JNICALL JVM_Lseek(jint fd, jlong offset, jint whence);
JNIEXPORT jint JNICALL JVM_SetLength(jint fd, jlong length);
JNIEXPORT jint JNICALL JVM_Sync(jint fd);

/* Sockets, usable once JVM_InitializeSocketLibrary has answered 0 */

struct sockaddr;

JNIEXPORT jint JNICALL JVM_InitializeSocketLibrary(void);
JNIEXPORT jint JNICALL JVM_Socket(jint domain, jint type, jint protocol);
JNIEXPORT jint JNICALL JVM_SocketClose(jint fd);
JNIEXPORT jint JNICALL JVM_SocketAvailable(jint fd, jint* count);
JNIEXPORT jint JNICALL JVM_Connect(jint fd, const struct sockaddr* address, jint addressLength);
JNIEXPORT jint JNICALL JVM_Listen(jint fd, jint backlog);
JNIEXPORT jint JNICALL JVM_Accept(jint fd, struct sockaddr* address, jint* addressLength);
JNIEXPORT jint JNICALL JVM_Send(jint fd, const void* buffer, jint count, jint flags);
JNIEXPORT jint JNICALL JVM_Recv(jint fd, void* buffer, jint count, jint flags);
JNIEXPORT jint JNICALL JVM_SendTo(jint fd, const void* buffer, jint count, jint flags, const struct sockaddr* address,
                                  jint addressLength);
JNIEXPORT jint JNICALL JVM_RecvFrom(jint fd, void* buffer, jint count, jint flags, struct sockaddr* address,
                                    jint* addressLength);
JNIEXPORT jint JNICALL JVM_Timeout(jint fd, jint millis);

/* Formatted printing */

/* Prints through the launcher's "vfprintf" hook, if there is one, and keeps different threads' messages apart. */
JNIEXPORT int jio_vfprintf(FILE* stream, const char* format, va_list arguments);
/*
 * A bounded formatter for the conversions d, i, u, o, x, X, p, s and c with 32-bit arguments. Answers the length of the
 * text, or -1 when it does not fit or the format holds anything else. "%%" writes both signs, a precision cuts digits
 * off a number, and control characters other than tab and line feed are written as caret pairs.
 */
JNIEXPORT int jio_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments);

#ifdef __cplusplus
}
#endif

#endif
