/*
 * Turns the boot class path into a null-terminated array of entries and finds classes by walking
 * it in order, where the first entry that yields a class wins. Bytes from a file or an archive
 * member go through defineOnce, and finishLoading then records the package and links the class.
 * Archives are reached through function pointers in clData, so clLoadZipLibrary must have bound
 * them before a path that names an archive is opened or searched.
 */
#include "boot/boot_path.h"

#include "loaders/loaders.h"
#include "parser/parser.h"
#include "platform/platform.h"
#include "support/host_memory.h"

namespace {

constexpr size_t kMaxEntryNameSize = 260;

// The result converts to both false and a null pointer, so callers of either kind raise and fail
// in one statement.
Raised raiseIOException(ExecEnv* ee, const char* message) {
    return clRaise(ee, "java/io/IOException", message, jvm.cl.classes.ioException);
}

// False when the joined text does not fit.
bool clMakePathName(char* buffer, size_t size, const char* first, char separator, const char* second) {
    size_t firstLength = std::strlen(first);
    size_t secondLength = std::strlen(second);
    // The 2 is for the separator and the closing null. "java/lang/Object" and "class" need 16 + 5
    // + 2 = 23 bytes, so a buffer of 260 takes class names of up to 253 characters.
    if (size < firstLength + secondLength + 2) return false;
    std::memcpy(buffer, first, firstLength);
    buffer[firstLength] = separator;
    std::memcpy(buffer + firstLength + 1, second, secondLength + 1);
    return true;
}

// ---- Opening the path ----

bool clCanonicalizePath(ExecEnv* ee, const char* path, char (&canonical)[kMaxPathLength]) {
    TRACE_CALL(clCanonicalizePath, path);
    // The conversion works on a copy, because the entry keeps the caller's text as its path. If
    // the copy fails, the result is false with nothing raised here, unlike the bad pathname below.
    HostPtr<char> native(sysStrdup(path));
    if (!native) return false;
    if (clData.canonicalize(sysNativePath(native.get()), canonical, sizeof(canonical)) >= 0) return true;
    return raiseIOException(ee, "Bad pathname");
}

void* openArchive(const char* canonicalPath) {
    auto started = sysGetMilliTicks();
    char* message = nullptr;
    void* archive = clData.zipOpen(canonicalPath, &message);
    if (vmOptions.verboseClass) {
        jio_fprintf(stderr, "[Opened %s in %u ms]\n", canonicalPath, static_cast<unsigned>(sysGetMilliTicks() - started));
    }
    return archive;
}

// An element that is of no use is skipped; false means that start-up cannot go on.
bool addEntry(ExecEnv* ee, HostVector<ClassPathEntry*>& entries, const char* path) {
    ClassPathEntry found{ClassPathEntryKind::Directory, nullptr, path};
    int type = sysFileType(path);
    if (type == kSysFileRegular) {
        char canonical[kMaxPathLength];
        if (!clCanonicalizePath(ee, path, canonical)) return false;
        found = {ClassPathEntryKind::Archive, openArchive(canonical), path};
        // An archive that does not open is passed over like a missing element; a path that cannot
        // be made canonical does stop start-up.
        if (!found.archive) return true;
    } else if (type != kSysFileDirectory) {
        return true;
    }

    HostPtr<ClassPathEntry> entry = HostPtr<ClassPathEntry>::zeroed();
    // The block stays owned by the local pointer until the push has worked, so a failed push still
    // frees it.
    if (!entry || !entries.push(entry.get())) return false;
    *entry.release() = found;
    return true;
}

// ---- Reading classes ----

// Another thread may have defined the class since the caller last looked.
ClassBlock* defineOnce(ExecEnv* ee, const char* name, std::span<const uint8_t> bytes, const char* source) {
    // Look-up and definition share one lock, so two threads that read the same class cannot both
    // define it; the later one drops its bytes and gets the known class. clLoadClassFromArchive
    // already holds this lock when it calls, so it must allow nesting.
    LoaderLock lock(ee, nullptr);
    if (ClassBlock* known = clLookupLoaderCache(ee, name, nullptr, clData.bootShadow, nullptr)) return known;
    return clDefineClassFromBytes(ee, {.bytes = bytes, .shadow = clData.bootShadow, .expectedName = name, .source = source});
}

// A request for 0 bytes asks for 1, since malloc may answer 0 with null, which callers would take
// for a lack of memory.
HostPtr<uint8_t> allocateBytes(size_t size) { return HostPtr(static_cast<uint8_t*>(sysMalloc(size ? size : 1))); }

// Empty when there is no such class file, or with an exception pending.
HostPtr<uint8_t> readFile(ExecEnv* ee, const char* path, size_t& size) {
    int file = sysOpen(path, kOpenForReading, 0);
    if (file < 0) return {};
    ScopeExit closeFile([&] { sysClose(file); });

    int64_t fileSize = 0;
    // A file whose size cannot be had, or is above 4294967295, counts as absent, and the search
    // goes on to the next entry.
    if (sysFileSizeFD(file, &fileSize) != 0 || fileSize > UINT32_MAX) return {};
    size = static_cast<size_t>(fileSize);
    HostPtr<uint8_t> bytes = allocateBytes(size);
    if (!bytes) {
        clRaiseOutOfMemory(ee, "JVMCL009:OutOfMemoryError, sysMalloc for loading classes (file) failed");
    } else if (sysRead(file, bytes.get(), size) != fileSize) {
        // A short read is a failure too. The buffer is dropped so that the caller sees an empty
        // result and does not define a class from partial bytes.
        raiseIOException(ee, path);
        bytes.reset();
    }
    return bytes;
}

ClassBlock* clLoadClassFromDirectory(ExecEnv* ee, const char* name, const char* path, const char* directory) {
    TRACE_CALL(clLoadClassFromDirectory, name, directory);
    size_t size = 0;
    HostPtr<uint8_t> bytes = readFile(ee, path, size);
    return bytes ? defineOnce(ee, name, {bytes.get(), size}, path) : nullptr;
}

ClassBlock* clLoadClassFromArchive(ExecEnv* ee, const char* name, char* fileName, const ClassPathEntry& entry) {
    TRACE_CALL(clLoadClassFromArchive, name, entry.path);
    jint size = 0;
    jint nameLength = 0;
    void* member = clData.zipFindEntry(entry.archive, fileName, &size, &nameLength);
    if (!member) return nullptr;
    HostPtr<uint8_t> bytes = allocateBytes(static_cast<size_t>(size));
    if (!bytes) return clRaiseOutOfMemory(ee, "JVMCL010:OutOfMemoryError, sysMalloc for loading classes (zip) failed");

    LoaderLock lock(ee, nullptr);
    if (!clData.zipReadEntry(entry.archive, member, bytes.get(), fileName)) return raiseIOException(ee, fileName);
    // The source given for an archive class is the archive's path, whereas a directory class gets
    // the path of its own file.
    return defineOnce(ee, name, {bytes.get(), static_cast<size_t>(size)}, entry.path);
}

// Runs after the loader lock is released, and perhaps for a class that another thread defined, so
// its steps must bear repeating. A class without a package passes as known and gets no record.
ClassBlock* finishLoading(ExecEnv* ee, ClassBlock* clazz, const ClassPathEntry& entry) {
    if (!clIsBootPackageKnown(clazz->packageName) && !putPackage(ee, clazz->packageName, entry.path)) {
        return clRaiseOutOfMemory(ee, "JVMCL011:OutOfMemoryError, putPackage for loading classes (zip) failed");
    }
    clazz->addFlags(ClassBlock::kSystemClass);
    return clEnsureLinked(ee, clazz);
}

// Never inlined, so that its buffers are off the stack before the superclass is loaded. A directory whose file path
// would not fit ends the search: a later entry must not stand in for a class that this one may hold.
[[gnu::noinline]] ClassBlock* searchEntries(ExecEnv* ee, const char* name, const ClassPathEntry*& found) {
    char fileName[kMaxEntryNameSize];
    // Array names such as "[I" have no class file and are turned away with no exception, as are
    // names that do not fit. The separator is a dot here, so "java/lang/Object" becomes
    // "java/lang/Object.class".
    if (name[0] == '/' || name[0] == '[' || !clMakePathName(fileName, sizeof(fileName), name, '.', "class")) {
        return nullptr;
    }
    char path[kMaxPathLength];
    // A pending exception ends the walk, so that a failure in one entry is not hidden by a class
    // from a later one.
    for (ClassPathEntry** place = clData.bootClassPath; *place && !ee->exceptionPending; place++) {
        const ClassPathEntry& entry = **place;
        ClassBlock* clazz = nullptr;
        if (entry.kind == ClassPathEntryKind::Archive) {
            clazz = clLoadClassFromArchive(ee, name, fileName, entry);
        } else if (clMakePathName(path, sizeof(path), entry.path, kFileSeparator, fileName)) {
            clazz = clLoadClassFromDirectory(ee, name, sysNativePath(path), entry.path);
        } else {
            return nullptr;
        }
        if (clazz) {
            // Set only together with a class, so the caller may dereference it only when the
            // result is not null.
            found = &entry;
            return clazz;
        }
    }
    return nullptr;
}

// The signature is deduced from the field that receives the address, so the field's type must
// match the library's function.
template <typename Function>
bool bind(void* library, const char* symbol, Function*& function) {
    function = reinterpret_cast<Function*>(sysFindLibraryEntry(library, symbol));
    return function != nullptr;
}

}  // namespace

bool clLoadZipLibrary(ExecEnv*) {
    TRACE_CALL(clLoadZipLibrary);
    void* library = ciLoadSystemLibrary("zip");
    if (!library) return false;
    if (bind(library, "ZIP_Open", clData.zipOpen) && bind(library, "ZIP_FindEntry", clData.zipFindEntry)
        && bind(library, "ZIP_ReadEntry", clData.zipReadEntry)) {
        return true;
    }
    jio_fprintf(stderr, "Corrupted ZIP library\n");
    return false;
}

bool clOpenBootClassPath(ExecEnv* ee, const char* path) {
    TRACE_CALL(clOpenBootClassPath, path);
    // A second call keeps the first path and ignores its argument.
    if (clData.bootClassPath) return true;
    // The entries point into this copy for the life of the process.
    char* element = path ? sysStrdup(path) : nullptr;
    if (!element) return false;

    HostVector<ClassPathEntry*> entries;
    // With ':' as the separator, "a.jar::lib" gives "a.jar", "." and "lib", while a separator at
    // the very end adds nothing.
    while (*element != '\0') {
        char* end = element + std::strcspn(element, kPathSeparatorText);
        // Worked out before the separator is overwritten; afterwards each element would look like
        // the last.
        char* next = *end == '\0' ? end : end + 1;
        *end = '\0';
        if (!addEntry(ee, entries, element == end ? "." : element)) return false;
        element = next;
    }
    if (!entries.push(nullptr)) return false;
    // Published only when complete, so a failure part way leaves the field null.
    clData.bootClassPath = entries.release();
    return true;
}

ClassBlock* clLoadClassFromBootPath(ExecEnv* ee, const char* name) {
    TRACE_CALL(clLoadClassFromBootPath, name);
    const ClassPathEntry* entry = nullptr;
    ClassBlock* clazz = searchEntries(ee, name, entry);
    return clazz ? finishLoading(ee, clazz, *entry) : nullptr;
}
