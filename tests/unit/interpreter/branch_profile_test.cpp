// What the interpreter records about branches and loops. With no compiler to use it, no program can see any of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/data_area.h"
#include "engine/interpreter/branch_selection.h"
#include "engine/interpreter/runtime.h"
#include "instance.h"

namespace {

using enum Opcode;

// An opcode or an operand.
struct CodeByte {
    CodeByte(Opcode opcode) : value(opcodeByte(opcode)) {}
    CodeByte(int operand) : value(static_cast<uint8_t>(operand)) {}
    uint8_t value;
};
using Bytes = std::vector<CodeByte>;

class BranchProfile : public testing::Test {
protected:
    static constexpr uint16_t kCountdown = 2000;

    void SetUp() override {
        xeData.hooks.jitActive = 1;
        xeData.hooks.jitInitialized = 1;
        jvm.cl.names.clinit = "<clinit>";
        useHistory(4, 2);
    }

    static void useHistory(int length, int shift) {
        xeData.historyLength = length;
        xeData.historyShift = shift;
        mmiReadSelectOptions(&jvm);
    }

    // Answers the address just behind the code.
    uint8_t* load(const Bytes& bytes) {
        std::ranges::fill(memory_, 0);
        clazz_.constantPoolCount = 20;
        method_ = {.clazz = &clazz_, .name = "loop", .code = code(), .maxLocals = 8, .countdown = kCountdown};
        frameCountdown_ = kCountdown;
        return std::ranges::transform(bytes, code(), &CodeByte::value).out;
    }

    uint8_t* code() { return memory_ + kMapSize; }

    uint8_t* loadSwitch(Opcode opcode, const std::vector<int32_t>& words) {
        Bytes bytes = {opcode, 0, 0, 0};
        for (const int32_t word : words) bytes.insert(bytes.end(), {word >> 24, word >> 16, word >> 8, word});
        load(bytes);
        return code();
    }

    bool isDue() const { return method_.countdown == 0 && frameCountdown_ == 0; }

    static constexpr size_t kMapSize = 64;
    alignas(4) uint8_t memory_[kMapSize + 256];
    ClassBlock clazz_{};
    MethodBlock method_{};
    int32_t frameCountdown_ = 0;
};

TEST_F(BranchProfile, BranchIsRewrittenWhenItsHistoryIsComplete) {
    const struct {
        int length, shift;
        std::vector<bool> outcomes;
        uint8_t mapByte;  // the branch's entry is the second
        int mapIndex;
    } cases[] = {
        {4, 2, {true, false, true, true}, 0xB0, -1},
        {4, 2, {false, false, false, false}, 0x00, -1},
        {1, 0, {true}, 0x02, -1},
        {3, 2, {true, true, false}, 0x60, -1},
        {8, 3, {true, false, false, false, false, false, true, true}, 0x83, -2},
    };
    for (const auto& row : cases) {
        useHistory(row.length, row.shift);
        uint8_t* branch = load({nop, nop, nop, nop, nop, ifeq}) - 1;
        for (size_t run = 0; run < row.outcomes.size(); run++) {
            EXPECT_EQ(*branch, opcodeByte(ifeq));
            EXPECT_EQ(mmiSelectBranch(nullptr, &method_, branch, ifeq_quick, row.outcomes[run]),
                      run + 1 < row.outcomes.size());
        }
        EXPECT_EQ(*branch, opcodeByte(ifeq_quick));
        EXPECT_EQ(code()[row.mapIndex], row.mapByte) << "history of " << row.length;
    }
}

TEST_F(BranchProfile, LargeSwitchIsWatchedLongerUnlessOneTargetDominates) {
    for (const auto& [keyStep, expectedRuns] : {std::pair{0, 16}, std::pair{1, 48}}) {
        std::vector<int32_t> words = {-1, 0, 19};
        for (int32_t offset = 100; offset < 120; offset++) words.push_back(offset);
        uint8_t* pc = loadSwitch(tableswitch, words);
        int runs = 0;
        for (; *pc == opcodeByte(tableswitch); runs++) {
            const int32_t key = runs * keyStep % 20;
            ASSERT_EQ(mmiTableSwitchProfiled(nullptr, &method_, pc, key), 100 + key);
        }
        EXPECT_EQ(runs, expectedRuns);
    }
}

TEST_F(BranchProfile, LookupSwitchFindsEveryKeyAndGap) {
    for (const int32_t pairs : {0, 1, 8, 9, 20}) {
        std::vector<int32_t> words = {-1, pairs};
        for (int32_t pair = 0; pair < pairs; pair++) words.insert(words.end(), {2 * pair - 10, 100 + pair});
        for (int32_t key = -12; key < 2 * pairs - 8; key++) {
            const bool present = key % 2 == 0 && key >= -10 && key < 2 * pairs - 10;
            EXPECT_EQ(mmiLookupSwitchProfiled(nullptr, &method_, loadSwitch(lookupswitch, words), key),
                      present ? 100 + (key + 10) / 2 : -1);
        }
    }
}

TEST_F(BranchProfile, CountedLoopIsDueWhenTwoHundredIterationsAreLeft) {
    const Bytes bounds[] = {{bipush, 9},
                            {sipush, 9, 9},
                            {ldc_quick, 19},
                            {ldc_w_quick, 0, 19},
                            {iload_2},
                            {iload, 7},
                            {getstatic_quick, 0, 19},
                            {aload_0, getfield_quick, 99, 19},
                            {aload_0, getfield_quick_w, 0, 19}};
    for (const Bytes& bound : bounds) {
        for (Bytes loop : {Bytes{iinc, 1, 2, iload_1}, Bytes{iinc, 5, 2, iload, 5}}) {
            loop.insert(loop.end(), bound.begin(), bound.end());
            for (const int32_t limit : {409, 410}) {
                mmiIcmpLoopEdge(nullptr, &method_, load(loop), -9, 10, limit, &frameCountdown_);
                EXPECT_EQ(isDue(), limit == 410) << opnames[bound[0].value];
            }
        }
    }
}

TEST_F(BranchProfile, OtherShapesAreNotRecognized) {
    const Bytes loops[] = {
        {iinc, 1, 1, iload_1, iconst_5},
        {iinc, 2, 1, iload_1, iload_2},
        {iinc, 1, 0, iload_1, iload_2},
        {iinc, 1, 1, iload_1, iload, 8},
        {iinc, 1, 1, iload_1, aload_0, getfield_quick, 0, 20},
        {1, 1, iload_1, iload_2},
    };
    for (const Bytes& loop : loops) {
        uint8_t* branch = load(loop);
        code()[-1] = opcodeByte(iinc);  // history that would complete the last shape
        EXPECT_EQ(mmiIcmpLoopEdge(nullptr, &method_, branch, -4, 0, 5000, &frameCountdown_), LoopEstimate::NotRecognized);
        EXPECT_EQ(method_.countdown, kCountdown);
    }
}

TEST_F(BranchProfile, LoopAgainstZeroOrALongBound) {
    const Bytes countDown = {iinc, 3, -1, iload_3};
    const Bytes widened = {iinc, 5, 1, iload, 5, i2l, lload_2, lcmp};
    const Bytes stepLong = {lload, 4, lconst_1, ladd, lstore, 4, lload, 4, lload_2, lcmp};
    const struct {
        const Bytes& loop;
        int32_t value;
        uint32_t boundHigh, boundLow;
        bool due;
    } cases[] = {
        {countDown, 199, 0, 0, false}, {countDown, 200, 0, 0, true}, {countDown, INT32_MIN, 0, 0, true},
        {widened, -1, 0, 209, false},  {widened, -1, 0, 210, true},  {widened, -1, 256, 10, true},
        {stepLong, -1, 0, 209, false}, {stepLong, -1, 0, 210, true},
    };
    for (const auto& row : cases) {
        // Locals 5 down to 0: the variable is 10 both as the int in 5 and as the long in 4.
        const uint32_t locals[] = {10, 0, row.boundLow, row.boundHigh, 0, 0};
        mmiIfLoopEdge(nullptr, &method_, load(row.loop), -9, row.value, &locals[5], &frameCountdown_);
        EXPECT_EQ(isDue(), row.due) << "row " << &row - cases;
    }
}

TEST_F(BranchProfile, SettingsAndClassInitializersHoldATransferBack) {
    const struct {
        const char *variable, *value;
        bool methodDue, frameDue;
    } cases[] = {
        {"NO_IF_TRANS", "No", true, true},           {"NO_IF_TRANS", "0", false, false},
        {"NO_MODIFY_COUNT", "", false, true},        {"DISABLE_MMI2JIT_XFER", "y", true, false},
        {"NO_XFER_MBNAME", "loop", true, false},     {"MODIFY_COUNT_MBNAME", "other", false, false},
        {"MMI_LOOP_THRESHOLD1", "500", false, false}, {"MMI_LOOP_THRESHOLD2", "500", true, true},
    };
    const Bytes loop = {iinc, 1, 1, iload_1, iload_2};
    for (const auto& row : cases) {
        setenv(row.variable, row.value, true);
        mmiReadSelectOptions(&jvm);
        mmiIcmpLoopEdge(nullptr, &method_, load(loop), -5, 0, 500, &frameCountdown_);
        EXPECT_EQ(method_.countdown == 0, row.methodDue) << row.variable;
        EXPECT_EQ(frameCountdown_ == 0, row.frameDue) << row.variable;
        unsetenv(row.variable);
    }

    mmiReadSelectOptions(&jvm);
    uint8_t* branch = load(loop);
    method_.name = jvm.cl.names.clinit;
    mmiIcmpLoopEdge(nullptr, &method_, branch, -5, 0, 500, &frameCountdown_);
    EXPECT_EQ(method_.countdown, kCountdown);
}

}  // namespace
