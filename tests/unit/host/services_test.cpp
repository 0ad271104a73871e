// Memory, signals, fault guards, libraries, files and sockets.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>
#include <thread>

#include "host.h"

namespace {

constexpr size_t kPage = 4096;

// Answers the number of the signal that ended the action, or 0.
int guarded(std::function<void()> action) {
    SysFaultGuard guard;
    // Save and mask come before the call, and unmask and restore undo them in reverse order, so
    // that an enclosing guard is in force again afterwards.
    host.exception->sysExceptionSave(&guard);
    host.exception->sysExceptionMask(&guard, kSysAllFaults);
    // The host takes a plain function and one pointer, so the lambda captures nothing and receives
    // the action's address.
    const auto run = [](void* argument) { (*static_cast<std::function<void()>*>(argument))(); };
    const bool faulted = host.exception->sysExceptionCall(&guard, run, &action);
    host.exception->sysExceptionUnmask(&guard);
    host.exception->sysExceptionRestore(&guard);
    return faulted ? host.exception->sysExceptionCode() : 0;
}

// Volatile keeps the compiler from dropping a store whose value nobody reads.
void touch(void* address) { *static_cast<volatile char*>(address) = 1; }

class Faults : public testing::Test {
    void SetUp() override {
        // A segment violation that no guard takes ends the whole test process here.
        host.exception->sysExceptionSetHandler(kSignalSegmentViolation, [](int, void*, void*) { abort(); });
    }
};

TEST_F(Faults, ReservedSpaceIsCommittedOutwardAndReleasedInward) {
    size_t size = 0;
    // 3 * 4096 + 172 is 12460 bytes, which rounds up to four pages. The space is only reserved, so
    // touching it faults.
    auto* start = static_cast<char*>(host.memory->sysMapMem(3 * kPage + 172, &size));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(start) % 65536, 0u);
    EXPECT_EQ(size, 4 * kPage);
    EXPECT_EQ(guarded([&] { touch(start); }), kSignalSegmentViolation);

    // Bytes 10 to 4106 reach into pages 0 and 1, so both are committed and the answer moves back
    // to the start.
    EXPECT_EQ(host.memory->sysCommitMem(start + 10, kPage, &size), start);
    EXPECT_EQ(size, 2 * kPage);
    start[0] = start[kPage] = 7;
    host.memory->sysCommitMem(start, 3 * kPage, &size);
    // Bytes 10 to 8202 contain just one whole page, page 1. Pages 0 and 2 are covered in part and
    // stay committed.
    EXPECT_EQ(host.memory->sysDecommitMem(start + 10, 2 * kPage, &size), start + kPage);
    EXPECT_EQ(size, kPage);
    EXPECT_EQ(guarded([&] { touch(start + kPage); }), kSignalSegmentViolation);

    // One byte commits the whole page again. It comes back zeroed, while page 0 has kept its 7.
    host.memory->sysCommitMem(start + kPage, 1, &size);
    EXPECT_EQ(start[0], 7);
    EXPECT_EQ(start[kPage], 0);
    // Rounding this size up to a page would wrap round to 0, so the request must be refused.
    EXPECT_EQ(host.memory->sysMapMem(SIZE_MAX - 100, &size), nullptr);
}

// The addition after the call and the volatile local keep each level's frame in use, so the
// recursion cannot be turned into a loop and really exhausts the stack.
[[gnu::noinline]] int recurseForEver(int depth) {
    volatile int kept = depth;
    return kept < 0 ? 0 : recurseForEver(depth + 1) + kept;
}

TEST_F(Faults, GuardsNestAndSurviveAnOverflowingStack) {
    Thread thread([] {
        int inner = 0;
        const int outer = guarded([&] {
            // The inner guard takes the stack overflow and is gone before the next touch, whose
            // fault must then reach the outer guard on the same thread.
            inner = guarded([] { recurseForEver(0); });
            touch(reinterpret_cast<void*>(kPage));
        });
        EXPECT_EQ(inner, kSignalSegmentViolation);
        EXPECT_EQ(outer, kSignalSegmentViolation);
        // With no guard left in force, the filter must decline the signal.
        EXPECT_FALSE(host.exception->sysExceptionFilter(kSignalSegmentViolation));
    });
}

// The list's lock is given back before the fault reaches the caller's guard; another thread can walk the list again.
TEST_F(Faults, AThreadVisitorThatFaultsLeavesTheThreadListFree) {
    int visits = 0;
    const auto faultingVisitor = [](sys_thread_t*, void* count) {
        ++*static_cast<int*>(count);
        touch(nullptr);
        return 0;
    };
    EXPECT_EQ(guarded([&] { host.thread->sysThreadEnumerateOver(faultingVisitor, &visits); }), kSignalSegmentViolation);
    EXPECT_EQ(visits, 1);

    // Static, because a detached thread may still write it after the test has returned.
    static std::atomic<bool> walked = false;
    std::thread other([] {
        host.thread->sysThreadEnumerateOver([](sys_thread_t*, void*) { return 0; }, nullptr);
        walked = true;
    });
    // Waits about five seconds at most. If the list stayed locked, a join would hang, so the
    // thread is detached and the test fails instead.
    for (int waited = 0; waited < 5000 && !walked; waited++) usleep(1000);
    EXPECT_TRUE(walked) << "the thread list stayed locked";
    walked ? other.join() : other.detach();
}

TEST(Signals, AreTranslatedChainedAndQueued) {
    static int chained = 0;
    // Installed before the host's handler, so that this is the one the host finds and chains to.
    signal(SIGQUIT, [](int number) { chained = number; });
    const SysSignalHandler handler = [](int number, void* info, void* context) {
        host.system->sysSignalNotify(number);
        host.system->sysSignalChain(number, info, context);
    };
    host.system->sysSignal(kSignalBreak, handler);
    EXPECT_EQ(host.system->sysSignal(kSignalBreak, handler), handler);
    // 3 is SIGQUIT on Linux. The host takes that signal under its own number, kSignalBreak, and
    // refuses the raw one.
    EXPECT_EQ(reinterpret_cast<intptr_t>(host.system->sysSignal(3, handler)), kSysSignalRefused);

    // The handler has run by the time raise returns. The notification of 0 comes second yet is
    // answered first, so the order of arrival does not decide.
    raise(SIGQUIT);
    host.system->sysSignalNotify(0);
    EXPECT_EQ(chained, SIGQUIT);
    EXPECT_EQ(host.system->sysSignalWait(), 0);
    EXPECT_EQ(host.system->sysSignalWait(), kSignalBreak);
}

TEST(Libraries, ANameThatDoesNotFitLoadsNothing) {
    char name[16];
    char error[8] = "";
    // "/lib/libzip.so" needs 15 bytes with its terminator and fits into 16. The longer name would
    // need 22, and loading what is left in the buffer must fail.
    host.library->sysBuildLibName(name, sizeof name, "/lib", "zip");
    EXPECT_STREQ(name, "/lib/libzip.so");
    host.library->sysBuildLibName(name, sizeof name, nullptr, "a name too long");
    EXPECT_EQ(host.library->sysLoadLibrary(name, error, sizeof error), nullptr);
    // The message is cut to seven characters and still terminated.
    EXPECT_EQ(strlen(error), sizeof error - 1);
}

TEST(Files, OpenByUnicodeNameAndReportErrors) {
    std::string directory = testing::TempDir() + "heirloom-XXXXXX";
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    // Widening byte by byte is right only for an ASCII directory name. The last character takes
    // two UTF-16 units but four bytes in UTF-8, so the lookup by the narrow name checks that the
    // pair was joined.
    const std::u16string wide = std::u16string(directory.begin(), directory.end()) + u"/é€\U0001F600";
    const auto* path = reinterpret_cast<const uint16_t*>(wide.c_str());

    const int fd = host.file->sysUcsOpen(path, O_RDWR | O_CREAT | O_EXCL, 0600);
    EXPECT_EQ(host.file->sysFileType((directory + "/é€\U0001F600").c_str()), kSysFileRegular);
    int64_t available = 0;
    // Five GiB less the position at one GiB leaves 4 GiB, or 2^32, which a 32-bit count would turn
    // into 0.
    host.file->sysSetLength(fd, int64_t{5} << 30);
    host.file->sysSeek(fd, int64_t{1} << 30, SEEK_SET);
    EXPECT_TRUE(host.file->sysAvailable(fd, &available));
    EXPECT_EQ(available, int64_t{4} << 30);
    host.file->sysClose(fd);

    EXPECT_EQ(host.file->sysUcsOpen(path, O_RDWR | O_CREAT | O_EXCL, 0600), -1);
    EXPECT_EQ(errno, EEXIST);
    // The system's own open accepts a directory for reading; the host's call must refuse it and
    // leave the reason for the error string.
    EXPECT_EQ(host.file->sysOpen(directory.c_str(), O_RDONLY, 0), -1);
    char text[64];
    host.system->sysGetLastErrorString(text, sizeof text);
    EXPECT_STREQ(text, "Is a directory");
    std::filesystem::remove_all(directory);

    char untidy[] = "//a///b/";
    EXPECT_STREQ(host.file->sysNativePath(untidy), "/a/b");
}

TEST(Files, AFileThatComesInPiecesIsReadWholeButAPipeIsNot) {
    // The kernel hands this file out a page at a time.
    const int file = host.file->sysOpen("/proc/self/smaps", O_RDONLY, 0);
    std::string text(1 << 22, '\0');
    // One call must go on past the first short pieces to the end of the file, so the next call
    // answers 0.
    const int length = host.file->sysRead(file, text.data(), text.size());
    EXPECT_GT(length, 2 * static_cast<int>(kPage));
    EXPECT_EQ(text[length - 1], '\n');
    EXPECT_EQ(host.file->sysRead(file, text.data(), text.size()), 0);
    host.file->sysClose(file);

    int pipe[2];
    ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    host.file->sysWrite(pipe[1], "some", 4);
    // The write end is still open, so a read that insisted on filling the buffer would never
    // return.
    EXPECT_EQ(host.file->sysRead(pipe[0], text.data(), text.size()), 4);
    host.file->sysClose(pipe[0]);
    host.file->sysClose(pipe[1]);
}

TEST(Sockets, CarryDataAndSurviveAClosedPeer) {
    const HpiSocketTable& net = *host.socket;
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t length = sizeof address;
    const int server = net.sysSocket(AF_INET, SOCK_STREAM, 0);
    const int client = net.sysSocket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(bind(server, generic, length), 0);
    // The address was bound with port 0, so the system chose a port; this fetches it for the
    // connect.
    getsockname(server, generic, &length);
    net.sysListen(server, 1);
    ASSERT_EQ(net.sysConnect(client, generic, length), 0);
    const int accepted = net.sysAccept(server, nullptr, nullptr);

    char text[8] = "";
    // Nothing has been sent, so the wait of 1 runs out with 0. Later, -1 waits until the data has
    // arrived.
    EXPECT_EQ(net.sysTimeout(accepted, 1), 0);
    net.sysSend(client, "hello", 5, 0);
    EXPECT_GT(net.sysTimeout(accepted, -1), 0);
    net.sysRecv(accepted, text, sizeof text, 0);
    EXPECT_STREQ(text, "hello");

    // The default action of SIGPIPE would end the process, so a send that raised it could not go
    // unnoticed.
    const auto previous = signal(SIGPIPE, SIG_DFL);
    // Sends may still succeed until the system learns that the peer is gone, hence the loop before
    // the final check.
    net.sysSocketClose(accepted);
    while (net.sysSend(client, "x", 1, 0) == 1) usleep(1000);
    EXPECT_EQ(net.sysSend(client, "x", 1, 0), -1);
    signal(SIGPIPE, previous);
}

}  // namespace
