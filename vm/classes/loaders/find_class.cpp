// Which class a name means to a loader: the one in its cache, or else the one that the loader now comes up with.

#include "boot/boot_path.h"
#include "loaders/loader_cache.h"

namespace {

// One search, passed by reference so that a name converted along the way serves the later steps
// too. With a null name the cache is searched by the Java string instead.
struct Request {
    const char* name;    // interned; null until the name string has had to be converted
    Object* nameString;  // may be null when there is a name
    LoaderShadow* shadow;
    // May be null, and then nobody's access to the package is checked. Otherwise its protection
    // domain must be allowed to see the class.
    ClassBlock* requester;
    bool throwError;
};

// Reflection's accessor loaders leave every request to their parent.
LoaderShadow* initiatingShadow(ExecEnv* ee, Object* loader) {
    // A null result means that the shadow could not be had, and findClass gives up on it at once.
    LoaderShadow* shadow = clRequireShadow(ee, loader);
    if (!shadow || !shadow->hasFlag(LoaderShadow::kDelegating)) return shadow;
    return clRequireShadow(ee, clParentOf(loader));
}

// Null has two meanings here: the cache has no class, or the requester was refused it. Just the
// second leaves an exception pending, so callers that go on to load must test for that.
ClassBlock* lookUp(ExecEnv* ee, const Request& request) {
    return clLookupLoaderCache(ee, request.name, request.nameString, request.shadow, request.requester);
}

// A class without supertypes is still being defined. Once the loader's lock is ours, it may have been withdrawn.
ClassBlock* findInCache(ExecEnv* ee, const Request& request) {
    ClassBlock* clazz = lookUp(ee, request);
    if (!clazz || clazz->hasState(ClassBlock::kSupertypesResolved)) return clEnsureLinked(ee, clazz);
    // Taking the lock may mean waiting for Java code of another thread, so a thread that may not
    // run Java reports nothing found.
    if (!clMayRunJava(ee)) return nullptr;
    LoaderLock lock(ee, request.shadow->loader);
    return clEnsureLinked(ee, lookUp(ee, request));
}

// Does nothing if the name is there already, so it may be called at any stage. False means that
// the conversion gave no name.
bool convertName(ExecEnv* ee, Request& request) {
    if (!request.name) request.name = clJavaString2UTF8Cached(ee, request.nameString, nullptr);
    return request.name != nullptr;
}

// `name` must be interned, since the class that comes back is checked by comparing name pointers
// and not texts.
ClassBlock* callLoadClass(ExecEnv* ee, Object* loader, const char* name, Object* nameString) {
    // The slot is read from the receiver's own method table, so a loader's override of loadClass
    // is the one that runs.
    MethodBlock* loadClass = loader->methodTable->slots[jvm.cl.methods.loadClass->methodTableIndex];
    auto* clazz =
        pointerTo<ClassBlock>(jvm.xe.xeRunJavaMethod(ee, loader, nullptr, nullptr, loadClass, true, nameString));
    // The exception is tested before the result, which means nothing while one is pending.
    if (ee->exceptionPending) return nullptr;
    if (!clazz) return clRaiseClassNotFound(ee, name);
    // A primitive class would pass for a class that has its name.
    if (clazz->name != name || clazz->isPrimitive()) {
        return clRaiseFormatted(ee, kNoClassDefFoundError, "Bad class name (expect: %s, get: %s)", name, clazz->name);
    }
    return clazz;
}

// The request's name must have been converted by now. The loader's lock is held from the second
// look-up until the class is recorded, so a thread that wants the same name waits and then finds
// the class in the cache, without a second call of loadClass.
ClassBlock* clLoadClassWithLoader(ExecEnv* ee, const Request& request) {
    TRACE_CALL(clLoadClassWithLoader, request.name, request.shadow);
    Object* nameString = request.nameString ? request.nameString : clUTFClassName2JavaString(ee, request.name);
    if (!nameString) return nullptr;

    LoaderLock lock(ee, request.shadow->loader);
    // Another thread may have loaded the class between the caller's look-up and the moment this
    // lock was granted.
    ClassBlock* clazz = lookUp(ee, request);
    // A pending exception without a class is a refused access check. Asking the loader regardless
    // would run Java code on top of that exception.
    if (clazz || ee->exceptionPending) return clEnsureLinked(ee, clazz);

    clazz = clEnsureLinked(ee, callLoadClass(ee, request.shadow->loader, request.name, nameString));
    if (!clazz) return nullptr;
    // The loader holds on to the class before its cache names it, so that no failure leaves the cache with a class
    // that can be unloaded.
    bool recordedAlready = clLookupLoaderCache(ee, request.name, nullptr, request.shadow, nullptr) == clazz;
    // A class that loadClass got from a parent may be new to this cache and is registered first.
    // One that this loader has just defined can be in the cache already. The look-up above passes
    // no requester, so that an access check cannot hide the class from the comparison.
    if (!recordedAlready && !clRegisterClassWithLoader(ee, request.shadow, clazz)) return nullptr;
    Object* domain = request.requester ? contextOf(ee, request.requester).protectionDomain : nullptr;
    // Recording repeats the access check for a requester whose domain differs from the class's
    // own, so null is possible even after a successful load.
    return clRecordDefinedClass(ee, clazz, request.shadow, domain);
}

// For the machine's own needs, a class that its loader cannot find is an error.
void promoteToError(ExecEnv* ee, const char* name) {
    Object* exception = ee->pendingException;
    if (!exception) return;
    if (clIsInstanceOf(ee, exception, jvm.cl.classes.classNotFoundException)) {
        // The old exception is dropped first, so that the error raised next takes its place.
        ee->exceptionPending = 0;
        clRaiseNoClassDefFound(ee, name);
    } else {
        // Any other exception stays pending as it is.
        xeTerminateOnCOEMatch(ee, exception->methodTable->clazz->name);
    }
}

void printDependency(ExecEnv* ee, const char* name) {
    if (clData.verboseClassDependencies) jvm.xe.xeTraceClassDependency(ee, name);
}

ClassBlock* load(ExecEnv* ee, Request& request) {
    AsyncRequestsDeferred deferred(ee);
    // The cache look-up may have refused the requester. That answer is final and must not be
    // replaced by a load.
    if (ee->exceptionPending) return nullptr;
    if (!convertName(ee, request)) return clRaiseClassNotFound(ee, nullptr);
    printDependency(ee, request.name);

    // Array names such as "[I" or "[Ljava/lang/String;" are never passed to loadClass. The array
    // class is made from its element's class.
    if (request.name[0] == '[') {
        return clFindArrayClass(ee, request.name, request.shadow, request.requester, request.throwError);
    }
    if (!request.shadow->loader) return clLoadClassFromBootPath(ee, request.name);
    // Leaves no exception, so findClass goes on to report the class as missing.
    if (!clMayRunJava(ee)) return nullptr;

    ClassBlock* clazz = clLoadClassWithLoader(ee, request);
    if (ee->exceptionPending && request.throwError) promoteToError(ee, request.name);
    return clazz;
}

// Called when there is neither a class nor a pending exception. The result stands for null in the
// caller's return type.
Raised raiseMissing(ExecEnv* ee, const Request& request) {
    if (!request.throwError) return clRaiseClassNotFound(ee, request.name);
    if (!request.shadow->loader && std::strcmp(request.name, kNoClassDefFoundError) == 0) {
        // Only start-up asks before the class is loaded; it ends creation then, since there is no class library.
        jio_fprintf(stderr, "\nJVMCL058: Can't find class java.lang.NoClassDefFoundError.\n");
        // Nothing is raised, because raising this error would need the very class that is missing.
        return {};
    }
    return clRaiseNoClassDefFound(ee, request.name);
}

// The single body behind both public variants, which differ in nothing but whether the call is
// traced.
template <bool Traced>
ClassBlock* findClass(ExecEnv* ee, const char* name, Object* nameString, bool initialize, Object* loader,
                      ClassBlock* requester, bool throwError) {
    TRACE_CALL_IF(Traced, clFindClassFromClassLoader, name, nameString, loader, requester);
    Request request{nullptr, nameString, initiatingShadow(ee, loader), requester, throwError};
    if (!request.shadow) return nullptr;
    // Interning comes before the look-up because the caches compare names by address. A caller
    // that gives just a string skips it, and pays for the conversion only if the cache has no
    // answer.
    if (name && !(request.name = clIntern(ee, name))) {
        return clRaiseOutOfMemory(ee, "JVMCL032:OutOfMemoryError, clAddUTF8String failed");
    }

    ClassBlock* clazz = findInCache(ee, request);
    if (!clazz) clazz = load(ee, request);
    keepAlive(loader);  // and with it the shadow
    // An exception outweighs a class: even if one was found, the caller gets null.
    if (ee->exceptionPending) return nullptr;
    if (!clazz) return raiseMissing(ee, request);
    // Reads as (!initialize || initialised) ? clazz : nullptr. Without `initialize` the class is
    // returned as it is, and a failed initialisation gives null.
    return !initialize || clEnsureInitialized(ee, clazz) ? clazz : nullptr;
}

}  // namespace

ClassBlock* clFindClassFromClassLoader(ExecEnv* ee, const char* name, Object* nameString, bool initialize,
                                       Object* loader, ClassBlock* requester, bool throwError) {
    return findClass<false>(ee, name, nameString, initialize, loader, requester, throwError);
}

ClassBlock* clFindClassFromClassLoaderHighUse(ExecEnv* ee, const char* name, Object* nameString, bool initialize,
                                              Object* loader, ClassBlock* requester, bool throwError) {
    return findClass<true>(ee, name, nameString, initialize, loader, requester, throwError);
}

// A null `from` stands for the boot loader, as its loader is then null. Otherwise `from` is also
// the requester, so its domain is checked. A missing class is raised as NoClassDefFoundError.
ClassBlock* clFindClassFromClass(ExecEnv* ee, const char* name, bool initialize, ClassBlock* from) {
    TRACE_CALL(clFindClassFromClass, name, initialize, from);
    if (from && !clEnsureMirror(ee, from)) return nullptr;
    Object* loader = from ? loaderOf(ee, from) : nullptr;
    // Goes through the function table, so whichever variant is installed there gets the call.
    return jvm.cl.clFindClassFromClassLoader(ee, name, nullptr, initialize, loader, from, true);
}

ClassBlock* clFindSystemClass(ExecEnv* ee, const char* name, bool initialize) {
    TRACE_CALL(clFindSystemClass, name, initialize);
    ClassBlock* clazz = clFindClassFromClass(ee, name, initialize, nullptr);
    // Tested first, so that repeated look-ups do not write to the class.
    if (clazz && !clazz->hasFlag(ClassBlock::kSystemClass)) clazz->addFlags(ClassBlock::kSystemClass);
    return clazz;
}

// Answers from the cache alone and never calls loadClass. Having no requester, it makes no access
// check.
ClassBlock* clFindLoadedClass(ExecEnv* ee, Object* loader, Object* nameString) {
    TRACE_CALL(clFindLoadedClass, loader, nameString);
    LoaderShadow* shadow = clShadowOf(loader);
    if (!shadow) return nullptr;
    ClassBlock* clazz = findInCache(ee, {.nameString = nameString, .shadow = shadow});
    keepAlive(loader);
    // What keeps a class from being linked shows again when the class is loaded.
    if (!clazz) clClearLoadingFailure(ee);
    return clazz;
}

ClassBlock* clFindBootstrapSystemClass(ExecEnv* ee, Object* nameString) {
    TRACE_CALL(clFindBootstrapSystemClass, nameString);
    Request request{.nameString = nameString, .shadow = clData.bootShadow};
    // Uses the plain look-up, so it does not wait for a definition in progress as findInCache
    // does.
    if (ClassBlock* clazz = lookUp(ee, request)) return clEnsureLinked(ee, clazz);
    if (!convertName(ee, request)) return nullptr;
    printDependency(ee, request.name);
    if (request.name[0] == '[') return clFindArrayClass(ee, request.name, nullptr, nullptr, false);
    return clLoadClassFromBootPath(ee, request.name);
}

// Compares texts, so the name need not be interned. Empty slots of the table are passed over.
ClassBlock* clFindPrimitiveClass(ExecEnv*, const char* name) {
    TRACE_CALL(clFindPrimitiveClass, name);
    for (ClassBlock* clazz : jvm.cl.classes.primitives.all) {
        if (clazz && std::strcmp(clazz->name, name) == 0) return clazz;
    }
    return nullptr;
}

// Compares addresses: an equal text that is not the interned one gets null.
ClassBlock* clIsWellKnownClassName(ExecEnv*, const char* internedName) {
    TRACE_CALL(clIsWellKnownClassName, internedName);
    const WellKnownClasses& known = jvm.cl.classes;
    for (ClassBlock* clazz :
         {known.classClass, known.exception, known.runtimeException, known.object, known.string, known.throwable}) {
        if (clazz && clazz->name == internedName) return clazz;
    }
    return nullptr;
}

void clClearLoadingFailure(ExecEnv* ee) {
    if (!ee->exceptionPending) return;
    // Where Java may not run, the exception is not examined and is cleared whatever it is.
    Object* exception = clMayRunJava(ee) ? ee->pendingException : nullptr;
    for (ClassBlock* lasting : {jvm.cl.classes.outOfMemoryError, jvm.cl.classes.threadDeath}) {
        // Subclasses count too. A class that is not loaded yet is null and can match nothing.
        if (exception && lasting && clIsInstanceOf(ee, exception, lasting)) return;
    }
    ee->exceptionPending = 0;
}
