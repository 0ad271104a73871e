/*
 * Answers each question with one or two POSIX calls and reports a refusal as false, with the
 * system's reason left in errno. Nothing saves that reason, so lastFileError must be called before
 * another call can change it. DirectoryNames copies the names out of the list that scandir
 * allocates and frees that list at once.
 */
#include "core/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The bits of the Java side go to access unchanged, so they must equal the system's.
static_assert(R_OK == 4 && W_OK == 2);

namespace {

constexpr int64_t kNanosPerMilli = 1'000'000;
constexpr int64_t kMillisPerSecond = 1000;

int isOrdinaryEntry(const dirent* entry) { return strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0; }

int compareEntries(const dirent** a, const dirent** b) { return strcmp((*a)->d_name, (*b)->d_name); }

}  // namespace

bool fileFacts(const char* path, FileFacts& facts) {
    struct stat status;
    if (stat(path, &status) != 0) return false;
    facts.kind = S_ISREG(status.st_mode) ? kRegular : S_ISDIR(status.st_mode) ? kDirectory : kOther;
    facts.size = status.st_size;
    // 1 second and 234,567,890 nanoseconds give 1234; the rest of the millisecond is dropped.
    facts.modifiedMillis = status.st_mtim.tv_sec * kMillisPerSecond + status.st_mtim.tv_nsec / kNanosPerMilli;
    return true;
}

bool fileAllows(const char* path, jint access) { return ::access(path, access) == 0; }

bool setFileModificationTime(const char* path, int64_t millis) {
    // Leaves the time of the last access as it is.
    timespec accessed{.tv_sec = 0, .tv_nsec = UTIME_OMIT};
    timespec modified{.tv_sec = static_cast<time_t>(millis / kMillisPerSecond),
                      .tv_nsec = static_cast<long>(millis % kMillisPerSecond * kNanosPerMilli)};
    const timespec times[] = {accessed, modified};
    // The comparison refuses a time that a narrower time_t would cut short.
    return modified.tv_sec == millis / kMillisPerSecond && utimensat(AT_FDCWD, path, times, 0) == 0;
}

bool forbidWritingFile(const char* path) {
    struct stat status;
    // Only the write bits go: 0644 becomes 0444.
    return stat(path, &status) == 0 && chmod(path, status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool makeDirectory(const char* path) { return mkdir(path, 0777) == 0; }

bool renameFile(const char* from, const char* to) { return rename(from, to) == 0; }

bool removeFile(const char* path) { return remove(path) == 0; }

const char* lastFileError() { return strerror(errno); }

DirectoryNames::DirectoryNames(const char* path) {
    dirent** entries;
    const int count = scandir(path, &entries, isOrdinaryEntry, compareEntries);
    if (count < 0) return;
    // Asks for at least one slot, since calloc may answer null for none, and null here has to mean
    // short memory. The slots start as null, which free accepts.
    names_ = static_cast<char**>(calloc(count > 0 ? count : 1, sizeof(char*)));
    bool complete = names_ != nullptr;
    for (int i = 0; i < count; i++) {
        // After a failed copy the loop goes on, as every entry of scandir's list must still be
        // freed.
        if (complete && (names_[i] = strdup(entries[i]->d_name)) == nullptr) complete = false;
        free(entries[i]);
    }
    free(entries);
    // held_ is what the destructor frees and count_ what callers see: when memory runs short,
    // count_ stays -1 but the copies made so far are released.
    held_ = names_ != nullptr ? count : 0;
    if (complete) count_ = count;
}

DirectoryNames::~DirectoryNames() {
    for (int i = 0; i < held_; i++) free(names_[i]);
    free(names_);
}
