// The assembler's own encodings of the commonest instructions write exactly the bytes that Xbyak writes for them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/interpreter/assembler.h"

namespace {

using mmi::Address;
using mmi::Reg32;
using Bytes = std::vector<uint8_t>;

// Emits one instruction at the start of the buffer, either way, and answers its bytes.
class Encoder : public mmi::Assembler {
public:
    Encoder() : Assembler(buffer().data()) {}

    template <typename Emit>
    Bytes encode(Emit emit, size_t at = 0) {
        setSize(at);
        emit(*this);
        return Bytes(getCode() + at, getCode() + getSize());
    }

    // Xbyak's forms beneath the assembler's own.
    Xbyak::CodeGenerator& xbyak() { return *this; }

    using Assembler::add;
    using Assembler::and_;
    using Assembler::call;
    using Assembler::cmp;
    using Assembler::jmp;
    using Assembler::jumpAheadIf;
    using Assembler::land;
    using Assembler::lea;
    using Assembler::mov;
    using Assembler::movd;
    using Assembler::movq;
    using Assembler::movsd;
    using Assembler::movzx;
    using Assembler::or_;
    using Assembler::pop;
    using Assembler::push;
    using Assembler::sub;
    using Assembler::test;
    using Assembler::xor_;

private:
    static std::vector<uint8_t>& buffer() {
        static std::vector<uint8_t> memory(kCodeSize);
        return memory;
    }
};

const Xbyak::Reg32 kRegisters[] = {Xbyak::util::eax, Xbyak::util::ecx, Xbyak::util::edx, Xbyak::util::ebx,
                                   Xbyak::util::esp, Xbyak::util::ebp, Xbyak::util::esi, Xbyak::util::edi};

// Every shape of address that changes the encoding: no base, esp and ebp as the base, an index with each scale and
// alone, and displacements at the edges of a byte.
std::vector<Xbyak::RegExp> places() {
    using namespace Xbyak::util;
    static int word;
    std::vector<Xbyak::RegExp> all = {Xbyak::RegExp(reinterpret_cast<size_t>(&word)), ecx * 4 + 0x1000, eax * 2,
                                      edx * 2 + 8};
    for (const int displacement : {0, 1, 127, 128, -128, -129, 0x12345}) {
        for (const Xbyak::Reg32& base : kRegisters) {
            all.push_back(base + displacement);
            all.push_back(base + esi * 8 + displacement);
        }
        all.push_back(esp + ebp * 2 + displacement);
        all.push_back(ebp + eax + displacement);
    }
    return all;
}

const int kImmediates[] = {0, 1, 127, 128, -128, -129, 0x7FFF, 0x8000, -0x8001, 0x12345678, -1};

struct Case {
    std::string name;
    std::function<void(Encoder&, bool own)> emit;
};

// Each case written twice, once through the assembler's overloads and once through Xbyak's.
#define BOTH(expression) [=](Encoder& encoder, bool own) { own ? encoder.expression : encoder.xbyak().expression; }

using ImmediateIntoMemory = std::function<void(Encoder&, bool own, const Address&, int)>;
#define OPERATION(name)                                                                                   \
    {                                                                                                     \
#name, [](Encoder & e, bool own, const Address& at, int value) { BOTH(name(at, value))(e, own); } \
    }
const std::pair<const char*, ImmediateIntoMemory> kOperations[] = {OPERATION(add), OPERATION(or_),  OPERATION(and_),
                                                                   OPERATION(sub), OPERATION(xor_), OPERATION(cmp)};
#undef OPERATION

std::vector<Case> cases() {
    using Xbyak::util::byte;
    using Xbyak::util::dword;
    using Xbyak::util::ptr;
    using Xbyak::util::qword;
    using Xbyak::util::word;
    std::vector<Case> all;
    auto add = [&](std::string name, std::function<void(Encoder&, bool)> emit) { all.push_back({name, emit}); };
    for (const Xbyak::Reg32& reg : kRegisters) {
        const std::string r = reg.toString();
        for (const Xbyak::Reg32& other : kRegisters) {
            add("mov " + r + ", " + other.toString(), BOTH(mov(reg, other)));
            add("add " + r + ", " + other.toString(), BOTH(add(reg, other)));
            add("xor " + r + ", " + other.toString(), BOTH(xor_(reg, other)));
            add("test " + r + ", " + other.toString(), BOTH(test(reg, other)));
        }
        add("push " + r, BOTH(push(reg)));
        add("pop " + r, BOTH(pop(reg)));
        for (const int value : kImmediates) {
            const std::string v = std::to_string(value);
            add("mov " + r + ", " + v, BOTH(mov(reg, value)));
            add("add " + r + ", " + v, BOTH(add(reg, value)));
            add("and " + r + ", " + v, BOTH(and_(reg, value)));
            add("sub " + r + ", " + v, BOTH(sub(reg, value)));
            add("cmp " + r + ", " + v, BOTH(cmp(reg, value)));
            add("or " + r + ", " + v, BOTH(or_(reg, value)));
            add("test " + r + ", " + v, BOTH(test(reg, value)));
        }
        const Xbyak::Xmm xmm(reg.getIdx());
        add("movd x, " + r, BOTH(movd(xmm, reg)));
        add("movd " + r + ", x", BOTH(movd(reg, xmm)));
        int place = 0;
        for (const Xbyak::RegExp& at : places()) {
            const std::string m = " with " + r + " at place " + std::to_string(place++);
            add("mov r, m" + m, BOTH(mov(reg, dword[at])));
            add("mov m, r" + m, BOTH(mov(dword[at], reg)));
            add("movzx byte" + m, BOTH(movzx(reg, byte[at])));
            add("movzx word" + m, BOTH(movzx(reg, word[at])));
            add("lea" + m, BOTH(lea(reg, ptr[at])));
            add("add r, m" + m, BOTH(add(reg, dword[at])));
            add("cmp m, r" + m, BOTH(cmp(dword[at], reg)));
            add("and r, m" + m, BOTH(and_(reg, dword[at])));
            add("movsd x, m" + m, BOTH(movsd(xmm, qword[at])));
            add("movsd m, x" + m, BOTH(movsd(qword[at], xmm)));
            add("movd x, m" + m, BOTH(movd(xmm, dword[at])));
            add("movd m, x" + m, BOTH(movd(dword[at], xmm)));
            add("movq m, x" + m, BOTH(movq(qword[at], xmm)));
            add("test m, r" + m, BOTH(test(dword[at], reg)));
        }
    }
    int place = 0;
    for (const Xbyak::RegExp& at : places()) {
        const std::string m = " at place " + std::to_string(place++);
        add("jmp" + m, BOTH(jmp(dword[at])));
        add("push" + m, BOTH(push(dword[at])));
        for (const int value : kImmediates) {
            const std::string v = ", " + std::to_string(value);
            add("mov dword" + m + v, BOTH(mov(dword[at], value)));
            add("test dword" + m + v, BOTH(test(dword[at], value)));
            if (value >= -128 && value <= 255) {
                add("mov byte" + m + v, BOTH(mov(byte[at], value)));
                add("test byte" + m + v, BOTH(test(byte[at], value)));
            }
            for (const auto& [name, operation] : kOperations) {
                const ImmediateIntoMemory emit = operation;
                add(name + (" dword" + m) + v, [=](Encoder& e, bool own) { emit(e, own, dword[at], value); });
                if (value >= -0x8000 && value <= 0x7FFF) {
                    add(name + (" word" + m) + v, [=](Encoder& e, bool own) { emit(e, own, word[at], value); });
                }
                add(name + (" byte" + m) + v, [=](Encoder& e, bool own) { emit(e, own, byte[at], value); });
            }
        }
    }
    for (const int value : kImmediates) {
        add("push " + std::to_string(value), BOTH(push(value)));
        for (const Xbyak::Reg8 reg : {Xbyak::util::al, Xbyak::util::cl, Xbyak::util::bl, Xbyak::util::bh}) {
            add("cmp " + std::string(reg.toString()) + ", " + std::to_string(value), BOTH(cmp(reg, value)));
        }
    }
    // Jumps and calls from the start of the buffer, to either side of the reach of a short jump.
    for (const int distance : {-0x1000, -126, -125, 0, 2, 129, 130, 0x12345}) {
        const std::string d = std::to_string(distance);
        add("jmp " + d, [=](Encoder& e, bool own) {
            const mmi::Code target = e.getCode() + distance;
            own ? e.jmp(target) : e.xbyak().jmp(target);
        });
        add("jmp near " + d, [=](Encoder& e, bool own) {
            const mmi::Code target = e.getCode() + distance;
            own ? e.jmp(target, Xbyak::CodeGenerator::T_NEAR) : e.xbyak().jmp(target, Xbyak::CodeGenerator::T_NEAR);
        });
        add("call " + d, [=](Encoder& e, bool own) {
            const void* target = e.getCode() + distance;
            own ? e.call(target) : e.xbyak().call(target);
        });
    }
    return all;
}

#undef BOTH

TEST(Assembler, EncodesAsXbyakDoes) {
    Xbyak::ClearError();
    Encoder encoder;
    int compared = 0;
    for (const Case& each : cases()) {
        const Bytes own = encoder.encode([&](Encoder& e) { each.emit(e, true); });
        const Bytes xbyak = encoder.encode([&](Encoder& e) { each.emit(e, false); });
        EXPECT_EQ(own, xbyak) << each.name;
        compared++;
    }
    EXPECT_GT(compared, 10000);
    EXPECT_EQ(Xbyak::GetError(), Xbyak::ERR_NONE);
}

// Where the buffer ends within an instruction, as much of it is written as fits and emission fails, as with Xbyak.
TEST(Assembler, RefusesWhatPassesTheEndOfTheBuffer) {
    Encoder encoder;
    const auto load = [](Encoder& e) { e.mov(Xbyak::util::eax, Xbyak::util::dword[Xbyak::util::ebx + 0x1000]); };
    for (const size_t left : {0, 2, 5, 6}) {
        Xbyak::ClearError();
        const Bytes own = encoder.encode(load, Encoder::kCodeSize - left);
        const int ownError = Xbyak::GetError();
        Xbyak::ClearError();
        const Bytes xbyak = encoder.encode(
            [](Encoder& e) { e.xbyak().mov(Xbyak::util::eax, Xbyak::util::dword[Xbyak::util::ebx + 0x1000]); },
            Encoder::kCodeSize - left);
        EXPECT_EQ(own, xbyak) << left;
        EXPECT_EQ(ownError, Xbyak::GetError()) << left;
        EXPECT_EQ(ownError, left < 6 ? int{Xbyak::ERR_CODE_IS_TOO_BIG} : int{Xbyak::ERR_NONE}) << left;
    }
    Xbyak::ClearError();
}

// A conditional jump written before its target is known takes the target's distance once it is landed.
TEST(Assembler, LandsForwardJumps) {
    Encoder encoder;
    const Bytes bytes = encoder.encode([](Encoder& e) {
        const auto jump = e.jumpAheadIf(mmi::Condition::Equal);
        e.add(Xbyak::util::eax, 1);
        e.land(jump);
    });
    EXPECT_EQ(bytes, (Bytes{0x0F, 0x84, 3, 0, 0, 0, 0x83, 0xC0, 0x01}));
}

}  // namespace
