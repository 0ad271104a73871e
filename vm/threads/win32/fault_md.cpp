#include <io.h>
#include <windows.h>

#include <cstring>

#include "../fault_md.h"
#include "core/print.h"

// On Windows a fault comes with the system's exception record and context; a signal from the console with neither.
void xmWriteFatalSignalLine(int signal, void* info, void* context) {
    const auto* record = static_cast<const EXCEPTION_RECORD*>(info);
    char line[160];
    if (record != nullptr && context != nullptr) {
        const DWORD instruction = static_cast<const CONTEXT*>(context)->Eip;
        const ULONG_PTR address = record->NumberParameters >= 2 ? record->ExceptionInformation[1] : 0;
        jio_snprintf(line, sizeof line, "Fatal signal %d (exception 0x%08lX) at instruction 0x%p, address 0x%p", signal,
                     record->ExceptionCode, reinterpret_cast<void*>(instruction), reinterpret_cast<void*>(address));
    } else {
        jio_snprintf(line, sizeof line, "Fatal signal %d, raised in the process", signal);
    }
    const size_t length = std::strlen(line);
    line[length] = '\n';
    _write(2, line, static_cast<unsigned>(length + 1));
}
