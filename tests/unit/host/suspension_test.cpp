#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>
#include <thread>

#include "host.h"

namespace {

bool registersHold(sys_thread_t* thread, uintptr_t value) {
    int count = 0;
    const uintptr_t* registers = host.thread->sysThreadRegs(thread, &count);
    return std::ranges::count(std::span(registers, count), value) > 0;
}

bool stackHolds(sys_thread_t* thread, uintptr_t value) {
    SysStackRange ranges[2];
    int count = std::size(ranges);
    EXPECT_EQ(host.thread->sysThreadStackRanges(thread, ranges, &count), kSysOk);
    return std::ranges::any_of(std::span(ranges, count), [&](SysStackRange range) {
        const std::span words(reinterpret_cast<uintptr_t*>(range.low), reinterpret_cast<uintptr_t*>(range.high));
        return std::ranges::find(words, value) != words.end();
    });
}

// Repeats a step, counting, with a mark of its own on its stack.
struct Worker {
    std::atomic<unsigned> steps = 0;
    std::atomic<bool> done = false;
    Thread thread;

    explicit Worker(std::function<void()> step)
        : thread([this, step] {
              [[maybe_unused]] volatile uintptr_t onStack = mark();
              for (steps++; !done; steps++) {
                  step();
                  if (steps % 16 == 0) sched_yield();  // or one processor would take a time slice for each stop
              }
          }) {
        awaitProgress();
    }
    ~Worker() { done = true; }

    uintptr_t mark() const { return ~reinterpret_cast<uintptr_t>(this); }
    void awaitProgress() const {
        waitUntil([&, seen = steps.load()] { return steps != seen; });
    }
    bool standsStill() const {
        const unsigned seen = steps;
        usleep(20'000);
        return steps == seen;
    }
};

// Two threads pass a turn to and fro with untimed waits, so one lost wake-up stops both for good.
struct Rally {
    Monitor monitor;
    int turn = 0;
    bool over = false;

    void play(int player) {
        std::lock_guard lock(monitor);
        while (turn != player && !over) EXPECT_EQ(monitor.wait(), kSysOk);
        turn = 1 - player;
        monitor.notify();
    }
    void finish() {
        std::lock_guard lock(monitor);
        over = true;
        monitor.notify();
    }
};

constexpr uintptr_t kOnlyInRegister = 0x5EC7E75A;

// Keeps values in the vector registers, in the x87 stack and in thread-local storage.
bool arithmeticIsUndisturbed() {
    const sys_thread_t* before = self();
    volatile double step = 1;
    double vectorSum = 0;
    long double x87Sum = 0;
    for (int i = 0; i < 100; i++) {
        vectorSum += step;
        x87Sum += step;
    }
    return vectorSum == 100 && x87Sum == 100 && self() == before;
}

void allocateWhileStopped(void*& carried) {
    auto* block = static_cast<char*>(host.memory->sysRealloc(carried, 5000));
    ASSERT_STREQ(block, "carried");
    host.memory->sysFree(block);
    carried = host.memory->sysStrdup("carried");
}

TEST(StoppingTheWorld, TenThousandTimesWhateverTheThreadsAreDoing) {
    FILE* sink = fopen("/dev/null", "w");
    Rally rally;
    std::atomic<bool> spinning = false, stopSpinning = false;
    Thread spinner([&] {
        asm volatile(
            "   mov %[mark], %%esi; movb $1, %[spinning]\n"
            "1: mov $200, %%ecx\n"
            "2: loop 2b\n"
            "   mov %[yield], %%eax; int $0x80\n"
            "   cmpb $0, %[stop]; je 1b"
            : [spinning] "+m"(spinning)
            : [stop] "m"(stopSpinning), [mark] "i"(kOnlyInRegister), [yield] "i"(SYS_sched_yield)
            : "eax", "ecx", "esi", "cc");
    });
    waitUntil([&] { return spinning.load(); });
    std::array<Worker, 7> workers = {
        Worker([] { host.memory->sysFree(host.memory->sysMalloc(5000)); }),
        Worker([&] { fprintf(sink, "%f\n", 1.5); }),
        Worker([&] { rally.play(0); }),
        Worker([&] { rally.play(1); }),
        Worker([&] { std::lock_guard lock(rally.monitor); }),
        Worker([] { EXPECT_TRUE(arithmeticIsUndisturbed()); }),
        Worker([] { Thread shortLived([] {}); }),
    };

    void* carried = host.memory->sysStrdup("carried");
    int roundsFoundInRegister = 0;
    for (int round = 0; round < 10'000 && !HasFailure(); round++) {
        ASSERT_EQ(host.thread->sysThreadSuspendAll(), kSysOk);
        std::array<unsigned, workers.size()> stepsAtStop;
        std::ranges::transform(workers, stepsAtStop.begin(), [](const Worker& worker) { return worker.steps.load(); });

        // A thread caught on its way out of the previous stop has its registers on its stack.
        const bool inRegister = registersHold(spinner.block(), kOnlyInRegister);
        roundsFoundInRegister += inRegister;
        bool sound = inRegister || stackHolds(spinner.block(), kOnlyInRegister);
        for (const Worker& worker : workers) sound &= stackHolds(worker.thread.block(), worker.mark());
        allocateWhileStopped(carried);
        if (round % 10 == 0) sched_yield();
        for (size_t i = 0; i < workers.size(); i++) sound &= workers[i].steps == stepsAtStop[i];

        host.thread->sysThreadResumeAll();
        EXPECT_TRUE(sound) << "in round " << round;
        if (round % 2 == 0) carried = host.memory->sysRealloc(carried, 8);
        if (round % 100 == 0) std::ranges::for_each(workers, &Worker::awaitProgress);
    }
    std::ranges::for_each(workers, &Worker::awaitProgress);
    EXPECT_GT(roundsFoundInRegister, 5'000);
    rally.finish();
    stopSpinning = true;
}

TEST(StoppingTheWorld, LeavesSystemThreadsRunningAndReleasesNoOtherHold) {
    Worker system([] {});
    Worker suspended([] {});
    Thread unstarted([] {}, Thread::kLater);
    host.vhal.vhThreadSet(system.thread.block(), 1);
    host.thread->sysThreadSuspend(suspended.thread.block());
    EXPECT_EQ(host.thread->sysThreadGetStatus(suspended.thread.block(), nullptr),
              kSysThreadRunnable | kSysThreadSuspended);

    host.thread->sysThreadSuspendAll();
    const unsigned seen = system.steps;
    while (system.steps == seen) sched_yield();
    const bool runningThreadWasScanned = stackHolds(system.thread.block(), system.mark());
    host.thread->sysThreadResumeAll();

    EXPECT_FALSE(runningThreadWasScanned);
    EXPECT_TRUE(suspended.standsStill());
    EXPECT_FALSE(unstarted.ended());
    EXPECT_EQ(host.thread->sysThreadResume(suspended.thread.block()), kSysOk);
    EXPECT_EQ(host.thread->sysThreadResume(suspended.thread.block()), kSysError);
    host.thread->sysThreadResume(unstarted.block());
}

TEST(StoppingTheWorld, HoldsAThreadThatArrivesMeanwhileAndSkipsOneThatEndedAttached) {
    sys_thread_t* block = nullptr;
    std::thread([&] { host.thread->sysThreadAlloc(&block); }).join();

    std::atomic<bool> go = false, arrived = false;
    std::thread latecomer([&] {
        while (!go) sched_yield();
        EXPECT_EQ(self(), nullptr);
        host.thread->sysThreadAlloc(&block);
        arrived = true;
        host.thread->sysThreadFree();
        EXPECT_EQ(self(), nullptr);
    });
    host.thread->sysThreadSuspendAll();
    go = true;
    usleep(50'000);
    const bool arrivedEarly = arrived;
    host.thread->sysThreadResumeAll();
    latecomer.join();
    EXPECT_FALSE(arrivedEarly);
}

TEST(SuspendingOneThread, LeavesAFreedMonitorToTheOthers) {
    Monitor monitor;
    monitor.lock();
    Thread first([&] { std::lock_guard lock(monitor); });
    first.awaitStatus(kSysThreadMonitorWait);
    usleep(10'000);
    Thread second([&] { std::lock_guard lock(monitor); });
    second.awaitStatus(kSysThreadMonitorWait);
    usleep(10'000);

    host.thread->sysThreadSuspend(first.block());
    monitor.unlock();
    second.join();
    EXPECT_FALSE(first.ended());
    host.thread->sysThreadResume(first.block());
}

// How many times the thread has gone to sleep of its own accord, as a held thread does, once for each stop.
long sleepsOf(pid_t thread) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/status", static_cast<int>(thread));
    FILE* status = fopen(path, "r");
    long sleeps = -1;
    char line[128];
    while (status != nullptr && fgets(line, sizeof line, status)) sscanf(line, "voluntary_ctxt_switches: %ld", &sleeps);
    if (status != nullptr) fclose(status);
    return sleeps;
}

// The writer is in the C library nearly all the time, holding its stream's lock, which the suspender then takes: were
// the writer left there, that would wait for good. Caught on the way out, it stands where its mark is in a register.
// Each suspension used to let it go and stop it again tens of times before it was found outside.
TEST(SuspendingOneThread, CatchesAThreadThatKeepsToTheCLibraryOnItsWayOut) {
    struct Writing {
        FILE* stream;
        const char* text;
        int (*write)(const char*, FILE*);
        std::atomic<unsigned> lines;
        std::atomic<bool> over;
    } writing{fopen("/dev/null", "w"), "busy\n", fputs, 0, false};
    static_assert(offsetof(Writing, write) == 8 && offsetof(Writing, lines) == 12 && offsetof(Writing, over) == 16);
    std::atomic<pid_t> writerId = 0;
    Thread writer([&] {
        writerId = gettid();
        asm volatile(
            "   mov %%esp, %%eax; and $-16, %%esp; sub $12, %%esp; push %%eax\n"
            "   mov %[mark], %%esi\n"
            "1: sub $8, %%esp; pushl 0(%%edi); pushl 4(%%edi); call *8(%%edi); add $16, %%esp\n"
            "   lock incl 12(%%edi)\n"
            "   cmpb $0, 16(%%edi); je 1b\n"
            "   pop %%esp"
            :
            : "D"(&writing), [mark] "i"(kOnlyInRegister)
            : "eax", "ecx", "edx", "esi", "memory", "cc");
    });
    waitUntil([&] { return writing.lines > 0; });

    constexpr int kSuspensions = 200;
    const long sleepsBefore = sleepsOf(writerId);
    int foundInRegister = 0;
    for (int i = 0; i < kSuspensions; i++) {
        ASSERT_EQ(host.thread->sysThreadSuspend(writer.block()), kSysOk);
        foundInRegister += registersHold(writer.block(), kOnlyInRegister);
        fputs("between\n", writing.stream);
        const unsigned lines = writing.lines;
        host.thread->sysThreadResume(writer.block());
        waitUntil([&] { return writing.lines != lines; });
    }
    const long sleeps = sleepsOf(writerId) - sleepsBefore;
    writing.over = true;
    writer.join();
    fclose(writing.stream);
    EXPECT_EQ(foundInRegister, kSuspensions);
    EXPECT_LT(sleeps, 4 * kSuspensions) << "stops for " << kSuspensions << " suspensions";
}

// The C library blocks every signal, the traps too, before it makes the task that runs a program, after a call of the
// system that the spawner is often found in. Were the spawner to step on through there, its next trap would end the
// process.
TEST(SuspendingOneThread, StopsAThreadBeforeItBlocksTheTrapsOnItsWayOut) {
    std::atomic<unsigned> spawned = 0;
    std::atomic<bool> over = false;
    Thread spawner([&] {
        char program[] = "/bin/true";
        char* arguments[] = {program, nullptr};
        while (!over) {
            pid_t child;
            if (posix_spawn(&child, program, nullptr, nullptr, arguments, nullptr) == 0) waitpid(child, nullptr, 0);
            for (int spin = 0; spin < 200000; spin++) asm volatile("");  // to be found outside now and then too
            spawned++;
        }
    });
    waitUntil([&] { return spawned > 0; });
    for (int i = 0; i < 50; i++) {
        ASSERT_EQ(host.thread->sysThreadSuspend(spawner.block()), kSysOk);
        const unsigned seen = spawned;
        host.thread->sysThreadResume(spawner.block());
        waitUntil([&] { return spawned != seen; });
    }
    over = true;
    spawner.join();
}

void trapWithoutCore() {
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    asm volatile("int3");
}

// A trap that is not the stopper's ends the process, as it would have without the stopper's handler.
TEST(SuspendingOneThreadDeathTest, PassesOnTrapsThatAreNotItsOwn) {
    EXPECT_EXIT(trapWithoutCore(), testing::KilledBySignal(SIGTRAP), "");
}

TEST(Stacks, TheCallerSeesItsOwnAndLearnsWhenItsBufferIsTooSmall) {
    Thread tiny(
        [] {
            volatile uintptr_t mark = 0x0DDBA115;
            EXPECT_TRUE(stackHolds(self(), mark));
            int count = 0;
            EXPECT_EQ(host.thread->sysThreadStackRanges(self(), nullptr, &count), kSysBufferTooSmall);
            EXPECT_EQ(count, 1);

            SysStackRange bounds;
            host.thread->sysThreadStackBounds(self(), &bounds);
            EXPECT_GE(bounds.high - bounds.low, kSysMinimumStackSize + kSysStackReserve);
            *reinterpret_cast<volatile char*>(bounds.low) = 0;
            const std::span room(reinterpret_cast<char*>(self()) - Host::kRoomInFront, Host::kRoomInFront);
            EXPECT_EQ(std::ranges::count(room, 0), Host::kRoomInFront);
        },
        Thread::kAtOnce, 1000);
}

}  // namespace
