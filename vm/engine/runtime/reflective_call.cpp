// The call behind Method.invoke and Constructor.newInstance: unboxing, widening, boxing, and wrapping what is thrown.

#include <cstring>

#include "classes/object_class.h"
#include "java_call.h"
#include "java_objects.h"

using xe::pushArgument;

namespace {

// Runs a method on behalf of reflection. `xeInvokeReflected` opens a call frame, pushes the
// receiver and then each argument, unboxed and widened to its parameter's type, runs the method
// and boxes what it returns. Errors in preparing the arguments reach the caller as they are; once
// the call has been run, a failure is wrapped in an InvocationTargetException.
constexpr const char* kInvocationTargetException = "java/lang/reflect/InvocationTargetException";

// Only for primitive classes, whose type codes share the numbering of `ArrayType`.
ArrayType typeOf(const ClassBlock* primitiveClass) {
    return static_cast<ArrayType>(primitiveClass->primitiveInfo.typeCode);
}

// The numeric types widen upwards along this order, and char joins it below int.
int wideningRank(ArrayType type) {
    switch (type) {
        case ArrayType::Byte: return 1;
        case ArrayType::Char:
        case ArrayType::Short: return 2;
        case ArrayType::Int: return 3;
        case ArrayType::Long: return 4;
        case ArrayType::Float: return 5;
        case ArrayType::Double: return 6;
        default: return 0;
    }
}

// The ranks must strictly increase, so int to long passes (3 < 4), while short to char and float
// to long do not. Byte to char would pass by rank (1 < 2) and is excluded by name. Boolean has
// rank 0, so nothing widens to it, and the first test keeps it from widening to anything else.
bool converts(ArrayType from, ArrayType to) {
    if (from == to) return true;
    return from != ArrayType::Boolean && to != ArrayType::Char && wideningRank(from) < wideningRank(to);
}

// `from` must name the member of the union that was filled in. The casts would also narrow, so
// `converts` has to approve the pair first.
template <typename Target>
Target widen(ArrayType from, const jvalue& value) {
    switch (from) {
        case ArrayType::Boolean: return value.z;
        case ArrayType::Byte: return value.b;
        case ArrayType::Char: return value.c;
        case ArrayType::Short: return value.s;
        case ArrayType::Long: return static_cast<Target>(value.j);
        case ArrayType::Float: return static_cast<Target>(value.f);
        case ArrayType::Double: return static_cast<Target>(value.d);
        default: return static_cast<Target>(value.i);
    }
}

void pushPrimitive(JavaFrame* frame, ArrayType from, const jvalue& value, ArrayType to) {
    switch (to) {
        case ArrayType::Long: return pushArgument(frame, widen<int64_t>(from, value));
        case ArrayType::Float: return pushArgument(frame, widen<float>(from, value));
        case ArrayType::Double: return pushArgument(frame, widen<double>(from, value));
        // Boolean, byte, char and short parameters travel as a whole int, like int itself.
        default: return pushArgument(frame, widen<int32_t>(from, value));
    }
}

bool signalMismatch(ExecEnv* ee) {
    xeSignalException(ee, "java/lang/IllegalArgumentException", jvm.cl.classes.illegalArgumentException,
                      "argument type mismatch");
    return false;
}

// Pushes exactly one argument on success and none on failure. A reference is only checked against
// the parameter's class; a primitive is unwrapped, tested with `converts` and then widened.
bool xeUnboxArgument(ExecEnv* ee, JavaFrame* frame, ClassBlock* parameterClass, Object* argument) {
    if (!parameterClass->isPrimitive()) {
        if (!jvm.cl.clIsInstanceOf(ee, argument, parameterClass)) return signalMismatch(ee);
        pushArgument(frame, argument);
        return true;
    }
    jvalue value;
    const int typeCode = jvm.cl.clUnwrapPrimitive(ee, argument, &value);
    // Returns without raising the mismatch error, unlike the other two failures.
    if (typeCode == kUnwrapFailed) return false;
    const auto type = static_cast<ArrayType>(typeCode);
    if (!converts(type, typeOf(parameterClass))) return signalMismatch(ee);
    pushPrimitive(frame, type, value, typeOf(parameterClass));
    return true;
}

// Bytecode may return any int from a method whose type is narrower.
int32_t narrow(int32_t word, ArrayType type) {
    // A word of 511 becomes -1 for a byte, 255 for a boolean and stays 511 for a char. Int and
    // float words pass through unchanged.
    switch (type) {
        case ArrayType::Boolean: return static_cast<jboolean>(word);
        case ArrayType::Byte: return static_cast<jbyte>(word);
        case ArrayType::Char: return static_cast<jchar>(word);
        case ArrayType::Short: return static_cast<jshort>(word);
        default: return word;
    }
}

// A null result can mean a void method, a returned null or a failed boxing; only a pending
// exception tells the last apart.
Object* xeBoxResult(ExecEnv* ee, const xe::JavaCall& call, const ClassBlock* returnClass) {
    if (!returnClass->isPrimitive()) return call.resultWord().object;
    const PrimitiveInfo& info = returnClass->primitiveInfo;
    if (info.typeCode == PrimitiveInfo::kVoidTypeCode) return nullptr;
    // The cast to unsigned keeps the upper half zero. A returned int of -1 would otherwise be
    // sign-extended into it.
    const uint64_t bits = info.valueSize == sizeof(uint64_t)
                              ? call.resultPair()
                              : static_cast<uint32_t>(narrow(call.resultWord().intValue, typeOf(returnClass)));
    return jvm.cl.clWrapPrimitive(ee, static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32), info.typeCode);
}

// When the wrapper cannot be made, some other error is pending, which has no place for the target's exception.
void xeWrapInvocationTarget(ExecEnv* ee) {
    // Taken before the wrapper is raised, because the wrapper then becomes the pending exception
    // and the target's would be lost.
    Object* thrown = xe::takePendingException(ee);
    xeSignalException(ee, kInvocationTargetException, nullptr, nullptr);
    Object* raised = ee->pendingException;
    if (!raised || std::strcmp(plainClassOf(raised)->name, kInvocationTargetException) != 0) return;
    // The pending object is known by now to be the wrapper, so it has a `target` field to store
    // into.
    storeReference(ee, raised, &JavaInvocationTargetException::from(raised)->target, thrown);
}

}  // namespace

// `argumentCount` leaves out the receiver, and `parameterClasses` runs parallel to `arguments`.
// Neither the receiver nor the count is checked against the method here.
Object* xeInvokeReflected(ExecEnv* ee, Object* receiver, MethodBlock* method, int32_t argumentCount,
                          Object* const* arguments, ClassBlock* const* parameterClasses, ClassBlock* returnClass,
                          bool hasReceiver) {
    TRACE_CALL(xeInvokeReflected, receiver, method->name, argumentCount);
    xe::JavaCall call(ee, method);
    if (!call.frame()) return nullptr;
    // The receiver goes first, below the arguments, where an instance method expects it.
    if (hasReceiver) pushArgument(call.frame(), receiver);
    for (int32_t i = 0; i < argumentCount; i++) {
        // Another thread may be storing into the array, so the argument is read once.
        if (!xeUnboxArgument(ee, call.frame(), parameterClasses[i], loadRelaxed(arguments[i]))) return nullptr;
    }
    // The non-virtual form runs exactly `method`, so any choice of an overriding method must be
    // made before this call.
    if (call.run(hasReceiver ? Opcode::invokenonvirtual_quick : Opcode::invokestatic_quick)) {
        return xeBoxResult(ee, call, returnClass);
    }
    xeWrapInvocationTarget(ee);
    return nullptr;
}
