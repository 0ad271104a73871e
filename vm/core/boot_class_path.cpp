// The boot class path: -Xbootclasspath/p:, the endorsed archives, the installation's own additions, the built-in
// archives or -Xbootclasspath:, and -Xbootclasspath/a:, in this order.

#include <cerrno>

#include "creation.h"
#include "operating_system.h"

using namespace ci;

char* init_sysclasspath = nullptr;

namespace {

constexpr size_t kMaxEndorsedArchives = 255;

bool isArchiveName(std::string_view name) {
    constexpr size_t kSuffixLength = 4;
    if (name.size() <= kSuffixLength) return false;
    const std::string_view suffix = name.substr(name.size() - kSuffixLength);
    return equalsIgnoringCase(suffix, ".jar") || equalsIgnoringCase(suffix, ".zip");
}

// Appends every archive of the directories, each followed by a separator.
bool ciListArchives(HostText& path, std::string_view directories) {
    size_t count = 0;
    while (!directories.empty()) {
        HostText directory;
        directory << takeUntil(directories, kPathSeparator);
        if (!directory.empty() && !directory.view().ends_with(kFileSeparator)) directory << kFileSeparator;
        if (directory.failed()) return false;
        DirectoryListing files(directory.chars());
        for (size_t i = 0; i < files.size() && count < kMaxEndorsedArchives; i++) {
            if (!isArchiveName(files[i])) continue;
            path << directory.view() << files[i] << kPathSeparator;
            count++;
        }
    }
    return true;
}

// The lines are joined as they are, so each carries its own separators.
void appendUncommentedLines(HostText& text, FILE* file) {
    bool atLineStart = true;
    bool inComment = false;
    for (int character; (character = getc(file)) != EOF;) {
        if (atLineStart) inComment = character == '#';
        atLineStart = character == '\n';
        if (!inComment && character != '\n' && character != '\r') text << static_cast<char>(character);
    }
}

int ciReadBootclassPathFile(HostText& middle) {
    HostPtr<char> path(
        concatenate(ciGetSystemInfo()->javaHome, kFileSeparator, "lib", kFileSeparator, "bootclass.path"));
    if (!path) return JNI_ENOMEM;
    FILE* file = openTextFile(path.get());
    if (!file && errno == ENOENT) {
        printVerbose("Information - did not find [%s}\n..continuing...\n", path.get());
        return JNI_OK;
    }
    if (!file) {
        printVerbose("Error - problem reading from [%s]\n", path.get());
        return JNI_ERR;
    }
    ScopeExit closeFile([&] { fclose(file); });

    printVerbose("Parsing [%s}\n", path.get());
    appendUncommentedLines(middle, file);
    if (feof(file)) return JNI_OK;
    printVerbose("Error while reading [%s}\n", path.get());
    return JNI_ERR;
}

int findMiddlePiece() {
    HostText middle;
    if (const char* property = ciPropertyValue("kyx.jvm.bootclasspath")) {
        middle << property;
    } else if (int status = ciReadBootclassPathFile(middle)) {
        return status;
    }
    // A separator too many would make an empty element, which stands for the current directory.
    if (!middle.empty() && !middle.view().ends_with(kPathSeparator)) middle << kPathSeparator;
    bootClassPathMiddle = middle.release();
    return bootClassPathMiddle ? JNI_OK : JNI_ENOMEM;
}

}  // namespace

void ci::forgetBootClassPathPieces() {
    for (char** piece : {&bootClassPathPrepend, &bootClassPathMiddle, &bootClassPathReplace, &bootClassPathAppend}) {
        HostMemory::release(std::exchange(*piece, nullptr));
    }
}

int BuildInitSysclasspath(JvmInstance*) {
    TRACE_CALL(BuildInitSysclasspath);
    printVerbose("Enter BuildInitSysclasspath with init_sysclasspath =\n[%s]\n", init_sysclasspath);
    if (int status = findMiddlePiece()) return status;

    HostText path;
    path << bootClassPathPrepend;
    const char* endorsedDirs = ciPropertyValue("java.endorsed.dirs");
    if (!ciListArchives(path, endorsedDirs ? endorsedDirs : ciGetSystemInfo()->endorsedDirs)) return JNI_ENOMEM;
    path << bootClassPathMiddle << (isEmpty(bootClassPathReplace) ? init_sysclasspath : bootClassPathReplace)
         << bootClassPathAppend;
    char* complete = path.release();
    if (!complete) return JNI_ENOMEM;

    init_sysclasspath = complete;
    printVerbose("Exit BuildInitSysclasspath with init_sysclasspath =\n[%s]\n", init_sysclasspath);
    return JNI_OK;
}
