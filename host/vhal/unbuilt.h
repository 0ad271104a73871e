// Operations of features that this library does not have yet. Each ends the process with a message.
#pragma once

#include "vhal.h"

namespace host {

int sysDump(int signal, int kind, const char* text);
char* sysDumpFileName(const char* stem, const char* extension, char* buffer, int size);

void fillUnbuiltEntries(VhalBlock& block);

}  // namespace host
