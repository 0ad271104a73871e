// From an exception code to a Java exception, in two steps: the class at once, the object only when it is wanted.
#include "core/options.h"
#include "core/print.h"
#include "instance.h"
#include "interpreter.h"
#include "java_objects.h"
#include "raising.h"
#include "support/ordering.h"
#include "threads/exec_env.h"
#include "trace/interpreter.h"

namespace {

constexpr size_t kMessageSize = 256;
constexpr int32_t kVerboseFrameLimit = 100;

// Null comes back for MMI_EXC_PENDING, and for a value outside the enumeration. The callers below
// use null as the test for a code that has no class of its own to raise.
const char* classNameFor(MmiExceptionCode code) {
    switch (code) {
        case MMI_EXC_ARRAY_INDEX: return "java/lang/ArrayIndexOutOfBoundsException";
        case MMI_EXC_ARRAY_STORE: return "java/lang/ArrayStoreException";
        case MMI_EXC_NULL_POINTER:
        case MMI_EXC_ACCESS_VIOLATION: return "java/lang/NullPointerException";
        case MMI_EXC_LONG_DIVIDE:
        case MMI_EXC_INTEGER_DIVIDE: return "java/lang/ArithmeticException";
        case MMI_EXC_STACK_OVERFLOW: return "java/lang/StackOverflowError";
        case MMI_EXC_ABSTRACT_METHOD: return "java/lang/AbstractMethodError";
        case MMI_EXC_INCOMPATIBLE_CHANGE: return "java/lang/IncompatibleClassChangeError";
        case MMI_EXC_UNSATISFIED_LINK: return "java/lang/UnsatisfiedLinkError";
        case MMI_EXC_NEGATIVE_ARRAY_SIZE: return "java/lang/NegativeArraySizeException";
        case MMI_EXC_OUT_OF_MEMORY: return "java/lang/OutOfMemoryError";
        case MMI_EXC_PENDING: break;
    }
    return nullptr;
}

// The text lives inside the object, so it is valid only as long as the object is. A temporary
// lasts to the end of the full expression, which is long enough for a jio_snprintf call that takes
// its text as an argument.
struct DottedName {
    DottedName(ExecEnv* ee, const ClassBlock* clazz) { jvm.cl.clClassName2String(ee, clazz->name, text, sizeof(text)); }
    char text[kMessageSize];
};

// The low bits of the two operands tell which change it was, and the rest are pointers.
void describeIncompatibleChange(ExecEnv* ee, MmiExceptionOperands operands, char (&message)[kMessageSize]) {
    // Two of these share the value 1 but are never mixed up: kWasStatic and kNotAField are read
    // from the first operand, kMissingInterface from the second.
    constexpr uintptr_t kWasStatic = 1, kNotAField = 2, kMissingInterface = 1;
    const char* negation = (operands.first & kWasStatic) != 0 ? "" : " did not";
    // Only the two member branches may dereference this. In the interface branch the second
    // operand is a class with its low bit set.
    const auto* member = pointerTo<const MemberBlock>(operands.second);
    // With first = 1 the text ends "field x used to be static", with first = 0 "field x did not
    // used to be static". Bit 2 in first leads on to the method or interface texts.
    if ((operands.first & kNotAField) == 0) {
        jio_snprintf(message, sizeof(message), "%s: field %s%s used to be static", DottedName(ee, member->clazz).text,
                     member->name, negation);
    } else if ((operands.second & kMissingInterface) == 0) {
        jio_snprintf(message, sizeof(message), "%s: method %s%s%s used to be static",
                     DottedName(ee, member->clazz).text, member->name, member->signature, negation);
    } else {
        // The tag bits must be cleared before either operand is used as a pointer.
        const DottedName clazz(ee, pointerTo<ClassBlock>(operands.second & ~kMissingInterface));
        const DottedName interface(ee, pointerTo<ClassBlock>(operands.first & ~(kWasStatic | kNotAField)));
        jio_snprintf(message, sizeof(message), "class %s does not implement interface %s", clazz.text, interface.text);
    }
}

// Null for an exception without a message.
const char* messageFor(ExecEnv* ee, MmiExceptionCode code, MmiExceptionOperands operands,
                       char (&buffer)[kMessageSize]) {
    // The result may point to a literal, to the method's own name or into the buffer, so the
    // caller must keep the buffer alive while it uses the message.
    switch (code) {
        case MMI_EXC_LONG_DIVIDE:
        case MMI_EXC_INTEGER_DIVIDE: return "/ by zero";
        case MMI_EXC_ABSTRACT_METHOD:
        case MMI_EXC_UNSATISFIED_LINK: return pointerTo<MethodBlock>(operands.first)->name;
        case MMI_EXC_ARRAY_INDEX:
            // The cast keeps the low 32 bits as a signed index: 0xFFFFFFFF is printed as -1.
            jio_snprintf(buffer, sizeof(buffer), "%d", static_cast<int32_t>(operands.first));
            return buffer;
        case MMI_EXC_INCOMPATIBLE_CHANGE: describeIncompatibleChange(ee, operands, buffer); return buffer;
        default: return nullptr;
    }
}

// Raises the exception with its class alone: on success the flag is up and pendingException is
// null, which is the state that mmiCreatePendingObject completes. On null there is no object for
// it to make.
ClassBlock* mmiSignalByName(ExecEnv* ee, const char* className) {
    TRACE_CALL(mmiSignalByName, className);
    if (ee->execMode == kExecModeNoExceptionObjects) return nullptr;
    if (vmOptions.verboseClass) {
        jio_fprintf(stderr, "[Signaling in VM: %s]\n", className);
        xePrintStackTrace(ee, kVerboseFrameLimit, nullptr);
        if (ee->exceptionPending) jio_fprintf(stderr, "[Signaling Error: error already pending]\n");
    }
    ClassBlock* clazz = jvm.cl.clFindClassFromClass(ee, className, true, nullptr);
    if (clazz == nullptr) xeSignalMissingErrorClass(ee, className);
    // An exception that was pending before, or that the lookup raised, is kept rather than
    // replaced.
    if (ee->exceptionPending) return nullptr;

    if (!xeHasJavaFrame(ee)) {
        jio_fprintf(stderr, "Exception: %s (can't backtrace because of a missing context)\n", className);
    }
    // The object is cleared before the flag is released, so that whoever sees the flag with an
    // acquiring load does not find an older object beside it.
    storeRelaxed(ee->pendingException, nullptr);
    storeRelease(ee->exceptionPending, 1);
    return clazz;
}

// No constructor runs. Null when there is no memory for it.
Object* newThrowable(ExecEnv* ee, ClassBlock* clazz, const char* message) {
    // No allocation is tried for this class; the null makes mmiSignalThrowable take the
    // preallocated error.
    if (clazz == jvm.cl.classes.outOfMemoryError) return nullptr;
    JavaThrowable* throwable = JavaThrowable::from(jvm.st.stAllocObject(ee, clazz));
    if (throwable == nullptr) return nullptr;
    if (message != nullptr) {
        storeReference(ee, throwable, &throwable->detailMessage, jvm.dc.dcUTF2JavaString(ee, message, false));
    }
    // Normally Throwable's constructor does this, and here none runs.
    xeFillInStackTrace(ee, throwable);
    return throwable;
}

// The flag is down while the object is made, so that a failure of that work, or a stop, can be raised and then wins.
void mmiSignalThrowable(ExecEnv* ee, ClassBlock* clazz, const char* message) {
    TRACE_CALL(mmiSignalThrowable, clazz->name, message);
    storeRelease(ee->exceptionPending, 0);
    Object* throwable = newThrowable(ee, clazz, message);
    // An object that turned up meanwhile stays in place, and only the flag has to go up again.
    if (loadAcquire(ee->pendingException) != nullptr) return storeRelease(ee->exceptionPending, 1);
    xeThrowObject(ee, throwable != nullptr ? throwable : xeGetPreallocatedError(ee, PreallocatedError::OutOfMemory));
}

}  // namespace

bool mmiClassifyException(MmiExceptionCode code, const uint8_t* address) {
    switch (code) {
        case MMI_EXC_PENDING: return true;
        case MMI_EXC_NEGATIVE_ARRAY_SIZE: return false;
        case MMI_EXC_ACCESS_VIOLATION:
        case MMI_EXC_INTEGER_DIVIDE:
            // These two codes count only when the address lies in the interpreter's own code, from
            // the start of the handlers up to but not including the end of the invokers. The other
            // codes ignore the address.
            return address >= mmiCodeRanges.handlers.start && address < mmiCodeRanges.invokers.end;
        default: return classNameFor(code) != nullptr;
    }
}

// The order of the operands must match what messageFor and describeIncompatibleChange read. Codes
// without an entry get empty operands, which messageFor does not look at.
MmiExceptionOperands mmiExceptionInfo(MmiExceptionCode code, const MmiContext& context) {
    switch (code) {
        case MMI_EXC_ARRAY_INDEX: return {context.cacheA};
        case MMI_EXC_ABSTRACT_METHOD:
        case MMI_EXC_UNSATISFIED_LINK: return {context.scratch};
        case MMI_EXC_INCOMPATIBLE_CHANGE: return {context.scratch, context.cacheA};
        default: VM_ASSERT(code == MMI_EXC_PENDING || classNameFor(code) != nullptr); return {};
    }
}

ClassBlock* mmiRaiseJavaException(ExecEnv* ee, MmiExceptionCode code) {
    VM_ASSERT(code == MMI_EXC_PENDING || classNameFor(code) != nullptr);
    return code == MMI_EXC_PENDING ? nullptr : mmiSignalByName(ee, classNameFor(code));
}

// The second step, after mmiRaiseJavaException has given the class. It does nothing if that gave
// null or if an object already exists.
void mmiCreatePendingObject(ExecEnv* ee, ClassBlock* clazz, MmiExceptionCode code, MmiExceptionOperands operands) {
    if (code == MMI_EXC_PENDING || clazz == nullptr || ee->pendingException != nullptr) return;
    char buffer[kMessageSize];
    mmiSignalThrowable(ee, clazz, messageFor(ee, code, operands, buffer));
}
