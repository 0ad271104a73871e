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

static_assert(kOpenForReading == _O_RDONLY);

namespace ci {

bool fileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool fileIsReadable(const char* path) { return _access(path, 4) == 0; }

bool setEnvironmentVariable(const char* name, const char* value) {
    return _putenv_s(name, value) == 0 && SetEnvironmentVariableA(name, value);
}

void writeUnbuffered(FILE* stream, std::string_view text) {
    while (!text.empty()) {
        const int written = _write(_fileno(stream), text.data(), static_cast<unsigned>(text.size()));
        if (written <= 0) return;
        text.remove_prefix(written);
    }
}

// By the bytes of the names, whatever the locale; "." and ".." are no entries.
DirectoryListing::DirectoryListing(const char* path) {
    DIR* directory = opendir(path);
    if (directory == nullptr) return;
    size_t capacity = 0;
    while (const dirent* entry = readdir(directory)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        if (count_ == capacity) {
            capacity = capacity == 0 ? 16 : capacity * 2;
            auto* grown = static_cast<dirent**>(realloc(entries_, capacity * sizeof(dirent*)));
            if (grown == nullptr) break;
            entries_ = grown;
        }
        auto* copy = static_cast<dirent*>(malloc(sizeof(dirent)));
        if (copy == nullptr) break;
        memcpy(copy, entry, sizeof(dirent));
        entries_[count_++] = copy;
    }
    closedir(directory);
    if (count_ > 1) {
        qsort(entries_, count_, sizeof(dirent*), [](const void* left, const void* right) {
            return strcmp((*static_cast<dirent* const*>(left))->d_name, (*static_cast<dirent* const*>(right))->d_name);
        });
    }
}

DirectoryListing::~DirectoryListing() {
    for (size_t i = 0; i < count_; i++) free(entries_[i]);
    free(entries_);
}

std::string_view DirectoryListing::operator[](size_t index) const { return entries_[index]->d_name; }

}  // namespace ci
