// Files, directories and the environment on Linux.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "operating_system.h"
#include "platform/platform.h"

// Keeps the portable constant equal to the system's, so that it can be passed to `open`
// unconverted.
static_assert(kOpenForReading == O_RDONLY);

namespace ci {

// True for directories too, and false also when a directory on the path may not be searched.
bool fileExists(const char* path) { return access(path, F_OK) == 0; }

bool fileIsReadable(const char* path) { return access(path, R_OK) == 0; }

FILE* openTextFile(const char* path) { return fopen(path, "r"); }

// The `true` replaces a value that is already set.
bool setEnvironmentVariable(const char* name, const char* value) { return setenv(name, value, true) == 0; }

void writeUnbuffered(FILE* stream, std::string_view text) {
    while (!text.empty()) {
        // Goes past the stream's buffer, so text still buffered there may appear after this. If 4
        // of 10 bytes are written, the next round sends the other 6.
        ssize_t written = write(fileno_unlocked(stream), text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(written);
        } else if (written == 0 || errno != EINTR) {
            return;
        }
    }
}

DirectoryListing::DirectoryListing(const char* path) {
    // Not `alphasort`, whose order depends on the locale.
    auto byName = [](const dirent** left, const dirent** right) { return strcmp((*left)->d_name, (*right)->d_name); };
    // Without a filter, the entries `.` and `..` are listed too.
    int count = scandir(path, &entries_, nullptr, byName);
    // A failed scan answers -1, which must not reach the unsigned count.
    if (count > 0) count_ = count;
}

DirectoryListing::~DirectoryListing() {
    // scandir allocates each entry and the array separately, so both are freed, the entries first.
    for (size_t i = 0; i < count_; i++) free(entries_[i]);
    free(entries_);
}

// The view points into the listing and dies with it; the index is not checked.
std::string_view DirectoryListing::operator[](size_t index) const { return entries_[index]->d_name; }

}  // namespace ci
