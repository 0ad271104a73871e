// Filling the two link blocks that a compiler library is started with. Facade and host entries are copied as they
// stand now: a later change of a slot is not seen by the library, except for the global-lock functions, which
// xeJitUpdateLockFunctions copies again.

#include <cstring>

#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "engine/interpreter.h"
#include "engine/java_stack.h"
#include "engine/native_invokers.h"
#include "jit_callbacks.h"
#include "platform/host.h"
#include "text/text.h"

namespace {

// The block's version field receives the address of this constant, not its value, so the constant
// needs storage that outlives the fill. At namespace scope it has that; moved into the fill
// function as an ordinary local, it would leave a dangling pointer in the block.
constexpr uint32_t kBlock1Version = 0x062d0003;
// Kept apart from the first version because each block points at its own constant, so one number
// can change without the other.
constexpr uint32_t kBlock2Version = 0x02001001;

// Only the library uses it.
uint32_t libraryWord;

// Drops the type of a function pointer so that entries of any signature fit one kind of field. A
// function name decays to its address, while a facade slot such as jvm.st.stAllocObject is read at
// this moment and its current content is passed. The compiler can no longer notice an entry placed
// in the wrong field, so the order inside the braced groups has to be checked by hand.
template <typename Function>
const void* entry(Function* function) {
    // A static_cast does not convert a function pointer to an object pointer. This cast relies on
    // a platform where both have the same representation, and whoever calls the entry must first
    // cast it back to its exact signature.
    return reinterpret_cast<const void*>(function);
}

// Mixes two kinds of value. Fields written with & receive the address of a live variable, so a
// later change of that variable shows through the block; fields written with entry() receive a
// function pointer as it is now. For instance hookAddresses holds &hooks.classInit, but memory
// holds the present content of sysMalloc. The thread is needed only for maximumJavaStack, which is
// asked for while the list is evaluated.
void fillFirstBlock(ExecEnv* ee, JitLinkBlock1& block) {
    // Must stay a reference: the block stores addresses of these members, and those of a local
    // copy would be dead once the function returns.
    JitHooks& hooks = xeData.hooks;
    const MmiInvokers& invokers = mmiInvokers;
    // The host tables are dereferenced here and on the next line, so hpi.memory and hpi.thread
    // must already point at filled tables.
    const HpiMemoryTable& memory = *hpi.memory;
    const HpiThreadTable& threads = *hpi.thread;
    // The block takes the address of each class field, not the class found in it, so a class
    // entered there after the fill is still visible. This too has to be a reference; plain auto
    // would copy the table to the stack and leave seven dangling addresses.
    const auto& known = jvm.cl.classes;
    // Assigns the whole block, so whatever it held before is replaced, including fields that the
    // list does not name. Designators must follow the order in which the struct declares its
    // fields. The last one, secondBlock, is just an address and may be stored before that block
    // has any content.
    block = {
        .version = &kBlock1Version,
        .hookAddresses = {&hooks.classInit, &hooks.invokeCompiled, &hooks.handleSignal, &hooks.classUnload,
                          &hooks.registerNatives, &hooks.unregisterNatives, &hooks.compileClass,
                          &hooks.compileClasses, &hooks.enable, &hooks.disable, &hooks.libraryOnly[1],
                          &hooks.libraryOnly[2], &hooks.callOrFallback, &hooks.findMethodForPC, &hooks.libraryOnly[0],
                          &hooks.jitData, &hooks.jitActive},
        .memory = {entry(memory.sysMalloc), entry(memory.sysCalloc), entry(memory.sysRealloc),
                   entry(memory.sysStrdup), entry(memory.sysFree)},
        .binclassLock = &systemMonitors.binclass,
        .wellKnownClasses = {&known.classClass, &known.object, &known.string, &known.throwable, &known.exception,
                             &known.runtimeException, &known.cloneable},
        .currentExecEnv = entry(jvm.xm.eeGetCurrentExecEnv),
        .signalException = entry(xeJitSignalException),
        .preallocatedError = entry(xeJitGetPreallocatedError),
        .constantPoolClassName = entry(xeJitGetCPClassName),
        .findClassFromCaller = entry(jvm.xe.xeFindClassFromCaller),
        .findClassFromClass = entry(xeJitFindClassFromClass),
        .initClass = entry(xeJitInitClass),
        .resolveInCallerClass = entry(xeJitResolveInCallerClass),
        .resolveInClass = entry(xeJitResolveInClass),
        .verifyClassAccess = entry(xeJitVerifyClassAccess),
        .verifyMemberAccess = entry(xeJitVerifyMemberAccess),
        .isSubclassOf = entry(xeJitIsSubclassOf),
        .isInstanceOf = entry(xeJitIsInstanceOf),
        .classNameString = entry(xeJitGetClassNameString),
        .allocObject = entry(jvm.st.stAllocObject),
        .allocArray = entry(jvm.st.stAllocArray),
        .newMultiArray = entry(xeJitNewMultiArray),
        .arrayDataSize = entry(jvm.st.stArrayDataSize),
        .findNativeMethod = entry(ciFindNativeMethod),
        .runJavaMethod = entry(xeJitRunJavaMethod),
        .invokeByName = entry(xeJitInvokeByName),
        .javaInvokers = {invokers.invokeJava, invokers.invokeJavaSync, invokers.invokeAbstract,
                         invokers.invokeUnlinkedNative},
        .nativeNotSupported = entry(xeJitNativeNotSupported),
        .invokeCompiled = invokers.invokeCompiled,
        .nativeNotSupportedToo = entry(xeJitNativeNotSupported),
        .nativeInvokers = {invokers.invokeNative, invokers.invokeNativeSync},
        .monitorOperations = {entry(jvm.lk.lkMonitorEnter), entry(jvm.lk.lkMonitorExit),
                              entry(jvm.lk.lkInitRegisteredMonitor)},
        .hostMonitors = {entry(threads.sysMonitorSizeof), entry(threads.sysMonitorEnter),
                         entry(threads.sysMonitorExit), entry(threads.sysMonitorEntered)},
        .printThreadName = entry(xeJitPrintThreadName),
        .growStack = entry(xeGrowStack),
        .extendStack = entry(xeExtendStack),
        .enterJava = entry(xeJitEnterJava),
        .clockMillis = entry(jvm.dg.dgGetClockMillis),
        .libraryWord = &libraryWord,
        .nop = entry(xeJitNop),
        .maximumJavaStack = jvm.xm.xmGetJavaStackSizeAddr(ee),
        .snprintf = entry(jio_snprintf),
        .javaString2CString = entry(xeJitJavaString2CString),
        .newLocalRef = entry(xeJitNewLocalRef),
        .allocObjectNoFlags = entry(jvm.st.stAllocObjectNoFlags),
        .profilerEventMask = &jvmpiEventMask,
        .findDirectInvoker = entry(xeJitFindDirectInvoker),
        .seventeen = 17,
        .profilerEventMaskAgain = &jvmpiEventMask,
        .profilerPosters = {entry(jvmpiPostMethodEntry), entry(jvmpiPostCompiledMethodExit),
                            entry(jvmpiPostCompiledMethodLoad)},
        .jitEventPoster = entry(jvmpiPostJitEvent),
        .hook26Address = &hooks.libraryOnly[3],
        .monitorWaits = {entry(jvm.lk.lkMonitorWait), entry(jvm.lk.lkMonitorNotify), entry(jvm.lk.lkMonitorNotifyAll)},
        .hostMonitorWaits = {entry(threads.sysMonitorWait), entry(threads.sysMonitorNotify),
                             entry(threads.sysMonitorNotifyAll)},
        .moreHookAddresses = {&hooks.classLink, &hooks.classLoad, &hooks.lineForPC},
        .threadQueueLock = &systemMonitors.threadQueue,
        .suspendAll = entry(xeJitSuspendAll),
        .resumeAll = entry(xeJitResumeAll),
        .enumerateThreads = entry(threads.sysThreadEnumerateOver),
        .allocThreadObject = entry(jvm.xm.xmAllocThreadObject),
        .threadHookAddresses = {&hooks.threadStart, &hooks.threadEnd, &hooks.setProperty, &hooks.moreLibraryOnly[0],
                                &hooks.moreLibraryOnly[1]},
        .lockFunctionsHook = &hooks.lockFunctionsChanged,
        .secondBlock = &xeData.linkBlock2,
    };
}

// Works like the first fill, with most entries copied out of the facades. Three fields instead
// take the address of a facade member: frameSlots, frameIteration and storageLink. Each row of
// globalLocks pairs the global function with its local counterpart, obtain beside obtain and
// release beside release, and the rows are told apart by position alone. stGetBarrierModes is
// stored twice, in barrierModes and in the middle of barriers, so a replacement has to reach both.
void fillSecondBlock(ExecEnv* ee, JitLinkBlock2& block) {
    const HpiThreadTable& threads = *hpi.thread;
    // A reference is required here, since the address of st.linkBlock is kept in the block.
    const GCFacade& st = jvm.st;
    const clFacade& cl = jvm.cl;
    const lkFacade& lk = jvm.lk;
    // Evaluating this list also makes a call: traceInterface holds the result of
    // JVM_GetZTInterface, not the function itself, so that facade slot must be callable by now.
    block = {
        .version = &kBlock2Version,
        .frameSlots = &jvm.xe.xeFrameFirst,
        .frameIteration = &jvm.xe.afiStart,
        .formatLocation = entry(xeJitFormatLocation),
        .isSpecialSuperCall = entry(xeJitIsSpecialSuperCall),
        .milliTicks = entry(hpi.system->sysGetMilliTicks),
        .objectText = entry(obj2cstr),
        .emptyHooks = {entry(xeJitEmptyHook), entry(xeJitEmptyHook), entry(xeJitEmptyHook), entry(xeJitEmptyHook),
                       entry(xeJitEmptyHook), entry(xeJitEmptyHook)},
        .storageLink = &st.linkBlock,
        .fillInStackTrace = entry(xeJitFillInStackTrace),
        .newStringUTF = entry(xeJitNewStringUTF),
        .hostMonitorInit = entry(threads.sysMonitorInit),
        .hostMonitorInUse = entry(threads.sysMonitorInUse),
        .notifyFlatContender = entry(lk.lkNotifyFlatContender),
        .addExitProc = entry(xeJitAddExitProc),
        .linkClass = entry(xeJitLinkClass),
        .enumerateLoaderClasses = entry(cl.clEnumerateAllLoaderClasses),
        .hostThreadStacks = {entry(threads.sysThreadStackBounds), entry(threads.sysMonitorTryEnter),
                             entry(threads.sysThreadIsWalkable)},
        .getState = entry(xeGetState),
        .setState = entry(xeSetState),
        .threadIsRunning = entry(threads.sysThreadIsRunning),
        .growJitStack = entry(xeGrowJITStack),
        .findExceptionHandler = entry(xeFindExceptionHandler),
        .interfaceSlotAddress = entry(xeJitInterfaceSlotAddress),
        .drem = entry(xeJitDrem),
        .contextAllocators = {entry(st.stAllocConextArray), entry(st.stAllocConextObject), entry(st.stAllocHeapArray),
                              entry(st.stAllocHeapObject), entry(st.stAllocTransientArray),
                              entry(st.stAllocTransientObject)},
        .barrierModes = entry(st.stGetBarrierModes),
        .fileRead = entry(hpi.file->sysRead),
        .fileWrite = entry(hpi.file->sysWrite),
        .identityHash = entry(st.stIdentityHash),
        .methodRefQueries = {entry(cl.clCPGetMethodName), entry(cl.clCPGetMethodRef), entry(cl.clCPGetMethodSignature),
                             entry(cl.clCPGetMethodClassName)},
        .fieldRefQueries = {entry(cl.clCPGetFieldName), entry(cl.clCPGetFieldRef), entry(cl.clCPGetFieldSignature),
                            entry(cl.clCPGetFieldClassName)},
        .barriers = {entry(st.stWriteBarrierNeeded), entry(st.stGetBarrierModes), entry(st.verifyHeap)},
        .checkCast = entry(cl.clCheckCast),
        .checkingCallbacks = {entry(xeJitThrow), entry(xeJitEnsureClassInitialized),
                              entry(xeJitResolveInterfaceMethod), entry(xeJitLookupInterfaceMethod),
                              entry(xeJitVerifyMethodStatic), entry(xeJitResolveMethod), entry(xeJitVerifyFieldAccess),
                              entry(xeJitResolveField), entry(xeJitResolveInstanceOf), entry(xeJitNewObject),
                              entry(xeJitResolveNewObjectArray), entry(xeJitNewObjectArray),
                              entry(xeJitResolveNewMultiArray), entry(xeJitNewMultiArrayChecked)},
        .signatureQueries = {entry(cl.clSignatureReturnType), entry(cl.clSignatureArgsSize)},
        .isWellKnownClassName = entry(xeJitIsWellKnownClassName),
        .hostEntry49 = vhal.reserved49,
        .subpools = {entry(st.stCreateSubpool), entry(st.stSubpoolAlloc), entry(st.stSubpoolFree),
                     entry(st.stDestroySubpool), entry(st.stEmptySubpool)},
        .hostEntry35 = entry(vhal.vhGetPid),
        .globalLocks = {{entry(lk.lkGlobalLockObtain), entry(lk.lkLocalLockObtain)},
                        {entry(lk.lkGlobalPoolLockObtain), entry(lk.lkLocalPoolLockObtain)},
                        {entry(lk.lkGlobalLockOwned), entry(lk.lkLocalLockOwned)},
                        {entry(lk.lkGlobalLockInUse), entry(lk.lkLocalLockInUse)},
                        {entry(lk.lkGlobalPoolLockOwned), entry(lk.lkLocalPoolLockOwned)},
                        {entry(lk.lkGlobalLockRelease), entry(lk.lkLocalLockRelease)},
                        {entry(lk.lkGlobalPoolLockRelease), entry(lk.lkLocalPoolLockRelease)}},
        .traceInterface = jvm.dg.JVM_GetZTInterface(nullptr),
        .systemInfo = entry(hpi.system->sysGetSysInfo),
        .smallAllocators = {entry(st.stAllocSmall), entry(st.stCacheTryAlloc), entry(st.stCacheTryAllocUncleared),
                            entry(st.stAllocInstance)},
        .returnZero = entry(xeJitReturnZero),
        .initialCountdown = entry(mmiInitialCountdown),
        .formatAssert = entry(afiFormatAssert),
        .assistProcessorOn = entry(xeJitAssistProcessorOn),
        .traceCallReturn = entry(xeJitTraceCallReturn),
        .terminateOnCoeMatch = entry(xeTerminateOnCOEMatch),
    };
    // Has to follow the assignment above. The list does not name the interpreter part, so the
    // assignment resets it, and anything written there earlier would be lost.
    mmiInitJitLink(ee, &block.interpreter);
}

}  // namespace

// Fills both blocks in place inside xeData, so their addresses stay the same over repeated calls.
// The facades, the host tables and mmiInvokers must be set up first, because their slots are read
// here; an entry that is null now is copied as null. Calling again reads every slot afresh. No
// result is reported.
void xeFillJITLinkVector(ExecEnv* ee) {
    fillFirstBlock(ee, xeData.linkBlock1);
    // The first block already points at this one, so both fills must be finished before a library
    // is handed the first block.
    fillSecondBlock(ee, xeData.linkBlock2);
}
