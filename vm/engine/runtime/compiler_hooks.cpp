// The calls that keep a compiler library informed. Without a library every hook is null.

#include <iterator>

#include "engine_services.h"

namespace {

// The hook comes in by reference and is read once into a local, so the null test and the call use
// the same pointer even if a library stores to the hook in between. type_identity_t keeps the
// absent value out of template deduction: Result comes from the hook alone, and a plain 0 or
// nullptr converts to it. Without it, nullptr against a hook that returns MethodBlock* would not
// compile.
template <typename Result, typename... Parameters, typename... Arguments>
Result callOr(std::type_identity_t<Result> absent, Result (*const& hook)(Parameters...), Arguments... arguments) {
    auto* entry = loadRelaxed(hook);
    return entry ? entry(arguments...) : absent;
}

template <typename... Parameters, typename... Arguments>
void callIfSet(void (*const& hook)(Parameters...), Arguments... arguments) {
    if (auto* entry = loadRelaxed(hook)) entry(arguments...);
}

const JitHooks& hooks = xeData.hooks;

}  // namespace

void* xeGetJitData() { return hooks.jitData; }

int32_t xeIsJitInitialized() { return loadRelaxed(hooks.jitInitialized); }

int32_t xeCompilerInitStarted() { return loadRelaxed(xeData.compilerInitStarted); }

// The library's hook gets all six words and the fallback as well, so it can still choose to call
// the fallback. Without a hook the fallback gets only the first and third words, with 0 as its
// last argument.
uintptr_t xeJitHookOrFallback(ExecEnv*, uintptr_t first, uintptr_t second, uintptr_t third, uintptr_t fourth,
                              uintptr_t fifth, uintptr_t sixth, JitFallback fallback) {
    TRACE(xeJitHookOrFallback, first);
    auto* hook = loadRelaxed(hooks.callOrFallback);
    return hook ? hook(first, second, third, fourth, fifth, sixth, fallback) : fallback(first, third, 0);
}

int32_t xeJitNotifyClassInit(ExecEnv*, ClassBlock* clazz) {
    TRACE(xeJitNotifyClassInit, clazz->name);
    return callOr(0, hooks.classInit, clazz);
}

void xeJitNotifyClassUnload(ExecEnv*, ClassBlock* clazz) {
    TRACE(xeJitNotifyClassUnload, clazz);
    callIfSet(hooks.classUnload, clazz);
}

int32_t xeJitNotifyClassLink(ExecEnv*, ClassBlock* clazz) {
    TRACE(xeJitNotifyClassLink, clazz->name);
    return callOr(0, hooks.classLink, clazz);
}

void xeJitNotifyClassLoad(ExecEnv*, ClassBlock* clazz, const void* classFile, size_t length) {
    TRACE(xeJitNotifyClassLoad, clazz, length);
    callIfSet(hooks.classLoad, clazz, classFile, length);
}

// Without a library this and the unregister call answer 1, while the class hooks that return a
// value answer 0. A caller must not read the absent values of the two groups alike.
int32_t xeJitNotifyRegisterNatives(ExecEnv*, ClassBlock* clazz) {
    TRACE(xeJitNotifyRegisterNatives, clazz->name);
    return callOr(1, hooks.registerNatives, clazz);
}

int32_t xeJitNotifyUnregisterNatives(ExecEnv*, ClassBlock* clazz) {
    TRACE(xeJitNotifyUnregisterNatives, clazz->name);
    return callOr(1, hooks.unregisterNatives, clazz);
}

int32_t xeJitHandleSignal(ExecEnv*, int32_t signal, void* info, void* context) {
    return callOr(0, hooks.handleSignal, signal, info, context);
}

MethodBlock* xeJitFindMethodForPC(ExecEnv*, const void* pc, const MethodBlock* method) {
    return callOr(nullptr, hooks.findMethodForPC, pc, method);
}

int32_t xeJitLineForPC(ExecEnv*, const void* pc) { return callOr(-1, hooks.lineForPC, pc); }

int32_t xeJitThreadStart(ExecEnv* ee) {
    TRACE(xeJitThreadStart, ee);
    return callOr(0, hooks.threadStart, ee);
}

int32_t xeJitThreadEnd(ExecEnv* ee) {
    TRACE(xeJitThreadEnd, ee);
    return callOr(0, hooks.threadEnd, ee);
}

int32_t xeJitSetProperty(ExecEnv* ee, const char* key, const char* value, bool isMasters) {
    TRACE(xeJitSetProperty, key, value, isMasters);
    return callOr(0, hooks.setProperty, ee, key, value, isMasters);
}

// Republishes the local lock operations that the lk facade holds now, so it has to run again after
// those slots change.
void xeJitUpdateLockFunctions(ExecEnv* ee) {
    TRACE(xeJitUpdateLockFunctions);
    auto address = [](auto* operation) { return reinterpret_cast<void*>(operation); };
    const lkFacade& lk = jvm.lk;
    // Position matters: entry i lands in globalLocks[i], from the plain obtain at 0 to the pool
    // release at 6. Reordering the list would put an operation in the slot of another.
    void* const localForms[] = {address(lk.lkLocalLockObtain),     address(lk.lkLocalPoolLockObtain),
                                address(lk.lkLocalLockOwned),      address(lk.lkLocalLockInUse),
                                address(lk.lkLocalPoolLockOwned),  address(lk.lkLocalLockRelease),
                                address(lk.lkLocalPoolLockRelease)};
    for (size_t i = 0; i < std::size(localForms); i++) xeData.linkBlock2.globalLocks[i].current = localForms[i];
    // The table is refilled before the hook runs, so a library that reads it from the hook finds
    // the new operations. The call needs both lockFunctionsHook in the first link block and the
    // hook itself to be set.
    if (xeData.linkBlock1.lockFunctionsHook) callIfSet(hooks.lockFunctionsChanged, ee);
}

void xeJitDumpHook(int detail, int signal, void* info, void* context, DumpLineWriter writeLine, const char* threadText,
                   ExecEnv* ee) {
    // This hook lives in the second link block and not among the JitHooks, but a null one is
    // skipped in the same way.
    callIfSet(xeData.linkBlock2.dumpHook, detail, signal, info, context, writeLine, threadText, ee);
}
