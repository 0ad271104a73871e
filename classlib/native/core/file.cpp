// The natives of File. The machine has no exports for attributes and directories, so these ask the file system.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/text.h"
#include "core/canonical_path.h"
#include "core/file_system.h"

namespace {

// False has two meanings: with an exception pending there was no text, without one the file system
// refused. The callers turn both into kMissing or 0.
bool factsOf(JNIEnv* env, jstring path, FileFacts& facts) {
    PlatformText text(env, path);
    return text && fileFacts(text.asName(), facts);
}

// Runs an operation of the file system on a path.
template <typename Operation>
jboolean succeeds(JNIEnv* env, jstring path, Operation operation) {
    // The text must outlive the operation, which gets a bare pointer into it. As in factsOf, only
    // a failure to make the text leaves an exception pending.
    PlatformText text(env, path);
    return text && operation(text.asName());
}

// The reason is the one kept from the latest refusal, so call this before any other operation on
// files.
void raiseIOException(JNIEnv* env, const PlatformText& path) {
    raiseFormatted(env, "java/io/IOException", "%s (%s)", path.get(), lastFileError());
}

jobjectArray namesOf(JNIEnv* env, const DirectoryNames& entries) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray names = stringClass ? env->NewObjectArray(entries.size(), stringClass, nullptr) : nullptr;
    for (int i = 0; names && i < entries.size(); i++) {
        jstring name = newString(env, entries[i]);
        if (!name) return nullptr;
        env->SetObjectArrayElement(names, i, name);
        // Without this a large directory would pile up one local reference for each entry until
        // the native returns.
        env->DeleteLocalRef(name);
    }
    return names;
}

// The files to delete at exit, newest first, so that a directory goes after what was put into it.
struct Doomed {
    Doomed* next;
    char path[];
};

// The newest entry. Entries are not freed, as they are needed until the machine exits.
Doomed* doomedFiles;

void removeDoomedFiles() {
    // Works from the copied paths alone and needs no JNIEnv. A file that cannot be removed does
    // not stop the rest.
    for (const Doomed* file = doomedFiles; file; file = file->next) removeFile(file->path);
}

}  // namespace

NATIVE(jstring, java_io_File, canonicalize)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    if (!text) return nullptr;
    char canonical[kLongestCanonicalPath];
    // An empty asName skips Canonicalize, which would otherwise set errno, so the message needs a
    // reason beforehand. A non-empty one has no NUL within, so get can be passed on.
    errno = EINVAL;
    if (*text.asName() && Canonicalize(text.get(), canonical, sizeof canonical) == 0) return newString(env, canonical);
    raiseIOException(env, text);
    return nullptr;
}

NATIVE(jint, java_io_File, kindOf)(JNIEnv* env, jclass, jstring path) {
    FileFacts facts;
    // Any refusal counts as missing, also that of a directory on the way that may not be searched.
    return factsOf(env, path, facts) ? facts.kind : kMissing;
}

NATIVE(jboolean, java_io_File, allows)(JNIEnv* env, jclass, jstring path, jint kind) {
    return succeeds(env, path, [&](const char* name) { return fileAllows(name, kind); });
}

NATIVE(jlong, java_io_File, sizeOf)(JNIEnv* env, jclass, jstring path) {
    FileFacts facts;
    return factsOf(env, path, facts) ? facts.size : 0;
}

NATIVE(jlong, java_io_File, modificationTimeOf)(JNIEnv* env, jclass, jstring path) {
    FileFacts facts;
    return factsOf(env, path, facts) ? facts.modifiedMillis : 0;
}

NATIVE(jboolean, java_io_File, setModificationTime)(JNIEnv* env, jclass, jstring path, jlong millis) {
    return succeeds(env, path, [&](const char* name) { return setFileModificationTime(name, millis); });
}

NATIVE(jboolean, java_io_File, forbidWriting)(JNIEnv* env, jclass, jstring path) {
    return succeeds(env, path, forbidWritingFile);
}

NATIVE(jobjectArray, java_io_File, namesIn)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    if (!text) return nullptr;
    DirectoryNames entries(text.asName());
    // A directory that cannot be read gives null without an exception, while an empty one gives an
    // array of length 0.
    return entries.isReadable() ? namesOf(env, entries) : nullptr;
}

NATIVE(jboolean, java_io_File, createExclusively)(JNIEnv* env, jclass, jstring path, jboolean ownerOnly) {
    PlatformText text(env, path);
    if (!text) return JNI_FALSE;
    // The exclusive flag makes the test and the creation one step, so of two callers with the same
    // name only one is told that it made the file. An existing file is a plain false; other
    // failures raise an exception.
    jint fd = JVM_Open(text.asName(), JVM_O_WRONLY | JVM_O_CREAT | JVM_O_EXCL, ownerOnly ? 0600 : 0666);
    if (fd >= 0) {
        JVM_Close(fd);
    } else if (fd != JVM_EEXIST) {
        raiseIOException(env, text);
    }
    return fd >= 0;
}

NATIVE(jboolean, java_io_File, makeDirectory)(JNIEnv* env, jclass, jstring path) {
    return succeeds(env, path, makeDirectory);
}

NATIVE(jboolean, java_io_File, rename)(JNIEnv* env, jclass, jstring from, jstring to) {
    // Made first and kept for the whole call, since the lambda holds it by reference.
    PlatformText target(env, to);
    return target && succeeds(env, from, [&](const char* name) { return renameFile(name, target.asName()); });
}

NATIVE(jboolean, java_io_File, remove)(JNIEnv* env, jclass, jstring path) { return succeeds(env, path, removeFile); }

// The Java side holds a lock.
NATIVE(void, java_io_File, removeAtExit)(JNIEnv* env, jclass, jstring path) {
    PlatformText text(env, path);
    if (!text) return;
    // The entry and its path share one block. The length is that of the full text, and asName is
    // either that text or "", so the copy fits.
    auto* file = static_cast<Doomed*>(malloc(sizeof(Doomed) + text.length() + 1));
    if (!file) return raiseOutOfMemory(env);
    strcpy(file->path, text.asName());
    file->next = doomedFiles;
    // The hook is registered with the first entry only, so this test must come before the head of
    // the list changes.
    if (!doomedFiles) JVM_OnExit(removeDoomedFiles);
    doomedFiles = file;
}
