// The file table.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <algorithm>

#include "files.h"
#include "kernel.h"
#include "tables.h"

namespace host {
namespace {

// Collapses runs of separators and drops a final one, except from the root.
char* sysNativePath(char* path) {
    char* end = path;
    for (const char* next = path; *next != '\0'; next++) {
        if (*next != '/' || end == path || end[-1] != '/') *end++ = *next;
    }
    if (end > path + 1 && end[-1] == '/') end--;
    *end = '\0';
    return path;
}

int sysFileType(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return kSysError;
    if (S_ISREG(status.st_mode)) return kSysFileRegular;
    return S_ISDIR(status.st_mode) ? kSysFileDirectory : kSysFileOther;
}

// The system opens a directory for reading, which no caller wants.
int sysOpen(const char* path, int flags, int permissions) {
    const int fd = retryIfInterrupted([&] { return open(path, flags | O_CLOEXEC, permissions); });
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode)) return fd;
    close(fd);
    errno = EISDIR;
    return -1;
}

// Takes one character, which may be a surrogate pair, off the text.
char32_t takeCharacter(const uint16_t*& text) {
    const char32_t first = *text++;
    const bool paired = (first & 0xFC00) == 0xD800 && (*text & 0xFC00) == 0xDC00;
    return paired ? 0x10000 + ((first & 0x3FF) << 10 | (*text++ & 0x3FF)) : first;
}

char* putUtf8(char* out, char32_t character) {
    constexpr uint8_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    const int trailing = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
    *out++ = static_cast<char>(kLeadBits[trailing] | character >> 6 * trailing);
    for (int left = trailing - 1; left >= 0; left--) *out++ = static_cast<char>(0x80 | (character >> 6 * left & 0x3F));
    return out;
}

int sysUcsOpen(const uint16_t* path, int flags, int permissions) {
    constexpr int kLongestEncoding = 4;
    char encoded[PATH_MAX + kLongestEncoding];
    char* end = encoded;
    while (*path != 0 && end < encoded + PATH_MAX) end = putUtf8(end, takeCharacter(path));
    if (*path != 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    *end = '\0';
    return sysOpen(encoded, flags, permissions);
}

// An interrupted close has still released the descriptor, which may be somebody else's by now.
int sysClose(int fd) { return close(fd) == 0 || errno == EINTR ? 0 : -1; }

int sysFileSizeFD(int fd, int64_t* size) {
    struct stat status;
    if (fstat(fd, &status) != 0) return kSysError;
    *size = status.st_size;
    return kSysOk;
}

int sysAvailable(int fd, int64_t* count) {
    struct stat status;
    if (fstat(fd, &status) != 0) return false;
    if (S_ISREG(status.st_mode)) {
        const off_t position = lseek(fd, 0, SEEK_CUR);
        *count = std::max<int64_t>(status.st_size - position, 0);
        return position >= 0;
    }
    // A device that cannot tell promises nothing.
    int queued = 0;
    *count = ioctl(fd, FIONREAD, &queued) == 0 ? queued : 0;
    return true;
}

}  // namespace

bool isRegularFile(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int readSome(int fd, void* buffer, unsigned count) {
    return static_cast<int>(retryIfInterrupted([&] { return read(fd, buffer, count); }));
}

// A signal cuts a write to a pipe or terminal short, and the caller should not have to know about signals.
int writeSome(int fd, const void* buffer, unsigned count) {
    return static_cast<int>(retryIfInterrupted([&] { return write(fd, buffer, count); }));
}

HpiFileTable fileTable = {
    .sysNativePath = sysNativePath,
    .sysFileType = sysFileType,
    .sysOpen = sysOpen,
    .sysClose = sysClose,
    .sysSeek = [](int fd, int64_t offset, int whence) -> int64_t { return lseek(fd, offset, whence); },
    .sysSetLength = [](int fd, int64_t length) { return retryIfInterrupted([&] { return ftruncate(fd, length); }); },
    .sysSync = [](int fd) { return retryIfInterrupted([&] { return fsync(fd); }); },
    .sysAvailable = sysAvailable,
    .sysRead = sysRead,
    .sysWrite = sysWrite,
    .sysFileSizeFD = sysFileSizeFD,
    .sysUcsOpen = sysUcsOpen,
};

}  // namespace host
