// The file table's whole transfers (file_transfers.cpp), over each system's single ones (files.cpp, win32/files.cpp).
#pragma once

namespace host {

// As the system's read and write: the bytes moved, 0 at the end, or -1.
int readSome(int fd, void* buffer, unsigned count);
int writeSome(int fd, const void* buffer, unsigned count);
bool isRegularFile(int fd);

int sysRead(int fd, void* buffer, unsigned count);
int sysWrite(int fd, const void* buffer, unsigned count);

}  // namespace host
