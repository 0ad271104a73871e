// What the machine, the trace engine and the traced host libraries know of each other.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "host_export.h"

// Component << 22 | index << 8 | active byte.
using TracePointId = uint32_t;

// Zero while the point is off; otherwise the engine's trace type, and `kTraceTrigger`. Only the engine writes these.
using TraceActiveByte = uint8_t;
inline constexpr TraceActiveByte kTraceTrigger = 0x80;

// An argument template is a terminated string of these, one for each value of the point.
enum class TraceArgument : uint8_t {
    Byte = 0x01,
    Short = 0x02,
    Word = 0x04,
    Long = 0x08,  // also a float, widened
    Double = 0x10,
    JavaString = 0xFE,  // only in application trace
    Text = 0xFF,
};

enum class TracePointKind : uint8_t { Event, Entry, Exit };

// Texts are held in place so that a catalogue needs no relocation, and costs nothing until it is read.
struct TracePointDescription {
    TracePointId id;  // without the active byte
    uint16_t place;   // among the component record's active bytes
    TracePointKind kind;
    char component[9];
    char name[56];
};

struct TraceCatalogue {
    const TracePointDescription* points;
    uint32_t count;
};

// `thread` is the caller's environment or host block, or null; it is not used.
using TraceEntryPoint = void (*)(void* thread, TracePointId id, const char* argumentTemplate, ...);

// The record by which a library registers its trace points with the engine.
struct TraceComponentInfo {
    const char* name;
    const TraceCatalogue* catalogue;  // may be null when there are no points
    uint32_t pointCount;
    uint32_t engineWord;
    TraceActiveByte* active;
    const TraceEntryPoint* interface;   // set by registration
    const char* const* javaProperties;  // only for the component "JAVA"
    uint32_t* directTraceWord;          // set by registration
};

struct TraceTableHeader {
    char eyecatcher[4];
    uint32_t size;
    uint32_t version;
    uint32_t modification;
};

// The trace operations that diagnostics lends to outside libraries, whose threads are known as `Thread`.
template <typename Thread>
struct RasTraceOperations {
    TraceTableHeader header;
    void (*tracePoint)(Thread*, TracePointId, const char* argumentTemplate, ...);
    void (*traceFixed)(Thread*, TracePointId, uint32_t first, uint32_t second);
    void (*traceWithList)(Thread*, TracePointId, const char* argumentTemplate, ...);
    int (*initComponent)(Thread*, TraceComponentInfo*);
    int (*termComponent)(Thread*, TraceComponentInfo*);
    int (*configure)(Thread*, const char* command);
    int (*snap)(Thread*);
    void (*suspend)(Thread*);
    void (*resume)(Thread*);
    int (*postEvent)(Thread*, const char* eventClass, int number, const char* description, int stackDepth);
    uint32_t* directTraceWord;
    // Since level 1_3.
    void (*suspendThis)(Thread*);
    void (*resumeThis)(Thread*);
};

struct sys_thread_t;

struct RasHpiInterface : RasTraceOperations<sys_thread_t> {
    int (*getMethodForPC)(sys_thread_t*, const void* pc, const char** method, const char** className,
                          const char** sourceFile);
};
static_assert(sizeof(RasHpiInterface) == 72);

// The engine's record of one thread. Calls in both directions pass the address of the word that holds it.
struct ZtThreadData;
using ZtThread = ZtThreadData**;

struct ZtEngine;
struct ZtEvent;
struct ZtMutex;

struct ProcessorInfo {
    TraceTableHeader header;
    uint32_t architecture;
    uint32_t bigEndian;
    uint32_t wordSize;
    uint32_t processorCount;
    uint32_t reserved[4];
    uint32_t subtype;
    uint32_t timerKind;
    uint32_t pageSize;
    uint32_t reserved2;

    static constexpr uint32_t kTimeStampCounter = 2;
};
static_assert(sizeof(ProcessorInfo) == 64);

using ZtThreadFunction = int (*)(void* ee, void* rasThreadWord, uintptr_t a, uintptr_t b, uintptr_t c);

// The platform services that the machine lends to the engine.
struct ZtClientInterface {
    TraceTableHeader header;
    void (*noOp2)(ZtThread, uintptr_t);
    int (*callWithThread)(ZtThread, ZtThreadFunction, uintptr_t a, uintptr_t b, uintptr_t c);
    void (*noOp4)(ZtThread, uintptr_t, uintptr_t, uintptr_t);
    uint64_t (*getSequenceCounter)(ZtThread);
    int (*getTimeBases)(ZtThread, int64_t* millis, uint64_t* counter);
    int64_t (*getTimeMillis)(ZtThread);
    int64_t (*getTimeMicros)(ZtThread);
    int (*getPid)(ZtThread);
    int (*print)(ZtThread, const char* format, ...);
    int (*printList)(ZtThread, const char* format, va_list);
    int (*printTo)(ZtThread, FILE*, const char* format, ...);
    int (*printListTo)(ZtThread, FILE*, const char* format, va_list);
    void* (*memAlloc)(ZtThread, size_t);
    void (*memFree)(ZtThread, void*);
    const char* (*getEnv)(ZtThread, const char* name);
    int (*threadCreate)(ZtThread, size_t stackSize, void* (*entry)(void*), void* argument);
    int (*getThreadPriority)(ZtThread);
    int (*threadSetPriority)(ZtThread, int priority);
    int (*threadSleep)(ZtThread, uint32_t millis);
    ZtThreadData* (*threadSelf)();
    int (*eventInit)(ZtThread, ZtEvent**);
    int (*eventWait)(ZtThread, ZtEvent*);
    int (*eventPost)(ZtThread, ZtEvent*);
    int (*eventDestroy)(ZtThread, ZtEvent*);
    int (*mutexInit)(ZtThread, ZtMutex**);
    int (*mutexEnter)(ZtThread, ZtMutex*);
    int (*mutexExit)(ZtThread, ZtMutex*);
    int (*mutexDestroy)(ZtThread, ZtMutex*);
    int (*fileOpen)(ZtThread, const char* path, int flags, int mode);
    int (*fileClose)(ZtThread, int file);
    int32_t (*fileSeek)(ZtThread, int file, int32_t offset, int origin);
    int (*fileRead)(ZtThread, int file, void* buffer, size_t count);
    int (*fileWrite)(ZtThread, int file, const void* buffer, size_t count);
    int (*fileSetLength)(ZtThread, int file, int64_t length);
    int (*fileSize)(ZtThread, int file, int64_t* size);
    int (*fileSync)(ZtThread, int file);
    int (*asciiToNative)(ZtThread, char* text);
    int (*nativeToAscii)(ZtThread, char* text);
    const ProcessorInfo* (*getProcessor)(ZtThread);
    int (*compareAndSwap32)(uint32_t* target, uint32_t expected, uint32_t replacement);
    int (*compareAndSwap)(uint32_t* target, uint32_t expected, uint32_t replacement);
    const char* (*appFormat)(ZtThread, const char* format, const char* argumentTemplate, va_list);
    void (*backtrace)(ZtThread, TraceActiveByte traceType, int frameLimit);
    int (*returnZero[2])(ZtThread, uintptr_t);
};
static_assert(sizeof(ZtClientInterface) == 196);

// A list of these ends with a null keyword.
struct ZtOption {
    const char* keyword;
    const char* value;  // may be null
};

// The engine's operations. Those with a result answer 0 for success, unless they say otherwise.
// `trace`, `traceFixed` and `traceDirect` also run while the world is stopped.
struct ZtServerInterface {
    TraceTableHeader header;
    // `machineKeywords` are those that the machine applies itself.
    int (*start)(ZtThread, ZtEngine**, const ZtOption*, void* instance, const char* product, void* javaVM, void* unused,
                 const char* const* machineKeywords);
    int (*threadStart)(ZtThread, ZtEngine**, void* ee, const char* name, sys_thread_t*, void* unused);
    // Writes out the thread's buffer and releases its record; a later point makes a new one.
    int (*threadStop)(ZtThread);
    // Registers a component, or ends one that is registered.
    int (*toggleComponent)(ZtThread, TraceComponentInfo*);
    void* reserved;
    int (*terminate)(ZtThread, ZtEngine**);
    int (*lock)(ZtThread);
    int (*unlock)(ZtThread);
    void (*traceValues)(ZtThread, TracePointId, const char* argumentTemplate, ...);
    void (*trace)(ZtThread, TracePointId, const char* argumentTemplate, va_list);
    void (*traceFixed)(ZtThread, TracePointId, uint32_t first, uint32_t second);
    void* reserved2;
    void (*traceDirect)(ZtThread, TracePointId, const char* argumentTemplate, va_list);
    int (*configure)(ZtThread, const char* command);
    int (*snap)(ZtThread);
    int (*reset)(ZtThread, int unused);
    int (*addListener)(ZtThread, void* listener);
    int (*removeListener)(ZtThread, void* listener);
    // Without templates names an application; with them answers its handle, 1 or more.
    int (*registerApplication)(ZtThread, const char* name, const char* const* templates);
    // The names of the components, one terminated name after another. Without a buffer it answers the count and the
    // size that the buffer needs; with one it fills it.
    int (*componentNames)(ZtThread, char* buffer, int* count, int* size);
    // The lowest and highest point numbers of a component and a bit for each point between that is on; first the
    // size of the bits, then, given room of that size, the bits. The size stays 0 for an unknown component.
    int (*componentPoints)(ZtThread, const char* name, unsigned char* bits, int* first, int* last, int* size);
    // A group's ranges of point numbers, one for each call with the same cursor, which starts at 0; the first number
    // is 0 after the last range. Answers non-zero for an unknown group.
    int (*groupRanges)(ZtThread, const char* group, uint32_t* first, uint32_t* last, uint32_t* cursor);
    int (*setOptions)(ZtThread, const ZtOption*);
    // Answers 0 for a point that is off.
    TracePointId (*applicationPoint)(ZtThread, int handle, int number);
    int (*setJavaVersion)(ZtThread, const char* version, const char* const* properties);
    int (*countBuffers)(ZtThread, uint32_t* allocated, uint32_t* inUse);
    // Selections made before any component registered could not be checked then: each must now select a point of a
    // registered component or name an application, as a later one must at once. Called once the machine's own
    // components have registered and its properties are applied.
    int (*checkEarlySelections)(ZtThread);
};
static_assert(sizeof(ZtServerInterface) == 124);

extern "C" HOST_EXPORT int TRX_OnLoad(const ZtClientInterface*, const ZtServerInterface**);
