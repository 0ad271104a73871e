// The table through which the machine drives the engine.

#include "engine.h"

// Hands the machine a table of functions and keeps the client table it gets in exchange.
// TRX_OnLoad makes that exchange; start then creates the engine's one lock and applies the
// options, so it has to run before an entry that takes the lock. Entries such as configure and
// setOptions do their work through locked(), while trace points go to recordPoint without it. Once
// terminate has set the ended flag, trace drops further points.
struct ZtEngine {
    ZtMutex* lock;
    std::atomic<bool> ended;
};

namespace trx {

// Set by TRX_OnLoad and dereferenced without a check by start, lock and unlock, so loading has to
// come first.
const ZtClientInterface* client;
Settings settings;

namespace {

// start hands out the address of this object, but the functions here use it directly and not
// through the handle.
ZtEngine engine;

int lock(ZtThread thread) { return client->mutexEnter(thread, engine.lock); }
int unlock(ZtThread thread) { return client->mutexExit(thread, engine.lock); }

// Runs the action under the engine's lock and returns its result. If the lock cannot be taken, the
// action does not run and the caller gets kFailed. The status of the unlocking is dropped, so the
// action's own result stands.
template <typename Action>
int locked(ZtThread thread, Action action) {
    if (lock(thread) != kOk) return kFailed;
    int result = action();
    unlock(thread);
    return result;
}

int start(ZtThread thread, ZtEngine** handle, const ZtOption* options, void*, const char*, void*, void*,
          const char* const* machineKeywords) {
    // If this fails, its status goes back unchanged, with the handle unset and no options applied.
    if (int status = client->mutexInit(thread, &engine.lock)) return status;
    *handle = &engine;
    noteMachineKeywords(machineKeywords);
    return applyOptions(options);
}

// A thread gets its record with the first point that needs one.
int threadStart(ZtThread, ZtEngine**, void*, const char*, sys_thread_t*, void*) { return kOk; }

int threadStop(ZtThread thread) {
    releaseThreadData(thread);
    return kOk;
}

int terminate(ZtThread, ZtEngine**) {
    // exchange returns the old value, so only the first call writes and reports, even if two
    // arrive together. The flag is set before the writing, so trace already turns new points away.
    if (engine.ended.exchange(true)) return kOk;
    writeOutBuffers();
    reportCounts();
    return kOk;
}

void trace(ZtThread thread, TracePointId id, const char* argumentTemplate, va_list values) {
    if (!engine.ended) recordPoint(thread, id, argumentTemplate, values);
}

void traceValues(ZtThread thread, TracePointId id, const char* argumentTemplate, ...) {
    va_list values;
    va_start(values, argumentTemplate);
    trace(thread, id, argumentTemplate, values);
    va_end(values);
}

void traceFixed(ZtThread thread, TracePointId id, uint32_t first, uint32_t second) {
    // One type code for each value, closed by 0: two Word codes for the two 32-bit numbers passed
    // below. The codes and the values must stay in step.
    constexpr char kTwoWords[] = {static_cast<char>(TraceArgument::Word), static_cast<char>(TraceArgument::Word), 0};
    traceValues(thread, id, kTwoWords, first, second);
}

int snap(ZtThread) {
    snapBuffers();
    return kOk;
}

int reset(ZtThread, int) {
    if (!settings.resettable) return kOk;
    // The buffers and counts go out before clearCounts, or the counts gathered so far would be
    // lost unreported.
    writeOutBuffers();
    reportCounts();
    clearCounts();
    return kOk;
}

int registerApplication(ZtThread thread, const char* name, const char* const* templates) {
    // Null templates are allowed: the application is then only named, not described.
    return locked(thread, [&] { return templates ? describeApplication(name, templates) : nameApplication(name); });
}

int reportBuffers(ZtThread, uint32_t* allocated, uint32_t* inUse) {
    countBuffers(*allocated, *inUse);
    return kOk;
}

// Adding a listener swaps null for it and removing one swaps it for null, both through
// replaceListener and without the engine's lock.
constexpr ZtServerInterface kServer = {
    .header = {{'Z', 'T', 'S', 'I'}, sizeof(ZtServerInterface), 1, 1},
    .start = start,
    .threadStart = threadStart,
    .threadStop = threadStop,
    .toggleComponent = [](ZtThread thread,
                          TraceComponentInfo* info) { return locked(thread, [&] { return toggleComponent(*info); }); },
    .terminate = terminate,
    .lock = lock,
    .unlock = unlock,
    .traceValues = traceValues,
    .trace = trace,
    .traceFixed = traceFixed,
    .traceDirect = trace,
    .configure = [](ZtThread thread,
                    const char* command) { return locked(thread, [&] { return applyCommand(command); }); },
    .snap = snap,
    .reset = reset,
    .addListener = [](ZtThread,
                      void* listener) { return replaceListener(nullptr, reinterpret_cast<Listener>(listener)); },
    .removeListener = [](ZtThread,
                         void* listener) { return replaceListener(reinterpret_cast<Listener>(listener), nullptr); },
    .registerApplication = registerApplication,
    .componentNames = [](ZtThread thread, char* buffer, int* count, int* size) {
        return locked(thread, [&] { return componentNames(buffer, *count, *size); });
    },
    .componentPoints = [](ZtThread thread, const char* name, unsigned char* bits, int* first, int* last, int* size) {
        return locked(thread, [&] { return componentPoints(name, bits, *first, *last, *size); });
    },
    .groupRanges = [](ZtThread thread, const char* group, uint32_t* first, uint32_t* last, uint32_t* cursor) {
        return locked(thread, [&] { return groupRange(group, *first, *last, *cursor); });
    },
    .setOptions = [](ZtThread thread,
                     const ZtOption* options) { return locked(thread, [&] { return applyOptions(options); }); },
    .applicationPoint = [](ZtThread, int handle, int number) { return applicationPoint(handle, number); },
    .setJavaVersion = [](ZtThread, const char*, const char* const*) { return kOk; },
    .countBuffers = reportBuffers,
    .checkEarlySelections = [](ZtThread thread) { return locked(thread, checkEarlySelections); },
};

}  // namespace
}  // namespace trx

int TRX_OnLoad(const ZtClientInterface* client, const ZtServerInterface** server) {
    // The parameter hides the global of the same name, hence the qualified name.
    trx::client = client;
    *server = &trx::kServer;
    return trx::kOk;
}
