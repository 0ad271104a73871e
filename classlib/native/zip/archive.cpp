#include "zip/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include "core/win32/wide_path.h"
#else
#include <sys/uio.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

namespace zip {

// Precedes an entry's data, and is followed by a name and an extra field.
struct [[gnu::packed]] LocalHeader {
    uint32_t signature;
    uint8_t repeatedInDirectory[22];
    uint16_t nameLength;
    uint16_t extraLength;
};
static_assert(sizeof(LocalHeader) == 30);

namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kEntrySignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kEncryptedFlag = 1;
constexpr uint64_t kBestDeflateRatio = 1032;

constexpr Problem kNoMemory = "not enough memory";
constexpr Problem kBadEntry = "damaged entry";

// Ends the archive, but for a comment.
struct [[gnu::packed]] EndRecord {
    uint32_t signature;
    uint8_t disksAndCounts[8];
    uint32_t directorySize;
    uint32_t directoryOffset;
    uint16_t commentLength;
};
static_assert(sizeof(EndRecord) == 22);

template <typename T>
Buffer<T> allocate(size_t count) {
    return Buffer<T>(static_cast<T*>(calloc(std::max<size_t>(count, 1), sizeof(T))));
}

// The last end record in the tail of a file whose comment fits in what follows it.
const EndRecord* findEndRecord(std::span<const uint8_t> tail) {
    for (size_t distance = sizeof(EndRecord); distance <= tail.size(); distance++) {
        auto* end = reinterpret_cast<const EndRecord*>(tail.last(distance).data());
        if (end->signature == kEndSignature && end->commentLength <= distance - sizeof(EndRecord)) return end;
    }
    return nullptr;
}

// Sizes are checked before anybody allocates by them.
bool isPlausible(const Entry& entry, uint32_t dataSize) {
    return uint64_t{entry.headerOffset} + sizeof(LocalHeader) + entry.storedSize <= dataSize && entry.size <= INT32_MAX
           && entry.size <= entry.storedSize * kBestDeflateRatio;
}

size_t hashOf(std::string_view name) {
    size_t hash = 0;
    for (unsigned char byte : name) hash = hash * 31 + byte;
    return hash;
}

Problem inflateExactly(std::span<uint8_t> in, std::span<uint8_t> out) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return kNoMemory;
    uint8_t nothing;
    stream.next_in = in.data();
    stream.avail_in = in.size();
    stream.next_out = out.empty() ? &nothing : out.data();
    stream.avail_out = out.size();
    int status = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (status == Z_MEM_ERROR) return kNoMemory;
    return status == Z_STREAM_END && stream.avail_out == 0 ? nullptr : kBadEntry;
}

}  // namespace

Archive* Archive::open(const char* path, Problem& problem) {
    // Without O_NONBLOCK, a named pipe on the class path would hang the open.
#ifdef _WIN32
    int fd = _wopen(widePath(path).c_str(), O_RDONLY | O_CLOEXEC);  // paths are UTF-8, as on every system
#else
    int fd = TEMP_FAILURE_RETRY(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
#endif
    if (fd < 0) {
        problem = strerrordesc_np(errno);
        return nullptr;
    }
    void* memory = malloc(sizeof(Archive));
    if (!memory) {
        ::close(fd);
        problem = kNoMemory;
        return nullptr;
    }
    auto* archive = new (memory) Archive(fd);
    problem = archive->readDirectory();
    if (!problem) return archive;
    archive->close();
    return nullptr;
}

void Archive::close() {
    ::close(fd_);
    this->~Archive();
    free(this);
}

Problem Archive::readDirectory() {
    struct stat status;
    if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return kNoArchive;

    // Few archives have a comment, so the last bytes alone are tried first.
    for (size_t longestComment : {0, UINT16_MAX}) {
        size_t tailSize = std::min<uint64_t>(status.st_size, sizeof(EndRecord) + longestComment);
        uint64_t tailStart = status.st_size - tailSize;
        Buffer<uint8_t> tail = allocate<uint8_t>(tailSize);
        if (!tail) return kNoMemory;
        if (!readAt(tailStart, tail.get(), tailSize)) return kNoArchive;
        const EndRecord* end = findEndRecord({tail.get(), tailSize});
        if (!end) continue;

        uint64_t endPosition = tailStart + (reinterpret_cast<const uint8_t*>(end) - tail.get());
        if (uint64_t{end->directoryOffset} + end->directorySize > endPosition) return kBadDirectory;
        dataSize_ = end->directoryOffset;
        start_ = endPosition - end->directorySize - dataSize_;
        return indexDirectory(end->directorySize);
    }
    return kNoArchive;
}

Problem Archive::indexDirectory(size_t size) {
    slotMask_ = std::bit_ceil(2 * (size / sizeof(Entry)) + 1) - 1;
    directory_ = allocate<uint8_t>(size);
    directorySize_ = size;
    slots_ = allocate<const Entry*>(slotMask_ + 1);
    ordered_ = allocate<const Entry*>(size / sizeof(Entry));
    if (!directory_ || !slots_ || !ordered_) return kNoMemory;
    if (!readAt(start_ + dataSize_, directory_.get(), size)) return kBadDirectory;

    for (std::span rest(directory_.get(), size); !rest.empty();) {
        auto* entry = reinterpret_cast<const Entry*>(rest.data());
        if (rest.size() < sizeof(Entry) || entry->signature != kEntrySignature || rest.size() < entry->recordSize()
            || !isPlausible(*entry, dataSize_)) {
            return kBadDirectory;
        }
        const Entry*& slot = slotFor(entry->name());
        if (!slot) slot = entry;
        ordered_[entryCount_++] = entry;
        rest = rest.subspan(entry->recordSize());
    }
    return nullptr;
}

const Entry*& Archive::slotFor(std::string_view name) const {
    size_t index = hashOf(name) & slotMask_;
    while (slots_[index] && slots_[index]->name() != name) index = (index + 1) & slotMask_;
    return slots_[index];
}

const Entry* Archive::find(std::string_view name) const { return slotFor(name); }

Problem Archive::read(const Entry& entry, uint8_t* out) const {
    if (entry.flags & kEncryptedFlag) return "encrypted entry";
    LocalHeader header;
    const bool whole = readStoredAtOnce(entry, header, out);
    if (!whole && !readAt(start_ + entry.headerOffset, &header, sizeof header)) return kBadEntry;
    if (header.signature != kLocalHeaderSignature) return kBadEntry;
    uint64_t offset = uint64_t{entry.headerOffset} + sizeof header + header.nameLength + header.extraLength;
    if (offset + entry.storedSize > dataSize_) return kBadEntry;

    if (entry.method == kStored) {
        if (entry.size != entry.storedSize || (!whole && !readAt(start_ + offset, out, entry.size))) return kBadEntry;
    } else if (entry.method == kDeflated) {
        Buffer<uint8_t> stored = allocate<uint8_t>(entry.storedSize);
        if (!stored) return kNoMemory;
        if (!readAt(start_ + offset, stored.get(), entry.storedSize)) return kBadEntry;
        if (Problem problem = inflateExactly({stored.get(), entry.storedSize}, {out, entry.size})) return problem;
    } else {
        return "unknown compression method";
    }
    return crc32(0, out, entry.size) == entry.checksum ? nullptr : "wrong checksum";
}

#ifdef _WIN32
// Reads at a position of its own, which leaves the file's for other readers, as pread does.
ssize_t pread(int fd, void* out, size_t size, uint64_t position) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(position);
    place.OffsetHigh = static_cast<DWORD>(position >> 32);
    DWORD count = 0;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (ReadFile(file, out, static_cast<DWORD>(size), &count, &place)) return count;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}
#endif

#ifdef _WIN32
// Windows has no scattered read, so the parts come one by one.
bool Archive::readStoredAtOnce(const Entry&, LocalHeader&, uint8_t*) const { return false; }
#else
// A stored entry comes in one read where its local header gives its name and extra field the lengths that the
// directory gives them, as it mostly does: the header, then those two into a buffer of their own, and the data where
// it belongs. False when anything differs, and the caller reads the parts one by one.
bool Archive::readStoredAtOnce(const Entry& entry, LocalHeader& header, uint8_t* out) const {
    uint8_t between[512];
    const size_t betweenSize = size_t{entry.nameLength} + entry.extraLength;
    if (entry.method != kStored || entry.size != entry.storedSize || betweenSize > sizeof between) return false;
    iovec parts[] = {{&header, sizeof header}, {between, betweenSize}, {out, entry.size}};
    const auto expected = static_cast<ssize_t>(sizeof header + betweenSize + entry.size);
    const ssize_t count = TEMP_FAILURE_RETRY(preadv(fd_, parts, 3, static_cast<off_t>(start_ + entry.headerOffset)));
    return count == expected && header.signature == kLocalHeaderSignature
           && size_t{header.nameLength} + header.extraLength == betweenSize;
}
#endif

bool Archive::readAt(uint64_t position, void* out, size_t size) const {
    for (size_t done = 0; done < size;) {
        ssize_t count = TEMP_FAILURE_RETRY(pread(fd_, static_cast<char*>(out) + done, size - done, position + done));
        if (count <= 0) return false;
        done += count;
    }
    return true;
}

}  // namespace zip
