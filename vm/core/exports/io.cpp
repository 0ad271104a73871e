// The file and socket exports, a thin layer over the host's tables.
#include <cerrno>

#include "core/export_support.h"

namespace {

// resultOfOpen gives the same value for failures other than EEXIST, so a caller that passes such a
// result on is stopped by isOpen.
constexpr jint kNoFile = -1;

// Both tests leave the reason for JVM_GetLastErrorString.
bool isOpen(jint fd) {
    if (fd != kNoFile) return true;
    TRACE(ciClosedDescriptorRefused);
    // This is set after the trace call, which might otherwise overwrite it.
    errno = EBADF;
    return false;
}

// The system would take a negative count for a huge one.
bool isCount(jint count) {
    // Zero is a valid count and goes on to the system. Only a negative one is refused.
    if (count < 0) errno = EINVAL;
    return count >= 0;
}

jint resultOfOpen(int fd) {
    if (fd >= 0) return fd;
    // The error is saved at once and put back after tracing, since the trace call may change errno
    // and the caller still needs the reason for the failed open.
    int error = errno;
    TRACE(ciOpenFailed, error);
    errno = error;
    // An existing file has its own result, so that a caller asking for exclusive creation can tell
    // it from the other failures, which all give -1.
    return error == EEXIST ? JVM_EEXIST : -1;
}

}  // namespace

jint JVM_GetLastErrorString(char* buffer, jint size) {
    TRACE_FUNCTION(JVM_GetLastErrorString, size);
    return traced(sysGetLastErrorString(buffer, size));
}

char* JVM_NativePath(char* path) {
    TRACE_FUNCTION(JVM_NativePath, path);
    return traced(sysNativePath(path));
}

jint JVM_Open(const char* path, jint flags, jint mode) {
    TRACE_FUNCTION(JVM_Open, path, flags, mode);
    return traced(resultOfOpen(sysOpen(path, flags, mode)));
}

jint JVM_UcsOpen(const jchar* path, jint flags, jint mode) {
    // The null test must precede the read of the first character. A null or empty path does not
    // reach the host and is reported as a file that does not exist.
    if (path && path[0] != 0) return resultOfOpen(sysUcsOpen(path, flags, mode));
    errno = ENOENT;
    return -1;
}

jint JVM_Close(jint fd) {
    TRACE_FUNCTION(JVM_Close, fd);
    return traced(isOpen(fd) ? sysClose(fd) : -1);
}

jint JVM_Read(jint fd, void* buffer, jint count) {
    TRACE_FUNCTION(JVM_Read, fd, buffer, count);
    // The descriptor is tested first and the count only if that passes, so fd -1 with count -5
    // leaves EBADF, not EINVAL. JVM_Write keeps the same order.
    return traced(isOpen(fd) && isCount(count) ? sysRead(fd, buffer, count) : -1);
}

jint JVM_Write(jint fd, const void* buffer, jint count) {
    TRACE_FUNCTION(JVM_Write, fd, buffer, count);
    return traced(isOpen(fd) && isCount(count) ? sysWrite(fd, buffer, count) : -1);
}

jint JVM_Available(jint fd, jlong* count) {
    TRACE_FUNCTION(JVM_Available, fd);
    // Failure is 0 here, not -1 as in the neighbouring functions, and a refused descriptor leaves
    // `*count` unwritten.
    return traced(isOpen(fd) ? sysAvailable(fd, count) : 0);
}

jlong JVM_Lseek(jint fd, jlong offset, jint whence) {
    TRACE_FUNCTION(JVM_Lseek, fd, offset, whence);
    return traced(isOpen(fd) ? sysSeek(fd, offset, whence) : -1);
}

jint JVM_SetLength(jint fd, jlong length) {
    TRACE_FUNCTION(JVM_SetLength, fd, length);
    return traced(isOpen(fd) ? sysSetLength(fd, length) : -1);
}

jint JVM_Sync(jint fd) {
    TRACE_FUNCTION(JVM_Sync, fd);
    if (!isOpen(fd)) return traced(-1);
    jint result = sysSync(fd);
    // Only a failed sysSync raises the Java exception. A refused descriptor has already returned
    // -1 above, with EBADF as its only trace. The result goes back as well, so native callers can
    // test it without looking for the exception.
    if (result < 0) raiseException(eeGetCurrentExecEnv(), "java/io/SyncFailedException");
    return traced(result);
}

jint JVM_InitializeSocketLibrary() {
    TRACE_FUNCTION(JVM_InitializeSocketLibrary);
    // The lookup fills in hpi.socket, and its own result is returned unchanged.
    return traced(hpiGetInterface(reinterpret_cast<void**>(&hpi.socket), "Socket", kHpiVersion));
}

jint JVM_Socket(jint domain, jint type, jint protocol) {
    TRACE_FUNCTION(JVM_Socket, domain, type, protocol);
    return traced(sysSocket(domain, type, protocol));
}

jint JVM_SocketClose(jint fd) {
    TRACE_FUNCTION(JVM_SocketClose, fd);
    // Socket descriptors go to the host as they are, since isOpen is used by the file exports
    // alone. A bad one is therefore reported by the host's call.
    return traced(sysSocketClose(fd));
}

jint JVM_SocketAvailable(jint fd, jint* count) {
    TRACE_FUNCTION(JVM_SocketAvailable, fd);
    return traced(sysSocketAvailable(fd, count));
}

jint JVM_Connect(jint fd, const sockaddr* address, jint addressLength) {
    TRACE_FUNCTION(JVM_Connect, fd, address, addressLength);
    return traced(sysConnect(fd, address, addressLength));
}

jint JVM_Listen(jint fd, jint backlog) {
    TRACE_FUNCTION(JVM_Listen, fd, backlog);
    return traced(sysListen(fd, backlog));
}

jint JVM_Accept(jint fd, sockaddr* address, jint* addressLength) {
    TRACE_FUNCTION(JVM_Accept, fd);
    return traced(sysAccept(fd, address, addressLength));
}

jint JVM_Send(jint fd, const void* buffer, jint count, jint flags) {
    TRACE_FUNCTION(JVM_Send, fd, buffer, count, flags);
    // A negative count gives -1 with EINVAL and sends nothing. JVM_Recv, JVM_SendTo and
    // JVM_RecvFrom apply the same test before they reach the host.
    return traced(isCount(count) ? sysSend(fd, static_cast<const char*>(buffer), count, flags) : -1);
}

jint JVM_Recv(jint fd, void* buffer, jint count, jint flags) {
    TRACE_FUNCTION(JVM_Recv, fd, buffer, count, flags);
    return traced(isCount(count) ? sysRecv(fd, static_cast<char*>(buffer), count, flags) : -1);
}

jint JVM_SendTo(jint fd, const void* buffer, jint count, jint flags, const sockaddr* address, jint addressLength) {
    TRACE_FUNCTION(JVM_SendTo, fd, buffer, count, flags, address);
    if (!isCount(count)) return traced(-1);
    return traced(sysSendTo(fd, static_cast<const char*>(buffer), count, flags, address, addressLength));
}

jint JVM_RecvFrom(jint fd, void* buffer, jint count, jint flags, sockaddr* address, jint* addressLength) {
    TRACE_FUNCTION(JVM_RecvFrom, fd, buffer, count, flags);
    // Leaving here keeps the buffer, the address and its length untouched when the count is
    // refused.
    if (!isCount(count)) return traced(-1);
    return traced(sysRecvFrom(fd, static_cast<char*>(buffer), count, flags, address, addressLength));
}

jint JVM_Timeout(jint fd, jint millis) {
    TRACE_FUNCTION(JVM_Timeout, fd, millis);
    return traced(sysTimeout(fd, millis));
}
