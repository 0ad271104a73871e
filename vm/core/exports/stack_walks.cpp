// The questions that a security manager and the object streams ask about the calling thread's stack.
#include "frame_walk.h"

using ci::FrameWalk;

namespace {

bool ciIsPrivilegedFrame(const FrameWalk& frame) {
    const PrivilegedRecord* privilege = frame.privilege();
    return privilege && privilege->caller && privilege->caller->hasFlag(ClassBlock::kTrusted);
}

bool extends(ExecEnv* ee, ClassBlock* clazz, ClassBlock* base) { return base && jvm.cl.clIsSubclassOf(ee, clazz, base); }

bool runsBytecode(const FrameWalk& frame) { return !frame.method()->isNative() && frame.clazz(); }

struct UntrustedFrame {
    ClassBlock* clazz = nullptr;
    jint depth = -1;  // the trusted methods above it
};

// The newest method that is not trusted, unless trusted code has claimed privilege above it.
UntrustedFrame findUntrustedFrame(ExecEnv* ee) {
    jint depth = 0;
    for (FrameWalk frame(ee); frame && !ciIsPrivilegedFrame(frame); frame.next()) {
        if (frame.method()->isNative()) continue;
        if (!frame.method()->hasInternalFlag(MethodBlock::kTrusted)) return {frame.clazz(), depth};
        depth++;
    }
    return {};
}

template <typename Visitor>
void forEachContextClass(ExecEnv* ee, Visitor visit) {
    for (FrameWalk frame(ee); frame; frame.next()) {
        if (runsBytecode(frame) && frame.method() != jvm.cl.methods.methodInvoke &&
            !extends(ee, frame.clazz(), jvm.cl.classes.methodAccessorImpl)) {
            visit(frame.clazz());
        }
    }
}

// The newest class on the stack that has a loader; failing that, the oldest.
ClassBlock* findRequestingClass(ExecEnv* ee) {
    ClassBlock* clazz = nullptr;
    for (FrameWalk frame(ee); frame && !(clazz && loaderOf(ee, clazz)); frame.next()) {
        if (runsBytecode(frame)) clazz = frame.clazz();
    }
    return clazz;
}

}  // namespace

jclass JVM_GetCallerClass(JNIEnv* env, jint depth) {
    TRACE_FUNCTION(JVM_GetCallerClass, depth);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, jvm.xe.xeGetCallerClass(ee, depth)));
}

jclass JVM_CurrentLoadedClass(JNIEnv* env) {
    TRACE_FUNCTION(JVM_CurrentLoadedClass);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, findUntrustedFrame(ee).clazz));
}

jobject JVM_CurrentClassLoader(JNIEnv* env) {
    TRACE_FUNCTION(JVM_CurrentClassLoader);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    return traced(newLocalRef(ee, loaderOrNull(ee, findUntrustedFrame(ee).clazz)));
}

jint JVM_ClassLoaderDepth(JNIEnv* env) {
    TRACE_FUNCTION(JVM_ClassLoaderDepth);
    return traced(findUntrustedFrame(eeGetFromJNIEnv(env)).depth);
}

jint JVM_ClassDepth(JNIEnv* env, jstring name) {
    TRACE_FUNCTION(JVM_ClassDepth, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* nameString = requireObject(ee, name);
    if (!nameString) return 0;
    const char* interned = jvm.cl.clJavaString2UTF8Cached(ee, nameString, nullptr);
    jint depth = 0;
    for (FrameWalk frame(ee); frame; frame.next()) {
        if (!runsBytecode(frame)) continue;
        if (frame.clazz()->name == interned) return traced(depth);
        depth++;
    }
    return traced(-1);
}

jobjectArray JVM_GetClassContext(JNIEnv* env) {
    TRACE_FUNCTION(JVM_GetClassContext);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    int32_t count = 0;
    forEachContextClass(ee, [&](ClassBlock*) { count++; });
    Object* classes = newReferenceArray(ee, jvm.cl.classes.classClass, count);
    if (!classes) return raiseOutOfMemory(ee, "JVMCI016:OutOfMemoryError, stAllocArray failed");
    uint32_t index = 0;
    forEachContextClass(ee, [&](ClassBlock* clazz) { storeElement(ee, classes, index++, clazz->asObject()); });
    return traced(newLocalRef<jobjectArray>(ee, classes));
}

jobject JVM_LatestUserDefinedLoader(JNIEnv* env) {
    TRACE_FUNCTION(JVM_LatestUserDefinedLoader);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    for (FrameWalk frame(ee); frame; frame.next()) {
        Object* loader = runsBytecode(frame) ? loaderOf(ee, frame.clazz()) : nullptr;
        if (loader && !extends(ee, frame.clazz(), jvm.cl.classes.methodAccessorImpl) &&
            !extends(ee, frame.clazz(), jvm.cl.classes.constructorAccessorImpl)) {
            return traced(newLocalRef(ee, loader));
        }
    }
    return nullptr;
}

jclass JVM_LoadClass0(JNIEnv* env, jobject, jclass currentClass, jstring name) {
    TRACE_FUNCTION(JVM_LoadClass0, currentClass, name);
    ExecEnv* ee = eeGetFromJNIEnv(env);
    Object* nameString = requireObject(ee, name);
    if (!nameString) return nullptr;
    ClassBlock* requester = classBlockOf(currentClass);
    if (!requester) requester = findRequestingClass(ee);
    ClassBlock* found =
        jvm.cl.clFindClassFromClassLoader(ee, nullptr, nameString, true, loaderOrNull(ee, requester), requester, false);
    return traced(newLocalRef(ee, found));
}
