#pragma once

#include <signal.h>

#include "monitor.h"

namespace host {

constexpr int kRegisterCount = 8;

// Where a thread stood when it stopped or went to sleep. It lies on that thread's stack.
struct Snapshot {
    uintptr_t registers[kRegisterCount];
    uintptr_t stackPointer;
    uintptr_t instruction;  // 0 unless a signal stopped it
};

}  // namespace host

struct sys_thread_t {
    // The list of all threads, under `threadListLock`.
    sys_thread_t* next;
    sys_thread_t* previous;

    std::atomic<pid_t> kernelId;  // 0 until the thread has started
    void (*start)(void*);         // null for an adopted thread
    void* argument;
    std::atomic<int> niceness;  // the one wanted; changes under `threadListLock`
    bool daemon;
    std::atomic<bool> system;  // runs on when the world is stopped

    SysStackRange stack;
    SysStackRange signalStack;
    stack_t displacedSignalStack;  // of an adopted thread
    void* stackMark;
    int destructorRounds;

    // Monitors.
    std::atomic<int> state{kSysThreadRunnable};
    std::atomic<sys_mon_t*> awaited;
    sys_thread_t* nextWaiter;
    sys_thread_t* previousWaiter;
    host::Futex wakeups;  // changes after `notified` or `alerts` has
    std::atomic<bool> notified;
    std::atomic<unsigned> alerts;  // kSysWakeOn bits

    // Suspension.
    host::Futex holds;
    host::Futex activity;
    std::atomic<const host::Snapshot*> snapshot;  // null while running, before the start and after the end
    uintptr_t ownRegisters[host::kRegisterCount];
};

namespace host {

extern constinit thread_local sys_thread_t* thisThread;

extern sys_thread_t* firstThread;
extern sys_mon_t threadListLock;

// A thread that the host does not know may take the list's lock too.
class [[nodiscard]] ThreadListLocked {
public:
    explicit ThreadListLocked(sys_thread_t* self = thisThread);
    ThreadListLocked(const ThreadListLocked&) = delete;
    ~ThreadListLocked();

private:
    sys_thread_t* self_;
    alignas(sys_thread_t) char stranger_[sizeof(sys_thread_t)];
};

int sysThreadEnumerateOver(SysThreadVisitor visitor, void* argument);

}  // namespace host
