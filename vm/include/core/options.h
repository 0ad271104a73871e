// Everything that the option parser can set. Option parsing (vm/core) writes the settings on the creating thread
// before the components start; every other component reads them as const, without a lock, and keeps its own
// decisions, such as a default that it chooses, in its own state.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "jni.h"

using PrintHook = int(JNICALL*)(FILE* stream, const char* format, va_list arguments);
using ExitHook = void(JNICALL*)(int status);
using AbortHook = void(JNICALL*)();

enum class GCPolicy : uint32_t { None, OptAvgPause, OptThruput };
enum class VerifyMode : uint32_t { None, Remote, All };  // Remote spares the boot loader's classes
enum class ArgEncoding : uint32_t { File, Escape, Latin, Utf8 };

struct OptionSettings {
    static constexpr uint32_t kDefaultJavaStackSize = 400 * 1024;
    static constexpr uint32_t kWkpOn = 1u << 0;
    static constexpr uint32_t kWkpForced = 1u << 1;
    static constexpr uint32_t kWkpProject = 1u << 2;

    // Sizes in bytes; 0 leaves the choice to the component.
    uint32_t nativeStackSize = 0;                    // -Xss
    uint32_t javaStackSize = kDefaultJavaStackSize;  // -Xoss
    uint32_t initialHeapSize = 0;                    // -Xms
    uint32_t maxHeapSize = 0;                        // -Xmx; storage keeps the size that it reserved
    uint32_t maxHeapExpansion = 0;                   // -Xmaxe
    uint32_t minHeapExpansion = 0;                   // -Xmine
    uint32_t initialTransientHeapSize = 0;           // -Xinitth
    uint32_t initialSystemHeapSize = 0;              // -Xinitsh
    uint32_t initialAcsHeapSize = 0;                 // -Xinitacsh

    // The collector
    float maxHeapFreePercent = 0;        // -Xmaxf, a fraction despite its name
    float minHeapFreePercent = 0;        // -Xminf
    float loaRatio = -1;                 // -Xloratio
    float loaChangeRange = -1;           // -Xloincr
    float loaReservedPart = -1;          // -Xlorsrv
    int32_t softRefThreshold = -1;       // -XSoftRefThreshold
    int32_t gcThreads = 0;               // -Xgcthreads
    int32_t kClusterSize = 0;            // -Xk
    int32_t pClusterInitialSize = 0;     // -Xp
    int32_t pClusterOverflowSize = 0;    // -Xp
    int32_t concurrentLevel = -1;        // -Xconcurrentlevel
    int32_t concurrentBackground = -1;   // -Xconcurrentbackground
    int32_t concurrentMeteringMode = 0;  // -Xconmeter
    GCPolicy gcPolicy = GCPolicy::None;  // -Xgcpolicy
    bool noCompactGC = false;
    bool compactGC = false;
    bool noLOA = false;
    bool parRoot = false;
    bool disableExplicitGC = false;
    bool partialCompactGC = false;
    bool partialCompactGCAllowed = true;
    bool compactExplicitGC = false;
    bool noCompactExplicitGC = false;
    bool boostGCThreadPriority = false;
    bool classGCEnabled = true;
    bool largePages = false;

    // Verbose output
    bool verboseClass = false;
    bool verboseClassDetail = false;
    bool verboseClassDependencies = false;
    bool verboseGC = false;
    bool verboseGCConcurrent = false;
    bool verboseJNI = false;
    bool verboseMonitorGC = false;
    char* verboseGCLogName = nullptr;  // -Xverbosegclog:
    int32_t verboseGCLogNumber1 = 0;
    int32_t verboseGCLogNumber2 = 0;

    // Class loading and execution
    VerifyMode verifyMode = VerifyMode::Remote;
    bool debugMode = false;  // -Xdebug
    bool jitDisabled = false;
    bool quickStart = false;
    bool clearJNIFrames = false;
    bool jniGuardArrayCopies = false;  // -Xcheck:nabounds
    bool mixedModeThresholdGiven = false;
    int32_t mixedModeThreshold = 0;
    int32_t mixedModeThresholdSpread = 0;
    uint32_t wkpMode = kWkpOn;
    bool wkpModeIsDefault = true;
    ArgEncoding argEncoding = ArgEncoding::File;
    bool resettable = false;  // -Xresettable: the host may reset the machine between uses
    uint32_t workerToken = 0;  // -Xjvmset:worker=, the master's segment

    // Threads and signals
    int32_t monitorPoolSize = 0;  // -Xnm
    int32_t timeSlice = 0;        // -Xts
    bool reducedSignals = false;  // -Xrs
    bool sigcatchEnabled = true;
    bool sigchainEnabled = true;
    bool sigintEnabled = true;

    // The launcher's hooks
    PrintHook printHook = nullptr;
    bool printHookWithheld = false;  // the hook serves start-up but is not handed to execution management
    ExitHook exitHook = nullptr;
    AbortHook abortHook = nullptr;
};

// Only option parsing names `ciParsedOptions`; everyone else reads the same settings through `vmOptions`.
inline constinit OptionSettings ciParsedOptions;
inline constexpr const OptionSettings& vmOptions = ciParsedOptions;
