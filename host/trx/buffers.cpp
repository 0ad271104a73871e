// Each thread's bounded buffer of lines. A full buffer goes to the output file; without one its older half is dropped,
// so that a snap shows what the thread did last.

#include <fcntl.h>

#include <cstring>
#include <new>

#include "engine.h"
#include "system.h"
#include "text.h"

// Never unmapped: a record that its thread has released waits in the list for the next one.
struct ZtThreadData {
    ZtThreadData* next = nullptr;
    std::atomic<trx::ThreadIdentity> owner;
    std::atomic<bool> busy = false;  // somebody is using the lines
    int callDepth = 0;
    size_t capacity = 0;
    size_t used = 0;

    char* lines() { return reinterpret_cast<char*>(this + 1); }
};

namespace trx {
namespace {

std::atomic<ZtThreadData*> records;

// A thread's last points come after it has released its record, so it may have ended with another.
bool isAbandoned(ThreadIdentity owner) { return owner == 0 || hasThreadEnded(owner); }

ZtThreadData* claimRecord() {
    for (ZtThreadData* record = records; record; record = record->next) {
        ThreadIdentity owner = record->owner;
        if (isAbandoned(owner) && record->owner.compare_exchange_strong(owner, currentThreadIdentity())) return record;
    }
    size_t size = settings.bufferSize;
    void* memory = mapZeroedPages(size);
    if (memory == nullptr) return nullptr;
    auto* record = new (memory)
        ZtThreadData{.next = records, .owner = currentThreadIdentity(), .capacity = size - sizeof(ZtThreadData)};
    while (!records.compare_exchange_weak(record->next, record)) {
    }
    return record;
}

ZtThreadData* recordOf(ZtThread thread) {
    if (!*thread) *thread = claimRecord();
    return *thread;
}

// Whoever is using the lines may be stopped, so this gives up rather than wait for long.
template <typename Action>
bool withLines(ZtThreadData& record, Action action) {
    constexpr int kTries = 100;
    for (int tries = 0; record.busy.exchange(true); tries++) {
        if (tries == kTries) return false;
        sched_yield();
    }
    action();
    record.busy = false;
    return true;
}

void moveLines(ZtThreadData& record, int file) {
    writeAll(file, {record.lines(), record.used});
    record.used = 0;
}

void dropOlderHalf(ZtThreadData& record) {
    std::string_view kept(record.lines() + record.used / 2, record.lines() + record.used);
    takeUntil(kept, "\n");
    std::memmove(record.lines(), kept.data(), kept.size());
    record.used = kept.size();
}

void moveAllLines(int file) {
    for (ZtThreadData* record = records; record; record = record->next) {
        withLines(*record, [&] { moveLines(*record, file); });
    }
}

}  // namespace

int& callDepthOf(ZtThread thread) {
    static int depthWithoutRecord;
    ZtThreadData* record = recordOf(thread);
    return record ? record->callDepth : depthWithoutRecord;
}

void appendToBuffer(ZtThread thread, std::string_view line) {
    ZtThreadData* record = recordOf(thread);
    auto append = [&] {
        if (line.size() > record->capacity - record->used) {
            settings.outputFile >= 0 ? moveLines(*record, settings.outputFile) : dropOlderHalf(*record);
        }
        std::memcpy(record->lines() + record->used, line.data(), line.size());
        record->used += line.size();
    };
    if (record && withLines(*record, append)) return;
    if (settings.outputFile >= 0) writeAll(settings.outputFile, line);
}

void releaseThreadData(ZtThread thread) {
    ZtThreadData* record = *thread;
    if (!record) return;
    if (settings.outputFile >= 0) withLines(*record, [&] { moveLines(*record, settings.outputFile); });
    *thread = nullptr;
    record->callDepth = 0;
    record->owner = 0;
}

void writeOutBuffers() {
    if (settings.outputFile >= 0) moveAllLines(settings.outputFile);
}

void snapBuffers() {
    if (settings.outputFile >= 0) return writeOutBuffers();
    ZtThreadData* record = records;
    while (record && record->used == 0) record = record->next;
    if (!record) return;

    Line name;
    (name << "snap.").number(processIdentity()) << ".trc";
    int file = open(name.terminated(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (file < 0) return;
    moveAllLines(file);
    close(file);
}

void countBuffers(uint32_t& allocated, uint32_t& inUse) {
    allocated = inUse = 0;
    for (ZtThreadData* record = records; record; record = record->next) {
        allocated++;
        inUse += record->owner != 0;
    }
}

}  // namespace trx
