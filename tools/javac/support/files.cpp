// Reading source and class files, and writing class files into their directories.
#include "support/files.h"

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "support/diagnostics.h"

namespace javac {
namespace {

using File = std::unique_ptr<FILE, decltype([](FILE* file) { std::fclose(file); })>;

// The system's calls for files by name. Windows's narrow forms would read a name in the ANSI code page.
#ifdef _WIN32
using Status = struct _stat64;

std::wstring wide(const std::string& text) {
    // The first call only counts the UTF-16 units and the second fills them in. The length is
    // passed explicitly, so no terminator is counted; the string supplies its own.
    std::wstring result(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        static_cast<int>(result.size()));
    return result;
}

int statusOf(const std::string& path, Status* status) { return _wstat64(wide(path).c_str(), status); }
FILE* openFile(const std::string& path, const wchar_t* mode) { return _wfopen(wide(path).c_str(), mode); }
void makeDirectory(const std::string& path) { _wmkdir(wide(path).c_str()); }
void removeFile(const std::string& path) { _wremove(wide(path).c_str()); }
constexpr wchar_t kReading[] = L"rb";
constexpr wchar_t kWriting[] = L"wb";
#else
using Status = struct stat;

int statusOf(const std::string& path, Status* status) { return stat(path.c_str(), status); }
FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
// Asks for full access for everyone, which the process's umask then narrows.
void makeDirectory(const std::string& path) { mkdir(path.c_str(), S_IRWXU | S_IRWXG | S_IRWXO); }
void removeFile(const std::string& path) { std::remove(path.c_str()); }
constexpr char kReading[] = "rb";
constexpr char kWriting[] = "wb";
#endif

// A failure here shows when the file itself cannot be created.
void createDirectories(const std::string& path) {
    if (isDirectory(path)) return;
    // Parents come first, since one call makes only one level. The recursion ends at a directory
    // that exists, or at "." or "/", which `directoryOf` gives back unchanged.
    if (std::string parent = directoryOf(path); parent != path) createDirectories(parent);
    makeDirectory(path);
}

bool writeAll(FILE* file, const std::string& contents) {
    // Flushing here brings out errors such as a full disk while they can still be reported,
    // because the deleter of `File` ignores what `fclose` returns.
    return std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() && std::fflush(file) == 0;
}

}  // namespace

std::optional<std::string> readFile(const std::string& path) {
    Status status;
    // Directories and devices are turned away before anything is opened.
    if (statusOf(path, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    File file(openFile(path, kReading));
    if (!file) return std::nullopt;
    std::string contents(static_cast<size_t>(status.st_size), '\0');
    // The size comes from the status taken before, so a file that has shrunk since then counts as
    // unreadable. Binary mode keeps the number of bytes read equal to that size.
    if (std::fread(contents.data(), 1, contents.size(), file.get()) != contents.size()) return std::nullopt;
    return contents;
}

void writeFiles(std::span<const OutputFile> files) {
    // Counts the files opened so far, including one whose writing then fails. If the third file
    // opens but cannot be written, the count is 3 and it is among those to remove; if it cannot be
    // opened, the count is 2 and whatever stands at its path is left alone.
    size_t opened = 0;
    for (const auto& [path, contents] : files) {
        createDirectories(directoryOf(path));
        File file(openFile(path, kWriting));
        if (file) opened++;
        if (file && writeAll(file.get(), contents)) continue;
        // The message is built before the removals, which may change `errno`.
        FatalError error{describe("cannot write ", path, ": ", std::strerror(errno))};
        for (const OutputFile& written : files.first(opened)) removeFile(written.path);
        throw error;
    }
}

bool isDirectory(const std::string& path) {
    Status status;
    return statusOf(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// On Windows the search returns the name as the directory stores it, and only that last part is
// compared; a missing file gives false. Elsewhere the answer is true without a look at the disk,
// so it says nothing about whether the file exists.
bool hasExactName(const std::string& path) {
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    return utf8Of(found.cFileName) == fileNameOf(path);
#else
    (void)path;
    return true;
#endif
}

std::vector<std::string> fileNamesIn(const std::string& directory) {
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(directory + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(utf8Of(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
#else
    std::unique_ptr<DIR, decltype([](DIR* open) { closedir(open); })> listing(opendir(directory.c_str()));
    if (!listing) return names;
    while (const dirent* entry = readdir(listing.get())) {
        std::string name = entry->d_name;
        // `isDirectory` follows symbolic links, so a link to a directory is left out as well.
        if (name != "." && name != ".." && !isDirectory(directory + '/' + name)) names.push_back(std::move(name));
    }
#endif
    // The system lists entries in no promised order; sorting makes the result repeatable.
    std::ranges::sort(names);
    return names;
}

#ifdef _WIN32
std::string utf8Of(const wchar_t* text) {
    // A length of -1 means that the text ends at its terminator, which is then part of the size:
    // "ab" gives 3, and the last byte is dropped below.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();  // the terminator
    return result;
}
#endif

// Windows takes either slash.
#ifdef _WIN32
constexpr char kSeparators[] = "/\\";
#else
constexpr char kSeparators[] = "/";
#endif

// "a/b/C.java" gives "a/b", "/C.java" gives "/" and "out/" gives "out".
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of(kSeparators);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Without a separator the search gives `npos`, and adding 1 wraps it to 0, so a bare name is
// returned whole. A path that ends in a separator gives an empty name.
std::string fileNameOf(const std::string& path) { return path.substr(path.find_last_of(kSeparators) + 1); }

}  // namespace javac
