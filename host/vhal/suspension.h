#pragma once

#include "thread.h"
#include "thread_word.h"

namespace host {

enum Hold : uint32_t { kHeldSinceCreation = 1, kHeldSingly = 2, kHeldWithTheWorld = 4 };
// Not a hold but a request, beside the holds that stay: a thread held where the system stopped it is to go on from there
// to a place where it may stay, and be held again there. It takes the request away when it goes.
constexpr uint32_t kStepOut = 8;
enum Activity : uint32_t { kRunning, kAsleep, kHeld };

inline bool contains(SysStackRange range, uintptr_t address) { return address >= range.low && address < range.high; }

// The callers' values are in these four registers, or have been saved above the stack pointer.
[[gnu::always_inline]] inline void takeSnapshot(Snapshot& snapshot) {
    snapshot = {};
    asm volatile("mov %%ebx, %0; mov %%esi, %1; mov %%edi, %2; mov %%ebp, %3; mov %%esp, %4"
                 : "=m"(snapshot.registers[0]), "=m"(snapshot.registers[1]), "=m"(snapshot.registers[2]),
                   "=m"(snapshot.registers[3]), "=m"(snapshot.stackPointer));
}

class [[nodiscard]] SnapshotPublished {
public:
    SnapshotPublished(sys_thread_t* self, const Snapshot& snapshot)
        : self_(self), outer_(self->snapshot.load(std::memory_order_relaxed)) {
        self->snapshot.store(&snapshot, std::memory_order_release);
    }
    ~SnapshotPublished() { self_->snapshot.store(outer_, std::memory_order_release); }

private:
    sys_thread_t* self_;
    const Snapshot* outer_;
};

// Waits, as Held, while the thread has holds. True if it was asked to step out instead, which a thread that cannot do
// that refuses, staying held.
bool resumeRunning(sys_thread_t* self, bool canStepOut = false);

// What each system does to stop a thread, in linux/stopping.cpp and win32/stopping.cpp, under the list's lock. A
// thread that has a hold and runs is asked to stop, and awaited; a stopped thread goes on once its holds are lifted.
void stopRunningThread(sys_thread_t* thread);
// A finite `patience`, in milliseconds, is used up by the waits; false when none is left and the thread still runs.
constexpr int kEndlessPatience = -1;
bool awaitStop(sys_thread_t* thread, int& patience);
void resumeStoppedThread(sys_thread_t* thread);
const Snapshot* stoppedSnapshot(const sys_thread_t* thread);
// Whether a stopped thread stands in code whose locks the other threads need, where it may not be left on its own.
bool isStoppedInGuardedCode(const sys_thread_t* thread);
// Whether a thread that runs is asleep in a call of the system, as against running or waiting for a processor.
bool sleepsInTheSystem(const sys_thread_t* thread);
// Lets a thread that is stopped in guarded code run on until it is out, and awaits its stop there, or wherever it stops
// instead.
void stepOutOfGuardedCode(sys_thread_t* thread);
void pauseBeforeStoppingAgain();

bool installSuspensionHandler();
#ifdef _WIN32
// The thread as the handler of the stopper's breakpoint finds it (win32/stopping.cpp), set by win32/thread.cpp for as
// long as the thread is the host's. The handler may not reach the compiler's thread-local variables: their call goes
// into the system's libraries, where the stopper could set the breakpoint again, inside the handler's own way.
extern HOST_THREAD_WORD(sys_thread_t*) stoppableThread;
#endif
// For every thread that comes to the host: it may have inherited a mask that would make it impossible to stop.
void unblockHostSignals();

// For a thread that is not yet in the list.
void holdUntilResumed(sys_thread_t* thread);
// These two under the list's lock: for a thread that joins the list, and for one that will never run again.
void holdIfWorldIsStopped(sys_thread_t* thread);
void retire(sys_thread_t* self);

void waitWhileHeld(sys_thread_t* self);

// futexWait during which the thread counts as stopped, should anybody ask. It does not return while that lasts.
bool sleepWhileEqual(sys_thread_t* self, Futex& word, uint32_t expected, const Deadline& deadline = {});

// By sysThreadSuspend or since its creation, as against by a stop of the world.
bool isSuspendedSingly(const sys_thread_t* thread);

int sysThreadSuspend(sys_thread_t* thread);
int sysThreadResume(sys_thread_t* thread);
int sysThreadSuspendAll();
void sysThreadResumeAll();

// The machine is shut down, and the calling thread goes on to end the process, or to leave the machine to itself.
int sysShutdown();
// What that means for stops of the world, in linux/stopping.cpp and win32/stopping.cpp, under the list's lock.
void leaveOutOfStops(sys_thread_t* self);

int sysThreadIsWalkable(sys_thread_t* thread);
void* sysThreadStackPointer(sys_thread_t* thread);
const uintptr_t* sysThreadRegs(sys_thread_t* thread, int* count);
int sysThreadStackRanges(sys_thread_t* thread, SysStackRange* ranges, int* count);

}  // namespace host
