// The system class loader, which the class library makes once, and again after each reset.
#include "loaders/loader_cache.h"

namespace {

constexpr char kLauncherClass[] = "sun/misc/Launcher";

bool fetchSystemLoader(ExecEnv* ee) {
    clData.systemClassLoader = pointerTo<Object>(
        jvm.xe.xeRunStaticMethod(ee, jvm.cl.classes.classLoader, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
    return !ee->exceptionPending;
}

// A null class has left its exception pending.
bool runStatic(ExecEnv* ee, ClassBlock* clazz, const char* name) {
    if (clazz) jvm.xe.xeRunStaticMethod(ee, clazz, name, "()V");
    return !ee->exceptionPending;
}

// The classes of the system class loader and of its ancestors are trusted.
bool trustSystemLoader(ExecEnv* ee) {
    for (Object* loader = clData.systemClassLoader; loader; loader = clParentOf(loader)) {
        LoaderShadow* shadow = clRequireShadow(ee, loader);
        if (!shadow) return false;
        shadow->flags |= LoaderShadow::kTrusted;
    }
    return true;
}

}  // namespace

Object* clGetSystemClassLoader(ExecEnv*) { return clData.systemClassLoader; }

int clInitSystemClassLoader(ExecEnv* ee) {
    TRACE_CALL(clInitSystemClassLoader);
    if (!fetchSystemLoader(ee)) return 0;
    if (!clData.systemClassLoader) return 1;
    if (!trustSystemLoader(ee)) return 0;
    return jvm.xm.xmIsResettable(ee) || promoteLoaderCaches(ee);
}

int clRemoveSystemClassLoader(ExecEnv* ee) {
    TRACE_CALL(clRemoveSystemClassLoader);
    clData.systemClassLoader = nullptr;
    return runStatic(ee, jvm.cl.classes.classLoader, "removeSystemClassLoader")
           && runStatic(ee, clFindSystemClass(ee, kLauncherClass, true), "removeSystemClassLoader")
           && clResetApplicationLoaders(ee);
}

int clReinitSystemClassLoader(ExecEnv* ee) {
    TRACE_CALL(clReinitSystemClassLoader);
    // The loader of the next use is trusted as the first one was.
    return runStatic(ee, clFindSystemClass(ee, kLauncherClass, true), "reinitializeSystemClassLoader")
           && fetchSystemLoader(ee) && trustSystemLoader(ee);
}
