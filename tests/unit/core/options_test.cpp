// Creation may be repeated as long as it fails while reading options, which lets one process try many lists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/assertions.h"
#include "instance.h"

namespace {

std::string printed;

int capture(FILE*, const char* format, va_list arguments) {
    char line[512];
    int count = vsnprintf(line, sizeof(line), format, arguments);
    printed += line;
    return count;
}

int create(std::vector<const char*> texts, bool ignoreUnrecognized = false) {
    setenv("_ALT_JAVA_HOME_DIR", HEIRLOOM_HOME, true);
    unsetenv("KYX_JAVA_OPTIONS");
    std::vector<JavaVMOption> options = {{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(capture)}};
    for (const char* text : texts) options.push_back({const_cast<char*>(text), nullptr});
    JavaVMInitArgs args = {JNI_VERSION_1_4, static_cast<jint>(options.size()), options.data(), ignoreUnrecognized};
    printed.clear();
    JavaVM* vm;
    void* env;
    return JNI_CreateJavaVM(&vm, &env, &args);
}

constexpr char kParseFailed[] = "JVMCI123: Unable to parse 1.2 format supplied options - rc=-6\n";

// Takes the options and then stops creation.
void apply(std::vector<const char*> texts, bool ignoreUnrecognized = false) {
    texts.push_back("stop");
    ASSERT_EQ(create(texts, ignoreUnrecognized), JNI_EINVAL);
    ASSERT_EQ(printed, std::string("Unrecognized option: stop\n") + kParseFailed);
}

TEST(Options, EachBadValueGetsItsOwnMessage) {
    const std::pair<const char*, const char*> kRefused[] = {
        {"-verbosefoo", "JVMCI128: Illegal option: "},
        {"-verbose:gc,foo", "JVMCI129: Unrecognized verbose option: "},
        {"-Xverifyfoo", "JVMCI130: Illegal option: "},
        {"-XSoftRefThresholdx", "Bad Soft Reference Threshold: "},
        {"-Xloratio0.95", "Bad Large Object Area ratio in heap : "},
        {"-Xloincr0.5", "Bad Large Object Area change range : "},
        {"-Xlorsrv-0.1", "Bad Large Object Area reserved part : "},
        {"-Xconmeter3", "Bad concurrent metering mode : "},
        {"-Xgcthreads0", "JVMCI131: Invalid number of threads: "},
        {"-Xkx", "JVMCI165: Illegal option specified "},
        {"-Xp,16k", "JVMCI166: Illegal option specified "},
        {"-Xpx", "JVMCI167: Bad pCluster initial size "},
        {"-Xp1k,x", "JVMCI168: Bad pCluster overflow size"},
        {"-Xp16k,64k", "JVMCI169: Initial pCluster size less than pCluster overflow "},
        {"-Xconcurrentlevel11", "JVMCI133: Bad concurrent GC level: "},
        {"-Xconcurrentlevelabc", "JVMCI133: Bad concurrent GC level: "},
        {"-Xgcpolicy", "JVMCI135: Illegal option: "},
        {"-Xgcpolicy:fast", "JVMCI136: Illegal option: "},
        {"-Xssfoo", "JVMCI137: Bad native stack size: "},
        {"-Xoss2g", "JVMCI138: Bad Java stack size: "},
        {"-Xms64x", "JVMCI139: Bad init heap size: "},
        {"-Xmx5g", "JVMCI140: Bad max heap size: "},
        {"-Xmx18446744073709551617", "JVMCI140: Bad max heap size: "},
        {"-Xmaxf1.01", "JVMCI141: Bad maxHeapFreePercent size: "},
        {"-Xminfnan", "JVMCI142: Bad minHeapFreePercent size: "},
        {"-Xinitacsh?", "JVMCI148: Bad initial ACS heap size: "},
        {"-Xwkp:bar", "JVMCI164: Illegal option: "},
        {"-eafoo", "JVMCI152: Illegal option: "},
        {"-Xmmit=-1", "JVMCI157: Bad KYX_MIXED_MODE_VALUE : "},
        {"-Xts5", "Unrecognized option: "},
        {"-Xrs1", "Unrecognized option: "},
    };
    for (auto [option, message] : kRefused) {
        EXPECT_EQ(create({option}), JNI_EINVAL);
        EXPECT_EQ(printed, std::string(message) + option + "\n" + kParseFailed);
    }
}

TEST(Options, OtherRefusals) {
    const std::pair<std::vector<const char*>, const char*> kRefused[] = {
        {{nullptr}, "JVMCI153: Invalid option, optionString pointer is null\n"},
        {{"-Xverbosegclog:gc.log,5"}, "JVMCI134: Incorrect usage of -Xverbosegclog\n"},
        {{"-Xk100"}, "JVMCI178: Increase the initial heap size to 59200 to allocate kCluster\n"},
        {{"-Xk256m", "-Xms1m"}, "JVMCI177"},
        {{"-Xp1m", "-Xms1m"}, "JVMCI176: Increase the initial heap size to 2097152 to allocate pCluster\n"},
        {{"-Xservice=-Xss1"}, "JVMCI127: Error parsing Service java options - rc=-6\n"},
    };
    for (const auto& [options, message] : kRefused) {
        EXPECT_EQ(create(options), JNI_EINVAL);
        EXPECT_NE(printed.find(message), std::string::npos) << printed;
    }
}

TEST(Options, ValuesReachTheirSettings) {
    apply({"-Xss1000", "-Xmx1m", "-Xmx64mb", "-Xms3G", "-Xloratio0.949", "-Xmaxf1.0", "-Xp64k", "-Xp32k",
           "-verbose:gc,jni", "-verbose", "-Xverify:none", "-Xwkp:off", "-Xwkp:force", "-Xmmit=7,9",
           "-Xverbosegclog:gc%p.log,5,1000", "-Xtsl", "-Xpartialcompactgc", "-Xmaxdirectmemorysize1m"});
    EXPECT_EQ(vmOptions.nativeStackSize, 1000u);
    EXPECT_EQ(vmOptions.maxHeapSize, 64u << 20);
    EXPECT_EQ(vmOptions.initialHeapSize, 3u << 30);
    EXPECT_EQ(vmOptions.loaRatio, 0.949f);
    EXPECT_EQ(vmOptions.maxHeapFreePercent, 1);
    EXPECT_EQ(vmOptions.pClusterInitialSize, 64 << 10);
    EXPECT_EQ(vmOptions.pClusterOverflowSize, 32 << 10);
    EXPECT_TRUE(vmOptions.verboseGC && vmOptions.verboseJNI && vmOptions.verboseClass && !vmOptions.verboseClassDetail);
    EXPECT_EQ(vmOptions.verifyMode, VerifyMode::None);
    EXPECT_EQ(vmOptions.wkpMode, OptionSettings::kWkpOn | OptionSettings::kWkpForced);
    EXPECT_EQ(std::pair(vmOptions.mixedModeThreshold, vmOptions.mixedModeThresholdSpread), std::pair(7, 9));
    EXPECT_EQ(vmOptions.verboseGCLogName, "gc" + std::to_string(getpid()) + ".log");
    EXPECT_EQ(std::pair(vmOptions.verboseGCLogNumber1, vmOptions.verboseGCLogNumber2), std::pair(5, 1000));
    EXPECT_TRUE(vmOptions.partialCompactGC);
    EXPECT_STREQ(ciPropertyValue("sun.nio.MaxDirectMemorySize"), "1m");
}

TEST(Options, OnlyOptionsOfTheMachineCanBeIgnored) { apply({"-Xfoo", "_foo", "-verbose:foo"}, true); }

TEST(Options, ANewAttemptForgetsTheLastOne) {
    apply({"-Da=1", "-Da=2", "-Db==c", "-Dbare", "-Xrs", "-ea:A"});
    EXPECT_STREQ(ciPropertyValue("a"), "1");
    EXPECT_STREQ(ciPropertyValue("b"), "=c");
    EXPECT_STREQ(ciPropertyValue("bare"), "");
    apply({"-Da=3"});
    EXPECT_STREQ(ciPropertyValue("a"), "3");
    EXPECT_FALSE(vmOptions.reducedSignals);
    EXPECT_FALSE(ciDesiredAssertionStatus("A", false, false));
}

TEST(Assertions, TheInnermostAndLatestDirectiveDecides) {
    apply({"-ea:a.b...", "-da:a.b.c...", "-ea:a.b.c.On", "-ea:a.b.Off", "-da:a.b.Off", "-ea:...", "-esa"});
    for (const char* name : {"a/b/X", "a/b/d/e/X", "a/b/c/On", "X"}) {
        EXPECT_TRUE(ciDesiredAssertionStatus(name, false, false)) << name;
    }
    for (const char* name : {"a/X", "a/bc/X", "a/b/c/X", "a/b/Off"}) {
        EXPECT_FALSE(ciDesiredAssertionStatus(name, false, false)) << name;
    }
    EXPECT_TRUE(ciDesiredAssertionStatus("java/lang/X", true, false));
}

TEST(Options, MastersAndWorkersRefuseWhatTheyCannotShare) {
    const struct {
        InstanceMode mode;
        const char* option;
        const char* message;
    } kRefused[] = {
        {InstanceMode::Master, "-Xdebug", "JVMCI037: Cannot use debugger (-Xdebug) with shared classes (-Xjvmset)\n"},
        {InstanceMode::Worker, "-Xbootclasspath/a:x", "JVMCI035: Cannot override bootclasspath in Worker JVM\n"},
        {InstanceMode::Worker, "-Dkyx.jvm.bootclasspath=x", "JVMCI035: Cannot override bootclasspath in Worker JVM\n"},
        {InstanceMode::Worker, "-esa", "JVMCI068: Cannot set system assertion status in Worker JVM\n"},
    };
    for (auto [mode, option, message] : kRefused) {
        apply({});
        JavaVMOption given = {const_cast<char*>(option), nullptr};
        JavaVMInitArgs args = {JNI_VERSION_1_2, 1, &given, JNI_FALSE};
        jvm.mode = mode;
        printed.clear();
        EXPECT_EQ(jvm.ci.ciParse12SystemProperties(&jvm, &args), JNI_OK);
        EXPECT_EQ(jvm.ci.ciParseOptions(&jvm, &args, 0), JNI_ERR) << option;
        EXPECT_EQ(printed, message);
        jvm.mode = InstanceMode::Standalone;
    }
}

TEST(SharedState, AWorkerAnswersAsItsMaster) {
    static SharedPropertyArea area;
    apply({"-ea:X", "-da:X", "-esa", "-Djava.compiler=masters", "-Dkyx.jvm.trusted.middleware.class.path=m"});
    jvm.sharedPropertyArea = &area;
    jvm.st.stSubpoolAlloc = [](ExecEnv*, uint32_t size, SubpoolHandle) { return malloc(size); };
    jvm.mode = InstanceMode::Master;
    ASSERT_EQ(initSharedSystemProperties(nullptr), 1);

    apply({"-ea:X", "-Djava.compiler=own"});
    jvm.mode = InstanceMode::Worker;
    ASSERT_EQ(initSharedSystemProperties(nullptr), 1);
    EXPECT_STREQ(ciPropertyValue("java.compiler"), "own");
    EXPECT_STREQ(ciPropertyValue("kyx.jvm.trusted.middleware.class.path"), "m");
    EXPECT_FALSE(ciDesiredAssertionStatus("X", false, true));
    EXPECT_TRUE(ciDesiredAssertionStatus("X", false, false));
    EXPECT_TRUE(ciDesiredAssertionStatus("Y", true, false));

    // The worker now has a fixed property of its own.
    EXPECT_EQ(initSharedSystemProperties(nullptr), 0);
    EXPECT_NE(printed.find("JVMCI040"), std::string::npos);
}

}  // namespace
