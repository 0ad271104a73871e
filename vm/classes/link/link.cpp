// Linking has two stages. The first resolves a class's supertypes, and is done before the class is handed to anybody.
// The second verifies and prepares it, and waits until the class is used. A stage that fails leaves no mark, so every
// later attempt meets the same error.
#include "link/link.h"

#include "boot/bootstrap.h"
#include "loaders/loaders.h"
#include "prepare/prepare.h"
#include "verifier/verifier.h"

namespace {

constexpr char kClassCircularityError[] = "java/lang/ClassCircularityError";
constexpr uint32_t kInheritedFlags = ClassBlock::kReferenceKindMask | ClassBlock::kPinnedInstances;

// ---- The first stage. Several threads may run it at once: all of them store the same values. ----

// The base classes of reflection's accessors are not public. Only the loader that is made for accessors may extend
// them.
bool mayExtend(ExecEnv* ee, ClassBlock* clazz, ClassBlock* super) {
    if (clCheckClassAccess(ee, clazz, super, false)) return true;
    const LoaderShadow* shadow = clShadowOf(loaderOf(ee, clazz));
    return shadow && shadow->hasFlag(LoaderShadow::kDelegating) && clIsMagicAccessor(ee, super);
}

bool clResolveSuperclass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResolveSuperclass, clazz->name, clazz->superName);
    ClassBlock* stored = loadAcquire(clazz->superclass);
    ClassBlock* super = stored ? stored : clFindClassFromClass(ee, clazz->superName, false, clazz);
    if (!super || !clEnsureMirror(ee, super)) return false;

    if (!mayExtend(ee, clazz, super)) {
        return clRaiseFormatted(ee, kIllegalAccessError, "cannot access superclass %s from class %s%s", super->name,
                                clazz->name, stored ? " (during concurrent class load)" : "");
    }
    storeClassReference(ee, clazz, clazz->superclass, super);
    if (!super->isFinal()) return true;
    return clRaiseFormatted(ee, kVerifyError, "Class %s cannot be a subclass of final class %s", clazz->name,
                            super->name);
}

bool clResolveInterfaces(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResolveInterfaces, clazz->name);
    ConstantPool* pool = clazz->constantPool;
    for (uint16_t index : std::span(clazz->interfaceIndexes, clazz->interfaceCount)) {
        if (pool->tag(index) != ConstantTag::Class || !clResolveClassEntry(ee, clazz, pool, index, false)) return false;
        ClassBlock* interface = pool->entry(index).clazz;
        if (!interface->hasState(ClassBlock::kSupertypesResolved) && eeSeenClassStackContains(ee, interface)) {
            return clRaise(ee, kClassCircularityError, interface->name);
        }
    }
    return true;
}

void clResolveSupertypes(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResolveSupertypes, clazz->name);
    if (vmOptions.verboseClassDetail) jio_fprintf(stderr, "[Loading superclass and interfaces of %s]\n", clazz->name);
    if (!clazz->superName) {
        if (clazz == jvm.cl.classes.object) clazz->addState(ClassBlock::kSupertypesResolved);
        return;
    }
    if (!clResolveSuperclass(ee, clazz) || !clResolveInterfaces(ee, clazz)) return;
    // A loader that waits gives up its lock, so the definer may have failed meanwhile. The name is another class's now.
    if (clazz->hasFlag(ClassBlock::kWithdrawn)) return;

    uint32_t ownFlags = clazz->nameSpaceLoader ? 0 : clInheritableBootFlags(clazz->name);
    clazz->addFlags(ownFlags | (loadRelaxed(clazz->superclass->flags) & kInheritedFlags));
    clazz->addState(ClassBlock::kSupertypesResolved);
}

void clLinkSuperclasses(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clLinkSuperclasses, clazz->name);
    if (clData.bootstrapping && !clBootstrapClasses(ee, clazz)) return;
    if (eeSeenClassStackContains(ee, clazz)) {
        clRaise(ee, kClassCircularityError, clazz->name);
        return;
    }
    if (!clCheckStackRoom(ee)) return;
    ClassStackEntry seen(ee, ee->seenClasses, clazz);
    if (!clazz->hasState(ClassBlock::kSupertypesResolved)) clResolveSupertypes(ee, clazz);
}

// ---- The second stage ----

// Exceptions are thrown across loaders, so no loader may have a Throwable of its own.
bool checkThrowable(ExecEnv* ee, ClassBlock* clazz) {
    ClassBlock* seen = clFindClassFromClass(ee, jvm.cl.names.throwableClass, false, clazz);
    if (!seen) return false;
    ClassBlock* known = jvm.cl.classes.throwable;
    if (!known || known == seen) return true;
    return clRaiseFormatted(ee, kLinkageError, "wrong Throwable class linked with %s", clazz->name);
}

bool linkSupertypes(ExecEnv* ee, ClassBlock* clazz) {
    if (ClassBlock* super = clazz->superclass) {
        if (super->isInterface()) {
            return clRaiseFormatted(ee, kIncompatibleClassChangeError, "Class %s has interface %s as super class",
                                    clazz->name, super->name);
        }
        if (!clEnsurePrepared(ee, super)) return false;
    }
    for (size_t position = 0; position < clazz->interfaceCount; position++) {
        if (!clEnsurePrepared(ee, clazz->directInterface(position))) return false;
    }
    return true;
}

bool checkShape(ExecEnv* ee, ClassBlock* clazz) {
    ClassBlock* root = jvm.cl.classes.object;
    if (!clazz->isInterface()) {
        if (clazz->superclass || clazz == root) return true;
        return clRaiseFormatted(ee, kVerifyError, "Class %s does not have superclass", clazz->name);
    }
    if (clazz->superclass != root)
        return clRaiseFormatted(ee, kVerifyError, "Interface %s has bad superclass", clazz->name);
    for (const MethodBlock& method : clazz->declaredMethods()) {
        if (method.isStatic() && method.name != jvm.cl.names.clinit) {
            return clRaiseFormatted(ee, kVerifyError, "Illegal static method %s in interface %s", method.name,
                                    clazz->name);
        }
    }
    return true;
}

bool clCheckAndVerifyClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clCheckAndVerifyClass, clazz->name);
    if (clazz->hasState(ClassBlock::kVerified)) return true;
    if (!checkShape(ee, clazz) || !clVerifyClass(ee, clazz)) return false;
    clazz->addState(ClassBlock::kVerified);
    return true;
}

bool needsVerification(const ClassBlock* clazz) {
    if (clazz->isArray() || clazz->isPrimitive()) return false;
    return clData.verifyMode == VerifyMode::All || (clData.verifyMode == VerifyMode::Remote && clazz->nameSpaceLoader);
}

// Spares a class with nothing to run the initialisation protocol.
void clMarkTriviallyInitialized(ExecEnv* ee, ClassBlock* clazz) {
    if (clazz->clinit || clazz->hasFlag(ClassBlock::kHasResetHook)) return;
    ClassBlock* super = clazz->isInterface() ? nullptr : clazz->superclass;
    if (!clazz->isShared() && (!super || super->hasFlag(ClassBlock::kNeedsNoInitializer))) {
        clazz->addFlags(ClassBlock::kNeedsNoInitializer);
    }
    if (!super || isInitialized(ee, super)) addContextState(ee, clazz, ClassContext::kInitialized);
}

// Java code may hold the class's monitor while it calls a loader, and a loader may link the class while it holds its
// own monitor. So no loader's lock is held here, the verifier gives up the class's monitor whenever it loads a class,
// and a class that another thread linked meanwhile, which Java code may then have locked, is not waited for.
void verifyAndPrepare(ExecEnv* ee, ClassBlock* clazz, bool verify) {
    if (clazz->isLinked()) return;
    ObjectLock lock(ee, clazz->asObject());
    if (clazz->isLinked() || (verify && !clCheckAndVerifyClass(ee, clazz))) return;
    // A class loader that the verifier called may have linked the class.
    if (clazz->isLinked()) return;

    if (!clPrepareClass(ee, clazz) || ee->exceptionPending) return;
    // So may a debugger that heard of the class's preparation and initialised it.
    if (clazz->isLinked()) return;
    if (!clData.bootstrapping && clImplementsInterface(ee, clazz, jvm.cl.classes.transientAllocation)) {
        clazz->contextKind = LoaderShadowKind::Application;
    }
    jvm.xe.xeJitNotifyClassLink(ee, clazz);
    clazz->addState(ClassBlock::kLinked);
    clMarkTriviallyInitialized(ee, clazz);
}

}  // namespace

void clLinkInitGlobals() { clData.bootstrapping = true; }

ClassBlock* clEnsureLinked(ExecEnv* ee, ClassBlock* clazz) {
    if (!clazz || !clEnsureMirror(ee, clazz)) return nullptr;
    if (clazz->hasState(ClassBlock::kSupertypesResolved)) return clazz;

    clLinkSuperclasses(ee, clazz);
    if (!clazz->hasState(ClassBlock::kSupertypesResolved)) return nullptr;
    if (clData.eagerResolution && !clData.bootstrapping) clResolveConstantPool(ee, clazz);
    return clazz;
}

void clLinkClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clLinkClass, clazz->name);
    if (!clEnsureMirror(ee, clazz) || clazz->isLinked()) return;
    if (hasContextState(ee, clazz, ClassContext::kErroneous)) {
        clRaiseNoClassDefFound(ee, clazz->name);
        return;
    }
    if (!clCheckStackRoom(ee) || !clEnsureLinked(ee, clazz) || !checkThrowable(ee, clazz)
        || !linkSupertypes(ee, clazz)) {
        return;
    }
    verifyAndPrepare(ee, clazz, needsVerification(clazz));
    VM_ASSERT(clFindClassBlockFault(clazz) == nullptr);
}
