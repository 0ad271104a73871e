// Named mutexes and shared memory between processes: exclusion, a release by a non-holder, a holder that dies, and
// a segment that another process maps at the same address.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "host.h"

namespace {

// Runs the child's part in a new process and answers its exit status; a child that hangs is ended after a while.
int inChild(const std::function<int()>& child) {
    // The child inherits the loaded host and the test's variables, but a failed expectation there
    // would not reach the parent's results. Hence the child's part answers a number, and a
    // different one for each step that can fail.
    const pid_t pid = fork();
    if (pid == 0) {
        // A child still running after 20 seconds dies of SIGALRM, signal 14 on Linux, and is
        // reported as 114, apart from the small codes the tests return.
        alarm(20);
        // _exit leaves without running the exit handlers and static destructors inherited from the
        // test process.
        _exit(child());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::string uniqueName(const char* what) {
    // The process number keeps test runs that overlap from meeting in the same system-wide name.
    return std::string("heirloom-test-") + what + "-" + std::to_string(getpid());
}

class NamedMutexes : public testing::Test {
protected:
    void SetUp() override { handle_ = host.vhal.vhCreateNamedMutex(name_.c_str()); }
    void TearDown() override { host.vhal.vhCloseNamedMutex(name_.c_str(), handle_); }

    // Opens the mutex by name, as an unrelated process would, instead of using the handle
    // inherited through fork.
    int openInChild() const { return host.vhal.vhOpenNamedMutex(name_.c_str()); }

    std::string name_ = uniqueName("mutex");
    int handle_ = 0;
};

TEST_F(NamedMutexes, ExcludeOtherProcessesAndFreeAtTheRelease) {
    ASSERT_NE(handle_, 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex(name_.c_str()), 0) << "a name is created once";
    // The parent keeps the mutex while the child runs, so the child must be refused the mutex, see
    // it as held, and fail to release it.
    ASSERT_NE(host.vhal.vhObtainNamedMutex(handle_, 1), 0);
    EXPECT_NE(host.vhal.vhQueryNamedMutex(handle_), 0);
    EXPECT_EQ(inChild([&] {
                  const int other = openInChild();
                  if (other == 0) return 1;
                  if (host.vhal.vhObtainNamedMutex(other, 0) != 0) return 2;  // held by the parent
                  if (host.vhal.vhQueryNamedMutex(other) == 0) return 3;
                  if (host.vhal.vhReleaseNamedMutex(other) != 0) return 4;  // nor can this process release it
                  return 0;
              }),
              0);
    ASSERT_NE(host.vhal.vhReleaseNamedMutex(handle_), 0);
    EXPECT_EQ(host.vhal.vhQueryNamedMutex(handle_), 0);
    // The same steps now succeed in a new process, which shows that the release freed the mutex
    // for others as well.
    EXPECT_EQ(inChild([&] {
                  const int other = openInChild();
                  return other != 0 && host.vhal.vhObtainNamedMutex(other, 1) != 0
                                 && host.vhal.vhReleaseNamedMutex(other) != 0
                             ? 0
                             : 1;
              }),
              0);
}

TEST_F(NamedMutexes, AHolderThatDiesLeavesTheMutexRefusedNotHeld) {
    ASSERT_NE(handle_, 0);
    EXPECT_EQ(inChild([&] {
                  const int other = openInChild();
                  if (other == 0 || host.vhal.vhObtainNamedMutex(other, 1) == 0) return 1;
                  // Leaves from inside the lambda, without a release. The parent's next attempt
                  // comes after inChild has reaped this process, so the holder is certainly dead
                  // by then.
                  _exit(0);  // still holding it
              }),
              0);
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(handle_, 1), 0);
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(handle_, 1), 0) << "and stays refused";
    // A mutex whose holder died is neither obtainable nor reported as held, unlike one in use,
    // which answers nonzero here.
    EXPECT_EQ(host.vhal.vhQueryNamedMutex(handle_), 0);
}

TEST(NamedMutexNames, ThatNameNoObjectOrAreMalformedAreRefused) {
    EXPECT_EQ(host.vhal.vhOpenNamedMutex(uniqueName("missing").c_str()), 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex("a/b"), 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex(nullptr), 0);
    // 0 is what create and open answer on failure, so it must never pass as a handle.
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(0, 1), 0);
    EXPECT_EQ(host.vhal.vhReleaseNamedMutex(99), 0);
}

std::string segmentPath(uint32_t token) {
    char name[64];
    // The token is padded to eight hex digits: 0x1234 gives the ending 00001234.
    snprintf(name, sizeof(name), "/dev/shm/kyx-jvm-segment-%08x", token);
    return name;
}

// Polls for a while: the names go once the last process of the set has ended.
bool vanishes(const std::string& path) {
    // 200 tries with pauses of 25 ms make about five seconds before the name counts as left
    // behind.
    for (int tries = 0; tries < 200; tries++) {
        if (access(path.c_str(), F_OK) != 0) return true;
        usleep(25000);
    }
    return false;
}

TEST(SharedMemory, AnotherProcessMapsTheSegmentAtItsAddressFromTheToken) {
    // The creator is a process of its own, so the test process never maps the segment. Its exit
    // status tells which step failed.
    const pid_t creator = fork();
    if (creator == 0) {
        alarm(20);
        uint32_t token = 0;
        size_t obtained = 0;
        auto* segment = static_cast<char*>(host.vhal.vhCreateSharedMemory(10000, 0, &token, &obtained));
        // 10000 bytes round up to three pages, 12288 bytes.
        if (!segment || obtained != 3 * 4096u) _exit(1);
        // The token holds the page address in its upper 20 bits and a nonzero value in the lower
        // 12. A segment at 0x50000000 could have the token 0x50000001.
        if (reinterpret_cast<uintptr_t>(segment) != (token & ~4095u) || (token & 4095u) == 0) _exit(2);
        std::strcpy(segment, "from the creator");
        const int status = inChild([&] {
            // Fork copied the creator's mapping. It has to go first, because opening a segment
            // whose address is occupied answers null, as the creator itself checks below.
            munmap(segment, obtained);  // a new process has nothing at that address yet
            auto* opened = static_cast<char*>(host.vhal.vhOpenSharedMemory(token));
            if (opened != segment || std::strcmp(opened, "from the creator") != 0) return 1;
            // Writing back lets the creator check that both processes see the same memory and not
            // a private copy.
            std::strcpy(opened, "from the other");
            return 0;
        });
        if (status != 0 || std::strcmp(segment, "from the other") != 0) _exit(4);
        if (host.vhal.vhOpenSharedMemory(token) != nullptr) _exit(5);         // the address is taken here
        // Adding 4096 changes only the address part of the token and keeps the lower 12 bits.
        if (host.vhal.vhOpenSharedMemory(token + 4096) != nullptr) _exit(6);  // no segment of that token
        // The creator still lives at this point, so the segment's name must still exist.
        _exit(access(segmentPath(token).c_str(), F_OK) == 0 ? 0 : 7);
    }
    int status = 0;
    waitpid(creator, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SharedMemory, NothingOfASetOutlivesItsLastProcess) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string mutexName = uniqueName("set-mutex");
    const pid_t creator = fork();
    if (creator == 0) {
        alarm(20);
        uint32_t token = 0;
        size_t obtained = 0;
        if (!host.vhal.vhCreateSharedMemory(10000, 0, &token, &obtained)) _exit(1);
        if (host.vhal.vhCreateNamedMutex(mutexName.c_str()) == 0) _exit(2);
        // Sent only after the mutex exists too, so the parent may look for both names once it has
        // the token.
        if (write(ends[1], &token, sizeof(token)) != sizeof(token)) _exit(3);
        pause();  // until killed, so that nothing is closed or removed by the creator itself
    }
    // Without this, a creator that failed early would leave the read below waiting for ever, since
    // the parent itself would hold the pipe open for writing.
    close(ends[1]);
    uint32_t token = 0;
    ASSERT_EQ(read(ends[0], &token, sizeof(token)), static_cast<ssize_t>(sizeof(token)));
    const std::string mutexPath = "/dev/shm/" + mutexName;
    EXPECT_EQ(access(mutexPath.c_str(), F_OK), 0);

    // A second process joins and outlives the creator.
    int go[2], joined[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(joined), 0);
    const pid_t member = fork();
    if (member == 0) {
        alarm(20);
        // The byte goes out only after the segment is open. The parent waits for it before killing
        // the creator, so the set is never without a living process in between.
        if (!host.vhal.vhOpenSharedMemory(token) || write(joined[1], "j", 1) != 1) _exit(1);
        char signal;
        _exit(read(go[0], &signal, 1) == 1 ? 0 : 2);
    }
    char answer;
    ASSERT_EQ(read(joined[0], &answer, 1), 1);
    kill(creator, SIGKILL);
    // Reaps the creator, so it has ended before the pause starts. The pause then gives a premature
    // removal time to show.
    waitpid(creator, nullptr, 0);
    usleep(200000);
    EXPECT_EQ(access(segmentPath(token).c_str(), F_OK), 0) << "a member still lives";
    // Lets the member finish. It exits with 0 only if it received this byte, and its end is what
    // must make both names vanish.
    ASSERT_EQ(write(go[1], "x", 1), 1);
    int status = 0;
    waitpid(member, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(vanishes(segmentPath(token)));
    EXPECT_TRUE(vanishes(mutexPath));
    // The token alone must not bring the segment back once its name is gone.
    EXPECT_EQ(host.vhal.vhOpenSharedMemory(token), nullptr);
}

}  // namespace
