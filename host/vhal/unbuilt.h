// Operations of features that this library does not have yet. Each ends the process with a message.
#pragma once

#include "vhal.h"

namespace host {

void fillUnbuiltEntries(VhalBlock& block);

}  // namespace host
