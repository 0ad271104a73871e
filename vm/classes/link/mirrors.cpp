// In the reusable mode a shared class's block serves every machine, and whatever must differ between them lives in a
// mirror in each machine's own heap:
//
//     ClassShadow | static words, padded to 8 bytes | native entries
#include "diagnostics/tool_events.h"
#include "link/link.h"
#include "loaders/name_space.h"
#include "storage.h"

namespace {

size_t staticBytesOf(const ClassBlock* clazz) { return clazz->staticWords * sizeof(uint32_t); }

ClassShadow* newMirror(ExecEnv* ee, ClassBlock* clazz) {
    size_t staticArea = alignUp(staticBytesOf(clazz), 8);
    size_t size = sizeof(ClassContext) + staticArea + clazz->nativeCount * sizeof(NativeEntry);
    auto* mirror = reinterpret_cast<ClassShadow*>(jvm.st.stAllocPinnedByteArray(ee, static_cast<int32_t>(size)));
    if (!mirror) return clRaiseOutOfMemory(ee, "JVMCL015:OutOfMemoryError, allocation of class mirror failed");

    ClassContext& context = mirror->context = clazz->context;
    context.definerData = nullptr;
    context.protectionDomain = nullptr;
    context.loader = clGetClassLoaderObject(ee, clazz);
    context.statics = reinterpret_cast<uint32_t*>(mirror + 1);
    context.nativeEntries = pointerTo<NativeEntry>(addressOf(context.statics) + staticArea);
    if (clazz->initialStatics) std::memcpy(context.statics, clazz->initialStatics, staticBytesOf(clazz));
    return mirror;
}

// False when another thread was first. The statics table decides, because its entry must be valid before anybody can
// find the mirror; a loser therefore publishes the winner's mirror rather than wait for it.
bool install(ExecEnv* ee, ClassBlock* clazz, ClassShadow* mirror) {
    uint32_t* statics = nullptr;
    bool won = clCompareAndSwap(ee->classTables.statics[clazz->sharedIndex], statics, mirror->context.statics);
    if (!won) mirror = reinterpret_cast<ClassShadow*>(statics) - 1;
    storeRelease(ee->classTables.mirrors[clazz->sharedIndex], mirror);
    return won;
}

bool announce(ExecEnv* ee, ClassBlock* clazz, bool quiet) {
    if (!clAddToStorageList(ee, clazz)) return false;
    if (vmOptions.verboseClass) jio_fprintf(stderr, "[Reloading shared class %s]\n", clazz->name);
    if (quiet) return true;
    if (jvmpiWants(JvmpiEvent::ObjectAlloc)) jvmpiPostObjectAlloc(ee, clazz->asObject());
    if (jvmpiWants(JvmpiEvent::ClassLoad)) jvmpiPostClassLoad(clazz);
    return true;
}

void markIfTriviallyInitialized(ExecEnv* ee, ClassBlock* clazz) {
    if (!clazz->superclass || clazz->clinit || clazz->hasFlag(ClassBlock::kHasResetHook) || !clazz->isLinked()) return;
    if (clazz->hasFlag(ClassBlock::kNeedsNoInitializer) || isInitialized(ee, clazz->superclass)) {
        addContextState(ee, clazz, ClassContext::kInitialized);
    }
}

bool clInflateMirroredProtectionDomain(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clInflateMirroredProtectionDomain, clazz->name);
    if (!clMayRunJava(ee)) return false;
    jvm.xe.xeRunJavaMethod(ee, loaderOf(ee, clazz), nullptr, nullptr, jvm.cl.methods.inflateMirroredProtectionDomain,
                           true, clazz, clazz->definerData2);
    return !ee->exceptionPending;
}

}  // namespace

bool clCreateClassMirror(ExecEnv* ee, ClassBlock* clazz, bool quiet) {
    TRACE_CALL(clCreateClassMirror, clazz->name, quiet);
    ClassShadow* mirror = newMirror(ee, clazz);
    if (!mirror) return false;
    if (install(ee, clazz, mirror) && !announce(ee, clazz, quiet)) return false;

    // Each machine binds the natives anew.
    clUnregisterNatives(ee, clazz);
    if (!quiet && !clMirrorConstantPoolClasses(ee, clazz)) return false;
    if (clazz->superclass && !clEnsureMirror(ee, clazz->superclass)) return false;
    markIfTriviallyInitialized(ee, clazz);
    return quiet || !clazz->definerData2 || clInflateMirroredProtectionDomain(ee, clazz);
}

void clResetClassStatics(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clResetClassStatics, clazz->name);
    if (clazz->initialStatics) std::memcpy(contextOf(ee, clazz).statics, clazz->initialStatics, staticBytesOf(clazz));
}

void clScanClassStatics(ExecEnv* ee, ClassShadow* mirror, ReferenceVisitor visit, void* argument, bool skipStatics) {
    ClassContext& context = mirror->context;
    if (!skipStatics) {
        for (const FieldBlock& field : context.self->declaredFields()) {
            if (field.isStatic() && field.isReference()) visit(ee, staticAddress<Object*>(ee, &field), argument);
        }
        visit(ee, &context.loader, argument);
    }
    visit(ee, &context.definerData, argument);
    visit(ee, &context.protectionDomain, argument);
}

// Each mirror that this machine has, and what it refers to.
void clScanMirrorStatics(ExecEnv* ee, ReferenceVisitor visit, void* argument) {
    TRACE_CALL(clScanMirrorStatics);
    if (!clHasSharedClassTable()) return;
    for (ClassShadow*& entry : std::span(jvm.cl.tables.mirrors, clData.sharedArea->maxSharedClasses).subspan(1)) {
        ClassShadow* mirror = entry;
        if (!mirror) continue;
        visit(ee, reinterpret_cast<Object**>(&entry), argument);
        clScanClassStatics(ee, mirror, visit, argument, false);
    }
}

// The statics of an ordinary class are in its block, which the collector scans with the class; only the mirrors'
// are apart.
void clScanAllClassStatics(ExecEnv* ee, ReferenceVisitor visit, void* argument) {
    TRACE_CALL(clScanAllClassStatics);
    clScanMirrorStatics(ee, visit, argument);
}
