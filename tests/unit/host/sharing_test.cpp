// Named mutexes and shared memory between processes: exclusion, a release by a non-holder, a holder that dies, and
// a segment that another process maps at the same address.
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
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        _exit(child());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::string uniqueName(const char* what) {
    return std::string("heirloom-test-") + what + "-" + std::to_string(getpid());
}

class NamedMutexes : public testing::Test {
protected:
    void SetUp() override { handle_ = host.vhal.vhCreateNamedMutex(name_.c_str()); }
    void TearDown() override { host.vhal.vhCloseNamedMutex(name_.c_str(), handle_); }

    int openInChild() const { return host.vhal.vhOpenNamedMutex(name_.c_str()); }

    std::string name_ = uniqueName("mutex");
    int handle_ = 0;
};

TEST_F(NamedMutexes, ExcludeOtherProcessesAndFreeAtTheRelease) {
    ASSERT_NE(handle_, 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex(name_.c_str()), 0) << "a name is created once";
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
                  _exit(0);  // still holding it
              }),
              0);
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(handle_, 1), 0);
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(handle_, 1), 0) << "and stays refused";
    EXPECT_EQ(host.vhal.vhQueryNamedMutex(handle_), 0);
}

TEST(NamedMutexNames, ThatNameNoObjectOrAreMalformedAreRefused) {
    EXPECT_EQ(host.vhal.vhOpenNamedMutex(uniqueName("missing").c_str()), 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex("a/b"), 0);
    EXPECT_EQ(host.vhal.vhCreateNamedMutex(nullptr), 0);
    EXPECT_EQ(host.vhal.vhObtainNamedMutex(0, 1), 0);
    EXPECT_EQ(host.vhal.vhReleaseNamedMutex(99), 0);
}

TEST(SharedMemory, AnotherProcessMapsTheSegmentAtItsAddressFromTheToken) {
    uint32_t token = 0;
    size_t obtained = 0;
    auto* segment = static_cast<char*>(host.vhal.vhCreateSharedMemory(10000, 0, &token, &obtained));
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(obtained, 3 * 4096u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(segment) % 4096, 0u);
    EXPECT_EQ(token, reinterpret_cast<uintptr_t>(segment));
    std::strcpy(segment, "from the creator");
    EXPECT_EQ(inChild([&] {
                  munmap(segment, obtained);  // a new process has nothing at that address yet
                  auto* opened = static_cast<char*>(host.vhal.vhOpenSharedMemory(token));
                  if (opened != segment || std::strcmp(opened, "from the creator") != 0) return 1;
                  std::strcpy(opened, "from the other");
                  return 0;
              }),
              0);
    EXPECT_STREQ(segment, "from the other");
    EXPECT_EQ(host.vhal.vhOpenSharedMemory(token), nullptr) << "the address is taken in this process";
    EXPECT_EQ(host.vhal.vhOpenSharedMemory(token + 4096), nullptr) << "no segment of that token";
    char name[64];
    snprintf(name, sizeof(name), "/kyx-jvm-segment-%08x", token);
    shm_unlink(name);
}

}  // namespace
