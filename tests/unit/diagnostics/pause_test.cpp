// The pause of a dump, while signals keep stopping the thread that pauses, as collections do on the way to a crash.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dumps/dumps.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::atomic<int> stops;

// A stop: the thread is held a while in the handler, as a collection holds it.
void holdTheThread(int) {
    const timespec stop{0, 5'000'000};
    nanosleep(&stop, nullptr);
    stops++;
}

void* pauseBriefly(void* done) {
    dgSleepMillis(200);
    static_cast<std::atomic<bool>*>(done)->store(true);
    return nullptr;
}

TEST(DumpPause, CountsTheTimeThatTheThreadSpendsStopped) {
    struct sigaction action {};
    action.sa_handler = holdTheThread;
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR2, &action, &previous), 0);
    std::atomic<bool> paused{false};
    pthread_t pauser{};
    ASSERT_EQ(pthread_create(&pauser, nullptr, pauseBriefly, &paused), 0);

    // Each stop follows the end of the one before, as back-to-back collections do. A pause that goes on with what
    // it had left when a stop interrupted it makes almost no headway.
    const auto start = steady_clock::now();
    while (!paused && steady_clock::now() - start < milliseconds(3000)) {
        const int before = stops;
        pthread_kill(pauser, SIGUSR2);
        while (stops == before && !paused) std::this_thread::yield();
    }
    const auto took = steady_clock::now() - start;
    pthread_join(pauser, nullptr);
    sigaction(SIGUSR2, &previous, nullptr);
    EXPECT_LT(took, milliseconds(1500)) << stops << " stops";
}

}  // namespace
