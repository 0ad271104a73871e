// Reading a class file into the compiler's symbols.
#include "model/class_reader.h"

#include <bit>

#include "model/class_format.h"
#include "model/class_path.h"
#include "model/class_table.h"
#include "support/arena.h"
#include "support/diagnostics.h"

namespace javac {
namespace {

// Decodes one class file front to back and fills in the symbol given for it. rest_ is the cursor
// that the reading methods share, so the order of calls in read() follows the layout of the file.
// The constant pool is kept as raw bytes, and later parts look up names, types and values there by
// index and expected tag. Classes mentioned on the way come from the class table unread. A broken
// rule ends in FatalError through require(), perhaps with the symbol partly filled.
class ClassReader {
public:
    ClassReader(ClassTable& classes, ClassSymbol* cls, const ClassFile& file)
        : classes_(classes), cls_(cls), file_(file), rest_(file.bytes) {}

    void read() {
        require(u4() == kClassFileMagic);
        readVersion();
        readPool();
        // The mask drops other bits that a class file may set, such as 0x0020, which on a class is
        // ACC_SUPER but has the value of kSynchronized.
        cls_->flags = u2() & (kPublic | kFinal | kInterface | kAbstract);
        // The table has one symbol for a name, so comparing pointers is enough. The caller must
        // have entered cls_ there first, or classAt() would make a second symbol.
        require(classAt(u2()) == cls_);
        cls_->name = Name(cls_->binaryName.str().substr(cls_->binaryName.str().rfind('/') + 1));
        if (uint32_t superclass = u2()) cls_->resolvedSuperclass = supertypeAt(superclass);
        repeat([&] { cls_->resolvedInterfaces.push_back(supertypeAt(u2())); });
        repeat([&] { readField(); });
        repeat([&] { readMethod(); });
        // readInnerClass() overwrites the flags and attributes come in any order, so this mark is
        // added after the last of them.
        bool deprecated = false;
        readAttributes([&](std::string_view name) {
            if (name == "InnerClasses") repeat([&] { readInnerClass(); });
            if (name == "Deprecated") deprecated = true;
        });
        if (deprecated) cls_->flags |= kDeprecated;
        // The constructors were read before the InnerClasses attribute, so it is not known until
        // now whether they take an enclosing instance.
        if (cls_->enclosingInstance) hideEnclosingInstanceParameters();
    }

private:
    struct PoolEntry {
        ConstantTag tag = ConstantTag::None;
        std::string_view bytes;
    };

    struct MemberInfo {
        Flags flags;
        Name name;
        std::string_view descriptor;
        uint32_t constantIndex = 0;
        ClassList thrown;
    };

    void require(bool condition) const {
        if (!condition) throw FatalError{describe("malformed class file for ", cls_)};
    }

    static uint64_t bigEndian(std::string_view bytes) {
        uint64_t value = 0;
        for (uint8_t byte : bytes) value = value << 8 | byte;
        return value;
    }

    std::string_view take(size_t count) {
        require(count <= rest_.size());
        return std::exchange(rest_, rest_.substr(count)).substr(0, count);
    }

    uint32_t u2() { return static_cast<uint32_t>(bigEndian(take(2))); }
    uint32_t u4() { return static_cast<uint32_t>(bigEndian(take(4))); }

    // A newer file may hold what this compiler cannot see, so that a program would compile and then fail to run.
    void readVersion() {
        uint32_t minor = u2(), major = u2();
        if (major <= kMajorVersion) return;
        throw FatalError{describe(file_.location, " has class file version ", std::to_string(major), ".",
                                  std::to_string(minor), "; Java 1.4 reads versions up to ",
                                  std::to_string(kMajorVersion), ".0")};
    }

    // Reads a count and then that many items.
    template <class ReadItem>
    void repeat(ReadItem readItem) {
        for (uint32_t count = u2(); count > 0; count--) readItem();
    }

    template <class ReadBody>
    void readAttributes(ReadBody readBody) {
        repeat([&] {
            std::string_view name = textAt(u2());
            std::string_view body = take(u4());
            // The body has already left rest_ by its stated length, so an attribute unknown to the
            // callback is skipped. Narrowing rest_ makes a read past the body fail instead of
            // running into the next attribute.
            ScopedValue inBody(rest_, body);
            readBody(name);
        });
    }

    // For Utf8 this also moves the cursor past the stored length, so it must run once for each
    // entry, after the tag and before the bytes are taken.
    size_t sizeOfEntry(ConstantTag tag) {
        switch (tag) {
            case ConstantTag::Utf8: return u2();
            case ConstantTag::Class:
            case ConstantTag::String: return 2;
            case ConstantTag::Long:
            case ConstantTag::Double: return 8;
            default: require(tag >= ConstantTag::Integer && tag <= ConstantTag::NameAndType); return 4;
        }
    }

    void readPool() {
        pool_.resize(u2());
        for (size_t index = 1; index < pool_.size(); index++) {
            auto tag = static_cast<ConstantTag>(take(1).front());
            pool_[index] = {tag, take(sizeOfEntry(tag))};
            // Each of these takes up two indexes. The second slot keeps the tag None, as slot 0
            // does, so that entryAt() rejects a reference to it.
            if (tag == ConstantTag::Long || tag == ConstantTag::Double) index++;
        }
    }

    std::string_view entryAt(uint64_t index, ConstantTag tag) const {
        require(index < pool_.size() && pool_[index].tag == tag);
        return pool_[index].bytes;
    }

    uint64_t numberAt(uint32_t index, ConstantTag tag) const { return bigEndian(entryAt(index, tag)); }
    std::string_view textAt(uint64_t index) const { return entryAt(index, ConstantTag::Utf8); }
    ClassSymbol* classAt(uint32_t index) { return classes_.named(textAt(numberAt(index, ConstantTag::Class))); }

    ClassSymbol* supertypeAt(uint32_t index) {
        ClassSymbol* supertype = classAt(index);
        require(!dependsOn(supertype, cls_));
        return supertype;
    }

    const Constant* constantAt(uint32_t index, Type* type) const {
        if (type->isString()) return stringConstant(type, std::string(textAt(numberAt(index, ConstantTag::String))));
        if (type == kDouble) return realConstant(type, std::bit_cast<double>(numberAt(index, ConstantTag::Double)));
        if (type == kFloat) {
            return realConstant(type, std::bit_cast<float>(static_cast<uint32_t>(numberAt(index, ConstantTag::Float))));
        }
        // The types from boolean to int share the Integer tag, and integerConstant() cuts the
        // value to the type: a byte stored as FFFFFFFF is read as 4294967295 and becomes -1.
        require(type->isPrimitive());
        return integerConstant(type, numberAt(index, type == kLong ? ConstantTag::Long : ConstantTag::Integer));
    }

    // Takes one type off the front of a descriptor.
    Type* takeType(std::string_view& descriptor) {
        // npos is larger than the limit, so this also rejects an empty descriptor and one of
        // brackets alone. front() relies on that, here and in the recursive call.
        require(descriptor.find_first_not_of('[') <= kMaxArrayDimensions);
        char first = descriptor.front();
        descriptor.remove_prefix(1);
        if (first == '[') return takeType(descriptor)->arrayType();
        for (Type* type : {kInt, kVoid, kBoolean, kLong, kChar, kByte, kDouble, kFloat, kShort}) {
            if (type->descriptor.front() == first) return type;
        }
        size_t end = descriptor.find(';');
        require(first == 'L' && end != descriptor.npos);
        return classes_.named(std::exchange(descriptor, descriptor.substr(end + 1)).substr(0, end));
    }

    MemberInfo readMemberInfo() {
        // Braces make the initialisers run from left to right, so the three reads follow the order
        // in the file.
        MemberInfo info{u2(), Name(textAt(u2())), textAt(u2()), 0, {}};
        readAttributes([&](std::string_view name) {
            if (name == "Synthetic") info.flags |= kSynthetic;
            if (name == "Deprecated") info.flags |= kDeprecated;
            if (name == "ConstantValue") info.constantIndex = u2();
            if (name == "Exceptions") repeat([&] { info.thrown.push_back(classAt(u2())); });
        });
        return info;
    }

    void readField() {
        MemberInfo info = readMemberInfo();
        if (info.flags & kSynthetic) return;
        FieldSymbol* field = cls_->addField(info.name, info.flags, takeType(info.descriptor));
        if (info.constantIndex != 0 && field->is(kFinal)) field->constant = constantAt(info.constantIndex, field->type);
    }

    void readMethod() {
        MemberInfo info = readMemberInfo();
        if ((info.flags & kSynthetic) || info.name == kClassInitializerName) return;
        require(info.descriptor.starts_with('('));
        std::string_view descriptor = info.descriptor.substr(1);
        // An unclosed list ends too, since takeType() fails once the descriptor is empty. "(I[J)V"
        // gives int and long[] and leaves "V" for the result.
        TypeList parameters;
        while (!descriptor.starts_with(')')) parameters.push_back(takeType(descriptor));
        descriptor.remove_prefix(1);
        cls_->addMethod(info.name, info.flags, std::move(parameters), takeType(descriptor))->thrown = info.thrown;
    }

    void readInnerClass() {
        uint32_t innerIndex = u2(), outerIndex = u2(), nameIndex = u2();
        Flags flags = u2();
        if (outerIndex == 0 || nameIndex == 0) return;
        ClassSymbol *inner = classAt(innerIndex), *outer = classAt(outerIndex);
        Name name(textAt(nameIndex));
        if (outer == cls_) cls_->addMemberClass(name, inner);
        if (inner != cls_) return;
        require(!dependsOn(outer, cls_));
        cls_->nesting = Nesting::Member;
        cls_->name = name;
        cls_->owner = outer;
        // These flags replace the ones at the head of the file, which cannot say that a class is
        // private, protected or static.
        cls_->flags = flags;
        if (!cls_->is(kStatic | kInterface)) cls_->enclosingInstance = outer;
    }

    // Leaves the parameters as declared: (Outer, int) becomes (int).
    // MethodSymbol::actualParameters() puts the enclosing instance back in front, so without this
    // step descriptors would have it twice.
    void hideEnclosingInstanceParameters() {
        for (MethodSymbol* constructor : cls_->methodsNamed(kConstructorName)) {
            require(!constructor->parameters.empty());
            constructor->parameters.erase(constructor->parameters.begin());
        }
    }

    ClassTable& classes_;
    ClassSymbol* cls_;
    const ClassFile& file_;
    std::string_view rest_;
    std::vector<PoolEntry> pool_;
};

}  // namespace

void readClass(ClassTable& classes, ClassSymbol* cls, const ClassFile& file) {
    ClassReader(classes, cls, file).read();
}

}  // namespace javac
