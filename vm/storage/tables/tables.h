// The tables that refer to objects without keeping them alive. The collector calls these with the world stopped, unless
// a comment says otherwise.
#pragma once

#include "classes/class_context.h"

#include "state.h"

namespace st {

using SlotVisitor = void (*)(Object** slot);

inline void clearIfDead(Object** slot) {
    if (isDead(*slot)) *slot = nullptr;
}

// ---- Interned strings ----

void stCleanInternTable();
void forEachInternedString(SlotVisitor visit);

// ---- Weak global references ----

void stProcessWeakGlobalRefs();
void forEachWeakGlobalRef(SlotVisitor visit);

// ---- Identity hashes and the contention bit ----

void initHashSeeds();
void installHeaderBitOperations(GCFacade& facade, bool traced);

// What an object that moves keeps of the address from which its hash was derived, and where it keeps it.
inline uint32_t hashBaseOf(const Object* object) { return addressOf(object) / kObjectAlignment; }
inline uint32_t& savedHashBase(const ObjectHeader* header) {
    return *pointerTo<uint32_t>(addressOf(header) + header->chunkSize() - sizeof(uint32_t));
}

// ---- The Pinned Object Table ----

void stPotRemoveDead();
// A compaction borrows the bit that says "pinned more than once".
void stPotClearPinBits();
void stPotSetPinBits();
// Once the threads run again.
void stPotFreeDeferred();

// ---- Loaded classes ----

inline ClassBlock*& classLinkOf(const ExecEnv* ee, ClassBlock* clazz) { return contextOf(ee, clazz).heapClassLink; }

// Calls `visit(ClassBlock*)` for a class and those after it on its list.
template <typename Visitor>
void forEachClass(const ExecEnv* ee, ClassBlock* first, Visitor visit) {
    for (ClassBlock* clazz = first; clazz; clazz = classLinkOf(ee, clazz)) visit(clazz);
}

// The primitive classes are on no list.
template <typename Visitor>
void forEachPrimitiveClass(Visitor visit) {
    for (ClassBlock* clazz : jvm.cl.classes.primitives.all) {
        if (clazz) visit(clazz);
    }
}

// An application's shareable class gets its statics' first values back when it is scanned.
inline bool restoresStatics(const ClassBlock* clazz) {
    return regionOf(clazz) == Slice::Acs && clazz->heapKind != LoaderShadowKind::Middleware;
}

inline bool isClassObject(const Object* object) {
    return !object->isArray() && object->methodTable->clazz == jvm.cl.classes.classClass;
}

inline void ignoreSlot(ExecEnv*, Object**, void*) {}

// Takes the unmarked classes off the heap class list, and keeps their blocks for `stUnloadClasses`.
void stMarkUnloadableClasses(ExecEnv* ee);
void stClearDeadLoaderCacheEntries(ExecEnv* ee);
// Once the threads run again, but under the collector's locks.
void stUnloadClasses(ExecEnv* ee);

}  // namespace st
