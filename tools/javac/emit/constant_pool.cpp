// The entries of a class's constant pool, each added once.
#include "emit/constant_pool.h"

#include <bit>

#include "support/diagnostics.h"

namespace javac {
namespace {

// The name is tested first, to spare reading the class file of every class that is merely mentioned.
bool isNested(ClassSymbol* cls) {
    // A '$' is also legal in the name of a top-level class, so the name only rules classes out and
    // the loaded class decides.
    return cls->binaryName.str().find('$') != std::string::npos && cls->load()->nesting != Nesting::TopLevel;
}

}  // namespace

// The map key is the tag byte followed by the body, which is also exactly what goes into the file.
// The tag keeps a Class and a String entry apart when both hold the same u2 index.
uint32_t ConstantPool::add(ConstantTag tag, const Bytes& body) {
    auto [entry, isNew] = indices_.try_emplace(static_cast<char>(tag) + body.str(), nextIndex_);
    if (isNew) {
        entries_.append(entry->first);
        // The format gives a long or double two indices: one added at 5 makes the next entry 7.
        nextIndex_ += tag == ConstantTag::Long || tag == ConstantTag::Double ? 2 : 1;
    }
    // The limit is on `nextIndex_`, not on the entry's own index, because `writeTo` writes it as
    // the u2 count.
    if (nextIndex_ > kMaxU2) fail(classPosition_, "too many constants");
    return entry->second;
}

uint32_t ConstantPool::utf8(std::string_view text) {
    if (text.size() > kMaxU2) fail(classPosition_, "a name is too long for the class file");
    return add(ConstantTag::Utf8, Bytes().u2(text.size()).append(text));
}

uint32_t ConstantPool::classEntry(Type* type) {
    uint32_t& index = classIndices_[type];
    // Indices start at 1, so the 0 of a fresh map slot means that the type has no entry yet. That
    // also puts a nested class on the list only once.
    if (index == 0) {
        ClassSymbol* cls = type->asClass();
        index = add(ConstantTag::Class, Bytes().u2(utf8(cls ? cls->binaryName.str() : type->descriptor)));
        if (cls && isNested(cls)) nestedClasses_.push_back(cls);
    }
    return index;
}

uint32_t ConstantPool::constant(Position position, const Constant* value) {
    switch (value->type->kind) {
        case TypeKind::Class:
            // Tested before `utf8` does the same, so that the error points at the constant and not
            // at the class.
            if (value->text.size() > kMaxU2) fail(position, "constant string too long");
            return add(ConstantTag::String, Bytes().u2(utf8(value->text)));
        case TypeKind::Long: return add(ConstantTag::Long, Bytes().u8(value->integer));
        case TypeKind::Float:
            return add(ConstantTag::Float, Bytes().u4(std::bit_cast<uint32_t>(static_cast<float>(value->real))));
        case TypeKind::Double: return add(ConstantTag::Double, Bytes().u8(std::bit_cast<uint64_t>(value->real)));
        default: return add(ConstantTag::Integer, Bytes().u4(static_cast<uint32_t>(value->integer)));
    }
}

uint32_t ConstantPool::member(ConstantTag tag, ClassSymbol* qualifier, Name name, std::string_view descriptor) {
    uint32_t nameAndType = add(ConstantTag::NameAndType, Bytes().u2(utf8(name.str())).u2(utf8(descriptor)));
    return add(tag, Bytes().u2(classEntry(qualifier)).u2(nameAndType));
}

uint32_t ConstantPool::field(ClassSymbol* qualifier, const FieldSymbol* field) {
    return member(ConstantTag::Fieldref, qualifier, field->name, field->type->descriptor);
}

uint32_t ConstantPool::method(ClassSymbol* qualifier, const MethodSymbol* method, bool isInterfaceCall) {
    ConstantTag tag = isInterfaceCall ? ConstantTag::InterfaceMethodref : ConstantTag::Methodref;
    return member(tag, qualifier, method->name, method->descriptor());
}

void ConstantPool::addAttribute(Table& attributes, std::string_view name, const Bytes& body) {
    // This can add the name to the pool, so attributes must be complete before `writeTo` copies
    // the pool out.
    attributes.addRow().u2(utf8(name)).u4(body.size()).append(body);
}

}  // namespace javac
