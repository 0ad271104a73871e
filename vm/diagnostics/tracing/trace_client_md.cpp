// The platform services that diagnostics lends to the trace engine, on Linux and on Windows. They work before the host
// libraries are loaded.

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>
#include <type_traits>

#include "core/environment.h"
#include "diagnostics_state.h"
#include "support/basics.h"

struct ZtMutex {
    char eyecatcher[4];
    pthread_mutex_t mutex;
};

// Resets itself when a waiter wakes.
struct ZtEvent {
    char eyecatcher[4];
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    bool posted;
};

namespace {

ProcessorInfo processorInfo;

// The calls in which the two systems differ. Thread priorities are the system's own numbers.
#ifdef _WIN32
int currentThreadPriority() { return GetThreadPriority(GetCurrentThread()); }
int setCurrentThreadPriority(int priority) { return SetThreadPriority(GetCurrentThread(), priority) ? 0 : -1; }
void sleepMillis(uint32_t millis) { Sleep(millis); }
int processId() { return _getpid(); }
const char* errorName(int error) { return strerror(error); }
int truncateFile(int file, int64_t length) { return _chsize_s(file, length) == 0 ? 0 : -1; }
int syncFile(int file) { return _commit(file); }

int sizeOfFile(int file, int64_t* size) {
    struct _stati64 status;
    const int result = _fstati64(file, &status);
    if (result == 0) *size = status.st_size;
    return result;
}

uint32_t processorCount() {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    return system.dwNumberOfProcessors;
}

uint32_t pageSize() {
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    return system.dwPageSize;
}

constexpr pthread_mutex_t kRecursiveMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER;
#else
// A higher priority is a lower niceness.
int currentThreadPriority() { return -getpriority(PRIO_PROCESS, gettid()); }
int setCurrentThreadPriority(int priority) { return setpriority(PRIO_PROCESS, gettid(), -priority); }

void sleepMillis(uint32_t millis) {
    timespec left = {static_cast<time_t>(millis / 1000), static_cast<long>(millis % 1000 * 1'000'000)};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int processId() { return getpid(); }
const char* errorName(int error) { return strerrorname_np(error); }
int truncateFile(int file, int64_t length) { return ftruncate(file, length); }
int syncFile(int file) { return fsync(file); }

int sizeOfFile(int file, int64_t* size) {
    struct stat status;
    const int result = fstat(file, &status);
    if (result == 0) *size = status.st_size;
    return result;
}

uint32_t processorCount() { return static_cast<uint32_t>(sysconf(_SC_NPROCESSORS_ONLN)); }
uint32_t pageSize() { return static_cast<uint32_t>(getpagesize()); }

constexpr pthread_mutex_t kRecursiveMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
#endif
uint64_t softwareCounter;

// Under the debug keyword, reports one call of a service and its outcome.
class Service {
public:
    [[gnu::format(printf, 4, 5)]] Service(const char* name, ZtThread thread, const char* argumentFormat, ...)
        : name_(name) {
        if (!dgData.keywords.debug) return;
        char arguments[200];
        va_list values;
        va_start(values, argumentFormat);
        std::vsnprintf(arguments, sizeof(arguments), argumentFormat, values);
        va_end(values);
        DG_DEBUG("ZT Client - %s entered, thr=0x%08X%s.", name, addressOf(thread), arguments);
    }

    Service(const char* name, ZtThread thread) : Service(name, thread, "%s", "") {}

    template <typename Result>
    Result answer(Result result) const {
        if constexpr (std::is_pointer_v<Result>) {
            DG_DEBUG("ZT Client - %s exit address=0x%08X.", name_, addressOf(result));
        } else {
            DG_DEBUG("ZT Client - %s exit rc=%lld.", name_, static_cast<long long>(result));
        }
        return result;
    }

    // For a call of the thread library, which answers an error number.
    int answerError(int error) const { return answer(error == 0 ? JNI_OK : JNI_ERR); }

    template <typename SystemCall>
    int answerFileCall(const char* callName, SystemCall call) const {
        int result;
        do {
            result = static_cast<int>(call());
        } while (result < 0 && errno == EINTR);
        if (result < 0) DG_DEBUG("ZT Client - %s ERROR in %s, errno=%d (%s)", callName, name_, errno, errorName(errno));
        return answer(result);
    }

private:
    const char* const name_;
};

// ---- Clocks ----

// The millisecond clock counts from 1970 in the system's file time, 100-nanosecond units since 1601.
double epoch;

uint64_t fileTimeNow() {
#ifdef _WIN32
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime;
#else
    constexpr uint64_t k1601To1970 = 11'644'473'600ull * 10'000'000;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return k1601To1970 + uint64_t(now.tv_sec) * 10'000'000 + uint64_t(now.tv_nsec) / 100;
#endif
}

int64_t millisNow() { return std::llround((static_cast<double>(fileTimeNow()) - epoch) * 0.0001); }

// The time-stamp counter where the processor has one, and otherwise a count of the calls.
uint64_t ztcReadCounter() {
    if (processorInfo.timerKind == ProcessorInfo::kTimeStampCounter) return __builtin_ia32_rdtsc();
    return __atomic_fetch_add(&softwareCounter, 1, __ATOMIC_RELAXED);
}

// ---- The start-up pair ----
//
// The trace clock counts from the counter's value at the first tick of the millisecond clock after start-up, with
// the clock's value from that tick. Waiting for the tick would hold up every start by half a millisecond on average.
// Where the counter is the time-stamp counter and the system's clock is finer than its milliseconds, start-up reads
// the two together instead, and the counter's value at the tick is worked out once a second such reading can be
// taken after it, from the counter's steady rate between the two. Elsewhere start-up waits for the tick.

enum class PairState : uint32_t { Settled, Unsettled, Settling };
std::atomic<PairState> pairState{PairState::Settled};

// The counter is read on either side of the clock and the two readings averaged, so that its value belongs to the
// moment at which the clock was read. A thread that loses its processor in between would put that moment anywhere
// in the while it was away, so the reading is taken a few times and the closest pair is kept.
template <typename ReadClock>
int64_t counterAround(ReadClock readClock, int64_t& clock) {
    constexpr int kTries = 4;
    auto before = static_cast<int64_t>(ztcReadCounter());
    clock = readClock();
    auto after = static_cast<int64_t>(ztcReadCounter());
    for (int attempt = 1; attempt < kTries; attempt++) {
        const auto nextBefore = static_cast<int64_t>(ztcReadCounter());
        const int64_t reading = readClock();
        const auto nextAfter = static_cast<int64_t>(ztcReadCounter());
        if (nextAfter - nextBefore >= after - before) continue;
        before = nextBefore;
        after = nextAfter;
        clock = reading;
    }
    return (before >> 1) + (after >> 1);
}

struct Reading {
    int64_t counter;
    int64_t clock;
};

#ifdef _WIN32
constexpr int64_t kLongestStep = 100;  // the system's time moves in steps of a millisecond or more
#else
constexpr int64_t kLongestStep = 1;
#endif

// The first reading after the millisecond clock has moved on from `millis`, at the tick. A reading that shows the
// clock further on than one step came after a while away from the processor, anywhere in its millisecond, and one
// that shows it set back has no tick behind it: the next tick is waited for instead.
Reading awaitTickAfter(int64_t millis) {
    for (int64_t last = millis;;) {
        Reading reading;
        reading.counter = counterAround(millisNow, reading.clock);
        if (reading.clock > last && reading.clock <= last + kLongestStep) return reading;
        last = reading.clock;
    }
}

#ifdef _WIN32
constexpr bool kFineSystemClock = false;  // the system's time moves in steps of a millisecond or more
int64_t nanosNow() { return 0; }
int64_t millisAtNanos(int64_t) { return 0; }
int64_t tickAfter(int64_t) { return 0; }
#else
constexpr bool kFineSystemClock = true;
constexpr int64_t k1601To1970 = 11'644'473'600ll * 10'000'000;

int64_t nanosNow() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

int64_t millisAtFileTime(int64_t fileTime) { return std::llround((static_cast<double>(fileTime) - epoch) * 0.0001); }
int64_t millisAtNanos(int64_t nanos) { return millisAtFileTime(k1601To1970 + nanos / 100); }

// In nanoseconds since 1970: the first step of the file time at which the millisecond clock shows more than
// `millis`. The clock rounds through a double, which cannot hold every step, so the step is searched for near where
// exact arithmetic puts it.
int64_t tickAfter(int64_t millis) {
    const int64_t exact = k1601To1970 + millis * 10'000 + 5'000;
    int64_t low = exact - 64;  // shows `millis`
    int64_t high = exact + 64;  // shows more
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        (millisAtFileTime(middle) > millis ? high : low) = middle;
    }
    return (high - k1601To1970) * 100;
}
#endif

Reading startReading;  // of the counter and nanoseconds since 1970
int64_t startMillis;

// The counter's value at the tick, from its rate between the start-up reading and one after the tick; a tick that
// has not come yet is waited for.
uint64_t counterAtTick() {
    const int64_t tick = tickAfter(startMillis);
    Reading now;
    now.counter = counterAround(nanosNow, now.clock);
    if (now.clock <= tick) return static_cast<uint64_t>(awaitTickAfter(startMillis).counter);
    const double share =
        static_cast<double>(tick - startReading.clock) / static_cast<double>(now.clock - startReading.clock);
    const double ticks = static_cast<double>(now.counter - startReading.counter) * share;
    return static_cast<uint64_t>(startReading.counter + std::llround(ticks));
}

// Microseconds are interpolated from the counter at the rate that it last showed against the millisecond clock,
// from the pair that diagnostics took at start-up. The rate is measured again at ever longer intervals. Two threads
// may measure at once; each stores a whole rate, and either will do.
struct MicrosecondClock {
    int64_t lastCalibration = 0;  // in milliseconds
    int64_t interval = 500;
    int32_t ticksPerMilli = 0;
};
MicrosecondClock microClock;

int64_t recalibratedMicros() {
    const Reading tick = awaitTickAfter(millisNow());
    const int64_t counter = tick.counter;
    const int64_t millis = tick.clock;

    microClock.interval += 500;
    microClock.lastCalibration = millis;
    // A clock set back to before the start-up pair gives no rate; the next reading measures again.
    const int64_t elapsed = millis - dgData.calibrationMillis;
    const int64_t rate = elapsed > 0 ? (counter - static_cast<int64_t>(dgData.calibrationCounter)) / elapsed : 0;
    microClock.ticksPerMilli = rate > 0 ? static_cast<int32_t>(rate) : 0;
    return millis * 1000;
}

int64_t micros() {
    dgSettleClockPair();
    const int64_t counter = static_cast<int64_t>(ztcReadCounter());
    const int64_t millis = millisNow();
    const int32_t rate = microClock.ticksPerMilli;
    if (millis > microClock.lastCalibration + microClock.interval || rate == 0) return recalibratedMicros();
    return (counter - static_cast<int64_t>(dgData.calibrationCounter)) * 1000 / rate + dgData.calibrationMillis * 1000;
}

uint64_t ztcGetSequenceCounter(ZtThread thread) {
    Service service(__func__, thread);
    return ztcReadCounter();
}

int ztcGetTimeBases(ZtThread, int64_t* millis, uint64_t* counter) {
    dgSettleClockPair();
    *millis = dgData.calibrationMillis;
    *counter = dgData.calibrationCounter;
    return JNI_OK;
}

int64_t ztcGetTimeMillis(ZtThread thread) { return Service(__func__, thread).answer(millisNow()); }

int64_t ztcGetTimeMicros(ZtThread thread) {
    Service service(__func__, thread);
    return service.answer(processorInfo.timerKind == ProcessorInfo::kTimeStampCounter ? micros() : 0);
}

// ---- The process ----

int ztcGetPid(ZtThread thread) { return Service(__func__, thread).answer(processId()); }

const char* ztcGetEnv(ZtThread thread, const char* name) {
    return Service(__func__, thread, ", name=%s", name).answer(ciEnvironmentValueNamed(name));
}

const ProcessorInfo* ztcGetProcessor(ZtThread thread) { return Service(__func__, thread).answer(&processorInfo); }

void* ztcMemAlloc(ZtThread thread, size_t size) {
    return Service(__func__, thread, ", size=%d", size).answer(std::malloc(size));
}

void ztcMemFree(ZtThread thread, void* block) {
    Service service(__func__, thread, ", address=0x%08X", addressOf(block));
    std::free(block);
    service.answer(JNI_OK);
}

int compareAndSwap(const char* name, uint32_t* target, uint32_t expected, uint32_t replacement) {
    Service service(name, nullptr, ", target=0x%08X", addressOf(target));
    return __sync_bool_compare_and_swap(target, expected, replacement);
}

int ztcCompareAndSwap32(uint32_t* target, uint32_t expected, uint32_t replacement) {
    return compareAndSwap(__func__, target, expected, replacement);
}

int ztcCompareAndSwap(uint32_t* target, uint32_t expected, uint32_t replacement) {
    return compareAndSwap(__func__, target, expected, replacement);
}

int ztcVFPrintf(ZtThread, FILE* stream, const char* format, va_list values) {
    return std::vfprintf(stream, format, values);
}

int ztcVPrintf(ZtThread, const char* format, va_list values) { return std::vprintf(format, values); }

int ztcFPrintf(ZtThread, FILE* stream, const char* format, ...) {
    va_list values;
    va_start(values, format);
    int count = std::vfprintf(stream, format, values);
    va_end(values);
    return count;
}

int ztcPrintf(ZtThread, const char* format, ...) {
    va_list values;
    va_start(values, format);
    int count = std::vprintf(format, values);
    va_end(values);
    return count;
}

// ---- Threads ----

void ztcNoOp2(ZtThread, uintptr_t) {}
void ztcNoOp4(ZtThread, uintptr_t, uintptr_t, uintptr_t) {}

int ztcCallWithThread(ZtThread, ZtThreadFunction function, uintptr_t a, uintptr_t b, uintptr_t c) {
    ExecEnv* ee = dgCurrentThread();
    return function(ee, &ee->rasThreadWord, a, b, c);
}

int ztcThreadCreate(ZtThread thread, size_t stackSize, void* (*entry)(void*), void* argument) {
    Service service(__func__, thread, ", stack=%d", stackSize);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, stackSize);  // a size that is too small leaves the default
    pthread_t created;
    int error = pthread_create(&created, &attributes, entry, argument);
    pthread_attr_destroy(&attributes);
    return service.answerError(error);
}

int ztcGetThreadPriority(ZtThread thread) { return Service(__func__, thread).answer(currentThreadPriority()); }

int ztcThreadSetPriority(ZtThread thread, int priority) {
    return Service(__func__, thread, ", priority=%d", priority).answer(setCurrentThreadPriority(priority));
}

int ztcThreadSleep(ZtThread thread, uint32_t millis) {
    Service service(__func__, thread, ", millis=%u", millis);
    sleepMillis(millis);
    return service.answer(JNI_OK);
}

ZtThreadData* ztcThreadSelf() { return Service(__func__, nullptr).answer(*ztCurrentThread()); }

template <typename Record>
int createRecord(const Service& service, Record** result, const Record& initial) {
    *result = static_cast<Record*>(std::malloc(sizeof(Record)));
    if (*result) **result = initial;
    return service.answer(*result ? JNI_OK : JNI_ENOMEM);
}

int closeHandle(ZtMutex* mutex) { return pthread_mutex_destroy(&mutex->mutex); }

int closeHandle(ZtEvent* event) {
    const int error = pthread_mutex_destroy(&event->mutex);
    return error != 0 ? error : pthread_cond_destroy(&event->changed);
}

// A record whose handle cannot be closed is kept.
template <typename Record>
int destroyRecord(const Service& service, Record* record) {
    int error = closeHandle(record);
    if (error == 0) std::free(record);
    return service.answerError(error);
}

int ztcEventInit(ZtThread thread, ZtEvent** event) {
    return createRecord({__func__, thread}, event,
                        {{'Z', 'T', 'E', 'S'}, PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, false});
}

int ztcEventWait(ZtThread thread, ZtEvent* event) {
    Service service(__func__, thread);
    pthread_mutex_lock(&event->mutex);
    while (!event->posted) pthread_cond_wait(&event->changed, &event->mutex);
    event->posted = false;
    return service.answerError(pthread_mutex_unlock(&event->mutex));
}

int ztcEventPost(ZtThread thread, ZtEvent* event) {
    Service service(__func__, thread);
    pthread_mutex_lock(&event->mutex);
    event->posted = true;
    pthread_cond_signal(&event->changed);
    return service.answerError(pthread_mutex_unlock(&event->mutex));
}

int ztcEventDestroy(ZtThread thread, ZtEvent* event) { return destroyRecord({__func__, thread}, event); }

int ztcMutexInit(ZtThread thread, ZtMutex** mutex) {
    return createRecord({__func__, thread}, mutex, {{'Z', 'T', 'M', 'S'}, kRecursiveMutex});
}

int ztcMutexEnter(ZtThread thread, ZtMutex* mutex) {
    return Service(__func__, thread).answerError(pthread_mutex_lock(&mutex->mutex));
}

int ztcMutexExit(ZtThread thread, ZtMutex* mutex) {
    return Service(__func__, thread).answerError(pthread_mutex_unlock(&mutex->mutex));
}

int ztcMutexDestroy(ZtThread thread, ZtMutex* mutex) { return destroyRecord({__func__, thread}, mutex); }

// ---- Files ----

Service fileService(const char* name, ZtThread thread, int file) { return {name, thread, ", fd=%d", file}; }

int ztcFileOpen(ZtThread thread, const char* path, int flags, int mode) {
    return Service(__func__, thread, ", path=%s", path).answerFileCall("open", [&] { return open(path, flags, mode); });
}

int ztcFileClose(ZtThread thread, int file) { return fileService(__func__, thread, file).answer(close(file)); }

int32_t ztcFileSeek(ZtThread thread, int file, int32_t offset, int origin) {
    return fileService(__func__, thread, file).answerFileCall("lseek", [&] { return lseek(file, offset, origin); });
}

// A read that ends with an error number set has failed, even where it answers 0.
int ztcFileRead(ZtThread thread, int file, void* buffer, size_t count) {
    return fileService(__func__, thread, file).answerFileCall("read", [&] {
        errno = 0;
        const auto result = read(file, buffer, count);
        return result == 0 && errno != 0 ? -1 : result;
    });
}

int ztcFileWrite(ZtThread thread, int file, const void* buffer, size_t count) {
    return fileService(__func__, thread, file).answerFileCall("write", [&] { return write(file, buffer, count); });
}

int ztcFileSetLength(ZtThread thread, int file, int64_t length) {
    return fileService(__func__, thread, file).answerFileCall("ftruncate", [&] { return truncateFile(file, length); });
}

int ztcFileSize(ZtThread thread, int file, int64_t* size) {
    return fileService(__func__, thread, file).answerFileCall("fstat", [&] { return sizeOfFile(file, size); });
}

int ztcFileSync(ZtThread thread, int file) {
    return fileService(__func__, thread, file).answerFileCall("fsync", [&] { return syncFile(file); });
}

// Texts need no conversion here.
int ztcA2E(ZtThread thread, char*) { return Service(__func__, thread).answer(JNI_OK); }
int ztcE2A(ZtThread thread, char*) { return Service(__func__, thread).answer(JNI_OK); }

int ztcReturnZero(ZtThread, uintptr_t) { return 0; }

uint32_t processorSubtype(uint32_t signature) {
    enum : uint32_t { kPentium = 1, kPentiumPro = 2, kPentiumIII = 3, kPentium4 = 10 };
    uint32_t family = signature >> 8 & 0xF;
    if (family == 5) return kPentium;
    if ((signature & 0xFF0) < 0x670) return kPentiumPro;
    return family == 0xF || (signature & 0xF00000) ? kPentium4 : kPentiumIII;
}

}  // namespace

const ZtClientInterface ztClient = {
    .header = {{'Z', 'T', 'C', 'I'}, sizeof(ZtClientInterface), 1, 1},
    .noOp2 = ztcNoOp2,
    .callWithThread = ztcCallWithThread,
    .noOp4 = ztcNoOp4,
    .getSequenceCounter = ztcGetSequenceCounter,
    .getTimeBases = ztcGetTimeBases,
    .getTimeMillis = ztcGetTimeMillis,
    .getTimeMicros = ztcGetTimeMicros,
    .getPid = ztcGetPid,
    .print = ztcPrintf,
    .printList = ztcVPrintf,
    .printTo = ztcFPrintf,
    .printListTo = ztcVFPrintf,
    .memAlloc = ztcMemAlloc,
    .memFree = ztcMemFree,
    .getEnv = ztcGetEnv,
    .threadCreate = ztcThreadCreate,
    .getThreadPriority = ztcGetThreadPriority,
    .threadSetPriority = ztcThreadSetPriority,
    .threadSleep = ztcThreadSleep,
    .threadSelf = ztcThreadSelf,
    .eventInit = ztcEventInit,
    .eventWait = ztcEventWait,
    .eventPost = ztcEventPost,
    .eventDestroy = ztcEventDestroy,
    .mutexInit = ztcMutexInit,
    .mutexEnter = ztcMutexEnter,
    .mutexExit = ztcMutexExit,
    .mutexDestroy = ztcMutexDestroy,
    .fileOpen = ztcFileOpen,
    .fileClose = ztcFileClose,
    .fileSeek = ztcFileSeek,
    .fileRead = ztcFileRead,
    .fileWrite = ztcFileWrite,
    .fileSetLength = ztcFileSetLength,
    .fileSize = ztcFileSize,
    .fileSync = ztcFileSync,
    .asciiToNative = ztcA2E,
    .nativeToAscii = ztcE2A,
    .getProcessor = ztcGetProcessor,
    .compareAndSwap32 = ztcCompareAndSwap32,
    .compareAndSwap = ztcCompareAndSwap,
    .appFormat = ztcAppFormat,
    .backtrace = [](ZtThread, TraceActiveByte, int) {},  // the host has no walker of native frames
    .returnZero = {ztcReturnZero, ztcReturnZero},
};

void dgTakeClockPair(DgData& data) {
    if (!kFineSystemClock || processorInfo.timerKind != ProcessorInfo::kTimeStampCounter) {
        int64_t millis;
        counterAround(millisNow, millis);
        const Reading tick = awaitTickAfter(millis);
        data.calibrationCounter = static_cast<uint64_t>(tick.counter);
        data.calibrationMillis = tick.clock;
        return;
    }
    startReading.counter = counterAround(nanosNow, startReading.clock);
    startMillis = millisAtNanos(startReading.clock);
    data.calibrationMillis = startMillis + 1;
    pairState.store(PairState::Unsettled, std::memory_order_release);
}

// Any thread may be the first to need the counter's value; the others wait for it.
void dgSettleClockPair() {
    if (pairState.load(std::memory_order_acquire) == PairState::Settled) return;
    PairState expected = PairState::Unsettled;
    if (pairState.compare_exchange_strong(expected, PairState::Settling, std::memory_order_acquire)) {
        dgData.calibrationCounter = counterAtTick();
        pairState.store(PairState::Settled, std::memory_order_release);
        return;
    }
    while (pairState.load(std::memory_order_acquire) != PairState::Settled) std::this_thread::yield();
}

void initDate_1_1_70() {
#ifdef _WIN32
    SYSTEMTIME start{.wYear = 1970, .wMonth = 1, .wDay = 1};
    FILETIME time;
    SystemTimeToFileTime(&start, &time);
    epoch = static_cast<double>(uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
#else
    epoch = 11'644'473'600.0 * 10'000'000;
#endif
}

// A 486 is known by its family and has neither a sub-type nor a time-stamp counter.
void initProcessorInfo() {
    constexpr uint32_t kHasTimeStampCounter = 1u << 4;
    constexpr uint32_t k486Family = 4;
    uint32_t signature, ebx, ecx, features;
    asm("cpuid" : "=a"(signature), "=b"(ebx), "=c"(ecx), "=d"(features) : "a"(1), "c"(0));
    const bool pentiumClass = (signature >> 8 & 0xF) != k486Family;
    processorInfo = {
        .header = {{'P', 'I', 'N', 'F'}, sizeof(ProcessorInfo), 1, 0},
        .architecture = 1,
        .wordSize = 32,
        .processorCount = processorCount(),
        .subtype = pentiumClass ? processorSubtype(signature) : 0,
        .timerKind = pentiumClass && (features & kHasTimeStampCounter) ? ProcessorInfo::kTimeStampCounter : 0,
        .pageSize = pageSize()};
}

void ztcInit() {
    initDate_1_1_70();
    initProcessorInfo();
}

// Java's clock is the engine's, without its debug lines. Only kinds 0 and 2 occur on this processor family.
jlong dgGetMicros(JNIEnv*, jclass) {
    switch (processorInfo.timerKind) {
        case 2:
        case 4:
        case 5:
        case 6: return micros();
        case 3: {
            const uint64_t counter = ztcReadCounter();
            return int64_t{static_cast<int32_t>(counter >> 32)} * 1'000'000 + static_cast<int32_t>(counter) / 1000;
        }
        default: return 0;
    }
}
