// The natives of ChildProcess. The child is started by posix_spawn, which reports a program that cannot be run as an
// error of its own, with all signals at their defaults, and with no descriptor of the machine's but its three pipes.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "common/text.h"

extern char** environ;

namespace {

constexpr int kSignalled = 0x80;

// The texts of a String[] as a NULL-ended array of C strings; false, with an exception pending, if one fails.
class TextArray {
public:
    TextArray(JNIEnv* env, jobjectArray strings) {
        jsize count = env->GetArrayLength(strings);
        for (jsize i = 0; i < count; i++) {
            auto string = static_cast<jstring>(env->GetObjectArrayElement(strings, i));
            auto text = std::make_unique<PlatformText>(env, string);
            env->DeleteLocalRef(string);
            if (!*text) return;
            pointers_.push_back(const_cast<char*>(text->asName()));
            texts_.push_back(std::move(text));
        }
        pointers_.push_back(nullptr);
        valid_ = true;
    }

    explicit operator bool() const { return valid_; }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::unique_ptr<PlatformText>> texts_;
    std::vector<char*> pointers_;
    bool valid_ = false;
};

// The two ends of each pipe: the child's is [kChild], ours [kOurs]. Ours are closed again unless they are released.
constexpr int kChild = 0, kOurs = 1;

struct Pipes {
    int ends[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};

    bool open() {
        for (int stream = 0; stream < 3; stream++) {
            int made[2];
            if (pipe2(made, O_CLOEXEC) != 0) return false;
            // The child reads its standard input and writes the other two.
            bool reads = stream == STDIN_FILENO;
            ends[stream][kChild] = made[reads ? 0 : 1];
            ends[stream][kOurs] = made[reads ? 1 : 0];
        }
        return true;
    }

    ~Pipes() {
        for (auto& pair : ends) {
            for (int end : pair) {
                if (end >= 0) close(end);
            }
        }
    }
};

bool setUpChild(posix_spawn_file_actions_t* actions, posix_spawnattr_t* attributes, const Pipes& pipes,
                const char* directory) {
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    bool ready = posix_spawnattr_setsigmask(attributes, &none) == 0
                 && posix_spawnattr_setsigdefault(attributes, &all) == 0
                 && posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    for (int stream = 0; stream < 3 && ready; stream++) {
        ready = posix_spawn_file_actions_adddup2(actions, pipes.ends[stream][kChild], stream) == 0;
    }
    if (ready && directory) ready = posix_spawn_file_actions_addchdir_np(actions, directory) == 0;
    return ready && posix_spawn_file_actions_addclosefrom_np(actions, STDERR_FILENO + 1) == 0;
}

jobject newDescriptor(JNIEnv* env, int fd) {
    jclass type = env->FindClass("java/io/FileDescriptor");
    jmethodID make = type ? env->GetMethodID(type, "<init>", "(I)V") : nullptr;
    return make ? env->NewObject(type, make, fd) : nullptr;
}

}  // namespace

NATIVE(jint, java_lang_ChildProcess, spawn)
(JNIEnv* env, jclass, jobjectArray command, jobjectArray environment, jstring directory, jobjectArray pipesOut) {
    TextArray arguments(env, command);
    std::unique_ptr<TextArray> variables;
    if (environment) variables = std::make_unique<TextArray>(env, environment);
    std::unique_ptr<PlatformText> place;
    if (directory) place = std::make_unique<PlatformText>(env, directory);
    if (!arguments || (variables && !*variables) || (place && !*place)) return -1;
    // The child would fail the same way, but could not say whether its program or its directory was missing.
    struct stat directoryStatus;
    if (place) {
        int missing = stat(place->asName(), &directoryStatus) != 0 ? errno
                      : S_ISDIR(directoryStatus.st_mode)           ? 0
                                                                   : ENOTDIR;
        if (missing != 0) {
            raiseFormatted(env, "java/io/IOException", "%s: %s", place->get(), strerror(missing));
            return -1;
        }
    }

    Pipes pipes;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    pid_t pid = -1;
    int failure = EAGAIN;
    if (pipes.open() && setUpChild(&actions, &attributes, pipes, place ? place->asName() : nullptr)) {
        failure = posix_spawnp(&pid, arguments.get()[0], &actions, &attributes, arguments.get(),
                               variables ? variables->get() : environ);
    } else {
        failure = errno;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failure != 0) {
        raiseFormatted(env, "java/io/IOException", "%s: %s", arguments.get()[0],
                       failure == ENOENT ? "not found" : strerror(failure));
        return -1;
    }
    for (int stream = 0; stream < 3; stream++) {
        jobject descriptor = newDescriptor(env, pipes.ends[stream][kOurs]);
        if (!descriptor) break;
        pipes.ends[stream][kOurs] = -1;
        env->SetObjectArrayElement(pipesOut, stream, descriptor);
    }
    return pid;
}

NATIVE(jint, java_lang_ChildProcess, waitForChild)(JNIEnv*, jclass, jint pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFSIGNALED(status) ? kSignalled + WTERMSIG(status) : WEXITSTATUS(status);
}

NATIVE(void, java_lang_ChildProcess, terminate)(JNIEnv*, jclass, jint pid) { kill(pid, SIGTERM); }
