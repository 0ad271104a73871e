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

#include <concepts>
#include <cstring>
#include <initializer_list>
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

// The eight operations of the first opcode row, in its order.
enum class Arithmetic : uint8_t { Add, Or, AddWithCarry, SubtractWithBorrow, And, Subtract, Xor, Compare };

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

    // The commonest forms, encoded here straight into the buffer, byte for byte as Xbyak encodes them. Its general
    // encoder weighs every operand against every processor mode and costs hundreds of instructions for each one that it
    // writes, which made emitting the interpreter a third of a short program's life. Any other form goes to Xbyak,
    // which also reports what cannot be encoded; so does, byte by byte, an instruction that the buffer's end cuts off.
    using CodeGenerator::add;
    using CodeGenerator::and_;
    using CodeGenerator::call;
    using CodeGenerator::cmp;
    using CodeGenerator::jmp;
    using CodeGenerator::lea;
    using CodeGenerator::mov;
    using CodeGenerator::movd;
    using CodeGenerator::movq;
    using CodeGenerator::movsd;
    using CodeGenerator::movzx;
    using CodeGenerator::or_;
    using CodeGenerator::pop;
    using CodeGenerator::push;
    using CodeGenerator::sub;
    using CodeGenerator::test;
    using CodeGenerator::xor_;

    void mov(const Reg32& destination, const Reg32& source);
    void mov(const Reg32& destination, const Address& source);
    void mov(const Address& destination, const Reg32& source);
    template <std::integral Immediate>
    void mov(const Reg32& destination, Immediate value) {
        moveImmediate(destination, static_cast<int64_t>(value));
    }
    template <std::integral Immediate>
    void mov(const Address& destination, Immediate value) {
        moveImmediate(destination, static_cast<int64_t>(value));
    }
    void movzx(const Reg32& destination, const Address& source);
    void lea(const Reg32& destination, const Address& source);
    void jmp(const Address& target);
    void movsd(const Xmm& destination, const Address& source);
    void movsd(const Address& destination, const Xmm& source);
    void movd(const Xmm& destination, const Reg32& source);
    void movd(const Xmm& destination, const Address& source);
    void movd(const Reg32& destination, const Xmm& source);
    void movd(const Address& destination, const Xmm& source);
    void movq(const Address& destination, const Xmm& source);
    void push(const Reg32& source);
    void push(const Address& source);
    template <std::integral Immediate>
    void push(Immediate value) {
        pushImmediate(static_cast<uint32_t>(value));
    }
    void pop(const Reg32& destination);
    void test(const Reg32& left, const Reg32& right);
    void test(const Address& left, const Reg32& right);
    template <std::integral Immediate>
    void test(const Reg32& left, Immediate right) {
        testImmediate(left, static_cast<uint32_t>(right));
    }
    template <std::integral Immediate>
    void test(const Address& left, Immediate right) {
        testImmediate(left, static_cast<uint32_t>(right));
    }
    // Short where the target is known and near, as Xbyak chooses.
    void jmp(Code target, LabelType type = T_AUTO);
    void call(const void* target);

#define HEIRLOOM_ARITHMETIC(name, operation)                                                   \
    void name(const Reg32& left, const Reg32& right) { arithmetic(operation, left, right); }   \
    void name(const Reg32& left, const Address& right) { arithmetic(operation, left, right); } \
    void name(const Address& left, const Reg32& right) { arithmetic(operation, left, right); } \
    template <std::integral Immediate>                                                         \
    void name(const Reg32& left, Immediate right) {                                            \
        arithmetic(operation, left, static_cast<uint32_t>(right));                             \
    }                                                                                          \
    template <std::integral Immediate>                                                         \
    void name(const Address& left, Immediate right) {                                          \
        arithmetic(operation, left, static_cast<uint32_t>(right));                             \
    }
    HEIRLOOM_ARITHMETIC(add, Arithmetic::Add)
    HEIRLOOM_ARITHMETIC(or_, Arithmetic::Or)
    HEIRLOOM_ARITHMETIC(and_, Arithmetic::And)
    HEIRLOOM_ARITHMETIC(sub, Arithmetic::Subtract)
    HEIRLOOM_ARITHMETIC(xor_, Arithmetic::Xor)
    HEIRLOOM_ARITHMETIC(cmp, Arithmetic::Compare)
#undef HEIRLOOM_ARITHMETIC
    template <std::integral Immediate>
    void cmp(const Xbyak::Reg8& left, Immediate right) {
        compareByte(left, static_cast<uint32_t>(right));
    }

    // A run of instructions that many places emit alike and that would run the same anywhere: no jump or call
    // relative to where it lies. The first place runs `body`, and the others copy what it wrote.
    struct Repeated {
        uint8_t bytes[24];
        uint8_t length = 0;
    };

    template <typename Body>
    void emitRepeated(Repeated& repeated, Body body) {
        if (repeated.length != 0) return copy(repeated);
        const size_t start = getSize();
        body();
        const size_t length = getSize() - start;
        if (length < sizeof(repeated.bytes)) {
            memcpy(repeated.bytes, getCode() + start, length);
            repeated.length = static_cast<uint8_t>(length);
        }
    }

private:
    // One instruction, written in place and counted as emitted when it goes out of scope; or, where the buffer may
    // end within it, made apart and then handed to Xbyak.
    class Instruction : NonCopyable {
    public:
        explicit Instruction(Assembler& assembler, std::initializer_list<uint8_t> first = {});
        ~Instruction();

        size_t length() const { return length_; }
        void put(uint8_t byte) { bytes_[length_++] = byte; }
        void putWord(uint32_t word);
        // The ModR/M byte, and the SIB byte and displacement that follow it, of a memory operand.
        void putMemoryOperand(int field, const Address& address);

    private:
        Assembler& assembler_;
        uint8_t staging_[16];  // longer than any instruction written here
        uint8_t* const bytes_;
        size_t length_ = 0;
    };

    void jumpTo(Code target);
    void chainTo(Target& target, ForwardJump jump);
    void copy(const Repeated& repeated);
    void compareByte(const Xbyak::Reg8& left, uint32_t right);
    void pushImmediate(uint32_t value);
    void testImmediate(const Reg32& left, uint32_t right);
    void testImmediate(const Address& left, uint32_t right);
    // An SSE instruction of two opcode bytes after a prefix, on a register and a general register or memory.
    void sse(uint8_t prefix, uint8_t opcode, const Xmm& reg, const Reg32& other);
    void sse(uint8_t prefix, uint8_t opcode, const Xmm& reg, const Address& other);
    void moveImmediate(const Reg32& destination, int64_t value);
    void moveImmediate(const Address& destination, int64_t value);
    void arithmetic(Arithmetic operation, const Reg32& left, const Reg32& right);
    void arithmetic(Arithmetic operation, const Reg32& left, const Address& right);
    void arithmetic(Arithmetic operation, const Address& left, const Reg32& right);
    void arithmetic(Arithmetic operation, const Reg32& left, uint32_t right);
    void arithmetic(Arithmetic operation, const Address& left, uint32_t right);
    void arithmeticThroughXbyak(Arithmetic operation, const Address& left, uint32_t right);

    Section switchTo(Section section);
    Address threadLocal(const void* variable);
    void pushArgument(const Argument& argument);
    void moveWord(const Xmm& destination, const Xbyak::Operand& source);

    Section section_ = Section::Cold;
    size_t positions_[kSectionCount];  // of the sections other than the current one
};

}  // namespace mmi
