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
    db(kTwoByteOpcode);
    db(kConditionalJump | static_cast<uint8_t>(condition));
    dd(target - (here() + kWord));
}

void Assembler::jumpIf(Condition condition, Target& target) {
    if (target.address != nullptr) return jumpIf(condition, target.address);
    const ForwardJump jump = jumpAheadIf(condition);
    rewrite(jump.end - kWord, target.lastJumpEnd, kWord);
    target.lastJumpEnd = jump.end;
}

void Assembler::jump(Target& target) {
    if (target.address != nullptr) return jmp(target.address, T_NEAR);
    const ForwardJump jump = jumpAhead();
    rewrite(jump.end - kWord, target.lastJumpEnd, kWord);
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

Assembler::ForwardJump Assembler::jumpAhead() {
    jmp(here(), T_NEAR);
    return {getSize()};
}

void Assembler::land(ForwardJump jump) { rewrite(jump.end - kWord, getSize() - jump.end, kWord); }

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
        case Argument::Kind::Register: return push(argument.place.getBase());
        case Argument::Kind::Memory: return push(dword[argument.place]);
        case Argument::Kind::Constant: return push(argument.constant);
        case Argument::Kind::ExecEnv: return push(threadLocal(&eeOfThisThread));
        case Argument::Kind::AddressOf:
            push(argument.place.getBase());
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

}  // namespace mmi
