// What the machines of a set share across processes on Windows: named mutexes and one segment of shared memory.
//
// A named mutex is the system's, which excludes the threads of every process that opens it, refuses a release by a
// thread that does not hold it, and reports a holder that died as abandoned: the next obtain then fails and the mutex
// stays unusable, so that nobody trusts what it guarded. The system removes the name with its last handle.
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
    bool broken;
    std::atomic<DWORD> holder;  // the thread of this process that holds it, or 0
};

constexpr int kMostMutexes = 64;
MutexEntry openMutexes[kMostMutexes];
std::mutex tableLock;

bool objectName(const char* name, char (&buffer)[128]) {
    if (!name || std::strchr(name, '\\')) return false;
    return snprintf(buffer, sizeof(buffer), "Local\\%s", name) < static_cast<int>(sizeof(buffer));
}

int remember(HANDLE handle) {
    const std::lock_guard lock(tableLock);
    for (int slot = 0; slot < kMostMutexes; slot++) {
        if (openMutexes[slot].handle) continue;
        openMutexes[slot].handle = handle;
        openMutexes[slot].broken = false;
        openMutexes[slot].holder = 0;
        return slot + 1;
    }
    CloseHandle(handle);
    return 0;
}

MutexEntry* mutexOf(int handle) {
    if (handle < 1 || handle > kMostMutexes || openMutexes[handle - 1].handle == nullptr) return nullptr;
    return &openMutexes[handle - 1];
}

}  // namespace

int createNamedMutex(const char* name) {
    char objectPath[128];
    if (!objectName(name, objectPath)) return 0;
    HANDLE handle = CreateMutexA(nullptr, false, objectPath);
    if (handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(handle);
        return 0;
    }
    return handle ? remember(handle) : 0;
}

int openNamedMutex(const char* name) {
    char objectPath[128];
    if (!objectName(name, objectPath)) return 0;
    HANDLE handle = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, false, objectPath);
    return handle ? remember(handle) : 0;
}

int closeNamedMutex(const char*, int handle) {
    HANDLE closed;
    {
        const std::lock_guard lock(tableLock);
        MutexEntry* open = mutexOf(handle);
        if (!open) return 0;
        closed = open->handle;
        open->handle = nullptr;
    }
    CloseHandle(closed);
    return 1;
}

// A mutex whose holder died is marked broken and given back, so that every later obtain fails too. The system's
// mutexes may be entered again by their holder; these may not, as elsewhere.
int obtainNamedMutex(int handle, int wait) {
    MutexEntry* open = mutexOf(handle);
    if (!open || open->broken) return 0;
    switch (WaitForSingleObject(open->handle, wait ? INFINITE : 0)) {
        case WAIT_OBJECT_0:
            if (open->holder == GetCurrentThreadId()) {
                ReleaseMutex(open->handle);
                return 0;
            }
            open->holder = GetCurrentThreadId();
            return 1;
        case WAIT_ABANDONED:
            open->broken = true;
            ReleaseMutex(open->handle);
            return 0;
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
    if (!open || open->broken) return 0;
    if (open->holder != 0) return 1;
    switch (WaitForSingleObject(open->handle, 0)) {
        case WAIT_OBJECT_0: ReleaseMutex(open->handle); return 0;
        case WAIT_ABANDONED:
            open->broken = true;
            ReleaseMutex(open->handle);
            return 0;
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

void fillSharingEntries(VhalBlock& block) {
    block.vhCreateSharedMemory = createSharedMemory;
    block.vhOpenSharedMemory = openSharedMemory;
    block.vhCreateNamedMutex = createNamedMutex;
    block.vhCloseNamedMutex = closeNamedMutex;
    block.vhOpenNamedMutex = openNamedMutex;
    block.vhObtainNamedMutex = obtainNamedMutex;
    block.vhReleaseNamedMutex = releaseNamedMutex;
    block.vhQueryNamedMutex = queryNamedMutex;
}

}  // namespace host
