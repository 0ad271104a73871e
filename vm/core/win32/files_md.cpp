// Files, directories and the environment on Windows.
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "operating_system.h"
#include "platform/platform.h"
#include "platform/wide_text.h"

// Wraps the wide-character Windows calls for callers that hold paths as narrow text: each path is
// widened for its call, and directory names come back as UTF-8. A DirectoryListing reads the whole
// directory in its constructor, so it is a sorted snapshot that owns its names. The assertion ties
// kOpenForReading to the C runtime's flag.
static_assert(kOpenForReading == _O_RDONLY);

namespace ci {

// True for directories too.
bool fileExists(const char* path) { return GetFileAttributesW(wideText(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Mode 4 asks for read permission.
bool fileIsReadable(const char* path) { return _waccess(wideText(path).c_str(), 4) == 0; }

FILE* openTextFile(const char* path) { return _wfopen(wideText(path).c_str(), L"r"); }

bool setEnvironmentVariable(const char* name, const char* value) {
    return _putenv_s(name, value) == 0 && SetEnvironmentVariableA(name, value);
}

void writeUnbuffered(FILE* stream, std::string_view text) {
    while (!text.empty()) {
        const int written = _write(_fileno(stream), text.data(), static_cast<unsigned>(text.size()));
        // A short write continues with the rest; an error or a write of nothing ends the loop,
        // which could otherwise spin forever.
        if (written <= 0) return;
        text.remove_prefix(written);
    }
}

// By the bytes of the names, whatever the locale; "." and ".." are no entries.
DirectoryListing::DirectoryListing(const char* path) {
    _WDIR* directory = _wopendir(wideText(path).c_str());
    if (directory == nullptr) return;
    size_t capacity = 0;
    while (const _wdirent* entry = _wreaddir(directory)) {
        if (wcscmp(entry->d_name, L".") == 0 || wcscmp(entry->d_name, L"..") == 0) continue;
        if (count_ == capacity) {
            capacity = capacity == 0 ? 16 : capacity * 2;
            auto* grown = static_cast<char**>(realloc(names_, capacity * sizeof(char*)));
            // The old block survives a failed realloc, so the listing keeps the names read so far.
            if (grown == nullptr) break;
            names_ = grown;
        }
        char* copy = strdup(utf8Text(entry->d_name).c_str());
        if (copy == nullptr) break;
        names_[count_++] = copy;
    }
    _wclosedir(directory);
    // An empty directory leaves no array to sort.
    if (count_ > 1) {
        qsort(names_, count_, sizeof(char*), [](const void* left, const void* right) {
            return strcmp(*static_cast<char* const*>(left), *static_cast<char* const*>(right));
        });
    }
}

DirectoryListing::~DirectoryListing() {
    for (size_t i = 0; i < count_; i++) free(names_[i]);
    free(names_);
}

// The view points into the listing and must not outlive it; the index is not checked.
std::string_view DirectoryListing::operator[](size_t index) const { return names_[index]; }

}  // namespace ci
