// Sub-pools: growable allocators for data that a master machine shares with its workers. A machine that runs alone
// uses them too, with pages from host memory.
#pragma once

#include "types.h"

// The anchor block, to which `JvmInstance::sharedPropertyArea` points. Storage owns bytes 16 to 2187; the rest is zero
// at first and belongs to the other components.
constexpr size_t kAnchorBlockSize = 35716;
constexpr size_t kAnchorStorageStart = 16;
constexpr size_t kAnchorStorageEnd = 2188;

// The sub-pool's number with 0xFF in the top byte; 0 for none.
using SubpoolHandle = uint32_t;

// Storage makes this one at start-up, for whoever needs no sub-pool of their own.
constexpr SubpoolHandle kDefaultSubpoolHandle = 0xFF000001;

struct SubpoolRequest {
    enum class Lifetime : uint32_t { Permanent = 1, Temporary = 2 };  // permanent elements are never freed singly
    enum class Elements : uint32_t { Fixed = 1, Variable = 2 };
    enum class Alignment : uint32_t { Word = 2, DoubleWord = 3, Page = 4 };

    uint32_t number;       // 1 and 2 are storage's own, 3 to 6 class loading's, 7 the compiler's
    uint32_t initialSize;  // both sizes are rounded up to whole pages
    uint32_t increment;
    Lifetime lifetime;
    Elements elements;
    uint32_t elementSize;  // of fixed elements
    Alignment alignment;
    uint32_t fillLimit;  // percentage of the segment's pages in use at which the sub-pool gets no more
};
static_assert(sizeof(SubpoolRequest) == 32);

// 0 without memory. Creating a sub-pool that exists answers its handle.
SubpoolHandle stCreateSubpool(ExecEnv* ee, const SubpoolRequest* request);
// Null without memory. The memory is not cleared. Fixed sub-pools ignore the size.
void* stSubpoolAlloc(ExecEnv* ee, uint32_t size, SubpoolHandle handle);
void stSubpoolFree(ExecEnv* ee, void* address, SubpoolHandle handle);
// Takes back everything that was allocated; the sub-pool stays usable.
void stEmptySubpool(ExecEnv* ee, SubpoolHandle handle);
void stDestroySubpool(ExecEnv* ee, SubpoolHandle handle);
