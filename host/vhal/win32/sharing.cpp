// What the machines of a set share across processes on Windows: named mutexes and one segment of shared memory.
//
// A named mutex is the system's, which excludes the threads of every process that opens it, refuses a release by a
// thread that does not hold it, and reports a holder that died as abandoned. Beside it lies a word of shared memory
// under a name of its own, which the process that first finds the mutex abandoned sets for every process of the
// set: from then on every obtain fails and the mutex stays unusable, so that nobody trusts what it guarded. The
// system removes both names with their last handles.
//
// A segment is a mapping of the paging file under a name made from its address, mapped at that address in every
// process of a set, since it holds absolute pointers.
#include "../sharing.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "../kernel.h"

namespace host {
namespace {

struct MutexEntry {
    HANDLE handle;
    HANDLE stateMapping;
    std::atomic<LONG>* broken;  // shared with every process of the set: a holder died
    std::atomic<DWORD> holder;  // the thread of this process that holds it, or 0
};

constexpr int kMostMutexes = 64;
MutexEntry openMutexes[kMostMutexes];
std::mutex tableLock;

struct ObjectNames {
    char mutex[128];
    char state[128];
};

bool objectNames(const char* name, ObjectNames& names) {
    if (!name || std::strchr(name, '\\')) return false;
    const int mutexLength = snprintf(names.mutex, sizeof(names.mutex), "Local\\%s", name);
    const int stateLength = snprintf(names.state, sizeof(names.state), "Local\\%s.state", name);
    return mutexLength < static_cast<int>(sizeof(names.mutex)) && stateLength < static_cast<int>(sizeof(names.state));
}

int remember(HANDLE handle, HANDLE stateMapping) {
    void* state = MapViewOfFile(stateMapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(LONG));
    if (state != nullptr) {
        const std::lock_guard lock(tableLock);
        for (int slot = 0; slot < kMostMutexes; slot++) {
            if (openMutexes[slot].handle) continue;
            openMutexes[slot].handle = handle;
            openMutexes[slot].stateMapping = stateMapping;
            openMutexes[slot].broken = static_cast<std::atomic<LONG>*>(state);
            openMutexes[slot].holder = 0;
            return slot + 1;
        }
        UnmapViewOfFile(state);
    }
    CloseHandle(handle);
    CloseHandle(stateMapping);
    return 0;
}

MutexEntry* mutexOf(int handle) {
    if (handle < 1 || handle > kMostMutexes || openMutexes[handle - 1].handle == nullptr) return nullptr;
    return &openMutexes[handle - 1];
}

// Given back broken: no obtain anywhere succeeds again.
int giveBackBroken(MutexEntry* open) {
    open->broken->store(1);
    ReleaseMutex(open->handle);
    return 0;
}

}  // namespace

// The state comes first, so that whoever finds the mutex finds its state as well.
int createNamedMutex(const char* name) {
    ObjectNames names;
    if (!objectNames(name, names)) return 0;
    HANDLE state = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG), names.state);
    if (state == nullptr) return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(state);
        return 0;
    }
    HANDLE handle = CreateMutexA(nullptr, false, names.mutex);
    if (handle == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (handle != nullptr) CloseHandle(handle);
        CloseHandle(state);
        return 0;
    }
    return remember(handle, state);
}

int openNamedMutex(const char* name) {
    ObjectNames names;
    if (!objectNames(name, names)) return 0;
    HANDLE handle = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, false, names.mutex);
    if (handle == nullptr) return 0;
    HANDLE state = OpenFileMappingA(FILE_MAP_ALL_ACCESS, false, names.state);
    if (state == nullptr) {
        CloseHandle(handle);
        return 0;
    }
    return remember(handle, state);
}

int closeNamedMutex(const char*, int handle) {
    MutexEntry closed;
    {
        const std::lock_guard lock(tableLock);
        MutexEntry* open = mutexOf(handle);
        if (!open) return 0;
        closed.handle = open->handle;
        closed.stateMapping = open->stateMapping;
        closed.broken = open->broken;
        open->handle = nullptr;
    }
    UnmapViewOfFile(closed.broken);
    CloseHandle(closed.stateMapping);
    CloseHandle(closed.handle);
    return 1;
}

// The system's mutexes may be entered again by their holder; these may not, as elsewhere.
int obtainNamedMutex(int handle, int wait) {
    MutexEntry* open = mutexOf(handle);
    if (!open || open->broken->load()) return 0;
    switch (WaitForSingleObject(open->handle, wait ? INFINITE : 0)) {
        case WAIT_OBJECT_0:
            if (open->holder == GetCurrentThreadId() || open->broken->load()) {
                ReleaseMutex(open->handle);
                return 0;
            }
            open->holder = GetCurrentThreadId();
            return 1;
        case WAIT_ABANDONED: return giveBackBroken(open);
        default: return 0;
    }
}

int releaseNamedMutex(int handle) {
    MutexEntry* open = mutexOf(handle);
    if (!open || open->holder != GetCurrentThreadId()) return 0;
    open->holder = 0;
    return ReleaseMutex(open->handle);
}

// Whether some thread, this one or another, holds the mutex.
int queryNamedMutex(int handle) {
    MutexEntry* open = mutexOf(handle);
    if (!open || open->broken->load()) return 0;
    if (open->holder != 0) return 1;
    switch (WaitForSingleObject(open->handle, 0)) {
        case WAIT_OBJECT_0: ReleaseMutex(open->handle); return 0;
        case WAIT_ABANDONED: return giveBackBroken(open);
        default: return 1;
    }
}

// ---- Shared memory ----

namespace {

// Below the program and its libraries, as in the Linux form, so that the machines of a set find the address free.
constexpr uintptr_t kPreferredSegmentAddress = 0x20000000;
constexpr uint32_t kSerialMask = kPageSize - 1;

void segmentName(uint32_t token, char (&buffer)[64]) {
    snprintf(buffer, sizeof(buffer), "Local\\kyx-jvm-segment-%08x", static_cast<unsigned>(token));
}

void* reserveAddresses(size_t size) {
    void* wanted = VirtualAlloc(pointerTo(kPreferredSegmentAddress), size, MEM_RESERVE, PAGE_NOACCESS);
    return wanted != nullptr ? wanted : VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
}

// A mapping of a new name for a segment at `address`, and the token that names it; null when there is none.
HANDLE createSegmentMapping(uintptr_t address, size_t size, uint32_t& token) {
    for (uint32_t serial = 1; serial <= kSerialMask; serial++) {
        token = static_cast<uint32_t>(address) | serial;
        char name[64];
        segmentName(token, name);
        HANDLE mapping =
            CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(size), name);
        if (mapping == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) return mapping;
        CloseHandle(mapping);
    }
    return nullptr;
}

}  // namespace

// The mapping's handle lives as long as the process, and with it the name: the system removes both with the last
// process of the set, however it ended.
void* createSharedMemory(size_t bytes, uint32_t, uint32_t* token, size_t* obtained) {
    const size_t size = alignUp(bytes, kPageSize);
    if (size == 0 || !token || !obtained) return nullptr;
    void* reserved = reserveAddresses(size);
    if (reserved == nullptr) return nullptr;
    VirtualFree(reserved, 0, MEM_RELEASE);
    uint32_t named = 0;
    HANDLE mapping = createSegmentMapping(addressOf(reserved), size, named);
    void* segment = mapping ? MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size, reserved) : nullptr;
    if (segment == nullptr) {
        if (mapping) CloseHandle(mapping);
        return nullptr;
    }
    *token = named;
    *obtained = size;
    return segment;
}

// Null when the segment is gone or its address is taken in this process.
void* openSharedMemory(uint32_t token) {
    if ((token & kSerialMask) == 0) return nullptr;
    char name[64];
    segmentName(token, name);
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, false, name);
    if (mapping == nullptr) return nullptr;
    void* segment = MapViewOfFileEx(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0, pointerTo(token & ~kSerialMask));
    if (segment == nullptr) CloseHandle(mapping);
    return segment;
}

// The view's size, in whole pages, which is the mapping's size rounded up.
size_t sharedMemorySize(const void* segment) {
    MEMORY_BASIC_INFORMATION region{};
    if (segment == nullptr || VirtualQuery(segment, &region, sizeof region) != sizeof region) return 0;
    return region.Type == MEM_MAPPED && region.AllocationBase == segment ? region.RegionSize : 0;
}

}  // namespace host
