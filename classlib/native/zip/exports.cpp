// The two faces of the archive reader: functions for the machine's boot loader, and the natives of sun.misc.Archive.
#include "common/text.h"
#include "zip/archive.h"

using zip::Archive;
using zip::Entry;
using zip::Problem;

extern "C" JNIEXPORT Archive* JNICALL ZIP_Open(const char* path, Problem* message) {
    Problem problem;
    Archive* archive = Archive::open(path, problem);
    if (message) *message = problem;
    return archive;
}

// The machine calls this without a lock, and never hands an entry back.
extern "C" JNIEXPORT const Entry* JNICALL ZIP_FindEntry(Archive* archive, const char* name, jint* size,
                                                        jint* nameLength) {
    const Entry* entry = archive->find(name);
    if (entry && size) *size = entry->size;
    if (entry && nameLength) *nameLength = entry->nameLength;
    return entry;
}

extern "C" JNIEXPORT jint JNICALL ZIP_ReadEntry(Archive* archive, const Entry* entry, uint8_t* buffer, const char*) {
    return archive->read(*entry, buffer) == nullptr;
}

namespace {

const Entry* findEntry(jlong handle, const PlatformText& name) {
    return name ? fromHandle<Archive>(handle)->find({name.get(), name.length()}) : nullptr;
}

// The entry's data, or null with a ZipException that names the entry.
jbyteArray readData(JNIEnv* env, jlong handle, const Entry& entry) {
    jbyteArray array = env->NewByteArray(entry.size);
    jbyte* bytes = array ? env->GetByteArrayElements(array, nullptr) : nullptr;
    if (!bytes) return nullptr;
    Problem problem = fromHandle<Archive>(handle)->read(entry, reinterpret_cast<uint8_t*>(bytes));
    env->ReleaseByteArrayElements(array, bytes, 0);
    std::string_view name = entry.name();
    if (problem) {
        raiseFormatted(env, "java/util/zip/ZipException", "%.*s: %s", static_cast<int>(name.size()), name.data(),
                       problem);
    }
    return problem ? nullptr : array;
}

}  // namespace

// For a zip file, a file that is there but holds no archive is given as such, and the path is left to the caller.
NATIVE(jlong, sun_misc_Archive, open)(JNIEnv* env, jclass, jstring path, jboolean forZipFile) {
    PlatformText text(env, path);
    if (!text) return 0;
    Problem problem;
    Archive* archive = Archive::open(text.asName(), problem);
    if (archive) return toHandle(archive);
    if (!forZipFile) {
        raiseFormatted(env, "java/io/IOException", "%s: %s", text.get(), problem);
    } else {
        bool damaged = problem == zip::kNoArchive || problem == zip::kBadDirectory;
        raiseException(env, "java/util/zip/ZipException", damaged ? "error in opening zip file" : problem);
    }
    return 0;
}

NATIVE(jboolean, sun_misc_Archive, hasEntry)(JNIEnv* env, jclass, jlong handle, jstring name) {
    return findEntry(handle, PlatformText(env, name)) != nullptr;
}

NATIVE(jbyteArray, sun_misc_Archive, readEntry)(JNIEnv* env, jclass, jlong handle, jstring name) {
    const Entry* entry = findEntry(handle, PlatformText(env, name));
    return entry ? readData(env, handle, *entry) : nullptr;
}

// The entry at a place in the directory, or null past its end.
NATIVE(jbyteArray, sun_misc_Archive, readEntryAt)(JNIEnv* env, jclass, jlong handle, jint index) {
    std::span<const Entry* const> entries = fromHandle<Archive>(handle)->entries();
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return readData(env, handle, *entries[index]);
}

NATIVE(jbyteArray, sun_misc_Archive, directory)(JNIEnv* env, jclass, jlong handle) {
    std::span<const uint8_t> records = fromHandle<Archive>(handle)->directory();
    jbyteArray array = env->NewByteArray(records.size());
    if (array) env->SetByteArrayRegion(array, 0, records.size(), reinterpret_cast<const jbyte*>(records.data()));
    return array;
}

NATIVE(void, sun_misc_Archive, release)(JNIEnv*, jclass, jlong handle) { fromHandle<Archive>(handle)->close(); }
