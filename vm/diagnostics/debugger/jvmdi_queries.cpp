// What an agent asks about classes, objects, fields and methods. The answers come from the class model as class
// loading left it; texts and arrays are blocks from Allocate, objects are global references.

#include <cstring>

#include "classes/class_context.h"
#include "classes/constant_pool.h"
#include "jvm.h"
#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace {

using namespace jvmdi;

constexpr uint32_t kPreparedStates = ClassBlock::kFieldsLaidOut | ClassBlock::kMethodTableBuilt
                                   | ClassBlock::kInterfaceTableBuilt;

// A reference to a class object; anything else is no class. Before java/lang/Class is loaded, a class block is known
// by its eyecatcher alone.
ClassBlock* validClass(jclass clazz) {
    Object* object = objectOf(clazz);
    if (!object || object->isArray()) return nullptr;
    ClassBlock* block = ClassBlock::from(object);
    const ClassBlock* classClass = jvm.cl.classes.classClass;
    const bool isClass = classClass && object->methodTable ? object->methodTable->clazz == classClass
                                                           : std::memcmp(block->eyecatcher, "CLCB", 4) == 0;
    return isClass ? block : nullptr;
}

jint statusOf(ExecEnv* ee, ClassBlock* clazz) {
    jint status = 0;
    const bool verified = clazz->hasState(ClassBlock::kVerified);
    if (verified) status |= JVMDI_CLASS_STATUS_VERIFIED;
    if ((clazz->state & kPreparedStates) == kPreparedStates) status |= JVMDI_CLASS_STATUS_PREPARED;
    if (hasContextState(ee, clazz, ClassContext::kInitialized)) status |= JVMDI_CLASS_STATUS_INITIALIZED;
    if (hasContextState(ee, clazz, ClassContext::kErroneous)) status |= JVMDI_CLASS_STATUS_ERROR;
    return status;
}

template <typename Element>
jvmdiError allocateArray(int64_t count, Element** result) {
    void* memory = nullptr;
    const jvmdiError error = allocate(count * static_cast<int64_t>(sizeof(Element)), &memory);
    if (error == JVMDI_ERROR_NONE) *result = static_cast<Element*>(memory);
    return error;
}

// A class constant of the class's pool as a global reference, or null when it does not resolve; the exception that
// resolution raised stays pending on the agent's thread.
jvmdiError resolveClassConstant(ExecEnv* ee, ClassBlock* clazz, uint16_t index, jclass* result) {
    ConstantPool* pool = clazz->constantPool;
    *result = nullptr;
    if (pool->load(index).isUnresolved() && !jvm.cl.clResolveClassEntry(ee, clazz, pool, index, false)) {
        return JVMDI_ERROR_NONE;
    }
    ClassBlock* resolved = pool->load(index).clazz;
    *result = static_cast<jclass>(globalRef(ee, resolved->asObject()));
    return *result ? JVMDI_ERROR_NONE : JVMDI_ERROR_OUT_OF_MEMORY;
}

jvmdiError JNICALL GetClassSignature(jclass clazz, char** signature) {
    TRACE(jvmdiQuery, "GetClassSignature");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    ClassBlock* block = validClass(clazz);
    if (!block) return JVMDI_ERROR_INVALID_CLASS;
    if (block->isPrimitive()) {
        const char letter[] = {block->primitiveInfo.signature, '\0'};
        return copyText(letter, signature);
    }
    if (block->isArray()) return copyText(block->name, signature);
    if (!signature) return JVMDI_ERROR_NULL_POINTER;
    const size_t length = std::strlen(block->name);
    void* text = nullptr;
    if (const jvmdiError error = allocate(static_cast<jlong>(length) + 3, &text); error != JVMDI_ERROR_NONE) return error;
    char* out = static_cast<char*>(text);
    out[0] = 'L';
    std::memcpy(out + 1, block->name, length);
    out[length + 1] = ';';
    out[length + 2] = '\0';
    *signature = out;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetClassStatus(jclass clazz, jint* status) {
    TRACE(jvmdiQuery, "GetClassStatus");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!status) return JVMDI_ERROR_NULL_POINTER;
    ClassBlock* block = validClass(clazz);
    if (!block) return JVMDI_ERROR_INVALID_CLASS;
    *status = statusOf(caller(), block);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetSourceFileName(jclass clazz, char** name) {
    TRACE(jvmdiQuery, "GetSourceFileName");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    ClassBlock* block = validClass(clazz);
    if (!block) return JVMDI_ERROR_INVALID_CLASS;
    if (!block->sourceFile) return JVMDI_ERROR_ABSENT_INFORMATION;
    return copyText(block->sourceFile, name);
}

jvmdiError JNICALL GetSourceDebugExtension(jclass clazz, char** extension) {
    TRACE(jvmdiQuery, "GetSourceDebugExtension");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    ClassBlock* block = validClass(clazz);
    if (!block) return JVMDI_ERROR_INVALID_CLASS;
    if (!block->sourceDebugExtension) return JVMDI_ERROR_ABSENT_INFORMATION;
    return copyText(block->sourceDebugExtension, extension);
}

// The checks of the queries that hand the class to a JVM_ export.
jvmdiError checkClassArgument(jclass clazz, const void* out) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!clazz || !out) return JVMDI_ERROR_NULL_POINTER;
    return caller() ? JVMDI_ERROR_NONE : JVMDI_ERROR_UNATTACHED_THREAD;
}

jvmdiError JNICALL GetClassModifiers(jclass clazz, jint* modifiers) {
    TRACE(jvmdiQuery, "GetClassModifiers");
    if (const jvmdiError error = checkClassArgument(clazz, modifiers); error != JVMDI_ERROR_NONE) return error;
    *modifiers = JVM_GetClassModifiers(jniEnvOf(caller()), clazz);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL IsInterface(jclass clazz, jboolean* result) {
    TRACE(jvmdiQuery, "IsInterface");
    if (const jvmdiError error = checkClassArgument(clazz, result); error != JVMDI_ERROR_NONE) return error;
    *result = JVM_IsInterface(jniEnvOf(caller()), clazz);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL IsArrayClass(jclass clazz, jboolean* result) {
    TRACE(jvmdiQuery, "IsArrayClass");
    if (const jvmdiError error = checkClassArgument(clazz, result); error != JVMDI_ERROR_NONE) return error;
    *result = JVM_IsArrayClass(jniEnvOf(caller()), clazz);
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetClassLoader(jclass clazz, jobject* loader) {
    TRACE(jvmdiQuery, "GetClassLoader");
    if (const jvmdiError error = checkClassArgument(clazz, loader); error != JVMDI_ERROR_NONE) return error;
    JNIEnv* env = jniEnvOf(caller());
    if (env->PushLocalFrame(1) != 0) return JVMDI_ERROR_OUT_OF_MEMORY;
    jobject local = JVM_GetClassLoader(env, clazz);
    *loader = local ? env->NewGlobalRef(local) : nullptr;
    env->PopLocalFrame(nullptr);
    return JVMDI_ERROR_NONE;
}

template <typename Member, typename Id>
jvmdiError listMembers(jclass clazz, jint* count, Id** result, std::span<Member> members, Id (*idOf)(Member*)) {
    *count = static_cast<jint>(members.size());
    Id* ids = nullptr;
    if (const jvmdiError error = allocateArray(*count, &ids); error != JVMDI_ERROR_NONE) return error;
    for (size_t i = 0; i < members.size(); i++) ids[i] = idOf(&members[i]);
    *result = ids;
    (void)clazz;
    return JVMDI_ERROR_NONE;
}

jvmdiError checkPrepared(jclass clazz, const void* count, const void* result, ClassBlock** block) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !result) return JVMDI_ERROR_NULL_POINTER;
    *block = validClass(clazz);
    if (!*block) return JVMDI_ERROR_INVALID_CLASS;
    return statusOf(caller(), *block) & JVMDI_CLASS_STATUS_PREPARED ? JVMDI_ERROR_NONE : JVMDI_ERROR_CLASS_NOT_PREPARED;
}

jvmdiError JNICALL GetClassMethods(jclass clazz, jint* count, jmethodID** methods) {
    TRACE(jvmdiQuery, "GetClassMethods");
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, methods, &block); error != JVMDI_ERROR_NONE) return error;
    return listMembers(clazz, count, methods, block->declaredMethods(), methodIdOf);
}

jvmdiError JNICALL GetClassFields(jclass clazz, jint* count, jfieldID** fields) {
    TRACE(jvmdiQuery, "GetClassFields");
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, fields, &block); error != JVMDI_ERROR_NONE) return error;
    return listMembers(clazz, count, fields, block->declaredFields(), fieldIdOf);
}

jvmdiError JNICALL GetImplementedInterfaces(jclass clazz, jint* count, jclass** interfaces) {
    TRACE(jvmdiQuery, "GetImplementedInterfaces");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !interfaces) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, interfaces, &block); error != JVMDI_ERROR_NONE) return error;
    *count = block->interfaceCount;
    jclass* result = nullptr;
    if (const jvmdiError error = allocateArray(*count, &result); error != JVMDI_ERROR_NONE) return error;
    *interfaces = result;
    for (uint16_t i = 0; i < block->interfaceCount; i++) {
        if (const jvmdiError error = resolveClassConstant(ee, block, block->interfaceIndexes[i], &result[i]); error != 0) {
            return error;
        }
    }
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetObjectHashCode(jobject object, jint* hash) {
    TRACE(jvmdiQuery, "GetObjectHashCode");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!object || !hash) return JVMDI_ERROR_NULL_POINTER;
    *hash = JVM_IHashCode(jniEnvOf(caller()), object);
    return JVMDI_ERROR_NONE;
}

// Asks the host twice, once for the numbers and once for the threads; a change between them means the threads
// concerned were not held still.
jvmdiError JNICALL GetMonitorInfo(jobject object, JVMDI_monitor_info* info) {
    TRACE(jvmdiQuery, "GetMonitorInfo");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!info) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    *info = {nullptr, 0, 0, nullptr};
    Object* target = objectOf(object);
    if (!target) return JVMDI_ERROR_NONE;
    ObjectLockInfo lock{};
    sys_mon_t* monitor = jvm.lk.lkGetObjectSysMonitor(ee, target);
    if (!monitor) {
        sys_thread_t* owner = jvm.lk.lkGetObjectOwner(ee, target);
        if (!owner) return JVMDI_ERROR_NONE;
        jvm.lk.lkGetObjectLockInfo(ee, target, &lock);
        info->owner = globalRef(ee, ExecEnv::of(owner)->threadObject);
        info->entry_count = lock.entryCount;
        return JVMDI_ERROR_NONE;
    }
    sys_thread_t* self = eeGetCurrentExecEnv()->hostThread();
    SysMonitorInfo first{};
    sysMonitorEnterDebug(self, systemMonitors.threadQueue);
    sysMonitorGetInfo(monitor, &first);
    sysMonitorExit(self, systemMonitors.threadQueue);
    const int32_t waiting = first.enteringCount + first.waitingCount;
    sys_thread_t** threads = nullptr;
    if (waiting > 0) {
        if (const jvmdiError error = allocateArray(waiting, &threads); error != JVMDI_ERROR_NONE) return error;
    }
    SysMonitorInfo second{};
    second.enteringThreads = threads;
    second.enteringCapacity = first.enteringCount;
    second.waitingThreads = threads ? threads + first.enteringCount : nullptr;
    second.waitingCapacity = first.waitingCount;
    sysMonitorEnterDebug(self, systemMonitors.threadQueue);
    sysMonitorGetInfo(monitor, &second);
    sysMonitorExit(self, systemMonitors.threadQueue);
    // An inflated lock keeps its owner in the lock word until the owner leaves it, not in the host monitor.
    if (sys_thread_t* owner = second.owner ? second.owner : jvm.lk.lkGetObjectOwner(ee, target)) {
        jvm.lk.lkGetObjectLockInfo(ee, target, &lock);
        info->owner = globalRef(ee, ExecEnv::of(owner)->threadObject);
        info->entry_count = lock.entryCount;
    }
    if (second.enteringCount != first.enteringCount || second.waitingCount != first.waitingCount) {
        if (threads) deallocate(threads);
        return JVMDI_ERROR_THREAD_NOT_SUSPENDED;
    }
    auto* references = reinterpret_cast<jthread*>(threads);
    for (int32_t i = 0; i < waiting; i++) {
        references[i] = globalRef(ee, ExecEnv::of(threads[i])->threadObject);
        if (!references[i]) {
            deleteGlobalRefs(ee, references, i);
            deallocate(threads);
            return JVMDI_ERROR_OUT_OF_MEMORY;
        }
    }
    info->waiter_count = waiting;
    info->waiters = references;
    return JVMDI_ERROR_NONE;
}

// ---- Fields ----

jvmdiError JNICALL GetFieldName(jclass, jfieldID field, char** name, char** signature) {
    TRACE(jvmdiQuery, "GetFieldName");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!name || !signature) return JVMDI_ERROR_NULL_POINTER;
    if (!field) return JVMDI_ERROR_INVALID_FIELDID;
    const FieldBlock* block = fieldBlockOf(field);
    if (const jvmdiError error = copyText(block->name, name); error != JVMDI_ERROR_NONE) return error;
    return copyText(block->signature, signature);
}

jvmdiError declaringClass(ClassBlock* clazz, jclass* result) {
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    *result = static_cast<jclass>(globalRef(ee, clazz->asObject()));
    return *result ? JVMDI_ERROR_NONE : JVMDI_ERROR_OUT_OF_MEMORY;
}

jvmdiError JNICALL GetFieldDeclaringClass(jclass, jfieldID field, jclass* result) {
    TRACE(jvmdiQuery, "GetFieldDeclaringClass");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!field || !result) return JVMDI_ERROR_NULL_POINTER;
    return declaringClass(fieldBlockOf(field)->clazz, result);
}

jvmdiError JNICALL GetFieldModifiers(jclass, jfieldID field, jint* modifiers) {
    TRACE(jvmdiQuery, "GetFieldModifiers");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!field || !modifiers) return JVMDI_ERROR_NULL_POINTER;
    *modifiers = fieldBlockOf(field)->access;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL IsFieldSynthetic(jclass, jfieldID, jboolean*) { return JVMDI_ERROR_NOT_IMPLEMENTED; }

// ---- Methods ----

jvmdiError JNICALL GetMethodName(jclass, jmethodID method, char** name, char** signature) {
    TRACE(jvmdiQuery, "GetMethodName");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!name || !signature) return JVMDI_ERROR_NULL_POINTER;
    if (!method) return JVMDI_ERROR_INVALID_METHODID;
    const MethodBlock* block = methodBlockOf(method);
    if (const jvmdiError error = copyText(block->name, name); error != JVMDI_ERROR_NONE) return error;
    return copyText(block->signature, signature);
}

jvmdiError JNICALL GetMethodDeclaringClass(jclass, jmethodID method, jclass* result) {
    TRACE(jvmdiQuery, "GetMethodDeclaringClass");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!method || !result) return JVMDI_ERROR_NULL_POINTER;
    return declaringClass(methodBlockOf(method)->clazz, result);
}

// The queries that answer one number of the method block.
template <auto Member>
jvmdiError methodNumber(jmethodID method, jint* result) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!method || !result) return JVMDI_ERROR_NULL_POINTER;
    *result = methodBlockOf(method)->*Member;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetMethodModifiers(jclass, jmethodID method, jint* result) {
    return methodNumber<&MethodBlock::access>(method, result);
}
jvmdiError JNICALL GetMaxStack(jclass, jmethodID method, jint* result) {
    return methodNumber<&MethodBlock::maxStack>(method, result);
}
jvmdiError JNICALL GetMaxLocals(jclass, jmethodID method, jint* result) {
    return methodNumber<&MethodBlock::maxLocals>(method, result);
}
jvmdiError JNICALL GetArgumentsSize(jclass, jmethodID method, jint* result) {
    return methodNumber<&MethodBlock::argsSize>(method, result);
}

jvmdiError JNICALL GetLineNumberTable(jclass, jmethodID method, jint* count, JVMDI_line_number_entry** table) {
    TRACE(jvmdiQuery, "GetLineNumberTable");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !table || !method) return JVMDI_ERROR_NULL_POINTER;
    const MethodBlock* block = methodBlockOf(method);
    if (!block->lineNumbers || block->lineNumberCount == 0) return JVMDI_ERROR_ABSENT_INFORMATION;
    JVMDI_line_number_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->lineNumberCount, &entries); error != 0) return error;
    *count = static_cast<jint>(block->lineNumberCount);
    for (uint32_t i = 0; i < block->lineNumberCount; i++) {
        entries[i].start_location = block->lineNumbers[i].startPc;
        entries[i].line_number = block->lineNumbers[i].line;
    }
    *table = entries;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetMethodLocation(jclass, jmethodID method, jlocation* start, jlocation* end) {
    TRACE(jvmdiQuery, "GetMethodLocation");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!start || !end || !method) return JVMDI_ERROR_NULL_POINTER;
    const MethodBlock* block = methodBlockOf(method);
    *start = 0;
    *end = block->code ? static_cast<jlocation>(block->codeLength) - 1 : -1;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetLocalVariableTable(jclass, jmethodID method, jint* count, JVMDI_local_variable_entry** table) {
    TRACE(jvmdiQuery, "GetLocalVariableTable");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !table || !method) return JVMDI_ERROR_NULL_POINTER;
    const MethodBlock* block = methodBlockOf(method);
    if (!block->clazz) return JVMDI_ERROR_INVALID_CLASS;
    if (!block->localVariables || block->localVariableCount == 0) return JVMDI_ERROR_ABSENT_INFORMATION;
    JVMDI_local_variable_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->localVariableCount, &entries); error != 0) return error;
    *count = static_cast<jint>(block->localVariableCount);
    const ConstantPool* pool = block->clazz->constantPool;
    for (uint32_t i = 0; i < block->localVariableCount; i++) {
        const LocalVariableEntry& local = block->localVariables[i];
        JVMDI_local_variable_entry& entry = entries[i];
        entry.start_location = local.startPc;
        entry.length = local.length;
        entry.slot = local.slot;
        if (const jvmdiError error = copyText(pool->utf8(local.nameIndex), &entry.name); error != 0) return error;
        if (const jvmdiError error = copyText(pool->utf8(local.signatureIndex), &entry.signature); error != 0) {
            return error;
        }
    }
    *table = entries;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetExceptionHandlerTable(jclass, jmethodID method, jint* count,
                                            JVMDI_exception_handler_entry** table) {
    TRACE(jvmdiQuery, "GetExceptionHandlerTable");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !table) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!method) return JVMDI_ERROR_NULL_POINTER;
    MethodBlock* block = methodBlockOf(method);
    if (!block->clazz) return JVMDI_ERROR_INVALID_CLASS;
    if (!block->handlers || block->handlerCount == 0) return JVMDI_ERROR_ABSENT_INFORMATION;
    JVMDI_exception_handler_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->handlerCount, &entries); error != 0) return error;
    *count = block->handlerCount;
    *table = entries;
    for (uint16_t i = 0; i < block->handlerCount; i++) {
        const ExceptionHandlerEntry& handler = block->handlers[i];
        entries[i].start_location = handler.startPc;
        entries[i].end_location = handler.endPc;
        entries[i].handler_location = handler.handlerPc;
        entries[i].exception = nullptr;
        if (handler.catchType == 0) continue;
        if (const jvmdiError error = resolveClassConstant(ee, block->clazz, handler.catchType, &entries[i].exception);
            error != 0) {
            return error;
        }
    }
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetThrownExceptions(jclass, jmethodID method, jint* count, jclass** exceptions) {
    TRACE(jvmdiQuery, "GetThrownExceptions");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !exceptions) return JVMDI_ERROR_NULL_POINTER;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!method) return JVMDI_ERROR_NULL_POINTER;
    MethodBlock* block = methodBlockOf(method);
    if (!block->clazz) return JVMDI_ERROR_INVALID_CLASS;
    jclass* result = nullptr;
    if (const jvmdiError error = allocateArray(block->exceptionCount, &result); error != 0) return error;
    *count = block->exceptionCount;
    *exceptions = result;
    for (uint16_t i = 0; i < block->exceptionCount; i++) {
        if (const jvmdiError error = resolveClassConstant(ee, block->clazz, block->exceptions[i], &result[i]); error != 0) {
            return error;
        }
    }
    return JVMDI_ERROR_NONE;
}

// The code as the class file had it: every breakpoint's byte holds the opcode that the breakpoint keeps.
jvmdiError JNICALL GetBytecodes(jclass, jmethodID method, jint* count, jbyte** bytecodes) {
    TRACE(jvmdiQuery, "GetBytecodes");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!method || !count || !bytecodes) return JVMDI_ERROR_NULL_POINTER;
    const MethodBlock* block = methodBlockOf(method);
    jbyte* copy = nullptr;
    if (const jvmdiError error = allocateArray(block->codeLength, &copy); error != JVMDI_ERROR_NONE) return error;
    if (initialize() != JVMDI_ERROR_NONE) {
        deallocate(copy);
        return JVMDI_ERROR_OUT_OF_MEMORY;
    }
    {
        const BinclassLock lock;
        std::memcpy(copy, block->code, block->codeLength);
        for (int32_t i = 0; i < bagSize(breakpoints); i++) {
            const auto* item = reinterpret_cast<BreakpointItem*>(breakpoints->items + i * breakpoints->itemSize);
            if (item->pc >= block->code && item->pc < block->code + block->codeLength) {
                copy[item->pc - block->code] = static_cast<jbyte>(item->keptOpcode);
            }
        }
    }
    *bytecodes = copy;
    *count = block->codeLength;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL IsMethodNative(jclass, jmethodID method, jboolean* result) {
    TRACE(jvmdiQuery, "IsMethodNative");
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!method || !result) return JVMDI_ERROR_NULL_POINTER;
    *result = methodBlockOf(method)->isNative();
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL IsMethodSynthetic(jclass, jmethodID, jboolean*) { return JVMDI_ERROR_NOT_IMPLEMENTED; }

jvmdiError JNICALL IsMethodObsolete(jclass, jmethodID, jboolean* result) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!result) return JVMDI_ERROR_NULL_POINTER;
    *result = JNI_FALSE;
    return JVMDI_ERROR_NONE;
}

}  // namespace

namespace jvmdi {

void fillQuerySlots(JVMDI_Interface_1& table) {
    table.GetClassSignature = GetClassSignature;
    table.GetClassStatus = GetClassStatus;
    table.GetSourceFileName = GetSourceFileName;
    table.GetClassModifiers = GetClassModifiers;
    table.GetClassMethods = GetClassMethods;
    table.GetClassFields = GetClassFields;
    table.GetImplementedInterfaces = GetImplementedInterfaces;
    table.IsInterface = IsInterface;
    table.IsArrayClass = IsArrayClass;
    table.GetClassLoader = GetClassLoader;
    table.GetObjectHashCode = GetObjectHashCode;
    table.GetMonitorInfo = GetMonitorInfo;
    table.GetFieldName = GetFieldName;
    table.GetFieldDeclaringClass = GetFieldDeclaringClass;
    table.GetFieldModifiers = GetFieldModifiers;
    table.IsFieldSynthetic = IsFieldSynthetic;
    table.GetMethodName = GetMethodName;
    table.GetMethodDeclaringClass = GetMethodDeclaringClass;
    table.GetMethodModifiers = GetMethodModifiers;
    table.GetMaxStack = GetMaxStack;
    table.GetMaxLocals = GetMaxLocals;
    table.GetArgumentsSize = GetArgumentsSize;
    table.GetLineNumberTable = GetLineNumberTable;
    table.GetMethodLocation = GetMethodLocation;
    table.GetLocalVariableTable = GetLocalVariableTable;
    table.GetExceptionHandlerTable = GetExceptionHandlerTable;
    table.GetThrownExceptions = GetThrownExceptions;
    table.GetBytecodes = GetBytecodes;
    table.IsMethodNative = IsMethodNative;
    table.IsMethodSynthetic = IsMethodSynthetic;
    table.GetSourceDebugExtension = GetSourceDebugExtension;
    table.IsMethodObsolete = IsMethodObsolete;
}

}  // namespace jvmdi
