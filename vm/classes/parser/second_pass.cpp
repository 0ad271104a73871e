// The second pass: allocates the class's parts, and stores its interfaces and attributes there.

#include <algorithm>

#include "checks.h"
#include "members.h"
#include "parts.h"

namespace {

constexpr uint16_t kInnerClassAccessMask = 0x063F;

// Visits each part with its number of items, in the order of the block.
template <typename Visitor>
void forEachPart(const ClassBlock& clazz, ClassParts& parts, const PartCounts& counts, Visitor visit) {
    // clAllocClassParts walks this list twice, to add up the size and then to place the parts, so
    // both walks must see the same parts in the same order. A new part needs a line here, or it
    // stays empty and the first take of an item fails.
    visit(parts.fields, counts.fields);
    visit(parts.methods, counts.methods);
    visit(parts.natives, counts.nativeMethods);
    visit(parts.interfaces, counts.interfaces);
    visit(parts.statics, counts.staticWords);
    visit(parts.initialStatics, clazz.hasFlag(ClassBlock::kKeepsInitialStatics) ? counts.staticWords : 0);
    visit(parts.innerClasses, counts.innerClasses);
    visit(parts.code, counts.codeBytes);
    visit(parts.exceptions, counts.exceptions);
    visit(parts.handlers, counts.handlers);
    visit(parts.lineNumbers, counts.lineNumbers);
    visit(parts.localVariables, counts.localVariables);
    visit(parts.sourceDebug, counts.sourceDebugBytes);
}

template <typename T>
uint64_t roomFor(const Part<T>&, uint64_t count) {
    // Each part is rounded up to 8 bytes, so the next starts aligned if the block does: 3
    // interfaces take 6 bytes and get 8. An empty part takes nothing.
    return alignUp(count * sizeof(T), 8);
}

ClassParts clAllocClassParts(ClassFileContext& context, const PartCounts& counts) {
    ClassBlock& clazz = *context.classBlock;
    ClassParts parts;
    uint64_t size = 0;
    forEachPart(clazz, parts, counts, [&](auto& part, uint64_t count) { size += roomFor(part, count); });
    // Nothing to allocate: the parts stay at null with zero left, and partsBlock is not touched.
    if (size == 0) return parts;

    clazz.partsBlock = context.allocate(size);
    auto* room = static_cast<uint8_t*>(clazz.partsBlock);
    forEachPart(clazz, parts, counts, [&]<typename T>(Part<T>& part, uint64_t count) {
        part = {reinterpret_cast<T*>(room), static_cast<size_t>(count)};
        room += roomFor(part, count);
    });
    // Recorded before anything is taken, since next moves on with each take. readMethod measures
    // native indexes from nativeEntries.
    clazz.context.statics = parts.statics.next;
    clazz.staticWords = static_cast<uint16_t>(counts.staticWords);
    clazz.context.nativeEntries = parts.natives.next;
    clazz.nativeCount = static_cast<uint16_t>(counts.nativeMethods);
    return parts;
}

void clReadInterfaces(ClassFileContext& context, ClassParts& parts) {
    std::span<uint16_t> indexes = parts.interfaces.takeCounted(context);
    context.classBlock->interfaceIndexes = indexes.data();
    context.classBlock->interfaceCount = static_cast<uint16_t>(indexes.size());
    auto checkedName = [&pool = context.pool()](uint16_t index) {
        // A resolved entry holds a block instead of a name. The class's own entry has been in that
        // state since clReadClassHeader, and a class may list itself here.
        return pool.isResolved(index) ? pool.entry(index).clazz->name : pool.utf8(pool.entry(index).utf8Index());
    };
    for (uint16_t& index : indexes) {
        index = context.clReadU2();
        const char* name = context.clGetClassEntryName(index);
        // Compares with the earlier indexes alone, which have been through clGetClassEntryName.
        // Names are matched by address, so indexes 7 and 9 are a repeat if both entries name the
        // same interface.
        if (std::any_of(indexes.data(), &index, [&](uint16_t earlier) { return checkedName(earlier) == name; })) {
            context.clFormatError("Repetitive interface name");
        }
    }
}

void checkInnerClassIndexes(ClassFileContext& context, const InnerClassEntry& entry) {
    auto require = [&](bool valid, const char* what) {
        if (!valid) context.clFormatError("%s has bad constant pool index", what);
    };
    // An inner class must be given, while 0 is allowed for the other two: the format uses it for a
    // class that is not a member and for one without a name.
    require(context.isEntry(entry.innerIndex, ConstantTag::Class), "inner_class_info_index");
    require(entry.outerIndex == 0 || context.isEntry(entry.outerIndex, ConstantTag::Class), "outer_class_info_index");
    require(entry.nameIndex == 0 || context.isEntry(entry.nameIndex, ConstantTag::Utf8), "inner_name_index");
}

void clReadInnerClasses(ClassFileContext& context, ClassParts& parts) {
    std::span<InnerClassEntry> entries = parts.innerClasses.takeCounted(context);
    for (InnerClassEntry& entry : entries) {
        entry = {context.clReadU2(), context.clReadU2(), context.clReadU2(), context.clReadU2()};
        if (!context.relaxCheck) checkInnerClassIndexes(context, entry);
        // This holds even where relaxCheck spares the index checks.
        if (entry.innerIndex == entry.outerIndex) context.clFormatError("Class is both outer and inner class");
        entry.access = clCheckClassModifiers(context, entry.access & kInnerClassAccessMask);
    }
    context.classBlock->innerClasses = entries.data();
    context.classBlock->innerClassCount = static_cast<uint16_t>(entries.size());
}

void readSourceFile(ClassFileContext& context, uint32_t length) {
    if (length != sizeof(uint16_t)) context.clFormatError("Wrong size for VALUE attribute");
    // The first pass does not look at SourceFile, so a second one is caught here, by the name that
    // the first has left.
    if (context.classBlock->sourceFile) context.clFormatError("Multiple SourceFile attributes");
    context.classBlock->sourceFile = context.clReadUTF8Index();
}

void readSourceDebugExtension(ClassFileContext& context, ClassParts& parts, uint32_t length) {
    std::span<const uint8_t> text = context.clReadBytes(length);
    // Takes one item more than the text, as countClassAttributes counted: 10 bytes of text take
    // 11.
    char* copy = parts.sourceDebug.take(context, text.size() + 1).data();
    std::ranges::copy(text, copy);
    context.classBlock->sourceDebugExtension = copy;
}

void clReadClassAttributes(ClassFileContext& context, ClassParts& parts) {
    context.readAttributes([&](const char* name, uint32_t length) {
        if (name == jvm.cl.names.sourceFile) {
            readSourceFile(context, length);
        } else if (name == jvm.cl.names.innerClasses) {
            // countClassAttributes has already refused a second InnerClasses or
            // SourceDebugExtension, so neither is tested for here.
            clReadInnerClasses(context, parts);
        } else if (name == jvm.cl.names.sourceDebugExtension) {
            readSourceDebugExtension(context, parts, length);
        } else {
            return false;
        }
        return true;
    });
}

}  // namespace

void clReadClassParts(ClassFileContext& context, const PartCounts& counts) {
    // The room must exist before anything is read. The calls after it follow the order of the
    // file, as each reads from where the last one stopped.
    ClassParts parts = clAllocClassParts(context, counts);
    clReadInterfaces(context, parts);
    clReadFields(context, parts);
    clReadMethods(context, parts);
    clReadClassAttributes(context, parts);
    // With relaxNames, bytes after the last attribute are ignored.
    if (!context.relaxNames && context.remaining() > 0)
        context.clFormatError("Extra bytes at the end of the class file");
}
