// Named mutexes and shared memory, for the machines of a set that run in several processes.
#pragma once

#include "vhal.h"

namespace host {

void fillSharingEntries(VhalBlock& block);

}  // namespace host
