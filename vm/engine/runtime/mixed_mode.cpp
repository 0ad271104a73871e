// The settings that decide when a method or a loop counts as hot. They are read once, while the engine starts.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "core/environment.h"
#include "engine/interpreter.h"
#include "engine_services.h"

namespace {

// Reads the environment settings for hot-code detection and stores the results in the shared
// `xeData`, where the rest of the engine finds them. Startup enters through `mmiInitThresholds`,
// which also sets up the interpreter and its invoker tables. `mmiHistoryMapSize` relies on the
// shift stored during that startup, so it has no meaning before then.
constexpr int32_t kDefaultHistoryLength = 4;
constexpr int32_t kMaximumHistoryLength = 8;
constexpr int32_t kCodeBytesPerHistory = 4;

constexpr int32_t mmiDefaultThreshold() { return 2000; }
constexpr int32_t mmiDefaultSpread() { return 0; }

struct Thresholds {
    long java = mmiDefaultThreshold();
    long spread = mmiDefaultSpread();
    long native = 0;

    // All three values must lie in 0 to 65535. Text that overflows `strtol` comes back as the
    // largest or smallest `long`, so it fails here too.
    bool fitCountdown() const {
        return std::min({java, spread, native}) >= 0 && std::max({java, spread, native}) <= UINT16_MAX;
    }
};

long decimal(const char* text) { return std::strtol(text, nullptr, 10); }

// One value out of range discards all three.
Thresholds readThresholds() {
    Thresholds thresholds;
    if (const char* text = ciEnvironmentValue(EnvironmentVariable::MixedModeThreshold); text && *text) {
        // Parsing stops at the comma, so "1500,20" gives a threshold of 1500 and a spread of 20.
        // Without a comma the spread keeps its default.
        thresholds.java = decimal(text);
        if (const char* comma = std::strchr(text, ',')) thresholds.spread = decimal(comma + 1);
    }
    if (const char* text = ciEnvironmentValue(EnvironmentVariable::MixedModeNativeThreshold)) {
        thresholds.native = decimal(text);
    }
    return thresholds.fitCountdown() ? thresholds : Thresholds{};
}

void mmiInitHistoryLength() {
    int32_t length = kDefaultHistoryLength;
    if (const char* text = ciEnvironmentValue(EnvironmentVariable::MixedModeHistory)) {
        // Text without digits parses as 0 and is raised to 1.
        length = std::clamp(static_cast<int32_t>(std::strtoul(text, nullptr, 10)), 1, kMaximumHistoryLength);
    }
    xeData.historyLength = length;
    // The shift rounds up to a power of two: a length of 5 gives 3, which is 8 bits per history.
    xeData.historyShift = std::countr_zero(std::bit_ceil(static_cast<uint32_t>(length)));
}

void mmiInstallHandlers() {
    xeData.sehHandler = mmiSehHandler;
    xeData.sehHandlerAux = nullptr;
}

}  // namespace

bool mmiInitThresholds(JvmInstance* instance) {
    TRACE_CALL(mmiInitThresholds);
    const Thresholds thresholds = readThresholds();
    xeData.javaThreshold = thresholds.java;
    xeData.thresholdSpread = thresholds.spread;
    xeData.nativeThreshold = thresholds.native;

    mmiSelectInit();
    mmiInitHistoryLength();
    mmiReadSelectOptions(instance);
    mmiInstallHandlers();
    if (!mmiInitInterpreter()) {
        jio_fprintf(stderr, "Cannot allocate memory for the interpreter\n");
        return false;
    }
    xeInitDirectInvokerTable(&xeData.directInvokers);
    mmiInitSelectInvokers(&xeData.selectInvokers);
    return true;
}

int32_t mmiHistoryMapSize(ExecEnv*, int32_t codeLength) {
    const int32_t histories = (codeLength + kCodeBytesPerHistory - 1) / kCodeBytesPerHistory;
    // Rounds up twice. With a shift of 2, 10 code bytes need 3 histories, so 12 bits and 2 bytes.
    return ((histories << xeData.historyShift) + 7) / 8;
}

int32_t xeRegisterSignal(ExecEnv* ee, int32_t signal, void* handler) {
    TRACE_CALL(xeRegisterSignal, signal, handler);
    return mmiRegisterSignalMd(ee, signal, handler);
}
