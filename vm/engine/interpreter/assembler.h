// The vocabulary in which the interpreter is written: registers by role, record fields, structured jumps, calls out
// to C++ and the operand cache.
//
// The operand stack is the machine stack, except that up to two of its top words are held in registers:
//
//      Tos::Zero    nothing is cached
//      Tos::One     cacheA = top
//      Tos::Two     cacheB = top, cacheA = the word below it; a long or double is cacheA (high) : cacheB (low)
//
// While code is emitted, `tos` follows the state that it will run in. The cache operations look at it and change it,
// which is how one definition of a handler serves all three states.
#pragma once

#define XBYAK_NO_EXCEPTION
#include <xbyak/xbyak.h>

#include <span>

#include "interpreter.h"
#include "support/basics.h"

// The member of the record that `base` points at, as a memory operand of the member's own width.
#define FIELD(base, Record, member) \
    Xbyak::Address(8 * sizeof(static_cast<Record*>(nullptr)->member), false, (base) + offsetof(Record, member))

// A member of the current MmiFrame.
#define FRAME(member) FIELD(mmi::frameAddress(), MmiFrame, member)

// A member of the CatchFrame that the current frame is part of.
#define CATCH_FRAME(member) FIELD(mmi::frameAddress() - offsetof(CatchFrame, frame), CatchFrame, member)

namespace mmi {

using Xbyak::Address;
using Xbyak::Reg32;
using Xbyak::RegExp;
using Xbyak::Xmm;
using Code = const uint8_t*;

inline constexpr Reg32 cacheA{Xbyak::Operand::EDX};
inline constexpr Reg32 cacheB{Xbyak::Operand::EAX};
inline constexpr Reg32 scratch{Xbyak::Operand::ECX};
inline constexpr Reg32 opcodeRegister{Xbyak::Operand::EBX};  // holds the opcode on entry to a handler
inline constexpr Reg32 spare = opcodeRegister;               // and is free from then on, but lost in every call out
inline constexpr Reg32 pc{Xbyak::Operand::ESI};              // stays at the instruction until the handler dispatches
inline constexpr Reg32 locals{Xbyak::Operand::EDI};
inline constexpr Reg32 frame{Xbyak::Operand::EBP};

inline RegExp frameAddress() { return frame - offsetof(MmiFrame, callerFrame); }

constexpr int kWord = 4;
constexpr int kCallAlignment = 16;

enum class Tos { Zero, One, Two };

// In the processor's numbering, where the lowest bit negates.
enum class Condition : uint8_t {
    Below = 2,
    AboveOrEqual = 3,
    Equal = 4,
    NotEqual = 5,
    BelowOrEqual = 6,
    Above = 7,
    Negative = 8,
    NotNegative = 9,
    Unordered = 10,
    Less = 12,
    GreaterOrEqual = 13,
    LessOrEqual = 14,
    Greater = 15,
    Zero = Equal,
    NotZero = NotEqual,
};

constexpr Condition operator!(Condition condition) {
    return static_cast<Condition>(static_cast<uint8_t>(condition) ^ 1);
}

// One word that a call out passes.
struct Argument {
    enum class Kind { Register, Memory, Constant, AddressOf, ExecEnv };

    Kind kind;
    RegExp place{0};
    uint32_t constant = 0;

    Argument(const Reg32& value) : kind(Kind::Register), place(value) {}
    Argument(const Address& value) : kind(Kind::Memory), place(value.getRegExp()) {}
    Argument(int value) : kind(Kind::Constant), constant(static_cast<uint32_t>(value)) {}
    Argument(Opcode value) : Argument(opcodeByte(value)) {}
    Argument(Code value) : kind(Kind::Constant), constant(addressOf(value)) {}
    constexpr Argument(Kind kind, RegExp place) : kind(kind), place(place) {}
};

// An address of the form register + displacement, as an argument.
constexpr Argument addressArgument(const RegExp& place) { return {Argument::Kind::AddressOf, place}; }

inline constexpr Argument currentEnv{Argument::Kind::ExecEnv, RegExp(0)};

// The stack pointer as it was before the call out; usable in arguments only.
inline constexpr Reg32 stackTop = spare;

// The code is laid out in this order. What runs once or rarely is kept apart, so that the rest stays dense.
enum class Section { Cold, Hot, Invokers, NativeStubs };

class Assembler : public Xbyak::CodeGenerator {
public:
    static constexpr size_t kSectionCount = 4;
    static constexpr size_t kSectionSize = 256 * 1024;
    static constexpr size_t kCodeSize = kSectionCount * kSectionSize;

    explicit Assembler(uint8_t* memory);

protected:
    // Layout.

    Code here() const { return getCurr(); }
    Code startOf(Section section) const { return getCode() + static_cast<size_t>(section) * kSectionSize; }
    Code endOf(Section section) const;
    bool succeeded() const;
    bool isCold() const { return section_ == Section::Cold; }

    // Emits `body` at the end of a section and returns its address; emission then goes on where it was.
    template <typename Body>
    Code emitIn(Section section, Body body) {
        const Section outerSection = switchTo(section);
        const Tos outerTos = tos;
        const Code start = here();
        body();
        tos = outerTos;
        switchTo(outerSection);
        return start;
    }

    // Skips to the next boundary at which the processor fetches best. Nothing may fall through into the gap.
    void alignEntry();

    // Control flow. Xbyak's labels would allocate, and cost more than the rest of the emission together.

    struct ForwardJump {
        size_t end;
    };

    // A place that may be jumped to before it is emitted. Until then the jumps are chained through their distances.
    struct Target {
        Code address = nullptr;
        size_t lastJumpEnd = 0;
    };

    void jumpIf(Condition condition, Code target);
    void jumpIf(Condition condition, Target& target);
    void jump(Target& target);
    void bind(Target& target);
    ForwardJump jumpAheadIf(Condition condition);
    ForwardJump jumpAhead();
    void land(ForwardJump jump);
    void setIf(Condition condition, const Xbyak::Reg8& flag);

    // `body` runs if the flags meet the condition. Unless it jumps away, it must leave the cache as it found it.
    template <typename Body>
    void when(Condition condition, Body body) {
        const Tos before = tos;
        const ForwardJump skip = jumpAheadIf(!condition);
        body();
        land(skip);
        tos = before;
    }

    // The same for an unusual case, whose code goes out of line.
    template <typename Body>
    void rarely(Condition condition, Body body) {
        if (isCold()) return when(condition, body);
        const ForwardJump detour = jumpAheadIf(condition);
        const Code onward = here();
        emitIn(Section::Cold, [&] {
            land(detour);
            body();
            jmp(onward);
        });
    }

    // Emits `body`, which must not fall through, out of the way: in the cold section, or jumped over in it.
    template <typename Body>
    void outOfLine(Body body) {
        if (!isCold()) {
            emitIn(Section::Cold, body);
            return;
        }
        const ForwardJump over = jumpAhead();
        body();
        land(over);
    }

    // The thread's words.

    void loadExecEnv(const Reg32& destination);
    void loadChainHead(const Reg32& destination);
    void storeChainHead(const Reg32& source);

    // Calls out to C++, on an aligned stack. They keep pc, locals and frame, and give the result in eax, in edx:eax or
    // on the x87 stack. An argument may not use `spare`, nor esp other than as `stackTop`.

    template <typename Result, typename... Parameters, size_t Words>
    void callOut(Result (*function)(Parameters...), const Argument (&arguments)[Words]) {
        static_assert((alignUp(sizeof(Parameters), kWord) + ...) == Words * kWord);
        callThrough(dwordConstant(function), arguments);
    }

    // Through a facade slot or another word, whose content may change at any time.
    template <typename Result, typename... Parameters, size_t Words>
    void callSlot(Result (*const& slot)(Parameters...), const Argument (&arguments)[Words]) {
        static_assert((alignUp(sizeof(Parameters), kWord) + ...) == Words * kWord);
        callThrough(dword[&slot], arguments);
    }

    // `target` is a constant or a memory word.
    void callThrough(const Argument& target, std::span<const Argument> arguments);

    template <typename Pointer>
    static Argument dwordConstant(Pointer pointer) {
        return reinterpret_cast<Code>(pointer);
    }

    // The operand cache.

    Tos tos = Tos::Zero;

    void spill();
    void cacheOneWord();
    void cacheTwoWords();

    // Makes room for a new top word, and returns the register to put it in.
    Reg32 pushWord();
    // Makes room for a two-word value in cacheA and cacheB.
    void pushTwoWords();
    // Takes the top word off, and returns the register that it is in.
    Reg32 popWord();
    // The register of the top word, which is loaded if nothing is cached.
    Reg32 topWord();

    // Keeps the cached words on the stack, where the collector sees them, while `body` calls out.
    template <typename Body>
    void keepingCache(Body body) {
        const Tos before = tos;
        spill();
        body();
        if (before == Tos::One) cacheOneWord();
        if (before == Tos::Two) cacheTwoWords();
    }

    // Moves between two words and the low half of an SSE register. Joining uses xmm2; splitting ruins `value`.
    void joinWords(const Xmm& value, const Xbyak::Operand& high, const Xbyak::Operand& low);
    void splitWords(const Reg32& high, const Reg32& low, const Xmm& value);

private:
    Section switchTo(Section section);
    Address threadLocal(const void* variable);
    void pushArgument(const Argument& argument);
    void moveWord(const Xmm& destination, const Xbyak::Operand& source);

    Section section_ = Section::Cold;
    size_t positions_[kSectionCount];  // of the sections other than the current one
};

}  // namespace mmi
