// The socket table.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>

#include "kernel.h"
#include "tables.h"

namespace host {
namespace {

socklen_t* asSocketLength(int* length) { return reinterpret_cast<socklen_t*>(length); }

// A negative time waits for ever. Interruptions do not lengthen the wait.
int pollOne(int fd, short events, long milliseconds) {
    const int64_t end = readClock(CLOCK_MONOTONIC) + milliseconds * kNanosPerMilli;
    return retryIfInterrupted([&] {
        const int64_t left = std::max<int64_t>(end - readClock(CLOCK_MONOTONIC), 0);
        pollfd request{.fd = fd, .events = events};
        return poll(&request, 1,
                    milliseconds < 0 ? -1 : static_cast<int>((left + kNanosPerMilli - 1) / kNanosPerMilli));
    });
}

// An interrupted connect goes on in the background and cannot simply be called again.
int sysConnect(int fd, const sockaddr* address, int length) {
    if (connect(fd, address, length) == 0) return 0;
    if (errno != EINTR || pollOne(fd, POLLOUT, -1) < 0) return -1;
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return -1;
    errno = error;
    return error == 0 ? 0 : -1;
}

int sysAccept(int fd, sockaddr* address, int* length) {
    return retryIfInterrupted([&] { return accept4(fd, address, asSocketLength(length), SOCK_CLOEXEC); });
}

int sysSendTo(int fd, const char* buffer, int count, int flags, const sockaddr* address, int length) {
    return retryIfInterrupted([&] { return sendto(fd, buffer, count, flags | MSG_NOSIGNAL, address, length); });
}

int sysRecvFrom(int fd, char* buffer, int count, int flags, sockaddr* address, int* length) {
    return retryIfInterrupted([&] { return recvfrom(fd, buffer, count, flags, address, asSocketLength(length)); });
}

int sysSend(int fd, const char* buffer, int count, int flags) {
    return sysSendTo(fd, buffer, count, flags, nullptr, 0);
}

int sysRecv(int fd, char* buffer, int count, int flags) {
    return sysRecvFrom(fd, buffer, count, flags, nullptr, nullptr);
}

}  // namespace

HpiSocketTable socketTable = {
    .sysSocketClose = [](int fd) { return fileTable.sysClose(fd); },
    .sysSocketAvailable = [](int fd, int* count) -> int { return ioctl(fd, FIONREAD, count) == 0; },
    .sysConnect = sysConnect,
    .sysAccept = sysAccept,
    .sysSendTo = sysSendTo,
    .sysRecvFrom = sysRecvFrom,
    .sysListen = [](int fd, int backlog) { return listen(fd, backlog); },
    .sysRecv = sysRecv,
    .sysSend = sysSend,
    .sysTimeout = [](int fd, long milliseconds) { return pollOne(fd, POLLIN, milliseconds); },
    .sysSocket = [](int domain, int type, int protocol) { return socket(domain, type | SOCK_CLOEXEC, protocol); },
};

}  // namespace host
