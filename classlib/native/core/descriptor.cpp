// The natives of FileDescriptor, over the machine's file exports. The Java side checks all ranges.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/text.h"

namespace {

// Stands for no open file: openFile answers it after raising an exception, and raiseIOException
// words its message by it.
constexpr jint kClosed = -1;
constexpr jint kNewFileMode = 0666;
constexpr size_t kStackBufferSize = 8192;
// Bounds the memory that one write takes, however long the array is.
constexpr jint kLargestTransfer = 1 << 20;

// By the constants of FileDescriptor.
constexpr jint kOpenFlags[] = {
    JVM_O_RDONLY,
    JVM_O_WRONLY | JVM_O_CREAT | JVM_O_TRUNC,
    JVM_O_WRONLY | JVM_O_CREAT | JVM_O_APPEND,
    JVM_O_RDWR | JVM_O_CREAT,
    JVM_O_RDWR | JVM_O_CREAT | O_SYNC,
};

// The initial text stands if the call writes nothing. Used as a temporary, its text lives only to
// the end of the full expression, which is long enough for the call that receives it.
struct LastError {
    char text[128] = "Unknown error";

    LastError() { JVM_GetLastErrorString(text, sizeof text); }
};

void raiseIOException(JNIEnv* env, jint fd) {
    raiseException(env, "java/io/IOException", fd == kClosed ? "Stream closed" : LastError().text);
}

bool isDirectory(jint fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

// A write may take fewer bytes than it was given: if 4 of 10 are written, the next round offers
// the other 6. On failure, earlier bytes may already be out.
bool writeFully(jint fd, const jbyte* bytes, jint count) {
    while (count > 0) {
        jint written = JVM_Write(fd, bytes, count);
        if (written < 0) return false;
        bytes += written;
        count -= written;
    }
    return true;
}

}  // namespace

NATIVE(jint, java_io_FileDescriptor, openFile)(JNIEnv* env, jclass, jstring path, jint mode) {
    PlatformText text(env, path);
    if (!text) return kClosed;
    // The system gets asName, while the message below gets the text itself, so a refused name can
    // still be shown.
    jint fd = JVM_Open(text.asName(), kOpenFlags[mode], kNewFileMode);
    if (fd >= 0) {
        // The system lets a directory be opened for reading, so this has to be asked separately.
        if (!isDirectory(fd)) return fd;
        JVM_Close(fd);
        // Set after the close, which may change errno, because LastError takes the message from
        // it.
        errno = EISDIR;
    }
    raiseFormatted(env, "java/io/FileNotFoundException", "%s (%s)", text.get(), LastError().text);
    return kClosed;
}

// The call may block, so it cannot work on the array itself.
NATIVE(jint, java_io_FileDescriptor, readFile)
(JNIEnv* env, jclass, jint fd, jbyteArray bytes, jint start, jint length) {
    Scratch<jbyte, kStackBufferSize> buffer(length);
    if (!buffer) {
        raiseOutOfMemory(env);
        return -1;
    }
    jint count = JVM_Read(fd, buffer.get(), length);
    // Only a negative count raises an exception. A count of 0, the end of the input, gives the
    // same -1 without one.
    if (count < 0) raiseIOException(env, fd);
    if (count <= 0) return -1;
    // Just the bytes that arrived are copied; the rest of the array keeps its contents.
    env->SetByteArrayRegion(bytes, start, count, buffer.get());
    return count;
}

NATIVE(void, java_io_FileDescriptor, writeFile)
(JNIEnv* env, jclass, jint fd, jbyteArray bytes, jint start, jint length) {
    // One buffer serves all rounds: an array of 2.5 MiB goes out as 1 MiB, 1 MiB and 0.5 MiB.
    Scratch<jbyte, kStackBufferSize> buffer(std::min(length, kLargestTransfer));
    if (!buffer) return raiseOutOfMemory(env);
    for (jint count; length > 0; start += count, length -= count) {
        count = std::min(length, kLargestTransfer);
        env->GetByteArrayRegion(bytes, start, count, buffer.get());
        if (!writeFully(fd, buffer.get(), count)) return raiseIOException(env, fd);
    }
}

NATIVE(jlong, java_io_FileDescriptor, availableInFile)(JNIEnv* env, jclass, jint fd) {
    jlong count = 0;
    // A failure on an open descriptor counts as nothing available and raises no exception. A
    // negative count becomes 0 too.
    if (!JVM_Available(fd, &count) && fd == kClosed) raiseIOException(env, fd);
    return std::max<jlong>(count, 0);
}

NATIVE(jlong, java_io_FileDescriptor, seekFile)(JNIEnv* env, jclass, jint fd, jlong distance, jint origin) {
    static_assert(SEEK_SET == 0 && SEEK_CUR == 1, "FileDescriptor has these values");
    jlong position = JVM_Lseek(fd, distance, origin);
    // A pipe or terminal has no position. That is not raised: the negative answer alone tells the
    // caller.
    if (position < 0 && (fd == kClosed || errno != ESPIPE)) raiseIOException(env, fd);
    return position;
}

NATIVE(jlong, java_io_FileDescriptor, lengthOfFile)(JNIEnv* env, jclass, jint fd) {
    struct stat status;
    if (fstat(fd, &status) == 0) return status.st_size;
    raiseIOException(env, fd);
    return 0;
}

NATIVE(void, java_io_FileDescriptor, setLengthOfFile)(JNIEnv* env, jclass, jint fd, jlong length) {
    if (JVM_SetLength(fd, length) < 0) raiseIOException(env, fd);
}

NATIVE(void, java_io_FileDescriptor, syncFile)(JNIEnv* env, jclass, jint fd) {
    if (JVM_Sync(fd) < 0) raiseException(env, "java/io/SyncFailedException", "sync failed");
}

// A standard stream's number stays taken, or the next file to be opened would receive the machine's messages.
NATIVE(void, java_io_FileDescriptor, closeFile)(JNIEnv* env, jclass, jint fd) {
    if (fd <= STDERR_FILENO) {
        jint nowhere = JVM_Open("/dev/null", JVM_O_RDWR, 0);
        // dup2 closes the old stream and puts the null device under its number in one step, so the
        // number is never free in between. The extra descriptor is then closed. If either call
        // fails, the stream is closed like any other file.
        bool replaced = nowhere >= 0 && dup2(nowhere, fd) >= 0;
        if (nowhere >= 0) JVM_Close(nowhere);
        if (replaced) return;
    }
    if (JVM_Close(fd) < 0) raiseIOException(env, fd);
}
