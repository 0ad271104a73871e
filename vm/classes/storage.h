// Where class loading's memory comes from.
#pragma once

#include "data_area.h"

// Null when the pool is exhausted; nothing is raised. A block goes back to the pool that it came from.
void* clAlloc(ExecEnv* ee, PoolKind kind, size_t size, bool zero);
void clFree(ExecEnv* ee, PoolKind kind, void* block);

// Zeroed memory for a part of `clazz`: the host's, or the shared pool's for a class in the shared class table.
// Sizes computed from a class file can be huge, so this takes them in 64 bits. Null raises nothing.
void* clAllocForClass(ExecEnv* ee, const ClassBlock* clazz, uint64_t size);
void clFreeForClass(ExecEnv* ee, const ClassBlock* clazz, void* block);

Object* clAllocObjectArray(ExecEnv* ee, ClassBlock* elementClass, int32_t length);

// Puts a class on storage's list of loaded classes, from where the collector scans it and, in the end, unloads it.
bool clAddToStorageList(ExecEnv* ee, ClassBlock* clazz);
