#pragma once

// Writes one line about a fatal signal on standard error, without any lock.
void xmWriteFatalSignalLine(int signal, void* info, void* context);
