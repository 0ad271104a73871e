// From a definition to a registered class: the block, the header, and the hand-over to the loader's cache.

#include "parser.h"

#include <cstring>

#include "checks.h"
#include "classes/class_context.h"
#include "diagnostics/tool_events.h"
#include "instance.h"
#include "loading_services.h"
#include "names.h"
#include "storage.h"
#include "trace/class_parser.h"

namespace {

constexpr uint32_t kMagic = 0xCAFEBABE;
constexpr uint16_t kOldestMajorVersion = 45;
// Of version 48 just 48.0 is accepted: readVersion refuses 48.1 but takes 47 with any minor.
constexpr uint16_t kNewestMajorVersion = 48;

// A profiler must not see the heap change, or dump it, while a class is half built.
class ProfilerLocks : NonCopyable {
public:
    // The answer of jvmpiIsAttached is kept as ee_, so the destructor releases exactly what was
    // taken, even if a profiler attaches or leaves in between.
    explicit ProfilerLocks(ExecEnv* ee) : ee_(jvmpiIsAttached() ? ee : nullptr) {
        if (!ee_) return;
        jvmpiLockEnter(ee_);
        lkEnterSystemMonitor(ee_, systemMonitors.heap);
    }
    ~ProfilerLocks() {
        if (!ee_) return;
        lkExitSystemMonitor(ee_, systemMonitors.heap);
        jvmpiLockExit(ee_);
    }

private:
    ExecEnv* const ee_;
};

// Whether classes of this loader are spared the checks that `trust` excuses.
bool isRelaxed(const LoaderShadow& shadow, uint32_t trust) {
    // With None, all loaders are relaxed; with Remote, those whose shadow carries the flag; in any
    // other mode, none.
    return clData.verifyMode == VerifyMode::None || (clData.verifyMode == VerifyMode::Remote && shadow.hasFlag(trust));
}

uint32_t initialFlags(const ClassDefinition& definition) {
    const LoaderShadow& shadow = *definition.shadow;
    uint32_t flags = shadow.hasFlag(LoaderShadow::kTrusted) ? ClassBlock::kTrusted : 0;
    if (!shadow.hasFlag(LoaderShadow::kShareable)) return flags;
    // Classes of a loader that is not shareable have left above with at most kTrusted. With the
    // alternative allocator a shareable one gets neither of these two flags, and so goes to the
    // storage list in enrol.
    if (!definition.alternativeAllocator) {
        flags |= ClassBlock::kNoCardMarks | (clHasSharedClassTable() ? ClassBlock::kSharedStorage : 0);
    }
    if (!clHasSharedClassTable() && shadow.hasFlag(LoaderShadow::kApplication))
        flags |= ClassBlock::kKeepsInitialStatics;
    return flags;
}

ClassBlock* newClassBlock(ExecEnv* ee, const ClassDefinition& definition) {
    const LoaderShadow& shadow = *definition.shadow;
    ClassAllocator allocate = definition.alternativeAllocator ? shadow.alternativeAllocator : shadow.allocator;
    ClassBlock* clazz = ClassBlock::from(allocate(ee, ClassBlock::kBodySize, clData.classMethodTable));
    if (!clazz) {
        xeSignalOutOfMemory(ee, "JVMCL035:OutOfMemoryError, allocation failed");
        return nullptr;
    }
    // Has to come before the assignments below, which it would undo.
    clazz->clearBody();
    clazz->flags = initialFlags(definition);
    clazz->heapKind = clazz->contextKind = shadow.kind;
    clazz->nameSpace = shadow.nameSpace;
    storeClassReference(ee, clazz, clazz->context.loader, shadow.loader);
    storeClassReference(ee, clazz, clazz->context.protectionDomain, definition.protectionDomain);
    storeClassReference(ee, clazz, clazz->context.definerData, definition.definerData);
    storeClassReference(ee, clazz, clazz->definerData2, definition.definerData2);
    storeClassReference(ee, clazz, clazz->nameSpaceLoader, shadow.nameSpaceLoader);
    return clazz;
}

// Puts the block where the collector finds it. A block that fails here owns nothing yet, and is left to be collected.
bool enrol(ClassFileContext& context) {
    if (context.classBlock->hasFlag(ClassBlock::kSharedStorage)) {
        context.sharedIndex = clAllocSharedClassIndex(context.ee, context.classBlock);
        return context.sharedIndex != 0;
    }
    return clAddToStorageList(context.ee, context.classBlock);
}

void readVersion(ClassFileContext& context) {
    if (context.clReadU4() != kMagic) context.clFormatError("Bad magic number");
    // The minor version precedes the major one in the file. Both are kept, since CodeHeader::read
    // uses them to pick the narrow layout of versions before 45.3.
    uint16_t minor = context.classBlock->minorVersion = context.clReadU2();
    uint16_t major = context.classBlock->majorVersion = context.clReadU2();
    if (major < kOldestMajorVersion || major > kNewestMajorVersion || (major == kNewestMajorVersion && minor != 0)) {
        context.clUnsupportedVersionError();
    }
}

void clReadClassHeader(ClassFileContext& context) {
    ClassBlock* clazz = context.classBlock;
    readVersion(context);
    clReadConstantPool(context);
    clazz->access = clCheckClassModifiers(context, context.clReadU2() & kClassAccessMask);

    uint16_t thisIndex = context.clReadU2();
    clazz->name = context.clGetClassEntryName(thisIndex);
    if (clazz->isArray()) context.clFormatError("Bad name");
    // Text is compared, as the expected name comes from the definer and need not be interned.
    // Without an expected name, this check is left out.
    if (context.expectedName && std::strcmp(context.expectedName, clazz->name) != 0)
        context.clWrongNameError(clazz->name);

    // Index 0 means no superclass, which is allowed for the root class alone. superName then stays
    // unset, and noteFinalizer relies on that.
    if (uint16_t superIndex = context.clReadU2()) {
        clazz->superName = context.clGetClassEntryName(superIndex);
    } else if (clazz->name != jvm.cl.names.objectClass) {
        context.clFormatError("Bad superclass index");
    }
    // The class's own entry now leads to the block instead of a name, so code that reads names
    // from the pool has to handle both forms, as clReadInterfaces does. The name must be set by
    // then.
    context.pool().resolve(thisIndex, {.clazz = clazz});
}

void internJavaName(ClassFileContext& context, Object* javaName) {
    Object* interned = jvm.st.stInternString(context.ee, javaName);
    if (!interned) context.clLoadContextOutOfMemory();
    storeClassReference(context.ee, context.classBlock, context.classBlock->javaName, interned);
}

// Every error of the parse lands here.
[[gnu::noinline]] bool readClass(ClassFileContext& context, Object* javaName) {
    // setjmp answers 0 at first and something else when an error jumps back. The jump needs this
    // frame to be alive, so functions that may report a parse error can be called only from within
    // readClass. No local is read after a jump.
    if (setjmp(context.errorJump) != 0) return false;
    if (javaName) internJavaName(context, javaName);
    clReadClassHeader(context);
    clReadClassParts(context, clCountClassParts(context));

    ClassBlock* clazz = context.classBlock;
    if (!clSetPackageName(context.ee, clazz)) context.clLoadContextOutOfMemory();
    clazz->sharedIndex = context.sharedIndex;
    storeClassReference(context.ee, clazz, clazz->context.self, clazz);
    return true;
}

// Another machine may have defined the class in this name space first; then its class stands in for ours.
ClassBlock* share(ExecEnv* ee, ClassBlock* clazz) {
    // The answer may be another block than the one passed in, so callers must go on with the
    // result.
    clazz = clAddClassToNameSpace(ee, clazz->nameSpace, clazz);
    return clazz && clEnsureMirror(ee, clazz) ? clazz : nullptr;
}

ClassBlock* publish(ExecEnv* ee, ClassBlock* clazz, const ClassDefinition& definition) {
    ClassBlock* registered =
        clAddLoadedClass(ee, definition.shadow, clazz, definition.protectionDomain, definition.source);
    if (!registered) {
        jvm.st.stRemoveLoadedClass(ee, clazz);
        return nullptr;
    }
    if (clData.eagerResolution && !clData.bootstrapping) {
        clResolveConstantPool(ee, registered);
        if (ee->exceptionPending) return nullptr;
    }
    jvm.xe.xeJitNotifyClassLoad(ee, registered, definition.bytes.data(), definition.bytes.size());
    return registered;
}

}  // namespace

ClassBlock* clParseClassFile(ExecEnv* ee, const ClassDefinition& definition) {
    TRACE_CALL(clParseClassFile, definition.expectedName, definition.bytes.size(), definition.shadow);
    // Taken before the block is allocated and held until any return below, through the destructor.
    ProfilerLocks locks(ee);

    ClassFileContext context(ee, definition.bytes);
    context.expectedName = definition.expectedName;
    context.relaxCheck = isRelaxed(*definition.shadow, LoaderShadow::kPrimordial);
    // In Remote mode, a loader that is trusted but not primordial gets relaxNames without
    // relaxCheck.
    context.relaxNames = isRelaxed(*definition.shadow, LoaderShadow::kTrusted);
    context.classBlock = newClassBlock(ee, definition);
    if (!context.classBlock || !enrol(context)) return nullptr;

    if (!readClass(context, definition.javaName)) {
        // The block is enrolled by now, so it must be taken out again; a failure in enrol leaves
        // above without this.
        jvm.st.stRemoveLoadedClass(ee, context.classBlock);
        return nullptr;
    }
    ClassBlock* clazz = context.classBlock->isShared() ? share(ee, context.classBlock) : context.classBlock;
    return clazz ? publish(ee, clazz, definition) : nullptr;
}
