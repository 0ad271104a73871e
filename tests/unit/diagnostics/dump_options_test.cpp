// The grammar of JAVA_DUMP_OPTS and the other dump variables, over a made-up environment.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dumps/dumps.h"

namespace {

std::map<std::string, std::string> environment;

const char* lookUp(EnvironmentVariable variable) {
    constexpr const char* kNames[] = {
#define ENVIRONMENT_NAME(enumerator, name) name,
        CI_ENVIRONMENT_VARIABLES(ENVIRONMENT_NAME)
#undef ENVIRONMENT_NAME
    };
    const auto found = environment.find(kNames[static_cast<size_t>(variable)]);
    return found == environment.end() ? nullptr : found->second.c_str();
}

// The counters of one condition, from NONE to ALL.
using Counters = std::array<int32_t, kDumpKindCount>;

Counters countersOf(DumpConditionNumber condition) {
    Counters counters;
    std::copy_n(dumpOptions.conditions[condition].counters, kDumpKindCount, counters.begin());
    return counters;
}

void read(std::map<std::string, std::string> variables) {
    environment = std::move(variables);
    dgReadDumpOptions(lookUp, 4321);
}

constexpr Counters kNothing = {0, 0, 0, 0, 0, 0};
constexpr Counters kTextDump = {0, -1, 0, 0, 0, 0};

TEST(DumpOptions, TheDefaultsTakeTextDumpsAndAHeapDumpAtAnOutOfMemory) {
    read({});
    EXPECT_EQ(countersOf(kOnAnySignal), kNothing);
    EXPECT_EQ(countersOf(kOnInterrupt), kNothing);
    for (DumpConditionNumber condition : {kOnDump, kOnError, kOnException}) EXPECT_EQ(countersOf(condition), kTextDump);
    EXPECT_EQ(countersOf(kOnOutOfMemory), (Counters{0, -1, 0, 0, -1, 0}));
    EXPECT_STREQ(dumpOptions.abendCode, "0000");
    EXPECT_STREQ(dumpOptions.qmrOptions, "");
}

TEST(DumpOptions, AGroupChangesOnlyWhatItNames) {
    const struct {
        const char* options;
        DumpConditionNumber condition;
        Counters expected;
    } cases[] = {
        {"ONERROR(SYSDUMP)", kOnError, {0, -1, -1, 0, 0, 0}},
        {"onerror(none)", kOnError, kNothing},
        {"ONANYSIGNAL(ALL),ONDUMP(JAVADUMP[2])", kOnDump, {0, 2, -1, -1, -1, -1}},
        {"ONANYSIGNAL(ALL),ONDUMP(JAVADUMP[2])", kOnInterrupt, {0, -1, -1, -1, -1, -1}},
        {"ONANYSIGNAL(ALL)", kOnAnySignal, kNothing},
        {"ONDUMP(ALL,JAVADUMP[2])", kOnDump, {0, 2, 0, 0, 0, -1}},
        {"ONOUTOFMEMORY(HEAPDUMP[1])", kOnOutOfMemory, {0, -1, 0, 0, 1, 0}},
        {"ONOUTOFMEMORY(HEAPDUMP[2k])", kOnOutOfMemory, {0, -1, 0, 0, 2048, 0}},
        {"ONDUMP(HEAPDUMP[x])", kOnDump, kTextDump},
        {"ONDUMP(HEAPDUMP[2g])", kOnDump, kTextDump},
        {"ONDUMP(HEAPDUMP[1)", kOnDump, kTextDump},
        {"ONDUMP(HEAPDUMP[])", kOnDump, {0, -1, 0, 0, -1, 0}},
        {"ONDUMP(NONE),ONDUMP(SYSDUMP)", kOnDump, kNothing},
        {"ONDUMP SYSDUMP", kOnDump, kTextDump},
        {"ONDUMP(SYSDUMP", kOnDump, kTextDump},
    };
    for (const auto& [options, condition, expected] : cases) {
        read({{"JAVA_DUMP_OPTS", options}});
        EXPECT_EQ(countersOf(condition), expected) << options << " for condition " << condition;
    }
}

TEST(DumpOptions, TheSwitchesOfHeapAndTextDumps) {
    read({{"KYX_HEAPDUMP", "true"}});
    for (DumpConditionNumber condition : {kOnAnySignal, kOnDump, kOnError}) EXPECT_EQ(countersOf(condition)[kHeapDump], -1);
    EXPECT_EQ(countersOf(kOnInterrupt)[kHeapDump], 0);
    EXPECT_EQ(environment["KYX_HEAPDUMP"], "true");  // compared as a copy: children inherit the value as it was

    read({{"KYX_HEAP_DUMP", "FALSE"}, {"KYX_JAVADUMP_OUTOFMEMORY", "false"}});
    EXPECT_EQ(countersOf(kOnOutOfMemory), kNothing);
    read({{"DISABLE_JAVADUMP", "true"}});
    EXPECT_EQ(countersOf(kOnDump), kNothing);
    read({{"DISABLE_JAVADUMP", ""}});
    EXPECT_EQ(countersOf(kOnDump), kTextDump);
}

TEST(DumpOptions, TheToolNamesTheProcessAndTheRestGoesToTheQmrDump) {
    read({{"JAVA_DUMP_TOOL", "gcore -o core.%pid %PID"}});
    EXPECT_STREQ(dumpOptions.tool, "gcore -o core.4321 %PID");
    read({{"JAVA_DUMP_OPTS", "ONDUMP(JAVADUMP),USERABEND(12),OPTS"}});
    EXPECT_STREQ(dumpOptions.abendCode, "12");
    EXPECT_STREQ(dumpOptions.qmrOptions, "OPTS");
    read({{"JAVA_DUMP_OPTS", "USERABEND(12345)"}});
    EXPECT_STREQ(dumpOptions.abendCode, "0000");
}

TEST(DumpOptions, LongValuesAreCut) {
    const std::string tail(4000, '%');
    read({{"JAVA_DUMP_OPTS", "ONERROR(NONE)," + std::string(4000, 'X')}, {"JAVA_DUMP_TOOL", "%PID" + tail}});
    EXPECT_EQ(countersOf(kOnError), kNothing);
    EXPECT_EQ(std::string(dumpOptions.optionText).size(), DumpOptions::kTextSize - 1);
    EXPECT_EQ(std::string(dumpOptions.tool), "4321" + tail.substr(0, DumpOptions::kTextSize - 5));
}

TEST(DumpOptions, SignalsSelectTheirConditions) {
    const std::pair<int, DumpConditionNumber> cases[] = {{21, kOnDump},  {-1, kOnOutOfMemory}, {22, kOnError},
                                                         {2, kOnInterrupt}, {15, kOnInterrupt},  {11, kOnException},
                                                         {8, kOnException}, {4, kOnException},   {0, kOnAnySignal},
                                                         {7, kOnAnySignal}};
    for (auto [signal, condition] : cases) EXPECT_EQ(dgConditionOfSignal(signal), condition) << signal;
}

}  // namespace
