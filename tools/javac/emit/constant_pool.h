// The constant pool that the class writer fills.
#pragma once

#include "emit/bytes.h"
#include "model/class_format.h"
#include "model/symbols.h"

namespace javac {

// The constant pool of one class. Each function answers an entry's index, adding the entry only if it is new, and
// throws CompileError when a limit of the format is passed.
class ConstantPool {
public:
    explicit ConstantPool(Position classPosition) : classPosition_(classPosition) {}

    uint32_t utf8(std::string_view text);
    uint32_t classEntry(Type* type);
    uint32_t constant(Position position, const Constant* value);
    uint32_t field(ClassSymbol* qualifier, const FieldSymbol* field);
    uint32_t method(ClassSymbol* qualifier, const MethodSymbol* method, bool isInterfaceCall);

    // The nested classes that have an entry, in the order of their first use.
    const ClassList& nestedClasses() const { return nestedClasses_; }

    void addAttribute(Table& attributes, std::string_view name, const Bytes& body);
    void writeTo(Bytes& out) const { out.u2(nextIndex_).append(entries_); }

private:
    uint32_t add(ConstantTag tag, const Bytes& body);
    uint32_t member(ConstantTag tag, ClassSymbol* qualifier, Name name, std::string_view descriptor);

    Position classPosition_;
    Bytes entries_;
    uint32_t nextIndex_ = 1;
    std::unordered_map<std::string, uint32_t> indices_;  // by the entry's bytes
    std::unordered_map<Type*, uint32_t> classIndices_;
    ClassList nestedClasses_;
};

}  // namespace javac
