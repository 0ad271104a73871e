// Reflective calls and instantiation. For Method.invoke and Constructor.newInstance this only checks the call and picks
// the method; the execution engine converts the arguments and runs it.
#include "engine/opcodes.h"
#include "reflect/reflect.h"
#include "storage/alloc_cache.h"

namespace {

// The Raised result converts to whatever pointer type the caller returns, so a check can raise the
// exception and leave with null in one statement.
Raised raiseInstantiation(ExecEnv* ee, const ClassBlock* clazz) {
    return clRaise(ee, "java/lang/InstantiationException", clazz->name);
}

// Does by hand what a virtual or interface call does in running code. For a class method,
// methodTableIndex is directly the slot in the receiver's table. For an interface method it is an
// index into the offsets of that interface's entry, which give the slot: with methodTableIndex 2
// and offsets[2] equal to 9, the answer is slots[9].
MethodBlock* clSelectInvokeTarget(ExecEnv* ee, MethodBlock* method, ClassBlock* receiverClass) {
    TRACE_CALL(clSelectInvokeTarget, method->name, receiverClass->name);
    // A private method is not overridden. A method of the same name in a subclass is a different
    // one, so the receiver's table must not be asked.
    if (method->isPrivate()) return method;
    MethodBlock** slots = receiverClass->methodTable->slots;
    if (!method->clazz->isInterface()) return slots[method->methodTableIndex];
    for (const InterfaceTableEntry& entry : receiverClass->allInterfaces()) {
        if (entry.interface == method->clazz) return slots[entry.offsets[method->methodTableIndex]];
    }
    return clRaise(ee, "java/lang/NoSuchMethodException", method->name);
}

// ---- Constructors that do nothing ----

bool isAnyOf(uint8_t byte, std::initializer_list<Opcode> opcodes) {
    for (Opcode opcode : opcodes) {
        if (byte == opcodeByte(opcode)) return true;
    }
    return false;
}

// `this.field = 0` or `= null`, which a new object has already.
bool storesZero(const uint8_t* code) {
    // The field may be an inherited one, so the store changes nothing only if no superclass
    // constructor has put another value there. clAnalyseConstructor makes sure of that by
    // following the whole chain. The quick opcodes count too, because the constructor has already
    // run when it is analysed.
    return isAnyOf(code[0], {Opcode::aload_0}) && isAnyOf(code[1], {Opcode::aconst_null, Opcode::iconst_0})
           && isAnyOf(code[2], {Opcode::putfield, Opcode::putfield_quick, Opcode::putfield_quick_w});
}

// The superclass's constructor, if calling it and perhaps storing one zero is all that `constructor` does.
const MethodBlock* onlyCallOf(const MethodBlock* constructor) {
    // The call takes 1 + 3 bytes and the store 1 + 1 + 3, so with the final return only
    // constructors of 5 or 10 bytes qualify.
    constexpr size_t kCallLength = lengthOf(Opcode::aload_0) + lengthOf(Opcode::invokespecial);
    constexpr size_t kStoreLength = lengthOf(Opcode::aload_0) + lengthOf(Opcode::iconst_0) + lengthOf(Opcode::putfield);
    const uint8_t* code = constructor->code;
    size_t length = constructor->codeLength;

    // The length is tested first, so that the reads of code[1], code[length - 1] and the store's
    // bytes stay inside the method.
    bool plain = length == kCallLength + 1 || (length == kCallLength + kStoreLength + 1 && storesZero(code + kCallLength));
    if (!plain || !isAnyOf(code[0], {Opcode::aload_0}) || !isAnyOf(code[length - 1], {Opcode::return_})
        || !isAnyOf(code[1], {Opcode::invokespecial, Opcode::invokenonvirtual_quick})) {
        return nullptr;
    }
    ConstantPoolEntry callee = constructor->clazz->constantPool->load(readOperandU16(code + 2));
    // An entry still unresolved gives null, and so does a call to another constructor of the same
    // class; the constructor then counts as one that must run.
    return !callee.isUnresolved() && callee.method->clazz == constructor->clazz->superclass ? callee.method : nullptr;
}

// Climbs from constructor to superclass constructor until one consists of a single byte, the bare
// return. For A extends B extends Object with empty constructors the lengths are 5, 5 and 1, and
// A's is trivial. One step that does more ends the climb with null. The verdict is noted on the
// starting constructor alone.
void clAnalyseConstructor(MethodBlock* constructor) {
    TRACE_CALL(clAnalyseConstructor, constructor->clazz->name);
    const MethodBlock* step = constructor;
    while (step && step->codeLength != 1) step = onlyCallOf(step);
    constructor->addInternalFlags(step ? MethodBlock::kTrivialConstructor : MethodBlock::kConstructorMustRun);
}

// The first run resolves the constructor's constants, and so makes the analysis possible.
void construct(ExecEnv* ee, Object* object, MethodBlock* constructor) {
    constexpr uint16_t kAnalysed = MethodBlock::kTrivialConstructor | MethodBlock::kConstructorMustRun;
    // Read before the run, since the flag may be set below. The first instance runs the
    // constructor, the second has it analysed, and from then on a trivial one is skipped.
    bool hasRun = constructor->hasInternalFlag(MethodBlock::kConstructorHasRun);
    if (hasRun && !constructor->hasInternalFlag(kAnalysed)) clAnalyseConstructor(constructor);
    if (constructor->hasInternalFlag(MethodBlock::kTrivialConstructor)) return;

    jvm.xe.xeRunJavaMethod(ee, object, nullptr, nullptr, constructor, true);
    // A run that ended in an exception does not count, as it may have stopped before the constants
    // were resolved.
    if (!hasRun && !ee->exceptionPending) constructor->addInternalFlags(MethodBlock::kConstructorHasRun);
}

// Tries the thread's allocation cache first, for small objects without special needs. An
// empty-handed cache is no error: the general allocator gets its turn, and only its failure raises
// OutOfMemoryError.
Object* allocateInstance(ExecEnv* ee, ClassBlock* clazz) {
    bool plain = !ee->resettable && !clazz->hasFlag(ClassBlock::kPinnedInstances) && !clazz->finalizer;
    if (plain && clazz->instanceSize < stLocalAllocationLimit) {
        Object* object = stCacheAlloc(ee, addressOf(clazz->methodTable), 0, chunkSizeFor(clazz->instanceSize));
        if (object) return object;
    }
    // Needed on this path only, because the scope acts in a resettable machine and there the cache
    // is never tried.
    ReflectionAllocationScope scope(ee, clazz);
    if (Object* object = jvm.st.stAllocObject(ee, clazz)) return object;
    return clRaiseOutOfMemory(ee, "JVMCL023:OutOfMemoryError, stAllocObject for new class failed");
}

}  // namespace

// Null means that an exception is pending. The declaring class is initialised before the receiver
// is looked at, so a failing static initialiser is reported ahead of a null or unsuitable
// receiver.
MethodBlock* clInvokeMethod(ExecEnv* ee, Object* receiver, Object* methodObject, ClassBlock* caller) {
    TRACE_CALL(clInvokeMethod, receiver, methodObject, caller);
    MethodBlock* method = clFromReflectedMethod(ee, methodObject);
    if (!method || method->isInitializer()) return clRaise(ee, kInternalError, "invoke");
    if (!clEnsureInitialized(ee, method->clazz)) return nullptr;

    ClassBlock* targetClass = method->isStatic() ? method->clazz : clCheckReceiver(ee, receiver, method->clazz);
    if (!targetClass) return nullptr;
    MethodBlock* target = method->isStatic() ? method : clSelectInvokeTarget(ee, method, targetClass);
    if (!target) return nullptr;
    return clMayUseMember(ee, JavaMember::from(methodObject), target->access, targetClass, caller) ? target : nullptr;
}

MethodBlock* clNewInstanceFromConstructor(ExecEnv* ee, Object* constructorObject, ClassBlock* caller) {
    TRACE_CALL(clNewInstanceFromConstructor, constructorObject, caller);
    MethodBlock* constructor = clFromReflectedMethod(ee, constructorObject);
    if (!constructor) return clRaise(ee, kInternalError, "newInstance");
    ClassBlock* clazz = constructor->clazz;
    if (!clEnsureInitialized(ee, clazz)) return nullptr;
    if (clazz->isAbstract()) return raiseInstantiation(ee, clazz);
    // The class is its own target here, so a protected constructor gets past mayUseOnTarget only
    // if the caller is in the same package or the class is the caller or its subclass.
    bool allowed = clMayUseMember(ee, JavaMember::from(constructorObject), constructor->access, clazz, caller);
    return allowed ? constructor : nullptr;
}

// Unlike the two functions above, this one allocates the object and runs the constructor without
// parameters itself.
Object* clNewInstance(ExecEnv* ee, ClassBlock* clazz, ClassBlock* caller) {
    TRACE_CALL(clNewInstance, clazz->name, caller);
    if (clazz->isAbstract()) return raiseInstantiation(ee, clazz);
    if (!clEnsureInitialized(ee, clazz)) return nullptr;
    MethodBlock* constructor = clFindMethod(ee, clazz, jvm.cl.names.init, jvm.cl.names.returnsVoid);
    if (!constructor) return raiseInstantiation(ee, clazz);

    // A protected constructor is for a subclass's own constructors, not for making instances of the superclass.
    if (!clCheckClassAccess(ee, caller, clazz, false)
        || !clCheckMemberAccessFlags(ee, caller, clazz, constructor->access, false, true)) {
        return clRaise(ee, "java/lang/IllegalAccessException", clazz->name);
    }
    // The object is returned even if its constructor has thrown, so a caller must look at
    // exceptionPending as well as at the result.
    Object* object = allocateInstance(ee, clazz);
    if (object) construct(ee, object, constructor);
    return object;
}
