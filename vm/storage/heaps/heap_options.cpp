// Checks the storage options against each other and turns them into settings.
#include <cstdlib>

#include "core/environment.h"
#include "core/print.h"

#include "collection/verbose.h"
#include "heaps.h"
#include "shared_memory.h"

namespace st {
namespace {

// Also the result when the memory size is unknown: physicalMemoryBytes then answers 0, and
// stDefaultHeapSizes raises half of that to 16M.
constexpr uint32_t kSmallestDefaultMaximum = 16 * kMegabyte;
constexpr uint32_t kLargestDefaultMaximum = 0x7FFFFFFF;
constexpr uint32_t kDefaultInitialSize = 4 * kMegabyte;
constexpr float kDefaultMinFreeRatio = 0.3f;
constexpr float kDefaultMaxFreeRatio = 0.6f;
constexpr double kSmallestRatioGap = 0.05;
constexpr uint32_t kMaxSharedClasses = 8192;
constexpr int32_t kLevelForShortPauses = 8;
constexpr int32_t kMostBackgroundThreads = 64;

struct {
    uint32_t initial;
    uint32_t maximum;
} defaultSizes;

// Only a resettable machine has a transient heap.
uint32_t transientHeapSize;

// The first of the two that was given, or null.
const char* givenConcurrentOption() {
    // -1 marks an option as not given, so an explicit level of 0 still counts as given and can
    // still conflict.
    if (vmOptions.concurrentLevel != -1) return "-Xconcurrentlevel";
    return vmOptions.concurrentBackground != -1 ? "-Xconcurrentbackground" : nullptr;
}

// Finds the first option that a worker has to refuse, or null. For the two sizes 0 means not
// given.
const char* givenMasterOption() {
    if (vmOptions.gcPolicy != GCPolicy::None) return "-Xgcpolicy";
    if (const char* option = givenConcurrentOption()) return option;
    if (vmOptions.initialSystemHeapSize != 0) return "-Xinitsh";
    return vmOptions.initialAcsHeapSize != 0 ? "-Xinitacsh" : nullptr;
}

int refusePair(const char* option, const char* other) {
    jio_fprintf(stderr, "Cannot specify JVM option %s with option %s\n", option, other);
    return JNI_ERR;
}

// Stops at the first conflict, so one message is printed at most. It reads settings.maxHeapSize,
// which stDefaultHeapSizes must have set before.
int checkConflicts() {
    if (const char* option = isWorker() ? givenMasterOption() : nullptr) {
        jio_fprintf(stderr, "Cannot specify ST JVM option %s for a worker JVM\n", option);
        return JNI_ERR;
    }
    if (const char* concurrentOption = givenConcurrentOption()) {
        if (vmOptions.gcPolicy != GCPolicy::None) return refusePair("-Xgcpolicy", concurrentOption);
        if (storage.resettable) return refusePair("-Xresettable", concurrentOption);
    }
    if (storage.resettable && vmOptions.gcPolicy == GCPolicy::OptAvgPause) {
        return refusePair("-Xresettable", "-Xgcpolicy:optavgpause");
    }
    // Each background thread has its own stack and slot; a count beyond any use is a mistake, not a request.
    if (vmOptions.concurrentBackground > kMostBackgroundThreads) {
        jio_fprintf(stderr, "Bad number of concurrent background threads: %d (at most %d)\n",
                    vmOptions.concurrentBackground, kMostBackgroundThreads);
        return JNI_ERR;
    }
    // An explicit request on a small heap is refused here. Where the feature is merely allowed,
    // publishCollectorChoices leaves it off below the same 128M without a message.
    if (vmOptions.partialCompactGC && settings.maxHeapSize < kSmallestIncrementalHeap) {
        return refusePair("-Xpartialcompactgc", "-Xmx less than 128M");
    }
    return JNI_OK;
}

// Runs after checkConflicts has passed and only in a JVM that is not a worker, because the results
// go into the global state and not into this JVM's `settings`.
void publishCollectorChoices(StGlobal& global) {
    const int32_t level =
        vmOptions.gcPolicy == GCPolicy::OptAvgPause ? kLevelForShortPauses : vmOptions.concurrentLevel;
    // Not given means one thread, while an explicit 0 stays 0.
    const int32_t backgroundThreads = vmOptions.concurrentBackground == -1 ? 1 : vmOptions.concurrentBackground;
    global.concurrentLevel = largerOf(level, 0);
    // Without a concurrent level there is nothing for background threads to do, so a count given
    // alone has no effect. Under optavgpause checkConflicts has already refused both concurrent
    // options, so the outcome is level 8 with one thread.
    global.concurrentBackgroundThreads = level < 1 ? 0 : largerOf(backgroundThreads, 0);
    global.incrementalCompactionOn =
        vmOptions.partialCompactGCAllowed && settings.maxHeapSize >= kSmallestIncrementalHeap;
    global.maxSharedClasses = kMaxSharedClasses;
}

// `which` is how the message names the heap.
bool settleInitialSize(uint32_t& size, uint32_t given, uint32_t usual, uint32_t smallest, const char* which) {
    // 0 means not given. The lower bound holds for the usual size too: with a maximum of 512K the
    // default initial size is also 512K, and a single heap, which needs 1M, is refused. The size
    // is stored even then, so a caller must stop on false.
    size = given != 0 ? given : usual;
    if (size >= smallest) return true;
    jio_fprintf(stderr, "The specified initial %s size is too small. (%u bytes required.)\n", which, smallest);
    return false;
}

void printDefaultSizes(uint32_t initial) {
    jio_fprintf(stderr, "The default initial and maximum heap sizes are %u and %u bytes.\n", initial,
                defaultSizes.maximum);
}

bool settleSingleHeap() {
    if (!settleInitialSize(settings.initialHeapSize, vmOptions.initialHeapSize, defaultSizes.initial, kMegabyte,
                           "heap")) {
        return false;
    }
    // Equal sizes pass; the heap then starts at its maximum.
    if (settings.initialHeapSize <= settings.maxHeapSize) return true;

    jio_fprintf(stderr, "Incompatible initial and maximum heap sizes specified:\n\n");
    jio_fprintf(stderr, "    initial size: %u bytes, maximum heap size: %u bytes\n\n", settings.initialHeapSize,
                settings.maxHeapSize);
    jio_fprintf(stderr, "The initial heap size must be less than or equal to the maximum heap size.\n");
    printDefaultSizes(defaultSizes.initial);
    return false;
}

// The two heaps share one maximum, so each gets half of the default initial size and half of the
// expansion limits: a default of 4M becomes 2M for each.
bool settleBothHeaps() {
    constexpr uint32_t kSmallest = kMegabyte / 2;
    const uint32_t usual = defaultSizes.initial / 2;
    uint32_t& mainSize = settings.initialHeapSize;
    // Kept outside `settings`; initialTransientHeapSize hands it out later.
    uint32_t& transientSize = transientHeapSize;
    if (!settleInitialSize(mainSize, vmOptions.initialHeapSize, usual, kSmallest, "heap")) return false;
    if (!settleInitialSize(transientSize, vmOptions.initialTransientHeapSize, usual, kSmallest, "Transient heap")) {
        return false;
    }

    // The cache size must be taken before the next line halves minExpansion. With the default of
    // 1M the cache gets 128K and each heap a minimum expansion of 512K. The halving is done in
    // place, so this function must run once only, and after adoptTuningOptions.
    settings.transientCacheSize = settings.minExpansion / 8;
    settings.transientMinExpansion = settings.minExpansion /= 2;
    // A maximum of 0, meaning no limit, stays 0 when halved.
    settings.transientMaxExpansion = settings.maxExpansion /= 2;
    // Added in 64 bits because the sum can exceed 32: two sizes of 3G would wrap to 2G and pass
    // under a maximum that they exceed.
    if (uint64_t{mainSize} + transientSize <= settings.maxHeapSize) return true;

    jio_fprintf(stderr, "Incompatible initial heap sizes specified:\n\n");
    jio_fprintf(stderr,
                "initial Middleware Heap size; %u  initial Transient Heap size: %u bytes, "
                "maximum combined heap size: %u bytes\n\n",
                mainSize, transientSize, settings.maxHeapSize);
    jio_fprintf(stderr, "The initial Middleware + Transient heap size must be less than the maximum heap size.\n");
    printDefaultSizes(usual);
    return false;
}

// The gap keeps growing and shrinking from working against each other. A minimum of 0.3 with a
// maximum of 0.33 is refused, since 0.35 would be needed.
bool checkFreeRatios() {
    const double minimum = settings.minFreeRatio;
    const double maximum = settings.maxFreeRatio;
    if (maximum >= minimum + kSmallestRatioGap) return true;

    jio_fprintf(stderr, "Incompatible minimum and maximum heap free percents specified:\n\n");
    jio_fprintf(stderr, "    minimum: %f, maximum: %f\n\n", minimum, maximum);
    jio_fprintf(stderr, "The minimum must be at least .05 less than maximum.\n");
    jio_fprintf(stderr, "The default initial and maximum are %f and %f.\n", kDefaultMinFreeRatio, kDefaultMaxFreeRatio);
    return false;
}

// Only both options given can conflict: an expansion is cut to -Xmaxe first, and the default -Xmine does not apply
// then.
bool checkExpansionLimits() {
    // Compares the options and not `settings`, which by now hold the default minimum and, on a
    // resettable machine, halved values. The message can thus quote what was given.
    const uint32_t minimum = vmOptions.minHeapExpansion;
    const uint32_t maximum = vmOptions.maxHeapExpansion;
    if (minimum == 0 || maximum == 0 || minimum <= maximum) return true;

    jio_fprintf(stderr, "Incompatible minimum and maximum heap expansion sizes specified:\n\n");
    jio_fprintf(stderr, "    minimum (-Xmine): %u bytes, maximum (-Xmaxe): %u bytes\n\n", minimum, maximum);
    jio_fprintf(stderr, "The minimum must not be more than the maximum.\n");
    return false;
}

// The cluster options can only raise a size.
uint32_t atLeast(int32_t usual, int32_t option) { return largerOf(usual, option); }

}  // namespace

// Must run before stCheckGCOptions and settleHeapSizes, which both read the maximum set here.
void stDefaultHeapSizes() {
    const uint64_t half = largerOf<uint64_t>(physicalMemoryBytes() / 2, kSmallestDefaultMaximum);
    // The cap comes before the value is narrowed to 32 bits. On a machine with 8G, half is 4G,
    // which would become 0 without it.
    defaultSizes.maximum = smallerOf<uint64_t>(half, kLargestDefaultMaximum);
    settings.maxHeapSize = vmOptions.maxHeapSize != 0 ? vmOptions.maxHeapSize : defaultSizes.maximum;
    // A small -Xmx pulls the default initial size down with it, so that -Xmx2m alone does not
    // produce an initial size of 4M above the maximum.
    defaultSizes.initial = smallerOf(kDefaultInitialSize, settings.maxHeapSize);
}

int stCheckGCOptions() {
    TRACE_CALL(stCheckGCOptions);
    // JNI_OK is 0, so any other status ends the checks, and nothing is published after a failure.
    if (int status = checkConflicts()) return status;
    if (int status = stCheckVerboseGCLog()) return status;
    if (!isWorker()) publishCollectorChoices(stGlobal());
    return JNI_OK;
}

// Throughout, 0 means that the option was not given. Must run before settleHeapSizes, which checks
// the ratios and may halve the expansion limits set here.
void adoptTuningOptions() {
    settings.minFreeRatio = vmOptions.minHeapFreePercent != 0 ? vmOptions.minHeapFreePercent : kDefaultMinFreeRatio;
    settings.maxFreeRatio = vmOptions.maxHeapFreePercent != 0 ? vmOptions.maxHeapFreePercent : kDefaultMaxFreeRatio;
    settings.minExpansion = vmOptions.minHeapExpansion != 0 ? vmOptions.minHeapExpansion : kMegabyte;
    settings.maxExpansion = vmOptions.maxHeapExpansion;

    // A resettable machine ignores the option. Otherwise an option of 5000 gives 5000 classes, and
    // one of 500 still gives 1280.
    settings.classClusterSize = storage.resettable ? 100 : atLeast(1280, vmOptions.kClusterSize);
    settings.pinnedClusterInitialSize =
        alignUp(atLeast(16 * kKilobyte, vmOptions.pClusterInitialSize), kObjectAlignment);
    settings.pinnedClusterOverflowSize =
        alignUp(atLeast(2 * kKilobyte, vmOptions.pClusterOverflowSize), kObjectAlignment);

    // Without the variable the threshold lies one above kMaxChunkSize, out of reach of any chunk
    // size. A text that does not start with a number is read as 0 by atol.
    const char* threshold = ciEnvironmentValue(EnvironmentVariable::AllocationThreshold);
    settings.allocationThreshold = threshold ? std::atol(threshold) : kMaxChunkSize + 1;
}

int settleHeapSizes() {
    // The sizes are settled first and each failure ends the sequence, so only the first problem is
    // reported.
    if (!(storage.resettable ? settleBothHeaps() : settleSingleHeap()) || !checkFreeRatios()) return JNI_EINVAL;
    if (!checkExpansionLimits()) return JNI_EINVAL;
    return JNI_OK;
}

uint32_t initialTransientHeapSize() { return transientHeapSize; }

}  // namespace st
