// Instance fields take 4 bytes, or 8 aligned to 8. Where that leaves a gap, a later field fills it.

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "draft.h"
#include "prepare.h"
#include "trace/class_parser.h"

namespace {

constexpr uint32_t kWord = 4;
constexpr uint32_t kMaxInstanceSize = 65535;
constexpr size_t kMostFieldsForSwap = 64;

// The machine reads the fields of these by position, so they stay in the order of their declaration.
constexpr std::string_view kFixedLayoutClasses[] = {
    "com/kyx/jvm/ExtendedSystem",
    "java/io/InputStream",
    "java/lang/AssertionStatusDirectives",
    "java/lang/Boolean",
    "java/lang/Byte",
    "java/lang/Character",
    "java/lang/Class",
    "java/lang/ClassLoader",
    "java/lang/Double",
    "java/lang/Float",
    "java/lang/Integer",
    "java/lang/Long",
    "java/lang/Object",
    "java/lang/Runtime",
    "java/lang/Short",
    "java/lang/StackOverflowError",
    "java/lang/StackTraceElement",
    "java/lang/String",
    "java/lang/StringBuffer",
    "java/lang/Thread",
    "java/lang/ThreadGroup",
    "java/lang/Throwable",
    "java/lang/ref/Finalizer",
    "java/lang/ref/Reference",
    "java/lang/ref/ReferenceQueue",
    "java/lang/ref/SoftReference",
    "java/lang/reflect/Constructor",
    "java/lang/reflect/Field",
    "java/lang/reflect/InvocationTargetException",
    "java/lang/reflect/Method",
    "java/security/AccessControlContext",
    "java/util/Properties",
    "java/util/Random",
    "sun/io/ByteToCharConverter",
    "sun/io/CharToByteConverter",
    "sun/misc/Unsafe",
    "sun/misc/VM",
};
static_assert(std::size(kFixedLayoutClasses) == 37 && std::ranges::is_sorted(kFixedLayoutClasses));

struct Placement {
    const FieldBlock* field = nullptr;
    uint32_t offset = 0;
};

// Places a class's fields one after another.
class Layout {
public:
    explicit Layout(const ClassBlock& clazz)
        : fillsGaps_(!std::ranges::binary_search(kFixedLayoutClasses, std::string_view(clazz.name))),
          end_(clazz.superclass ? clazz.superclass->instanceSize : 0) {}

    uint32_t place(const FieldBlock& field) {
        count_++;
        last_ = {&field, field.isTwoWords() ? placeTwoWords() : placeWord()};
        return last_.offset;
    }

    // A gap that is still open at the end is closed by exchanging the field before it with the last one, a long.
    bool endsWithSwap() const { return gap_ && beforeGap_.field && count_ <= kMostFieldsForSwap; }

    uint32_t finalOffset(const FieldBlock& field, uint32_t placedAt) const {
        if (!endsWithSwap()) return placedAt;
        return &field == last_.field ? beforeGap_.offset : &field == beforeGap_.field ? last_.offset : placedAt;
    }

    uint32_t instanceSize() const { return endsWithSwap() ? end_ - kWord : end_; }

private:
    uint32_t placeWord() { return gap_ ? *std::exchange(gap_, std::nullopt) : append(kWord); }

    uint32_t placeTwoWords() {
        if (end_ % (2 * kWord) != 0) {
            uint32_t padding = append(kWord);
            if (fillsGaps_) gap_ = padding;
            beforeGap_ = last_;
        }
        return append(2 * kWord);
    }

    uint32_t append(uint32_t size) { return std::exchange(end_, end_ + size); }

    bool fillsGaps_;
    uint32_t end_;
    size_t count_ = 0;
    std::optional<uint32_t> gap_;
    Placement beforeGap_;
    Placement last_;
};

// Another thread may be using the class already, so only final offsets are ever stored.
bool assignOffsets(ExecEnv* ee, ClassBlock& clazz) {
    Layout finished(clazz);
    Layout replay = finished;
    for (const FieldBlock& field : clazz.declaredFields()) {
        if (!field.isStatic()) finished.place(field);
    }
    if (finished.instanceSize() > kMaxInstanceSize) {
        xeSignalException(ee, "java/lang/InternalError", nullptr, "exceeding the 64K byte object size limit");
        return false;
    }
    for (FieldBlock& field : clazz.declaredFields()) {
        if (!field.isStatic()) field.location = finished.finalOffset(field, replay.place(field));
    }
    clazz.instanceSize = finished.instanceSize();
    return true;
}

// Their field "base" holds the address of a class's statics, which is no object.
bool isStaticFieldAccessor(const ClassBlock* clazz) {
    for (; clazz; clazz = clazz->superclass) {
        bool named = clazz->name == std::string_view("sun/reflect/UnsafeStaticFieldAccessorImpl");
        if (named && !clazz->nameSpaceLoader) return true;
    }
    return false;
}

template <typename Visitor>
void forEachReferenceField(const ClassBlock& clazz, Visitor visit) {
    bool skipsBase = isStaticFieldAccessor(&clazz);
    for (const ClassBlock* level = &clazz; level; level = level->superclass) {
        for (size_t position = level->fieldCount; position-- > 0;) {
            const FieldBlock& field = level->fields[position];
            if (field.isStatic() || !field.isReference() || (skipsBase && field.name == std::string_view("base")))
                continue;
            visit(field);
        }
    }
}

bool isSelfTyped(const FieldBlock& field) {
    std::string_view type = field.signature;
    std::string_view name = field.clazz->name;
    return type.size() == name.size() + 2 && type.starts_with('L') && std::string_view(&type[1], name.size()) == name;
}

// A reference object's referent comes first, where the collector can skip it. Links to objects of the same class
// follow, so that the marker pushes them first and its stack stays short on a list.
bool buildReferenceMap(ExecEnv* ee, ClassBlock& clazz) {
    size_t count = 0;
    forEachReferenceField(clazz, [&](const FieldBlock&) { count++; });
    if (count == 0) return true;

    Draft<uint16_t> map(ee, &clazz);
    if (!map.allocate((count + 1) * sizeof(uint16_t),
                      "JVMCL004:OutOfMemoryError, unable to allocate storage for offset vector")) {
        return false;
    }
    bool hasReferent = clazz.hasFlag(ClassBlock::kReferenceClass);
    uint16_t* front = map.get() + (hasReferent ? 1 : 0);
    uint16_t* back = map.get() + count;
    forEachReferenceField(clazz, [&](const FieldBlock& field) {
        uint16_t* entry = hasReferent && field.location == 0 ? map.get() : isSelfTyped(field) ? front++ : --back;
        *entry = static_cast<uint16_t>(field.location + 1);
    });
    map.publish(clazz.referenceOffsets);
    return true;
}

}  // namespace

bool clLayoutFields(ExecEnv* ee, ClassBlock* clazz) {
    TRACE_CALL(clLayoutFields, clazz->name);
    if (clazz->hasState(ClassBlock::kFieldsLaidOut)) return true;
    if (!assignOffsets(ee, *clazz) || !buildReferenceMap(ee, *clazz)) return false;
    clazz->addState(ClassBlock::kFieldsLaidOut);
    return true;
}
