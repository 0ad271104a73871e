// What diagnostics itself needs of the platform before the host libraries are loaded, on Linux and on Windows.

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "diagnostics_state.h"
#include "platform/platform.h"
#include "platform/wide_text.h"
#include "support/basics.h"

void dgWriteError(const char* format, ...) {
    char text[kMaxPathLength + 100];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof(text), format, values);
    va_end(values);
    const int callersError = errno;
#ifdef _WIN32
    _write(2, text, static_cast<unsigned>(std::strlen(text)));
#else
    while (write(STDERR_FILENO, text, std::strlen(text)) < 0 && errno == EINTR) {
    }
#endif
    errno = callersError;
}

#ifdef _WIN32
char** dgProcessEnvironment() { return _environ; }
#else
char** dgProcessEnvironment() { return environ; }
#endif

FileReading dgReadFile(const char* path, char** contents, size_t* length) {
    ZtThread thread = ztCurrentThread();
    int file = ztClient.fileOpen(thread, path, O_RDONLY | O_CLOEXEC, 0);
    if (file < 0) return FileReading::CannotOpen;
    ScopeExit closeFile([&] { ztClient.fileClose(thread, file); });

    int64_t size;
    if (ztClient.fileSize(thread, file, &size) != 0 || size >= INT32_MAX) return FileReading::NoSize;
    *length = static_cast<size_t>(size);
    *contents = static_cast<char*>(ztClient.memAlloc(thread, *length + 1));
    if (!*contents) return FileReading::NoMemory;
    (*contents)[*length] = '\0';
    return ztClient.fileRead(thread, file, *contents, *length) == size ? FileReading::Done : FileReading::CannotRead;
}

int LoadTRX() {
    DG_DEBUG("ZT Client - LoadTRX entered");
    char path[kMaxPathLength];
    std::snprintf(path, sizeof(path), "%s%c%strx%s", dgData.libraryDirectory, kFileSeparator, kLibraryPrefix,
                  kLibrarySuffix);
    auto fail = [&](const char* complaint) {
        dgWriteError("%s %s\n", complaint, path);
        return JNI_ERR;
    };
#ifdef _WIN32
    const std::wstring widePath = wideText(path);
    if (GetFileAttributesW(widePath.c_str()) == INVALID_FILE_ATTRIBUTES) return fail("Unable to find TRX, path used");
    HMODULE library = LoadLibraryW(widePath.c_str());
    if (!library) return fail("Error loading:");
    auto onLoad =
        reinterpret_cast<decltype(&TRX_OnLoad)>(reinterpret_cast<void*>(GetProcAddress(library, "TRX_OnLoad")));
#else
    if (access(path, F_OK) != 0) return fail("Unable to find TRX, path used");
    void* library = dlopen(path, RTLD_NOW);
    if (!library) return fail("Error loading:");
    auto onLoad = reinterpret_cast<decltype(&TRX_OnLoad)>(dlsym(library, "TRX_OnLoad"));
#endif
    if (!onLoad) return fail("TRX_OnLoad entrypoint not found in:");

    if (int status = onLoad(&ztClient, &ztInterface.server)) {
        dgWriteError("TRX_OnLoad returned error code %d\n", status);
        return status;
    }
    const TraceTableHeader& server = ztServer().header;
    if (server.version != ztClient.header.version || server.modification != ztClient.header.modification) {
        return JNI_EVERSION;
    }
    initDate_1_1_70();
    initProcessorInfo();
    DG_DEBUG("ZT Client - loadTRX successsful");
    return JNI_OK;
}
