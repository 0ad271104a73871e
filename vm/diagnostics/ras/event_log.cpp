// The event log: events that components post are built at once on the posting thread and queued; the daemon thread
// "DG event write thread" writes them to the output that kyx.jvm.events.output names.
//
// The queue holds one node per posting thread, newest node first, and each node its thread's events, newest first.
// A short lock guards it, so that a post never races the writer detaching and freeing the node it appends to, and no
// post is dropped. The writer wakes when a node holds 20 events, and at shutdown, which waits a bounded time for its
// last pass.
//
// A reset posts while the world is stopped, so no thread may be stopped while it holds the queue's lock or the
// writer's monitor: whoever stops the world, or suspends a thread, holds both meanwhile (`dgLockEventLog`). The lock is
// a host monitor, in which a thread that waits is as good as stopped, outside the C library.

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <algorithm>
#include <ctime>
#include <string>
#include <utility>

#include "core/jni_env.h"
#include "core/print.h"
#include "diagnostics_state.h"
#include "dumps/dumps.h"
#include "engine/exceptions.h"
#include "instance.h"
#include "java_objects.h"
#include "platform/host.h"
#include "support/ordering.h"
#include "threads/threads.h"

struct EventRecord {
    uint32_t number;
    int64_t time;
    uint64_t thread;  // the posting ExecEnv
    char threadName[28];
    char* eventClass;
    char* description;
    char* stack;
    EventRecord* next;      // older
    EventRecord* previous;  // newer; filled in by the writer
};

struct EventThreadNode {
    EventRecord* newest;
    ExecEnv* owner;
    uint32_t count;
    EventThreadNode* next;      // older
    EventThreadNode* previous;  // newer
};
static_assert(sizeof(EventThreadNode) == 20);

namespace {

enum EventState : uint32_t { kEventsOff, kEventsEarly, kEventsOn };

constexpr uint32_t kWakeAtEvents = 20;
constexpr int kStackLineSize = 256;
constexpr int kShutdownWaitMillis = 5000;

sys_mon_t* queueLock;
uint32_t writerFinished;  // the writer's last pass is over

class QueueLock : NonCopyable {
public:
    explicit QueueLock(ExecEnv* ee) : self_(ee->hostThread()) { sysMonitorEnter(self_, queueLock); }
    ~QueueLock() { sysMonitorExit(self_, queueLock); }

private:
    sys_thread_t* self_;
};

char* copyText(ExecEnv* ee, const char* text, const char* failure) {
    if (!text) return nullptr;
    char* copy = static_cast<char*>(sysMalloc(std::strlen(text) + 1));
    if (!copy) jvm.xm.xmPanic(ee, kPanicFatal, "%s", failure);
    return std::strcpy(copy, text);
}

// ---- The line separator ----

const char* readLineSeparator(ExecEnv* ee) {
    JNIEnv* env = jniEnvOf(ee);
    jclass system = env->functions->FindClass(env, "java/lang/System");
    jmethodID getProperty = system ? env->functions->GetStaticMethodID(env, system, "getProperty",
                                                                        "(Ljava/lang/String;)Ljava/lang/String;")
                                   : nullptr;
    if (!getProperty) {
        env->functions->ExceptionClear(env);
        return nullptr;
    }
    jstring key = env->functions->NewStringUTF(env, "line.separator");
    auto value = static_cast<jstring>(env->functions->CallStaticObjectMethod(env, system, getProperty, key));
    if (!value) {
        env->functions->ExceptionClear(env);
        return nullptr;
    }
    const char* chars = env->functions->GetStringUTFChars(env, value, nullptr);
    const char* copy = chars ? copyText(ee, chars, "JVMDG101: Cannot allocate memory for line terminator char(2).")
                             : nullptr;
    if (chars) env->functions->ReleaseStringUTFChars(env, value, chars);
    return copy;
}

// ---- The output ----

struct Output {
    FILE* stream = nullptr;  // standard output or standard error
    int file = -1;

    bool isOpen() const { return stream || file >= 0; }
};
Output output;

// Standard output and standard error are shared with other printers, so what goes there is gathered and printed in
// one piece, a header or an event at a time. A file is the writer's own.
std::string* gathering = nullptr;

class [[nodiscard]] WrittenWhole : NonCopyable {
public:
    WrittenWhole() {
        if (output.stream) gathering = &text_;
    }
    ~WrittenWhole() {
        gathering = nullptr;
        if (!text_.empty()) jio_fprintf(output.stream, "%s", text_.c_str());
    }

private:
    std::string text_;
};

void writeText(const char* text) {
    if (output.stream && gathering) {
        *gathering += text;
    } else if (output.stream) {
        jio_fprintf(output.stream, "%s", text);
    } else if (output.file >= 0) {
        size_t length = std::strlen(text);
        while (length > 0) {
            const int written = sysWrite(output.file, text, length);
            if (written <= 0) return;
            text += written;
            length -= written;
        }
    }
}

// A label and a text of any length, as one line.
void writeLabelled(const char* label, const char* text) {
    writeText(label);
    writeText(text);
    writeText(dgData.lineSeparator);
}

// For lines whose values are short.
[[gnu::format(printf, 1, 2)]] void writeLine(const char* format, ...) {
    char line[512];
    va_list values;
    va_start(values, format);
    jio_vsnprintf(line, sizeof(line), format, values);
    va_end(values);
    writeLabelled(line, "");
}

bool localTime(int64_t millis, struct tm& fields) {
    const time_t seconds = static_cast<time_t>(millis / 1000);
    return localtime_r(&seconds, &fields) != nullptr;
}

void writeHeader() {
    const WrittenWhole whole;
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    writeLine("[****************** EVENT LOG FILE HEADER *****************]");
    struct tm fields;
    if (localTime(dgData.calibrationMillis, fields)) {
        writeLine("START DATE: %s %s %02d %02d:%02d:%02d %04d", kDays[fields.tm_wday], kMonths[fields.tm_mon],
                  fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, fields.tm_year + 1900);
        writeLine("MILLIS    : %03d", static_cast<int>(dgData.calibrationMillis % 1000));
    }
    if (const char* const* properties = dgData.javaProperties) {
        writeLine("******************* SYSTEM PROPERTIES **********************");
        for (const char* text = *properties; *text; text += std::strlen(text) + 1) writeLabelled("", text);
        writeLine("****************END SYSTEM PROPERTIES **********************");
    }
    writeLine("[****************** END EVENT FILE HEADER *****************]");
}

// The name with what follows its last "." (or its last three characters) replaced by "#" and a number.
int openAlternative(const char* name) {
    constexpr int kAlternatives = 99;
    const size_t length = std::strlen(name);
    const char* dot = std::strrchr(name, '.');
    const size_t stem = dot ? static_cast<size_t>(dot - name) + 1 : length > 3 ? length - 3 : 0;
    char* candidate = static_cast<char*>(sysMalloc(stem + 4));
    if (!candidate) jvm.xm.xmPanic(nullptr, kPanicFatal, "JVMDG102: Cannot allocate memory for filename.");
    int file = -1;
    for (int number = 1; number <= kAlternatives && file < 0; number++) {
        std::memcpy(candidate, name, stem);
        jio_snprintf(candidate + stem, 4, "#%d", number);
        file = dgOpenForAppending(candidate);
    }
    sysFree(candidate);
    return file;
}

void openOutput() {
    const char* name = dgData.eventOutputName;
    if (!name || !*name) return;
    char lower[8] = "";
    if (std::strlen(name) < sizeof(lower)) {
        for (size_t index = 0; name[index]; index++) lower[index] = static_cast<char>(std::tolower(name[index]));
    }
    if (std::strcmp(lower, "stdout") == 0) {
        output.stream = stdout;
    } else if (std::strcmp(lower, "stderr") == 0) {
        output.stream = stderr;
    } else {
        output.file = dgOpenForAppending(name);
        if (output.file < 0) output.file = openAlternative(name);
    }
    if (output.isOpen()) writeHeader();
}

// ---- Writing the queue ----

void writeEvent(const EventRecord& event) {
    const WrittenWhole whole;
    writeLine("[EVENT 0x%x]", event.number);
    struct tm fields;
    char time[64] = "";
    if (localTime(event.time, fields)) {
        jio_snprintf(time, sizeof(time), "%02d/%02d/%04d at %02d:%02d:%02d.%03d", fields.tm_mday, fields.tm_mon + 1,
                     fields.tm_year + 1900, fields.tm_hour, fields.tm_min, fields.tm_sec,
                     static_cast<int>(event.time % 1000));
        writeLine("TIME=%s", time);
    } else {
        writeText("TIME=");
    }
    writeLine("THREAD=%s (%x:%x)", event.threadName, static_cast<uint32_t>(event.thread >> 32),
              static_cast<uint32_t>(event.thread));
    writeLabelled("CLASS=", event.eventClass ? event.eventClass : "");
    writeLabelled("DESCRIPTION=", event.description ? event.description : "");
    if (event.stack) {
        writeLine("STACK=");
        writeText(event.stack);
    }
    writeLine("[END EVENT]");
}

void freeEvent(EventRecord* event) {
    sysFree(event->eventClass);
    sysFree(event->description);
    sysFree(event->stack);
    sysFree(event);
}

void writeNode(EventThreadNode* node) {
    EventRecord* oldest = node->newest;
    for (EventRecord* newer = nullptr; oldest; newer = oldest, oldest = oldest->next) {
        oldest->previous = newer;
        if (!oldest->next) break;
    }
    for (EventRecord* event = oldest; event;) {
        EventRecord* newer = event->previous;
        if (output.isOpen()) writeEvent(*event);
        freeEvent(event);
        event = newer;
    }
    sysFree(node);
}

void writeQueue(ExecEnv* ee) {
    EventThreadNode* nodes;
    {
        QueueLock lock(ee);
        nodes = std::exchange(dgData.eventQueue, nullptr);
    }
    EventThreadNode* oldest = nodes;
    while (oldest && oldest->next) oldest = oldest->next;
    while (oldest) {
        EventThreadNode* newer = oldest->previous;
        writeNode(oldest);
        oldest = newer;
    }
}

bool queueIsEmpty() { return loadAcquire(dgData.eventQueue) == nullptr; }

// Answers false when the writer must end.
bool waitForWork(ExecEnv* ee) {
    if (int status = sysMonitorEnter(ee->hostThread(), dgData.eventMonitor)) {
        jio_fprintf(stderr, "JVMDG046: RC %d from sysMonitorEnter in event write thread\n", status);
        return false;
    }
    if (queueIsEmpty() && !loadAcquire(dgData.shutdownRequested)) {
        if (int status = sysMonitorWait(ee->hostThread(), dgData.eventMonitor, -1); status < 0) {
            jio_fprintf(stderr, "JVMDG047: RC %d from sysMonitorWait in event write thread\n", status);
        }
    }
    if (int status = sysMonitorExit(ee->hostThread(), dgData.eventMonitor)) {
        jio_fprintf(stderr, "JVMDG048: RC %d from sysMonitorExit in event write thread\n", status);
        return false;
    }
    return true;
}

// The machine's end waits on the monitor for this, so that it goes on as soon as the log is whole. Should the monitor
// fail, the end waits out its time instead.
void announceFinished(ExecEnv* ee) {
    storeRelease(writerFinished, 1);
    if (sysMonitorEnter(ee->hostThread(), dgData.eventMonitor) != 0) return;
    sysMonitorNotifyAll(ee->hostThread(), dgData.eventMonitor);
    sysMonitorExit(ee->hostThread(), dgData.eventMonitor);
}

void writerBody(Object*) {
    ExecEnv* ee = eeGetCurrentExecEnv();
    DG_DEBUG("Event thread started");
    openOutput();
    if (!output.isOpen()) storeRelease(dgData.eventLogState, kEventsOff);
    while (waitForWork(ee)) {
        writeQueue(ee);
        if (queueIsEmpty() && loadAcquire(dgData.shutdownRequested)) break;
    }
    if (output.file >= 0) sysClose(output.file);
    announceFinished(ee);
}

// ---- Stacks ----

struct StackText {
    char* text;
    size_t capacity;
};
thread_local StackText stackText;

void appendStackLine(ExecEnv*, const char*, const char* format, ...) {
    char line[kStackLineSize] = "\t...More stack frames not shown";
    if (std::strstr(format, "%s")) {
        va_list values;
        va_start(values, format);
        jio_vsnprintf(line, sizeof(line), format, values);
        va_end(values);
    }
    size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    const size_t used = std::strlen(stackText.text);
    const size_t separator = std::strlen(dgData.lineSeparator);
    if (length == 0 || used + length + separator + 1 > stackText.capacity) return;
    std::memcpy(stackText.text + used, line, length);
    std::memcpy(stackText.text + used + length, dgData.lineSeparator, separator + 1);
}

// The low byte of each of the first characters of the name.
void copyThreadName(ExecEnv* ee, char (&name)[28]) {
    auto* array = ee->threadObject
                      ? static_cast<Object*>(jvm.xm.xmGetThreadName(ee, kThreadNameAsObject, nullptr, 0))
                      : nullptr;
    size_t length = array ? std::min<size_t>(array->length, sizeof(name) - 1) : 0;
    for (size_t index = 0; index < length; index++) name[index] = static_cast<char>(array->data<uint16_t>()[index]);
    name[length] = '\0';
}

char* stackOf(ExecEnv* ee, int depth) {
    const size_t capacity = static_cast<size_t>(depth) * kStackLineSize + 40;
    char* text = static_cast<char*>(sysMalloc(capacity));
    if (!text) jvm.xm.xmPanic(ee, kPanicFatal, "JVMDG104: Cannot allocate memory for printing a stack trace");
    text[0] = '\0';
    stackText = {text, capacity};
    jvm.xe.xePrintStackTrace(ee, depth, appendStackLine);
    stackText = {};
    if (text[0] != '\0') return text;
    sysFree(text);
    return nullptr;
}

void dgEventQueueAdd(ExecEnv* ee, EventRecord* event) {
    bool wake = false;
    {
        QueueLock lock(ee);
        EventThreadNode* node = dgData.eventQueue;
        while (node && node->owner != ee) node = node->next;
        if (node) {
            event->next = node->newest;
            node->newest = event;
            wake = ++node->count >= kWakeAtEvents;
        } else {
            node = static_cast<EventThreadNode*>(sysMalloc(sizeof(EventThreadNode)));
            if (!node) jvm.xm.xmPanic(ee, kPanicFatal, "JVMDG103: Cannot allocate memory in dgEventQueueAdd");
            *node = {event, ee, 1, dgData.eventQueue, nullptr};
            if (node->next) node->next->previous = node;
            storeRelease(dgData.eventQueue, node);
        }
    }
    if (wake) postWriteThread(ee);
}

}  // namespace

int dgInitEventOutput(JvmInstance* instance) {
    storeRelease(dgData.eventLogState, kEventsOff);
    auto* lock = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
    if (!lock) return JNI_ENOMEM;
    sysMonitorInit(lock);
    queueLock = lock;
    const char* name = nullptr;
    if (int status = dgGetDgProperty(instance, "kyx.jvm.events.output", &name, false)) return status;
    if (!name || !*name) return JNI_OK;
    dgData.eventOutputName = static_cast<char*>(sysMalloc(std::strlen(name) + 1));
    if (!dgData.eventOutputName) return JNI_ENOMEM;
    std::strcpy(dgData.eventOutputName, name);
    storeRelease(dgData.eventLogState, kEventsEarly);
    return JNI_OK;
}

void dgEventInit2(ExecEnv* ee) {
    auto* monitor = static_cast<sys_mon_t*>(sysMalloc(sysMonitorSizeof()));
    if (!monitor) {
        jvm.xm.xmPanic(nullptr, kPanicFatal, "JVMDG109: Cannot allocate memory for monitor in dgEventInit2");
    }
    sysMonitorInit(monitor);
    dgData.lineSeparator = copyText(ee, "\r\n", "JVMDG100: Cannot allocate memory for line terminator char(1).");
    if (const char* separator = readLineSeparator(ee)) {
        sysFree(dgData.lineSeparator);
        dgData.lineSeparator = const_cast<char*>(separator);
    }
    storeRelease(dgData.eventMonitor, monitor);
    if (loadAcquire(dgData.eventLogState) != kEventsOff) storeRelease(dgData.eventLogState, kEventsOn);

    if (dgData.keywords.debug) dgWriteError("<DG> Starting event write thread\n");
    constexpr int kWriterPriority = 8;
    constexpr uint32_t kSystemThreadFlags = 3;
    if (!jvm.xm.xmAllocThreadObject(ee, "DG event write thread", kWriterPriority, jvm.xm.xmGetNativeStackSize(ee),
                                    writerBody, kSystemThreadFlags)) {
        ee->exceptionPending = 0;
        jio_fprintf(stderr, "JVMDG060: Error starting event write thread\n");
        return;
    }
    storeRelease(dgData.eventWriterStarted, 1);
}

// The writer's monitor may not exist yet, nor the queue's lock when there is no diagnostics data; those that are
// taken are given up in the reverse order.
void dgLockEventLog(ExecEnv* ee) {
    if (queueLock) sysMonitorEnter(ee->hostThread(), queueLock);
    if (sys_mon_t* monitor = loadAcquire(dgData.eventMonitor)) sysMonitorEnter(ee->hostThread(), monitor);
}

void dgUnlockEventLog(ExecEnv* ee) {
    if (sys_mon_t* monitor = loadAcquire(dgData.eventMonitor)) sysMonitorExit(ee->hostThread(), monitor);
    if (queueLock) sysMonitorExit(ee->hostThread(), queueLock);
}

void postWriteThread(ExecEnv* ee) {
    sys_mon_t* monitor = loadAcquire(dgData.eventMonitor);
    if (!monitor || !ee) return;
    if (int status = sysMonitorEnter(ee->hostThread(), monitor)) {
        jio_fprintf(stderr, "JVMDG011: RC %d from sysMonitorEnter in postWriteThread \n", status);
    }
    if (int status = sysMonitorNotify(ee->hostThread(), monitor)) {
        jio_fprintf(stderr, "JVMDG012: RC %d from sysMonitorNotify in postWriteThread \n", status);
    }
    if (int status = sysMonitorExit(ee->hostThread(), monitor)) {
        jio_fprintf(stderr, "JVMDG013: RC %d from sysMonitorExit in postWriteThread \n", status);
    }
}

// The writer is woken with a single notification; this thread waits on the same monitor without taking one that the
// writer needs, since once shutdown is requested the writer never waits again.
void dgAwaitEventWriter(ExecEnv* ee) {
    if (!loadAcquire(dgData.eventWriterStarted) || !ee) return;
    sys_mon_t* monitor = loadAcquire(dgData.eventMonitor);
    const int64_t deadline = sysTimeMillis() + kShutdownWaitMillis;
    if (sysMonitorEnter(ee->hostThread(), monitor) != 0) return;
    for (int64_t left = kShutdownWaitMillis; !loadAcquire(writerFinished) && left > 0;
         left = deadline - sysTimeMillis()) {
        sysMonitorWaitFor(ee->hostThread(), monitor, left, kSysWakeOnNothingElse);
    }
    sysMonitorExit(ee->hostThread(), monitor);
}

void dgPostEvent(ExecEnv* ee, const char* eventClass, int number, const char* description, int depth) {
    const uint32_t state = loadAcquire(dgData.eventLogState);
    if (!ee || ee != eeGetCurrentExecEnv() || state == kEventsOff || !queueLock) return;
    if (state == kEventsEarly) depth = 0;

    auto* event = static_cast<EventRecord*>(sysCalloc(1, sizeof(EventRecord)));
    if (!event) jvm.xm.xmPanic(ee, kPanicFatal, "JVMDG105: Cannot allocate memory for new event list item");
    event->thread = addressOf(ee);
    event->time = sysTimeMillis();
    copyThreadName(ee, event->threadName);
    if (event->threadName[0] == '\0') depth = 0;
    event->eventClass = copyText(ee, eventClass, "JVMDG106: Cannot allocate memory for adding an event class");
    event->number = static_cast<uint32_t>(number);
    event->description = copyText(ee, description, "JVMDG107: Cannot allocate memory for printing a stack trace");
    if (depth > 0) event->stack = stackOf(ee, depth);
    dgEventQueueAdd(ee, event);
}
