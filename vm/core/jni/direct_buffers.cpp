// The one-time look-up of the class library's direct buffers.

#include "shared_routines.h"

namespace jni {
namespace {

// Finds the direct buffer classes and members once and shares the result among all threads. The
// first caller to move `setUp` from kUnclaimed to kClaimed does the work, while others yield until
// it stores kReady or kFailed. Both outcomes are final, so a failed look-up is not tried again.
enum SetUp : uint32_t { kUnclaimed, kClaimed, kReady, kFailed };

uint32_t setUp = kUnclaimed;
DirectBufferSupport support;  // complete before `setUp` says so

// Answers a global reference, which is never deleted.
jclass jniFindClassBySystemLoader(JNIEnv* env, const char* name) {
    const JniBracket bracket(env);
    ExecEnv* ee = bracket.ee();
    ClassBlock* clazz = jvm.cl.clFindClassFromClassLoader(ee, name, nullptr, true, jvm.cl.clGetSystemClassLoader(ee),
                                                          jvm.xe.xeGetCallerClass(ee, 0), true);
    jclass local = newLocalRef(ee, clazz);
    if (!local) return nullptr;
    // Runs after the return value has been computed, so the global reference is made while the
    // local one still exists.
    ScopeExit deleteLocal([&] { jniPlainTable.DeleteLocalRef(env, local); });
    return static_cast<jclass>(jniPlainTable.NewGlobalRef(env, local));
}

bool jniInitDirectBufferClasses(JNIEnv* env) {
    // Each look-up runs only if the one before it succeeded, so a null class stops the chain.
    return (support.bufferClass = jniFindClassBySystemLoader(env, "java/nio/Buffer"))
           && (support.directBufferInterface = jniFindClassBySystemLoader(env, "sun/nio/ch/DirectBuffer"))
           && (support.directByteBufferClass = jniFindClassBySystemLoader(env, "java/nio/DirectByteBuffer"));
}

bool findMembers(JNIEnv* env) {
    const JNIFunctionTable& plain = jniPlainTable;
    support.constructor = plain.GetMethodID(env, support.directByteBufferClass, "<init>", "(JI)V");
    support.addressMethod = plain.GetMethodID(env, support.directBufferInterface, "address", "()J");
    support.capacityField = plain.GetFieldID(env, support.bufferClass, "capacity", "I");
    if (!support.constructor || !support.addressMethod || !support.capacityField) return false;

    support.addressField = plain.GetFieldID(env, support.bufferClass, "address", "J");
    // This field is optional. A failed GetFieldID leaves an exception pending, which must be
    // cleared before reporting success.
    if (!support.addressField) plain.ExceptionClear(env);
    return true;
}

}  // namespace

const DirectBufferSupport* jniInitDirectBufferSupport(JNIEnv* env) {
    if (loadAcquire(setUp) == kUnclaimed && vhCompareAndSwap(&setUp, kUnclaimed, kClaimed)) {
        // The release store publishes the filled `support`; the acquire loads below pair with it,
        // so a thread that sees kReady also sees every member.
        storeRelease(setUp, jniInitDirectBufferClasses(env) && findMembers(env) ? kReady : kFailed);
    }
    while (loadAcquire(setUp) == kClaimed) sysThreadYield();
    return loadAcquire(setUp) == kReady ? &support : nullptr;
}

}  // namespace jni
