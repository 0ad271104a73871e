// A class as the collector sees it: the references that it holds, and what goes with it when it is unloaded.
//
// The collector can meet a class at any point of its construction, so any count may be zero and any table missing.
// Compaction requires that each word is visited exactly once.
#include "loaders/loader_cache.h"
#include "storage.h"
#include "utf8_cache.h"

namespace {

// A visitor with its context, for words of any reference type.
struct Visitor {
    ExecEnv* ee;
    ReferenceVisitor visit;
    void* argument;

    template <typename T>
    void operator()(T*& word) const {
        visit(ee, reinterpret_cast<Object**>(&word), argument);
    }
};

// A thread may have been stopped between storing an entry's value and marking its tag, so an entry that looks
// unresolved may hold a reference all the same.
void scanConstantPool(ClassBlock* clazz, Visitor visit, Visitor visitDoubtful, bool onlyResolved) {
    ConstantPool* pool = clazz->constantPool;
    if (!pool || !pool->tags) return;
    for (size_t index = 1; index < clazz->constantPoolCount; index++) {
        ConstantTag tag = pool->tag(index);
        if (tag != ConstantTag::Class && tag != ConstantTag::String) continue;
        ConstantPoolEntry& entry = pool->entry(index);
        if (!pool->isResolved(index)) {
            if (!onlyResolved) visitDoubtful(entry.string);
        } else if (entry.clazz != clazz) {
            visit(entry.string);
        }
    }
}

Object*& initialValueOf(ClassBlock* clazz, const FieldBlock& field) {
    uintptr_t offset = field.sharedIndex != 0 ? field.location : field.location - addressOf(clazz->context.statics);
    return *pointerTo<Object*>(addressOf(clazz->initialStatics) + offset);
}

void scanStatics(ClassBlock* clazz, Visitor visit, bool onlyInitialValues) {
    for (const FieldBlock& field : clazz->declaredFields()) {
        if (!field.isStatic() || !field.isReference()) continue;
        if (clazz->initialStatics && initialValueOf(clazz, field)) visit(initialValueOf(clazz, field));
        if (!onlyInitialValues) visit(*staticAddress<Object*>(visit.ee, &field));
    }
}

template <bool Traced>
void scanClassRefWords(ClassBlock* clazz, Visitor visit) {
    TRACE_CALL_IF(Traced, clScanClassRefWords, clazz);
    ClassContext& context = contextOf(visit.ee, clazz);
    visit(context.definerData);
    visit(context.protectionDomain);
}

// A class without interfaces of its own borrows the table of its superclass.
bool ownsInterfaceTable(const ClassBlock* clazz) {
    return clazz->interfaceCount > 0 || clazz->isInterface() || !clazz->superName;
}

void freeConstantPool(ExecEnv* ee, ClassBlock* clazz) {
    if (!clazz->constantPool) return;
    if (!clIsSharedMachine()) clReleaseUTF8Strings(ee, clazz);
    ConstantPoolHeader* header = clazz->constantPool->header();
    clFreeForClass(ee, clazz, header->classIndexes);
    clFreeForClass(ee, clazz, header);
}

}  // namespace

void clScanClassForGC(ExecEnv* ee, ClassBlock* clazz, ReferenceVisitor visitReference, ReferenceVisitor visitMaybe,
                      void* argument, bool restoreStatics) {
    TRACE_CALL(clScanClassForGC, clazz, restoreStatics);
    if (clazz->hasFlag(ClassBlock::kBeingUnloaded)) return;
    Visitor visit{ee, visitReference, argument};
    Visitor visitDoubtful{ee, visitMaybe, argument};

    bool hasOwnContext = hasContext(ee, clazz);
    ClassContext& context = hasOwnContext ? contextOf(ee, clazz) : clazz->context;
    if (clazz->isShared() && hasOwnContext) {
        if (restoreStatics) clResetClassStatics(ee, clazz);
        visit(ee->classTables.mirrors[clazz->sharedIndex]);
    }
    scanConstantPool(clazz, visit, visitDoubtful, restoreStatics);
    scanStatics(clazz, isInitialized(ee, clazz) ? visit : visitDoubtful, restoreStatics || !hasOwnContext);

    if (!restoreStatics) {
        visit(clazz->superclass);
        visit(context.loader);
    }
    visit(clazz->javaName);
    visit(clazz->nameSpaceLoader);
    visit(clazz->definerData2);
    visit(context.definerData);
    visit(context.protectionDomain);
    for (Object*& field : context.javaFields) visit(field);
}

void clScanClassRefWords(ExecEnv* ee, ClassBlock* clazz, ReferenceVisitor visit, void* argument) {
    scanClassRefWords<false>(clazz, {ee, visit, argument});
}

void clScanClassRefWordsHighUse(ExecEnv* ee, ClassBlock* clazz, ReferenceVisitor visit, void* argument) {
    scanClassRefWords<true>(clazz, {ee, visit, argument});
}

void clFreeClass(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clFreeClass, clazz, clazz->name);
    jvm.xe.xeJitNotifyClassUnload(ee, clazz);
    clRemoveFromForNameCache(clazz);
    // A class that its loader held on to has outlived the loader's cache, but perhaps not another loader's constraint.
    if (!hasContextState(ee, clazz, ClassContext::kRegistered) || clazz->hasFlag(ClassBlock::kConstrained)) {
        clRemoveFromLoaderCache(ee, clazz);
    }

    if (ownsInterfaceTable(clazz)) clFreeForClass(ee, clazz, clazz->interfaceTable);
    clFreeForClass(ee, clazz, clazz->methodTableBlock);
    clFreeForClass(ee, clazz, clazz->mirandaMethods);
    clFreeForClass(ee, clazz, clazz->referenceOffsets);
    clFreeForClass(ee, clazz, clazz->partsBlock);
    freeConstantPool(ee, clazz);
    clazz->clearBody();
}

Object* clGetClassNameString(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clGetClassNameString, clazz->name);
    if (Object* name = loadAcquire(clazz->javaName)) return name;
    Object* name = clUTFClassName2JavaString(ee, clazz->name);
    if (name) storeClassReference(ee, clazz, clazz->javaName, name);
    return name;
}
