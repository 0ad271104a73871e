// Running Java methods for the machine's own code and for JNI.

#include "java_call.h"

#include <algorithm>

#include "classes/class_context.h"
#include "classes/object_class.h"
#include "core/jni_env.h"
#include "engine/interpreter.h"
#include "support/ordering.h"

using xe::pushArgument;

namespace {

// Runs a Java method for native code: a native frame takes the arguments, and the interpreter
// executes a tiny bytecode fragment that invokes the method and returns. xeInvokeBySignature walks
// the textual signature, while callForJni first checks target and method against each other and
// then lets an ArgumentPusher walk the terse signature. Both keep the frame in a JavaCall, which
// fixes the order: construct it, test frame(), push the receiver and then the arguments, run, and
// read the result before the object dies and its frame is popped.
constexpr uint8_t kFragmentEntry = 1;
// A long or double result takes two slots, so the frame reserves at least two even for a method
// without arguments.
constexpr int32_t kResultWords = 2;

// Laid out as the interpreter sees a constant pool: entry 0 is the pointer to the tag bytes and
// entry 1 the method, which is why the fragment's operand is 1. Both tags carry the resolved bit,
// so the entry counts as already resolved. Moving a field would break that indexing.
struct FragmentPool {
    const uint8_t* tags;
    MethodBlock* method;

    static constexpr uint8_t kTags[] = {ConstantPool::kResolved,
                                        ConstantPool::kResolved | static_cast<uint8_t>(ConstantTag::Methodref)};
};

MethodBlock* findMethodToRun(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature) {
    // Initialisation comes before the lookup because it can fail. The lookup is then skipped, and
    // the caller sees null with the initialiser's exception still pending.
    if (needsInitialization(ee, clazz)) {
        jvm.cl.clInitClass(ee, clazz);
        if (ee->exceptionPending) return nullptr;
    }
    // A text that is not interned matches no method, but still serves for the error's message.
    NameAndSignature interned;
    jvm.cl.clFindUTF8NameAndSig(ee, name, signature, &interned);
    return jvm.cl.clLookupMethod(ee, nullptr, clazz, interned.name ? interned.name : name,
                                 interned.signature ? interned.signature : signature);
}

// Steps to the last character of a class or array type.
const char* skipReferenceType(const char* type) {
    while (*type == '[') type++;
    // For "[[I" this stops on the 'I', for "[Ljava/lang/String;" on the ';'. The caller's loop
    // then steps past that last character itself.
    return *type == 'L' ? std::strchr(type, ';') : type;
}

// Answers where the return type stands, or null for a malformed signature.
const char* pushArgumentsBySignature(JavaFrame* frame, const char* signature, va_list arguments) {
    // Starts behind the '('. For "(I[JD)V" the loop pushes one word for the int, one for the array
    // reference and two for the double, then answers the address of the 'V'.
    const char* type = signature + 1;
    for (; *type != ')'; type++) {
        switch (*type) {
            // Types narrower than int are promoted to int when passed through "...", so one case
            // reads them all.
            case 'B':
            case 'C':
            case 'I':
            case 'S':
            case 'Z': pushArgument(frame, va_arg(arguments, int32_t)); break;
            // A float passed through "..." arrives as a double; it must be read as one and
            // narrowed, or the list would get out of step.
            case 'F': pushArgument(frame, static_cast<float>(va_arg(arguments, double))); break;
            case 'D': pushArgument(frame, va_arg(arguments, double)); break;
            case 'J': pushArgument(frame, va_arg(arguments, int64_t)); break;
            case 'L':
            case '[':
                pushArgument(frame, va_arg(arguments, Object*));
                type = skipReferenceType(type);
                break;
            default: return nullptr;
        }
    }
    return type + 1;
}

// The class may be the declaring one or a subclass of it. A null class fails the comparison and is
// rejected without reaching the subclass test.
Opcode checkStaticCall(ExecEnv* ee, ClassBlock* clazz, const MethodBlock* method) {
    if (!method->isStatic()) jni_FatalError(jniEnvOf(ee), "Try to invoke an instance method as a static method");
    if (clazz != method->clazz && !(clazz && jvm.cl.clIsSubclassOf(ee, clazz, method->clazz))) {
        jni_FatalError(jniEnvOf(ee), "Wrong class passed to a static method");
    }
    return Opcode::invokestatic_quick;
}

// Kept out of line so that the message buffer takes stack space only when a call is actually
// rejected.
[[noreturn, gnu::noinline]] void rejectReceiver(ExecEnv* ee, const ClassBlock* receiverClass,
                                                const MethodBlock* method) {
    char message[xe::kTextSize];
    jio_snprintf(message, sizeof(message),
                 "Failed to invoke method '%s' (defined in class '%s') on object of class '%s' (not a subclass of "
                 "'%s')\n",
                 method->name, method->clazz->name, receiverClass->name, method->clazz->name);
    jni_FatalError(jniEnvOf(ee), message);
}

Opcode checkInstanceCall(ExecEnv* ee, Object* receiver, const MethodBlock* method, JniCallKind kind) {
    // The null test has to come first, since the receiver's class is read below.
    if (!receiver) jni_FatalError(jniEnvOf(ee), "Null object passed to a non-static method");
    if (method->isStatic()) jni_FatalError(jniEnvOf(ee), "Try to invoke a static method as a non-static method");
    ClassBlock* receiverClass = plainClassOf(receiver);
    if (!jvm.cl.clIsSubclassOf(ee, receiverClass, method->clazz)) rejectReceiver(ee, receiverClass, method);

    // The interface test comes before the call kind, so a method declared by an interface goes
    // through invokeinterface_quick even for a nonvirtual call.
    if (method->clazz->isInterface()) return Opcode::invokeinterface_quick;
    // Private methods and initialisers are not chosen by the receiver's class, so they run exactly
    // as given, as does a method in a nonvirtual call.
    const bool exact = kind == JniCallKind::Nonvirtual || method->isPrivate() || method->isInitializer();
    return exact ? Opcode::invokenonvirtual_quick : Opcode::invokevirtual_quick_w;
}

uint64_t jniResultOf(const xe::JavaCall& call, TerseCode type) {
    switch (type) {
        case TerseCode::Void: return 0;
        case TerseCode::Long:
        case TerseCode::Double: return call.resultPair();
        case TerseCode::Boolean:
        // Keeps only the low 8 bits, without sign: a byte result of -1, held as 0xFFFFFFFF in its
        // slot, comes back as 255. Short and char keep 16 bits in the same way.
        case TerseCode::Byte: return call.resultWord().bits & UINT8_MAX;
        case TerseCode::Short:
        case TerseCode::Char: return call.resultWord().bits & UINT16_MAX;
        default: return call.resultWord().bits;
    }
}

uint64_t callForJni(ExecEnv* ee, jobject target, MethodBlock* method, ArgumentPusher pushArguments, va_list list,
                    const jvalue* array, JniCallCode code) {
    const bool isStatic = code.kind == JniCallKind::Static;
    // For a static call the target is a class object, otherwise the receiver. The check also picks
    // the opcode, so it cannot be moved behind the run.
    const Opcode invoke = isStatic ? checkStaticCall(ee, ClassBlock::from(objectOf(target)), method)
                                   : checkInstanceCall(ee, objectOf(target), method, code.kind);
    xe::JavaCall call(ee, method);
    if (!call.frame()) return 0;
    if (!isStatic) pushArgument(call.frame(), objectOf(target));

    // A Miranda method is called by the terse signature of the method that its mirandaOf names.
    const TerseSignature signature = (method->isMiranda() ? method->mirandaOf : method)->terseSignature;
    // The pusher answers the position of the return code, which must equal the type the JNI
    // function was called for. A caller expecting an int from a method that returns a long is
    // stopped here, before any Java code of the method runs.
    if (*pushArguments(ee, signature, call.frame(), list, array) != code.result) {
        jni_FatalError(jniEnvOf(ee), "Native code expects wrong return type from Java callback");
    }
    return call.run(invoke) ? jniResultOf(call, code.result) : 0;
}

}  // namespace

// The frame goes on top of the current one, and that frame's method is passed along so that the
// operand area a Java caller may still fill is left free. With argsSize 0 the capacity is 2 plus
// the default, with argsSize 5 it is 5 plus the default.
xe::JavaCall::JavaCall(ExecEnv* ee, MethodBlock* method)
    : ee_(ee),
      method_(method),
      frame_(xeCreateNativeFrame(ee, ee->currentFrame, 0, ee->currentFrame->method, NativeFrameKind::LocalReferences,
                                 std::max<int32_t>(method->argsSize, kResultWords) + kDefaultLocalCapacity)) {}

// Pops whatever frame is current, so calls must nest strictly: the last one constructed is the
// first destroyed. A frame that was never created is not popped.
xe::JavaCall::~JavaCall() {
    if (frame_) xeDeleteNativeFrame(ee_);
}

bool xe::JavaCall::run(Opcode invoke) {
    // Only invokeinterface_quick has the fourth and fifth bytes as operands, and it rewrites the fifth.
    uint8_t fragment[] = {opcodeByte(invoke), 0, kFragmentEntry, static_cast<uint8_t>(method_->argsSize), 0, 0};
    // The return goes directly behind the invoke. After a three-byte invoke it lands at index 3,
    // over the argument count that invoke does not read; after the five-byte invokeinterface_quick
    // it lands at index 5.
    fragment[lengthOf(invoke)] = opcodeByte(Opcode::return_);
    FragmentPool pool = {FragmentPool::kTags, method_};

    frame_->constantPool = &pool;
    // The call begins with nothing pending but a stop that is still on its way, which the callee raises.
    storeRelease(ee_->exceptionPending, 0);
    // The cleared flag must be visible before eeRepostStop looks for a stop. If the two were
    // reordered, the clearing could wipe out a stop posted in between.
    fullFence();
    eeRepostStop(ee_, nullptr);
    const bool completed = mmiCallJava(ee_, fragment);
    // The pool is a local variable, so the frame must not point at it once this function returns.
    frame_->constantPool = nullptr;
    return completed;
}

// The target is the receiver when isVirtual is set and a class otherwise. A given method skips the
// lookup, and name and signature are then not used to find it. The answer 0 can be a real result,
// a void method or a failure, so callers must look for a pending exception.
uintptr_t xeInvokeBySignature(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                              int isVirtual, va_list arguments) {
    if (!ee) ee = eeGetCurrentExecEnv();
    TRACE_CALL(xeInvokeBySignature, target, method ? method->name : name, isVirtual);
    auto* receiver = static_cast<Object*>(target);
    if (isVirtual && !receiver) {
        xeSignalNullPointer(ee);
        return 0;
    }
    if (!method) {
        method = findMethodToRun(ee, isVirtual ? plainClassOf(receiver) : ClassBlock::from(receiver), name, signature);
        if (!method) return 0;
    }

    xe::JavaCall call(ee, method);
    if (!call.frame()) return 0;
    if (isVirtual) pushArgument(call.frame(), receiver);
    // Walks the signature of the method itself, not the parameter, so the arguments match what
    // will run even when the caller supplied the method.
    const char* returnType = pushArgumentsBySignature(call.frame(), method->signature, arguments);
    if (!returnType) {
        jio_fprintf(stderr, "Invalid method signature '%s'\n", method->signature);
        return 0;
    }
    // No virtual dispatch is needed: the lookup began at the receiver's own class and so has
    // already found the overriding method.
    const bool completed = call.run(isVirtual ? Opcode::invokenonvirtual_quick : Opcode::invokestatic_quick);
    return completed && *returnType != 'V' ? call.resultWord().bits : 0;
}

uintptr_t xeRunStaticMethod(ExecEnv* ee, ClassBlock* clazz, const char* name, const char* signature, ...) {
    va_list arguments;
    va_start(arguments, signature);
    const uintptr_t result = xeInvokeBySignature(ee, clazz, name, signature, nullptr, false, arguments);
    va_end(arguments);
    return result;
}

uintptr_t xeRunDynamicMethod(ExecEnv* ee, Object* receiver, const char* name, const char* signature, ...) {
    va_list arguments;
    va_start(arguments, signature);
    const uintptr_t result = xeInvokeBySignature(ee, receiver, name, signature, nullptr, true, arguments);
    va_end(arguments);
    return result;
}

// isVirtual is the last named parameter, which va_start needs. It has to be of a type that default
// promotion leaves alone, as int is and bool is not.
uintptr_t xeRunJavaMethod(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                          int isVirtual, ...) {
    va_list arguments;
    va_start(arguments, isVirtual);
    const uintptr_t result = xeInvokeBySignature(ee, target, name, signature, method, isVirtual, arguments);
    va_end(arguments);
    return result;
}

uint64_t xeInvokeJNIMethod(ExecEnv* ee, jobject target, MethodBlock* method, ArgumentPusher pushArguments, va_list list,
                           const jvalue* array, JniCallCode code) {
    TRACE_CALL(xeInvokeJNIMethod, target, method->name, code.kind, code.result);
    const uint64_t result = callForJni(ee, target, method, pushArguments, list, array, code);
    // For a reference, callForJni answers the bare object address, which must become a local
    // reference before native code gets it. Other results are passed on as they are.
    if (code.result != TerseCode::Reference) return result;
    // The call's own frame is gone, so the reference lands in the caller's.
    return addressOf(newLocalRef(ee, pointerTo<Object>(static_cast<uintptr_t>(result))));
}

TerseSignature xePushArgsVa(ExecEnv*, TerseSignature code, JavaFrame* frame, va_list list, const jvalue*) {
    for (;; code++) {
        switch (*code) {
            case TerseCode::Reference: pushArgument(frame, objectOf(va_arg(list, jobject))); break;
            case TerseCode::Long: pushArgument(frame, va_arg(list, int64_t)); break;
            case TerseCode::Double: pushArgument(frame, va_arg(list, double)); break;
            case TerseCode::Float: pushArgument(frame, static_cast<float>(va_arg(list, double))); break;
            case TerseCode::Boolean:
            case TerseCode::Byte:
            case TerseCode::Short:
            case TerseCode::Char:
            case TerseCode::Int: pushArgument(frame, va_arg(list, int32_t)); break;
            // The return code stands right behind the end code, and callForJni compares it with
            // the expected type.
            case TerseCode::End: return code + 1;
            default: return nullptr;
        }
    }
}

TerseSignature xePushArgsArray(ExecEnv*, TerseSignature code, JavaFrame* frame, va_list, const jvalue* array) {
    // The index counts arguments, not slots: a long takes one jvalue but two slots.
    for (size_t i = 0;; code++, i++) {
        switch (*code) {
            case TerseCode::Reference: pushArgument(frame, objectOf(array[i].l)); break;
            case TerseCode::Long:
            // A double is read as its 64 raw bits, which yields the same two words as pushing it
            // as a double. A float is likewise read through the int member.
            case TerseCode::Double: pushArgument(frame, array[i].j); break;
            case TerseCode::Boolean: pushArgument(frame, array[i].z); break;
            // Narrow members widen to int by their own type: a byte of -1 is pushed as -1, while
            // boolean and char extend with zeros.
            case TerseCode::Byte: pushArgument(frame, array[i].b); break;
            case TerseCode::Short: pushArgument(frame, array[i].s); break;
            case TerseCode::Char: pushArgument(frame, array[i].c); break;
            case TerseCode::Int:
            case TerseCode::Float: pushArgument(frame, array[i].i); break;
            case TerseCode::End: return code + 1;
            default: return nullptr;
        }
    }
}
