// The command line of the compiler.
#include <pthread.h>
#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, on which it depends
#else
#include <unistd.h>
#endif

#include <climits>
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <vector>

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
#ifdef _WIN32
    wchar_t path[PATH_MAX];
    const DWORD length = GetModuleFileNameW(nullptr, path, PATH_MAX);
    if (length == 0 || length >= PATH_MAX) throw FatalError{"cannot find the directory of this program"};
    return directoryOf(utf8Of(path)) + "/../lib/core.jar";
#else
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0) throw FatalError{"cannot find the directory of this program"};
    return directoryOf(std::string(path, length)) + "/../lib/core.jar";
#endif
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

#ifdef _WIN32
// The narrow arguments would be in the ANSI code page; the compiler's names are UTF-8.
int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return javac::kFailure;
    std::vector<std::string> arguments;
    for (int i = 1; i < count; i++) arguments.push_back(javac::utf8Of(words[i]));
    LocalFree(words);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    return javac::runOnLargeStack(pointers);
}
#else
int main(int argc, char** argv) { return javac::runOnLargeStack(std::span(argv, argc).subspan(1)); }
#endif
