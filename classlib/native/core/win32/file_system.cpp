/*
 * Answers the questions about files through the wide-character calls of Windows. Each operation
 * first converts its path with widePath and takes an empty result as a refusal. Outcomes pass
 * through remembering, which saves the system's error code in lastError, and lastFileError later
 * puts that code into words. There is one such variable for all callers and a success does not
 * clear it, so its text means something only right after a failure.
 */
#include "core/file_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/win32/wide_path.h"

namespace {

// A FILETIME counts units of 100 nanoseconds from the start of 1601, while Java counts
// milliseconds from 1970.
constexpr int64_t kTicksPerMilli = 10'000;
constexpr int64_t kMillisFrom1601To1970 = 11'644'473'600'000;
constexpr jint kWriteAccess = 2;

DWORD lastError = 0;

// Wrap the deciding call directly in this: a later system call, even one that only cleans up, may
// replace the code that GetLastError gives.
bool remembering(bool succeeded) {
    if (!succeeded) lastError = GetLastError();
    return succeeded;
}

int64_t millisOf(FILETIME time) {
    // Joins the two 32-bit halves, then scales before moving the epoch: 116,444,736,000,000,000
    // ticks become 11,644,473,600,000 milliseconds and so 0, the start of 1970.
    return (int64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / kTicksPerMilli - kMillisFrom1601To1970;
}

bool attributesOf(const char* path, WIN32_FILE_ATTRIBUTE_DATA& attributes) {
    const std::wstring wide = widePath(path);
    return remembering(!wide.empty() && GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes));
}

}  // namespace

// A device such as NUL or CON is neither a file nor a directory.
bool fileFacts(const char* path, FileFacts& facts) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!attributesOf(path, attributes)) return false;
    const bool directory = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool device = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0;
    // The directory mark is tested first and wins over the device mark.
    facts.kind = directory ? kDirectory : device ? kOther : kRegular;
    facts.size = directory ? 0 : int64_t{attributes.nFileSizeHigh} << 32 | attributes.nFileSizeLow;
    facts.modifiedMillis = millisOf(attributes.ftLastWriteTime);
    return true;
}

// Whatever exists can be read; what is marked read-only cannot be written, except a directory, whose mark means
// something else to the shell.
bool fileAllows(const char* path, jint access) {
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!attributesOf(path, attributes)) return false;
    const bool directory = (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool readOnly = (attributes.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // For a read-only file, access 4 gives true, while 2 and 6 give false.
    return (access & kWriteAccess) == 0 || directory || !readOnly;
}

bool setFileModificationTime(const char* path, int64_t millis) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return false;
    // Asks only for the right to change attributes and shares everything, so that a file which
    // others have open can usually still be changed. Without FILE_FLAG_BACKUP_SEMANTICS a
    // directory could not be opened.
    HANDLE file =
        CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (!remembering(file != INVALID_HANDLE_VALUE)) return false;
    // The reverse of millisOf: 0 milliseconds become 116,444,736,000,000,000 ticks, which the next
    // line splits into low and high halves.
    const uint64_t ticks = static_cast<uint64_t>((millis + kMillisFrom1601To1970) * kTicksPerMilli);
    const FILETIME modified{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // The null pointers leave the times of creation and last access alone. The outcome is saved
    // before CloseHandle, which could change the error code.
    const bool done = remembering(SetFileTime(file, nullptr, nullptr, &modified));
    CloseHandle(file);
    return done;
}

bool forbidWritingFile(const char* path) {
    const std::wstring wide = widePath(path);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    // The other attributes are written back as they were read, since the call replaces the whole
    // set.
    return remembering(attributes != INVALID_FILE_ATTRIBUTES
                       && SetFileAttributesW(wide.c_str(), attributes | FILE_ATTRIBUTE_READONLY));
}

bool makeDirectory(const char* path) {
    const std::wstring wide = widePath(path);
    return remembering(!wide.empty() && CreateDirectoryW(wide.c_str(), nullptr));
}

// Without replacing what exists, as elsewhere a rename onto a directory fails.
bool renameFile(const char* from, const char* to) {
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    return remembering(!source.empty() && !target.empty() && MoveFileW(source.c_str(), target.c_str()));
}

bool removeFile(const char* path) {
    const std::wstring wide = widePath(path);
    if (wide.empty()) return false;
    // Directories and files have separate calls for removal. If the attributes cannot be read,
    // DeleteFileW is tried anyway and its failure supplies the reason.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return remembering(RemoveDirectoryW(wide.c_str()));
    }
    return remembering(DeleteFileW(wide.c_str()));
}

const char* lastFileError() {
    // The next call overwrites this buffer, so use or copy the text before then.
    static char text[256];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, lastError, 0,
                                  text, sizeof text, nullptr);
    // System messages end in a full stop and a line break, which would look wrong inside the
    // parentheses of an exception's message: "Access is denied.\r\n" becomes "Access is denied".
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) {
        text[--length] = '\0';
    }
    return length > 0 ? text : "Unknown error";
}

DirectoryNames::DirectoryNames(const char* path) {
    const std::wstring pattern = widePath(path) + L"\\*";
    WIN32_FIND_DATAW entry;
    // A pattern of two characters is the suffix alone, which means an empty path, and is not
    // searched for.
    HANDLE search = pattern.size() > 2 ? FindFirstFileW(pattern.c_str(), &entry) : INVALID_HANDLE_VALUE;
    if (!remembering(search != INVALID_HANDLE_VALUE)) {
        if (lastError == ERROR_FILE_NOT_FOUND) count_ = 0;  // a root with nothing in it
        return;
    }
    int capacity = 0;
    bool complete = true;
    do {
        // In this kind of loop, continue goes to the condition, so the search still moves on to
        // the next entry.
        if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) continue;
        if (held_ == capacity) {
            capacity = capacity == 0 ? 16 : capacity * 2;
            // The room grows from 16 to 32 to 64 and so on. If realloc fails, the old block stays
            // valid and in names_, where the destructor finds it.
            auto* grown = static_cast<char**>(realloc(names_, capacity * sizeof(char*)));
            if (grown == nullptr) {
                complete = false;
                break;
            }
            names_ = grown;
        }
        const std::string name = utf8Path(entry.cFileName);
        names_[held_] = strdup(name.c_str());
        // The slot is counted even if the copy failed: it then holds null, which free accepts.
        if (names_[held_++] == nullptr) complete = false;
    } while (complete && FindNextFileW(search, &entry));
    FindClose(search);
    if (!complete) return;
    // The order in which the search finds names depends on the file system, so they are sorted
    // here.
    std::sort(names_, names_ + held_, [](const char* left, const char* right) { return strcmp(left, right) < 0; });
    // Set last, so that a list cut short by lack of memory is never readable.
    count_ = held_;
}

DirectoryNames::~DirectoryNames() {
    for (int i = 0; i < held_; i++) free(names_[i]);
    free(names_);
}
