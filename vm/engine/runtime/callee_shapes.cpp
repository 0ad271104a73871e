// Deciding what a call may do in place of running its method; see engine/callee_shapes.h.
//
// The code is read as it stands, quick forms and all, and a form that is not quick yet answers Call: the method is
// decided again when that instruction is quickened. Nothing here trusts the verifier. A shape reads no argument word
// that the method does not have, and answers what the method's own return instruction would.

#include "engine/callee_shapes.h"

#include <bit>
#include <optional>

#include "classes/constant_pool.h"
#include "engine/opcodes.h"
#include "engine_services.h"

namespace {

constexpr uint32_t kCall = shapeWord(CalleeShape::Call, 0);
constexpr int kWordBytes = sizeof(uint32_t);  // of an argument, or of a field that a short form counts
constexpr int kShortLoads = 4;                // iload_0 to iload_3, and the like
// Every quick field instruction has a 16-bit operand, or a word index and a byte that it keeps.
constexpr int kFieldInstructionLength = lengthOf(Opcode::getfield_quick);

// A method is shaped only where no frame of its own could be seen, and no monitor or native code has to run.
bool mayBeShaped(const MethodBlock& method) {
    constexpr uint16_t kNeedsFrame = kAccNative | kAccAbstract | kAccSynchronized | kAccMiranda;
    return (method.access & kNeedsFrame) == 0 && method.code != nullptr && method.codeLength <= kLongestShapedCode
           && method.handlerCount == 0 && method.clazz->sharedIndex == 0;
}

// Code that was not verified may carry a quick form with any index.
bool poolHolds(const MethodBlock& method, uint32_t index, uint32_t entries = 1) {
    return method.clazz->constantPool != nullptr && index > 0 && index + entries <= method.clazz->constantPoolCount;
}

int wordsOf(ReturnKind kind) {
    switch (kind) {
        case ReturnKind::Void: return 0;
        case ReturnKind::Long:
        case ReturnKind::Double: return 2;
        default: return 1;
    }
}

class CodeReader {
public:
    explicit CodeReader(const MethodBlock& method) : method_(method) {}

    // The fused aload_0 and getfield_quick keeps the getfield's bytes behind it.
    Opcode at(size_t offset) const {
        const auto opcode = static_cast<Opcode>(loadRelaxed(method_.code[offset]));
        return opcode == Opcode::hardware && offset == 0 ? Opcode::aload_0 : opcode;
    }
    uint8_t byteAt(size_t offset) const { return loadRelaxed(method_.code[offset]); }
    // Whether the instruction at `offset` ends before the code does, so that its operands may be read.
    bool hasRoomFor(size_t offset, size_t length) const { return offset + length < method_.codeLength; }
    uint16_t indexAt(size_t offset) const { return static_cast<uint16_t>(byteAt(offset) << 8 | byteAt(offset + 1)); }

    // Whether the code ends at `offset` with the return that answers `words` words of the method's own kind.
    bool returnsAt(size_t offset, int words) const {
        if (offset + 1 != method_.codeLength || wordsOf(method_.returnKind) != words) return false;
        const Opcode opcode = at(offset);
        switch (method_.returnKind) {
            case ReturnKind::Void: return opcode == Opcode::return_;
            case ReturnKind::Long: return opcode == Opcode::lreturn;
            case ReturnKind::Double: return opcode == Opcode::dreturn;
            case ReturnKind::Float: return opcode == Opcode::freturn;
            default: return opcode == Opcode::ireturn || opcode == Opcode::areturn;
        }
    }

private:
    const MethodBlock& method_;
};

// A load of a local: its index, its words and its length.
struct LocalLoad {
    uint16_t local;
    int words;
    int length;
};

std::optional<LocalLoad> localLoadAt(const CodeReader& code, size_t offset) {
    using enum Opcode;
    const Opcode opcode = code.at(offset);
    // The loads of each form come by type in the order int, long, float, double, reference.
    auto words = [](int type) { return iload + type == lload || iload + type == dload ? 2 : 1; };
    if (opcode >= iload_0 && opcode <= aload_3) {
        const int position = opcode - iload_0;
        return LocalLoad{static_cast<uint16_t>(position % kShortLoads), words(position / kShortLoads),
                         lengthOf(iload_0)};
    }
    if (opcode >= iload && opcode <= aload && code.hasRoomFor(offset, lengthOf(iload))) {
        return LocalLoad{code.byteAt(offset + 1), words(opcode - iload), lengthOf(iload)};
    }
    return std::nullopt;
}

// A constant that the instruction at the start pushes, as its words: high, then low for two.
struct Constant {
    int words;
    uint32_t high;
    uint32_t low;
    int length;
    uint16_t poolIndex = 0;    // of an ldc
    bool isReference = false;  // a string, which the collector may move
};

std::optional<Constant> constantAt(const MethodBlock& method, const CodeReader& code) {
    using enum Opcode;
    auto word = [](uint32_t value, int length) { return Constant{1, 0, value, length}; };
    auto twoWords = [](uint64_t value) {
        return Constant{2, static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value), 1};
    };
    const Opcode opcode = code.at(0);
    if (!code.hasRoomFor(0, lengthOf(opcode))) return std::nullopt;
    if (opcode == aconst_null) return word(0, lengthOf(opcode));
    if (opcode >= iconst_m1 && opcode <= iconst_5) {
        return word(static_cast<uint32_t>((opcode - iconst_0)), lengthOf(opcode));
    }
    if (opcode >= fconst_0 && opcode <= fconst_2) {
        return word(std::bit_cast<uint32_t>(float(opcode - fconst_0)), lengthOf(opcode));
    }
    if (opcode >= lconst_0 && opcode <= lconst_1) return twoWords(static_cast<uint64_t>(opcode - lconst_0));
    if (opcode >= dconst_0 && opcode <= dconst_1) return twoWords(std::bit_cast<uint64_t>(double(opcode - dconst_0)));
    if (opcode == bipush) return word(static_cast<uint32_t>(static_cast<int8_t>(code.byteAt(1))), lengthOf(opcode));
    if (opcode == sipush) return word(static_cast<uint32_t>(static_cast<int16_t>(code.indexAt(1))), lengthOf(opcode));
    if (opcode != ldc_quick && opcode != ldc_w_quick && opcode != ldc2_w_quick) return std::nullopt;

    const uint16_t index = opcode == ldc_quick ? code.byteAt(1) : code.indexAt(1);
    if (!poolHolds(method, index, opcode == ldc2_w_quick ? 2 : 1)) return std::nullopt;
    const ConstantPool& pool = *method.clazz->constantPool;
    if (opcode == ldc2_w_quick) {
        return Constant{2, pool.load(index + 1).bits, pool.load(index).bits, lengthOf(opcode), index};
    }
    const ConstantTag tag = pool.tag(index);
    const bool isNumber = tag == ConstantTag::Integer || tag == ConstantTag::Float;
    if (!isNumber && !pool.isResolved(index)) return std::nullopt;
    return Constant{1, 0, pool.load(index).bits, lengthOf(opcode), index, !isNumber};
}

uint32_t shapeOfConstant(const Constant& constant) {
    const auto low = static_cast<int32_t>(constant.low);
    const bool lowFits = fitsShapeOperand(low), lowIsByteAligned = (constant.low & 0xFF) == 0;
    const uint32_t fromPool = constant.poolIndex == 0 ? kCall : shapeWord(CalleeShape::PoolWord, constant.poolIndex);
    if (constant.words == 1) {
        if (constant.isReference) return fromPool;
        if (lowFits) return shapeWord(CalleeShape::Word, low);
        if (lowIsByteAligned) return shapeWord(CalleeShape::HighWord, low >> kShapeOperandShift);
        return fromPool;
    }
    const bool highExtendsLow = constant.high == static_cast<uint32_t>(low >> 31);
    if (highExtendsLow && lowFits) return shapeWord(CalleeShape::TwoWords, low);
    if (constant.low == 0 && (constant.high & 0xFF) == 0) {
        return shapeWord(CalleeShape::HighTwoWords, static_cast<int32_t>(constant.high) >> kShapeOperandShift);
    }
    return constant.poolIndex != 0 ? shapeWord(CalleeShape::PoolTwoWords, constant.poolIndex) : kCall;
}

// The field that a quick instruction at `offset` names, with its byte offset and words. The short forms carry the word
// index of an instance field; the wide ones, and the static ones, the constant-pool index of a resolved entry.
struct FieldUse {
    bool isStore;
    bool isStatic;
    bool isReference;  // known only of the wide and static forms, the only ones that store references
    int words;
    int32_t operand;  // a byte offset, or for a static the constant-pool index
};

std::optional<FieldUse> fieldUseAt(const MethodBlock& method, const CodeReader& code, size_t offset) {
    using enum Opcode;
    const Opcode opcode = code.at(offset);
    if (!code.hasRoomFor(offset, kFieldInstructionLength)) return std::nullopt;
    switch (opcode) {
        case getfield_quick:
        case putfield_quick:
        case getfield2_quick:
        case putfield2_quick: {
            const bool store = opcode == putfield_quick || opcode == putfield2_quick;
            const int words = opcode == getfield2_quick || opcode == putfield2_quick ? 2 : 1;
            return FieldUse{store, false, false, words, code.byteAt(offset + 1) * kWordBytes};
        }
        case getfield_quick_w:
        case putfield_quick_w:
        case getstatic_quick:
        case putstatic_quick:
        case getstatic2_quick:
        case putstatic2_quick: break;
        default: return std::nullopt;
    }
    const uint16_t index = code.indexAt(offset + 1);
    if (!poolHolds(method, index)) return std::nullopt;
    const ConstantPool& pool = *method.clazz->constantPool;
    if (!pool.isResolved(index) || pool.tag(index) != ConstantTag::Fieldref) return std::nullopt;
    const FieldBlock& field = *pool.load(index).field;
    const bool isStatic = opcode != getfield_quick_w && opcode != putfield_quick_w;
    if (field.isStatic() != isStatic || field.sharedIndex != 0) return std::nullopt;
    const bool store = opcode == putfield_quick_w || opcode == putstatic_quick || opcode == putstatic2_quick;
    const int32_t operand = isStatic ? int32_t{index} : static_cast<int32_t>(field.location);
    return FieldUse{store, isStatic, field.isReference(), field.isTwoWords() ? 2 : 1, operand};
}

CalleeShape accessShape(const FieldUse& use) {
    using enum CalleeShape;
    const bool two = use.words == 2;
    if (use.isStatic) return use.isStore ? (two ? PutTwoWordStatic : PutStatic) : (two ? GetTwoWordStatic : GetStatic);
    if (!use.isStore) return two ? GetTwoWordField : GetField;
    return two ? PutTwoWordField : use.isReference ? PutReferenceField : PutField;
}

// aload_0 and a getfield of the receiver, or a getstatic, then the return of what it read.
uint32_t shapeOfGetter(const MethodBlock& method, const CodeReader& code) {
    const bool ofReceiver = !method.isStatic() && method.codeLength > 1 && code.at(0) == Opcode::aload_0;
    const size_t offset = ofReceiver ? 1 : 0;
    const std::optional<FieldUse> use = fieldUseAt(method, code, offset);
    if (!use || use->isStore || use->isStatic == ofReceiver) return kCall;
    if (!code.returnsAt(offset + kFieldInstructionLength, use->words) || !fitsShapeOperand(use->operand)) return kCall;
    return shapeWord(accessShape(*use), use->operand);
}

// The store of the last argument, into a field of the receiver or into a static, then return.
uint32_t shapeOfSetter(const MethodBlock& method, const CodeReader& code) {
    const bool ofReceiver = !method.isStatic() && code.at(0) == Opcode::aload_0;
    const size_t loadAt = ofReceiver ? 1 : 0;
    const std::optional<LocalLoad> load = localLoadAt(code, loadAt);
    if (!load || load->local + load->words != method.argsSize || loadAt + load->length >= method.codeLength) {
        return kCall;
    }
    const size_t storeAt = loadAt + load->length;
    const std::optional<FieldUse> use = fieldUseAt(method, code, storeAt);
    if (!use || !use->isStore || use->isStatic == ofReceiver || use->words != load->words) return kCall;
    if (ofReceiver && load->local != 1) return kCall;
    if (!code.returnsAt(storeAt + kFieldInstructionLength, 0) || !fitsShapeOperand(use->operand)) return kCall;
    return shapeWord(accessShape(*use), use->operand);
}

// The last argument word lies at the stack's top, and local 0 highest: the high word of a two-word local is its first.
uint32_t shapeOfArgument(const MethodBlock& method, const CodeReader& code) {
    const std::optional<LocalLoad> load = localLoadAt(code, 0);
    if (!load || load->local + load->words > method.argsSize || !code.returnsAt(load->length, load->words)) {
        return kCall;
    }
    const int32_t above = (method.argsSize - 1 - load->local) * kWordBytes;
    return shapeWord(load->words == 2 ? CalleeShape::TwoWordArgument : CalleeShape::Argument, above);
}

uint32_t decide(const MethodBlock& method) {
    if (!mayBeShaped(method)) return kCall;
    const CodeReader code(method);
    if (code.returnsAt(0, 0)) return shapeWord(CalleeShape::Empty, 0);
    if (const std::optional<Constant> constant = constantAt(method, code)) {
        return code.returnsAt(constant->length, constant->words) ? shapeOfConstant(*constant) : kCall;
    }
    for (auto shapeOfForm : {shapeOfGetter, shapeOfSetter, shapeOfArgument}) {
        if (const uint32_t shape = shapeOfForm(method, code); shape != kCall) return shape;
    }
    return kCall;
}

}  // namespace

void xeDecideShape(MethodBlock* method) { storeRelease(method->shape, decide(*method)); }
