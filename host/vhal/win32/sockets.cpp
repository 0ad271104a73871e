// The socket table on Windows. The machine's socket descriptors are the system's socket handles, which fit its ints.
#include <winsock2.h>

#include <algorithm>

#include "../kernel.h"
#include "../tables.h"

namespace host {
namespace {

// Going through unsigned keeps the descriptor's bits without sign extension, so -1 becomes
// 0xFFFFFFFF, which is INVALID_SOCKET where SOCKET has 32 bits.
SOCKET asSocket(int fd) { return static_cast<SOCKET>(static_cast<unsigned>(fd)); }

// Results as on other systems: -1 with the reason in errno.
int checked(int result) {
    // Winsock keeps its error apart from errno. The code is stored untranslated: a refused
    // connection leaves WSAECONNREFUSED, 10061, here.
    if (result == SOCKET_ERROR) errno = WSAGetLastError();
    return result;
}

// Gives 0 when the time runs out, 1 when the socket has something to report and -1 on failure. As
// revents is dropped, 1 may also mean an error or a hang-up, which the next call on the socket
// shows. Any negative time waits without limit.
int pollOne(int fd, short events, long milliseconds) {
    WSAPOLLFD request{.fd = asSocket(fd), .events = events, .revents = 0};
    return checked(WSAPoll(&request, 1, milliseconds < 0 ? -1 : static_cast<int>(milliseconds)));
}

bool startSockets() {
    // The static runs WSAStartup once, even with several threads arriving together, and a failure
    // is remembered too.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

int sysSocket(int domain, int type, int protocol) {
    if (!startSockets()) return -1;
    // A child process that inherited the handle would keep the connection or port open after it is
    // closed here.
    const SOCKET fd = WSASocketW(domain, type, protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (fd == INVALID_SOCKET) {
        errno = WSAGetLastError();
        return -1;
    }
    return static_cast<int>(fd);
}

int sysAccept(int fd, sockaddr* address, int* length) {
    const SOCKET accepted = accept(asSocket(fd), address, length);
    if (accepted == INVALID_SOCKET) {
        errno = WSAGetLastError();
        return -1;
    }
    return static_cast<int>(accepted);
}

// Unlike the calls that go through checked(), this answers 1 for success and 0 for failure, with
// the count then 0 and errno untouched.
int sysAvailable(int fd, int* count) {
    u_long queued = 0;
    const bool known = ioctlsocket(asSocket(fd), FIONREAD, &queued) == 0;
    *count = static_cast<int>(queued);
    return known;
}

}  // namespace

HpiSocketTable socketTable = {
    .sysSocketClose = [](int fd) { return checked(closesocket(asSocket(fd))); },
    .sysSocketAvailable = sysAvailable,
    .sysConnect = [](int fd, const sockaddr* address,
                     int length) { return checked(connect(asSocket(fd), address, length)); },
    .sysAccept = sysAccept,
    .sysSendTo = [](int fd, const char* buffer, int count, int flags, const sockaddr* address,
                    int length) { return checked(sendto(asSocket(fd), buffer, count, flags, address, length)); },
    .sysRecvFrom = [](int fd, char* buffer, int count, int flags, sockaddr* address,
                      int* length) { return checked(recvfrom(asSocket(fd), buffer, count, flags, address, length)); },
    .sysListen = [](int fd, int backlog) { return checked(listen(asSocket(fd), backlog)); },
    .sysRecv = [](int fd, char* buffer, int count,
                  int flags) { return checked(recv(asSocket(fd), buffer, count, flags)); },
    .sysSend = [](int fd, const char* buffer, int count,
                  int flags) { return checked(send(asSocket(fd), buffer, count, flags)); },
    .sysTimeout = [](int fd, long milliseconds) { return pollOne(fd, POLLIN, milliseconds); },
    .sysSocket = sysSocket,
};

}  // namespace host
