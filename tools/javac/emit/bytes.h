// Bytes in the big-endian order of class files.
#pragma once

#include <cstdint>
#include <string>

namespace javac {

// A growing sequence of big-endian values.
class Bytes {
public:
    Bytes& u1(uint32_t value) {
        data_ += static_cast<char>(value);
        return *this;
    }
    Bytes& u2(uint32_t value) { return u1(value >> 8).u1(value); }
    Bytes& u4(uint32_t value) { return u2(value >> 16).u2(value); }
    Bytes& u8(uint64_t value) { return u4(static_cast<uint32_t>(value >> 32)).u4(static_cast<uint32_t>(value)); }

    Bytes& append(std::string_view bytes) {
        data_ += bytes;
        return *this;
    }
    Bytes& append(const Bytes& other) { return append(other.data_); }

    void patch(size_t offset, int width, uint32_t value) {
        for (int i = width - 1; i >= 0; i--, value >>= 8) data_[offset + i] = static_cast<char>(value);
    }

    size_t size() const { return data_.size(); }
    const std::string& str() const { return data_; }

private:
    std::string data_;
};

// Rows that are written after their 16-bit count.
class Table {
public:
    Bytes& addRow() {
        count_++;
        return rows_;
    }

    uint32_t count() const { return count_; }
    Bytes bytes() const { return Bytes().u2(count_).append(rows_); }

private:
    uint32_t count_ = 0;
    Bytes rows_;
};

}  // namespace javac
