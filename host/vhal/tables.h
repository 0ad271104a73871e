// The seven tables of the porting interface, each defined beside its operations, and the machine's call-backs.
#pragma once

#include "hpi.h"

namespace host {

extern HpiMemoryTable memoryTable;
extern HpiLibraryTable libraryTable;
extern HpiSystemTable systemTable;
extern HpiThreadTable threadTable;
extern HpiExceptionTable exceptionTable;
extern HpiFileTable fileTable;
extern HpiSocketTable socketTable;

extern HpiCallbacks machine;

}  // namespace host
