// The natives of File. The machine has no exports for attributes and directories, so these call the system.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "common/text.h"
#include "core/canonical_path.h"

namespace {

// As File has them.
enum FileKind : jint { kMissing, kRegular, kDirectory, kOther };
static_assert(R_OK == 4 && W_OK == 2);

constexpr jlong kNanosPerMilli = 1'000'000;
constexpr jlong kMillisPerSecond = 1000;

bool statFile(JNIEnv* env, jstring path, struct stat& status) {
    PlatformText text(env, path);
    return text && stat(text.asName(), &status) == 0;
}

// Runs a system call that answers 0 for success on a path.
template <typename Call>
jboolean succeeds(JNIEnv* env, jstring path, Call call) {
    PlatformText text(env, path);
    return text && call(text.asName()) == 0;
}

void raiseIOException(JNIEnv* env, const PlatformText& path) {
    raiseFormatted(env, "java/io/IOException", "%s (%m)", path.get());
}

int isOrdinaryEntry(const dirent* entry) { return strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0; }

int compareEntries(const dirent** a, const dirent** b) { return strcmp((*a)->d_name, (*b)->d_name); }

jobjectArray namesOf(JNIEnv* env, std::span<dirent*> entries) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray names = stringClass ? env->NewObjectArray(entries.size(), stringClass, nullptr) : nullptr;
    for (size_t i = 0; names && i < entries.size(); i++) {
        jstring name = newString(env, entries[i]->d_name);
        if (!name) return nullptr;
        env->SetObjectArrayElement(names, i, name);
        env->DeleteLocalRef(name);
    }
    return names;
}

// The files to delete at exit, newest first, so that a directory goes after what was put into it.
struct Doomed {
    Doomed* next;
    char path[];
};

Doomed* doomedFiles;

void removeDoomedFiles() {
    for (const Doomed* file = doomedFiles; file; file = file->next) remove(file->path);
}

}  // namespace

NATIVE(jstring, java_io_File, canonicalize)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    if (!text) return nullptr;
    char canonical[PATH_MAX];
    errno = EINVAL;
    if (*text.asName() && Canonicalize(text.get(), canonical, sizeof canonical) == 0) return newString(env, canonical);
    raiseIOException(env, text);
    return nullptr;
}

NATIVE(jint, java_io_File, kindOf)(JNIEnv* env, jclass, jstring path) {
    struct stat status;
    if (!statFile(env, path, status)) return kMissing;
    return S_ISREG(status.st_mode) ? kRegular : S_ISDIR(status.st_mode) ? kDirectory : kOther;
}

NATIVE(jboolean, java_io_File, allows)(JNIEnv* env, jclass, jstring path, jint kind) {
    return succeeds(env, path, [&](const char* name) { return access(name, kind); });
}

NATIVE(jlong, java_io_File, sizeOf)(JNIEnv* env, jclass, jstring path) {
    struct stat status;
    return statFile(env, path, status) ? status.st_size : 0;
}

NATIVE(jlong, java_io_File, modificationTimeOf)(JNIEnv* env, jclass, jstring path) {
    struct stat status;
    if (!statFile(env, path, status)) return 0;
    return status.st_mtim.tv_sec * kMillisPerSecond + status.st_mtim.tv_nsec / kNanosPerMilli;
}

NATIVE(jboolean, java_io_File, setModificationTime)(JNIEnv* env, jclass, jstring path, jlong millis) {
    timespec accessed{.tv_sec = 0, .tv_nsec = UTIME_OMIT};
    timespec modified{.tv_sec = static_cast<time_t>(millis / kMillisPerSecond),
                      .tv_nsec = static_cast<long>(millis % kMillisPerSecond * kNanosPerMilli)};
    const timespec times[] = {accessed, modified};
    return modified.tv_sec == millis / kMillisPerSecond
           && succeeds(env, path, [&](const char* name) { return utimensat(AT_FDCWD, name, times, 0); });
}

NATIVE(jboolean, java_io_File, forbidWriting)(JNIEnv* env, jclass, jstring path) {
    struct stat status;
    return statFile(env, path, status) && succeeds(env, path, [&](const char* name) {
               return chmod(name, status.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
           });
}

NATIVE(jobjectArray, java_io_File, namesIn)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    dirent** entries;
    int count = text ? scandir(text.asName(), &entries, isOrdinaryEntry, compareEntries) : -1;
    if (count < 0) return nullptr;
    jobjectArray names = namesOf(env, {entries, static_cast<size_t>(count)});
    while (count > 0) free(entries[--count]);
    free(entries);
    return names;
}

NATIVE(jboolean, java_io_File, createExclusively)(JNIEnv* env, jclass, jstring path, jboolean ownerOnly) {
    PlatformText text(env, path);
    if (!text) return JNI_FALSE;
    jint fd = JVM_Open(text.asName(), JVM_O_WRONLY | JVM_O_CREAT | JVM_O_EXCL, ownerOnly ? 0600 : 0666);
    if (fd >= 0) {
        JVM_Close(fd);
    } else if (fd != JVM_EEXIST) {
        raiseIOException(env, text);
    }
    return fd >= 0;
}

NATIVE(jboolean, java_io_File, makeDirectory)(JNIEnv* env, jclass, jstring path) {
    return succeeds(env, path, [](const char* name) { return mkdir(name, 0777); });
}

NATIVE(jboolean, java_io_File, rename)(JNIEnv* env, jclass, jstring from, jstring to) {
    PlatformText target(env, to);
    return target && succeeds(env, from, [&](const char* name) { return rename(name, target.asName()); });
}

NATIVE(jboolean, java_io_File, remove)(JNIEnv* env, jclass, jstring path) { return succeeds(env, path, remove); }

// The Java side holds a lock.
NATIVE(void, java_io_File, removeAtExit)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    if (!text) return;
    auto* file = static_cast<Doomed*>(malloc(sizeof(Doomed) + text.length() + 1));
    if (!file) return raiseOutOfMemory(env);
    strcpy(file->path, text.asName());
    file->next = doomedFiles;
    if (!doomedFiles) JVM_OnExit(removeDoomedFiles);
    doomedFiles = file;
}
