// The class path: where class files are looked for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace javac {

// A class file's contents, and where it was found, for messages.
struct ClassFile {
    std::string bytes;
    std::string location;
};

// The directories and archives in which compiled classes are looked for, in order.
class ClassPath {
public:
    class Entry {
    public:
        virtual ~Entry() = default;
        virtual std::optional<std::string> read(const std::string& file) const = 0;
        virtual bool hasDirectory(const std::string& directory) const = 0;
        virtual std::string locationOf(const std::string& file) const = 0;
    };

    // A path that does not exist is ignored; a damaged archive is a FatalError.
    void add(const std::string& path);
    // Each file found is named on standard error, for -verbose.
    void reportReads() { reportsReads_ = true; }

    std::optional<ClassFile> readClass(const std::string& binaryName) const;
    // Any file, by its path inside an entry: the source path's "p/Name.java".
    std::optional<ClassFile> read(const std::string& file) const;
    bool hasPackage(const std::string& package) const;

private:
    std::vector<std::unique_ptr<Entry>> entries_;
    bool reportsReads_ = false;
};

}  // namespace javac
