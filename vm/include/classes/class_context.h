// Access to the words of a class that differ between the machines of the reusable mode. An ordinary class keeps them
// in its own block; a shared class has them in the class tables of the thread's machine, once it has its mirror there.
#pragma once

#include "classes/class_model.h"
#include "storage/object.h"
#include "threads/exec_env.h"

inline bool hasContext(const ExecEnv* ee, const ClassBlock* clazz) {
    return !clazz->isShared() || ee->classTables.mirrors[clazz->sharedIndex] != nullptr;
}

// Not for `contextState` and `initThread`, which have accessors of their own.
inline ClassContext& contextOf(const ExecEnv* ee, ClassBlock* clazz) {
    if (clazz->isShared()) [[unlikely]] {
        return ee->classTables.mirrors[clazz->sharedIndex]->context;
    }
    return clazz->context;
}

// The defining loader; null for the boot loader.
inline Object* loaderOf(const ExecEnv* ee, ClassBlock* clazz) { return contextOf(ee, clazz).loader; }

inline uint32_t& contextStateOf(const ExecEnv* ee, ClassBlock* clazz) {
    return clazz->isShared() ? ee->classTables.records[clazz->sharedIndex].contextState : clazz->context.contextState;
}

inline ExecEnv*& initThreadOf(const ExecEnv* ee, ClassBlock* clazz) {
    return clazz->isShared() ? ee->classTables.records[clazz->sharedIndex].initThread : clazz->context.initThread;
}

inline bool hasContextState(const ExecEnv* ee, ClassBlock* clazz, uint32_t bits) {
    return (__atomic_load_n(&contextStateOf(ee, clazz), __ATOMIC_ACQUIRE) & bits) != 0;
}

inline void addContextState(const ExecEnv* ee, ClassBlock* clazz, uint32_t bits) {
    __atomic_fetch_or(&contextStateOf(ee, clazz), bits, __ATOMIC_SEQ_CST);
}

inline void clearContextState(const ExecEnv* ee, ClassBlock* clazz, uint32_t bits) {
    __atomic_fetch_and(&contextStateOf(ee, clazz), ~bits, __ATOMIC_SEQ_CST);
}

inline bool isInitialized(const ExecEnv* ee, ClassBlock* clazz) {
    return hasContextState(ee, clazz, ClassContext::kInitialized);
}

// False also while this very thread is running the class's initialiser.
inline bool needsInitialization(const ExecEnv* ee, ClassBlock* clazz) {
    return !isInitialized(ee, clazz) && initThreadOf(ee, clazz) != ee;
}

template <typename T = void>
T* staticAddress(const ExecEnv* ee, const FieldBlock* field) {
    uintptr_t base =
        field->sharedIndex != 0 ? reinterpret_cast<uintptr_t>(ee->classTables.statics[field->sharedIndex]) : 0;
    return reinterpret_cast<T*>(base + field->location);
}

inline NativeEntry& nativeEntryOf(const ExecEnv* ee, const MethodBlock* method) {
    return contextOf(ee, method->clazz).nativeEntries[method->nativeIndex];
}

// Stores a reference into a word of a class block or of its mirror, through the write barrier.
template <typename T>
void storeClassReference(ExecEnv* ee, ClassBlock* holder, T*& word, T* value) {
    if (holder->hasFlag(ClassBlock::kNoCardMarks)) {
        word = value;
    } else {
        storeReference(ee, holder->asObject(), reinterpret_cast<Object**>(&word), reinterpret_cast<Object*>(value));
    }
}
