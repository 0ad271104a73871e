// The state of diagnostics, and what its parts offer each other.
#pragma once

#include <algorithm>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "jni.h"
#include "threads/exec_env.h"

// A text is present, even when empty, or null.
struct TraceKeywords {
    const char* debug;
    const char* properties;
    const char* buffers;
    const char* applids;
    const char* initialization;
    const char* resettable;
    const char* highuse;
    const char* minimal;
    const char* maximal;
    const char* spare[2];
    const char* count;
    const char* print;
    const char* iprint;
    const char* platform;
    const char* external;
    const char* exception;
    const char* exceptionOutput;
    const char* stateOutput;
    const char* format;
    const char* output;
    const char* suspend;
    const char* resume;
    const char* methods;
    const char* callstack;
    const char* trigger;
    const char* resumecount;
    const char* suspendcount;
};

// Tools get this block whole. The unnamed stretches belong to dumps, triggers, the event log and the RAS functions.
struct DumpExitRecord;
struct RasThreadRecord;
struct EventThreadNode;

struct DgData {
    FacadeHeader header;
    uint64_t calibrationCounter;  // the sequence counter and the millisecond clock, read together
    int64_t calibrationMillis;
    uint32_t traceSuspendFlags;  // changes only atomically
    uint32_t reservedA[7];
    uint32_t eventLogState;
    uint32_t lostTraceRecords;
    uint32_t directTraceWord;
    int32_t applicationCount;
    uint32_t traceActivated;  // the trace keywords have been applied
    uint32_t javaTraceReady;
    uint32_t eventWriterStarted;
    uint32_t traceEnabled;  // further components may register
    char* eventOutputName;
    char* lineSeparator;
    sys_mon_t* eventMonitor;
    EventThreadNode* eventQueue;  // the newest node first
    uint32_t shutdownRequested;
    uint32_t reservedC[3];
    uint32_t pluginInControl;  // a dump exit runs
    uint32_t reservedC2[2];
    ZtMutex* traceLock;
    int32_t* applicationPointCounts;  // by handle - 1
    uint32_t reservedD[2];
    char* formatDirectory;
    uint32_t reservedE;
    const char* const* javaProperties;
    char* javaHome;
    char* libraryDirectory;
    const char* fileSuffix;
    uint32_t reservedF[5];
    TraceKeywords keywords;
    char* applicationNames;  // one after another, each terminated
    int32_t initialSuspendCount;
    uint32_t reservedG[5];
    DumpExitRecord* dumpExits;
    uint32_t reservedG2[3];
    uint32_t dumpBufferCapacity;
    void* dumpSections;
    void* methodSpecs;
    uint32_t reservedH[5];
    uint32_t dumpDetail[10];
    char* dumpFileName;
    char* dumpLineBuffer;
    uint32_t reservedI;
    RasThreadRecord* rasThreads;
    uint32_t rasThreadsNamed;
    uint32_t rasThreadsRunning;
    uint32_t machineInitialised;
    uint32_t clockFaultArmed;
    uint32_t allocationFailureForced;
    uint32_t reservedJ;
    OutOfMemoryExit outOfMemoryExit;
    char* lastDumpTime;
    int32_t lastDumpSignal;
    ZtEngine* engine;
    uint32_t reservedK;

    // Bits of `traceSuspendFlags`. While any is set, only the lowest points of diagnostics itself are recorded.
    static constexpr uint32_t kHeldForStartup = 0x2;
    static constexpr uint32_t kSuspended = 0x8;

    void suspendTrace(uint32_t reason) { __atomic_fetch_or(&traceSuspendFlags, reason, __ATOMIC_SEQ_CST); }
    void resumeTrace(uint32_t reason) { __atomic_fetch_and(&traceSuspendFlags, ~reason, __ATOMIC_SEQ_CST); }
};
static_assert(offsetof(DgData, traceLock) == 35 * 4 && offsetof(DgData, keywords) == 50 * 4);
static_assert(offsetof(DgData, dumpDetail) == 97 * 4 && offsetof(DgData, machineInitialised) == 113 * 4);
static_assert(offsetof(DgData, pluginInControl) == 32 * 4 && offsetof(DgData, dumpExits) == 85 * 4);
static_assert(offsetof(DgData, rasThreads) == 110 * 4 && offsetof(DgData, clockFaultArmed) == 114 * 4);
static_assert(offsetof(DgData, outOfMemoryExit) == 117 * 4 && offsetof(DgData, eventLogState) == 16 * 4);
static_assert(sizeof(DgData) == 488);

extern DgData dgData;
extern ZtInterface ztInterface;
extern ZtEngine* ztEngineHandle;
extern const ZtClientInterface ztClient;

// Stands in for the `ExecEnv` of every thread that has none.
extern ExecEnv dgStaticExecEnv;

inline ExecEnv* dgCurrentThread() {
    ExecEnv* ee = eeGetCurrentExecEnv();
    return ee ? ee : &dgStaticExecEnv;
}

inline ZtThread ztCurrentThread() { return &dgCurrentThread()->ztThreadData; }
inline const ZtServerInterface& ztServer() { return *ztInterface.server; }

// Writes to standard error past the launcher's hook, and without stdio.
[[gnu::format(printf, 1, 2)]] void dgWriteError(const char* format, ...);

// A "<DG>" line, under the debug keyword.
#define DG_DEBUG(format, ...) \
    (dgData.keywords.debug ? dgWriteError("<DG> " format "\n" __VA_OPT__(, ) __VA_ARGS__) : static_cast<void>(0))

// 0 when the text begins with the keyword, or equals it, in any case; else -1.
int dgKeywordPrefix(std::string_view text, std::string_view keyword);
int dgKeywordEquals(std::string_view a, std::string_view b);

// The n-th comma-separated field of `text`, counting from 1, without its comma; a null view when there are fewer.
inline std::string_view dgGetField(int n, std::string_view text) {
    for (; n > 1; n--) {
        const size_t comma = text.find(',');
        if (comma == text.npos) return {};
        text.remove_prefix(comma + 1);
    }
    return text.substr(0, text.find(','));
}

// A null text has no fields, and any other one more than it has commas.
inline int dgCountFields(std::string_view text) {
    return text.data() ? static_cast<int>(std::count(text.begin(), text.end(), ',')) + 1 : 0;
}

// Calls `visit` with each comma-separated field, until it answers a status other than 0.
template <typename Visitor>
int dgForEachField(std::string_view list, Visitor visit) {
    const int count = std::max(dgCountFields(list), 1);
    for (int n = 1; n <= count; n++) {
        if (int status = visit(dgGetField(n, list))) return status;
    }
    return 0;
}

// The body of every trace point.
void dgTraceEntry(TracePointId id, const char* argumentTemplate, va_list values);

// These answer 0 or a JNI status, after their message.
int dgGetDgProperty(JvmInstance* instance, const char* name, const char** value, bool announce);
int dgProcessProperties(JvmInstance* instance);
int dgInitPhase2();
int dgProcessPropertiesFile(const char* path);
int dgCheckForBacktrace(const char* selection);
int dgCheckBufferCount(const char* count);
int dgSetHighUse(const char* list);
// A command "keyword=value" for the engine, as dgTraceConfigure passes it; -4 when it cannot be built.
int addTraceCmd(ExecEnv* ee, const char* keyword, const char* value);
// The trace lock of DgData, which guards the RAS threads and the dump exits; false, said on standard error, when the
// host's mutex fails.
bool getTraceLock(ExecEnv* ee);
bool freeTraceLock(ExecEnv* ee);
int dgSetInitialSuspendCount(const char* value, bool resume);
int dgProcessApplids(const char* list);
int dgInitJavaTrace(ExecEnv* ee);
const char* ztcAppFormat(ZtThread thread, const char* format, const char* argumentTemplate, va_list values);

void dgInitRasInterfaces(dgFacade* facade);
// Reads bin/jvmdcf and fills the anchor that post-mortem tools look for.
void dgReadDiagConfigFile();
uint32_t dgTableSize(const void* a, const void* b);
void dgSetInterpreterRanges(ExecEnv* ee);

// The platform's side.
// The epoch of the millisecond clock, and what the processor offers the trace engine; ztcInit does both.
void initDate_1_1_70();
void initProcessorInfo();
void ztcInit();
// The pair of the counter and the millisecond clock at the first tick of the clock after start-up, from which the
// trace clock counts. Taking it may leave the counter's value to be worked out later, which settling does, at the
// latest at the end of start-up.
void dgTakeClockPair(DgData& data);
void dgSettleClockPair();
int LoadTRX();
jlong dgGetMicros(JNIEnv* env, jclass traceClass);
// The engine formats an application's point on the thread that records it, while this names the point.
extern constinit thread_local TracePointId dgApplicationPointFormatted;
char** dgProcessEnvironment();

// Reads a whole file into a terminated block of `ztClient`, which the caller owns.
enum class FileReading { Done, CannotOpen, NoSize, NoMemory, CannotRead };
FileReading dgReadFile(const char* path, char** contents, size_t* length);

// Method trace, triggers and the event log.
// A name pattern with "*" at either end or both; a lone "*" leaves the pattern null, which matches any name.
int dgParseWildcard(std::string_view text, char*& pattern, uint32_t& flags);
bool dgMatchMethodName(const char* pattern, uint32_t flags, std::string_view name);
void dgMarkTriggerMethods(ExecEnv* ee, ClassBlock* clazz);
void dgCheckMethodTriggers(ExecEnv* ee, MethodBlock* method, bool entry);
int dgProcessMethodSpecs(const char* specs);
int dgKeepCallStacks();
int dgParseTrigger(const char* clauses);
int dgMethodTraceInit();
void dgCheckTriggers(ExecEnv* ee, TracePointId id);
// Performs one trigger action by its number: 1 suspend ... 11 sysdump.
void dgTriggerAction(ExecEnv* ee, int32_t action);
int dgInitEventOutput(JvmInstance* instance);
void dgEventInit2(ExecEnv* ee);
void postWriteThread(ExecEnv* ee);
// Waits a bounded time for the writer's last pass, once shutdown is requested and the writer woken.
void dgAwaitEventWriter(ExecEnv* ee);
// Waits a bounded time for the text and heap dumps under way on other threads, once shutdown is requested.
void dgAwaitDumps(ExecEnv* ee);

// The RAS functions.
void rasStartThreads(ExecEnv* ee);
int JNICALL rasJniJavaDump(JNIEnv* env);
int JNICALL rasJniHeapDump(JNIEnv* env);
int rasHpiGetMethodForPC(sys_thread_t* thread, const void* pc, const char** method, const char** className,
                         const char** sourceFile);
