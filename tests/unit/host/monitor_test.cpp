/*
 * Drives the host's monitors from two or more threads and checks ownership, nested entries,
 * timeouts, interrupts and the information call. A test usually brings a helper thread into a
 * known state, waiting or blocked at entry, by polling its status, and only then acts on it. The
 * helpers are declared after the monitor, so their destructors wait for them before its storage
 * goes.
 */
#include <mutex>

#include "host.h"

namespace {

TEST(HostMonitor, RefusesAThreadThatIsNotTheOwner) {
    Monitor monitor;
    std::lock_guard lock(monitor);
    // Declared after the lock, the stranger is joined before the lock is released, so the monitor
    // has another owner during each of its calls.
    Thread stranger([&] {
        EXPECT_EQ(monitor.unlock(), kSysError);
        EXPECT_EQ(monitor.notify(), kSysError);
        EXPECT_EQ(monitor.wait(1), kSysError);
        EXPECT_EQ(host.thread->sysMonitorTryEnter(self(), monitor.get()), kSysError);
    });
}

TEST(HostMonitor, TheLongestWaitGivesUpEveryEntryAndGetsThemBack) {
    Monitor monitor;
    Thread waiter([&] {
        monitor.lock();
        monitor.lock();
        // A deadline that wrapped into the past would answer kSysTimedOut here. Afterwards both
        // entries must be back: two unlocks succeed and the third is refused.
        EXPECT_EQ(monitor.wait(INT64_MAX), kSysOk);
        EXPECT_EQ(monitor.wait(1), kSysTimedOut);
        EXPECT_EQ(monitor.unlock(), kSysOk);
        EXPECT_EQ(monitor.unlock(), kSysOk);
        EXPECT_EQ(monitor.unlock(), kSysError);
    });
    // A notification sent before the wait began would be lost.
    waiter.awaitStatus(kSysThreadConditionWait);
    std::lock_guard lock(monitor);
    monitor.notify();
}

TEST(HostMonitor, AnInterruptEndsOneWaitAndAPostedExceptionLeavesNoFlag) {
    Monitor monitor;
    std::lock_guard lock(monitor);
    host.thread->sysThreadInterrupt(self());
    // This wait ignores the pending interrupt and leaves it pending. The next wait consumes it, so
    // the third runs into its timeout.
    EXPECT_EQ(host.thread->sysMonitorWaitFor(self(), monitor.get(), 1, kSysWakeOnNothingElse), kSysTimedOut);
    EXPECT_EQ(monitor.wait(), kSysInterrupted);
    EXPECT_EQ(monitor.wait(1), kSysTimedOut);

    // The target is captured on the test's thread; self() inside the body would name the stopper.
    // The stopper can enter only when the wait gives the monitor up, so it posts to a thread that
    // already waits.
    Thread stopper([&, target = self()] {
        std::lock_guard onceItWaits(monitor);
        host.thread->sysThreadPostException(target, nullptr);
    });
    EXPECT_EQ(monitor.wait(), kSysInterrupted);
    EXPECT_FALSE(host.thread->sysThreadIsInterrupted(self(), false));
}

TEST(HostMonitor, AnInterruptDoesNotSwallowANotification) {
    Monitor monitor;
    Thread waiter([&] {
        std::lock_guard lock(monitor);
        EXPECT_EQ(monitor.wait(), kSysOk);
        EXPECT_TRUE(host.thread->sysThreadIsInterrupted(self(), true));
    });
    waiter.awaitStatus(kSysThreadConditionWait);
    std::lock_guard lock(monitor);
    host.thread->sysThreadInterrupt(waiter.block());
    // The interrupted waiter cannot return while this thread owns the monitor. The notification
    // therefore still reaches it and decides the result, and the interrupt stays behind as a flag.
    usleep(10'000);
    monitor.notify();
}

TEST(HostMonitor, InformationCountsEveryThreadButKeepsToTheCapacities) {
    Monitor monitor;
    const auto enter = [&] { std::lock_guard lock(monitor); };
    Thread waiter([&] {
        std::lock_guard lock(monitor);
        monitor.wait();
    });
    waiter.awaitStatus(kSysThreadConditionWait);
    monitor.lock();
    Thread first(enter), second(enter);
    first.awaitStatus(kSysThreadMonitorWait);
    second.awaitStatus(kSysThreadMonitorWait);

    sys_thread_t* entering[2] = {};
    sys_thread_t* waiting[1] = {};
    // The array has room for two but the capacity says one: the count still reports 2, while the
    // second slot must stay null.
    SysMonitorInfo info{
        .enteringThreads = entering, .waitingThreads = waiting, .enteringCapacity = 1, .waitingCapacity = 1};
    host.thread->sysMonitorGetInfo(monitor.get(), &info);
    EXPECT_EQ(info.owner, self());
    EXPECT_EQ(info.enteringCount, 2);
    EXPECT_EQ(entering[0], first.block());
    EXPECT_EQ(entering[1], nullptr);
    EXPECT_EQ(waiting[0], waiter.block());
    monitor.notify();
    monitor.unlock();
}

}  // namespace
