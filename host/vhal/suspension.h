#pragma once

#include "thread.h"

namespace host {

bool installSuspensionHandler();
// For every thread that comes to the host: it may have inherited a mask that would make it impossible to stop.
void unblockHostSignals();

// For a thread that is not yet in the list.
void holdUntilResumed(sys_thread_t* thread);
// These two under the list's lock: for a thread that joins the list, and for one that will never run again.
void holdIfWorldIsStopped(sys_thread_t* thread);
void retire(sys_thread_t* self);

void waitWhileHeld(sys_thread_t* self);

// futexWait during which the thread counts as stopped, should anybody ask. It does not return while that lasts.
bool sleepWhileEqual(sys_thread_t* self, Futex& word, uint32_t expected, const Deadline& deadline = {});

// By sysThreadSuspend or since its creation, as against by a stop of the world.
bool isSuspendedSingly(const sys_thread_t* thread);

int sysThreadSuspend(sys_thread_t* thread);
int sysThreadResume(sys_thread_t* thread);
int sysThreadSuspendAll();
void sysThreadResumeAll();

int sysThreadIsWalkable(sys_thread_t* thread);
void* sysThreadStackPointer(sys_thread_t* thread);
const uintptr_t* sysThreadRegs(sys_thread_t* thread, int* count);
int sysThreadStackRanges(sys_thread_t* thread, SysStackRange* ranges, int* count);

}  // namespace host
