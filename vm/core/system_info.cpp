// Where the machine is installed. All of this runs before the host tables exist.
#include <span>

#include "core/environment.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

// Relative to the Java home: the class library's six archives, in their order, then the installation's own. An
// entry may hold one "*".
constexpr std::string_view kBuiltInBootArchives[] = {
    "/lib/core.jar", "/lib/graphics.jar", "/lib/security.jar", "/lib/server.jar", "/lib/xml.jar", "/lib/charsets.jar",
    "/lib/kyx*.jar",
};

// The machine's library is <home>/bin/heirloom/libjvm.so.
constexpr int kLibraryDepthInHome = 3;

SystemInfo systemInfo;

template <typename... Pieces>
char* platformText(const Pieces&... pieces) {
    return concatenate<PlatformText>(pieces...);
}

void removeLastComponent(PlatformText& path) {
    size_t separator = path.view().rfind(kFileSeparator);
    path.truncate(separator == std::string_view::npos ? 0 : separator);
}

void findHome(PlatformText& home) {
    if (const char* chosen = ciEnvironmentValue(EnvironmentVariable::AlternativeHome)) {
        home << chosen;
        return;
    }
    findMachineLibrary(home);
    for (int level = 0; level < kLibraryDepthInHome; level++) removeLastComponent(home);
}

// The text after the "*" must occur for the first time at the end, so "kyx*.jar" does not match "kyx.jar.jar".
bool matchesWildcard(std::string_view name, std::string_view pattern) {
    std::string_view prefix = takeUntil(pattern, '*');
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    return pattern.empty() || (name.ends_with(pattern) && name.find(pattern) == name.size() - pattern.size());
}

// Paths made before the host tables exist, each in the platform's memory.
class PathList : NonCopyable {
public:
    static constexpr size_t kCapacity = 255;

    ~PathList() { clear(); }

    // A path that does not fit is dropped; false only when memory is short.
    bool add(std::string_view directory, std::string_view name) {
        if (count_ == kCapacity) return true;
        char* path = platformText(directory, name);
        if (path) paths_[count_++] = path;
        return path != nullptr;
    }
    void clear() {
        for (size_t i = 0; i < count_; i++) PlatformMemory::release(paths_[i]);
        count_ = 0;
    }
    std::span<char* const> paths() const { return {paths_, count_}; }

private:
    char* paths_[kCapacity];
    size_t count_ = 0;
};

// Each entry begins with a separator and is relative to the home; written with "/", it takes the platform's
// separator. One that holds a "*" stands for every file of its directory that
// matches it, in the order of the listing.
bool ciExpandWildcardPath(PathList& expanded, std::span<const std::string_view> entries, const char* home) {
    for (std::string_view entry : entries) {
        PlatformText relative;
        for (char character : entry) relative << (character == '/' ? kFileSeparator : character);
        if (relative.failed()) return false;
        std::string_view path = relative.view();
        if (path.find('*') == std::string_view::npos) {
            if (!expanded.add(path, {})) return false;
            continue;
        }
        const size_t nameStart = path.rfind(kFileSeparator) + 1;
        const std::string_view directory = path.substr(0, nameStart);
        const std::string_view pattern = path.substr(nameStart);
        PlatformText listed;
        listed << home << directory;
        if (listed.failed()) return false;
        DirectoryListing files(listed.chars());
        for (size_t i = 0; i < files.size(); i++) {
            if (matchesWildcard(files[i], pattern) && !expanded.add(directory, files[i])) return false;
        }
    }
    return true;
}

// The prefix and each path, joined by the path separator; null when memory is short.
char* ciJoinPathList(PathList& entries, const char* prefix, bool freeEntries) {
    PlatformText joined;
    for (const char* path : entries.paths()) {
        if (!joined.empty()) joined << kPathSeparator;
        joined << prefix << path;
    }
    if (freeEntries) entries.clear();
    return joined.release();
}

char* buildDefaultBootClassPath(const char* home) {
    PathList entries;
    return ciExpandWildcardPath(entries, kBuiltInBootArchives, home) ? ciJoinPathList(entries, home, true) : nullptr;
}

char* buildLibraryPath() {
    PlatformText path;
    findLauncher(path);
    removeLastComponent(path);
    appendSystemLibraryPath(path);
    return path.release();
}

bool computeSystemInfo(SystemInfo& info) {
    PlatformText home;
    findHome(home);
    // A diagnostic installation keeps its own libraries in <home>/pd/bin and shares the rest.
    char* binDir = platformText(home.view(), kFileSeparator, "bin");
    if (constexpr char kDiagnostic[] = {kFileSeparator, 'p', 'd', 0}; home.view().ends_with(kDiagnostic)) {
        removeLastComponent(home);
    }
    info.javaHome = home.release();
    if (!info.javaHome) return false;

    info.defaultBootClassPath = buildDefaultBootClassPath(info.javaHome);
    info.libraryPath = buildLibraryPath();
    info.extDirs = platformText(info.javaHome, kFileSeparator, "lib", kFileSeparator, "ext");
    info.endorsedDirs = platformText(info.javaHome, kFileSeparator, "lib", kFileSeparator, "endorsed");
    if (!info.defaultBootClassPath || !info.libraryPath || !info.extDirs || !info.endorsedDirs) return false;
    info.binDir = binDir;  // marks the block as complete
    return binDir != nullptr;
}

}  // namespace

SystemInfo* ciGetSystemInfo() { return systemInfo.binDir || computeSystemInfo(systemInfo) ? &systemInfo : nullptr; }
