// How much of the time goes into collections. A high share makes the heap grow, and a low one lets it shrink further.
#include "collector.h"
#include "heaps/free_lists.h"

namespace st {
namespace {

constexpr float kHighRatio = 0.13f;
constexpr float kLowRatio = 0.05f;

struct Sample {
    uint32_t collecting;  // milliseconds
    uint32_t running;     // between the previous allocation failure and this one

    void operator+=(const Sample& other) {
        collecting += other.collecting;
        running += other.running;
    }
};

template <size_t count>
Sample sumOf(const Sample (&samples)[count]) {
    Sample sum{};
    for (const Sample& sample : samples) sum += sample;
    return sum;
}

constexpr size_t kRecentCount = 10;

Sample window[3];  // of consecutive collections, the oldest first
Sample recent[kRecentCount];
Sample latest;
Sample overall;
uint32_t failureStart;
uint32_t lastFailureEnd;
bool hasFailureEnded;
uint32_t lastTimedCollection;

bool followsTimedCollection() { return collection.count == lastTimedCollection + 1; }

Sample stGcTimeTake() {
    latest.collecting = clockMillis() - failureStart;
    if (latest.running == 0) return {};
    overall += latest;
    // Each class costs the same to unload however large the heap is, so that time is no reason to grow it.
    return {latest.collecting - gcTime.unloadingMillis, latest.running};
}

float stGcTimeRatio() {
    const Sample sum = sumOf(window);
    gcTime.ratio = window[0].running == 0 ? 0 : static_cast<float>(sum.collecting) / static_cast<float>(sum.running);
    return gcTime.ratio;
}

float stGcTimePercent(const Sample& sample) {
    if (sample.collecting == 0) return 0;
    return static_cast<float>(100.0 * sample.collecting / (static_cast<double>(sample.collecting) + sample.running));
}

}  // namespace

void stGcTimeStart() {
    failureStart = clockMillis();
    gcTime.unloadingMillis = 0;
    latest.running = hasFailureEnded ? failureStart - lastFailureEnd : 0;
}

void stGcTimeAfterAFCollection() {
    if (followsTimedCollection()) {
        window[0] = window[1];
        window[1] = window[2];
        window[2] = stGcTimeTake();
    } else {
        stClearGcTimeSamples();
    }
    lastTimedCollection = collection.count;
}

void stGcTimeAfterRetry() {
    window[2] = stGcTimeTake();
    lastTimedCollection = collection.count;
}

void stGcTimeEnd() {
    lastFailureEnd = clockMillis();
    hasFailureEnded = true;
}

void stClearGcTimeSamples() {
    for (Sample& sample : window) sample = {};
}

// Not if even the smallest expansion would leave more free than -Xmaxf allows.
bool stGcTimeIsHigh() {
    const double smallest = settings.minExpansion;
    return stRoomAfterCollection() + smallest < (mainHeap.totalBytes + smallest) * settings.maxFreeRatio
           && stGcTimeRatio() > kHighRatio;
}

bool stGcTimeIsLow() { return followsTimedCollection() && stGcTimeRatio() > 0 && gcTime.ratio < kLowRatio; }

float stGcTimePercentOverall() { return stGcTimePercent(overall); }

float stGcTimePercentRecent() {
    recent[collection.count % kRecentCount] = latest;
    return stGcTimePercent(collection.count < kRecentCount ? overall : sumOf(recent));
}

}  // namespace st
