// The native methods of sun/misc/Unsafe. The caller is trusted with offsets and addresses, of which only the low word
// counts. An offset is measured from the reference, or from the base that staticFieldBase answers.
#include "core/export_support.h"
#include "support/host_memory.h"

#define UNSAFE_NATIVE(Result) extern "C" JNIEXPORT Result JNICALL

namespace {

// Turns a Java long into a pointer. The cast to `uintptr_t` drops whatever does not fit a machine
// word; without a type argument the result is a `void*` for the block functions.
template <typename Value = void>
Value* at(jlong address) {
    return pointerTo<Value>(static_cast<uintptr_t>(address));
}

// The offset counts from the start of the object, header included, which is why the offsets handed
// to Java contain `sizeof(Object)`.
template <typename Value>
Value* at(const Object* holder, jlong offset) {
    return at<Value>(addressOf(holder) + offset);
}

jlong asJavaAddress(const void* address) { return addressOf(address); }

// Raw addresses need not be aligned.
template <typename Value>
Value load(const Value* address) {
    // A memcpy into a local works at any alignment, where reading through the pointer would be
    // undefined for an odd address.
    Value value;
    memcpy(&value, address, sizeof(value));
    return value;
}

template <typename Value>
void store(Value* address, Value value) {
    memcpy(address, &value, sizeof(value));
}

// A null object leaves the exception pending and answers zero, so the value alone does not tell
// failure from a stored zero.
template <typename Value>
Value getFromObject(JNIEnv* env, jobject object, jlong offset, const char* nullMessage) {
    Object* holder = requireObject(eeGetFromJNIEnv(env), object, nullMessage);
    if (!holder) return Value();
    Value value = load(at<Value>(holder, offset));
    // Only a computed address is used for the load, so the holder is kept reachable until the load
    // is done.
    keepAlive(holder);
    return value;
}

// Static storage is no object, and has no header to ask.
bool isArray(ExecEnv* ee, const Object* holder) { return jvm.st.stIsValidObject(ee, holder) && holder->isArray(); }

// Only array elements are narrower than a word: bytecode loads the whole word of a field.
template <typename Value>
void putIntoObject(JNIEnv* env, jobject object, jlong offset, Value value, const char* nullMessage) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* holder = requireObject(ee, object, nullMessage);
    if (!holder) return;
    // A byte of -1 put into a field is widened to the int -1 and fills all four bytes; a char of
    // 0xFFFF becomes 0x0000FFFF. In an array the same widening would overwrite the neighbouring
    // elements, so there only the element's own width is stored.
    if (sizeof(Value) < sizeof(jint) && !isArray(ee, holder)) {
        store<jint>(at<jint>(holder, offset), value);
    } else {
        store(at<Value>(holder, offset), value);
    }
    keepAlive(holder);
}

// True means go on; false means that an IllegalArgumentException is pending and the caller must
// return at once. Zero passes, and callers deal with it themselves.
bool checkSize(JNIEnv* env, jlong size, const char* message) {
    if (size < 0) return raiseIllegalArgument(eeGetFromJNIEnv(env), message);
    return true;
}

// A failure leaves the old block as it was.
jlong resizeBlock(JNIEnv* env, void* block, jlong size, const char* failureMessage) {
    // Size 0 frees the block, if there is one, and answers 0 with no exception. An allocation of 0
    // bytes is thus a null address that can be freed or resized later.
    if (size == 0) {
        if (block) sysFree(block);
        return 0;
    }
    // A larger size would be cut to its low word where `size_t` has 32 bits: a request for
    // 4294967312 bytes would yield a block of 16. It is treated as a failed allocation instead.
    void* resized = size > UINT32_MAX ? nullptr : block ? sysRealloc(block, size) : sysMalloc(size);
    if (!resized) return raiseOutOfMemory(eeGetFromJNIEnv(env), failureMessage);
    return asJavaAddress(resized);
}

// Null means that an exception is pending for a null `field`, so callers answer 0 or null without
// raising another.
FieldBlock* requireField(ExecEnv* ee, jobject field, const char* nullMessage) {
    Object* reflected = requireObject(ee, field, nullMessage);
    return reflected ? jvm.cl.clFromReflectedField(ee, reflected) : nullptr;
}

// The base comes from the class's context, not from the field, so all static fields of a class
// share it within one context.
void* staticBaseOf(ExecEnv* ee, const FieldBlock* field) { return contextOf(ee, field->clazz).statics; }

// `message` serves only for a class that is no array; a null class is reported by requireClass.
ClassBlock* requireArrayClass(ExecEnv* ee, jclass cls, const char* message) {
    ClassBlock* clazz = requireClass(ee, cls);
    if (clazz && !clazz->isArray()) return raiseException(ee, kInvalidClassException, message);
    return clazz;
}

jclass ciDefineClassFromUnsafe(JNIEnv* env, jstring name, jbyteArray bytes, jint offset, jint length, jobject loader,
                               jobject domain) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    if (!requireObject(ee, bytes, "JVMCI052: defineClass")) return nullptr;
    // The length is tested before it sizes the buffer. The offset is left to GetByteArrayRegion.
    if (length < 0) return raiseException(ee, kIndexOutOfBoundsException, "JVMCI053: defineClass");
    auto classFile = HostPtr<jbyte>::zeroed(length);
    if (!classFile) return raiseOutOfMemory(ee, "JVMCI054: defineClass");
    env->GetByteArrayRegion(bytes, offset, length, classFile.get());
    // A range outside the array, such as 4 bytes from offset 8 of 10, leaves an exception pending
    // and the buffer unfilled. Without this return the zeroed bytes would be parsed as a class.
    if (ee->exceptionPending) return nullptr;
    return KyxJVM_DefineClass(env, name, loader, classFile.get(), length, domain, nullptr, nullptr, 0);
}

}  // namespace

// clang-format off
#define UNSAFE_NUMBER_TYPES(TYPE) \
    TYPE(Byte, jbyte, "B", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    TYPE(Short, jshort, "S", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    TYPE(Char, jchar, "C", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    TYPE(Int, jint, "I", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    TYPE(Long, jlong, "J", "JVMCI064:unsafe getLong", "JVMCI065: unsafe putLong") \
    TYPE(Float, jfloat, "F", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    TYPE(Double, jdouble, "D", "JVMCI066:unsafe getDouble", "JVMCI067: unsafe putDouble")

// Boolean stands apart because it has accessors for objects but none for raw addresses, which use
// the number types alone.
#define UNSAFE_PRIMITIVE_TYPES(TYPE) \
    TYPE(Boolean, jboolean, "Z", "JVMCI043:unsafe get/set", "JVMCI044: unsafe get/set") \
    UNSAFE_NUMBER_TYPES(TYPE)

// Each row of the type lists becomes one getter and one setter. Both message texts concern a null
// object; the signature is used only later, by the registration table.
#define DEFINE_OBJECT_ACCESSORS(Name, Value, signature, nullOnGet, nullOnPut) \
    UNSAFE_NATIVE(Value) Unsafe_Get##Name(JNIEnv* env, jobject, jobject object, jlong offset) { \
        return getFromObject<Value>(env, object, offset, nullOnGet); \
    } \
    UNSAFE_NATIVE(void) Unsafe_Put##Name(JNIEnv* env, jobject, jobject object, jlong offset, Value value) { \
        putIntoObject(env, object, offset, value, nullOnPut); \
    }

// No null check and no exception here: the address is used as given, and the variadic part
// swallows the signature and messages of the row.
#define DEFINE_ADDRESS_ACCESSORS(Name, Value, ...) \
    UNSAFE_NATIVE(Value) Unsafe_GetNative##Name(JNIEnv*, jobject, jlong address) { return load(at<Value>(address)); } \
    UNSAFE_NATIVE(void) Unsafe_PutNative##Name(JNIEnv*, jobject, jlong address, Value value) { \
        store(at<Value>(address), value); \
    }

UNSAFE_PRIMITIVE_TYPES(DEFINE_OBJECT_ACCESSORS)
UNSAFE_NUMBER_TYPES(DEFINE_ADDRESS_ACCESSORS)

UNSAFE_NATIVE(jobject) Unsafe_GetObject(JNIEnv* env, jobject, jobject object, jlong offset) {
    // The slot holds a raw object pointer, which must be wrapped in a local reference before it
    // goes back through JNI.
    return newLocalRef(eeGetFromJNIEnv(env), getFromObject<Object*>(env, object, offset, "JVMCI041: unsafe get/set"));
}

UNSAFE_NATIVE(void) Unsafe_PutObject(JNIEnv* env, jobject, jobject object, jlong offset, jobject value) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* holder = requireObject(ee, object, "JVMCI042: unsafe get/set");
    // A reference goes through storeReference, which gets the holder as well as the slot; the
    // plain store of putIntoObject would bypass the collector's barrier.
    if (holder) storeReference(ee, holder, at<Object*>(holder, offset), objectOf(value));
    keepAlive(holder);
}

// Reads one machine word as unsigned, so on a 32-bit machine 0xFFFFFFF0 arrives in Java as
// 4294967280, not as -16.
UNSAFE_NATIVE(jlong) Unsafe_GetNativeAddress(JNIEnv*, jobject, jlong address) { return load(at<uintptr_t>(address)); }

UNSAFE_NATIVE(void) Unsafe_PutNativeAddress(JNIEnv*, jobject, jlong address, jlong value) {
    // The long is narrowed to a machine word, so that the store does not touch the word behind it.
    store<uintptr_t>(at<uintptr_t>(address), value);
}

UNSAFE_NATIVE(jlong) Unsafe_AllocateMemory(JNIEnv* env, jobject, jlong size) {
    if (!checkSize(env, size, "JVMCI045: Illegal size passed to allocateMemory")) return 0;
    return resizeBlock(env, nullptr, size, "JVMCI046: allocateMemory failed");
}

// Address 0 makes this a fresh allocation, and size 0 makes it a free that answers 0. On failure
// the old address stays valid and still belongs to the caller.
UNSAFE_NATIVE(jlong) Unsafe_ReallocateMemory(JNIEnv* env, jobject, jlong address, jlong size) {
    if (!checkSize(env, size, "JVMCI047: Illegal size passed to reallocateMemory")) return 0;
    return resizeBlock(env, at(address), size, "JVMCI048: reallocateMemory failed");
}

UNSAFE_NATIVE(void) Unsafe_FreeMemory(JNIEnv*, jobject, jlong address) {
    if (at(address)) sysFree(at(address));
}

UNSAFE_NATIVE(void) Unsafe_SetMemory(JNIEnv* env, jobject, jlong address, jlong size, jbyte value) {
    // A size of 0 returns without using the address, which may then be anything, null included.
    if (checkSize(env, size, "JVMCI050: Illegal size passed to setMemory") && size > 0) memset(at(address), value, size);
}

UNSAFE_NATIVE(void) Unsafe_CopyMemory(JNIEnv* env, jobject, jlong source, jlong target, jlong size) {
    if (!checkSize(env, size, "JVMCI049: Illegal size passed to copyMemory")) return;
    // Source and target may overlap, which memcpy would not allow.
    if (size > 0) memmove(at(target), at(source), size);
}

UNSAFE_NATIVE(jlong) Unsafe_ObjectFieldOffset(JNIEnv* env, jobject, jobject field) {
    FieldBlock* block = requireField(eeGetFromJNIEnv(env), field, "JVMCI091: Null field passed to objectFieldOffset");
    // `location` counts from the end of the header, while accessors count from the start of the
    // object. A field at location 8 gets the offset `sizeof(Object) + 8`.
    return block ? sizeof(Object) + block->location : 0;
}

UNSAFE_NATIVE(jlong) Unsafe_StaticFieldOffset(JNIEnv* env, jobject, jobject field) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    FieldBlock* block = requireField(ee, field, "JVMCI051: Null field passed to staticFieldOffset");
    // The distance is taken as signed, so a field that lies 16 bytes below the base has the offset
    // -16. It has a meaning only together with the base of the same field.
    return block ? static_cast<jint>(addressOf(staticAddress(ee, block)) - addressOf(staticBaseOf(ee, block))) : 0;
}

UNSAFE_NATIVE(jobject) Unsafe_StaticFieldBase(JNIEnv* env, jobject, jobject field) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    FieldBlock* block = requireField(ee, field, "JVMCI058: Unsafe_StaticFieldBase");
    // The static storage is passed off as an object so that Java can hand it back to the accessors
    // with an offset. It has no header, which is why isArray first asks whether the holder is an
    // object.
    return block ? newLocalRef(ee, static_cast<Object*>(staticBaseOf(ee, block))) : nullptr;
}

UNSAFE_NATIVE(void) Unsafe_EnsureClassInitialized(JNIEnv* env, jobject, jclass cls) {
    ExecEnv* ee = eeGetFromJNIEnv(env);
    ClassBlock* clazz = requireClass(ee, cls, "JVMCI059: Unsafe_EnsureClassInitialized");
    // A class that needs no initialization skips the call. An exception from the initializer stays
    // pending for the Java caller.
    if (clazz && needsInitialization(ee, clazz)) jvm.cl.clInitClass(ee, clazz);
}

UNSAFE_NATIVE(jint) Unsafe_ArrayBaseOffset(JNIEnv* env, jobject, jclass cls) {
    // Elements follow the header directly, so the answer is the same for every array class; 0
    // means that an exception is pending.
    return requireArrayClass(eeGetFromJNIEnv(env), cls, "JVMCI060: Unsafe_ArrayBaseOffset") ? sizeof(Object) : 0;
}

// Elements narrower than a word have the scale 0.
UNSAFE_NATIVE(jint) Unsafe_ArrayIndexScale(JNIEnv* env, jobject, jclass cls) {
    ClassBlock* clazz = requireArrayClass(eeGetFromJNIEnv(env), cls, "JVMCI061: Unsafe_ArrayIndexScale");
    if (!clazz) return 0;
    // The second character of an array class's name tells its element type: `[I` gives the
    // primitive int, while `[Ljava/lang/String;` and `[[I` give no primitive and count as
    // references.
    ClassBlock* primitive = jvm.cl.classes.primitives.ofSignature(clazz->name[1]);
    size_t size = primitive ? primitive->primitiveInfo.elementSize : sizeof(Object*);
    // A `long[]` answers 8 and an `int[]` 4, but a `byte[]` answers 0, the same value as after an
    // exception.
    return size >= sizeof(jint) ? size : 0;
}

// The width that getAddress and putAddress read and write.
UNSAFE_NATIVE(jint) Unsafe_AddressSize(JNIEnv*, jobject) { return sizeof(void*); }

UNSAFE_NATIVE(jint) Unsafe_PageSize(JNIEnv*, jobject) { return vhGetSystemInfo()->pageSize; }

UNSAFE_NATIVE(jclass) Unsafe_DefineClass0(JNIEnv* env, jobject, jstring name, jbyteArray bytes, jint offset,
                                          jint length) {
    // This form names no loader, so the class gets the loader and protection domain of the calling
    // class. Without a caller both are null.
    jclass caller = JVM_GetCallerClass(env, 1);
    jobject loader = caller ? JVM_GetClassLoader(env, caller) : nullptr;
    jobject domain = caller ? JVM_GetProtectionDomain(env, caller) : nullptr;
    return ciDefineClassFromUnsafe(env, name, bytes, offset, length, loader, domain);
}

UNSAFE_NATIVE(jclass) Unsafe_DefineClass1(JNIEnv* env, jobject, jstring name, jbyteArray bytes, jint offset,
                                          jint length, jobject loader, jobject domain) {
    return ciDefineClassFromUnsafe(env, name, bytes, offset, length, loader, domain);
}

// JNI takes a null argument for a fatal mistake, so these four test for it first.
UNSAFE_NATIVE(jobject) Unsafe_AllocateInstance(JNIEnv* env, jobject, jclass cls) {
    // AllocObject runs no constructor, so the fields of the new object hold their default values.
    return requireClass(eeGetFromJNIEnv(env), cls) ? env->AllocObject(cls) : nullptr;
}

UNSAFE_NATIVE(void) Unsafe_MonitorEnter(JNIEnv* env, jobject, jobject object) {
    // The monitor stays held after the return, until a matching monitorExit.
    if (requireObject(eeGetFromJNIEnv(env), object)) env->MonitorEnter(object);
}

UNSAFE_NATIVE(void) Unsafe_MonitorExit(JNIEnv* env, jobject, jobject object) {
    if (requireObject(eeGetFromJNIEnv(env), object)) env->MonitorExit(object);
}

UNSAFE_NATIVE(void) Unsafe_ThrowException(JNIEnv* env, jobject, jthrowable throwable) {
    // Throw only makes the exception pending; it takes effect when this native method returns to
    // Java.
    if (requireObject(eeGetFromJNIEnv(env), throwable)) env->Throw(throwable);
}

// JNINativeMethod declares its texts as plain `char*`, hence the casts. The trailing comma lets
// the entries follow one another without separators.
#define NATIVE(name, signature, function) \
    {const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(Unsafe_##function)},

// Neighbouring literals join into the signature: for Int, `getInt` gets `(Ljava/lang/Object;J)I`
// and `putInt` gets `(Ljava/lang/Object;JI)V`.
#define OBJECT_ACCESSORS(Name, Value, signature, ...) \
    NATIVE("get" #Name, "(Ljava/lang/Object;J)" signature, Get##Name) \
    NATIVE("put" #Name, "(Ljava/lang/Object;J" signature ")V", Put##Name)

// The Java names equal those of the object accessors; only the signature separates the overloads,
// `(J)I` here for `getInt`.
#define ADDRESS_ACCESSORS(Name, Value, signature, ...) \
    NATIVE("get" #Name, "(J)" signature, GetNative##Name) \
    NATIVE("put" #Name, "(J" signature ")V", PutNative##Name)

jint JVM_RegisterUnsafeMethods(JNIEnv* env, jclass unsafeClass) {
    static const JNINativeMethod kNatives[] = {
        OBJECT_ACCESSORS(Object, jobject, "Ljava/lang/Object;")
        UNSAFE_PRIMITIVE_TYPES(OBJECT_ACCESSORS)
        UNSAFE_NUMBER_TYPES(ADDRESS_ACCESSORS)
        ADDRESS_ACCESSORS(Address, jlong, "J")
        NATIVE("allocateMemory", "(J)J", AllocateMemory)
        NATIVE("reallocateMemory", "(JJ)J", ReallocateMemory)
        NATIVE("setMemory", "(JJB)V", SetMemory)
        NATIVE("copyMemory", "(JJJ)V", CopyMemory)
        NATIVE("freeMemory", "(J)V", FreeMemory)
        NATIVE("staticFieldOffset", "(Ljava/lang/reflect/Field;)J", StaticFieldOffset)
        NATIVE("objectFieldOffset", "(Ljava/lang/reflect/Field;)J", ObjectFieldOffset)
        NATIVE("staticFieldBase", "(Ljava/lang/reflect/Field;)Ljava/lang/Object;", StaticFieldBase)
        NATIVE("ensureClassInitialized", "(Ljava/lang/Class;)V", EnsureClassInitialized)
        NATIVE("arrayBaseOffset", "(Ljava/lang/Class;)I", ArrayBaseOffset)
        NATIVE("arrayIndexScale", "(Ljava/lang/Class;)I", ArrayIndexScale)
        NATIVE("addressSize", "()I", AddressSize)
        NATIVE("pageSize", "()I", PageSize)
        NATIVE("defineClass", "(Ljava/lang/String;[BII)Ljava/lang/Class;", DefineClass0)
        NATIVE("defineClass",
               "(Ljava/lang/String;[BIILjava/lang/ClassLoader;Ljava/security/ProtectionDomain;)Ljava/lang/Class;",
               DefineClass1)
        NATIVE("allocateInstance", "(Ljava/lang/Class;)Ljava/lang/Object;", AllocateInstance)
        NATIVE("monitorEnter", "(Ljava/lang/Object;)V", MonitorEnter)
        NATIVE("monitorExit", "(Ljava/lang/Object;)V", MonitorExit)
        NATIVE("throwException", "(Ljava/lang/Throwable;)V", ThrowException)
    };
    // 18 object accessors (Object and eight primitives), 16 address accessors (seven numbers and
    // Address) and 19 single methods. A row added to a type list changes the sum, and this number
    // must follow.
    static_assert(std::size(kNatives) == 53);
    // Zero means success; a negative answer means that the methods were not registered.
    return env->RegisterNatives(unsafeClass, kNatives, std::size(kNatives));
}
// clang-format on
