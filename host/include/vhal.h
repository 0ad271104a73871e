// The extended host-porting library, libvhal.so. It hands out the porting interface and adds atomic operations,
// facts about the system, and the means that co-operating machines share.
#pragma once

#include "host_export.h"
#include "hpi.h"

struct TraceComponentInfo;

struct VhSystemInfo {
    uint32_t reserved0[7];
    int activeProcessors;  // those of the process's affinity mask, as of the latest vhGetSystemInfo
    int trackProcessors;   // non-zero asks the collector to follow changes of that number
    uint32_t reserved9[5];
    int pageSize;
};
static_assert(offsetof(VhSystemInfo, pageSize) == 14 * sizeof(uint32_t));

// The line writer of a text dump: (the dumping thread's environment, tag, format, values).
using VhLineWriter = void (*)(void* env, const char* tag, const char* format, ...);

constexpr uint32_t kVhalVersion = 1;
constexpr uint32_t kVhalModification = 6;
constexpr int kVhalLaunchedByJava = 1;
constexpr int kVhalLaunchedByHostProgram = 2;

// The machine writes the header and `launchKind`; vhInit fills in the rest.
struct VhalBlock {
    char eyecatcher[4];  // "VHAL"
    uint32_t size;
    uint32_t version;
    uint32_t modification;
    int launchKind;

    // The atomic operations are full fences and take the address of any aligned 32-bit word.
    int (*vhCompareAndSwap)(volatile void* word, uint32_t expected, uint32_t desired);
    void* reserved6;
    void (*vhAtomicOr)(volatile void* word, uint32_t bits);
    const VhSystemInfo* (*vhGetSystemInfo)();
    void* reserved9;
    void (*vhAtomicAnd)(volatile void* word, uint32_t mask);
    // A marked thread is a system thread, which keeps running when the world is stopped.
    int (*vhThreadQuery)(sys_thread_t* thread);
    void (*vhThreadSet)(sys_thread_t* thread, int marked);
    void* reserved13[10];
    int (*vhCompareAndSwapPtr)(volatile void* word, const void* expected, const void* desired);
    void (*vhAtomicClearBits)(volatile void* word, uint32_t bitsToKeep);
    void (*vhAtomicSetBits)(volatile void* word, uint32_t bits);
    void* reserved26[2];
    void (*vhDumpSection)(int detail, int signal, void* info, void* context, VhLineWriter writeLine,
                          const char* threadText, void* env);
    void* reserved29[4];
    void (*vhDumpNativeStack)(sys_thread_t* thread, const char* threadName, VhLineWriter writeLine, void* env);
    void* reserved34;
    int (*vhGetPid)();
    void* reserved36;
    int (*vhFindSignal)(const char* name);  // "INT", "TERM" and so on; -1 for an unknown name
    void* (*vhCreateSharedMemory)(size_t bytes, uint32_t creationWord, uint32_t* token, size_t* obtained);
    void* reserved39;
    void* (*vhOpenSharedMemory)(uint32_t token);
    size_t (*vhSharedMemorySize)(const void* segment);  // of one that this process created or opened; else 0
    int (*vhCreateNamedMutex)(const char* name);  // a handle, or 0
    int (*vhCloseNamedMutex)(const char* name, int mutex);
    int (*vhOpenNamedMutex)(const char* name);
    void* reserved45;
    int (*vhObtainNamedMutex)(int mutex, int wait);
    int (*vhReleaseNamedMutex)(int mutex);
    int (*vhQueryNamedMutex)(int mutex);
    void* reserved49;
};
static_assert(offsetof(VhalBlock, vhCompareAndSwapPtr) == 23 * sizeof(void*));
static_assert(offsetof(VhalBlock, vhGetPid) == 35 * sizeof(void*));
static_assert(sizeof(VhalBlock) == 200);

// The library's entries, which the machine finds by name. The first two answer 0 on success.
extern "C" {
HOST_EXPORT int vhLoadHPI(HpiGetInterface* getInterface, const HpiCallbacks* callbacks);
HOST_EXPORT int vhInit(HpiGetInterface* getInterface, VhalBlock* block);
HOST_EXPORT void vhInitDg(const void* rasInterface, TraceComponentInfo** hpiComponent,
                          TraceComponentInfo** vhalComponent);
}
