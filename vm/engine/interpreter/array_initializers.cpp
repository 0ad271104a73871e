// Array initialisers, carried out without interpreting them.
//
// A compiler turns `{7, 8, 9}` into the allocation and then one group per element: `dup`, a push of the index, a push
// of the value, and the store. Groups are matched here in order, and the first that is any different is left to the
// handlers with all that follows. A byte is read only when those before it have matched whole instructions that fall
// through, or have announced it as an operand, so the matching stays inside the method.
#include <optional>

#include "instance.h"
#include "runtime.h"
#include "storage/object.h"
#include "threads/exec_env.h"
#include "trace/interpreter.h"

namespace {

// The kinds of push that a recogniser accepts.
enum PushForms : unsigned {
    kByteConstants = 1,   // iconst_m1 to iconst_5, and bipush
    kShortConstants = 2,  // sipush
    kPoolConstants = 4,   // ldc and ldc_w, quick or not
};

// Indexes from here on are pushed with sipush, and from the second bound on with ldc.
constexpr uint32_t kByteIndexEnd = 128;
constexpr uint32_t kShortIndexEnd = 32768;

class GroupReader {
public:
    GroupReader(uint8_t* pc, ConstantPool* pool, ExecEnv* ee) : next_(pc), pool_(pool), ee_(ee) {}

    uint8_t* position() const { return next_; }

    // The value that the next group stores into element `index`, if it has the expected shape.
    std::optional<uint32_t> readGroup(uint32_t index, unsigned valueForms, Opcode store) {
        if (!take(Opcode::dup) || !takeIndex(index)) return std::nullopt;
        const std::optional<uint32_t> value = takeValue(valueForms);
        return value && take(store) ? value : std::nullopt;
    }

private:
    Opcode peek() const { return static_cast<Opcode>(*next_); }

    bool take(Opcode opcode) {
        if (peek() != opcode) return false;
        next_ += lengthOf(opcode);
        return true;
    }

    bool takeIndex(uint32_t index) {
        const uint8_t* operands = next_ + 1;
        if (index <= Opcode::iconst_5 - Opcode::iconst_0) return take(Opcode::iconst_0 + static_cast<int>(index));
        if (index < kByteIndexEnd) return take(Opcode::bipush) && operands[0] == index;
        return take(Opcode::sipush) && readOperandU16(operands) == index;
    }

    std::optional<uint32_t> takeValue(unsigned forms) {
        const Opcode opcode = peek();
        const uint8_t* operands = next_ + 1;
        if ((forms & kByteConstants) != 0) {
            if (opcode >= Opcode::iconst_m1 && opcode <= Opcode::iconst_5 && take(opcode)) {
                return opcode - Opcode::iconst_0;
            }
            if (take(Opcode::bipush)) return static_cast<int8_t>(operands[0]);
        }
        if ((forms & kShortConstants) != 0 && take(Opcode::sipush)) return readOperandS16(operands);
        if ((forms & kPoolConstants) == 0) return std::nullopt;

        if (opcode == Opcode::ldc) mmiQuickenLdc(ee_, next_);
        if (opcode == Opcode::ldc_w) mmiQuickenLdcW(ee_, next_);
        if (take(Opcode::ldc_quick)) return pool_->entry(operands[0]).bits;
        if (take(Opcode::ldc_w_quick)) return pool_->entry(readOperandU16(operands)).bits;
        return std::nullopt;
    }

    uint8_t* next_;
    ConstantPool* const pool_;
    ExecEnv* const ee_;
};

struct GroupShape {
    Opcode store;
    unsigned valueForms;
    uint32_t indexEnd;
};

// `storeElement` answers false for a value that it leaves to the handlers.
template <typename Store>
uint32_t runGroups(GroupReader reader, const Object* array, GroupShape shape, Store storeElement) {
    const uint8_t* start = reader.position();
    const uint8_t* done = start;
    for (uint32_t index = 0; index < array->length && index < shape.indexEnd; index++) {
        const std::optional<uint32_t> value = reader.readGroup(index, shape.valueForms, shape.store);
        if (!value || !storeElement(index, *value)) break;
        done = reader.position();
    }
    return static_cast<uint32_t>(done - start);
}

template <typename Element>
uint32_t runPrimitiveGroups(GroupReader reader, Object* array, Opcode store, unsigned valueForms) {
    return runGroups(reader, array, {store, valueForms, kShortIndexEnd}, [&](uint32_t index, uint32_t value) {
        array->data<Element>()[index] = static_cast<Element>(value);
        return true;
    });
}

uint32_t mmiFastInitByteArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee) {
    TRACE(mmiFastInitByteArray, pc, array);
    return runPrimitiveGroups<uint8_t>({pc, pool, ee}, array, Opcode::bastore, kByteConstants);
}

uint32_t mmiFastInitCharArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee) {
    TRACE(mmiFastInitCharArray, pc, array);
    return runPrimitiveGroups<uint16_t>({pc, pool, ee}, array, Opcode::castore, kByteConstants);
}

uint32_t mmiFastInitIntArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee) {
    TRACE(mmiFastInitIntArray, pc, array);
    return runPrimitiveGroups<uint32_t>({pc, pool, ee}, array, Opcode::iastore,
                                        kByteConstants | kShortConstants | kPoolConstants);
}

uint32_t mmiFastInitObjectArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee) {
    TRACE(mmiFastInitObjectArray, pc, array);
    const GroupShape shape = {Opcode::aastore, kPoolConstants, kByteIndexEnd};
    return runGroups({pc, pool, ee}, array, shape, [&](uint32_t index, uint32_t value) {
        Object* string = pointerTo<Object>(value);
        if (!jvm.cl.clIsInstanceOf(ee, string, array->elementClass())) return false;
        // Resolving a string can collect, which cleans the card that the allocation marked.
        storeReference(ee, array, &array->references()[index], string);
        return true;
    });
}

}  // namespace

uint32_t mmiFastInitArray(uint8_t* pc, Object* array, ConstantPool* pool, ExecEnv* ee) {
    switch (array->arrayType()) {
        case ArrayType::Byte: return mmiFastInitByteArray(pc, array, pool, ee);
        case ArrayType::Char: return mmiFastInitCharArray(pc, array, pool, ee);
        case ArrayType::Int: return mmiFastInitIntArray(pc, array, pool, ee);
        case ArrayType::Reference: return mmiFastInitObjectArray(pc, array, pool, ee);
        default: return 0;
    }
}
