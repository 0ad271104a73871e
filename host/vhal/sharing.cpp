// What the machines of a set share across processes: named mutexes and one segment of shared memory.
//
// A named mutex is a robust, process-shared mutex in a small shared-memory object of its own name, so that it
// excludes the threads of every process that opens it, a release by a thread that does not hold it fails without
// harm, and a holder that dies leaves the mutex unusable instead of held: the next obtain fails and reports it, and
// nobody waits for ever. The process that created a mutex removes its name when it closes it.
//
// A segment is mapped at the same address in every process of a set, since it holds absolute pointers. Its token is
// that address, from which another process finds both the segment's name and where to map it. The machine that ends
// a set last is to remove the segment's name; until the reusable mode is built, nothing creates one.
#include "sharing.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "kernel.h"

namespace host {
namespace {

struct SharedMutex {
    pthread_mutex_t mutex;
    int broken;  // a holder died; the set can trust nothing the mutex guarded
};

struct OpenMutex {
    SharedMutex* shared;
    bool created;
};

constexpr int kMostMutexes = 64;
OpenMutex openMutexes[kMostMutexes];
std::mutex tableLock;

// Names of the system's shared-memory objects begin with one slash and hold no other.
bool objectName(const char* name, char (&buffer)[128]) {
    if (!name || std::strchr(name, '/')) return false;
    return snprintf(buffer, sizeof(buffer), "/%s", name) < static_cast<int>(sizeof(buffer));
}

SharedMutex* mapMutex(const char* name, bool create) {
    char objectPath[128];
    if (!objectName(name, objectPath)) return nullptr;
    const int file = shm_open(objectPath, create ? O_RDWR | O_CREAT | O_EXCL : O_RDWR, 0600);
    if (file < 0) return nullptr;
    void* memory = MAP_FAILED;
    if (!create || ftruncate(file, sizeof(SharedMutex)) == 0) {
        memory = mmap(nullptr, sizeof(SharedMutex), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    }
    close(file);
    if (memory == MAP_FAILED) {
        if (create) shm_unlink(objectPath);
        return nullptr;
    }
    return static_cast<SharedMutex*>(memory);
}

bool initialize(SharedMutex* shared) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
    const bool done = pthread_mutex_init(&shared->mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    shared->broken = 0;
    return done;
}

int remember(SharedMutex* shared, bool created) {
    const std::lock_guard lock(tableLock);
    for (int slot = 0; slot < kMostMutexes; slot++) {
        if (openMutexes[slot].shared) continue;
        openMutexes[slot] = {shared, created};
        return slot + 1;
    }
    return 0;
}

SharedMutex* mutexOf(int handle) {
    return handle >= 1 && handle <= kMostMutexes ? openMutexes[handle - 1].shared : nullptr;
}

int createNamedMutex(const char* name) {
    SharedMutex* shared = mapMutex(name, true);
    if (!shared) return 0;
    const int handle = initialize(shared) ? remember(shared, true) : 0;
    if (handle == 0) {
        char objectPath[128];
        munmap(shared, sizeof(SharedMutex));
        if (objectName(name, objectPath)) shm_unlink(objectPath);
    }
    return handle;
}

int openNamedMutex(const char* name) {
    SharedMutex* shared = mapMutex(name, false);
    const int handle = shared ? remember(shared, false) : 0;
    if (shared && handle == 0) munmap(shared, sizeof(SharedMutex));
    return handle;
}

int closeNamedMutex(const char* name, int handle) {
    SharedMutex* shared = mutexOf(handle);
    if (!shared) return 0;
    bool created;
    {
        const std::lock_guard lock(tableLock);
        created = openMutexes[handle - 1].created;
        openMutexes[handle - 1] = {};
    }
    munmap(shared, sizeof(SharedMutex));
    char objectPath[128];
    if (created && objectName(name, objectPath)) shm_unlink(objectPath);
    return 1;
}

// A mutex whose holder died is marked broken and left unrecoverable, so that every later obtain fails too.
int obtainNamedMutex(int handle, int wait) {
    SharedMutex* shared = mutexOf(handle);
    if (!shared || shared->broken) return 0;
    int status;
    do {
        status = wait ? pthread_mutex_lock(&shared->mutex) : pthread_mutex_trylock(&shared->mutex);
    } while (status == EINTR);
    if (status == EOWNERDEAD) {
        shared->broken = 1;
        pthread_mutex_unlock(&shared->mutex);
        return 0;
    }
    return status == 0;
}

int releaseNamedMutex(int handle) {
    SharedMutex* shared = mutexOf(handle);
    return shared && pthread_mutex_unlock(&shared->mutex) == 0;
}

int queryNamedMutex(int handle) {
    SharedMutex* shared = mutexOf(handle);
    if (!shared) return 0;
    switch (pthread_mutex_trylock(&shared->mutex)) {
        case 0: pthread_mutex_unlock(&shared->mutex); return 0;
        case EOWNERDEAD:
            shared->broken = 1;
            pthread_mutex_unlock(&shared->mutex);
            return 0;
        case ENOTRECOVERABLE: return 0;
        default: return 1;  // held, by this thread or another
    }
}

// ---- Shared memory ----

void segmentName(uintptr_t address, char (&buffer)[64]) {
    snprintf(buffer, sizeof(buffer), "/kyx-jvm-segment-%08x", static_cast<unsigned>(address));
}

void* createSharedMemory(size_t bytes, uint32_t, uint32_t* token, size_t* obtained) {
    const size_t size = (bytes + kPageSize - 1) & ~(kPageSize - 1);
    if (size == 0 || !token || !obtained) return nullptr;
    void* reserved = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return nullptr;
    char name[64];
    segmentName(reinterpret_cast<uintptr_t>(reserved), name);
    const int file = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    void* segment = MAP_FAILED;
    if (file >= 0 && ftruncate(file, size) == 0) {
        segment = mmap(reserved, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file, 0);
    }
    if (file >= 0) close(file);
    if (segment == MAP_FAILED) {
        munmap(reserved, size);
        if (file >= 0) shm_unlink(name);
        return nullptr;
    }
    *token = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(segment));
    *obtained = size;
    return segment;
}

// Null when the segment is gone or its address is taken in this process.
void* openSharedMemory(uint32_t token) {
    char name[64];
    segmentName(token, name);
    const int file = shm_open(name, O_RDWR, 0);
    if (file < 0) return nullptr;
    struct stat facts;
    void* segment = MAP_FAILED;
    if (fstat(file, &facts) == 0) {
        segment = mmap(reinterpret_cast<void*>(static_cast<uintptr_t>(token)), facts.st_size, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_FIXED_NOREPLACE, file, 0);
    }
    close(file);
    if (segment == MAP_FAILED) return nullptr;
    if (reinterpret_cast<uintptr_t>(segment) != token) {
        munmap(segment, facts.st_size);
        return nullptr;
    }
    return segment;
}

}  // namespace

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
