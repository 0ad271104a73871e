// The library's three entries, and the small operations of its block.
#include "vhal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <sched.h>
#endif

#include <algorithm>
#include <bit>
#include <string_view>

#include "dumps.h"
#include "memprobe.h"
#include "sharing.h"
#include "signals.h"
#include "tables.h"
#include "thread.h"
#include "trace_interface.h"

namespace host {

// All null until `vhLoadHPI` is given call-backs, so users check a member before calling it.
HpiCallbacks machine;

namespace {

struct NamedTable {
    std::string_view name;
    void* table;
};

constexpr NamedTable kTables[] = {
    {"Memory", &memoryTable},       {"Library", &libraryTable}, {"System", &systemTable}, {"Thread", &threadTable},
    {"Exception", &exceptionTable}, {"File", &fileTable},       {"Socket", &socketTable},
};

TraceComponentInfo traceComponent = {.name = "HPI"};

int getInterface(void** table, const char* name, int version) {
    // Compares the text and not the pointer, as the table's names are string views; case counts.
    const NamedTable* found = std::ranges::find(kTables, name, &NamedTable::name);
    // An unknown name or another version leaves `*table` as it was.
    if (found == std::end(kTables) || version != kHpiVersion) return kSysError;
    *table = found->table;
    return kSysOk;
}

volatile uint32_t* asWord(volatile void* word) { return static_cast<volatile uint32_t*>(word); }

// Returns 1 if the word held `expected` and now holds `desired`, and 0 if it was left alone. The
// builtin is a full memory barrier.
int compareAndSwap(volatile void* word, uint32_t expected, uint32_t desired) {
    return __sync_bool_compare_and_swap(asWord(word), expected, desired);
}

// Addresses pass through the 32-bit form, so this relies on pointers being 32 bits wide.
int compareAndSwapPointer(volatile void* word, const void* expected, const void* desired) {
    return compareAndSwap(word, addressOf(expected), addressOf(desired));
}

void atomicOr(volatile void* word, uint32_t bits) { __sync_fetch_and_or(asWord(word), bits); }

// `mask` names the bits to keep: 1101 with a mask of 0110 leaves 0100. `vhAtomicClearBits` is this
// same function, so its callers also pass the bits that stay.
void atomicAnd(volatile void* word, uint32_t mask) { __sync_fetch_and_and(asWord(word), mask); }

}  // namespace

#ifdef _WIN32
const VhSystemInfo* vhGetSystemInfo() {
    // One static structure serves all callers, and each call refreshes the processor count in it.
    static VhSystemInfo info = {.pageSize = kPageSize};
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    const bool known = GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0;
    // Counts the processors that this process may run on: a mask of 0x0F gives 4. A failed query
    // or an empty mask gives 1, never 0.
    info.activeProcessors = known ? std::max(std::popcount(process), 1) : 1;
    return &info;
}

int processId() { return static_cast<int>(GetCurrentProcessId()); }

// Java code writes the line ends of the platform itself, which the runtime must not double.
void prepareStandardStreams() {
    for (const int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
}
#else
const VhSystemInfo* vhGetSystemInfo() {
    static VhSystemInfo info = {.pageSize = kPageSize};
    cpu_set_t affinity;
    const bool known = sched_getaffinity(getpid(), sizeof affinity, &affinity) == 0;
    // The affinity call fails, among other cases, when the kernel's mask is larger than
    // `cpu_set_t`. The count of online processors then stands in, raised to 1 because `sysconf`
    // may return -1.
    info.activeProcessors = known ? CPU_COUNT(&affinity) : std::max<int>(sysconf(_SC_NPROCESSORS_ONLN), 1);
    return &info;
}

int processId() { return getpid(); }

void prepareStandardStreams() {}
#endif

}  // namespace host

int vhLoadHPI(HpiGetInterface* getInterface, const HpiCallbacks* callbacks) {
    // Copied, so the caller's structure need not outlive the call. Null keeps whatever was set
    // before.
    if (callbacks != nullptr) host::machine = *callbacks;
    host::prepareStandardStreams();
    memprobeWatch(&host::memoryTable);
    *getInterface = host::getInterface;
    return kSysOk;
}

int vhInit(HpiGetInterface* getInterface, VhalBlock* block) {
    using namespace host;
    // The caller fills in `size` beforehand; a block of another size has another layout, and
    // nothing is written to it. `getInterface` is only read here, and must already hold what
    // `vhLoadHPI` stored.
    if (*getInterface == nullptr || block->size != sizeof(VhalBlock)) return kSysError;
    block->vhCompareAndSwap = compareAndSwap;
    block->vhCompareAndSwapPtr = compareAndSwapPointer;
    block->vhAtomicOr = atomicOr;
    block->vhAtomicSetBits = atomicOr;
    block->vhAtomicAnd = atomicAnd;
    block->vhAtomicClearBits = atomicAnd;
    block->vhGetSystemInfo = vhGetSystemInfo;
    // The mark read and set by these two entries is `system`, which lets a thread run on while the
    // world is stopped.
    block->vhThreadQuery = [](sys_thread_t* thread) -> int { return thread->system; };
    block->vhThreadSet = [](sys_thread_t* thread, int marked) { thread->system = marked != 0; };
    block->vhGetPid = processId;
    block->vhFindSignal = vhFindSignal;
    block->vhDumpSection = vhDumpSection;
    block->vhDumpNativeStack = vhDumpNativeStack;
    initDumps();
    block->vhCreateSharedMemory = createSharedMemory;
    block->vhOpenSharedMemory = openSharedMemory;
    block->vhSharedMemorySize = sharedMemorySize;
    block->vhCreateNamedMutex = createNamedMutex;
    block->vhCloseNamedMutex = closeNamedMutex;
    block->vhOpenNamedMutex = openNamedMutex;
    block->vhObtainNamedMutex = obtainNamedMutex;
    block->vhReleaseNamedMutex = releaseNamedMutex;
    block->vhQueryNamedMutex = queryNamedMutex;
    return kSysOk;
}

// Only the HPI component has trace information; the caller gets null for the other.
void vhInitDg(const void*, TraceComponentInfo** hpiComponent, TraceComponentInfo** vhalComponent) {
    *hpiComponent = &host::traceComponent;
    *vhalComponent = nullptr;
}
