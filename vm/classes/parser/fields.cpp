// Fields, and the initial values of the static ones.

#include <algorithm>

#include "members.h"
#include "parts.h"
#include "support/ordering.h"

namespace {

// Answers the index of the field's constant, if it gets `kAccConstantValue`.
uint16_t readFieldAttributes(ClassFileContext& context, FieldBlock& field) {
    uint16_t constant = 0;
    context.readAttributes([&](const char* name, uint32_t length) {
        if (name != jvm.cl.names.constantValue || !field.isStatic()) return false;
        if (field.access & kAccConstantValue) context.clFormatError("Multiple ConstantValue attributes");
        if (length != sizeof(uint16_t)) context.clFormatError("Wrong size for ConstantValue attribute");
        field.access |= kAccConstantValue;
        constant = context.clReadU2();
        return true;
    });
    return constant;
}

ConstantTag constantTagFor(char type) {
    switch (type) {
        case 'B':
        case 'C':
        case 'I':
        case 'S':
        case 'Z': return ConstantTag::Integer;
        case 'F': return ConstantTag::Float;
        case 'J': return ConstantTag::Long;
        case 'D': return ConstantTag::Double;
        case 'L': return ConstantTag::String;
        default: return ConstantTag::None;
    }
}

uint32_t narrowed(uint32_t value, char type) {
    switch (type) {
        case 'B': return static_cast<int8_t>(value);
        case 'C': return static_cast<uint16_t>(value);
        case 'S': return static_cast<int16_t>(value);
        case 'Z': return value != 0;
        default: return value;
    }
}

void clSetStaticValue(ClassFileContext& context, const FieldBlock& field, uint32_t* slot, uint16_t constant) {
    ConstantPool& pool = context.pool();
    ConstantTag tag = constantTagFor(*field.signature);
    if (tag == ConstantTag::None || !context.isEntry(constant, tag))
        context.clFormatError("Bad index into constant pool");
    if (tag == ConstantTag::String) {
        if (field.signature != jvm.cl.names.stringSignature) context.clFormatError("Bad string initial value");
        if (!clResolveString(context.ee, &pool, constant)) context.clLoadContextThrow();
    }
    slot[0] = narrowed(pool.load(constant).bits, *field.signature);
    if (field.isTwoWords()) slot[1] = pool.entry(constant + 1).bits;
}

uint32_t* placeStaticField(ClassFileContext& context, ClassParts& parts, FieldBlock& field) {
    uint32_t* statics = context.classBlock->context.statics;
    const auto before = static_cast<uint64_t>(parts.statics.next - statics);
    uint64_t used = before;
    uint32_t* slot = statics + takeStaticWords(used, field.signature);
    parts.statics.take(context, static_cast<size_t>(used - before));
    field.location = addressOf(slot) - (field.sharedIndex != 0 ? addressOf(statics) : 0);
    return slot;
}

void readField(ClassFileContext& context, ClassParts& parts, FieldBlock& field) {
    field.clazz = context.classBlock;
    field.access = context.clReadU2() & kFieldAccessMask;
    field.name = context.clReadUTF8Index();
    field.signature = context.clReadUTF8Index();
    field.sharedIndex = context.sharedIndex;
    if (repeatsEarlierMember(context.classBlock->fields, field)) context.clFormatError("Repetitive field name/signature");
    uint16_t constant = readFieldAttributes(context, field);
    uint32_t* slot = field.isStatic() ? placeStaticField(context, parts, field) : nullptr;

    // The collector follows `location` as soon as it sees the flag, and must see it before a string is in the slot.
    char type = *field.signature;
    storeRelease(field.internalFlags, isTwoWordType(type)          ? FieldBlock::kTwoWords
                                      : type == 'L' || type == '[' ? FieldBlock::kReference
                                                                   : 0);
    compilerBarrier();
    if (field.access & kAccConstantValue) clSetStaticValue(context, field, slot, constant);
}

// The reusable mode keeps the initial values: to restore them at a reset, or to give each machine its own copy.
void keepInitialStatics(ClassBlock& clazz, ClassParts& parts) {
    if (clazz.hasFlag(ClassBlock::kKeepsInitialStatics)) {
        std::copy_n(clazz.context.statics, clazz.staticWords, parts.initialStatics.next);
        storeRelease(clazz.initialStatics, parts.initialStatics.next);
    } else if (clazz.hasFlag(ClassBlock::kSharedStorage)) {
        clazz.initialStatics = clazz.context.statics;
        clazz.context.statics = nullptr;
    }
}

}  // namespace

void clReadFields(ClassFileContext& context, ClassParts& parts) {
    ClassBlock& clazz = *context.classBlock;
    std::span<FieldBlock> fields = parts.fields.takeCounted(context);
    clazz.fields = fields.data();
    storeRelease(clazz.fieldCount, static_cast<uint16_t>(fields.size()));
    for (FieldBlock& field : fields) readField(context, parts, field);
    keepInitialStatics(clazz, parts);
}
