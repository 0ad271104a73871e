// What the lock order's check keeps besides the entries: the monitors that a thread has given up for a while.
#pragma once

#include "platform/host.h"

// While a thread has lent a monitor out (`SystemLockReleased`), it may take it back in any order.
void noteLockLent(sys_mon_t* monitor, bool lent);
