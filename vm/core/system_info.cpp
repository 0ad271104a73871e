// Where the machine is installed. All of this runs before the host tables exist.
#include "core/environment.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

// Relative to the home's lib directory. An entry may hold one "*".
constexpr std::string_view kBuiltInBootArchives[] = {"core.jar", "kyx*.jar"};
constexpr size_t kMaxBootArchives = 255;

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

// Visits the entry itself, or every file that matches it if it holds a "*".
template <typename Visitor>
void ciExpandWildcardPath(std::string_view entry, const DirectoryListing& files, Visitor visit) {
    if (entry.find('*') == std::string_view::npos) return visit(entry);
    for (size_t i = 0; i < files.size(); i++) {
        if (matchesWildcard(files[i], entry)) visit(files[i]);
    }
}

char* buildDefaultBootClassPath(const char* home) {
    PlatformText directory;
    directory << home << kFileSeparator << "lib" << kFileSeparator;
    DirectoryListing files(directory.chars());

    PlatformText path;
    size_t count = 0;
    for (std::string_view entry : kBuiltInBootArchives) {
        ciExpandWildcardPath(entry, files, [&](std::string_view name) {
            if (count == kMaxBootArchives) return;
            if (count++ > 0) path << kPathSeparator;
            path << directory.view() << name;
        });
    }
    return directory.failed() ? nullptr : path.release();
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
