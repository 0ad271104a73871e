// The start of the Java side, and the machine's orderly end.
#include <cstdlib>

#include "diagnostics/tool_events.h"
#include "execution_state.h"
#include "platform/atomic.h"

namespace {

bool fail(const char* message) {
    jio_fprintf(stderr, "%s", message);
    return false;
}

bool failWithException(ExecEnv* ee, const char* message) {
    fail(message);
    if (ee->exceptionPending) xeDescribeException(ee);
    return false;
}

void chooseLockPrefixes() {
    atomicMultiprocessor = sysGetSysInfo()->multiprocessor > 0;
    if (atomicMultiprocessor) {
        atomicRestoreLockPrefixes();
        atomicEnableProcessBarrier();
    } else {
        atomicUnlockPrefixes();
        atomicFlatReleaseFences = 0;
    }
}

bool attachMainThread(ExecEnv* ee, void* stackMark) {
    eeInit(ee, nullptr, stackMark);
    if (!eeAttach(ee)) return fail("Initialise of ExecEnv Failed\n");
    if (!jvm.ci.initSharedSystemProperties(ee)) return false;
    xmStartSignalDispatcher(ee, DispatcherPhase::InstallHandlers);
    if (jvm.lk.lkGlobalLockInit(ee) != 0) return fail("JVMXM004: Error occurred in global locking initialization\n");
    xmCountAsUser(ee, ee, true);
    chooseLockPrefixes();
    return true;
}

bool loadLibrariesAndFirstClasses(ExecEnv* ee) {
    if (!jvm.ci.ciLoadRunLibraries(ee) || !jniInitGlobalRefFrame(ee) || !ciLoadClassLibraries()) return false;
    if (!jvm.cl.clStartup(ee)) return false;
    jvm.cl.clBootstrapSharedClasses(ee);
    jvm.xe.xePreallocateErrors(ee);
    // A boot class path without the class library has not even these errors.
    return xeGetPreallocatedError(ee, PreallocatedError::NoClassDefFound)
           && xeGetPreallocatedError(ee, PreallocatedError::OutOfMemory);
}

bool startThreads(ExecEnv* ee) {
    if (!xmInitMainThreadGroup(ee)) return failWithException(ee, "JVMXM005: Unable to initialize threads\n");
    if (!xmStartSignalDispatcher(ee, DispatcherPhase::StartThread)) {
        return fail("JVMXM006: Unable to initialize signal handler, thread create failed\n");
    }
    if (vmOptions.timeSlice != 0) xmSetTimeSlice(ee, vmOptions.timeSlice);
    return jvm.st.stInitLate(ee) || failWithException(ee, "GC: Failed to load the reference classes\n");
}

// The class library's own loaders come with the first system class loader, and so belong to the middleware. In a
// resettable machine the first use then gets a loader of its own, as every later use does.
bool initializeSystemClassLoader(ExecEnv* ee) {
    if (!jvm.cl.clInitSystemClassLoader(ee)) return false;
    return !xmIsResettable(ee) || (jvm.cl.clRemoveSystemClassLoader(ee) && xmMakeSystemClassLoaderForUse(ee));
}

// The first three messages have no line end: the exception's text follows.
bool initializeClassLibrary(ExecEnv* ee) {
    if (!jvm.cl.clBootstrapSystemClasses(ee)) {
        return failWithException(ee, "JVMXM007: Error occurred while initializing System or Runtime class");
    }
    jvm.xe.xeRunStaticMethod(ee, jvm.cl.classes.system, "initializeSystemClass", "()V");
    if (ee->exceptionPending) return failWithException(ee, "JVMXM008: Error occured while initialising System Class");
    if (xmIsResettable(ee) && !jvm.cl.clBootstrapCharacterEncoding(ee)) {
        return failWithException(ee, "JVMXM009: Error occurred while initializing extra classes");
    }
    return initializeSystemClassLoader(ee) || failWithException(ee, "");
}

bool startCompilerAndDiagnostics(ExecEnv* ee) {
    dgInitHighUse(ee);
    // The class library loads the compiler library while it initialises this class.
    jvm.xe.xeFindClassFromCaller(ee, "java/lang/Compiler", true);
    // A compiler library that started may have cleared the word, which stays as it left it.
    if (!jvm.xe.xeIsJitInitialized()) jvm.xe.xeSetState(ee, XeState::JitActive, 1);
    return dgInitFinal(ee) == 0 || fail("JVMXM012: Error occurred in final diagnostics initialization\n");
}

// Taking the whole list at once makes each procedure run once, even when several threads shut the machine down.
void runExitProcedures() {
    XmProcedureRecord* record = __atomic_exchange_n(&xmData.exitProcedures, nullptr, __ATOMIC_ACQ_REL);
    while (record) {
        XmProcedureRecord* next = record->next;
        record->procedure();
        sysFree(record);
        record = next;
    }
}

}  // namespace

int xmStartup(ExecEnv* ee, void* arguments) {
    TRACE_CALL(xmStartup);
    return attachMainThread(ee, &arguments) && loadLibrariesAndFirstClasses(ee) && startThreads(ee)
           && initializeClassLibrary(ee) && startCompilerAndDiagnostics(ee);
}

int xmSetTimeSlice(ExecEnv*, int milliseconds) {
    TRACE_CALL(xmSetTimeSlice, milliseconds);
    return 0;
}

int xmAddExitProc(ExecEnv*, XmProcedure procedure) {
    TRACE_CALL(xmAddExitProc, procedure);
    return xmPushProcedure(xmData.exitProcedures, "XMEP", procedure);
}

int xmShutdown(ExecEnv* ee, int exitCode) {
    TRACE_ENTRY(xmShutdown, exitCode);
    runExitProcedures();
    if (jvmmiWants(JvmmiEventKind::JVMShutdown)) jvmmiPostJVMShutdown(ee);
    jvm.st.stShutdown(ee);
    const bool locksClosed = lkSharedModeShutdown(ee) == 0;
    sysSignalNotify(kWakeDispatcher);
    sysShutdown();
    TRACE_EXIT(xmShutdown, locksClosed);  // before the trace is written out
    jvm.dg.dgShutdown(ee);
    return locksClosed;
}

void xmExit(ExecEnv* ee, int exitCode) {
    TRACE_ENTRY(xmExit, exitCode);
    if (xmData.exitHook) xmData.exitHook(exitCode);
    xmShutdown(ee, exitCode);
    std::exit(exitCode);
}
