#include "assembler.h"

#include <cstring>

#include "threads/exec_env.h"

namespace mmi {
namespace {

// A cache line: where an entry lies within one matters to how fast its code runs, by tens of percent on the same
// code, and so each starts one, whatever the size of the code emitted before it.
constexpr size_t kEntryAlignment = 64;

constexpr uint8_t kTwoByteOpcode = 0x0F;
constexpr uint8_t kConditionalJump = 0x80;
constexpr uint8_t kConditionalSet = 0x90;
constexpr uint8_t kRegisterOperand = 0xC0;
constexpr uint8_t kNearJump = 0xE9;
constexpr int kShortJumpLength = 2;

}  // namespace

Assembler::Assembler(uint8_t* memory) : CodeGenerator(kCodeSize, memory) {
    for (size_t section = 0; section < kSectionCount; section++) positions_[section] = section * kSectionSize;
}

Section Assembler::switchTo(Section section) {
    const Section previous = section_;
    positions_[static_cast<size_t>(previous)] = getSize();
    setSize(positions_[static_cast<size_t>(section)]);
    section_ = section;
    return previous;
}

Code Assembler::endOf(Section section) const {
    return section == section_ ? here() : getCode() + positions_[static_cast<size_t>(section)];
}

bool Assembler::succeeded() const {
    for (size_t index = 0; index < kSectionCount; index++) {
        const auto section = static_cast<Section>(index);
        if (endOf(section) > startOf(section) + kSectionSize) return false;
    }
    return Xbyak::GetError() == Xbyak::ERR_NONE;
}

void Assembler::alignEntry() { setSize(alignUp(getSize(), kEntryAlignment)); }

void Assembler::jumpIf(Condition condition, Code target) {
    Instruction instruction(*this,
                            {kTwoByteOpcode, static_cast<uint8_t>(kConditionalJump | static_cast<uint8_t>(condition))});
    instruction.putWord(static_cast<uint32_t>(target - (here() + instruction.length() + kWord)));
}

void Assembler::jumpIf(Condition condition, Target& target) {
    if (target.address != nullptr) return jumpIf(condition, target.address);
    const ForwardJump jump = jumpAheadIf(condition);
    chainTo(target, jump);
}

void Assembler::jump(Target& target) {
    if (target.address != nullptr) return jumpTo(target.address);
    const ForwardJump jump = jumpAhead();
    chainTo(target, jump);
}

void Assembler::chainTo(Target& target, ForwardJump jump) {
    memcpy(top_ + jump.end - kWord, &target.lastJumpEnd, kWord);
    target.lastJumpEnd = jump.end;
}

void Assembler::bind(Target& target) {
    target.address = here();
    while (target.lastJumpEnd != 0) {
        const ForwardJump jump{target.lastJumpEnd};
        memcpy(&target.lastJumpEnd, getCode() + jump.end - kWord, kWord);
        land(jump);
    }
}

Assembler::ForwardJump Assembler::jumpAheadIf(Condition condition) {
    jumpIf(condition, here());
    return {getSize()};
}

void Assembler::jumpTo(Code target) {
    Instruction instruction(*this, {kNearJump});
    instruction.putWord(static_cast<uint32_t>(target - (here() + instruction.length() + kWord)));
}

Assembler::ForwardJump Assembler::jumpAhead() {
    jumpTo(here());
    return {getSize()};
}

void Assembler::land(ForwardJump jump) {
    const auto distance = static_cast<uint32_t>(getSize() - jump.end);
    memcpy(top_ + jump.end - kWord, &distance, kWord);
}

void Assembler::setIf(Condition condition, const Xbyak::Reg8& flag) {
    db(kTwoByteOpcode);
    db(kConditionalSet | static_cast<uint8_t>(condition));
    db(kRegisterOperand | flag.getIdx());
}

// Emits the segment prefix, so the operand belongs in the very next instruction. Windows keeps a thread's words
// beneath %fs, Linux beneath %gs.
Address Assembler::threadLocal(const void* variable) {
#ifdef _WIN32
    putSeg(fs);
#else
    putSeg(gs);
#endif
    return dword[RegExp(static_cast<size_t>(mmiThreadLocalOffset(variable)))];
}

void Assembler::loadExecEnv(const Reg32& destination) { mov(destination, threadLocal(&eeOfThisThread)); }

void Assembler::loadChainHead(const Reg32& destination) { mov(destination, threadLocal(&mmiChainHead)); }

void Assembler::storeChainHead(const Reg32& source) { mov(threadLocal(&mmiChainHead), source); }

void Assembler::pushArgument(const Argument& argument) {
    switch (argument.kind) {
        case Argument::Kind::Register: return push(Reg32(argument.place.getBase().getIdx()));
        case Argument::Kind::Memory: return push(dword[argument.place]);
        case Argument::Kind::Constant: return push(argument.constant);
        case Argument::Kind::ExecEnv: return push(threadLocal(&eeOfThisThread));
        case Argument::Kind::AddressOf:
            push(Reg32(argument.place.getBase().getIdx()));
            return add(dword[esp], argument.place.getDisp());
    }
}

void Assembler::callThrough(const Argument& target, std::span<const Argument> arguments) {
    const size_t argumentBytes = arguments.size() * kWord;
    const size_t padding = alignUp(argumentBytes, kCallAlignment) - argumentBytes;
    mov(stackTop, esp);
    and_(esp, -kCallAlignment);
    if (padding != 0) sub(esp, padding);
    for (size_t index = arguments.size(); index-- > 0;) pushArgument(arguments[index]);
    if (target.kind == Argument::Kind::Constant) {
        call(pointerTo<const void>(target.constant));
    } else {
        call(dword[target.place]);
    }
    mov(esp, stackTop);
}

void Assembler::spill() {
    if (tos != Tos::Zero) push(cacheA);
    if (tos == Tos::Two) push(cacheB);
    tos = Tos::Zero;
}

void Assembler::cacheOneWord() {
    if (tos == Tos::Zero) pop(cacheA);
    if (tos == Tos::Two) {
        push(cacheA);
        mov(cacheA, cacheB);
    }
    tos = Tos::One;
}

void Assembler::cacheTwoWords() {
    if (tos == Tos::Zero) pop(cacheB);
    if (tos == Tos::One) mov(cacheB, cacheA);
    if (tos != Tos::Two) pop(cacheA);
    tos = Tos::Two;
}

Reg32 Assembler::pushWord() {
    if (tos == Tos::Zero) {
        tos = Tos::One;
        return cacheA;
    }
    cacheOneWord();
    tos = Tos::Two;
    return cacheB;
}

void Assembler::pushTwoWords() {
    spill();
    tos = Tos::Two;
}

Reg32 Assembler::popWord() {
    const Reg32 word = topWord();
    tos = tos == Tos::Two ? Tos::One : Tos::Zero;
    return word;
}

Reg32 Assembler::topWord() {
    if (tos == Tos::Zero) cacheOneWord();
    return tos == Tos::Two ? cacheB : cacheA;
}

void Assembler::moveWord(const Xmm& destination, const Xbyak::Operand& source) {
    if (source.isMEM()) {
        movd(destination, source.getAddress());
    } else {
        movd(destination, source.getReg().cvt32());
    }
}

// The halves are read one by one even from memory: a load of both would stall behind two separate stores.
void Assembler::joinWords(const Xmm& value, const Xbyak::Operand& high, const Xbyak::Operand& low) {
    moveWord(value, low);
    moveWord(xmm2, high);
    punpckldq(value, xmm2);
}

void Assembler::splitWords(const Reg32& high, const Reg32& low, const Xmm& value) {
    movd(low, value);
    psrlq(value, 32);
    movd(high, value);
}

namespace {

constexpr int kStackPointer = Xbyak::Operand::ESP;
constexpr int kFramePointer = Xbyak::Operand::EBP;
constexpr int kNoBase = kFramePointer;  // in the ModR/M byte, with no displacement byte: a 32-bit address alone

constexpr uint8_t modRM(int mode, int field, int rm) { return static_cast<uint8_t>(mode << 6 | field << 3 | rm); }

constexpr bool isByte(uint32_t value) { return value + 0x80 <= 0xFF; }

enum : uint8_t {
    kArithmeticOnByte = 0x80,
    kArithmeticOnImmediate = 0x81,
    kArithmeticOnByteImmediate = 0x83,
    kMoveToMemory = 0x89,  // into the r/m operand, a register too
    kMoveFromMemory = 0x8B,
    kLoadAddress = 0x8D,
    kMoveFromAddressToAccumulator = 0xA1,
    kMoveFromAccumulatorToAddress = 0xA3,
    kMoveImmediateToRegister = 0xB8,
    kMoveByteImmediate = 0xC6,
    kMoveImmediate = 0xC7,
    kGroupFive = 0xFF,  // whose field 4 is an indirect jump
    kZeroExtendByte = 0xB6,
    kScalarDouble = 0xF2,
    kPackedDouble = 0x66,  // the prefix that makes an MMX instruction one of SSE2
    kLoadUnaligned = 0x10,
    kStoreUnaligned = 0x11,
    kMoveIntoXmm = 0x6E,
    kMoveFromXmm = 0x7E,
    kStoreQuadword = 0xD6,
    kPushRegister = 0x50,
    kPopRegister = 0x58,
    kPushByteImmediate = 0x6A,
    kPushImmediate = 0x68,
    kTestWord = 0x85,
    kTestAccumulator = 0xA9,
    kTestByteImmediate = 0xF6,
    kTestImmediate = 0xF7,
    kShortJump = 0xEB,
    kCall = 0xE8,
};

constexpr int kPushMemory = 6;  // of group five

constexpr int kIndirectJump = 4;
constexpr int kRegisterMode = 3;

// The low bits of the first opcode row: a word operand into memory or out of it, or an immediate into eax.
constexpr int kWordIntoMemory = 1;
constexpr int kWordFromMemory = 3;
constexpr int kWordIntoAccumulator = 5;
constexpr int kByteIntoAccumulator = 4;

constexpr uint8_t arithmeticOpcode(Arithmetic operation, int form) {
    return static_cast<uint8_t>(static_cast<int>(operation) << 3 | form);
}

}  // namespace

Assembler::Instruction::Instruction(Assembler& assembler, std::initializer_list<uint8_t> first)
    : assembler_(assembler),
      bytes_(assembler.size_ + sizeof(staging_) <= assembler.maxSize_ ? assembler.top_ + assembler.size_ : staging_) {
    for (const uint8_t byte : first) put(byte);
}

// Byte by byte through Xbyak where the buffer may end, so that it reports the overflow as for any other instruction.
Assembler::Instruction::~Instruction() {
    if (bytes_ != staging_) {
        assembler_.size_ += length_;
        return;
    }
    for (size_t index = 0; index < length_; index++) assembler_.db(staging_[index]);
}

void Assembler::Instruction::putWord(uint32_t word) {
    memcpy(bytes_ + length_, &word, kWord);
    length_ += kWord;
}

// As Xbyak encodes it: [index*2] becomes [index+index], a zero displacement is left out except after ebp, and esp
// as the base always takes a SIB byte.
void Assembler::Instruction::putMemoryOperand(int field, const Address& address) {
    const RegExp place = address.getRegExp();
    const auto displacement = static_cast<uint32_t>(place.getDisp());
    const Xbyak::Reg& base = place.getBase();
    const Xbyak::Reg& index = place.getIndex();
    const bool hasBase = base.getBit() != 0;
    const bool hasIndex = index.getBit() != 0;
    int mode = 0;
    if (hasBase && (base.getIdx() == kFramePointer || displacement != 0)) mode = isByte(displacement) ? 1 : 2;
    const int rm = hasBase ? base.getIdx() : kNoBase;
    if (hasIndex || base.getIdx() == kStackPointer) {
        static constexpr uint8_t kScaleCodes[] = {0, 0, 1, 0, 2, 0, 0, 0, 3};
        put(modRM(mode, field, kStackPointer));
        put(modRM(kScaleCodes[place.getScale()], hasIndex ? index.getIdx() : kStackPointer, rm));
    } else {
        put(modRM(mode, field, rm));
    }
    if (mode == 1) put(static_cast<uint8_t>(displacement));
    if (mode == 2 || !hasBase) putWord(displacement);
}

void Assembler::mov(const Reg32& destination, const Reg32& source) {
    Instruction(*this, {kMoveToMemory, modRM(kRegisterMode, source.getIdx(), destination.getIdx())});
}

void Assembler::mov(const Reg32& destination, const Address& source) {
    Instruction instruction(*this);
    if (destination.getIdx() == 0 && source.isOnlyDisp()) {
        instruction.put(kMoveFromAddressToAccumulator);
        instruction.putWord(static_cast<uint32_t>(source.getDisp()));
    } else {
        instruction.put(kMoveFromMemory);
        instruction.putMemoryOperand(destination.getIdx(), source);
    }
}

void Assembler::mov(const Address& destination, const Reg32& source) {
    Instruction instruction(*this);
    if (source.getIdx() == 0 && destination.isOnlyDisp()) {
        instruction.put(kMoveFromAccumulatorToAddress);
        instruction.putWord(static_cast<uint32_t>(destination.getDisp()));
    } else {
        instruction.put(kMoveToMemory);
        instruction.putMemoryOperand(source.getIdx(), destination);
    }
}

void Assembler::moveImmediate(const Reg32& destination, int64_t value) {
    Instruction instruction(*this, {static_cast<uint8_t>(kMoveImmediateToRegister | destination.getIdx())});
    instruction.putWord(static_cast<uint32_t>(value));
}

void Assembler::moveImmediate(const Address& destination, int64_t value) {
    const int bits = destination.getBit();
    const int64_t beyond = bits == 8 ? value >> 8 : value >> 32;
    if ((bits != 8 && bits != 32) || (beyond != 0 && beyond != -1)) {
        return CodeGenerator::mov(destination, static_cast<uint64_t>(value));
    }
    Instruction instruction(*this, {bits == 8 ? kMoveByteImmediate : kMoveImmediate});
    instruction.putMemoryOperand(0, destination);
    bits == 8 ? instruction.put(static_cast<uint8_t>(value)) : instruction.putWord(static_cast<uint32_t>(value));
}

void Assembler::movzx(const Reg32& destination, const Address& source) {
    const int bits = source.getBit();
    if (bits != 8 && bits != 16) return CodeGenerator::movzx(destination, source);
    Instruction instruction(*this, {kTwoByteOpcode, static_cast<uint8_t>(kZeroExtendByte | (bits == 16 ? 1 : 0))});
    instruction.putMemoryOperand(destination.getIdx(), source);
}

void Assembler::lea(const Reg32& destination, const Address& source) {
    Instruction instruction(*this, {kLoadAddress});
    instruction.putMemoryOperand(destination.getIdx(), source);
}

void Assembler::jmp(const Address& target) {
    if (target.getBit() != 32) return CodeGenerator::jmp(target);
    Instruction instruction(*this, {kGroupFive});
    instruction.putMemoryOperand(kIndirectJump, target);
}

void Assembler::movsd(const Xmm& destination, const Address& source) {
    Instruction instruction(*this, {kScalarDouble, kTwoByteOpcode, kLoadUnaligned});
    instruction.putMemoryOperand(destination.getIdx(), source);
}

void Assembler::movsd(const Address& destination, const Xmm& source) {
    Instruction instruction(*this, {kScalarDouble, kTwoByteOpcode, kStoreUnaligned});
    instruction.putMemoryOperand(source.getIdx(), destination);
}

void Assembler::copy(const Repeated& repeated) {
    if (size_ + sizeof(repeated.bytes) > maxSize_) {
        for (size_t index = 0; index < repeated.length; index++) db(repeated.bytes[index]);
        return;
    }
    memcpy(top_ + size_, repeated.bytes, repeated.length);
    size_ += repeated.length;
}

// al has an opcode of its own.
void Assembler::compareByte(const Xbyak::Reg8& left, uint32_t right) {
    if (left.getIdx() == 0) {
        Instruction(*this, {arithmeticOpcode(Arithmetic::Compare, kByteIntoAccumulator), static_cast<uint8_t>(right)});
        return;
    }
    Instruction(*this, {kArithmeticOnByte, modRM(kRegisterMode, static_cast<int>(Arithmetic::Compare), left.getIdx()),
                        static_cast<uint8_t>(right)});
}

void Assembler::sse(uint8_t prefix, uint8_t opcode, const Xmm& reg, const Reg32& other) {
    Instruction(*this, {prefix, kTwoByteOpcode, opcode, modRM(kRegisterMode, reg.getIdx(), other.getIdx())});
}

void Assembler::sse(uint8_t prefix, uint8_t opcode, const Xmm& reg, const Address& other) {
    Instruction instruction(*this, {prefix, kTwoByteOpcode, opcode});
    instruction.putMemoryOperand(reg.getIdx(), other);
}

void Assembler::movd(const Xmm& destination, const Reg32& source) {
    sse(kPackedDouble, kMoveIntoXmm, destination, source);
}

void Assembler::movd(const Xmm& destination, const Address& source) {
    sse(kPackedDouble, kMoveIntoXmm, destination, source);
}

void Assembler::movd(const Reg32& destination, const Xmm& source) {
    sse(kPackedDouble, kMoveFromXmm, source, destination);
}

void Assembler::movd(const Address& destination, const Xmm& source) {
    sse(kPackedDouble, kMoveFromXmm, source, destination);
}

void Assembler::movq(const Address& destination, const Xmm& source) {
    sse(kPackedDouble, kStoreQuadword, source, destination);
}

void Assembler::push(const Reg32& source) {
    Instruction(*this, {static_cast<uint8_t>(kPushRegister | source.getIdx())});
}

void Assembler::push(const Address& source) {
    if (source.getBit() != 32) return CodeGenerator::push(source);
    Instruction instruction(*this, {kGroupFive});
    instruction.putMemoryOperand(kPushMemory, source);
}

void Assembler::pushImmediate(uint32_t value) {
    Instruction instruction(*this);
    if (isByte(value)) {
        instruction.put(kPushByteImmediate);
        return instruction.put(static_cast<uint8_t>(value));
    }
    instruction.put(kPushImmediate);
    instruction.putWord(value);
}

void Assembler::pop(const Reg32& destination) {
    Instruction(*this, {static_cast<uint8_t>(kPopRegister | destination.getIdx())});
}

void Assembler::test(const Reg32& left, const Reg32& right) {
    Instruction(*this, {kTestWord, modRM(kRegisterMode, right.getIdx(), left.getIdx())});
}

void Assembler::test(const Address& left, const Reg32& right) {
    Instruction instruction(*this, {kTestWord});
    instruction.putMemoryOperand(right.getIdx(), left);
}

void Assembler::testImmediate(const Reg32& left, uint32_t right) {
    Instruction instruction(*this);
    if (left.getIdx() == 0) {
        instruction.put(kTestAccumulator);
    } else {
        instruction.put(kTestImmediate);
        instruction.put(modRM(kRegisterMode, 0, left.getIdx()));
    }
    instruction.putWord(right);
}

void Assembler::testImmediate(const Address& left, uint32_t right) {
    const int bits = left.getBit();
    if (bits != 8 && bits != 32) return CodeGenerator::test(left, right);
    Instruction instruction(*this, {bits == 8 ? kTestByteImmediate : kTestImmediate});
    instruction.putMemoryOperand(0, left);
    bits == 8 ? instruction.put(static_cast<uint8_t>(right)) : instruction.putWord(right);
}

void Assembler::jmp(Code target, LabelType type) {
    if (type == T_FAR) return CodeGenerator::jmp(target, type);
    const auto distance = static_cast<uint32_t>(target - here());
    if (type == T_NEAR || !isByte(distance - kShortJumpLength)) return jumpTo(target);
    Instruction(*this, {kShortJump, static_cast<uint8_t>(distance - kShortJumpLength)});
}

void Assembler::call(const void* target) {
    Instruction instruction(*this, {kCall});
    instruction.putWord(static_cast<uint32_t>(static_cast<Code>(target) - (here() + instruction.length() + kWord)));
}

void Assembler::arithmetic(Arithmetic operation, const Reg32& left, const Reg32& right) {
    Instruction(*this,
                {arithmeticOpcode(operation, kWordIntoMemory), modRM(kRegisterMode, right.getIdx(), left.getIdx())});
}

void Assembler::arithmetic(Arithmetic operation, const Reg32& left, const Address& right) {
    Instruction instruction(*this, {arithmeticOpcode(operation, kWordFromMemory)});
    instruction.putMemoryOperand(left.getIdx(), right);
}

void Assembler::arithmetic(Arithmetic operation, const Address& left, const Reg32& right) {
    Instruction instruction(*this, {arithmeticOpcode(operation, kWordIntoMemory)});
    instruction.putMemoryOperand(right.getIdx(), left);
}

// The shortest immediate that the operand allows, and eax's own opcode for a whole word.
void Assembler::arithmetic(Arithmetic operation, const Reg32& left, uint32_t right) {
    const int field = static_cast<int>(operation);
    Instruction instruction(*this);
    if (isByte(right)) {
        instruction.put(kArithmeticOnByteImmediate);
        instruction.put(modRM(kRegisterMode, field, left.getIdx()));
        return instruction.put(static_cast<uint8_t>(right));
    }
    if (left.getIdx() == 0) {
        instruction.put(arithmeticOpcode(operation, kWordIntoAccumulator));
    } else {
        instruction.put(kArithmeticOnImmediate);
        instruction.put(modRM(kRegisterMode, field, left.getIdx()));
    }
    instruction.putWord(right);
}

void Assembler::arithmetic(Arithmetic operation, const Address& left, uint32_t right) {
    const int bits = left.getBit();
    if (bits != 8 && bits != 32) return arithmeticThroughXbyak(operation, left, right);
    const bool byteImmediate = bits == 8 || isByte(right);
    Instruction instruction(*this, {bits == 8       ? kArithmeticOnByte
                                    : byteImmediate ? kArithmeticOnByteImmediate
                                                    : kArithmeticOnImmediate});
    instruction.putMemoryOperand(static_cast<int>(operation), left);
    byteImmediate ? instruction.put(static_cast<uint8_t>(right)) : instruction.putWord(right);
}

void Assembler::arithmeticThroughXbyak(Arithmetic operation, const Address& left, uint32_t right) {
    switch (operation) {
        case Arithmetic::Add: return CodeGenerator::add(left, right);
        case Arithmetic::Or: return CodeGenerator::or_(left, right);
        case Arithmetic::AddWithCarry: return CodeGenerator::adc(left, right);
        case Arithmetic::SubtractWithBorrow: return CodeGenerator::sbb(left, right);
        case Arithmetic::And: return CodeGenerator::and_(left, right);
        case Arithmetic::Subtract: return CodeGenerator::sub(left, right);
        case Arithmetic::Xor: return CodeGenerator::xor_(left, right);
        case Arithmetic::Compare: return CodeGenerator::cmp(left, right);
    }
}

}  // namespace mmi
