// Named mutexes and shared memory, for the machines of a set that run in several processes. Each system has its own,
// behind the entries of the block that vhInit fills.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

int createNamedMutex(const char* name);  // a handle, or 0
int openNamedMutex(const char* name);
int closeNamedMutex(const char* name, int handle);
int obtainNamedMutex(int handle, int wait);
int releaseNamedMutex(int handle);
int queryNamedMutex(int handle);

void* createSharedMemory(size_t bytes, uint32_t key, uint32_t* token, size_t* obtained);
void* openSharedMemory(uint32_t token);
size_t sharedMemorySize(const void* segment);

}  // namespace host
