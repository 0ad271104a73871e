// What the natives of File ask of the file system, in the platform's own terms. Paths are platform text.
#pragma once

#include <cstdint>

#include "jni.h"

// As File has them.
enum FileKind : jint { kMissing, kRegular, kDirectory, kOther };

struct FileFacts {
    FileKind kind;
    int64_t size;
    int64_t modifiedMillis;
};

// Each answers false, with the system's reason kept for lastFileError, when the system refuses.
bool fileFacts(const char* path, FileFacts& facts);
bool fileAllows(const char* path, jint access);  // File's bits: 4 read, 2 write
bool setFileModificationTime(const char* path, int64_t millis);
bool forbidWritingFile(const char* path);
bool makeDirectory(const char* path);
bool renameFile(const char* from, const char* to);
bool removeFile(const char* path);

// The text of the reason for the latest refusal.
const char* lastFileError();

// The names of a directory's entries but "." and "..", sorted by their bytes, for as long as it lives.
class DirectoryNames {
public:
    explicit DirectoryNames(const char* path);
    DirectoryNames(const DirectoryNames&) = delete;
    ~DirectoryNames();

    bool isReadable() const { return count_ >= 0; }
    int size() const { return count_; }
    const char* operator[](int index) const { return names_[index]; }

private:
    char** names_ = nullptr;
    int held_ = 0;
    int count_ = -1;
};
