#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

#include "monitor.h"

namespace host {

constexpr int kRegisterCount = 8;

// Where a thread stood when it stopped or went to sleep. It lies on that thread's stack.
struct Snapshot {
    uintptr_t registers[kRegisterCount];
    uintptr_t stackPointer;
    uintptr_t instruction;  // 0 unless a signal stopped it
};

#ifdef _WIN32
// What a stopper that waits for a running thread to stop has seen of it (win32/stopping.cpp). Times are on the
// monotonic clock, and the processor's in the system's units.
struct Watch {
    Snapshot seenAt;     // where the stopper last found it
    bool moved;          // found elsewhere than before since the stopper last took stock
    int64_t stillSince;  // since when it has stayed at one place, using little of the processor; 0 while none waits
    int64_t letGoAt;     // when the stopper last let it run, and the processor time that it had used by then
    uint64_t usedBefore;
    int64_t letRun;  // how long it has been let run since it stayed, and how much of the processor it used meanwhile
    uint64_t used;
};
#endif

}  // namespace host

struct sys_thread_t {
    // The list of all threads, under `threadListLock`.
    sys_thread_t* next;
    sys_thread_t* previous;

#ifdef _WIN32
    std::atomic<DWORD> kernelId;  // 0 until the thread has started
    HANDLE handle;                // for suspension and the context; null until the thread has started
#else
    std::atomic<pid_t> kernelId;  // 0 until the thread has started
#endif
    void (*start)(void*);  // null for an adopted thread
    void* argument;
    std::atomic<int> niceness;  // the one wanted; changes under `threadListLock`
    bool daemon;
    std::atomic<bool> system;  // runs on when the world is stopped

    SysStackRange stack;
    SysStackRange signalStack;
#ifndef _WIN32
    stack_t displacedSignalStack;  // of an adopted thread
#endif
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
#ifdef _WIN32
    host::Futex entered;     // 1 once a created thread runs its own code, after the system has set it up
    size_t stackSize;        // that a created thread asked for
    bool suspendedBySystem;  // by the stopper, under the list's lock, which took this snapshot
    host::Snapshot suspendedAt;
    bool stayedWithTheWorld;  // suspended there in the system's libraries only while the world was stopped
    host::Watch watch;
    std::atomic<uintptr_t> wayOut;      // where a breakpoint waits for it to come out of those libraries; 0 if nowhere
    std::atomic<uintptr_t> lastWayOut;  // where the last was set, which an exception on its way may be for
    CONTEXT debugRegisters;             // as the stopper set that breakpoint among the thread's own
    int64_t armedAt;                    // when it was set, on the monotonic clock
    int64_t disarmedAt;  // when the stopper took one away that the thread may have come to just then; 0 if not lately
#else
    int stepsLeft;  // that it may take out of the C library, trapping after each; 0 when not stepping; its own
#endif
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

// Blocks and the list (thread_table.cpp). A block has the room that the machine asked for in front of it.
extern size_t bytesInFront;
sys_thread_t* newThreadBlock(int niceness);
void freeThreadBlock(sys_thread_t* thread);
void addToList(sys_thread_t* thread);
void removeFromList(sys_thread_t* thread);

// Each system's own, in thread.cpp or win32/thread.cpp. Adoption gives the calling thread a block and puts it in the
// list; letting it go undoes what adoption did beyond that.
bool prepareProcess();
int adoptThisThread(sys_thread_t** adopted, SysStackRange stack);
void letAdoptedThreadGo(sys_thread_t* self);
int sysThreadCreate(sys_thread_t** thread, size_t stackSize, void (*start)(void*), void* argument);
int sysThreadSetPriority(sys_thread_t* thread, int priority);
void sysThreadYield();
int64_t sysThreadCPUTime();
// For `sysShutdown`, after which the process is expected to end: on Windows it waits for the threads that the system
// is just setting up or taking down, and makes later starts and ends of threads wait (win32/thread.cpp). Linux's end
// of a process takes every thread down wherever it is.
void awaitThreadsInTheSystemsHands();

}  // namespace host
