// Calling native methods. One body serves them all: the generic invoker walks the signature on every call, and each
// custom invoker is the same code with its signature known to the compiler.

#include "engine/native_invokers.h"

#include "classes/class_context.h"
#include "diagnostics/tool_events.h"
#include "native_frame.h"

namespace {

// The JNIEnv and the receiver or class come before the method's own arguments.
constexpr size_t kLeadingWords = 2;

// Turns the arguments on the operand stack into those of a C function. A reference becomes the address of its word
// there, which the collector sees, and the two halves of a long or double change places.
class NativeArguments {
public:
    NativeArguments(uint32_t* words, ExecEnv* ee, Object** receiverOrClass, uint32_t* operands)
        : words_(words), next_(operands) {
        add(addressOf(ee));
        add(addressOf(receiverOrClass));
    }

    [[gnu::always_inline]] void take(TerseCode type) {
        if (type == TerseCode::Reference) {
            add(*next_ ? addressOf(next_) : 0);
        } else if (type == TerseCode::Long || type == TerseCode::Double) {
            add(next_[-1]);
            add(*next_--);
        } else {
            add(*next_);
        }
        next_--;
    }

    uint64_t passTo(const void* function, ReturnKind returnKind) const {
        return mmiCallNative(function, words_, count_, static_cast<uint32_t>(returnKind));
    }

private:
    void add(uint32_t word) { words_[count_++] = word; }

    uint32_t* words_;
    uint32_t count_ = 0;
    uint32_t* next_;
};

// C promises nothing about the bits of a register above a narrow result, nor about any result after a throw.
[[gnu::always_inline]] inline uint32_t resultWord(ExecEnv* ee, TerseCode type, uint32_t raw) {
    switch (type) {
        case TerseCode::Reference: return raw && !ee->exceptionPending ? *pointerTo<uint32_t>(raw) : 0;
        case TerseCode::Boolean: return static_cast<jboolean>(raw);
        case TerseCode::Byte: return static_cast<jbyte>(raw);
        case TerseCode::Short: return static_cast<jshort>(raw);
        case TerseCode::Char: return static_cast<jchar>(raw);
        default: return raw;
    }
}

[[gnu::always_inline]] inline uint32_t* storeResult(ExecEnv* ee, TerseCode type, uint64_t raw, uint32_t* place) {
    if (type == TerseCode::Long || type == TerseCode::Double) {
        std::memcpy(--place, &raw, sizeof(raw));
    } else if (type != TerseCode::Void) {
        *place = resultWord(ee, type, static_cast<uint32_t>(raw));
    }
    return place;
}

// A native method's call as the signature-specific part of an invoker sees it.
struct NativeCall {
    ExecEnv* ee;
    const MethodBlock* method;
    const void* code;
    Object** receiverOrClass;
    uint32_t* firstArgument;

    uint32_t* firstParameter() const { return method->isStatic() ? firstArgument : firstArgument - 1; }
};

uint32_t* mmiCallNativeBySignature(const NativeCall& call) {
    // No more room than is needed: dead references left in the rest would be kept alive for as long as the native runs.
    void* words = __builtin_alloca((kLeadingWords + call.method->argsSize) * sizeof(uint32_t));
    NativeArguments arguments(static_cast<uint32_t*>(words), call.ee, call.receiverOrClass, call.firstParameter());
    TerseSignature code = call.method->terseSignature;
    while (*code != TerseCode::End) arguments.take(*code++);
    return storeResult(call.ee, code[1], arguments.passTo(call.code, call.method->returnKind), call.firstArgument);
}

[[gnu::cold, gnu::noinline]] const void* bindOrSignal(ExecEnv* ee, MethodBlock* method) {
    mmiBindNative(ee, method);
    const void* code = loadAcquire(nativeEntryOf(ee, method).code);
    if (!code) xeSignalException(ee, "java/lang/UnsatisfiedLinkError", nullptr, method->name);
    return code;
}

bool toolsAreListening() { return __builtin_expect(jvmpiIsAttached() || vmOptions.debugMode, 0); }

[[gnu::cold, gnu::noinline]] void postEntry(ExecEnv* ee, Object* receiverOrClass) {
    if (jvmpiWants(JvmpiEvent::MethodEntry) || jvmpiWants(JvmpiEvent::MethodEntry2)) {
        jvmpiPostNativeMethodEntry(ee, receiverOrClass);
    }
    if (vmOptions.debugMode) jvmdiPostMethodEntry(ee);
}

[[gnu::cold, gnu::noinline]] void postExit(ExecEnv* ee, const MethodBlock* method, const uint32_t* result) {
    const bool hasResult = method->returnKind != ReturnKind::Void && !ee->exceptionPending;
    if (jvmpiWants(JvmpiEvent::MethodExit)) jvmpiPostMethodExit(ee, hasResult ? result : nullptr);
    if (vmOptions.debugMode) jvmdiPostMethodExit(ee);
}

}  // namespace

void mmiCompleteNativeCall(ExecEnv* ee, JavaFrame* frame, const uint32_t* result) {
    // The native may have left frames of PushLocalFrame open.
    while (ee->currentFrame != frame) xeDeleteNativeFrame(ee);
    if (toolsAreListening()) postExit(ee, frame->method, result);
    if (ee->asyncDeferral.criticalDepth != 0) [[unlikely]] {
        jniCheckArraysOnNativeReturn();
    }
}

namespace {

template <uint32_t* (*CallNative)(const NativeCall&)>
uint32_t* invokeNative(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords, ExecEnv* ee,
                       uint32_t* firstArgument) {
    TRACE_CALL(mmiInvokeNative, method->clazz->name, method->name);
    const void* code = loadAcquire(nativeEntryOf(ee, method).code);
    if (!code && !(code = bindOrSignal(ee, method))) return firstArgument;
    JavaFrame* frame = xe::pushNativeFrame(ee, ee->currentFrame, argumentWords, method, xe::kDefaultLocalCapacity);
    if (!frame) return firstArgument;

    if (toolsAreListening()) postEntry(ee, receiverOrClass);
    uint32_t* result = CallNative({ee, method, code, &receiverOrClass, firstArgument});
    mmiCompleteNativeCall(ee, frame, result);
    xe::popNativeFrame(ee, frame);
    return result;
}

template <TerseCode Result, TerseCode... Parameters>
struct CustomInvoker {
    static constexpr TerseCode kSignature[] = {Parameters..., TerseCode::End, Result, TerseCode{}};

    [[gnu::always_inline]] static uint32_t* callNative(const NativeCall& call) {
        uint32_t words[kLeadingWords + 2 * sizeof...(Parameters)];
        NativeArguments arguments(words, call.ee, call.receiverOrClass, call.firstParameter());
        (arguments.take(Parameters), ...);
        return storeResult(call.ee, Result, arguments.passTo(call.code, returnKindOf(Result)), call.firstArgument);
    }

    static constexpr CustomNativeShape kShape = {kSignature, returnKindOf(Result), invokeNative<callNative>};
};

// The result type comes first.
template <TerseCode Result, TerseCode... Parameters>
constexpr CustomNativeShape shape = CustomInvoker<Result, Parameters...>::kShape;

constexpr TerseCode L = TerseCode::Reference;
constexpr TerseCode J = TerseCode::Long;
constexpr TerseCode D = TerseCode::Double;
constexpr TerseCode Z = TerseCode::Boolean;
constexpr TerseCode I = TerseCode::Int;
constexpr TerseCode V = TerseCode::Void;

}  // namespace

// clang-format off
constinit const CustomNativeShape kCustomNativeShapes[kNativeEntryStubCount] = {
    shape<V, I>,
    shape<L, I, L, I, I>,
    shape<V, L, I, L, I, I>,
    shape<I, L, I, I, L>,
    shape<Z>,
    shape<V, L, I, I>,
    shape<V>,
    shape<V, I, I, I, I>,
    shape<V, L>,
    shape<L, L, L>,
    shape<L>,
    shape<I, L, I, I>,
    shape<I, L, I, I, L, L>,
    shape<L, L>,
    shape<J>,
    shape<I>,
    shape<D, D>,
    shape<L, L, I, L>,
    shape<V, L, L, L, L>,
    shape<V, L, I, I, L>,
    shape<V, L, L, L>,
};
// clang-format on

uint32_t* mmiInvokeNativeGeneric(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords, ExecEnv* ee,
                                 uint32_t* firstArgument) {
    return invokeNative<mmiCallNativeBySignature>(receiverOrClass, method, argumentWords, ee, firstArgument);
}

uint32_t* mmiInvokeNativeGenericSync(Object* receiverOrClass, MethodBlock* method, uint32_t argumentWords, ExecEnv* ee,
                                     uint32_t* firstArgument) {
    ObjectLock lock(ee, receiverOrClass);
    return mmiInvokeNativeGeneric(receiverOrClass, method, argumentWords, ee, firstArgument);
}
