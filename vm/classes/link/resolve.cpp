// Resolves constant-pool entries in place, when they are first needed. There is no lock: an entry is read once into a
// local, and threads that resolve the same entry store the same value. A failure leaves the entry as it was.
#include "link/link.h"

namespace {

// What a member entry names, in either of its states.
struct MemberNames {
    const char* className;
    const char* name;
    const char* signature;
};

// Reads a member entry without resolving it, so it neither loads classes nor changes the pool.
// Once an entry is resolved, className is the class that declares the member, which need not be
// the class the entry named. If B inherits foo from A, a reference to B.foo gives "B" before it is
// resolved and "A" afterwards.
MemberNames memberNamesOf(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    ConstantPoolEntry entry = pool->load(index);
    if (!entry.isUnresolved()) return {entry.member->clazz->name, entry.member->name, entry.member->signature};
    // The member's class has an entry of its own, which may be resolved while this one is not;
    // clCPGetClassName copes with both states.
    return {clCPGetClassName(ee, pool, pool->classIndexOf(entry)), pool->memberNameOf(entry),
            pool->memberSignatureOf(entry)};
}

ClassBlock* findAccessibleClass(ExecEnv* ee, ClassBlock* current, const char* name) {
    // Every machine must see a shared pool alike, so what eager resolution left open stays open.
    if (clData.eagerResolution && current->isShared() && current->hasState(ClassBlock::kPoolResolved)) {
        // The pool of such a class is already marked resolved, so a class entry still open is
        // refused by name, without any lookup.
        return clRaiseClassNotFound(ee, name);
    }
    ClassBlock* clazz = clFindClassFromClass(ee, name, false, current);
    if (!clazz || clCheckClassAccess(ee, current, clazz, true)) return clazz;
    return clThrowLookupError(ee, kIllegalAccessError, current, ": trying to access class %s", clazz->name);
}

// Answers null on failure. A class is stored only after findAccessibleClass has accepted it, so a
// resolved entry is returned with no second access check. Since a failure is not recorded, the
// next call repeats the whole lookup.
ClassBlock* resolveClass(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index) {
    ConstantPoolEntry entry = pool->load(index);
    if (!entry.isUnresolved()) return entry.clazz;
    ClassBlock* clazz = findAccessibleClass(ee, current, pool->utf8(entry.utf8Index()));
    if (clazz) {
        pool->resolve(index, {.clazz = clazz});
        clNoteStoreInto(ee, current);
    }
    return clazz;
}

// `lookUp` finds the member in the linked class that the entry names.
template <typename Member, typename LookUp>
Member* resolveMember(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, LookUp lookUp) {
    // The class index, name and signature below are all derived from this copy. Loading again
    // could find the member pointer that another thread has stored meanwhile, from which no index
    // can be taken.
    ConstantPoolEntry entry = pool->load(index);
    if (!entry.isUnresolved()) return reinterpret_cast<Member*>(entry.member);

    ClassBlock* clazz = resolveClass(ee, current, pool, pool->classIndexOf(entry));
    // The named class has to be prepared before lookUp searches it.
    if (!clazz || !clEnsureMirror(ee, current) || !clEnsurePrepared(ee, clazz)) return nullptr;
    Member* member = lookUp(clazz, pool->memberNameOf(entry), pool->memberSignatureOf(entry));
    // The member may be inherited, so its declaring class can differ from clazz and needs a mirror
    // of its own.
    if (!member || !clEnsureMirror(ee, member->clazz)) return nullptr;
    // The using and the declaring class must agree on each class in the signature. For
    // "(Lp/A;[Lp/B;)V" that constrains p/A and p/B, and nothing for V. This comes before the
    // store, because later calls return a resolved member at once and would never make the check.
    if (!clCheckSignatureLoaders(ee, member->signature, loaderOf(ee, current), loaderOf(ee, member->clazz))) {
        return nullptr;
    }
    pool->resolve(index, {.member = reinterpret_cast<MemberBlock*>(member)});
    return member;
}

Raised raiseWrongKind(ExecEnv* ee, const MethodBlock* method) {
    return clRaise(ee, kIncompatibleClassChangeError, method->clazz->name);
}

// Answers 1 on success and 0 on failure. Interface methods take no `initialize`, so a caller that
// wants their class initialized must do that itself, as clResolveConstantPoolEntry does. Tags not
// listed have nothing to resolve and count as success.
int resolveByTag(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize) {
    switch (pool->tag(index)) {
        case ConstantTag::Class: return clResolveClassEntry(ee, current, pool, index, initialize);
        case ConstantTag::String: return clResolveString(ee, pool, index);
        case ConstantTag::Fieldref: return clResolveFieldEntry(ee, current, pool, index, initialize);
        case ConstantTag::Methodref: return clResolveMethodEntry(ee, current, pool, index, initialize);
        case ConstantTag::InterfaceMethodref: return clResolveInterfaceMethodEntry(ee, current, pool, index);
        default: return 1;
    }
}

}  // namespace

// ---- Reading names ----

const char* clCPGetClassName(ExecEnv*, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clCPGetClassName, pool, index);
    ConstantPoolEntry entry = pool->load(index);
    return entry.isUnresolved() ? pool->utf8(entry.utf8Index()) : entry.clazz->name;
}

const char* clCPGetMethodName(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clCPGetMethodName, pool, index);
    return memberNamesOf(ee, pool, index).name;
}

const char* clCPGetMethodSignature(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clCPGetMethodSignature, pool, index);
    return memberNamesOf(ee, pool, index).signature;
}

const char* clCPGetMethodClassName(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clCPGetMethodClassName, pool, index);
    return memberNamesOf(ee, pool, index).className;
}

// Takes all three names from a single load. Separate calls to the getters above could straddle
// another thread's store and pair the class named by the entry with details of the member it
// resolved to.
void clCPGetMethodRef(ExecEnv* ee, ConstantPool* pool, uint16_t index, const char** className, const char** name,
                      const char** signature) {
    TRACE_CALL(clCPGetMethodRef, pool, index);
    MemberNames names = memberNamesOf(ee, pool, index);
    *className = names.className;
    *name = names.name;
    *signature = names.signature;
}

// Field entries can go through the method readers, since memberNamesOf looks at a resolved entry
// only as a general member.
const char* clCPGetFieldName(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    return clCPGetMethodName(ee, pool, index);
}

const char* clCPGetFieldSignature(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    return clCPGetMethodSignature(ee, pool, index);
}

const char* clCPGetFieldClassName(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    return clCPGetMethodClassName(ee, pool, index);
}

void clCPGetFieldRef(ExecEnv* ee, ConstantPool* pool, uint16_t index, const char** className, const char** name,
                     const char** signature) {
    clCPGetMethodRef(ee, pool, index, className, name, signature);
}

ConstantPool* clGetConstantPool(ExecEnv*, ClassBlock* clazz) {
    TRACE_CALL(clGetConstantPool, clazz->constantPool, clazz->constantPoolCount, clazz->fieldCount);
    return clazz->constantPool;
}

// ---- Resolving ----

int clResolveString(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clResolveString, pool, index);
    ConstantPoolEntry entry = pool->load(index);
    if (!entry.isUnresolved()) {
        // The thread that stored the string may not have come to the tag yet.
        pool->markResolved(index);
        return 1;
    }
    Object* string = jvm.dc.dcUTF2JavaString(ee, pool->utf8(entry.utf8Index()), false);
    if (!string) return clRaiseOutOfMemory(ee, "JVMCL001:OutOfMemoryError, dcUTF2JavaString failed");
    // Threads racing here each build their own string; interning reduces these to one object, so
    // it must come before the store.
    string = jvm.st.stInternString(ee, string);
    if (!string) return clRaiseOutOfMemory(ee, "JVMCL002:OutOfMemoryError, stInternString failed");
    pool->resolve(index, {.string = string});
    clNoteStoreInto(ee, pool->header()->owner);
    keepAlive(string);  // in place until the tag tells the collector to update the entry
    return 1;
}

int clResolveLdcEntry(ExecEnv* ee, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clResolveLdcEntry, pool, index);
    return pool->tag(index) != ConstantTag::String || clResolveString(ee, pool, index);
}

// Long and double constants lie in the pool as plain values.
int clResolveLdc2Entry(ExecEnv*, ConstantPool*, uint16_t) { return 1; }

int clResolveClassEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize) {
    TRACE_CALL(clResolveClassEntry, current, index, initialize);
    ClassBlock* clazz = resolveClass(ee, current, pool, index);
    // The entry is already stored by now. If initialization fails the answer is 0, but the entry
    // stays resolved and a later call goes straight to initialization.
    return clazz && (!initialize || clEnsureInitialized(ee, clazz));
}

int clResolveMethodEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize) {
    TRACE_CALL(clResolveMethodEntry, current, index, initialize);
    auto* method = resolveMember<MethodBlock>(ee, current, pool, index, [&](auto* clazz, auto* name, auto* signature) {
        return clLookupMethod(ee, current, clazz, name, signature);
    });
    if (!method) return 0;
    // Checked on the result and not inside the lookup, so that an entry which was already resolved
    // is checked as well.
    if (method->clazz->isInterface()) return raiseWrongKind(ee, method);
    // An instance method needs an object, and creating that has already started the initialization
    // of its class.
    return !initialize || !method->isStatic() || clEnsureInitialized(ee, method->clazz);
}

int clResolveInterfaceMethodEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index) {
    TRACE_CALL(clResolveInterfaceMethodEntry, current, index);
    auto* method = resolveMember<MethodBlock>(ee, current, pool, index, [&](auto* clazz, auto* name, auto* signature) {
        return clLookupInterfaceMethod(ee, clazz, name, signature);
    });
    if (!method) return 0;
    if (!method->clazz->isInterface()) return raiseWrongKind(ee, method);
    return 1;
}

int clResolveFieldEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, bool initialize) {
    TRACE_CALL(clResolveFieldEntry, current, index, initialize);
    auto* field = resolveMember<FieldBlock>(ee, current, pool, index, [&](auto* clazz, auto* name, auto* signature) {
        return clLookupField(ee, current, clazz, name, signature);
    });
    // As for methods, only a static field makes its class be initialized here.
    return field && (!initialize || !field->isStatic() || clEnsureInitialized(ee, field->clazz));
}

int clResolveConstantPoolEntry(ExecEnv* ee, ClassBlock* current, ConstantPool* pool, uint16_t index, uint32_t tagMask,
                               bool initialize) {
    TRACE_CALL(clResolveConstantPoolEntry, current, index, tagMask, initialize);
    // Must be read before resolving, because the mask test below applies only to entries that were
    // resolved before this call.
    bool wasResolved = pool->isResolved(index);
    if (!wasResolved && !resolveByTag(ee, current, pool, index, initialize)) return 0;
    if (!initialize) return 1;

    // Loaded only now, when the entry holds a pointer whichever way it was resolved.
    ConstantPoolEntry entry = pool->load(index);
    switch (ConstantTag tag = pool->tag(index)) {
        case ConstantTag::Class: return clEnsureInitialized(ee, entry.clazz);
        case ConstantTag::Fieldref: return clEnsureInitialized(ee, entry.field->clazz);
        case ConstantTag::Methodref:
        case ConstantTag::InterfaceMethodref:
            // Bit n of tagMask admits the tag of value n: a tag of 10 needs 0x400 in the mask. An
            // entry resolved just now skips this, its kind having been checked by the resolver for
            // its tag.
            if (wasResolved && (tagMask >> static_cast<unsigned>(tag) & 1) == 0) return raiseWrongKind(ee, entry.method);
            return clEnsureInitialized(ee, entry.method->clazz);
        default: return 1;
    }
}
