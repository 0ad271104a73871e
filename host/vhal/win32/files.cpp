// The file table on Windows, over the C runtime's descriptors, always opened in binary mode.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>

#include "../files.h"
#include "../kernel.h"
#include "../tables.h"
#include "wide_path.h"

namespace host {
namespace {

bool isSeparator(char character) { return character == '/' || character == '\\'; }

// Both separators become the system's, runs of them collapse and a final one goes, except from a root ("\", "C:\")
// and from the double one that begins a network path.
char* sysNativePath(char* path) {
    // The path is rewritten in place: `end` is where the next character goes and never passes
    // `next`, so the result is never longer than the input.
    char* end = path;
    for (const char* next = path; *next != '\0'; next++) {
        const bool separator = isSeparator(*next);
        // True for a separator in second place straight after a first one, the only case in which
        // two in a row are kept.
        const bool leadingPair = separator && end == path + 1 && path[0] == '\\';
        // "//host//share/" becomes "\\host\share\" here, and the step after the loop takes off the
        // last separator.
        if (!separator || end == path || end[-1] != '\\' || leadingPair) *end++ = separator ? '\\' : *next;
    }
    // "C:/" ends up three characters long with a colon in second place and keeps its separator,
    // while "C:\dir\" loses it. A bare "//" is no root either and shrinks to "\".
    const bool root = end == path + 1 || (end == path + 3 && path[1] == ':');
    if (end > path + 1 && end[-1] == '\\' && !root) end--;
    *end = '\0';
    return path;
}

int wideFileType(const wchar_t* path) {
    struct _stati64 status;
    // A path that cannot be examined, such as one that does not exist, gives `kSysError`.
    if (_wstati64(path, &status) != 0) return kSysError;
    if ((status.st_mode & _S_IFMT) == _S_IFREG) return kSysFileRegular;
    return (status.st_mode & _S_IFMT) == _S_IFDIR ? kSysFileDirectory : kSysFileOther;
}

int wideOpen(const wchar_t* path, int flags, int permissions) {
    // The runtime would report a directory as access denied, so it is caught beforehand. A path
    // that does not exist is no directory and goes on to `_wopen`, which may create it if the
    // flags say so.
    if (wideFileType(path) == kSysFileDirectory) {
        errno = EISDIR;
        SetLastError(0);  // so that the error's text is the runtime's
        return -1;
    }
    // Binary mode keeps the runtime from translating line ends, and `_O_NOINHERIT` keeps child
    // processes from inheriting the descriptor.
    return _wopen(path, flags | _O_BINARY | _O_NOINHERIT, permissions);
}

int sysFileType(const char* path) {
    const WidePath wide(path);
    return wide.valid ? wideFileType(wide.text) : kSysError;
}

int sysOpen(const char* path, int flags, int permissions) {
    const WidePath wide(path);
    if (!wide.valid) {
        errno = wide.tooLong ? ENAMETOOLONG : ENOENT;
        SetLastError(0);
        return -1;
    }
    return wideOpen(wide.text, flags, permissions);
}

// The path is already UTF-16, the form of `wchar_t` on Windows, so it needs no `WidePath`.
int sysUcsOpen(const uint16_t* path, int flags, int permissions) {
    return wideOpen(reinterpret_cast<const wchar_t*>(path), flags, permissions);
}

int sysFileSizeFD(int fd, int64_t* size) {
    struct _stati64 status;
    if (_fstati64(fd, &status) != 0) return kSysError;
    *size = status.st_size;
    return kSysOk;
}

// A console or a pipe that cannot tell promises nothing.
int sysAvailable(int fd, int64_t* count) {
    struct _stati64 status;
    // The result is a truth value here, 0 for failure and 1 for success, unlike `sysFileSizeFD`
    // with its `kSysOk` and `kSysError`.
    if (_fstati64(fd, &status) != 0) return false;
    if ((status.st_mode & _S_IFMT) == _S_IFREG) {
        // In a file of 100 bytes, position 30 leaves 70 available, and a position of 120 beyond
        // the end gives 0 instead of a negative count. A failed seek yields -1 and is reported
        // through the return value.
        const int64_t position = _lseeki64(fd, 0, SEEK_CUR);
        *count = std::max<int64_t>(status.st_size - position, 0);
        return position >= 0;
    }
    // Peeking reports the bytes waiting in a pipe without taking them out or blocking until some
    // arrive.
    DWORD queued = 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    *count = GetFileType(handle) == FILE_TYPE_PIPE && PeekNamedPipe(handle, nullptr, 0, nullptr, &queued, nullptr)
                 ? queued
                 : 0;
    return true;
}

}  // namespace

bool isRegularFile(int fd) {
    struct _stati64 status;
    return _fstati64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

int readSome(int fd, void* buffer, unsigned count) { return _read(fd, buffer, count); }

int writeSome(int fd, const void* buffer, unsigned count) { return _write(fd, buffer, count); }

// `_chsize_s` returns an error number instead of -1, so `sysSetLength` converts it to the 0 or -1
// that `_close` and `_commit` give directly.
HpiFileTable fileTable = {
    .sysNativePath = sysNativePath,
    .sysFileType = sysFileType,
    .sysOpen = sysOpen,
    .sysClose = [](int fd) { return _close(fd); },
    .sysSeek = [](int fd, int64_t offset, int whence) -> int64_t { return _lseeki64(fd, offset, whence); },
    .sysSetLength = [](int fd, int64_t length) { return _chsize_s(fd, length) == 0 ? 0 : -1; },
    .sysSync = [](int fd) { return _commit(fd); },
    .sysAvailable = sysAvailable,
    .sysRead = sysRead,
    .sysWrite = sysWrite,
    .sysFileSizeFD = sysFileSizeFD,
    .sysUcsOpen = sysUcsOpen,
};

}  // namespace host
