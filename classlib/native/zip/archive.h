// Reads zip archives, whose every offset and size may be a lie.
//
// An archive is read with pread, not mapped, so one that shrinks under us gives an error and no fault. After `open`
// nothing changes, and any number of threads may use it at once.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>

namespace zip {

// Null, or what went wrong.
using Problem = const char*;

// The problems of an archive whose file could be read, but held no sound table of contents. They are compared by
// address, so each is one array for the whole program.
inline constexpr char kNoArchive[] = "not a zip archive, or cut short";
inline constexpr char kBadDirectory[] = "damaged table of contents";

struct LocalHeader;

// An entry's record in the central directory. The name, an extra field and a comment follow it.
struct [[gnu::packed]] Entry {
    uint32_t signature;
    uint16_t versionMadeBy;
    uint16_t versionNeeded;
    uint16_t flags;
    uint16_t method;
    uint32_t modified;
    uint32_t checksum;
    uint32_t storedSize;
    uint32_t size;
    uint16_t nameLength;
    uint16_t extraLength;
    uint16_t commentLength;
    uint16_t firstDisk;
    uint16_t internalAttributes;
    uint32_t externalAttributes;
    uint32_t headerOffset;

    std::string_view name() const { return {reinterpret_cast<const char*>(this + 1), nameLength}; }
    size_t recordSize() const { return sizeof(Entry) + nameLength + extraLength + commentLength; }
};
static_assert(sizeof(Entry) == 46);

struct FreeMemory {
    void operator()(void* memory) const { free(memory); }
};

template <typename T>
using Buffer = std::unique_ptr<T[], FreeMemory>;

class Archive {
public:
    // Null with `problem` set if the file cannot be read or is no sound archive.
    static Archive* open(const char* path, Problem& problem);
    void close();

    // The record lives as long as the archive. Its size fits an int, and is plausible for its stored size.
    const Entry* find(std::string_view name) const;

    // Fills `out` with `entry.size` bytes.
    Problem read(const Entry& entry, uint8_t* out) const;

    // The central directory, every record of which has been checked as `find` promises.
    std::span<const uint8_t> directory() const { return {directory_.get(), directorySize_}; }

    // The records in the order of the directory, which may hold several of one name, or names that are not text.
    std::span<const Entry* const> entries() const { return {ordered_.get(), entryCount_}; }

private:
    explicit Archive(int fd) : fd_(fd) {}

    Problem readDirectory();
    Problem indexDirectory(size_t size);
    const Entry*& slotFor(std::string_view name) const;
    bool readAt(uint64_t position, void* out, size_t size) const;
    bool readStoredAtOnce(const Entry& entry, LocalHeader& header, uint8_t* out) const;

    int fd_;
    uint64_t start_ = 0;     // of the archive within the file: something else may come first
    uint32_t dataSize_ = 0;  // of everything before the central directory
    Buffer<uint8_t> directory_;
    size_t directorySize_ = 0;
    Buffer<const Entry*> ordered_;
    size_t entryCount_ = 0;
    Buffer<const Entry*> slots_;  // an open hash table, never more than half full
    size_t slotMask_ = 0;
};

}  // namespace zip
