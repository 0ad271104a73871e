// The host library, loaded as the machine loads it, with the test's main thread as its first thread.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <functional>
#include <vector>

#include "vhal.h"

struct Host {
    // The bytes asked for directly below a thread's block. The Stacks test reads from self() - 480
    // up to self() and expects zeros there.
    static constexpr int kRoomInFront = 480;

    HpiMemoryTable* memory;
    HpiLibraryTable* library;
    HpiSystemTable* system;
    HpiThreadTable* thread;
    HpiExceptionTable* exception;
    HpiFileTable* file;
    HpiSocketTable* socket;
    VhalBlock vhal{.size = sizeof(VhalBlock)};

    // The order matters: vhLoadHPI yields the lookup function, vhInit receives it together with
    // the vhal block, whose size is already set, and the tables are looked up by name. The
    // bootstrap comes last because it goes through the thread table.
    Host() {
        void* handle = dlopen(HEIRLOOM_HOME "/bin/libvhal.so", RTLD_NOW);
        HpiGetInterface get = nullptr;
        reinterpret_cast<decltype(&vhLoadHPI)>(dlsym(handle, "vhLoadHPI"))(&get, nullptr);
        reinterpret_cast<decltype(&vhInit)>(dlsym(handle, "vhInit"))(&get, &vhal);
        const auto fetch = [&](auto& table, const char* name) { get(reinterpret_cast<void**>(&table), name, 1); };
        fetch(memory, "Memory");
        fetch(library, "Library");
        fetch(system, "System");
        fetch(thread, "Thread");
        fetch(exception, "Exception");
        fetch(file, "File");
        fetch(socket, "Socket");
        sys_thread_t* first = nullptr;
        sys_mon_t* queue = nullptr;
        thread->sysThreadBootstrap(&first, &queue, kRoomInFront, 0);
    }
};

// One object serves every test file that includes this header, so the bootstrap runs once in a
// process.
inline Host host;

// Answers null on a thread that the host does not know, such as a std::thread before
// sysThreadAlloc.
inline sys_thread_t* self() { return host.thread->sysThreadSelf(); }

// There is no time limit: a condition that never comes true hangs the test.
inline void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) usleep(100);
}

// lock and unlock have the names that std::lock_guard needs. Both act for self(), so the same
// thread must call them.
class Monitor {
public:
    Monitor() : bytes_(host.thread->sysMonitorSizeof()) { host.thread->sysMonitorInit(get()); }

    sys_mon_t* get() { return reinterpret_cast<sys_mon_t*>(bytes_.data()); }
    void lock() { host.thread->sysMonitorEnter(self(), get()); }
    int unlock() { return host.thread->sysMonitorExit(self(), get()); }
    int wait(int64_t milliseconds = kSysWaitForever) {
        return host.thread->sysMonitorWait(self(), get(), milliseconds);
    }
    int notify() { return host.thread->sysMonitorNotify(self(), get()); }

private:
    std::vector<char> bytes_;
};

// A host thread, which the destructor waits for.
class Thread {
public:
    enum Start { kAtOnce, kLater };

    // The new thread stands still until it is resumed. With kLater the test must resume it itself,
    // or the destructor waits for ever. The thread keeps a pointer to this object, which therefore
    // must stay where it is.
    explicit Thread(std::function<void()> body, Start start = kAtOnce, size_t stackSize = 0) : body_(std::move(body)) {
        EXPECT_EQ(host.thread->sysThreadCreate(&block_, stackSize, run, this), kSysOk);
        if (start == kAtOnce) host.thread->sysThreadResume(block_);
    }
    ~Thread() { join(); }

    sys_thread_t* block() const { return block_; }
    bool ended() const { return ended_; }
    void join() const {
        waitUntil([&] { return ended(); });
    }
    // Compares the whole status: a suspended runnable thread, whose status carries both flags,
    // does not match kSysThreadRunnable.
    void awaitStatus(int status) const {
        waitUntil([&] { return host.thread->sysThreadGetStatus(block_, nullptr) == status; });
    }

private:
    static void run(void* argument) {
        auto* thread = static_cast<Thread*>(argument);
        thread->body_();
        // This must be the last use of the object, since the destructor may return as soon as the
        // flag is set.
        thread->ended_ = true;
    }

    std::function<void()> body_;
    sys_thread_t* block_ = nullptr;
    std::atomic<bool> ended_ = false;
};
