// The text dump ("javacore"): one section from each component, formatted into one print buffer while the other
// threads are stopped, and written to a file once they run again.
//
//     prologue     the monitors that keep the heap, the threads and the monitors still; the print buffer
//     suspension   every other thread, unless the world is stopped already
//     sections     TITLE VHAL CI DC DG ST XE LK XM CL, each under a fault guard of its own
//     epilogue     the locks given back, then the buffer written out and freed
//
// The dump may be taken with the world stopped, or in a fatal signal, where another thread may hold any lock of the C
// library. So every line is formatted by the bounded formatter into the buffer, the buffer is mapped memory, files are
// written with the host's raw calls, and a lock that a crashing thread could wait for forever is waited for only a
// while. A fault guard ends its call without running destructors, so guarded code holds no scope guards.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/environment.h"
#include "core/jni_env.h"
#include "core/print.h"
#include "diagnostics_state.h"
#include "dumps.h"
#include "instance.h"
#include "java_objects.h"
#include "locks/locks.h"
#include "platform/host.h"
#include "text/text.h"
#include "threads/threads.h"
#include "trace/diagnostics.h"

namespace {

constexpr size_t kTagColumn = 15;
constexpr size_t kLongestFormat = 240;
constexpr size_t kReserve = 128;
constexpr size_t kBufferStep = 524288;
constexpr int kFileNameSize = 261;
constexpr int kThreadTextSize = 100;

enum SectionId : uint32_t { kTitle, kCore, kClasses, kText, kDiagnostics, kLocks, kStorage, kEngine, kThreads, kHost };
constexpr const char* kSectionNames[] = {"TITLE", "CI", "CL", "DC", "DG", "LK", "ST", "XE", "XM", "VHAL"};

struct DumpRoutineRecord {
    char eyecatcher[4];  // "DGDS"
    uint32_t size;
    DumpRoutineRecord* next;
    DumpSectionWriter* writer;
    uint32_t section;
};
static_assert(sizeof(DumpRoutineRecord) == 20);

// The one print buffer. The prologue's locks serialise the dumps that use it.
struct PrintBuffer {
    char* base;
    size_t capacity;
    size_t used;
    bool atLineStart;

    bool hasRoomForLine() const { return capacity > kReserve && used < capacity - kReserve; }
};
PrintBuffer printBuffer;

constexpr GlobalLockId kDumpGlobalLocks[] = {GlobalLockId::JitSpace, GlobalLockId::JitCodeTable};

// What the prologue took, so that exactly that is given back. Only a thread that holds what it names writes it: a
// dump that waits for the locks must not change what the dump that has them will give back.
struct HeldLocks {
    sys_mon_t* monitors[4];
    int count;
    bool globalLocks[std::size(kDumpGlobalLocks)];
};
HeldLocks heldLocks;

// ---- Memory for the buffer: mappings, which the C library's allocator knows nothing of ----

char* mapBuffer(size_t bytes) {
    size_t obtained = 0;
    void* block = sysMapMem(bytes, &obtained);
    if (!block) return nullptr;
    if (sysCommitMem(block, bytes, &obtained)) return static_cast<char*>(block);
    sysUnmapMem(block, bytes, &obtained);
    return nullptr;
}

void unmapBuffer(char* base, size_t bytes) {
    size_t done = 0;
    if (base) sysUnmapMem(base, bytes, &done);
}

// _JVM_THREAD_DUMP_BUFFER_SIZE, when it is a decimal size that leaves room for lines beyond the reserve.
size_t requestedCapacity() {
    constexpr uint64_t kLargest = 1u << 30;
    const char* value = ciEnvironmentValue(EnvironmentVariable::DumpBufferSize);
    if (!value) return 0;
    uint64_t bytes = 0;
    const char* digit = value;
    for (; *digit >= '0' && *digit <= '9' && bytes <= kLargest; digit++) bytes = bytes * 10 + (*digit - '0');
    if (digit != value && *digit == '\0' && bytes > kReserve && bytes <= kLargest) return bytes;
    dgWriteError("JVMDG309: _JVM_THREAD_DUMP_BUFFER_SIZE=%.40s is not a size from %u to %u bytes; the default is used\n",
                 value, static_cast<unsigned>(kReserve + 1), static_cast<unsigned>(kLargest));
    return 0;
}

bool allocatePrintBuffer() {
    if (const size_t requested = requestedCapacity()) {
        printBuffer = {mapBuffer(requested), requested};
    } else {
        for (size_t steps = 5; steps > 0 && !printBuffer.base; steps--) {
            printBuffer = {mapBuffer(steps * kBufferStep), steps * kBufferStep};
        }
    }
    if (!printBuffer.base) return false;
    printBuffer.base[0] = '\0';
    dgData.dumpBufferCapacity = printBuffer.capacity;
    return true;
}

// ---- Locks ----

// On the way to a fatal signal's end a lock is waited for only a while: its holder may be waiting for this thread.
// The while is counted by the clock, since every collection meanwhile stops this thread too, and the lock is tried
// once more after it.
template <typename TryTake>
bool tryForAWhile(TryTake tryTake) {
    constexpr int64_t kWhileNanoseconds = 5'000'000'000;
    const int64_t deadline = sysHighResolutionTime() + kWhileNanoseconds;
    for (;;) {
        if (tryTake()) return true;
        if (sysHighResolutionTime() >= deadline) return false;
        dgSleepMillis(1);
    }
}

// Threads that collect back to back would keep the heap's monitor, and the others that a collection holds, from a
// thread that only tries them now and then: while it tries, they stand back.
bool enterMonitor(ExecEnv* ee, sys_mon_t* monitor, bool bounded) {
    if (!bounded) {
        lkEnterSystemMonitor(ee, monitor);
        return true;
    }
    const bool claimed = lkClaimSystemMonitor(monitor);
    const bool entered = tryForAWhile([&] { return sysMonitorTryEnter(ee->hostThread(), monitor) == kSysOk; });
    if (claimed) lkEndClaim();
    return entered;
}

bool obtainGlobalLock(ExecEnv* ee, GlobalLockId id, bool bounded) {
    if (!bounded) {
        jvm.lk.lkLocalLockObtain(ee, id, 1);
        return true;
    }
    return tryForAWhile([&] { return lkLocalLockTryObtain(ee, id); });
}

void takeDumpLocks(ExecEnv* ee, bool bounded) {
    HeldLocks taken{};
    for (sys_mon_t* monitor : {systemMonitors.heap, systemMonitors.threadQueue, systemMonitors.monitorCache,
                               systemMonitors.monitorRegistry}) {
        if (monitor && enterMonitor(ee, monitor, bounded)) taken.monitors[taken.count++] = monitor;
    }
    for (size_t index = 0; index < std::size(kDumpGlobalLocks); index++) {
        taken.globalLocks[index] = obtainGlobalLock(ee, kDumpGlobalLocks[index], bounded);
    }
    heldLocks = taken;
}

void releaseDumpLocks(ExecEnv* ee) {
    HeldLocks taken = std::exchange(heldLocks, {});
    for (size_t index = std::size(kDumpGlobalLocks); index > 0; index--) {
        if (taken.globalLocks[index - 1]) jvm.lk.lkLocalLockRelease(ee, kDumpGlobalLocks[index - 1]);
    }
    while (taken.count > 0) lkExitSystemMonitor(ee, taken.monitors[--taken.count]);
}

// Like a collection, a dump must not stop a thread that is printing or tracing, but it holds those locks only round
// the suspension itself. A bounded dump skips the trace lock, which has no way to wait only a while.
bool suspendOthers(ExecEnv* ee, bool bounded) {
    sys_mon_t* io = systemMonitors.io;
    const bool holdsIo = io && enterMonitor(ee, io, bounded);
    if (!bounded) jvm.dg.dgTraceLock(ee);
    bool suspended = false;
    callCatchingFaults(vmOptions.sigcatchEnabled, [&] { suspended = jvm.xm.xmSuspendAll(ee) != 0; });
    if (!bounded) jvm.dg.dgTraceUnlock(ee);
    if (holdsIo) lkExitSystemMonitor(ee, io);
    return suspended;
}

// ---- Output ----

void writeRaw(int file, const char* bytes, size_t count) {
    while (count > 0) {
        const int written = sysWrite(file, bytes, count);
        if (written <= 0) return;
        bytes += written;
        count -= written;
    }
}

// Every line but the empty ones, each with its line feed. Answers false after a failed write or close.
bool writeLinesToFile(const char* name, const char* text, size_t length) {
    const int file = dgCreateDumpFile(name);
    if (file < 0) return false;
    bool sound = true;
    for (size_t start = 0; start < length && sound;) {
        const char* end = static_cast<const char*>(std::memchr(text + start, '\n', length - start));
        const size_t stop = end ? end - text : length;
        if (stop > start) {
            sound = sysWrite(file, text + start, stop - start) == static_cast<int>(stop - start)
                    && sysWrite(file, "\n", 1) == 1;
        }
        start = stop + 1;
    }
    return sysClose(file) == 0 && sound;
}

void writeToStandardError(const char* text, size_t length) {
    writeRaw(2, text, length);
    writeRaw(2, "\n", 1);
}

void reportWriteError(const char* code) {
    char error[128];
    sysGetLastErrorString(error, sizeof(error));
    dgWriteError("%s: Error writing Java core buffer to file: %s\n", code, error);
}

// ---- The registry ----

DumpRoutineRecord*& firstRecord() { return *reinterpret_cast<DumpRoutineRecord**>(&dgData.dumpSections); }

void dgRegisterDumpRoutine(ExecEnv* ee, DumpSectionWriter* writer, uint32_t section) {
    TRACE(dgRegisterDumpRoutine, writer, section);
    if (!ee) return;
    if (section >= std::size(kSectionNames)) {
        jio_fprintf(stderr, "JVMDG147: Illegal subcomponent id in dump routine registration\n");
        return;
    }
    auto* record = static_cast<DumpRoutineRecord*>(sysMalloc(sizeof(DumpRoutineRecord)));
    if (!record) jvm.xm.xmPanic(ee, kPanicFatal, "JVMDG266: Cannot allocate memory in dgRegisterDumpRoutine");
    *record = {{'D', 'G', 'D', 'S'}, sizeof(DumpRoutineRecord), nullptr, writer, section};
    DumpRoutineRecord** link = &firstRecord();
    while (*link) link = &(*link)->next;
    *link = record;
}

// ---- The sections of diagnostics itself ----

char titleTime[64];  // taken before the world stops

void dgWriteTitleSection(int, int signal, void*, void*, DumpLineWriter write, const char*, ExecEnv* ee) {
    if (signal == kOutOfMemoryDumpSignal) {
        write(ee, "1TISIGINFO", "OUTOFMEMORY received \n");
    } else {
        write(ee, "1TISIGINFO", "signal %d received \n", signal);
    }
    write(ee, "1TIDATETIME", "%s\n", titleTime);
    write(ee, "1TIFILENAME", "Javacore filename:    %s\n", dgData.dumpFileName);
}

void writeSection(const DumpRoutineRecord& record, int signal, void* info, void* context, const char* threadText,
                  ExecEnv* ee) {
    char heading[64];
    char rule[64];
    const int length = jio_snprintf(heading, sizeof(heading), "%s subcomponent dump routine",
                                    kSectionNames[record.section]);
    std::memset(rule, '=', length);
    rule[length] = '\0';
    dgJavacoreLine(ee, "NULL", "------------------------------------------------------------------------\n");
    dgJavacoreLine(ee, "0SECTION", "%s\n", heading);
    dgJavacoreLine(ee, "NULL", "%s\n", rule);
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        record.writer(static_cast<int32_t>(dgData.dumpDetail[record.section]), signal, info, context, dgJavacoreLine,
                      threadText, ee);
    });
    if (fault != 0) {
        dgJavacoreLine(ee, "1ERROR2",
                       "JVMDG306: Exception %d received during dump routine processing, section truncated.\n", fault);
    }
}

void writeSections(int signal, void* info, void* context, const char* threadText, ExecEnv* ee) {
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        if (!firstRecord()) dgJavacoreLine(ee, "1ERROR1", "There are no registered dump routines.\n");
        for (const DumpRoutineRecord* record = firstRecord(); record; record = record->next) {
            writeSection(*record, signal, info, context, threadText, ee);
        }
    });
    if (fault != 0) {
        dgJavacoreLine(ee, "1ERROR3", "JVMDG307: Exception %d received during dump routine processing, dump truncated.\n",
                       fault);
    }
}

void dgWriteEndSection(ExecEnv* ee, DumpLineWriter write) {
    write(ee, "NULL", "------------------------------------------------------------------------\n");
    write(ee, "0SECTION", "Javadump End section\n");
    write(ee, "1DGJDUMP", "Javadump Buffer Usage Information\n");
    write(ee, "NULL", "=================================\n");
    write(ee, "2DGJDUMPALLOC", "Javadump buffer size (allocated): %d\n", printBuffer.capacity);
    write(ee, "2DGJDUMPUSED", "Javadump buffer size (used)     : %d\n", printBuffer.used);
    write(ee, "NULL", "---------------------- END OF DUMP -------------------------------------\n");
}

// The calling thread's name, which every section writer is given.
void describeCaller(ExecEnv* ee, char (&text)[kThreadTextSize]) {
    const JavaThread* thread = JavaThread::from(ee->threadObject);
    if (!thread) {
        jio_snprintf(text, sizeof(text), "<unknown thread>");
        return;
    }
    obj2cstr(thread->name, text, sizeof(text));
}

bool isFatalSignal(int signal) {
    return signal == kSignalSegmentViolation || signal == kSignalIllegalInstruction || signal == kSignalArithmetic
           || signal == kSignalAbort;
}

// Hands the buffer over: a dump that starts once the locks are free gets a buffer of its own.
PrintBuffer takeOverBuffer() {
    const PrintBuffer taken = printBuffer;
    printBuffer = {};
    return taken;
}

void writeJavacore(ExecEnv* ee, int signal, void* info, void* context) {
    const bool bounded = isFatalSignal(signal);
    char threadText[kThreadTextSize];
    describeCaller(ee, threadText);
    dgFormatLocalTime(titleTime, sizeof(titleTime), "Date:                 ", dgLocalTime());
    dgPrintDumpMessage(bounded, "JVMDG303: JVM Requesting Java core file\n");

    takeDumpLocks(ee, bounded);
    if (!allocatePrintBuffer()) {
        releaseDumpLocks(ee);
        dgPrintDumpMessage(bounded, "JVMDG305: Java core not written, unable to allocate memory for print buffer.\n");
        return;
    }
    printBuffer.atLineStart = true;
    const bool suspendedHere = !jvm.xm.xmAllThreadsSuspended(ee) && suspendOthers(ee, bounded);
    dgSleepMillis(1000);

    char fileName[kFileNameSize] = "";
    dgData.dumpFileName = sysDumpFileName("javacore", "txt", fileName, sizeof(fileName));
    const bool named = dgData.dumpFileName != nullptr && fileName[0] != '\0';
    if (!named) jio_snprintf(fileName, sizeof(fileName), "javacore.txt");

    writeSections(signal, info, context, threadText, ee);
    dgWriteEndSection(ee, dgJavacoreLine);
    if (suspendedHere && jvm.xm.xmAllThreadsSuspended(ee)) jvm.xm.xmResumeAll(ee);

    const PrintBuffer taken = takeOverBuffer();
    releaseDumpLocks(ee);
    if (named && writeLinesToFile(fileName, taken.base, taken.used)) {
        dgPrintDumpMessage(bounded, "JVMDG304: Java core file written to %s\n", fileName);
    } else {
        reportWriteError(named ? "JVMDG308" : "JVMDG294");
        writeToStandardError(taken.base, taken.used);
    }
    unmapBuffer(taken.base, taken.capacity);
    dgData.dumpFileName = nullptr;
}

}  // namespace

void dgJavacoreLine(ExecEnv*, const char* tag, const char* format, ...) {
    char* const work = dgData.dumpLineBuffer;
    std::memset(work, ' ', kTagColumn);
    const size_t tagLength = strnlen(tag, kTagColumn);
    std::memcpy(work, tag, tagLength);
    const bool tooLong = strnlen(format, kLongestFormat + 1) > kLongestFormat;
    const char* text = tooLong ? "ERROR - FORMAT STRING TOO LONG!\n" : format;
    std::memcpy(work + kTagColumn, text, std::strlen(text) + 1);

    if (printBuffer.hasRoomForLine()) {
        va_list values;
        va_start(values, format);
        const int written = jio_vsnprintf(printBuffer.base + printBuffer.used, printBuffer.capacity - printBuffer.used,
                                          printBuffer.atLineStart ? work : text, values);
        va_end(values);
        if (written > 0) {
            printBuffer.used += written;
        } else {
            printBuffer.base[printBuffer.used] = '\0';
        }
    }
    const size_t length = std::strlen(text);
    printBuffer.atLineStart = length > 0 && text[length - 1] == '\n';
}

int dgJavacorePrologue(ExecEnv* ee) {
    takeDumpLocks(ee, false);
    if (allocatePrintBuffer()) return 1;
    releaseDumpLocks(ee);
    return 0;
}

int dgJavacoreEpilogue(ExecEnv* ee) {
    const PrintBuffer taken = takeOverBuffer();
    releaseDumpLocks(ee);
    writeToStandardError(taken.base, taken.used);
    unmapBuffer(taken.base, taken.capacity);
    return 1;
}

void dgRegisterDumpRoutines(ExecEnv* ee) {
    const struct {
        DumpSectionWriter* writer;
        SectionId section;
    } kOrder[] = {
        {dgWriteTitleSection, kTitle},
        {reinterpret_cast<DumpSectionWriter*>(vhal.vhDumpSection), kHost},
        {jvm.ci.ciDumpRoutine, kCore},
        {jvm.dc.dcDumpRoutine, kText},
        {dgWriteDgSection, kDiagnostics},
        {jvm.st.stDumpComponentInfo, kStorage},
        {jvm.xe.xeDump, kEngine},
        {jvm.lk.lkDumpMonitors, kLocks},
        {jvm.xm.xmDumpThreadDetails, kThreads},
        {jvm.cl.clDumpRoutine, kClasses},
    };
    for (auto [writer, section] : kOrder) dgRegisterDumpRoutine(ee, writer, section);
}

bool dgGenerateJavacore(ExecEnv* ee, int, int signal, void* info, void* context) {
    TRACE_CALL(dgGenerateJavacore, signal);
    if (vhThreadQuery(ee->hostThread()) == 1) {
        dgWriteError("JVMDG310: Javacore cannot be taken by a system thread because of possible deadlocks\n");
        dgWriteError("JVMDG311: Set JAVA_DUMP_OPTS to request a SYSDUMP if diagnostic information is required\n");
        return false;
    }
    if (!dgBeginDump()) return false;
    writeJavacore(ee, signal, info, context);
    dgEndDump(ee);
    return true;
}

int JNICALL rasJniJavaDump(JNIEnv* env) {
    if (!env) {
        jio_fprintf(stderr, "Unable to perform Java dump - missing env\n");
        return JNI_ERR;
    }
    dgGenerateJavacore(eeGetFromJNIEnv(env), 0, 0, nullptr, nullptr);
    return JNI_OK;
}

// For the host's trace, which names the method whose code holds an address.
int rasHpiGetMethodForPC(sys_thread_t*, const void* pc, const char** method, const char** className,
                         const char** sourceFile) {
    const MethodBlock* found = jvm.cl.clFindMethodForPC(eeGetCurrentExecEnv(), pc);
    if (!found) return 0;
    *method = found->name;
    *className = found->clazz->name;
    *sourceFile = found->clazz->sourceFile;
    return 1;
}

// A section on a plug-in's request, to the plug-in's writer, with the world held still as for a whole dump.
int dgWriteOneSection(ExecEnv* ee, uint32_t section, int detail, DumpLineWriter writer) {
    const DumpRoutineRecord* record = firstRecord();
    while (record && record->section != section) record = record->next;
    if (!record) return JNI_ERR;
    char threadText[kThreadTextSize];
    describeCaller(ee, threadText);

    const bool systemThread = vhThreadQuery(ee->hostThread()) == 1;
    if (!systemThread) takeDumpLocks(ee, false);
    const bool suspendedHere = !jvm.xm.xmAllThreadsSuspended(ee) && suspendOthers(ee, false);
    const int fault = callCatchingFaults(vmOptions.sigcatchEnabled, [&] {
        record->writer(detail, 0, nullptr, nullptr, writer, threadText, ee);
    });
    if (fault != 0) dgWriteError("JVMDG210: Exception %d received during dump routine.\n", fault);
    if (suspendedHere && jvm.xm.xmAllThreadsSuspended(ee)) jvm.xm.xmResumeAll(ee);
    if (!systemThread) releaseDumpLocks(ee);
    return JNI_OK;
}
