// The Java call stack that the callstack keyword keeps for each thread, fed entries and exits as the profiling
// interface's posters feed them, including the exits that never come.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "classes/class_model.h"
#include "diagnostics/diagnostics.h"
#include "instance.h"
#include "platform/host.h"
#include "threads/exec_env.h"

namespace {

class CallStack : public testing::Test {
protected:
    void SetUp() override {
        memory.sysCalloc = calloc;
        memory.sysFree = free;
        hpi.memory = &memory;
        jvm.dg.keepCallStacks = 1;
    }
    void TearDown() override {
        jvm.dg.keepCallStacks = 0;
        free(ee->methodTraceStack.methods);
        hpi.memory = nullptr;
    }

    void enter(std::initializer_list<MethodBlock*> methods) {
        for (MethodBlock* method : methods) dgTraceMethod(ee.get(), method, nullptr, 1);
    }
    void leave(MethodBlock* method) { dgTraceMethod(ee.get(), method, nullptr, 0); }

    // The recorded methods, oldest first.
    std::vector<MethodBlock*> stack() const {
        const MethodTraceStack& kept = ee->methodTraceStack;
        return {kept.methods + 1, kept.methods + 1 + kept.depth};
    }

    HpiMemoryTable memory{};
    std::unique_ptr<ExecEnv> ee = std::make_unique<ExecEnv>();
    MethodBlock a{}, b{}, c{}, d{};
};

TEST_F(CallStack, AnExitTakesOffItsOwnEntry) {
    enter({&a, &b, &c});
    leave(&c);
    leave(&b);
    EXPECT_EQ(stack(), std::vector<MethodBlock*>{&a});
    enter({&a});  // recursion
    EXPECT_EQ(stack(), (std::vector<MethodBlock*>{&a, &a}));
    leave(&a);
    leave(&a);
    EXPECT_TRUE(stack().empty());
}

TEST_F(CallStack, AnExitDropsTheEntriesWhoseExitsWereNeverPosted) {
    enter({&a, &b, &c, &d});
    leave(&b);  // c and d ended without an exit
    EXPECT_EQ(stack(), std::vector<MethodBlock*>{&a});
}

TEST_F(CallStack, AnExitWithoutAnEntryChangesNothing) {
    leave(&a);
    EXPECT_EQ(ee->methodTraceStack.depth, 0);
    enter({&a, &b});
    leave(&c);
    EXPECT_EQ(stack(), (std::vector<MethodBlock*>{&a, &b}));
}

TEST_F(CallStack, GrowsBy256EntriesAndKeepsWhatItHeld) {
    constexpr int kDepth = 1000;
    for (int depth = 0; depth < kDepth; depth++) enter({depth % 2 ? &b : &a});
    const std::vector<MethodBlock*> kept = stack();
    ASSERT_EQ(kept.size(), kDepth);
    for (int depth = 0; depth < kDepth; depth++) ASSERT_EQ(kept[depth], depth % 2 ? &b : &a) << depth;
    EXPECT_EQ(ee->methodTraceStack.capacity, 1024);
    for (int depth = kDepth; depth > 0; depth--) leave(depth % 2 ? &a : &b);
    EXPECT_TRUE(stack().empty());
}

TEST_F(CallStack, NothingIsKeptWithoutTheKeyword) {
    jvm.dg.keepCallStacks = 0;
    enter({&a, &b});
    EXPECT_EQ(ee->methodTraceStack.methods, nullptr);
}

}  // namespace
