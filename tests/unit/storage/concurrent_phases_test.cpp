// The phase machine of concurrent marking: the changes that it allows, that the debug preset stops at any other, and
// the check routine of the marker's state.
#include <gtest/gtest.h>

#include "concurrent/concurrent.h"

namespace {

using namespace st;

// Puts the marker back as the tests found it.
class ConcurrentPhases : public testing::Test {
protected:
    void TearDown() override {
        concurrentState = CONCURRENT_OFF;
        concurrent = {};
    }
};

TEST_F(ConcurrentPhases, ACycleTakesOnlyTheStepsOfItsDrawing) {
    const struct {
        ConcurrentPhase from;
        ConcurrentPhase to;
        bool legal;
    } cases[] = {
        {CONCURRENT_OFF, CONCURRENT_IDLE, true},
        {CONCURRENT_IDLE, CONCURRENT_INIT, true},
        {CONCURRENT_INIT, CONCURRENT_SCAN_GLOBALS, true},
        {CONCURRENT_SCAN_GLOBALS, CONCURRENT_SCAN_CLASSES, true},
        {CONCURRENT_SCAN_CLASSES, CONCURRENT_TRACING, true},
        {CONCURRENT_TRACING, CONCURRENT_CARD_CLEANING, true},
        {CONCURRENT_CARD_CLEANING, CONCURRENT_EXHAUSTED, true},
        {CONCURRENT_EXHAUSTED, CONCURRENT_FINAL, true},
        {CONCURRENT_FINAL, CONCURRENT_IDLE, true},
        // A collection drops a cycle that has not begun to trace, and gives back the one it took over from another
        // heap's collection.
        {CONCURRENT_SCAN_CLASSES, CONCURRENT_IDLE, true},
        {CONCURRENT_FINAL, CONCURRENT_CARD_CLEANING, true},
        // Marks that tracing has made are never dropped, no phase is skipped, and off is for good once a cycle runs.
        {CONCURRENT_TRACING, CONCURRENT_IDLE, false},
        {CONCURRENT_IDLE, CONCURRENT_TRACING, false},
        {CONCURRENT_INIT, CONCURRENT_SCAN_CLASSES, false},
        {CONCURRENT_EXHAUSTED, CONCURRENT_IDLE, false},
        {CONCURRENT_IDLE, CONCURRENT_FINAL, false},
        {CONCURRENT_INIT, CONCURRENT_OFF, false},
    };
    for (const auto& [from, to, legal] : cases) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        EXPECT_EQ(isLegalPhaseChange(from, to), legal);
    }
}

TEST_F(ConcurrentPhases, OnlyOneOfTwoRacingThreadsMakesAChange) {
    concurrentState = CONCURRENT_TRACING;
    EXPECT_TRUE(changePhase(CONCURRENT_TRACING, CONCURRENT_CARD_CLEANING));
    EXPECT_FALSE(changePhase(CONCURRENT_TRACING, CONCURRENT_CARD_CLEANING));
    EXPECT_EQ(currentPhase(), CONCURRENT_CARD_CLEANING);
}

TEST_F(ConcurrentPhases, TheDebugPresetStopsAtAnIllegalChange) {
    if (!kCheckedBuild) GTEST_SKIP() << "assertions run in the debug preset";
    concurrentState = CONCURRENT_TRACING;
    EXPECT_DEATH(changePhase(CONCURRENT_TRACING, CONCURRENT_IDLE), "assertion failed");
    EXPECT_DEATH(setPhase(CONCURRENT_CARD_CLEANING, CONCURRENT_EXHAUSTED), "assertion failed");  // it was not that
}

TEST_F(ConcurrentPhases, TheMarkerCheckNamesWhatIsBroken) {
    concurrentState = CONCURRENT_IDLE;
    EXPECT_EQ(conFindFault(), nullptr);

    concurrentState = static_cast<ConcurrentPhase>(CONCURRENT_TRACING | CONCURRENT_FINAL);
    EXPECT_STREQ(conFindFault(), "its phase is none of the phases");
    concurrentState = CONCURRENT_OFF;
    concurrent.bkRegistered = 1;
    EXPECT_STREQ(conFindFault(), "it is off for good but has background threads");
    concurrent.bkRegistered = 0;
    concurrent.meterHistoryIndex = ConcurrentMarker::kMeterVotes;
    EXPECT_STREQ(conFindFault(), "its place in the meter's history is out of range");
}

}  // namespace
