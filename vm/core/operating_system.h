// What the core asks of the operating system directly, mostly because it is needed before the host tables exist.
#pragma once

#include <cstdio>

#include "platform/platform.h"
#include "text.h"

struct dirent;

namespace ci {

// The full paths of the machine's library and of the running program. A path that cannot be found stays empty.
void findMachineLibrary(PlatformText& path);
// Eight hex digits that tell this build of the machine's library from any other, or "" when the linker left no mark.
struct BuildStamp {
    char text[9];
};
BuildStamp machineBuildStamp();
void findLauncher(PlatformText& path);

// Appends the directories in which the system looks for libraries, each after a path separator.
void appendSystemLibraryPath(PlatformText& path);

bool fileExists(const char* path);
bool fileIsReadable(const char* path);
// A text file, for reading; null with errno set when it cannot be opened.
FILE* openTextFile(const char* path);

// The system's own library loader.
void* loadPlatformLibrary(const char* path);
void* findPlatformSymbol(void* library, const char* name);
const char* lastLoaderError();

// A look-up also searches a library's dependencies. This tells whether what it found lies in the library itself.
bool libraryContains(void* library, const void* symbol);

bool setEnvironmentVariable(const char* name, const char* value);

// Writes without taking any lock of the C library.
void writeUnbuffered(FILE* stream, std::string_view text);

// The names in a directory, sorted. One that cannot be read has none.
class DirectoryListing : NonCopyable {
public:
    explicit DirectoryListing(const char* path);
    ~DirectoryListing();

    size_t size() const { return count_; }
    std::string_view operator[](size_t index) const;

private:
#ifdef _WIN32
    char** names_ = nullptr;  // in UTF-8, as the system's wide names are converted
#else
    dirent** entries_ = nullptr;
#endif
    size_t count_ = 0;
};

}  // namespace ci

// The ISO codes of the user's language and country; either may be empty.
struct MessageLocale {
    char language[4];
    char country[4];
};
MessageLocale ciMsgGetLocale();

void ciMsgWriteConsole(FILE* stream, std::u16string_view text);
