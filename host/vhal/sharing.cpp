// What the machines of a set share across processes: named mutexes and one segment of shared memory.
//
// A named mutex is a robust, process-shared mutex in a small shared-memory object of its own name, so that it
// excludes the threads of every process that opens it, a release by a thread that does not hold it fails without
// harm, and a holder that dies leaves the mutex unusable instead of held: the next obtain fails and reports it, and
// nobody waits for ever. The process that created a mutex removes its name when it closes it.
//
// A segment is mapped at the same address in every process of a set, since it holds absolute pointers. Its token is
// that address and a serial number, from which another process finds both the segment's name and where to map it.
// Nothing of a set outlives its last process.
#include "sharing.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

void tellKeeper(const char* name);

}  // namespace

int createNamedMutex(const char* name) {
    SharedMutex* shared = mapMutex(name, true);
    if (!shared) return 0;
    tellKeeper(name);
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

namespace {

// ---- Shared memory ----
//
// The token is the segment's address, which is page-aligned, with a serial number in the low bits that tells apart
// the segments of sets that sit at the same address in their processes. Each process of a set holds a shared lock on
// the segment's object for as long as it lives. The creator starts a small process of its own session that waits for
// the exclusive lock, which it gets once every process of the set has ended, however it ended, and then removes the
// names of the segment and of the mutexes that the creator made, which the creator sends it down a pipe.

// Below the program and its libraries, and below what a heap reserves from the top of the address space down.
constexpr uintptr_t kPreferredSegmentAddress = 0x20000000;
constexpr uint32_t kSerialMask = kPageSize - 1;

int keeperPipe = -1;  // to the process that removes the names, in the creator
int segmentFile = -1;
const void* segmentAddress = nullptr;
size_t segmentSize = 0;

void segmentName(uint32_t token, char (&buffer)[64]) {
    snprintf(buffer, sizeof(buffer), "/kyx-jvm-segment-%08x", static_cast<unsigned>(token));
}

void tellKeeper(const char* name) {
    if (keeperPipe < 0) return;
    const size_t length = std::strlen(name) + 1;
    ssize_t written;
    do {
        written = write(keeperPipe, name, length);
    } while (written < 0 && errno == EINTR);
}

// Runs in a child of a process that may have had other threads, so it makes only calls that are safe there.
[[noreturn]] void keepNames(int names, const char* segment, void* mapped, size_t size) {
    // The mapping holds the creator's open file, and with it the creator's lock.
    munmap(mapped, size);
    prctl(PR_SET_NAME, "set keeper");
    struct sigaction standing = {};
    standing.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; number++) sigaction(number, &standing, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int nothing = open("/dev/null", O_RDWR);
    for (int standard = 0; standard < 3; standard++) dup2(nothing, standard);
    for (int file = 3; file < 1024; file++) {
        if (file != names) close(file);
    }

    static char received[8192];
    size_t used = 0;
    for (;;) {
        const ssize_t got = read(names, received + used, sizeof(received) - 1 - used);
        if (got == 0 || (got < 0 && errno != EINTR)) break;
        if (got > 0) used += got;
    }
    // A segment that is gone already has no member left either.
    const int file = shm_open(segment, O_RDWR, 0);
    if (file >= 0) {
        int locked;
        do {
            locked = flock(file, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) _exit(1);
        shm_unlink(segment);
    }
    for (size_t at = 0; at < used; at += std::strlen(received + at) + 1) {
        char objectPath[128] = "/";
        const size_t length = std::strlen(received + at);
        if (length + 2 > sizeof(objectPath)) continue;
        std::memcpy(objectPath + 1, received + at, length + 1);
        shm_unlink(objectPath);
    }
    _exit(0);
}

// The keeper is a grandchild in a session of its own, so that neither a signal to the creator's group nor the
// creator's wait reaches it.
void startKeeper(const char* segment, void* mapped, size_t size) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        if (fork() == 0) keepNames(ends[0], segment, mapped, size);
        _exit(0);
    }
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return;
    }
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) continue;
    keeperPipe = ends[1];
}

void* reserveAddresses(size_t size) {
    constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    void* wanted =
        mmap(reinterpret_cast<void*>(kPreferredSegmentAddress), size, PROT_NONE, kFlags | MAP_FIXED_NOREPLACE, -1, 0);
    return wanted != MAP_FAILED ? wanted : mmap(nullptr, size, PROT_NONE, kFlags, -1, 0);
}

// A file of a new name for a segment at `address`, and the token that names it; -1 when there is none.
int createSegmentFile(uintptr_t address, uint32_t& token, char (&name)[64]) {
    for (uint32_t serial = 1; serial <= kSerialMask; serial++) {
        token = static_cast<uint32_t>(address) | serial;
        segmentName(token, name);
        const int file = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (file >= 0 || errno != EEXIST) return file;
    }
    return -1;
}

}  // namespace

void* createSharedMemory(size_t bytes, uint32_t, uint32_t* token, size_t* obtained) {
    const size_t size = (bytes + kPageSize - 1) & ~(kPageSize - 1);
    if (size == 0 || !token || !obtained) return nullptr;
    void* reserved = reserveAddresses(size);
    if (reserved == MAP_FAILED) return nullptr;
    char name[64];
    uint32_t named = 0;
    const int file = createSegmentFile(reinterpret_cast<uintptr_t>(reserved), named, name);
    void* segment = MAP_FAILED;
    if (file >= 0 && ftruncate(file, size) == 0 && flock(file, LOCK_SH) == 0) {
        segment = mmap(reserved, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, file, 0);
    }
    if (segment == MAP_FAILED) {
        munmap(reserved, size);
        if (file >= 0) {
            close(file);
            shm_unlink(name);
        }
        return nullptr;
    }
    segmentFile = file;
    segmentAddress = segment;
    segmentSize = size;
    startKeeper(name, segment, size);
    *token = named;
    *obtained = size;
    return segment;
}

// Null when the segment is gone, its address is taken in this process, or the set has just ended.
void* openSharedMemory(uint32_t token) {
    char name[64];
    segmentName(token, name);
    if ((token & kSerialMask) == 0) return nullptr;
    const int file = shm_open(name, O_RDWR, 0);
    if (file < 0) return nullptr;
    void* wanted = reinterpret_cast<void*>(static_cast<uintptr_t>(token & ~kSerialMask));
    struct stat facts;
    void* segment = MAP_FAILED;
    if (fstat(file, &facts) == 0 && facts.st_size > 0) {
        segment = mmap(wanted, facts.st_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED_NOREPLACE, file, 0);
    }
    bool joined = segment == wanted && flock(file, LOCK_SH) == 0 && fstat(file, &facts) == 0 && facts.st_nlink > 0;
    if (!joined) {
        if (segment != MAP_FAILED) munmap(segment, facts.st_size);
        close(file);
        return nullptr;
    }
    segmentFile = file;
    segmentAddress = segment;
    segmentSize = facts.st_size;
    return segment;
}

size_t sharedMemorySize(const void* segment) {
    return segment != nullptr && segment == segmentAddress ? segmentSize : 0;
}

}  // namespace host
