// The operations of the JVMRAS table that belong to diagnostics itself: threads for plug-ins, dumps on request, dump
// exits, the out-of-memory exit, questions about the trace components, and two faults that a plug-in can inject to
// test its own error handling. The trace lock guards the RAS thread list, its counters and the dump-exit list.

#include <cstring>
#include <type_traits>

#include "core/jni_env.h"
#include "core/print.h"
#include "diagnostics/tool_events.h"
#include "diagnostics_state.h"
#include "dumps/dumps.h"
#include "instance.h"
#include "platform/host.h"
#include "ras.h"
#include "storage/storage.h"
#include "support/ordering.h"
#include "text/text.h"
#include "threads/threads.h"
#include "trace/diagnostics.h"

struct RasThreadRecord {
    char eyecatcher[4];  // "DGTL"
    uint32_t size;
    char* name;
    RasThreadFunction function;
    void* argument;
    ExecEnv* ee;  // set by the thread itself
    RasThreadRecord* next;
    int32_t kind;
    uint32_t started;
};
static_assert(sizeof(RasThreadRecord) == 36);

namespace {

constexpr int kRasOk = 0;
constexpr int kRasFailed = -1;
constexpr int kRasNoMemory = -4;
constexpr int kRasNotFound = -6;
constexpr int kOrdinaryThread = 1;
constexpr size_t kThreadNameSize = 50;

class TraceLock : NonCopyable {
public:
    TraceLock() { getTraceLock(nullptr); }
    ~TraceLock() { freeTraceLock(nullptr); }
};

template <typename Record>
Record* newRecord(const char (&eyecatcher)[5]) {
    auto* record = static_cast<Record*>(sysCalloc(1, sizeof(Record)));
    if (record) {
        std::memcpy(record->eyecatcher, eyecatcher, 4);
        record->size = sizeof(Record);
    }
    return record;
}

// Unlinks and answers the first record that `matches`, or null.
template <typename Record, typename Predicate>
Record* unlinkFirst(Record*& head, Predicate matches) {
    for (Record** link = &head; *link; link = &(*link)->next) {
        if (!matches(**link)) continue;
        Record* found = *link;
        *link = found->next;
        return found;
    }
    return nullptr;
}

template <typename Record>
void append(Record*& head, Record* record) {
    Record** link = &head;
    while (*link) link = &(*link)->next;
    *link = record;
}

// ---- RAS threads ----

// The name as execution management gives it, without any quotes round it.
void threadNameOf(ExecEnv* ee, char (&name)[kThreadNameSize + 1]) {
    name[0] = '\0';
    jvm.xm.xmGetThreadName(ee, kThreadNameAsText, name, kThreadNameSize);
    name[kThreadNameSize] = '\0';
    if (char* quote = std::strrchr(name, '"')) *quote = '\0';
    if (const char* quote = std::strrchr(name, '"')) std::memmove(name, quote + 1, std::strlen(quote + 1) + 1);
}

void rasThreadBody(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    char name[kThreadNameSize + 1];
    threadNameOf(ee, name);
    RasThreadRecord* record = nullptr;
    {
        TraceLock lock;
        for (record = dgData.rasThreads; record && std::strcmp(record->name, name) != 0;) record = record->next;
        if (record) record->ee = ee;
    }
    if (!record) return;
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] { record->function(record->argument); });
    if (fault != 0) jio_fprintf(stderr, "JVMDG203: Exception occured while running user thread\n");

    TraceLock lock;
    dgData.rasThreadsRunning--;
    if (unlinkFirst(dgData.rasThreads, [&](const RasThreadRecord& each) { return std::strcmp(each.name, name) == 0; })) {
        sysFree(record->name);
        sysFree(record);
    }
}

// Under the trace lock.
bool startThread(ExecEnv* ee, RasThreadRecord& record) {
    constexpr uint32_t kSpecialFlags = 3;
    const uint32_t flags = record.kind == kOrdinaryThread ? 0 : kSpecialFlags;
    if (!jvm.xm.xmAllocThreadObject(ee, record.name, kNormalThreadPriority, jvm.xm.xmGetNativeStackSize(ee),
                                    rasThreadBody, flags)) {
        ee->exceptionPending = 0;
        return false;
    }
    record.started = 1;
    dgData.rasThreadsRunning++;
    return true;
}

int JNICALL rasCreateThread(JNIEnv* env, RasThreadFunction function, void* argument, int kind) {
    TRACE_FUNCTION(rasCreateThread, function, argument, kind);
    auto* record = newRecord<RasThreadRecord>("DGTL");
    if (!record) {
        jio_fprintf(stderr, "JVMDG205: Out of memory in rasCreateThread\n");
        return traced(kRasNoMemory);
    }
    record->name = static_cast<char*>(sysCalloc(1, kThreadNameSize));
    if (!record->name) {
        sysFree(record);
        jio_fprintf(stderr, "JVMDG206: Out of memory in rasCreateThread\n");
        return traced(kRasNoMemory);
    }
    *record = {.eyecatcher = {'D', 'G', 'T', 'L'}, .size = sizeof(RasThreadRecord), .name = record->name,
               .function = function, .argument = argument, .kind = kind};

    TraceLock lock;
    jio_snprintf(record->name, kThreadNameSize, "rasThread-%u", ++dgData.rasThreadsNamed);
    append(dgData.rasThreads, record);
    if (loadAcquire(dgData.machineInitialised) == 1 && !startThread(eeGetFromJNIEnv(env), *record)) {
        jio_fprintf(stderr, kind == kOrdinaryThread ? "JVMDG207: Cannot create thread in rasCreateThread\n"
                                                    : "JVMDG208: Cannot create special thread in rasCreateThread\n");
        return traced(kRasFailed);
    }
    return traced(kRasOk);
}

// ---- Dumps on request ----

// The caller's ExecEnv, when it has one and the machine is up; otherwise null, after the message that says which.
ExecEnv* threadForDump(const char* noThread, const char* notInitialised) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    const char* problem = !ee ? noThread : loadAcquire(dgData.machineInitialised) != 1 ? notInitialised : nullptr;
    if (problem) jio_fprintf(stderr, "%s", problem);
    return problem ? nullptr : ee;
}

int JNICALL rasGenerateJavacore(JNIEnv*) {
    TRACE_FUNCTION(rasGenerateJavacore);
    ExecEnv* ee = threadForDump("JVMDG321: no execenv, thread not attached to the JVM, use JNIAttachThread\n",
                                "JVMDG209: rasGenerateJavacore(): No Javacore, JVM is not initialized\n");
    if (!ee) return traced(kRasFailed);
    dgGenerateJavacore(ee, 1, 0, nullptr, nullptr);
    return traced(kRasOk);
}

int JNICALL rasGenerateHeapdump(JNIEnv*) {
    TRACE_FUNCTION(rasGenerateHeapdump);
    ExecEnv* ee = threadForDump("JVMDG322: no execenv, thread not attached to the JVM, use JNIAttachThread\n",
                                "JVMDG272: rasGenerateHeapdump(): No Heapdump, JVM is not initialized\n");
    if (!ee) return traced(kRasFailed);
    jvm.st.stRequestGC(ee, GCRequest::Dump);
    if (jvmmiWants(JvmmiEventKind::Heapdump)) {
        jvmmiPostHeapdump(ee, "JVMDG276: Heapdump invoked by rasGenerateHeapdump().");
    } else {
        dgGenerateHeapdump(ee, 0, 0, nullptr, nullptr);
    }
    return traced(kRasOk);
}

int JNICALL rasRequestSystemDump(JNIEnv* env) {
    TRACE_FUNCTION(rasRequestSystemDump);
    constexpr uint32_t kSystemAndQmrDumps = 6;
    if (loadAcquire(dgData.machineInitialised) == 1) {
        dgDumpHandler(eeGetFromJNIEnv(env), 0, nullptr, nullptr, kSystemAndQmrDumps);
    }
    return traced(kRasOk);
}

int JNICALL rasRunDumpRoutine(JNIEnv* env, int section, int detail, DumpLineWriter writer) {
    TRACE_FUNCTION(rasRunDumpRoutine, section, detail);
    constexpr int kLastSection = 9;
    if (section < 0 || section > kLastSection) {
        jio_fprintf(stderr, "JVMDG211: Invalid component ID rasRunDumpRoutine\n");
        return traced(kRasFailed);
    }
    return traced(dgWriteOneSection(eeGetFromJNIEnv(env), static_cast<uint32_t>(section), detail, writer));
}

// ---- Dump exits and the out-of-memory exit ----

int JNICALL rasDumpRegister(JNIEnv*, RasDumpExit exit) {
    TRACE_FUNCTION(rasDumpRegister, exit);
    auto* record = newRecord<DumpExitRecord>("DGDE");
    if (!record) {
        jio_fprintf(stderr, "JVMDG124: Out of memory in rasDumpRegister\n");
        return traced(kRasNoMemory);
    }
    record->exit = exit;
    TraceLock lock;
    append(dgData.dumpExits, record);
    return traced(kRasOk);
}

int JNICALL rasDumpDeregister(JNIEnv*, RasDumpExit exit) {
    TRACE_FUNCTION(rasDumpDeregister, exit);
    DumpExitRecord* found = nullptr;
    {
        TraceLock lock;
        found = unlinkFirst(dgData.dumpExits, [&](const DumpExitRecord& record) { return record.exit == exit; });
    }
    if (!found) return traced(kRasNotFound);
    sysFree(found);
    return traced(kRasOk);
}

int JNICALL rasSetOutOfMemoryExit(JNIEnv*, OutOfMemoryExit exit) {
    TRACE_FUNCTION(rasSetOutOfMemoryExit, exit);
    storeRelease(dgData.outOfMemoryExit, exit);
    return traced(kRasOk);
}

// ---- Questions ----

int answerQueries(RasInfo& info) {
    static constexpr const char* kQueries[] = {"Get types of RAS information available", "Get trace component names",
                                               "Get trace component information"};
    size_t size = 0;
    for (const char* query : kQueries) size += std::strlen(query) + 5;
    auto** names = static_cast<char**>(sysMalloc(size));
    if (!names) return kRasNoMemory;
    char* text = reinterpret_cast<char*>(names + std::size(kQueries));
    for (size_t index = 0; index < std::size(kQueries); index++) {
        names[index] = std::strcpy(text, kQueries[index]);
        text += std::strlen(text) + 1;
    }
    info.number = static_cast<int>(std::size(kQueries));
    info.block = names;
    return kRasOk;
}

int answerComponentNames(RasInfo& info) {
    int count = 0;
    int size = 0;
    ztServer().componentNames(ztCurrentThread(), nullptr, &count, &size);
    if (count == 0) return kRasOk;
    auto* names = static_cast<char*>(sysMalloc(size));
    if (!names) return kRasNoMemory;
    ztServer().componentNames(ztCurrentThread(), names, &count, &size);
    info.number = count;
    info.block = names;
    return kRasOk;
}

int answerComponent(RasInfo& info) {
    int size = 0;
    ztServer().componentPoints(ztCurrentThread(), info.name, nullptr, &info.first, &info.last, &size);
    if (size == 0) return kRasNotFound;
    auto* bits = static_cast<unsigned char*>(sysCalloc(1, size));
    if (!bits) return kRasNoMemory;
    info.bits = bits;
    return ztServer().componentPoints(ztCurrentThread(), info.name, bits, &info.first, &info.last, &size);
}

int JNICALL rasGetRasInfo(JNIEnv*, RasInfo* info) {
    TRACE_FUNCTION(rasGetRasInfo, info);
    DG_DEBUG("rasGetRasInfo entered");
    switch (info->type) {
        case RasInfo::kQueries: return traced(answerQueries(*info));
        case RasInfo::kComponentNames: return traced(answerComponentNames(*info));
        case RasInfo::kComponent: return traced(answerComponent(*info));
        default: DG_DEBUG("rasGetRasInfo passed invalid type: %d", info->type); return traced(kRasNotFound);
    }
}

template <typename T>
void freeAnswer(T*& block) {
    if (block) sysFree(block);
    block = nullptr;
}

int JNICALL rasReleaseRasInfo(JNIEnv*, RasInfo* info) {
    TRACE_FUNCTION(rasReleaseRasInfo, info);
    DG_DEBUG("rasReleaseRasInfo entered");
    switch (info->type) {
        case RasInfo::kQueries:
        case RasInfo::kComponentNames: freeAnswer(info->block); return traced(kRasOk);
        case RasInfo::kComponent: freeAnswer(info->bits); return traced(kRasOk);
        default: DG_DEBUG("rasReleaseRasInfo passed invalid type: %d", info->type); return traced(kRasNotFound);
    }
}

int JNICALL rasAddTraceListener(JNIEnv*, void* listener) { return ztServer().addListener(ztCurrentThread(), listener); }

int JNICALL rasRemoveTraceListener(JNIEnv*, void* listener) {
    return ztServer().removeListener(ztCurrentThread(), listener);
}

int JNICALL rasPassSignalToHost(JNIEnv*, int signal) {
    TRACE_FUNCTION(rasPassSignalToHost, signal);
    return traced(sysSignalNotify(signal));
}

struct ComponentArea {
    char code[3];
    void* (*area)();
};

template <typename Facade>
void* dataOf(const Facade& facade) {
    return facade.data;
}

constexpr ComponentArea kAreas[] = {
    {"ci", [] { return static_cast<void*>(nullptr); }},
    {"lk", [] { return static_cast<void*>(nullptr); }},
    {"dg", [] { return static_cast<void*>(&dgData); }},
    {"cl", [] { return dataOf(jvm.cl); }},
    {"dc", [] { return dataOf(jvm.dc); }},
    {"xe", [] { return dataOf(jvm.xe); }},
    {"xm", [] { return dataOf(jvm.xm); }},
    {"st", [] { return dataOf(jvm.st); }},
};

// Two letters of one case, and nothing after them.
const ComponentArea* findArea(const char* code) {
    if (!code || std::strlen(code) != 2) return nullptr;
    const bool lower = code[0] >= 'a' && code[1] >= 'a';
    const bool upper = code[0] <= 'Z' && code[1] <= 'Z';
    if (!lower && !upper) return nullptr;
    const char wanted[3] = {static_cast<char>(code[0] | 0x20), static_cast<char>(code[1] | 0x20), '\0'};
    for (const ComponentArea& row : kAreas) {
        if (std::strcmp(row.code, wanted) == 0) return &row;
    }
    return nullptr;
}

int JNICALL rasGetComponentArea(JNIEnv*, const char* code, void** area, int* size) {
    TRACE_FUNCTION(rasGetComponentArea, code);
    const ComponentArea* row = findArea(code);
    if (!row) {
        jio_fprintf(stderr, "JVMDG212: Invalid component Name specified\n");
        return traced(kRasFailed);
    }
    *area = row->area();
    *size = *area ? static_cast<int>(static_cast<const FacadeHeader*>(*area)->size) : 0;
    return traced(kRasOk);
}

int JNICALL rasSetVerboseGC(JNIEnv* env, int on, int concurrentOn, const char* fileName, int files, int perFile) {
    TRACE_FUNCTION(rasSetVerboseGC, on, concurrentOn, files, perFile);
    jvm.st.stSetVerboseGC(eeGetFromJNIEnv(env), on != 0, concurrentOn != 0, fileName, files, perFile);
    return traced(kRasOk);
}

// ---- Fault injection ----

// The first user of either clock, on any thread, puts both back and faults.
template <auto Clock>
using ClockEntry = std::remove_reference_t<decltype(HpiSystemTable{}.*Clock)>;

template <auto Clock>
struct SavedClock {
    static inline ClockEntry<Clock> saved;
};

[[noreturn]] void faultHere() {
    *static_cast<volatile int*>(nullptr) = 0;
    __builtin_unreachable();
}

template <auto Clock>
void restoreClock(ClockEntry<Clock> faulting) {
    auto expected = faulting;
    __atomic_compare_exchange_n(&(hpi.system->*Clock), &expected, SavedClock<Clock>::saved, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
}

int32_t rasFaultingMilliTicks();
int64_t rasFaultingTimeMillis();

void restoreClocks() {
    restoreClock<&HpiSystemTable::sysGetMilliTicks>(rasFaultingMilliTicks);
    restoreClock<&HpiSystemTable::sysTimeMillis>(rasFaultingTimeMillis);
}

int32_t rasFaultingMilliTicks() {
    restoreClocks();
    faultHere();
}

int64_t rasFaultingTimeMillis() {
    restoreClocks();
    faultHere();
}

template <auto Clock>
void armClock(ClockEntry<Clock> faulting) {
    ClockEntry<Clock> expected = nullptr;
    __atomic_compare_exchange_n(&SavedClock<Clock>::saved, &expected, hpi.system->*Clock, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    __atomic_store_n(&(hpi.system->*Clock), faulting, __ATOMIC_SEQ_CST);
}

int JNICALL rasArmClockFault(JNIEnv*) {
    TRACE_FUNCTION(rasArmClockFault);
    storeRelease(dgData.clockFaultArmed, 1);
    armClock<&HpiSystemTable::sysGetMilliTicks>(rasFaultingMilliTicks);
    armClock<&HpiSystemTable::sysTimeMillis>(rasFaultingTimeMillis);
    return traced(kRasOk);
}

void* rasFailingMalloc(size_t bytes) {
    TRACE(rasFailingMalloc, bytes);
    return nullptr;
}

void* rasFailingCalloc(size_t count, size_t size) {
    TRACE(rasFailingCalloc, count, size);
    return nullptr;
}

int JNICALL rasForceAllocationFailure(JNIEnv*) {
    TRACE_FUNCTION(rasForceAllocationFailure);
    storeRelease(dgData.allocationFailureForced, 1);
    hpi.memory->sysMalloc = rasFailingMalloc;
    hpi.memory->sysCalloc = rasFailingCalloc;
    return traced(kRasOk);
}

// ---- The table ----

JvmRasInterface jvmRasInterface_1_1;
JvmRasInterface jvmRasInterface_1_3;

void dgInitJvmRasInterface(JvmRasInterface& table, uint32_t version) {
    if (version != kRasVersion_1_1 && version != kRasVersion_1_3) {
        dgWriteError("JVMDG269: Unknown JVMRAS interface version or modification level.\n");
        version = kRasVersion_1_3;
    }
    const bool level3 = version == kRasVersion_1_3;
    DG_DEBUG("initialising jvm ras interface %s", level3 ? "1_3" : "1_1");
    table = {
        .header = {{'D', 'G', 'R', 'F'},
                   level3 ? sizeof(JvmRasInterface) : dgTableSize(&table, &table.setVerboseGC),
                   1,
                   version & 0xFF},
        .addTraceListener = rasAddTraceListener,
        .removeTraceListener = rasRemoveTraceListener,
        .traceConfigure = jniEntry<dgTraceConfigure>,
        .traceSnap = jniEntry<dgTraceSnap>,
        .traceSuspend = jniEntry<dgTraceSuspend>,
        .traceResume = jniEntry<dgTraceResume>,
        .getRasInfo = rasGetRasInfo,
        .releaseRasInfo = rasReleaseRasInfo,
        .dumpRegister = rasDumpRegister,
        .dumpDeregister = rasDumpDeregister,
        .passSignalToHost = rasPassSignalToHost,
        .createThread = rasCreateThread,
        .generateJavacore = rasGenerateJavacore,
        .runDumpRoutine = rasRunDumpRoutine,
        .armClockFault = rasArmClockFault,
        .forceAllocationFailure = rasForceAllocationFailure,
        .setOutOfMemoryExit = rasSetOutOfMemoryExit,
        .getComponentArea = rasGetComponentArea,
        .requestSystemDump = rasRequestSystemDump,
    };
    if (!level3) return;
    table.setVerboseGC = rasSetVerboseGC;
    table.suspendThis = rasTraceSuspendThisThread;
    table.resumeThis = rasTraceResumeThisThread;
    table.generateHeapdump = rasGenerateHeapdump;
}

}  // namespace

void dgInitJvmRasInterfaces() {
    dgInitJvmRasInterface(jvmRasInterface_1_1, kRasVersion_1_1);
    dgInitJvmRasInterface(jvmRasInterface_1_3, kRasVersion_1_3);
}

JvmRasInterface* dgGetInterface_1_1(void*) {
    DG_DEBUG("dgGetInterface_1_1 entered");
    return &jvmRasInterface_1_1;
}

JvmRasInterface* dgGetInterface_1_3(void*) {
    DG_DEBUG("dgGetInterface_1_3 entered");
    return &jvmRasInterface_1_3;
}

void rasStartThreads(ExecEnv* ee) {
    TraceLock lock;
    for (RasThreadRecord* record = dgData.rasThreads; record && !record->started; record = record->next) {
        if (!startThread(ee, *record)) {
            jio_fprintf(stderr, record->kind == kOrdinaryThread
                                    ? "JVMDG213: Cannot create thread in rasStartThreads\n"
                                    : "JVMDG214: Cannot create special thread in rasStartThreads\n");
            return;
        }
    }
}

int dgRunDumpExits(ExecEnv* ee, int signal) {
    // The exits are called from a copy, a few at a time, so that none runs under the trace lock and a record that is
    // deregistered meanwhile is never read after it was freed.
    constexpr size_t kBatch = 16;
    for (size_t done = 0;;) {
        RasDumpExit batch[kBatch] = {};
        size_t count = 0;
        {
            TraceLock lock;
            size_t position = 0;
            for (DumpExitRecord* record = dgData.dumpExits; record && count < kBatch; record = record->next) {
                if (position++ >= done) batch[count++] = record->exit;
            }
        }
        for (size_t index = 0; index < count; index++) {
            if (!batch[index]) continue;
            storeRelease(dgData.pluginInControl, 1);
            const int result = batch[index](jniEnvOf(ee), &ee->rasThreadWord, signal);
            storeRelease(dgData.pluginInControl, 0);
            if (result != 0) return result;
        }
        if (count < kBatch) return 0;
        done += count;
    }
}

void JNICALL rasTraceSuspendThisThread(JNIEnv*) {
    TRACE(rasTraceSuspendThis);
    dgSuspendThisThread(nullptr);
}

void JNICALL rasTraceResumeThisThread(JNIEnv*) {
    TRACE(rasTraceResumeThis);
    dgResumeThisThread(nullptr);
}
