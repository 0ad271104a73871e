// Reading source and class files, and writing class files into their directories.
#include "support/files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "support/diagnostics.h"

namespace javac {
namespace {

using File = std::unique_ptr<FILE, decltype([](FILE* file) { std::fclose(file); })>;

// A failure here shows when the file itself cannot be created.
void createDirectories(const std::string& path) {
    if (isDirectory(path)) return;
    if (std::string parent = directoryOf(path); parent != path) createDirectories(parent);
    mkdir(path.c_str(), S_IRWXU | S_IRWXG | S_IRWXO);
}

bool writeAll(FILE* file, const std::string& contents) {
    return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() && std::fflush(file) == 0;
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    std::string contents(static_cast<size_t>(status.st_size), '\0');
    if (std::fread(contents.data(), 1, contents.size(), file.get()) != contents.size()) return std::nullopt;
    return contents;
}

void writeFiles(std::span<const OutputFile> files) {
    size_t opened = 0;
    for (const auto& [path, contents] : files) {
        createDirectories(directoryOf(path));
        File file(std::fopen(path.c_str(), "wb"));
        if (file) opened++;
        if (file && writeAll(file.get(), contents)) continue;
        FatalError error{describe("cannot write ", path, ": ", std::strerror(errno))};
        for (const OutputFile& written : files.first(opened)) std::remove(written.path.c_str());
        throw error;
    }
}

bool isDirectory(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Windows takes either slash.
#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of(kSeparators) + 1); }

}  // namespace javac
