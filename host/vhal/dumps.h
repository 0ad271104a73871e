// The host's share of the dumps (dumps.cpp).
#pragma once

#include "vhal.h"

namespace host {

// Reads what the dumps need to know later without asking the C library, while nothing is stopped.
void initDumps();

const VhSystemInfo* vhGetSystemInfo();
int processId();

int sysDump(int signal, int kind, const char* text);
char* sysDumpFileName(const char* stem, const char* extension, char* buffer, int size);
void vhDumpSection(int detail, int signal, void* info, void* context, VhLineWriter writeLine, const char* threadText,
                   void* env);
void vhDumpNativeStack(sys_thread_t* thread, const char* threadName, VhLineWriter writeLine, void* env);

}  // namespace host
