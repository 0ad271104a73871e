/*
 * Checks the arithmetic that sets the pace of concurrent marking and the sizes of the work packet
 * pool. concurrentInitTuning leaves its results in the global `concurrent`, so a test has to call
 * it for its level before it reads them. The conversion and pool size tests share no state and
 * just compare what the calls return.
 */
#include <gtest/gtest.h>

#include <climits>

#include "concurrent/concurrent.h"
#include "concurrent/work_packets.h"

namespace {

using namespace st;

struct LevelFigures {
    int32_t level;
    float maxRate;
    float minRate;
    float cardFactor;
    float cardFactorCeiling;
    float cleanDivisor;
    float secondPassDivisor;
};

// The two forms of the formulas meet at level 8.
constexpr LevelFigures kLevels[] = {
    {1, 4, 1, 0.5f, 0.8f, 4, 8},
    {8, 16, 4, 0.05f, 0.2f, 2, 3},
    {10, 18, 5, 0.05f, 0.2f, 1.5f, 2},
};

TEST(ConcurrentTuning, LevelsGiveTheirRatesFactorsAndDivisors) {
    for (const LevelFigures& figures : kLevels) {
        SCOPED_TRACE(figures.level);
        concurrentInitTuning(figures.level);
        EXPECT_FLOAT_EQ(concurrent.maxTraceRate, figures.maxRate);
        EXPECT_FLOAT_EQ(concurrent.minTraceRate, figures.minRate);
        EXPECT_FLOAT_EQ(concurrent.cardCleaningFactor, figures.cardFactor);
        EXPECT_FLOAT_EQ(concurrent.maxCardCleaningFactor, figures.cardFactorCeiling);
        EXPECT_FLOAT_EQ(concurrent.cardCleaningDivisor, figures.cleanDivisor);
        EXPECT_FLOAT_EQ(concurrent.logPhaseDivisor, figures.secondPassDivisor);
    }
}

// Whole sevenths would vanish in integer arithmetic.
TEST(ConcurrentTuning, LevelsBetweenUseFractionsOfSevenths) {
    // Level 4 lies three of the seven steps from 1 to 8. The highest rate is 4 * (4 - 6/7), about
    // 12.57, where integer division would give 16.
    concurrentInitTuning(4);
    EXPECT_FLOAT_EQ(concurrent.maxTraceRate, 4 * (4 - 3 * 2 / 7.0));
    EXPECT_FLOAT_EQ(concurrent.minTraceRate, 4 / (1 + 3 / 7.0));
    EXPECT_FLOAT_EQ(concurrent.cardCleaningFactor, 0.5 - 3 * 0.45 / 7);
}

TEST(ConcurrentTuning, ConversionsOutOfRangeGiveTheMostNegativeInteger) {
    EXPECT_EQ(truncateToInt(2.9), 2);
    EXPECT_EQ(truncateToInt(-2.9), -2);
    EXPECT_EQ(truncateToInt(2147483647.0), INT32_MAX);
    // This is one above INT32_MAX, where a plain C++ cast would be undefined.
    EXPECT_EQ(truncateToInt(2147483648.0), INT32_MIN);
    EXPECT_EQ(truncateToInt(-1e12), INT32_MIN);
}

TEST(WorkPackets, PoolSizesFollowTheReservedSpan) {
    // In each row max is five times initial and initial five times perBlock. The 1 MB span still
    // starts with 20, far more than its proportional share.
    const struct {
        uint32_t span;
        PoolSizes sizes;
    } cases[] = {
        {64u << 20, {65, 13, 325}},
        {1u << 20, {20, 4, 100}},
        // A span above 2 GB must not read as negative.
        {3u << 30, {3145, 629, 15725}},
    };
    for (const auto& [span, sizes] : cases) {
        SCOPED_TRACE(span);
        const PoolSizes computed = wpComputeSizes(span);
        EXPECT_EQ(computed.initial, sizes.initial);
        EXPECT_EQ(computed.perBlock, sizes.perBlock);
        EXPECT_EQ(computed.max, sizes.max);
    }
}

}  // namespace
