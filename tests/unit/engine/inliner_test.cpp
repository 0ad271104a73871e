// The trivial-callee inliner's verdicts, worked out by hand from the caller's operand stack: the arguments lie there
// with the last one on top, and the three replacement bytes must leave exactly the callee's result.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/opcodes.h"
#include "engine/runtime/engine_services.h"

namespace {

// The verdict's low 24 bits hold the three replacement bytes, so the flags start at bit 24 and can
// be combined with them. This one and kTryLater stand without replacement bytes in the table.
constexpr uint32_t kNotInlinable = 1u << 24;
// Goes with a replacement that touches a field of the receiver.
constexpr uint32_t kSameClassOnly = 1u << 25;
// Differs from kNotInlinable in that the field access is only not quickened yet.
constexpr uint32_t kTryLater = 1u << 27;

constexpr uint8_t op(Opcode opcode) { return opcodeByte(opcode); }

// Packs the first byte lowest: getfield_quick, 3, 0 becomes the opcode plus 3 << 8. The table
// passes three bytes each time; a fourth would land on the flag bits.
uint32_t replacement(std::initializer_list<uint8_t> bytes) {
    uint32_t word = 0;
    int shift = 0;
    for (uint8_t byte : bytes) {
        word |= uint32_t{byte} << shift;
        shift += 8;
    }
    return word;
}

struct Case {
    const char* callee;
    bool isStatic;
    // Includes the receiver of an instance method, as the operand stack does at the call.
    uint16_t argumentWords;
    std::vector<uint8_t> code;
    uint32_t verdict;
};

using enum Opcode;

// To check a row, run its bytes on the stack. For add the stack is receiver, a, b: iadd leaves
// receiver, sum; swap brings the receiver to the top; nonnull_quick tests and removes it, leaving
// the sum. A static callee has no receiver to test, so widen is padded with nop, and returning the
// first of two arguments just drops 1 word.
const Case kCases[] = {
    {"static void m()", true, 0, {op(return_)}, replacement({op(invokeignored_quick), 0, 0})},
    {"int m() { return 5; }", false, 1, {op(iconst_5), op(ireturn)}, replacement({op(nop), op(nonnull_quick), op(iconst_5)})},
    {"int m(int a) { return a; }", false, 2, {op(iload_1), op(ireturn)}, replacement({op(nop), op(swap), op(nonnull_quick)})},
    {"static int m(int a, int b) { return a; }", true, 2, {op(iload_0), op(ireturn)},
     replacement({op(invokeignored_quick), 1, 0})},
    {"int get() { return field; }", false, 1, {op(aload_0), op(getfield_quick), 3, 0, op(ireturn)},
     replacement({op(getfield_quick), 3, 0}) | kSameClassOnly},
    {"int get() with a wide field form", false, 1, {op(aload_0), op(getfield_quick_w), 0, 9, op(ireturn)},
     replacement({op(getfield_quick_w), 0, 9}) | kSameClassOnly},
    {"void set(int v) { field = v; }", false, 2, {op(aload_0), op(iload_1), op(putfield_quick), 2, 0, op(return_)},
     replacement({op(putfield_quick), 2, 0}) | kSameClassOnly},
    {"int add(int a, int b) { return a + b; }", false, 3, {op(iload_1), op(iload_2), op(iadd), op(ireturn)},
     replacement({op(iadd), op(swap), op(nonnull_quick)})},
    {"int neg(int a) { return -a; }", false, 2, {op(iload_1), op(ineg), op(ireturn)},
     replacement({op(swap), op(nonnull_quick), op(ineg)})},
    {"static long widen(int a) { return a; }", true, 1, {op(iload_0), op(i2l), op(lreturn)},
     replacement({op(nop), op(nop), op(i2l)})},
    {"Object self(int unused) { return this; }", false, 2, {op(aload_0), op(areturn)},
     replacement({op(pop), op(dup), op(nonnull_quick)})},
    {"int div(int a, int b) { return a / b; }: may throw below the receiver", false, 3,
     {op(iload_1), op(iload_2), op(idiv), op(ireturn)}, kNotInlinable},
    {"int second(int a, int b) { return b; }: two words under the result", false, 3, {op(iload_2), op(ireturn)},
     kNotInlinable},
    {"loads out of order", true, 2, {op(iload_1), op(iload_0), op(iadd), op(ireturn)}, kNotInlinable},
    {"a body that is not followed by its return", true, 2, {op(iload_0), op(iload_1), op(iadd), op(pop), op(return_)},
     kNotInlinable},
    {"a branch", true, 1, {op(iload_0), op(ifeq), 0, 4, op(return_)}, kNotInlinable},
    {"an unquickened field access", false, 1, {op(aload_0), op(getfield), 0, 5, op(ireturn)}, kTryLater},
};

// The analysis gets a null thread and works from the code, its length, the argument words and the
// access flags alone. The verdict is its return value.
TEST(Inliner, GivesTheReplacementWorkedOutForEachCallee) {
    for (const Case& test : kCases) {
        MethodBlock callee{};
        std::vector<uint8_t> code = test.code;
        callee.code = code.data();
        callee.codeLength = static_cast<uint16_t>(code.size());
        callee.argsSize = test.argumentWords;
        callee.access = test.isStatic ? kAccStatic : 0;
        EXPECT_EQ(xeAnalyzeCallee(nullptr, &callee), test.verdict) << test.callee;
    }
}

TEST(Inliner, LeavesTheCalleeAloneWhileTheJitActiveWordIsSet) {
    // The word belongs to the whole process, so it is put back at the end; the checks between are
    // EXPECT, which do not leave the test early.
    const int32_t saved = std::exchange(xeData.hooks.jitActive, 1);
    uint8_t code[] = {op(return_)};
    MethodBlock callee{};
    // The same body as the table's first row, which does have a replacement.
    callee.code = code;
    callee.codeLength = 1;
    callee.access = kAccStatic | kAccStrict;
    uint8_t instruction[3] = {op(invokestatic_quick), 1, 2};
    EXPECT_EQ(xeTryInlineCallee(nullptr, &callee, instruction), Inlining::Declined);
    // No verdict may be recorded on the callee either, and the call instruction must stay as it
    // was.
    EXPECT_EQ(callee.inlineInfo, 0u);
    EXPECT_EQ(instruction[0], op(invokestatic_quick));
    xeData.hooks.jitActive = saved;
}

}  // namespace
