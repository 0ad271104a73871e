// What an agent asks about classes, objects, fields and methods. The answers come from the class model as class
// loading left it; texts and arrays are blocks from Allocate, objects are global references.

#include <cstring>

#include "classes/class_context.h"
#include "classes/constant_pool.h"
#include "diagnostics/tool_events.h"
#include "jvm.h"
#include "jvmdi_state.h"
#include "trace/diagnostics.h"

namespace {

using namespace jvmdi;

// Answers an agent's questions by turning its references and ids into class, field and method
// blocks and copying out what they hold. A query usually checks the mode, then its arguments, then
// reads the block, and hands its error code through traced. Some queries pass the class or object
// on to a JVM_ export instead of reading a block. GetMonitorInfo and GetBytecodes read state that
// can change meanwhile, so they take a lock around the reading. fillQuerySlots puts the functions
// into the interface table through which an agent calls them.
constexpr uint32_t kPreparedStates = ClassBlock::kFieldsLaidOut | ClassBlock::kMethodTableBuilt
                                   | ClassBlock::kInterfaceTableBuilt;

// A reference to a class object; anything else is no class. Before java/lang/Class is loaded, a class block is known
// by its eyecatcher alone.
ClassBlock* validClass(jclass clazz) {
    Object* object = objectOf(clazz);
    // This refuses array instances, not array classes: an int[] value fails here, while the class
    // object of int[] is no array itself and goes on.
    if (!object || object->isArray()) return nullptr;
    // The conversion proves nothing yet; the block counts as a class only if the test below holds.
    ClassBlock* block = ClassBlock::from(object);
    const ClassBlock* classClass = jvm.cl.classes.classClass;
    // Both operands of && form the condition, so an object whose method table is not set is judged
    // by its eyecatcher even when the class of classes is known. The comparison covers exactly
    // four bytes, with no terminator.
    const bool isClass = classClass && object->methodTable ? object->methodTable->clazz == classClass
                                                           : std::memcmp(block->eyecatcher, "CLCB", 4) == 0;
    return isClass ? block : nullptr;
}

// Builds the status as independent bits. Verified and prepared come from the state in the class
// block, initialized and erroneous from the context state looked up with the given ExecEnv.
jint statusOf(ExecEnv* ee, ClassBlock* clazz) {
    jint status = 0;
    const bool verified = clazz->hasState(ClassBlock::kVerified);
    if (verified) status |= JVMDI_CLASS_STATUS_VERIFIED;
    // All three bits must be set. A class with its fields laid out but no method table yet gives a
    // nonzero masked value, yet is not prepared.
    if ((clazz->state & kPreparedStates) == kPreparedStates) status |= JVMDI_CLASS_STATUS_PREPARED;
    if (hasContextState(ee, clazz, ClassContext::kInitialized)) status |= JVMDI_CLASS_STATUS_INITIALIZED;
    if (hasContextState(ee, clazz, ClassContext::kErroneous)) status |= JVMDI_CLASS_STATUS_ERROR;
    return status;
}

// Allocates room for count elements through allocate. On failure the caller's pointer keeps its
// earlier value, which is why callers start it at null.
template <typename Element>
jvmdiError allocateArray(int64_t count, Element** result) {
    void* memory = nullptr;
    // The product is formed in 64 bits, so a 32-bit count times the element size cannot overflow:
    // 3 elements of 8 bytes ask for 24.
    const jvmdiError error = allocate(count * static_cast<int64_t>(sizeof(Element)), &memory);
    if (error == JVMDI_ERROR_NONE) *result = static_cast<Element*>(memory);
    return error;
}

// A class constant of the class's pool as a global reference, or null when it does not resolve; the exception that
// resolution raised stays pending on the agent's thread.
jvmdiError jvmdiResolveClassConstant(ExecEnv* ee, ClassBlock* clazz, uint16_t index, jclass* result) {
    ConstantPool* pool = clazz->constantPool;
    *result = nullptr;
    // An entry that is already resolved skips the resolver. A failed resolution still returns no
    // error, so a caller's loop leaves null at that position and goes on to the next constant.
    if (pool->load(index).isUnresolved() && !jvm.cl.clResolveClassEntry(ee, clazz, pool, index, false)) {
        return JVMDI_ERROR_NONE;
    }
    // The entry is loaded again because resolution replaces its content; the value tested above
    // may have been the unresolved form.
    ClassBlock* resolved = pool->load(index).clazz;
    *result = static_cast<jclass>(globalRef(ee, resolved->asObject()));
    // A null here can only mean that the global reference was not made, since the unresolved case
    // has already returned.
    return *result ? JVMDI_ERROR_NONE : JVMDI_ERROR_OUT_OF_MEMORY;
}

// Produces a type descriptor in one of three ways: a primitive gives its single letter, an array
// class gives its name as it stands, and any other class gets its name wrapped between L and a
// semicolon.
jvmdiError JNICALL GetClassSignature(jclass clazz, char** signature) {
    TRACE_FUNCTION(jvmdiGetClassSignature, clazz);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ClassBlock* block = validClass(clazz);
    if (!block) return traced(JVMDI_ERROR_INVALID_CLASS);
    if (block->isPrimitive()) {
        // copyText takes a terminated string, so the letter is put into a two-byte array first.
        const char letter[] = {block->primitiveInfo.signature, '\0'};
        return traced(copyText(letter, signature));
    }
    // An array's name already has descriptor form, such as [I, so wrapping it would spoil it.
    if (block->isArray()) return traced(copyText(block->name, signature));
    // The code below stores through signature itself, so the null test must come before the
    // allocation.
    if (!signature) return traced(JVMDI_ERROR_NULL_POINTER);
    const size_t length = std::strlen(block->name);
    void* text = nullptr;
    // The three extra bytes are the L, the semicolon and the terminator: java/lang/String has 16
    // characters and needs 19 bytes.
    if (const jvmdiError error = allocate(static_cast<jlong>(length) + 3, &text); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    char* out = static_cast<char*>(text);
    out[0] = 'L';
    // The name is copied without its terminator. For a length of 16 it fills bytes 1 to 16, the
    // semicolon goes to 17 and the terminator to 18.
    std::memcpy(out + 1, block->name, length);
    out[length + 1] = ';';
    out[length + 2] = '\0';
    *signature = out;
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL GetClassStatus(jclass clazz, jint* status) {
    TRACE_FUNCTION(jvmdiGetClassStatus, clazz);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    // The result pointer is tested before the class, so a call that is wrong in both reports the
    // null pointer.
    if (!status) return traced(JVMDI_ERROR_NULL_POINTER);
    ClassBlock* block = validClass(clazz);
    if (!block) return traced(JVMDI_ERROR_INVALID_CLASS);
    *status = statusOf(caller(), block);
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL GetSourceFileName(jclass clazz, char** name) {
    TRACE_FUNCTION(jvmdiGetSourceFileName, clazz);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ClassBlock* block = validClass(clazz);
    if (!block) return traced(JVMDI_ERROR_INVALID_CLASS);
    // A class without a recorded source file is an answer of its own, distinct from an invalid
    // class.
    if (!block->sourceFile) return traced(JVMDI_ERROR_ABSENT_INFORMATION);
    return traced(copyText(block->sourceFile, name));
}

jvmdiError JNICALL GetSourceDebugExtension(jclass clazz, char** extension) {
    TRACE_FUNCTION(jvmdiGetSourceDebugExtension, clazz);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ClassBlock* block = validClass(clazz);
    if (!block) return traced(JVMDI_ERROR_INVALID_CLASS);
    // The extension is optional too, and its absence is reported in the same way as a missing
    // source file name.
    if (!block->sourceDebugExtension) return traced(JVMDI_ERROR_ABSENT_INFORMATION);
    return traced(copyText(block->sourceDebugExtension, extension));
}

// The checks of the queries that hand the class to a JVM_ export. Some test the caller before the arguments.
enum class Attached : bool { TestedLast, TestedFirst };

// Tests the class reference for null only; it does not run validClass. With a null class on an
// unattached thread, TestedFirst yields the unattached error and TestedLast the null pointer
// error. Success guarantees that caller() is not null, which the callers rely on when they ask for
// the JNIEnv.
jvmdiError checkClassArgument(jclass clazz, const void* out, Attached attached = Attached::TestedLast) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (attached == Attached::TestedFirst && !caller()) return JVMDI_ERROR_UNATTACHED_THREAD;
    if (!clazz || !out) return JVMDI_ERROR_NULL_POINTER;
    return caller() ? JVMDI_ERROR_NONE : JVMDI_ERROR_UNATTACHED_THREAD;
}

jvmdiError JNICALL GetClassModifiers(jclass clazz, jint* modifiers) {
    TRACE_FUNCTION(jvmdiGetClassModifiers, clazz);
    // This uses the default order, so null arguments are reported before an unattached thread.
    if (const jvmdiError error = checkClassArgument(clazz, modifiers); error != JVMDI_ERROR_NONE) return traced(error);
    *modifiers = JVM_GetClassModifiers(jniEnvOf(caller()), clazz);
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL IsInterface(jclass clazz, jboolean* result) {
    TRACE_FUNCTION(jvmdiIsInterface, clazz);
    // Here the thread is tested first, so an unattached caller gets that error whatever its
    // arguments are.
    if (const jvmdiError error = checkClassArgument(clazz, result, Attached::TestedFirst); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    *result = JVM_IsInterface(jniEnvOf(caller()), clazz);
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL IsArrayClass(jclass clazz, jboolean* result) {
    TRACE_FUNCTION(jvmdiIsArrayClass, clazz);
    // The same order as in IsInterface applies.
    if (const jvmdiError error = checkClassArgument(clazz, result, Attached::TestedFirst); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    *result = JVM_IsArrayClass(jniEnvOf(caller()), clazz);
    return traced(JVMDI_ERROR_NONE);
}

// Returns the loader as a global reference, so that it outlives the call. A class for which the
// export returns null gives a null loader and no error.
jvmdiError JNICALL GetClassLoader(jclass clazz, jobject* loader) {
    TRACE_FUNCTION(jvmdiGetClassLoader, clazz);
    if (const jvmdiError error = checkClassArgument(clazz, loader); error != JVMDI_ERROR_NONE) return traced(error);
    JNIEnv* env = jniEnvOf(caller());
    // Room for one reference is enough, since the loader is the only local made here. A failed
    // push leaves no frame behind, so this return must not pop one.
    if (env->PushLocalFrame(1) != 0) return traced(JVMDI_ERROR_OUT_OF_MEMORY);
    jobject local = JVM_GetClassLoader(env, clazz);
    *loader = local ? env->NewGlobalRef(local) : nullptr;
    // Popping drops the local reference; the global one made from it stays valid.
    env->PopLocalFrame(nullptr);
    return traced(JVMDI_ERROR_NONE);
}

// Turns a span of member blocks into an array of ids in the same order. Each id is made from the
// address of the block inside the span, not from a copy, so idOf must be handed the element
// itself.
template <typename Member, typename Id>
jvmdiError listMembers(jclass clazz, jint* count, Id** result, std::span<Member> members, Id (*idOf)(Member*)) {
    *count = static_cast<jint>(members.size());
    Id* ids = nullptr;
    if (const jvmdiError error = allocateArray(*count, &ids); error != JVMDI_ERROR_NONE) return error;
    // The ids are filled in before the array is handed to the caller.
    for (size_t i = 0; i < members.size(); i++) ids[i] = idOf(&members[i]);
    *result = ids;
    (void)clazz;
    return JVMDI_ERROR_NONE;
}

// Shared entry checks of the queries that need a prepared class. The block is handed back through
// the last parameter and must be used only when the result is JVMDI_ERROR_NONE.
jvmdiError checkPrepared(jclass clazz, const void* count, const void* result, ClassBlock** block) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    if (!count || !result) return JVMDI_ERROR_NULL_POINTER;
    *block = validClass(clazz);
    if (!*block) return JVMDI_ERROR_INVALID_CLASS;
    // The & binds tighter than the conditional, so the prepared bit alone decides, whatever other
    // status bits are set.
    return statusOf(caller(), *block) & JVMDI_CLASS_STATUS_PREPARED ? JVMDI_ERROR_NONE : JVMDI_ERROR_CLASS_NOT_PREPARED;
}

jvmdiError JNICALL GetClassMethods(jclass clazz, jint* count, jmethodID** methods) {
    TRACE_FUNCTION(jvmdiGetClassMethods, clazz);
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, methods, &block); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    // The list holds the methods that the class block itself declares; superclasses are not
    // walked.
    return traced(listMembers(clazz, count, methods, block->declaredMethods(), methodIdOf));
}

jvmdiError JNICALL GetClassFields(jclass clazz, jint* count, jfieldID** fields) {
    TRACE_FUNCTION(jvmdiGetClassFields, clazz);
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, fields, &block); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    // Fields go through the same helper, with fieldIdOf as the conversion.
    return traced(listMembers(clazz, count, fields, block->declaredFields(), fieldIdOf));
}

jvmdiError JNICALL GetImplementedInterfaces(jclass clazz, jint* count, jclass** interfaces) {
    TRACE_FUNCTION(jvmdiGetImplementedInterfaces, clazz);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !interfaces) return traced(JVMDI_ERROR_NULL_POINTER);
    ExecEnv* ee = caller();
    // The thread is tested before the class, because resolving constants and making global
    // references needs an ExecEnv.
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    ClassBlock* block = nullptr;
    if (const jvmdiError error = checkPrepared(clazz, count, interfaces, &block); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    *count = block->interfaceCount;
    jclass* result = nullptr;
    if (const jvmdiError error = allocateArray(*count, &result); error != JVMDI_ERROR_NONE) return traced(error);
    *interfaces = result;
    // The block stores constant pool indexes rather than classes, so each interface is resolved on
    // demand. Position i of the result belongs to position i of the class's own list, even when an
    // interface does not resolve and stays null.
    for (uint16_t i = 0; i < block->interfaceCount; i++) {
        if (const jvmdiError error = jvmdiResolveClassConstant(ee, block, block->interfaceIndexes[i], &result[i]);
            error != 0) {
            return traced(error);
        }
    }
    return traced(JVMDI_ERROR_NONE);
}

// JVM_IHashCode gives the identity hash, the one behind System.identityHashCode, so a hashCode
// method that the object's class overrides is not run.
jvmdiError JNICALL GetObjectHashCode(jobject object, jint* hash) {
    TRACE_FUNCTION(jvmdiGetObjectHashCode, object);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!object || !hash) return traced(JVMDI_ERROR_NULL_POINTER);
    *hash = JVM_IHashCode(jniEnvOf(caller()), object);
    return traced(JVMDI_ERROR_NONE);
}

// Turns each host thread of the array, in place, into a global reference to its Thread object.
jvmdiError jvmdiThreadsToGlobalRefs(JNIEnv* env, sys_thread_t** threads, int32_t count) {
    // A count of zero returns before the array is touched, so GetMonitorInfo may pass null for an
    // empty list.
    if (count == 0) return JVMDI_ERROR_NONE;
    // The frame has room for one local reference per thread, because the locals are released
    // together after the loop.
    if (env->PushLocalFrame(count) != 0) return JVMDI_ERROR_OUT_OF_MEMORY;
    ExecEnv* ee = eeGetFromJNIEnv(env);
    // The array is reused under another pointer type. Each entry is read as a host thread before
    // the same slot is overwritten with a reference.
    auto* references = reinterpret_cast<jthread*>(threads);
    jvmdiError error = JVMDI_ERROR_NONE;
    int32_t made = 0;
    for (; made < count; made++) {
        jobject local = newLocalRef(ee, ExecEnv::of(threads[made])->threadObject);
        references[made] = local ? env->NewGlobalRef(local) : nullptr;
        if (!references[made]) {
            error = JVMDI_ERROR_OUT_OF_MEMORY;
            // Leaving the loop here keeps made at the index that failed, which the cleanup below
            // uses as its count.
            break;
        }
    }
    env->PopLocalFrame(nullptr);
    // Only entries before made hold references; those after it are still host threads and must not
    // be deleted as references. A failure at index 3 of 5 deletes entries 0 to 2.
    if (error != JVMDI_ERROR_NONE) jvmdiDeleteGlobalRefs(ee, references, made);
    return error;
}

// Asks the host twice, once for the numbers and once for the threads; a change between them means the threads
// concerned were not held still.
jvmdiError JNICALL GetMonitorInfo(jobject object, JVMDI_monitor_info* info) {
    TRACE_FUNCTION(jvmdiGetMonitorInfo, object);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!info) return traced(JVMDI_ERROR_NULL_POINTER);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    *info = {nullptr, 0, 0, nullptr};
    Object* target = objectOf(object);
    // The info was cleared just above, so a reference to no object yields an empty answer rather
    // than an error.
    if (!target) return traced(JVMDI_ERROR_NONE);
    ObjectLockInfo lock{};
    // No host monitor means that the lock's state is held with the object alone; then there can be
    // an owner and an entry count, but no list of waiters to report.
    sys_mon_t* monitor = jvm.lk.lkGetObjectSysMonitor(ee, target);
    if (!monitor) {
        sys_thread_t* owner = jvm.lk.lkGetObjectOwner(ee, target);
        // Neither a monitor nor an owner means that the object is unlocked, and the cleared info
        // is already the right answer.
        if (!owner) return traced(JVMDI_ERROR_NONE);
        jvm.lk.lkGetObjectLockInfo(ee, target, &lock);
        info->owner = globalRef(ee, ExecEnv::of(owner)->threadObject);
        info->entry_count = lock.entryCount;
        return traced(JVMDI_ERROR_NONE);
    }
    sys_thread_t* self = eeGetCurrentExecEnv()->hostThread();
    // The first pass supplies no arrays, so it serves only to learn how many threads there are.
    SysMonitorInfo first{};
    // The thread queue lock is held just for the reading and given up again before memory is
    // allocated, which is why the counts may differ on the second pass.
    sysMonitorEnterDebug(self, systemMonitors.threadQueue);
    sysMonitorGetInfo(monitor, &first);
    sysMonitorExit(self, systemMonitors.threadQueue);
    // Threads trying to enter and threads waiting are put into one list. With 2 entering and 3
    // waiting, one block of 5 entries is allocated.
    const int32_t waiting = first.enteringCount + first.waitingCount;
    sys_thread_t** threads = nullptr;
    // With nobody queued there is nothing to allocate, and threads stays null.
    if (waiting > 0) {
        if (const jvmdiError error = allocateArray(waiting, &threads); error != JVMDI_ERROR_NONE) return traced(error);
    }
    SysMonitorInfo second{};
    // The single block is split in two: for 2 entering and 3 waiting, the first part starts at
    // entry 0 and the second at entry 2. The capacities come from the first pass and describe
    // exactly that split.
    second.enteringThreads = threads;
    second.enteringCapacity = first.enteringCount;
    second.waitingThreads = threads ? threads + first.enteringCount : nullptr;
    second.waitingCapacity = first.waitingCount;
    sysMonitorEnterDebug(self, systemMonitors.threadQueue);
    sysMonitorGetInfo(monitor, &second);
    sysMonitorExit(self, systemMonitors.threadQueue);
    // An inflated lock keeps its owner in the lock word until the owner leaves it, not in the host monitor.
    if (sys_thread_t* owner = second.owner ? second.owner : jvm.lk.lkGetObjectOwner(ee, target)) {
        // The entry count comes from the object's lock information, whichever of the two sources
        // named the owner.
        jvm.lk.lkGetObjectLockInfo(ee, target, &lock);
        info->owner = globalRef(ee, ExecEnv::of(owner)->threadObject);
        info->entry_count = lock.entryCount;
    }
    // Both counts are compared, not their sum. A change from 2 and 3 to 3 and 2 keeps the total at
    // 5 but no longer fits the split.
    if (second.enteringCount != first.enteringCount || second.waitingCount != first.waitingCount) {
        if (threads) deallocate(threads);
        return traced(JVMDI_ERROR_THREAD_NOT_SUSPENDED);
    }
    if (const jvmdiError error = jvmdiThreadsToGlobalRefs(jniEnvOf(ee), threads, waiting); error != JVMDI_ERROR_NONE) {
        // An error from the conversion implies a count above zero, so the block exists; the
        // references already made were deleted by the helper.
        deallocate(threads);
        return traced(error);
    }
    // The count covers entering and waiting threads together, in that order in the array.
    info->waiter_count = waiting;
    // This is the same block as before, whose entries are now global references; it passes to the
    // agent.
    info->waiters = reinterpret_cast<jthread*>(threads);
    return traced(JVMDI_ERROR_NONE);
}

// ---- Fields ----

jvmdiError JNICALL GetFieldName(jclass clazz, jfieldID field, char** name, char** signature) {
    TRACE_FUNCTION(jvmdiGetFieldName, clazz, field);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!name || !signature) return traced(JVMDI_ERROR_NULL_POINTER);
    // A null id is reported as an invalid field here, whereas the two field queries below report a
    // null pointer.
    if (!field) return traced(JVMDI_ERROR_INVALID_FIELDID);
    // The field id alone leads to the block; the class argument is only traced.
    const FieldBlock* block = fieldBlockOf(field);
    if (const jvmdiError error = copyText(block->name, name); error != JVMDI_ERROR_NONE) return traced(error);
    // The name and the signature are two separate blocks, each for the agent to give back.
    return traced(copyText(block->signature, signature));
}

// Shared by the field and method queries. It needs an attached thread, because the global
// reference is made through its ExecEnv.
jvmdiError declaringClass(ClassBlock* clazz, jclass* result) {
    ExecEnv* ee = caller();
    if (!ee) return JVMDI_ERROR_UNATTACHED_THREAD;
    *result = static_cast<jclass>(globalRef(ee, clazz->asObject()));
    return *result ? JVMDI_ERROR_NONE : JVMDI_ERROR_OUT_OF_MEMORY;
}

jvmdiError JNICALL GetFieldDeclaringClass(jclass clazz, jfieldID field, jclass* result) {
    TRACE_FUNCTION(jvmdiGetFieldDeclaringClass, clazz, field);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!field || !result) return traced(JVMDI_ERROR_NULL_POINTER);
    // The class is taken from the field's own block, so an inherited field asked about through a
    // subclass still gives the class that declares it.
    return traced(declaringClass(fieldBlockOf(field)->clazz, result));
}

// The answer is the access word of the field block, passed on without masking.
jvmdiError JNICALL GetFieldModifiers(jclass clazz, jfieldID field, jint* modifiers) {
    TRACE_FUNCTION(jvmdiGetFieldModifiers, clazz, field);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!field || !modifiers) return traced(JVMDI_ERROR_NULL_POINTER);
    *modifiers = fieldBlockOf(field)->access;
    return traced(JVMDI_ERROR_NONE);
}

// Answers without checking the mode or writing a result, so the error code is all that a caller
// may use.
jvmdiError JNICALL IsFieldSynthetic(jclass clazz, jfieldID field, jboolean*) {
    TRACE_FUNCTION(jvmdiIsFieldSynthetic, clazz, field);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}

// ---- Methods ----

jvmdiError JNICALL GetMethodName(jclass clazz, jmethodID method, char** name, char** signature) {
    TRACE_FUNCTION(jvmdiGetMethodName, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!name || !signature) return traced(JVMDI_ERROR_NULL_POINTER);
    // As with field names, a null id has its own error code here, while the other method queries
    // report a null pointer.
    if (!method) return traced(JVMDI_ERROR_INVALID_METHODID);
    const MethodBlock* block = methodBlockOf(method);
    if (const jvmdiError error = copyText(block->name, name); error != JVMDI_ERROR_NONE) return traced(error);
    return traced(copyText(block->signature, signature));
}

jvmdiError JNICALL GetMethodDeclaringClass(jclass clazz, jmethodID method, jclass* result) {
    TRACE_FUNCTION(jvmdiGetMethodDeclaringClass, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!method || !result) return traced(JVMDI_ERROR_NULL_POINTER);
    // The class argument plays no part in this either; the method block names its declaring class.
    return traced(declaringClass(methodBlockOf(method)->clazz, result));
}

// The queries that answer one number of the method block.
template <auto Member>
jvmdiError methodNumber(jmethodID method, jint* result) {
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return error;
    // One test covers the id and the result pointer, so neither case reaches the block or writes a
    // result.
    if (!method || !result) return JVMDI_ERROR_NULL_POINTER;
    *result = methodBlockOf(method)->*Member;
    return JVMDI_ERROR_NONE;
}

jvmdiError JNICALL GetMethodModifiers(jclass clazz, jmethodID method, jint* result) {
    TRACE_FUNCTION(jvmdiGetMethodModifiers, clazz, method);
    // The member pointer is a template argument, so this instantiation reads exactly one field,
    // which is converted to jint on assignment.
    return traced(methodNumber<&MethodBlock::access>(method, result));
}
jvmdiError JNICALL GetMaxStack(jclass clazz, jmethodID method, jint* result) {
    TRACE_FUNCTION(jvmdiGetMaxStack, clazz, method);
    // Adding another such query takes only a new member pointer; the checks and their order come
    // with methodNumber.
    return traced(methodNumber<&MethodBlock::maxStack>(method, result));
}
jvmdiError JNICALL GetMaxLocals(jclass clazz, jmethodID method, jint* result) {
    TRACE_FUNCTION(jvmdiGetMaxLocals, clazz, method);
    return traced(methodNumber<&MethodBlock::maxLocals>(method, result));
}
jvmdiError JNICALL GetArgumentsSize(jclass clazz, jmethodID method, jint* result) {
    TRACE_FUNCTION(jvmdiGetArgumentsSize, clazz, method);
    // The size is the stored argsSize, not a count worked out from the signature.
    return traced(methodNumber<&MethodBlock::argsSize>(method, result));
}

jvmdiError JNICALL GetLineNumberTable(jclass clazz, jmethodID method, jint* count, JVMDI_line_number_entry** table) {
    TRACE_FUNCTION(jvmdiGetLineNumberTable, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !table || !method) return traced(JVMDI_ERROR_NULL_POINTER);
    const MethodBlock* block = methodBlockOf(method);
    // A missing table and an empty one get the same answer, so the allocation below is made for at
    // least one entry.
    if (!block->lineNumbers || block->lineNumberCount == 0) return traced(JVMDI_ERROR_ABSENT_INFORMATION);
    JVMDI_line_number_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->lineNumberCount, &entries); error != 0) return traced(error);
    *count = static_cast<jint>(block->lineNumberCount);
    for (uint32_t i = 0; i < block->lineNumberCount; i++) {
        entries[i].start_location = block->lineNumbers[i].startPc;
        entries[i].line_number = block->lineNumbers[i].line;
    }
    *table = entries;
    return traced(JVMDI_ERROR_NONE);
}

// Both ends are inclusive. Code of 5 bytes gives 0 and 4, and a method without code gives 0 and
// -1, so an end below the start marks the absence of code. The length is widened to jlocation
// before 1 is taken off.
jvmdiError JNICALL GetMethodLocation(jclass clazz, jmethodID method, jlocation* start, jlocation* end) {
    TRACE_FUNCTION(jvmdiGetMethodLocation, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!start || !end || !method) return traced(JVMDI_ERROR_NULL_POINTER);
    const MethodBlock* block = methodBlockOf(method);
    *start = 0;
    *end = block->code ? static_cast<jlocation>(block->codeLength) - 1 : -1;
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL GetLocalVariableTable(jclass clazz, jmethodID method, jint* count,
                                         JVMDI_local_variable_entry** table) {
    TRACE_FUNCTION(jvmdiGetLocalVariableTable, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !table || !method) return traced(JVMDI_ERROR_NULL_POINTER);
    const MethodBlock* block = methodBlockOf(method);
    // The names and signatures below are read through the class's constant pool, so a method block
    // without a class cannot be answered.
    if (!block->clazz) return traced(JVMDI_ERROR_INVALID_CLASS);
    if (!block->localVariables || block->localVariableCount == 0) return traced(JVMDI_ERROR_ABSENT_INFORMATION);
    JVMDI_local_variable_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->localVariableCount, &entries); error != 0) return traced(error);
    *count = static_cast<jint>(block->localVariableCount);
    // The variable entries store indexes, which have a meaning only in the pool of the declaring
    // class.
    const ConstantPool* pool = block->clazz->constantPool;
    for (uint32_t i = 0; i < block->localVariableCount; i++) {
        const LocalVariableEntry& local = block->localVariables[i];
        JVMDI_local_variable_entry& entry = entries[i];
        entry.start_location = local.startPc;
        entry.length = local.length;
        entry.slot = local.slot;
        // Each entry gets its own copies of both texts. For 3 variables, that makes 6 text blocks
        // besides the array, all for the agent to give back.
        if (const jvmdiError error = copyText(pool->utf8(local.nameIndex), &entry.name); error != 0) {
            return traced(error);
        }
        if (const jvmdiError error = copyText(pool->utf8(local.signatureIndex), &entry.signature); error != 0) {
            return traced(error);
        }
    }
    *table = entries;
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL GetExceptionHandlerTable(jclass clazz, jmethodID method, jint* count,
                                            JVMDI_exception_handler_entry** table) {
    TRACE_FUNCTION(jvmdiGetExceptionHandlerTable, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !table) return traced(JVMDI_ERROR_NULL_POINTER);
    ExecEnv* ee = caller();
    // The thread is tested between the result pointers and the method id, so an unattached caller
    // with a null method gets the unattached error.
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    if (!method) return traced(JVMDI_ERROR_NULL_POINTER);
    MethodBlock* block = methodBlockOf(method);
    if (!block->clazz) return traced(JVMDI_ERROR_INVALID_CLASS);
    // A method without handlers reports absent information rather than an empty table.
    if (!block->handlers || block->handlerCount == 0) return traced(JVMDI_ERROR_ABSENT_INFORMATION);
    JVMDI_exception_handler_entry* entries = nullptr;
    if (const jvmdiError error = allocateArray(block->handlerCount, &entries); error != 0) return traced(error);
    *count = block->handlerCount;
    *table = entries;
    for (uint16_t i = 0; i < block->handlerCount; i++) {
        const ExceptionHandlerEntry& handler = block->handlers[i];
        // The locations are copied as the block holds them. By the class file format the end is
        // exclusive: a range from 4 to 10 covers bytes 4 to 9.
        entries[i].start_location = handler.startPc;
        entries[i].end_location = handler.endPc;
        entries[i].handler_location = handler.handlerPc;
        // The field is set before the test below, so that an entry which skips resolution still
        // holds a defined value.
        entries[i].exception = nullptr;
        // In the class file format a catch type of 0 means that the handler takes any exception,
        // as for finally. Index 0 is no valid constant and must not reach the resolver.
        if (handler.catchType == 0) continue;
        // A catch type that does not resolve also ends as null, so null alone does not prove a
        // handler for everything; the exception left pending tells the two apart.
        if (const jvmdiError error =
                jvmdiResolveClassConstant(ee, block->clazz, handler.catchType, &entries[i].exception);
            error != 0) {
            return traced(error);
        }
    }
    return traced(JVMDI_ERROR_NONE);
}

jvmdiError JNICALL GetThrownExceptions(jclass clazz, jmethodID method, jint* count, jclass** exceptions) {
    TRACE_FUNCTION(jvmdiGetThrownExceptions, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!count || !exceptions) return traced(JVMDI_ERROR_NULL_POINTER);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    if (!method) return traced(JVMDI_ERROR_NULL_POINTER);
    MethodBlock* block = methodBlockOf(method);
    if (!block->clazz) return traced(JVMDI_ERROR_INVALID_CLASS);
    jclass* result = nullptr;
    // No exceptions is no error here, unlike an empty handler table: the query goes on with a
    // count of 0 and the loop does not run.
    if (const jvmdiError error = allocateArray(block->exceptionCount, &result); error != 0) return traced(error);
    *count = block->exceptionCount;
    *exceptions = result;
    // The method's list holds constant pool indexes, resolved in order against the declaring
    // class.
    for (uint16_t i = 0; i < block->exceptionCount; i++) {
        if (const jvmdiError error = jvmdiResolveClassConstant(ee, block->clazz, block->exceptions[i], &result[i]);
            error != 0) {
            return traced(error);
        }
    }
    return traced(JVMDI_ERROR_NONE);
}

// Carries the state of one GetBytecodes call through the bag enumeration, which hands its visitor
// a single untyped argument. It owns nothing: the copy belongs to GetBytecodes, which also frees
// it on failure.
struct RestoredCode {
    ExecEnv* ee;
    const MethodBlock* method;
    // Has codeLength bytes and the same offsets as the method's code.
    jbyte* copy;
    // Starts as JVMDI_ERROR_NONE and is set by the visitor, since the visitor's own return value
    // does not reach GetBytecodes.
    jvmdiError error;
};

// Puts back, in the copy of a method's code, the opcode that a breakpoint inside that code keeps.
int jvmdiRestoreBreakpointVisitor(void* item, void* argument) {
    auto& restored = *static_cast<RestoredCode*>(argument);
    const uint8_t* pc = static_cast<const BreakpointItem*>(item)->pc;
    const uint8_t* code = restored.method->code;
    // The bag holds breakpoints of other methods too, and those are passed over. The range is half
    // open: for code at address 100 with length 10, addresses 100 to 109 belong to it.
    if (pc < code || pc >= code + restored.method->codeLength) return 1;
    const int opcode = jvmdiBreakpoint(restored.ee, pc, false);
    // Opcodes are 0 to 255, so a negative number can serve as the failure mark.
    if (opcode < 0) {
        restored.error = JVMDI_ERROR_INTERNAL;
        // The failure is reported as an error code, so an exception raised by the lookup is not
        // left pending on the agent's thread.
        jniEnvOf(restored.ee)->ExceptionClear();
        return 0;
    }
    // The distance from the start of the code is the index in the copy. The cast keeps the bits:
    // opcode 177 is stored as -79 in a signed jbyte.
    restored.copy[pc - code] = static_cast<jbyte>(opcode);
    return 1;
}

// The code as the class file had it: every breakpoint's byte holds the opcode that the breakpoint keeps.
jvmdiError JNICALL GetBytecodes(jclass clazz, jmethodID method, jint* count, jbyte** bytecodes) {
    TRACE_FUNCTION(jvmdiGetBytecodes, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    ExecEnv* ee = caller();
    if (!ee) return traced(JVMDI_ERROR_UNATTACHED_THREAD);
    if (!method || !count || !bytecodes) return traced(JVMDI_ERROR_NULL_POINTER);
    const MethodBlock* block = methodBlockOf(method);
    jbyte* copy = nullptr;
    // The memory is obtained before the lock is taken, so the locked section only copies and
    // restores.
    if (const jvmdiError error = allocateArray(block->codeLength, &copy); error != JVMDI_ERROR_NONE) {
        return traced(error);
    }
    // This runs before the breakpoint bag is enumerated. Any failure is reported as lack of
    // memory, whatever code came back.
    if (jvmdiInitialize() != JVMDI_ERROR_NONE) {
        deallocate(copy);
        return traced(JVMDI_ERROR_OUT_OF_MEMORY);
    }
    RestoredCode restored{ee, block, copy, JVMDI_ERROR_NONE};
    {
        // One hold of the lock covers both steps. If a breakpoint were cleared between them, its
        // opcode would stay in the copy with no item left to restore it from.
        const BinclassLock lock;
        std::memcpy(copy, block->code, block->codeLength);
        bagEnumerate(breakpoints, jvmdiRestoreBreakpointVisitor, &restored);
    }
    // The outputs are written only after this test, so a copy with an unrestored breakpoint is
    // freed and never reaches the agent.
    if (restored.error != JVMDI_ERROR_NONE) {
        deallocate(copy);
        return traced(restored.error);
    }
    *bytecodes = copy;
    *count = block->codeLength;
    return traced(JVMDI_ERROR_NONE);
}

// Answers from the method block's own flag, after one test for both pointers.
jvmdiError JNICALL IsMethodNative(jclass clazz, jmethodID method, jboolean* result) {
    TRACE_FUNCTION(jvmdiIsMethodNative, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!method || !result) return traced(JVMDI_ERROR_NULL_POINTER);
    *result = methodBlockOf(method)->isNative();
    return traced(JVMDI_ERROR_NONE);
}

// Like its counterpart for fields, this neither checks the mode nor writes a result.
jvmdiError JNICALL IsMethodSynthetic(jclass clazz, jmethodID method, jboolean*) {
    TRACE_FUNCTION(jvmdiIsMethodSynthetic, clazz, method);
    return traced(JVMDI_ERROR_NOT_IMPLEMENTED);
}

// The answer is false for whatever method is passed, and the id is not looked at, so a null id
// succeeds as well.
jvmdiError JNICALL IsMethodObsolete(jclass clazz, jmethodID method, jboolean* result) {
    TRACE_FUNCTION(jvmdiIsMethodObsolete, clazz, method);
    if (const jvmdiError error = checkMode(); error != JVMDI_ERROR_NONE) return traced(error);
    if (!result) return traced(JVMDI_ERROR_NULL_POINTER);
    *result = JNI_FALSE;
    return traced(JVMDI_ERROR_NONE);
}

}  // namespace

namespace jvmdi {

// The query functions have internal linkage, so this is how they become reachable from outside.
// Slots are assigned by name, so the order of the lines does not matter, and slots not named here
// keep what the table already held.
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
    // Queries that are not implemented are installed as well, so an agent that calls one gets an
    // error code instead of calling through an unfilled slot.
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
