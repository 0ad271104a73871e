// The command line of the compiler.
#include <pthread.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <new>
#include <span>

#include "compiler.h"
#include "support/diagnostics.h"
#include "support/files.h"

namespace javac {
namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

constexpr std::string_view kUsage = R"(Usage: javac [-d DIR] [-cp PATH] [-g] FILE...
  -d DIR    write the class files under DIR, not beside their sources
  -cp PATH  directories and archives with compiled classes, separated by ':' (default: the current directory)
  -g        write local variable tables)";

[[noreturn]] void failUsage(std::string_view problem) { throw FatalError{describe(problem, "\n", kUsage)}; }

// Windows has its drive letters before a colon.
#ifdef _WIN32
constexpr char kPathListSeparator = ';';
#else
constexpr char kPathListSeparator = ':';
#endif

// The library is in the Java home that this program is in.
std::string coreLibraryPath() {
    char path[PATH_MAX];
#ifdef _WIN32
    const DWORD got = GetModuleFileNameA(nullptr, path, sizeof path);
    const ssize_t length = got > 0 && got < sizeof path ? static_cast<ssize_t>(got) : -1;
#else
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
#endif
    if (length < 0) throw FatalError{"cannot find the directory of this program"};
    return directoryOf(std::string(path, length)) + "/../lib/core.jar";
}

void appendPathList(std::vector<std::string>& paths, std::string_view list) {
    for (size_t start = 0; start <= list.size();) {
        size_t end = std::min(list.find(kPathListSeparator, start), list.size());
        if (end > start) paths.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
}

Options parseOptions(std::span<char*> arguments) {
    Options options;
    std::string_view userClassPath = ".";
    for (auto next = arguments.begin(); next != arguments.end();) {
        std::string_view argument = *next++;
        auto value = [&] {
            if (next == arguments.end()) failUsage(describe(argument, " needs a value"));
            return *next++;
        };
        if (argument == "-d") {
            options.outputDirectory = value();
        } else if (argument == "-cp" || argument == "-classpath") {
            userClassPath = value();
        } else if (argument == "-g") {
            options.describesLocals = true;
        } else if (argument.starts_with('-')) {
            failUsage(describe("unknown option ", argument));
        } else {
            options.sourceFiles.emplace_back(argument);
        }
    }
    if (options.sourceFiles.empty()) failUsage("no source files");
    options.classPath.push_back(coreLibraryPath());
    appendPathList(options.classPath, userClassPath);
    return options;
}

int run(std::span<char*> arguments) {
    try {
        return compile(parseOptions(arguments)) ? kSuccess : kFailure;
    } catch (const FatalError& error) {
        std::fprintf(stderr, "javac: %s\n", error.message.c_str());
    } catch (const std::bad_alloc&) {
        std::fputs("javac: out of memory\n", stderr);
    }
    return kFailure;
}

// Every stage recurses over the tree. This stack holds the deepest one that the parser accepts, whatever limit the
// process was started with; only the pages that are touched cost anything.
int runOnLargeStack(std::span<char*> arguments) {
    constexpr size_t kStackSize = 256 << 20;
    struct Job {
        std::span<char*> arguments;
        int status;
    } job{arguments, kFailure};
    auto work = [](void* data) -> void* {
        auto* job = static_cast<Job*>(data);
        job->status = run(job->arguments);
        return nullptr;
    };

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, work, &job) != 0) return run(arguments);
    pthread_join(thread, nullptr);
    return job.status;
}

}  // namespace
}  // namespace javac

int main(int argc, char** argv) { return javac::runOnLargeStack(std::span(argv, argc).subspan(1)); }
