// Reading and writing whole buffers, the same on every system over each system's single transfers (files.h).
#include "files.h"

namespace host {

// Callers read a whole file with one call, and some file systems hand a file out in pieces, so a regular file is read
// to the count or to its end. A pipe or a terminal answers what it has, or the caller would wait for more.
int sysRead(int fd, void* buffer, unsigned count) {
    auto* bytes = static_cast<char*>(buffer);
    int done = readSome(fd, bytes, count);
    if (done <= 0 || static_cast<unsigned>(done) == count || !isRegularFile(fd)) return done;
    while (static_cast<unsigned>(done) < count) {
        const int more = readSome(fd, bytes + done, count - done);
        if (more <= 0) break;  // a failure after some bytes shows at the next read
        done += more;
    }
    return done;
}

// A write to a pipe or terminal may be cut short, and the caller should not have to know.
int sysWrite(int fd, const void* buffer, unsigned count) {
    unsigned done = 0;
    do {
        const int written = writeSome(fd, static_cast<const char*>(buffer) + done, count - done);
        if (written <= 0) return done > 0 ? static_cast<int>(done) : written;
        done += written;
    } while (done < count);
    return static_cast<int>(done);
}

}  // namespace host
