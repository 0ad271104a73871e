// The call-backs of a compiler library. They run on the thread of the compiled code or of the compiler, and take no
// lock of their own; resolution, initialisation and allocation lock as their components do.

#include "jit_callbacks.h"

#include <cstring>

#include "classes/class_context.h"
#include "classes/constant_pool.h"
#include "classes/object_class.h"
#include "core/print.h"
#include "engine/arithmetic.h"
#include "engine/exceptions.h"
#include "engine/interpreter.h"
#include "engine/quickening.h"
#include "engine/java_stack.h"
#include "storage/object.h"
#include "text/text.h"

namespace {

// Gives compiled code and its compiler plain functions for work done by the machine: resolving
// constant pool entries, checking access, initialising classes, allocating, finding interface
// methods and raising errors. Many simply forward to another component and adapt flags and result
// codes. The resolving ones follow a fixed order: resolve the entry if needed, verify how it is
// used, then initialise its class if asked. Errors are left pending on the ExecEnv, so a caller
// must look there, because a result of 0 or null is often ambiguous. Functions that load an entry
// without resolving it need it resolved beforehand.
constexpr const char* kIncompatibleChange = "java/lang/IncompatibleClassChangeError";

// The entries that go through this accept a null ee and then use the calling thread's own.
ExecEnv* currentOr(ExecEnv* ee) { return ee ? ee : eeGetCurrentExecEnv(); }

ClassBlock* accessingClass(ExecEnv* ee) { return ee ? xeCurrentClass(ee) : nullptr; }

// The class of an object for a method-table search; an array searches as java/lang/Object does.
ClassBlock* dispatchClassOf(const Object* object) {
    return object->isArray() ? jvm.cl.classes.object : object->methodTable->clazz;
}

const char* nameForCoeMatch(const Object* throwable) {
    return throwable->isArray() ? jvm.cl.classes.object->name : plainClassOf(throwable)->name;
}

// The method-table slot that implements the interface's method at `position`, or null when the class does not
// implement the interface. The table is searched from its last entry down.
MethodBlock** implementationSlot(ClassBlock* clazz, const ClassBlock* interface, uint32_t position) {
    const auto entries = clazz->allInterfaces();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->interface != interface) continue;
        // Arrays have no methods of their own beyond those of java/lang/Object, so its table is
        // the one the offsets apply to.
        MethodTable* table = clazz->isArray() || clazz == jvm.cl.classes.object ? jvm.cl.classes.object->methodTable
                                                                                  : clazz->methodTable;
        // The offsets translate a position in the interface into one in the class's table: if
        // offsets[2] is 9, position 2 leads to slot 9. The slot's address is answered, so null is
        // left to mean that the interface is not implemented.
        return &table->slots[entry->offsets[position]];
    }
    return nullptr;
}

// True means the entry may be loaded and used; false means the resolution left an exception
// pending. An entry that is already resolved answers true at once, without looking at the pending
// flag.
bool resolveEntry(ExecEnv* ee, ConstantPool* pool, uint32_t index, ConstantTag tag) {
    const uint16_t slot = static_cast<uint16_t>(index);
    // A class entry is judged by its value and the other kinds by their tag.
    if (tag == ConstantTag::Class) {
        if (!pool->load(slot).isUnresolved()) return true;
    } else if (pool->isResolved(slot)) {
        return true;
    }
    ClassBlock* current = accessingClass(ee);
    switch (tag) {
        case ConstantTag::Class: jvm.cl.clResolveClassEntry(ee, current, pool, slot, false); break;
        case ConstantTag::Methodref: jvm.cl.clResolveMethodEntry(ee, current, pool, slot, false); break;
        case ConstantTag::InterfaceMethodref: jvm.cl.clResolveInterfaceMethodEntry(ee, current, pool, slot); break;
        // Fieldref is the only other tag passed in here.
        default: jvm.cl.clResolveFieldEntry(ee, current, pool, slot, false); break;
    }
    return !ee->exceptionPending;
}

// "<dotted class name><text>", cut to the 256 bytes that the messages have.
void signalChange(ExecEnv* ee, const char* exceptionClass, const ClassBlock* clazz, const char* format,
                  const char* name, const char* signature, bool expectedStatic) {
    char message[xe::kTextSize];
    jvm.cl.clClassName2String(ee, clazz->name, message, sizeof(message));
    // The text is appended behind the class name in the same buffer, and only the room that is
    // left is offered to jio_snprintf.
    const size_t used = std::strlen(message);
    const char* negation = expectedStatic ? "" : "did not ";
    // The format must fit the arguments: three strings when there is a signature, two when there
    // is none. The last is the negation, which is empty when a static member was expected and "did
    // not " otherwise.
    if (signature) {
        jio_snprintf(message + used, sizeof(message) - used, format, name, signature, negation);
    } else {
        jio_snprintf(message + used, sizeof(message) - used, format, name, negation);
    }
    xeSignalException(ee, exceptionClass, nullptr, message);
}

void signalDottedName(ExecEnv* ee, const char* exceptionClass, const ClassBlock* clazz) {
    xeSignalException(ee, exceptionClass, nullptr, xe::DottedName(ee, clazz->name).text());
}

void verifyMethodStatic(ExecEnv* ee, const MethodBlock* method, bool expectStatic) {
    if (method->isStatic() == expectStatic) {
        // Even with the right staticness, a method declared by an interface is refused, because
        // this check serves entries that refer to class methods.
        if (method->clazz->isInterface()) signalDottedName(ee, kIncompatibleChange, method->clazz);
        return;
    }
    signalChange(ee, kIncompatibleChange, method->clazz, "method %s%s %sused to be static", method->name,
                 method->signature, expectStatic);
}

void verifyFieldAccess(ExecEnv* ee, ClassBlock* const* currentClass, const FieldBlock* field, bool expectStatic,
                       bool isStore) {
    // A wrong kind of field ends the check here, so at most one error is raised for an access.
    if (field->isStatic() != expectStatic) {
        return signalChange(ee, kIncompatibleChange, field->clazz, "field %s %sused to be static", field->name,
                            nullptr, expectStatic);
    }
    // A null currentClass counts as foreign, so a store to a final field then raises the error.
    // Only the declaring class itself may store, not a subclass.
    const bool fromDeclarer = currentClass && *currentClass == field->clazz;
    if (field->isFinal() && isStore && !fromDeclarer) signalDottedName(ee, "java/lang/IllegalAccessError", field->clazz);
}

// The result of an initialising resolution: the class test's, or the pending flag.
uintptr_t initializeIfAsked(ExecEnv* ee, ClassBlock* clazz, int32_t initialize) {
    // An error from the verification keeps the class from being initialised. The pending flag is
    // then the answer, and it is nonzero just as a success can be, so the value alone does not
    // tell the two apart.
    if (ee->exceptionPending) return ee->exceptionPending;
    return initialize ? xeJitEnsureClassInitialized(ee, clazz) : 0;
}

// Every size word, from the lowest address up, must not be negative.
bool checkSizes(ExecEnv* ee, int32_t dimensions, const int32_t* sizesEnd) {
    // sizesEnd points one past the highest word. With three dimensions the words at -3, -2 and -1
    // are tested, and the first negative one raises the exception.
    for (const int32_t* size = sizesEnd - dimensions; size < sizesEnd; size++) {
        if (*size < 0) {
            xeSignalException(ee, "java/lang/NegativeArraySizeException", nullptr, nullptr);
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Forwarding ----

void xeJitSignalException(ExecEnv* ee, const char* className, const char* message) {
    xeSignalException(ee, className, nullptr, message);
}

Object* xeJitGetPreallocatedError(PreallocatedError kind) { return xeGetPreallocatedError(eeGetCurrentExecEnv(), kind); }

const char* xeJitGetCPClassName(ConstantPool* pool, uint32_t index) {
    return jvm.cl.clCPGetClassName(eeGetCurrentExecEnv(), pool, static_cast<uint16_t>(index));
}

ClassBlock* xeJitFindClassFromClass(ExecEnv* ee, const char* name, int32_t initialize, ClassBlock* from) {
    return jvm.cl.clFindClassFromClass(currentOr(ee), name, initialize != 0, from);
}

int32_t xeJitInitClass(ClassBlock* clazz) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    jvm.cl.clInitClass(ee, clazz);
    return !ee->exceptionPending;
}

int32_t xeJitResolveInCallerClass(ConstantPool* pool, uint32_t index, ExecEnv* ee, uint32_t tagMask,
                                  uint32_t initialize) {
    ee = currentOr(ee);
    // The access is judged from the class of the code now running, so ee has to be settled before
    // xeCurrentClass is asked.
    return jvm.cl.clResolveConstantPoolEntry(ee, xeCurrentClass(ee), pool, static_cast<uint16_t>(index), tagMask,
                                             initialize != 0);
}

int32_t xeJitResolveInClass(ClassBlock* clazz, uint32_t index, ExecEnv* ee, uint32_t tagMask, uint32_t initialize) {
    // Here the given class is both the one whose pool is read and the one whose access rights
    // count, whatever code is running.
    return jvm.cl.clResolveConstantPoolEntry(currentOr(ee), clazz, clazz->constantPool, static_cast<uint16_t>(index),
                                             tagMask, initialize != 0);
}

int32_t xeJitVerifyClassAccess(ClassBlock* current, ClassBlock* target, int32_t forResolution) {
    return jvm.cl.clCheckClassAccess(eeGetCurrentExecEnv(), current, target, forResolution != 0);
}

int32_t xeJitVerifyMemberAccess(ClassBlock* current, ClassBlock* memberClass, uint32_t access, int32_t classic) {
    return jvm.cl.clCheckMemberAccessDefault(eeGetCurrentExecEnv(), current, memberClass, access, classic != 0);
}

int32_t xeJitIsSubclassOf(ClassBlock* clazz, ClassBlock* target, ExecEnv* ee) {
    return jvm.cl.clIsSubclassOf(currentOr(ee), clazz, target);
}

int32_t xeJitIsInstanceOf(Object* object, ClassBlock* target, ExecEnv* ee) {
    return jvm.cl.clIsInstanceOf(currentOr(ee), object, target);
}

char* xeJitGetClassNameString(const char* name, char* buffer, uint32_t length) {
    return jvm.cl.clClassName2String(eeGetCurrentExecEnv(), name, buffer, length);
}

Object* xeJitNewMultiArray(int32_t dimensions, ClassBlock* arrayClass, const int32_t* counts) {
    return xeMultiANewArray(eeGetCurrentExecEnv(), dimensions, arrayClass, counts);
}

uintptr_t xeJitRunJavaMethod(ExecEnv* ee, void* target, const char* name, const char* signature, MethodBlock* method,
                             int32_t isNonVirtual, va_list arguments) {
    // The flag has the opposite sense of isVirtual: nonzero means that the target is a class and
    // the method is run as a static one.
    return xeInvokeBySignature(ee, target, name, signature, method, !isNonVirtual, arguments);
}

// The name and signature must be known to the machine already; an unknown one cannot name a method.
uintptr_t xeJitInvokeByName(ExecEnv* ee, void* target, const char* name, const char* signature, ...) {
    const char* internedName = jvm.cl.clFindUTF8String(ee, name, std::strlen(name));
    const char* internedSignature = jvm.cl.clFindUTF8String(ee, signature, std::strlen(signature));
    if (!internedName || !internedSignature) {
        xeSignalException(ee, "java/lang/NoSuchMethodError", nullptr, name);
        return 0;
    }
    va_list arguments;
    va_start(arguments, signature);
    // The 0 makes this a static call, so the target must be a class, and the lookup starts there.
    const uintptr_t result = xeInvokeBySignature(ee, target, internedName, internedSignature, nullptr, 0, arguments);
    va_end(arguments);
    return result;
}

int32_t xeJitNativeNotSupported(uintptr_t, uintptr_t, uintptr_t, ExecEnv* ee) {
    xmPanic(ee, kPanicFatal, "Native Method invocation not supported");
    return 1;
}

void xeJitPrintThreadName() { jvm.xm.xmPrintThreadName(eeGetCurrentExecEnv()); }

// The record is bytecode for the interpreter, handed over just as JavaCall::run hands over its
// fragment.
int32_t xeJitEnterJava(uint8_t* callRecord, ExecEnv* ee) { return mmiCallJava(ee, callRecord); }

void xeJitNop() {}

char* xeJitJavaString2CString(Object* string, char* buffer, uint32_t length) {
    return dcJavaString2CString(eeGetCurrentExecEnv(), string, buffer, length);
}

jobject xeJitNewLocalRef(ExecEnv* ee, Object* object) { return xeNewLocalRef(ee, ee->currentFrame, object); }

// The null ee is used only for the panic on an unknown signature code; the search itself does not
// need it.
const void* xeJitFindDirectInvoker(TerseSignature signature) { return xeFindDirectInvoker(nullptr, signature); }

// Turns the component's 1 for success into 0, and any other answer into -1.
int32_t xeJitSuspendAll() { return jvm.xm.xmSuspendAll(eeGetCurrentExecEnv()) == 1 ? 0 : -1; }

void xeJitResumeAll() { jvm.xm.xmResumeAll(eeGetCurrentExecEnv()); }

char* xeJitFormatLocation(const uint8_t* pc, const FrameIterator* frame, char* text, char* end) {
    return xeFormatPCLine(eeGetCurrentExecEnv(), pc, frame, text, end);
}

int32_t xeJitIsSpecialSuperCall(ClassBlock* current, MethodBlock* method) {
    return jvm.cl.clIsSpecialSuperCall(eeGetCurrentExecEnv(), current, method);
}

void xeJitEmptyHook() {}

void xeJitFillInStackTrace(Object* throwable, ExecEnv* ee) { xeFillInStackTrace(ee, throwable); }

Object* xeJitNewStringUTF(const char* text) { return dcUTF2JavaString(eeGetCurrentExecEnv(), text, false); }

int32_t xeJitAddExitProc(XmProcedure procedure) {
    return jvm.xm.xmAddExitProc(eeGetCurrentExecEnv(), procedure) == 1 ? 0 : -1;
}

void xeJitLinkClass(ExecEnv* ee, ClassBlock* clazz) { jvm.cl.clLinkClass(currentOr(ee), clazz); }

int32_t xeJitReturnZero() { return 0; }

int32_t xeJitAssistProcessorOn() { return vmOptions.wkpMode != 0; }

void xeJitTraceCallReturn(ExecEnv*, uintptr_t first, uintptr_t second, int32_t isCall) {
    TRACE(xeJitTraceCallReturn, isCall ? "Call" : "Return", first, second);
}

ClassBlock* xeJitIsWellKnownClassName(ExecEnv* ee, const char* name) {
    // A name that the machine has not interned cannot be that of a well-known class, so it answers
    // null without asking further.
    const char* interned = jvm.cl.clFindUTF8String(ee, name, std::strlen(name));
    return interned ? jvm.cl.clIsWellKnownClassName(ee, interned) : nullptr;
}

// ---- Checking and resolving ----

void xeJitThrow(ExecEnv* ee, Object* throwable) {
    // Throwing null raises a NullPointerException instead, as the athrow instruction does.
    if (!throwable) return xeSignalNullPointer(ee);
    xe::setPendingException(ee, throwable);
    // Runs after the exception is set, and is given the class name of the throwable to match.
    xeTerminateOnCOEMatch(ee, nameForCoeMatch(throwable));
}

// Answers 1 when the class is ready, the address of ee when this thread is in the middle of
// initialising it, and 0 when initialisation failed with an exception pending.
uintptr_t xeJitEnsureClassInitialized(ExecEnv* ee, ClassBlock* clazz) {
    if (isInitialized(ee, clazz)) return 1;
    // A class may be used by the thread that is running its initialiser, so no second
    // initialisation is started. The distinct value tells the caller that the class is not yet
    // ready for other threads.
    if (initThreadOf(ee, clazz) == ee) return addressOf(ee);
    jvm.cl.clInitClass(ee, clazz);
    return !ee->exceptionPending;
}

MethodBlock* xeJitLookupInterfaceMethod(ExecEnv* ee, Object* object, MethodBlock* interfaceMethod) {
    if (!object) {
        xeSignalNullPointer(ee);
        return nullptr;
    }
    ClassBlock* clazz = dispatchClassOf(object);
    // A null slot means that the class does not implement the interface, which raises an error
    // below. The method found is answered as the table holds it.
    if (MethodBlock** slot = implementationSlot(clazz, interfaceMethod->clazz, interfaceMethod->methodTableIndex)) {
        return *slot;
    }
    xeSignalIncompatibleInterface(ee, clazz, interfaceMethod->clazz);
    return nullptr;
}

MethodBlock* xeJitResolveInterfaceMethod(ExecEnv* ee, Object* object, ConstantPool* pool, uint32_t index) {
    // Resolution comes before the null test on the object, so if both would fail, the resolution
    // error is the one raised.
    if (!resolveEntry(ee, pool, index, ConstantTag::InterfaceMethodref)) return nullptr;
    return xeJitLookupInterfaceMethod(ee, object, pool->load(index).method);
}

void xeJitVerifyMethodStatic(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t expectStatic) {
    // Loads the entry as it stands, so it must be resolved already; xeJitResolveMethod is the
    // variant that resolves first.
    verifyMethodStatic(ee, pool->load(index).method, expectStatic != 0);
}

uintptr_t xeJitResolveMethod(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t expectStatic,
                             int32_t initialize) {
    if (!resolveEntry(ee, pool, index, ConstantTag::Methodref)) return ee->exceptionPending;
    const MethodBlock* method = pool->load(index).method;
    // Leaves its verdict in the pending flag, which initializeIfAsked reads before anything else.
    verifyMethodStatic(ee, method, expectStatic != 0);
    return initializeIfAsked(ee, method->clazz, initialize);
}

void xeJitVerifyFieldAccess(ExecEnv* ee, ClassBlock* const* currentClass, ConstantPool* pool, uint32_t index,
                            int32_t expectStatic, int32_t isStore) {
    verifyFieldAccess(ee, currentClass, pool->load(index).field, expectStatic != 0, isStore != 0);
}

uintptr_t xeJitResolveField(ExecEnv* ee, ClassBlock* const* currentClass, ConstantPool* pool, uint32_t index,
                            int32_t expectStatic, int32_t isStore, int32_t initialize) {
    if (!resolveEntry(ee, pool, index, ConstantTag::Fieldref)) return ee->exceptionPending;
    const FieldBlock* field = pool->load(index).field;
    verifyFieldAccess(ee, currentClass, field, expectStatic != 0, isStore != 0);
    // The class initialised is the one that declares the field, which can be a superclass of the
    // one named in the entry.
    return initializeIfAsked(ee, field->clazz, initialize);
}

int32_t xeJitResolveInstanceOf(ExecEnv* ee, Object* object, ConstantPool* pool, uint32_t index) {
    // 0 also means that the object is no instance, so only the pending flag shows that the
    // resolution failed.
    if (!resolveEntry(ee, pool, index, ConstantTag::Class)) return 0;
    return jvm.cl.clIsInstanceOf(ee, object, pool->load(index).clazz);
}

Object* xeJitNewObject(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint32_t index) {
    const uint16_t slot = static_cast<uint16_t>(index);
    // The resolution uses the class passed in as the accessing one, unlike resolveEntry, which
    // takes it from the current frame.
    if (pool->load(slot).isUnresolved() && !jvm.cl.clResolveClassEntry(ee, current, pool, slot, false)) return nullptr;
    ClassBlock* clazz = pool->load(slot).clazz;
    // Tested before initialisation, so that a refused instantiation does not run the class's
    // static initialiser.
    if (clazz->isInterface() || clazz->isAbstract()) {
        xeSignalException(ee, "java/lang/InstantiationError", nullptr, clazz->name);
        return nullptr;
    }
    if (needsInitialization(ee, clazz)) jvm.cl.clInitClass(ee, clazz);
    // Initialisation may have raised an exception, and then no object may be allocated. This also
    // covers a class that needed none but came with an exception pending.
    return ee->exceptionPending ? nullptr : jvm.st.stAllocObject(ee, clazz);
}

Object* xeJitNewObjectArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t length) {
    // Nothing is allocated for a negative length, while 0 is valid and gives an empty array.
    if (length < 0) {
        xeSignalException(ee, "java/lang/NegativeArraySizeException", nullptr, nullptr);
        return nullptr;
    }
    ClassBlock* elementClass = pool->load(index).clazz;
    Object* array = jvm.st.stAllocArray(ee, ArrayType::Reference, length);
    if (!array) {
        xeSignalException(ee, "java/lang/OutOfMemoryError", jvm.cl.classes.outOfMemoryError, "array allocation failed");
        return nullptr;
    }
    if (elementClass) {
        // The allocator knows only that this is an array of references, so the element class is
        // recorded afterwards. It is itself an object, hence the store through storeReference
        // rather than a plain assignment.
        storeReference(ee, array, reinterpret_cast<Object**>(&array->elementClass()), elementClass->asObject());
    }
    return array;
}

Object* xeJitResolveNewObjectArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t length) {
    // Once this succeeds the entry holds a class, as xeJitNewObjectArray expects. A resolution
    // error therefore takes precedence over a negative length.
    if (!resolveEntry(ee, pool, index, ConstantTag::Class)) return nullptr;
    return xeJitNewObjectArray(ee, pool, index, length);
}

Object* xeJitNewMultiArrayChecked(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t dimensions,
                                  const int32_t* sizesEnd) {
    // All counts are tested before anything is allocated, so a negative inner count cannot leave a
    // half-built array. For new int[3][5], the word at sizesEnd - 1 is 3 and the one at sizesEnd -
    // 2 is 5.
    if (!checkSizes(ee, dimensions, sizesEnd)) return nullptr;
    // The allocator reads the counts downward from the first dimension's word, the highest.
    Object* array = xeMultiANewArray(ee, dimensions, pool->load(index).clazz, sizesEnd - 1);
    // An error that the allocator has already raised is kept; the general one is added only when
    // none is pending.
    if (!array && !ee->exceptionPending) {
        xeSignalException(ee, "java/lang/OutOfMemoryError", jvm.cl.classes.outOfMemoryError,
                          "multiarray allocation failed");
    }
    return array;
}

Object* xeJitResolveNewMultiArray(ExecEnv* ee, ConstantPool* pool, uint32_t index, int32_t dimensions,
                                  const int32_t* sizesEnd) {
    // The class entry must be resolved first, because the checked variant loads it directly.
    if (!resolveEntry(ee, pool, index, ConstantTag::Class)) return nullptr;
    return xeJitNewMultiArrayChecked(ee, pool, index, dimensions, sizesEnd);
}

// ---- The frames of compiled code ----

double xeJitDrem(double dividend, double divisor) { return xeDrem(dividend, divisor); }

uintptr_t* xeJitInterfaceSlotAddress(Object* object, ClassBlock* interface, uint32_t position) {
    // The object must not be null, since its class is read at once. Unlike
    // xeJitLookupInterfaceMethod, a missing interface raises nothing here and simply gives null.
    MethodBlock** slot = implementationSlot(dispatchClassOf(object), interface, position);
    // The address lies inside the implementing method's own block, not in the method table: it is
    // that of the first engine word.
    return slot ? &(*slot)->engineWords[0] : nullptr;
}
