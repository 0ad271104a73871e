// The trace engine: decides which points are on, and records those that fire.
//
// Recording runs while the world is stopped, when any other thread may be frozen anywhere, in here too. So it takes
// no lock that it would wait for, and gets memory and files straight from the kernel. Only the registry (components,
// selections, applications) is guarded by the engine's lock; recording reads it, and it only ever grows.
#pragma once

#include <atomic>
#include <span>
#include <string_view>

#include "trace_interface.h"

namespace trx {

constexpr int kOk = 0;
constexpr int kFailed = -1;
constexpr int kNoMemory = -4;
constexpr int kBadOption = -6;

// The bits of an active byte: where a point goes.
enum TraceType : TraceActiveByte {
    kMinimal = 0x01,    // the thread's buffer, without arguments
    kMaximal = 0x02,    // the thread's buffer
    kCount = 0x04,      // a counter
    kPrint = 0x08,      // standard error
    kPlatform = 0x10,   // the system log
    kExternal = 0x20,   // the registered listeners
    kException = 0x40,  // the exception file, at once
};

constexpr uint32_t numberOf(TracePointId id) { return id >> 8; }

// A registered library, or a Java application.
struct Component {
    Component* next;
    TraceComponentInfo* info;  // null once the library has ended
    std::span<const TracePointDescription> points;
    TraceActiveByte* active;
    std::atomic<uint64_t>* counts;  // by position in `points`, like `byNumber` made when a point is first selected
    uint32_t* byNumber;             // positions in `points`, in the order of their numbers
    const char* const* templates;   // an application's, by position
};

// Where a point is described.
struct PointRef {
    Component* component;
    uint32_t position;

    const TracePointDescription& description() const { return component->points[position]; }
};

struct Settings {
    bool debug = false;
    bool indent = false;
    bool resettable = false;
    size_t bufferSize = 64 * 1024;
    int outputFile = -1;
    int exceptionFile = 2;
    int stateFile = 2;
};

extern const ZtClientInterface* client;
extern Settings settings;

// registry.cpp; all but `findPoint` and `firstComponent` need the engine's lock.
Component* firstComponent();
PointRef findPoint(TracePointId id);  // without a component when the point is unknown
int toggleComponent(TraceComponentInfo& info);
int nameApplication(const char* name);
int describeApplication(const char* name, const char* const* templates);
TracePointId applicationPoint(int handle, int number);
// Switches the points that `selection` names on or off, now and in components that register later.
int selectPoints(TraceType type, std::string_view selection);
int checkEarlySelections();
// What the machine's RAS functions and triggers ask; see the server table.
int componentNames(char* buffer, int& count, int& size);
int componentPoints(std::string_view name, unsigned char* bits, int& first, int& last, int& size);
int groupRange(std::string_view group, uint32_t& first, uint32_t& last, uint32_t& cursor);
// Sets the trigger bit of the point that "tpid(<hex number>)" names, or of every point of a group.
int armTrigger(std::string_view target);

// options.cpp
void noteMachineKeywords(const char* const* keywords);
int applyOptions(const ZtOption* options);
int applyCommand(std::string_view command);

// recording.cpp
using Listener = void (*)(TracePointId id, const char* argumentTemplate, va_list values);
void recordPoint(ZtThread thread, TracePointId id, const char* argumentTemplate, va_list values);
int replaceListener(Listener from, Listener to);
void reportCounts();
void clearCounts();

// buffers.cpp
int& callDepthOf(ZtThread thread);
void appendToBuffer(ZtThread thread, std::string_view line);
void releaseThreadData(ZtThread thread);
void writeOutBuffers();
void snapBuffers();
void countBuffers(uint32_t& allocated, uint32_t& inUse);

}  // namespace trx
