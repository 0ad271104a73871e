// Creating the machine, on the thread that becomes "main".
//
//     facts about the installation, the instance block, the core, diagnostics
//     the host libraries                   from here on there is host memory
//     options from all sources
//     the main thread's host block         from here on a failed attempt cannot be repeated
//     the boot class path, the components
//     the Java side                        from here on Java code and other threads run
//
// The first step that fails ends creation with its status, and nothing is undone.
#include "core/environment.h"
#include "core/jni_env.h"
#include "diagnostics/tool_events.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

// With the build's stamp at most 53 characters: a master and its workers compare it, so that a worker of another
// build is refused.
#ifdef _WIN32
constexpr char kVersionText[] = "Heirloom VM 1.4.2 (Windows x86, interpreted)";
#else
constexpr char kVersionText[] = "Heirloom VM 1.4.2 (Linux x86, interpreted)";
#endif
static_assert(sizeof(kVersionText) + sizeof(BuildStamp::text) <= 54);

char* platformCopy(const char* text) { return text ? strdup(text) : nullptr; }

// For the text dump, which shows the options as they were given.
void recordArguments(SystemInfo& info, const JavaVMInitArgs& args) {
    std::span options = optionsOf(args);
    info.commandLine = platformCopy(ciEnvironmentValue(EnvironmentVariable::JavaCommandLine));
    info.jniVersion = args.version;
    info.optionCopies = static_cast<JavaVMOption*>(calloc(options.size(), sizeof(JavaVMOption)));
    info.optionCount = info.optionCopies ? options.size() : 0;
    for (jint i = 0; i < info.optionCount; i++) {
        info.optionCopies[i] = {platformCopy(options[i].optionString), options[i].extraInfo};
    }
}

int checkArguments(const JavaVMInitArgs* args) {
    if (!args) {
        return fail(JNI_ERR, "JVMCI094: Unable to load Core Interface - JVM Initialisation argument is missing\n");
    }
    if (args->version == JNI_VERSION_1_2 || args->version == JNI_VERSION_1_4) return JNI_OK;
    printError("JVMCI112: Unrecognized JNI version: 0x%08x\n", args->version);
    // Version 1.1 has another layout altogether; any other is taken for a list of options.
    return args->version == JNI_VERSION_1_1 ? JNI_EVERSION : JNI_OK;
}

int startCore(JavaVMInitArgs* args) {
    SystemInfo* info = ciGetSystemInfo();
    if (!info) return fail(JNI_ERR, "JVMCI114: Cannot obtain system-specific information\n");
    recordArguments(*info, *args);
    init_sysclasspath = info->defaultBootClassPath;
    JvmInstance* instance = ciInitInstanceBlock();
    return ciLoadCoreInterface(&instance, args);
}

int missingLibrary(int status, const char* messageNumber) {
    return fail(status, "%s: Please check the path to shared libraries\n", messageNumber);
}

int loadHost(JavaVMInitArgs* args) {
    if (!creation.diagnosticsStarted) {
        if (int status = dgInit(&jvm, &jvm.dg)) return missingLibrary(status, "JVMCI170");
        creation.diagnosticsStarted = true;
    }
    if (int status = ciLoadCompanionLibraries()) return missingLibrary(status, "JVMCI171");
    if (int status = ciLoadVhalLibrary()) return missingLibrary(status, "JVMCI172");
    if (int status = ciLoadHPI(args)) return missingLibrary(status, "JVMCI173");
    if (int status = jvm.ci.ciLoadVHAL(args)) return missingLibrary(status, "JVMCI174");
    dgInitHpiTrace();
    creation.hostLoaded = true;
    return JNI_OK;
}

// A new attempt starts from its own options alone.
void forgetEarlierOptions() {
    jvm.ci.deletePropertyTable(&jvm);
    forgetBootClassPathPieces();
    forgetRunLibraries();
    forgetAssertionDirectives();
    forgetParsedOptions();
}

int readOptions(JavaVMInitArgs* args) {
    if (int status = ciReadOptionsFiles(*args)) return status;
    if (int status = jvm.ci.ciProcessEnvOptions(&jvm)) return status;
    if (int status = jvm.ci.ciParseSystemProperties(&jvm, args)) return status;
    return jvm.ci.ciParseJavaOptions(&jvm, args);
}

int bootstrapMainThread() {
    sys_thread_t* thread;
    if (sysThreadBootstrap(&thread, &systemMonitors.threadQueue, sizeof(ExecEnv), vmOptions.nativeStackSize) != 0) {
        return JNI_ERR;
    }
    creation.mainThreadExists = true;
    return JNI_OK;
}

int startComponents() {
    // A worker takes its master's boot class path.
    if (jvm.mode != InstanceMode::Worker) {
        if (int status = BuildInitSysclasspath(&jvm)) return status;
    }
    if (int status = dgInitProperties(&jvm, &jvm.dg)) return fail(status, "Error occurred processing DG properties\n");
    if (int status = stInitSharedStorage(&jvm)) return status;
    return jvm.ci.ciStartSubcomponents(&jvm);
}

bool canReserve(uint32_t count, size_t bytesEach) {
    HostVector<void*> regions;
    size_t size = 0;
    ScopeExit giveBack([&] {
        size_t unmapped;
        for (void* region : regions) sysUnmapMem(region, size, &unmapped);
    });
    while (regions.size() < count) {
        void* region = regions.reserve(regions.size() + 1) ? sysMapMem(bytesEach, &size) : nullptr;
        if (!region || !regions.push(region)) return false;
    }
    return true;
}

// Once the Java side is starting, a thread that cannot be created is a panic. So options that ask for more stack than
// fits beside the heap are refused now.
int checkRoomForSystemThreads() {
    if (vmOptions.nativeStackSize == 0 && vmOptions.gcThreads == 0) return JNI_OK;
    constexpr uint32_t kServiceThreads = 3;            // for signals, references and finalisers
    constexpr size_t kOverheadPerThread = 512 * 1024;  // the stack's reserve, a signal stack and a mark stack
    const uint32_t collectors = vmOptions.gcThreads != 0 ? vmOptions.gcThreads : vhGetSystemInfo()->activeProcessors;
    const uint32_t threads = kServiceThreads + collectors - 1;  // the thread that starts a collection takes part
    const size_t stackSize = vmOptions.nativeStackSize != 0 ? vmOptions.nativeStackSize : kSysDefaultStackSize;
    const size_t slack = stackSize / 8;  // what start-up maps in the meantime cuts into the free stretches
    if (canReserve(threads, stackSize + kOverheadPerThread + slack)) return JNI_OK;
    return fail(JNI_ENOMEM, "No room for %u system threads with stacks of %u bytes: lower -Xss, -Xgcthreads or -Xmx\n",
                threads, stackSize);
}

// The embedder's hook is called as JNI calls, the abort procedures as the machine calls its own.
void callAbortHook() { vmOptions.abortHook(); }

void ciSetThreadOptions(ExecEnv* ee) {
    TRACE_CALL(ciSetThreadOptions);
    jvm.xm.xmSetNativeStackSize(ee, vmOptions.nativeStackSize);
    jvm.xm.xmSetJavaStackSize(ee, vmOptions.javaStackSize);
    if (vmOptions.printHook && !vmOptions.printHookWithheld) jvm.xm.xmSetPrintHook(ee, vmOptions.printHook);
    jioLockReady = true;
    if (vmOptions.exitHook) jvm.xm.xmSetExitHook(ee, vmOptions.exitHook);
    if (vmOptions.abortHook) jvm.xm.xmAddAbortProc(ee, callAbortHook);
}

// Comes last, because the options that switch tracing on take effect during creation.
int traceArgs(const JavaVMInitArgs& args) {
    TRACE_CALL(traceArgs, args.nOptions);
    for (const JavaVMOption& option : optionsOf(args)) {
        if (afterPrefix(option.optionString, "-D")) {
            TRACE(ciUserProperty, option.optionString);
        } else if (afterPrefix(option.optionString, kServiceOption)) {
            TRACE(ciUserServiceOption, option.optionString);
        } else {
            TRACE(ciUserOption, option.optionString);
        }
    }
    if (const char* variable = ciEnvironmentValue(EnvironmentVariable::JavaOptions))
        TRACE(ciEnvironmentOptions, variable);
    TRACE(ciBootClassPath, init_sysclasspath);
    return JNI_OK;
}

int startJava(JavaVMInitArgs* args) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    ciSetThreadOptions(ee);
    int status = jvm.xm.xmStartup(ee, args) == 1 ? JNI_OK : JNI_ERR;
    int traceStatus = traceArgs(*args);
    printVerbose("ciCreateJVM(), rc [%d], traceArgs rc [%d], jvm pointer = [%p]\n", status, traceStatus, &jvm);
    jvm.ci.deletePropertyTable(&jvm);
    return status;
}

}  // namespace

int ciCreateJVM(JavaVMInitArgs* args) {
    xmInstallFailureReport();
    TRACE_CALL(ciCreateJVM, args);
    printVerbose("ciCreateJVM()\n");
    creation.attempted = true;
    if (int status = checkArguments(args)) return status;
    if (int status = startCore(args)) return status;
    if (creation.hostLoaded) {
        forgetEarlierOptions();
    } else if (int status = loadHost(args)) {
        return status;
    }
    const BuildStamp stamp = machineBuildStamp();
    const char* separator = *stamp.text ? " " : "";
    if (!assign(jvm.versionText, kVersionText, separator, stamp.text) || !assign(jvm.buildTypeText, "")) {
        return JNI_ENOMEM;
    }
    if (int status = readOptions(args)) return status;
    // A debugger hears of field accesses made through JNI too, unless the checked functions were chosen.
    if (vmOptions.debugMode && jniCurrentTable == &jniLiveTable) jniCurrentTable = jvmdiBuildJniTable();
    if (int status = bootstrapMainThread()) return status;
    if (int status = startComponents()) return status;
    if (int status = checkRoomForSystemThreads()) return status;
    return startJava(args);
}
