// Which invoker a method gets and where its invocation countdown starts, and the binding of native code.
//
// Any thread may link, register or call a method at any time. The bound code is a plain word that every call reads.

#include <initializer_list>

#include "classes/class_context.h"
#include "engine/callee_shapes.h"
#include "engine/native_invokers.h"
#include "engine_services.h"
#include "platform/host.h"

namespace {

// Staggers the countdowns, so that methods that run equally often do not all turn hot together. A name with bytes
// above 0x7F can give a negative hash.
int32_t mmiMethodHash(const MethodBlock* method, int32_t modulus) {
    if (modulus <= 0) return 0;
    int32_t hash = 0;
    for (const char* text : {method->clazz->name, method->name, method->signature}) {
        for (; *text; text++) hash = static_cast<int32_t>(int64_t{hash} * 127 + static_cast<int8_t>(*text)) % modulus;
    }
    return hash;
}

void*& boundCode(ExecEnv* ee, const MethodBlock* method) { return nativeEntryOf(ee, method).code; }

void installInvoker(MethodBlock* method, const void* invoker) {
    storeRelease(method->invoker, const_cast<void*>(invoker));
}

const void* initialInvoker(const MethodBlock* method) {
    if (method->isAbstract()) return mmiInvokers.invokeAbstract;
    if (method->isNative()) return mmiInvokers.invokeUnlinkedNative;
    const bool catches = method->handlerCount > 0;
    if (method->isSynchronized()) return catches ? mmiInvokers.invokeJavaCatchSync : mmiInvokers.invokeJavaSync;
    return catches ? mmiInvokers.invokeJavaCatch : mmiInvokers.invokeJava;
}

const void* linkedInvoker(ExecEnv* ee, MethodBlock* method, bool counting) {
    if (method->isSynchronized()) return counting ? mmiInvokers.countInvokeNativeSync : mmiInvokers.invokeNativeSync;
    if (const void* custom = mmiSelectNativeInvoker(ee, method, counting)) return custom;
    return counting ? mmiInvokers.countInvokeNative : mmiInvokers.invokeNative;
}

bool isUnlinked(const MethodBlock* method) {
    const void* invoker = loadRelaxed(method->invoker);
    return invoker == mmiInvokers.invokeUnlinkedNative || invoker == mmiInvokers.invokeUnlinkedNativeJit;
}

// A registered method never gets a counting invoker, even with a compiler library.
void registerNativeCode(ExecEnv* ee, MethodBlock* method, void* code) {
    storeRelease(boundCode(ee, method), code);
    if (!code || method->isCompiled() || !isUnlinked(method)) return;

    if (auto enterUpdate = loadRelaxed(xeData.hooks.enterMethodUpdate)) enterUpdate(ee, method);
    if (!method->isCompiled()) {
        method->countdown = static_cast<uint16_t>(xeData.nativeThreshold);
        installInvoker(method, linkedInvoker(ee, method, false));
    }
    if (auto exitUpdate = loadRelaxed(xeData.hooks.exitMethodUpdate)) exitUpdate(ee, method);
}

// The line is printed whole once the outcome is known, since the search runs Java code that links natives of its own.
void reportLinking(const MethodBlock* method, const char* outcome) {
    if (!vmOptions.verboseJNI) return;
    jio_fprintf(stderr, "[Dynamic-linking native method %s.%s ... %s]\n", method->clazz->name, method->name, outcome);
}

void linkByName(ExecEnv* ee, MethodBlock* method) {
    int kind = 0;
    void* code = ciFindNativeMethod(ee, method, &kind);
    if (!code) return reportLinking(method, "not found");
    if (kind == 0) xmPanic(ee, kPanicFatal, "Attempt to run old style Native Methods");
    if (loadAcquire(boundCode(ee, method))) return;  // another thread was quicker
    storeRelease(boundCode(ee, method), code);
    reportLinking(method, method->hasInternalFlag(MethodBlock::kInternalNative) ? "Internal JNI" : "External JNI");
}

}  // namespace

const void* xeCompiledMethodInvoker() { return mmiInvokers.invokeCompiled; }

int32_t mmiInitialCountdown(ExecEnv*, MethodBlock* method) {
    if (method->isNative() && !method->isAbstract()) return xeData.nativeThreshold;
    return xeData.javaThreshold + mmiMethodHash(method, xeData.thresholdSpread);
}

void xeSetInvoker(ExecEnv* ee, MethodBlock* method, InvokerReason reason, void* code) {
    TRACE_CALL(xeSetInvoker, method->name, reason, code);
    if (!method->isNative() && !method->isAbstract() && !method->isCompiled()) remapLocals(ee, method);

    if (reason == InvokerReason::NativeRegistered) {
        registerNativeCode(ee, method, code);
    } else if (method->isCompiled()) {
        installInvoker(method, xeCompiledMethodInvoker());
    } else {
        method->countdown = static_cast<uint16_t>(mmiInitialCountdown(ee, method));
        installInvoker(method, initialInvoker(method));
        xeDecideShape(method);
    }
}

ReturnKind xeGetReturnKind(ExecEnv*, char type) {
    switch (type) {
        case 'V': return ReturnKind::Void;
        case 'J': return ReturnKind::Long;
        case 'F': return ReturnKind::Float;
        case 'D': return ReturnKind::Double;
        default: return ReturnKind::Word;
    }
}

void mmiBindNative(ExecEnv* ee, MethodBlock* method) {
    TRACE_CALL(mmiBindNative, method->name);
    if (loadAcquire(boundCode(ee, method))) return;
    int kind = 0;
    if (void* code = ciFindNativeMethod(ee, method, &kind)) storeRelease(boundCode(ee, method), code);
}

bool mmiLinkNativeMethod(ExecEnv* ee, MethodBlock* method, const void* expected) {
    TRACE_CALL(mmiLinkNativeMethod, method->clazz->name, method->name);
    if (!loadAcquire(boundCode(ee, method))) linkByName(ee, method);

    // A counting invoker whose countdown ends asks the compiler only if a library gave the compile request.
    const bool counting = xeIsJitInitialized();
    // Whoever has changed the invoker meanwhile, another linker or the compiler, is not overruled.
    vhCompareAndSwapPtr(&method->invoker, expected, linkedInvoker(ee, method, counting));
    return loadAcquire(boundCode(ee, method)) != nullptr;
}
