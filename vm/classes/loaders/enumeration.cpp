// Walks over the loaded classes, for tools and for the compiler link.
#include "loaders/loader_cache.h"
#include "support/host_memory.h"

namespace {

// Calls `visit` with each class and its defining loader's shadow until it answers false.
template <typename Visit>
bool forEachDefinedClass(Visit visit) {
    for (LoaderShadow* shadow = loadAcquire(clData.shadows); shadow; shadow = shadow->next) {
        auto visitDefined = [&](ClassBlock* clazz) { return !shadow->hasDefined(clazz) || visit(clazz, shadow); };
        if (!clForEachCachedClass(shadow, visitDefined)) return false;
    }
    return true;
}

bool holdsAddress(ExecEnv* ee, const MethodBlock& method, const void* pc) {
    if (method.isNative() && hasContext(ee, method.clazz) && nativeEntryOf(ee, &method).code == pc) return true;
    return addressOf(pc) - addressOf(method.code) < method.codeLength;
}

// Answers the method whose bytecode or native entry is at `pc`. Those that are passed over are added to `others`.
MethodBlock* findInterpretedOrNative(ExecEnv* ee, const void* pc, HostVector<MethodBlock*>& others) {
    SystemLock lock(ee, systemMonitors.binclass);
    MethodBlock* found = nullptr;
    forEachDefinedClass([&](ClassBlock* clazz, LoaderShadow*) {
        for (MethodBlock& method : clazz->declaredMethods()) {
            if (holdsAddress(ee, method, pc)) {
                found = &method;
                return false;
            }
            // Without memory, a compiled method goes unrecognised; the others are still found.
            if (method.isCompiled()) static_cast<void>(others.push(&method));
        }
        return true;
    });
    return found;
}

}  // namespace

int clEnumerateAllLoaderClasses(ExecEnv* ee, DefinedClassVisitor visit, void* argument) {
    TRACE_CALL(clEnumerateAllLoaderClasses);
    int result = 0;
    forEachDefinedClass([&](ClassBlock* clazz, LoaderShadow* shadow) {
        if (clMayRunJava(ee)) clEnsureMirror(ee, clazz);
        result = visit(ee, clazz, shadow->loader, argument);
        return result == 0;
    });
    return result;
}

int clEnumerateLoaderClasses(ExecEnv* ee, Object* loader, LoaderClassVisitor visit, void* argument) {
    TRACE_CALL(clEnumerateLoaderClasses, loader);
    int result = 0;
    if (LoaderShadow* shadow = clShadowOf(loader)) {
        clForEachCachedClass(shadow, [&](ClassBlock* clazz) { return (result = visit(ee, clazz, argument)) == 0; });
    }
    keepAlive(loader);
    return result;
}

void clUnloadLoaderClasses(ExecEnv* ee, Object* loader) {
    TRACE_CALL(clUnloadLoaderClasses, loader);
    LoaderShadow* shadow = clShadowOf(loader);
    if (!shadow) return;
    clForEachCachedClass(shadow, [&](ClassBlock* clazz) {
        if (hasContext(ee, clazz) && loaderOf(ee, clazz) == loader) jvm.xe.xeJitNotifyClassUnload(ee, clazz);
        return true;
    });
}

MethodBlock* clFindMethodForPC(ExecEnv* ee, const void* pc) {
    TRACE_CALL(clFindMethodForPC, pc);
    if (!pc) return nullptr;
    HostVector<MethodBlock*> compiled;
    if (MethodBlock* method = findInterpretedOrNative(ee, pc, compiled)) return method;
    // The compiler library is asked without the lock.
    for (MethodBlock* method : compiled) {
        if (jvm.xe.xeJitFindMethodForPC(ee, pc, method)) return method;
    }
    return nullptr;
}

int clGetLineNumber(ExecEnv*, MethodBlock* method, uint32_t pc) {
    TRACE_CALL(clGetLineNumber, method, pc);
    // Entries below `low` start at or before the pc, and those from `high` on start after it.
    uint32_t low = 0;
    uint32_t high = method->lineNumberCount;
    while (low < high) {
        uint32_t middle = (low + high) / 2;
        if (method->lineNumbers[middle].startPc <= static_cast<uint16_t>(pc)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low == 0 ? -1 : method->lineNumbers[low - 1].line;
}
