#include <algorithm>

#include "checks.h"
#include "instance.h"
#include "support/ordering.h"

namespace {

// The collector may look at the class at any moment, and goes by the count.
void createPool(ClassFileContext& context) {
    uint16_t count = context.clReadU2();
    if (count == 0) context.clFormatError("Illegal constant pool size");
    ClassBlock* clazz = context.classBlock;
    clazz->constantPool = ConstantPool::create(context.allocate(ConstantPool::allocationSize(count)), clazz, count);
    storeRelease(clazz->constantPoolCount, count);
}

const char* clReadUTF8Constant(ClassFileContext& context) {
    std::span<const uint8_t> text = context.clReadBytes(context.clReadU2());
    if (!jvm.dc.dcVerifyUTF8(context.ee, reinterpret_cast<const char*>(text.data()), text.size())) {
        context.clFormatError("Illegal UTF8 string in constant pool");
    }
    return context.intern(text);
}

// Answers how many indexes the entry takes. A member reference stays as the file has it.
size_t readEntry(ClassFileContext& context, size_t index) {
    ConstantPool& pool = context.pool();
    switch (auto tag = static_cast<ConstantTag>(context.clReadU1())) {
        case ConstantTag::Utf8: pool.setResolved(index, tag, {.utf8 = clReadUTF8Constant(context)}); return 1;
        case ConstantTag::Integer:
        case ConstantTag::Float:
        case ConstantTag::NameAndType: pool.setResolved(index, tag, {context.clReadU4()}); return 1;
        case ConstantTag::Long:
        case ConstantTag::Double: {
            uint32_t high = context.clReadU4();
            pool.setResolved(index, tag, {context.clReadU4()});
            if (index + 1 >= context.classBlock->constantPoolCount) {
                context.clFormatError("Improper constant pool long/double #%d", index + 1);
            }
            pool.setResolved(index + 1, ConstantTag::None, {high});
            return 2;
        }
        case ConstantTag::Class: pool.header()->classCount++; [[fallthrough]];
        case ConstantTag::String:
            pool.setUnresolved(index, tag, ConstantPoolEntry::symbol(context.clReadU2()));
            return 1;
        case ConstantTag::Fieldref:
        case ConstantTag::Methodref:
        case ConstantTag::InterfaceMethodref: pool.setUnresolved(index, tag, {context.clReadU4()}); return 1;
        default: context.clFormatError("Illegal constant pool type");
    }
}

void buildClassIndexTable(ClassFileContext& context) {
    ConstantPool& pool = context.pool();
    size_t highest = context.classBlock->constantPoolCount - 1;
    while (highest > ConstantPoolHeader::kMaxDirectClassIndex && pool.tag(highest) != ConstantTag::Class) highest--;
    if (highest <= ConstantPoolHeader::kMaxDirectClassIndex) return;

    auto* table = static_cast<uint16_t*>(context.allocate(pool.header()->classCount * sizeof(uint16_t)));
    pool.header()->classIndexes = table;
    for (size_t index = 1; index <= highest; index++) {
        if (pool.tag(index) == ConstantTag::Class) *table++ = static_cast<uint16_t>(index);
    }
}

[[noreturn]] void badIndex(ClassFileContext& context, size_t index) {
    context.clFormatError("Bad index in constant pool %d.", index);
}

uint32_t classSlotFor(ClassFileContext& context, size_t reference, uint32_t classIndex) {
    const ConstantPoolHeader& header = *context.pool().header();
    if (!header.classIndexes) {
        if (classIndex > ConstantPoolEntry::kMaxClassSlot) badIndex(context, reference);
        return classIndex;
    }
    if (!context.isEntry(classIndex, ConstantTag::Class)) badIndex(context, reference);
    uint16_t* table = header.classIndexes;
    auto position = static_cast<uint32_t>(std::lower_bound(table, table + header.classCount, classIndex) - table);
    if (position > ConstantPoolEntry::kMaxClassSlot) context.clFormatError("Illegal constant pool index");
    return position;
}

void repackMemberReferences(ClassFileContext& context) {
    ConstantPool& pool = context.pool();
    for (size_t index = 1; index < context.classBlock->constantPoolCount; index++) {
        if (!isMemberReference(pool.tag(index))) continue;
        uint32_t classIndex = pool.entry(index).bits >> 16;
        uint32_t nameAndTypeIndex = pool.entry(index).bits & 0xFFFF;
        pool.entry(index) = ConstantPoolEntry::memberRef(nameAndTypeIndex, classSlotFor(context, index, classIndex));
    }
}

void checkMemberReference(ClassFileContext& context, size_t index) {
    ConstantPool& pool = context.pool();
    ConstantPoolEntry reference = pool.entry(index);
    if (!context.isEntry(pool.classIndexOf(reference), ConstantTag::Class)
        || !context.isEntry(reference.nameAndTypeIndex(), ConstantTag::NameAndType)) {
        badIndex(context, index);
    }
    ConstantPoolEntry nameAndType = pool.entry(reference.nameAndTypeIndex());
    const char* name = context.clGetUTF8Entry(nameAndType.nameIndex());
    const char* signature = context.clGetUTF8Entry(nameAndType.signatureIndex());
    if (pool.tag(index) == ConstantTag::Fieldref) {
        clCheckFieldName(context, name);
        clCheckFieldSignature(context, name, signature);
    } else {
        clCheckMethodName(context, name);
        clCheckMethodSignature(context, name, signature, [](char) {});
    }
}

void clCheckConstantPool(ClassFileContext& context) {
    ConstantPool& pool = context.pool();
    auto isUtf8 = [&](uint32_t index) { return context.isEntry(index, ConstantTag::Utf8); };
    for (size_t index = 1; index < context.classBlock->constantPoolCount; index++) {
        ConstantTag tag = pool.tag(index);
        ConstantPoolEntry entry = pool.entry(index);
        if (tag == ConstantTag::Class || tag == ConstantTag::String) {
            if (!isUtf8(entry.utf8Index())) context.clFormatError("Bad index in constant pool #%d", index);
            if (tag == ConstantTag::Class) clCheckClassName(context, pool.utf8(entry.utf8Index()));
        } else if (tag == ConstantTag::NameAndType) {
            if (!isUtf8(entry.nameIndex()) || !isUtf8(entry.signatureIndex())) badIndex(context, index);
        } else if (isMemberReference(tag)) {
            checkMemberReference(context, index);
        }
    }
}

}  // namespace

void clReadConstantPool(ClassFileContext& context) {
    createPool(context);
    for (size_t index = 1; index < context.classBlock->constantPoolCount;) index += readEntry(context, index);
    buildClassIndexTable(context);
    repackMemberReferences(context);
    if (!context.relaxCheck) clCheckConstantPool(context);
}
