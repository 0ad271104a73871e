// The life of a thread, from creation or adoption to its end.
#include "thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>

#include "signals.h"
#include "stacks.h"
#include "suspension.h"
#include "tables.h"

namespace host {

namespace {

constexpr int kMinimumPriority = 1;
constexpr int kNormalPriority = 5;
constexpr int kMaximumPriority = 10;

// What the C library keeps at the top of a thread's stack.
constexpr size_t kThreadLocalStorageRoom = 16 * 1024;

pthread_key_t adoptedThreadKey;
int normalNiceness = 0;

// ---- Priorities ----

// Without the privilege a thread could lower its priority but never get it back, so then nothing is applied.
bool mayChangeNiceness() {
    static enum { kUnknown, kAllowed, kRefused } permission = kUnknown;
    if (permission == kUnknown) {
        const int present = getpriority(PRIO_PROCESS, 0);
        const bool raised = setpriority(PRIO_PROCESS, 0, normalNiceness + kNormalPriority - kMaximumPriority) == 0;
        if (raised) setpriority(PRIO_PROCESS, 0, present);
        permission = raised ? kAllowed : kRefused;
    }
    return permission == kAllowed;
}

void applyNiceness(const sys_thread_t* thread) {
    if (const pid_t id = thread->kernelId; id != 0 && mayChangeNiceness())
        setpriority(PRIO_PROCESS, id, thread->niceness);
}

}  // namespace

int sysThreadSetPriority(sys_thread_t* thread, int priority) {
    const int niceness = normalNiceness + kNormalPriority - std::clamp(priority, kMinimumPriority, kMaximumPriority);
    ThreadListLocked locked;
    if (niceness == thread->niceness) return kSysOk;
    thread->niceness = niceness;
    applyNiceness(thread);
    return kSysOk;
}

namespace {

// ---- Created threads ----

void useSignalStack(sys_thread_t* self, void* memory) {
    const stack_t stack{.ss_sp = memory, .ss_flags = 0, .ss_size = kSignalStackSize};
    self->signalStack = {addressOf(memory), addressOf(memory) + kSignalStackSize};
    sigaltstack(&stack, &self->displacedSignalStack);
}

[[gnu::noinline]] void runCreatedThread(sys_thread_t* self) {
    self->stack = {stackOfThisThread().low, addressOf(__builtin_frame_address(0))};
    const int inheritedNiceness = getpriority(PRIO_PROCESS, 0);
    waitWhileHeld(self);
    if (self->niceness != inheritedNiceness) {
        ThreadListLocked locked;
        applyNiceness(self);
    }
    self->start(self->argument);
}

// The stack for signal handlers is the top of the thread's own, which saves a mapping for every thread.
void* threadMain(void* argument) {
    alignas(16) char signalStack[kSignalStackSize];
    auto* self = static_cast<sys_thread_t*>(argument);
    thisThread = self;
    useSignalStack(self, signalStack);
    unblockHostSignals();
    self->kernelId = gettid();

    runCreatedThread(self);

    removeFromList(self);
    thisThread = nullptr;
    sigaltstack(&self->displacedSignalStack, nullptr);
    freeThreadBlock(self);
    return nullptr;
}

bool startSystemThread(sys_thread_t* thread, size_t stackSize) {
    const size_t wholeSize = stackSizeFor(stackSize) + kSignalStackSize + kThreadLocalStorageRoom;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    const bool started = pthread_attr_setstacksize(&attributes, wholeSize) == 0
                         && pthread_create(&handle, &attributes, threadMain, thread) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

}  // namespace

int sysThreadCreate(sys_thread_t** created, size_t stackSize, void (*start)(void*), void* argument) {
    sys_thread_t* thread = newThreadBlock(normalNiceness);
    if (thread == nullptr) return kSysNoMemory;
    thread->start = start;
    thread->argument = argument;
    holdUntilResumed(thread);
    if (!startSystemThread(thread, stackSize)) {
        freeThreadBlock(thread);
        return kSysNoMemory;
    }
    addToList(thread);
    *created = thread;
    return kSysOk;
}

void awaitThreadsInTheSystemsHands() {}

namespace {

// ---- Adopted threads ----

void dropSignalStack(sys_thread_t* self) {
    const SysStackRange stack = self->signalStack;
    self->signalStack = {};
    sigaltstack(&self->displacedSignalStack, nullptr);
    munmap(pointerTo(stack.low), stack.high - stack.low);
}

// An adopted thread is ending without having been let go. The program's own destructors get their rounds in which
// to do that. Failing them, the block stays, since the machine refers to it, but is never signalled or scanned again.
void adoptedThreadEnds(void* argument) {
    auto* self = static_cast<sys_thread_t*>(argument);
    if (++self->destructorRounds < PTHREAD_DESTRUCTOR_ITERATIONS) {
        pthread_setspecific(adoptedThreadKey, self);
        return;
    }
    ThreadListLocked locked;
    dropSignalStack(self);
    self->kernelId = 0;
    retire(self);
}

}  // namespace

int adoptThisThread(sys_thread_t** adopted, SysStackRange stack) {
    if (thisThread != nullptr || stack.high == 0) return kSysError;
    sys_thread_t* self = newThreadBlock(normalNiceness);
    if (self == nullptr) return kSysNoMemory;
    void* signalStack = mmap(nullptr, kSignalStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (signalStack == MAP_FAILED) {
        freeThreadBlock(self);
        return kSysNoMemory;
    }
    self->stack = stack;
    self->kernelId = gettid();
    thisThread = self;
    pthread_setspecific(adoptedThreadKey, self);
    useSignalStack(self, signalStack);
    unblockHostSignals();
    addToList(self);
    waitWhileHeld(self);
    *adopted = self;
    return kSysOk;
}

void letAdoptedThreadGo(sys_thread_t* self) {
    pthread_setspecific(adoptedThreadKey, nullptr);
    dropSignalStack(self);
}

bool prepareProcess() {
    static bool prepared = false;
    if (prepared) return true;
    normalNiceness = getpriority(PRIO_PROCESS, 0);
    surviveBrokenPipes();
    prepared = installSuspensionHandler() && pthread_key_create(&adoptedThreadKey, adoptedThreadEnds) == 0;
    return prepared;
}

void sysThreadYield() { sched_yield(); }

int64_t sysThreadCPUTime() { return readClock(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace host
