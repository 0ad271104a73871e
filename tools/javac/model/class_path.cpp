// Finding class files in the directories and archives of the class path.
#include "model/class_path.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "support/diagnostics.h"
#include "support/files.h"

namespace javac {
namespace {

// Looks up files by relative path in an ordered list of entries, each a directory or a zip
// archive. ClassPath::add picks the kind, and ClassPath::read asks the entries in turn and stops
// at the first that has the file. A Directory goes to the file system for each request, while an
// Archive holds its whole file in memory and indexes it once, when it is built. Damage found in an
// archive raises a FatalError and does not count as a missing file.
class Directory : public ClassPath::Entry {
public:
    explicit Directory(const std::string& path) : prefix_(path + '/') {}

    std::optional<std::string> read(const std::string& file) const override {
        std::optional<std::string> bytes = readFile(prefix_ + file);
        // A file system that ignores case can open `Foo.class` when `foo.class` is asked for. Such
        // a hit counts as a miss, or a wrongly spelt class name would seem to exist.
        if (bytes && !hasExactName(prefix_ + file)) return std::nullopt;
        return bytes;
    }
    bool hasDirectory(const std::string& directory) const override { return isDirectory(prefix_ + directory); }
    std::string locationOf(const std::string& file) const override { return prefix_ + file; }

private:
    std::string prefix_;
};

// The records of a zip archive. They are little-endian, as the host is.
struct [[gnu::packed]] EndRecord {
    static constexpr uint32_t kSignature = 0x06054B50;
    uint32_t signature;
    uint16_t disk, directoryDisk, entriesOnDisk, entries;
    uint32_t directorySize, directoryOffset;
    uint16_t commentLength;
};

// The directory's record and the local header share this run of fields. Packing keeps them at the
// format's offsets, with no padding between.
struct [[gnu::packed]] FileFacts {
    uint16_t versionNeeded, flags, method, time, date;
    uint32_t checksum, compressedSize, size;
    uint16_t nameLength, extraLength;
};

struct [[gnu::packed]] DirectoryRecord {
    static constexpr uint32_t kSignature = 0x02014B50;
    uint32_t signature;
    uint16_t versionMadeBy;
    FileFacts file;
    uint16_t commentLength, disk, internalAttributes;
    uint32_t externalAttributes, headerOffset;
};

struct [[gnu::packed]] LocalHeader {
    static constexpr uint32_t kSignature = 0x04034B50;
    uint32_t signature;
    FileFacts file;
};

class Archive : public ClassPath::Entry {
public:
    Archive(std::string path, std::string bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {
        // The search runs backwards because this record stands at the archive's end. If there is
        // none, rfind gives npos, which slice rejects as out of range.
        auto end = recordAt<EndRecord>(bytes_.rfind("PK\5\6"));
        uint64_t offset = end.directoryOffset;
        for (int i = 0; i < end.entries; i++) {
            auto record = recordAt<DirectoryRecord>(offset);
            // The key is a view into bytes_, so those bytes must neither move nor change
            // afterwards. If a name occurs twice, the first record is kept.
            files_.emplace(slice(offset + sizeof record, record.file.nameLength), record);
            offset += sizeof record + record.file.nameLength + record.file.extraLength + record.commentLength;
        }
    }

    std::optional<std::string> read(const std::string& file) const override {
        auto found = files_.find(file);
        if (found == files_.end()) return std::nullopt;
        const DirectoryRecord& record = found->second;
        auto header = recordAt<LocalHeader>(record.headerOffset);
        // The lengths are taken from the local header, whose extra field may differ from the
        // directory's. A header at 100 with a 10-byte name and no extra field puts the data at 100
        // + 30 + 10 = 140.
        uint64_t start = uint64_t{record.headerOffset} + sizeof header + header.file.nameLength + header.file.extraLength;
        std::string_view stored = slice(start, record.file.compressedSize);
        return record.file.method == Z_DEFLATED ? inflated(stored, record.file.size) : std::string(stored);
    }

    bool hasDirectory(const std::string& directory) const override {
        std::string prefix = directory + '/';
        // The names are sorted, so if one has the prefix, the first that is not below it does. The
        // slash keeps `java/lang` from matching `java/language/X.class`.
        auto first = files_.lower_bound(prefix);
        return first != files_.end() && first->first.starts_with(prefix);
    }

    std::string locationOf(const std::string& file) const override { return path_ + '(' + file + ')'; }

private:
    [[noreturn]] void failDamaged() const { throw FatalError{"damaged archive " + path_}; }

    std::string_view slice(uint64_t offset, uint64_t length) const {
        // Subtracting, where a sum could wrap round, keeps a huge length from passing the test.
        if (offset > bytes_.size() || length > bytes_.size() - offset) failDamaged();
        return std::string_view(bytes_).substr(offset, length);
    }

    template <class Record>
    Record recordAt(uint64_t offset) const {
        Record record;
        slice(offset, sizeof record).copy(reinterpret_cast<char*>(&record), sizeof record);
        if (record.signature != Record::kSignature) failDamaged();
        return record;
    }

    std::string inflated(std::string_view compressed, uint32_t size) const {
        constexpr uint32_t kMaxClassFileSize = 256 << 20;
        z_stream stream{};
        // The size is the archive's own claim, so it is bounded before memory is reserved for it.
        if (size > kMaxClassFileSize) failDamaged();
        std::string contents(size, '\0');
        // The negative window size makes zlib expect raw deflate data without a zlib header, which
        // is how zip archives store it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) failDamaged();
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
        stream.avail_in = static_cast<uInt>(compressed.size());
        stream.next_out = reinterpret_cast<Bytef*>(contents.data());
        stream.avail_out = size;
        int status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // The data must end exactly at the declared size; shorter and longer output both fail.
        if (status != Z_STREAM_END || stream.avail_out != 0) failDamaged();
        return contents;
    }

    std::string path_;
    std::string bytes_;
    std::map<std::string_view, DirectoryRecord> files_;
};

}  // namespace

void ClassPath::add(const std::string& path) {
    if (isDirectory(path)) {
        entries_.push_back(std::make_unique<Directory>(path));
    } else if (auto bytes = readFile(path)) {
        entries_.push_back(std::make_unique<Archive>(path, std::move(*bytes)));
    }
}

std::optional<ClassFile> ClassPath::readClass(const std::string& binaryName) const {
    return read(toStandardUtf8(binaryName) + ".class");
}

std::optional<ClassFile> ClassPath::read(const std::string& file) const {
    for (const auto& entry : entries_) {
        auto bytes = entry->read(file);
        if (!bytes) continue;
        std::string location = entry->locationOf(file);
        if (reportsReads_) std::fprintf(stderr, "[loading %s]\n", location.c_str());
        return ClassFile{std::move(*bytes), std::move(location)};
    }
    return std::nullopt;
}

bool ClassPath::hasPackage(const std::string& package) const {
    // One entry with the directory is enough, and an empty class path gives false.
    return std::ranges::any_of(entries_, [&](const auto& entry) { return entry->hasDirectory(package); });
}

}  // namespace javac
