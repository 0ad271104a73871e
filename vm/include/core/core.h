// The core interface: start-up, system properties, global references and native linking.
#pragma once

#include "facade.h"
#include "jni.h"

#include "core/options.h"
#include "core/print.h"
#include "diagnostics/diagnostics.h"

// System properties. The table keeps every entry in the order given and look-ups take the first of a name. It is
// deleted when creation ends, so a component copies whatever it needs later.

struct PropertyEntry;

// With a null `value`, `text` is "key=value" or a bare key. Answers 1, or 0 when memory is short.
int ciSetProperty(JvmInstance* instance, const char* text, const char* value);
int deletePropertyTable(JvmInstance* instance);
PropertyEntry* ciFindProperty(JvmInstance* instance, const char* key);
PropertyEntry* ciGetFirstProperty(JvmInstance* instance);
// These four answer null or 0 for a null entry.
PropertyEntry* ciGetNextProperty(JvmInstance* instance, PropertyEntry* entry);
const char* ciGetPropertyKey(JvmInstance* instance, PropertyEntry* entry);
const char* ciGetPropertyValue(JvmInstance* instance, PropertyEntry* entry);
int ciGetIntProperty(JvmInstance* instance, PropertyEntry* entry);
// Answers 1 when the first entry of `key` has exactly this value.
int ciTestProperty(JvmInstance* instance, const char* key, const char* value);
// The value of the first entry of `key`, or null.
const char* ciPropertyValue(const char* key);

// A master publishes three properties and its assertion directives; a worker takes them over. 1 is success.
int initSharedSystemProperties(ExecEnv* ee);
const char* ciGetSharedProperty(ExecEnv* ee, const char* name);
int ciSetSharedProperty(ExecEnv* ee, const char* name, const char* value);

// The steps of start-up. Each answers 0 or a negative JNI status, having printed its message.

using ComponentInit = int (*)(JvmInstance* instance, void* facade);

int ciStartSubcomponents(JvmInstance* instance);
// Runs `builtIn`, or the init of the library that the property "kyx.load.<code>" names.
int ciLoadSubcomponent(JvmInstance* instance, const char* code, void* facade, ComponentInit builtIn);
int ciLoadHPI(JavaVMInitArgs* args);
int ciLoadVHAL(JavaVMInitArgs* args);
int ciParseJavaOptions(JvmInstance* instance, JavaVMInitArgs* args);
int ciParseOptions(JvmInstance* instance, JavaVMInitArgs* args, int resetDefaults);
int ciParseSystemProperties(JvmInstance* instance, JavaVMInitArgs* args);
int ciParse12SystemProperties(JvmInstance* instance, JavaVMInitArgs* args);
int ciProcessEnvOptions(JvmInstance* instance);

// A library by its short name, and a symbol in it. Both print a message and answer null on a miss.
void* ciFindLibrary(JvmInstance* instance, const char* name);
void* ciFindEntryPoint(JvmInstance* instance, void* library, const char* symbol);

// Loads the -Xrun agents in order. Answers 1, or 0 at the first that fails.
int ciLoadRunLibraries(ExecEnv* ee);

// Global references. Creation answers null for a null object or when memory is short, and raises nothing.

jobject ciNewGlobalRef(ExecEnv* ee, Object* object);
void ciDeleteGlobalRef(ExecEnv* ee, jobject reference);
jweak ciNewWeakGlobalRef(ExecEnv* ee, Object* object);
int ciDeleteWeakGlobalRef(ExecEnv* ee, jweak reference);

// Writes the core's section of a text dump.
DumpSectionWriter ciDumpRoutine;

// clang-format off
#define CI_FACADE_SLOTS(SLOT, EMPTY) \
    SLOT(ciSetProperty) SLOT(deletePropertyTable) SLOT(ciFindProperty) SLOT(ciGetFirstProperty) \
    SLOT(ciGetNextProperty) SLOT(ciGetPropertyKey) SLOT(ciGetPropertyValue) SLOT(ciGetIntProperty) \
    SLOT(initSharedSystemProperties) SLOT(ciGetSharedProperty) SLOT(ciTestProperty) SLOT(ciSetSharedProperty) \
    SLOT(ciStartSubcomponents) SLOT(ciLoadSubcomponent) SLOT(ciLoadHPI) SLOT(ciLoadVHAL) \
    SLOT(ciParseJavaOptions) SLOT(ciParseOptions) SLOT(ciParseSystemProperties) SLOT(ciParse12SystemProperties) \
    SLOT(ciProcessEnvOptions) SLOT(ciFindLibrary) SLOT(ciFindEntryPoint) SLOT(ciNewGlobalRef) \
    SLOT(ciDeleteGlobalRef) SLOT(ciNewWeakGlobalRef) SLOT(ciDeleteWeakGlobalRef) SLOT(ciDumpRoutine) \
    SLOT(ciLoadRunLibraries)
// clang-format on

struct ciFacade {
    FacadeHeader header;
    CI_FACADE_SLOTS(FACADE_SLOT, FACADE_EMPTY_SLOT)
};
static_assert(sizeof(ciFacade) == 132);

int ciInit(JvmInstance* instance, ciFacade* facade);

// Where the machine is installed, and what it was created with.
struct SystemInfo {
    char* defaultBootClassPath;
    char* libraryPath;
    char* binDir;  // holds the host libraries
    char* javaHome;
    char* extDirs;
    char* endorsedDirs;
    char* commandLine;  // null unless the launcher has set KYX_JAVA_COMMAND_LINE
    jint jniVersion;
    jint optionCount;
    JavaVMOption* optionCopies;  // as given, before options files were read
};

// Works before the host tables exist. Null when memory is short.
SystemInfo* ciGetSystemInfo();

// The boot class path, complete before the components start.
extern char* init_sysclasspath;

// A byte count with an optional k, m or g.
constexpr uint32_t kBadSize = 0xFFFFFFFF;
uint32_t ciParseSize(const char* text);

// The trace descriptors of the host libraries; any may be null.
void ciHostTraceInit(const RasHpiInterface* ras, TraceComponentInfo** hpiComponent, TraceComponentInfo** vhalComponent);
TraceComponentInfo* ciMemprobeTraceInit(const RasHpiInterface* ras);

// The invocation interface.

// The process's JavaVM. Unlike `JvmInstance::javaVM` it can be had during creation.
JavaVM* jniGetJavaVM();
bool jniIsVMCreated();
// Whether creation has come back to the invocation interface, whatever its result.
bool jniHasCreateReturned();

// The function table that the next thread to attach receives.
extern const JNINativeInterface_* jniCurrentTable;

// Gives an attaching thread, which already has its Java stack, its function table and first reference frame.
void jniInitEnv(ExecEnv* ee);
void jniTermEnv(ExecEnv* ee);

// Fatal, unless an exception is pending: a native method has returned inside a critical region.
void jniCheckArraysOnNativeReturn();

// The reference frame whose slots are the strong global references; null until jniInitGlobalRefFrame has succeeded.
struct JavaFrame;
extern JavaFrame* jniGlobalRefFrame;
bool jniInitGlobalRefFrame(ExecEnv* ee);

// Native linking.

// Loads the class library's "java" and "core" libraries.
bool ciLoadClassLibraries();
// Loads a library of the home by its short name and runs its JNI_OnLoad. Null after a message.
void* ciLoadSystemLibrary(const char* name);
// A symbol of "java" or else "core", or null.
void* ciFindClassLibraryEntry(const char* symbol);

// The code of a native method under its short or long JNI name. `*kind` becomes kJniNativeKind, or 0 with a null
// answer; an exception may then be pending.
constexpr int kJniNativeKind = 0x10001;
void* ciFindNativeMethod(ExecEnv* ee, MethodBlock* method, int* kind);
// A symbol among the libraries of `loader`. `method` is the native being linked, or null.
void* ciFindNativeInLoader(ExecEnv* ee, Object* loader, const char* symbol, MethodBlock* method);
