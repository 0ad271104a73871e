// Every thread that the machine creates starts here.

#include "engine_services.h"
#include "support/host_memory.h"

namespace {

// Passes a start function and its argument to a new thread in one heap record, which the creator
// fills and the new thread unpacks, runs and frees.
struct StartRecord {
    void (*start)(void*);
    void* argument;
};

void xeSystemThreadStart(void* argument) {
    const HostPtr<StartRecord> record(static_cast<StartRecord*>(argument));
    record->start(record->argument);
}

}  // namespace

int xeCreateSystemThread(ExecEnv*, sys_thread_t** thread, size_t stackSize, void (*start)(void*), void* argument) {
    TRACE_CALL(xeCreateSystemThread, stackSize, argument);
    constexpr int kNoMemoryForRecord = -5;
    auto record = HostPtr<StartRecord>::zeroed();
    if (!record) return kNoMemoryForRecord;
    *record = {start, argument};
    const int status = sysThreadCreate(thread, stackSize, xeSystemThreadStart, record.get());
    // On success the new thread owns the record and may already have freed it, so it must not be
    // read here; on failure this side still frees it.
    if (status == 0) record.release();
    return status;
}

void xeNotifyThreadStart(ExecEnv* ee) { TRACE_CALL(xeNotifyThreadStart, ee); }

void xeNotifyThreadEnd() {}
