// The option parser: one table with a row for each option, and the checks that follow a list.
//
// It runs several times during creation: for KYX_JAVA_OPTIONS, for the launcher's list, and for the last options file
// and service text of each. Later options overwrite earlier ones.
#include <cctype>
#include <charconv>
#include <cmath>

#include "assertions.h"
#include "core/jni_env.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

using Settings = OptionSettings;

// What one call of ciParseOptions remembers from option to option.
struct Run {
    JvmInstance* instance;
    bool ignoreUnrecognized;
    const char* optionsFileText = nullptr;
    const char* serviceText = nullptr;
    bool pClusterSeen = false;
    bool systemAssertionsSet = false;
};

struct Option {
    const char* text;
    const char* value;  // what follows the name
    void* extraInfo;
    Run& run;

    bool valueIs(const char* word) const { return strcmp(value, word) == 0; }
};

// A handler answers a JNI status, or one of these.
constexpr int kBadValue = 1;  // the row's complaint is due
constexpr int kNotTaken = 2;  // the following rows get their turn

int acceptedIf(bool valid) { return valid ? JNI_OK : kBadValue; }
int allocated(bool succeeded) { return succeeded ? JNI_OK : JNI_ENOMEM; }

// The values of options are read whole: an empty one, or one with anything after the number, is a bad value. A size
// may end in a unit letter and a "b", as in 64mb.

constexpr double kBadFraction = -1;

// A decimal fraction, in no locale.
double parseFraction(const char* text) {
    if (*text == '+') text++;
    if (!std::isdigit(static_cast<unsigned char>(*text)) && *text != '.') return kBadFraction;
    const char* end = text + strlen(text);
    double value = 0;
    auto [stop, error] = std::from_chars(text, end, value);
    if (stop != end) return kBadFraction;
    return error == std::errc::result_out_of_range ? HUGE_VAL : value;
}

bool parseInteger(std::string_view text, int32_t& value) {
    if (text.starts_with('+')) text.remove_prefix(1);
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && stop == text.data() + text.size();
}

// Like `atoi`, for the options whose values have no check.
int32_t leadingInteger(const char* text) { return strtol(text, nullptr, 10); }

int unitShift(char letter);

uint32_t parseOptionSize(const char* text) {
    if (!std::isdigit(static_cast<unsigned char>(*text))) return kBadSize;
    const char* end = text + strspn(text, "0123456789");
    if (*end && unitShift(*end) > 0) end += (end[1] == 'b' || end[1] == 'B') ? 2 : 1;
    return *end ? kBadSize : ciParseSize(text);
}

// Copies the text up to the next comma, or as much of it as fits, and moves `rest` past it.
template <size_t Size>
void takeWord(const char*& rest, char (&word)[Size]) {
    size_t length = strcspn(rest, ",");
    if (length > Size - 1) length = Size - 1;
    memcpy(word, rest, length);
    word[length] = 0;
    rest += length + (rest[length] == ',');
}

// Handlers that store one setting.

int noEffect(const Option&) { return JNI_OK; }

template <auto Setting, auto Value = true>
int set(const Option&) {
    ciParsedOptions.*Setting = Value;
    return JNI_OK;
}

template <auto Setting, int32_t Least = INT32_MIN, int32_t Most = INT32_MAX>
int storeWithin(int32_t value) {
    if (value < Least || value > Most) return kBadValue;
    ciParsedOptions.*Setting = value;
    return JNI_OK;
}

template <auto Setting, int32_t... Limits>
int integer(const Option& option) {
    int32_t value = 0;
    return parseInteger(option.value, value) ? storeWithin<Setting, Limits...>(value) : kBadValue;
}

template <auto Setting>
int anyInteger(const Option& option) {
    ciParsedOptions.*Setting = leadingInteger(option.value);
    return JNI_OK;
}

template <auto Setting, int32_t... Limits>
int signedSize(const Option& option) {
    uint32_t bytes = parseOptionSize(option.value);
    return bytes == kBadSize ? kBadValue : storeWithin<Setting, Limits...>(bytes);
}

// A heap of no bytes would be taken for a size that was not given.
template <auto Setting, bool ZeroAllowed = true>
int size(const Option& option) {
    uint32_t bytes = parseOptionSize(option.value);
    return bytes == kBadSize || (bytes == 0 && !ZeroAllowed) ? kBadValue : storeWithin<Setting>(bytes);
}

template <auto Setting, int Percent>
int fractionBelow(const Option& option) {
    double value = parseFraction(option.value);
    ciParsedOptions.*Setting = value;
    return acceptedIf(value >= 0 && value < Percent / 100.0);
}

template <auto Setting>
int fraction(const Option& option) {
    double value = parseFraction(option.value);
    ciParsedOptions.*Setting = value;
    return acceptedIf(value >= 0 && value <= 1);
}

template <typename Value>
struct Choice {
    const char* word;
    Value value;
};

template <typename Value>
int choose(const Option& option, Value& setting, std::initializer_list<Choice<Value>> choices) {
    for (auto [word, value] : choices) {
        if (!option.valueIs(word)) continue;
        setting = value;
        return JNI_OK;
    }
    return kBadValue;
}

template <auto Hook>
int hook(const Option& option) {
    auto& setting = ciParsedOptions.*Hook;
    setting = reinterpret_cast<std::remove_reference_t<decltype(setting)>>(option.extraInfo);
    return JNI_OK;
}

// Handlers of single options.

int maxDirectMemory(const Option& option) {
    JvmInstance* instance = option.run.instance;
    if (!instance->ci.ciSetProperty(instance, "sun.nio.MaxDirectMemorySize", option.value)) {
        printVerbose("Out of memory occured during parsing, jvm pointer = [%p]\n", instance);
    }
    return JNI_OK;
}

int optionsFile(const Option& option) {
    option.run.optionsFileText = option.value;
    return JNI_OK;
}

int service(const Option& option) {
    printVerbose(
        "1.2 Style Option [-Xservice], System Properties or Java Options contained by this option take precedence, "
        "jvm pointer = [%p]\n",
        option.run.instance);
    option.run.serviceText = option.value;
    return JNI_OK;
}

bool applyVerboseWord(std::string_view word) {
    if (word == "gc") {
        ciParsedOptions.verboseGC = true;
    } else if (word == "Xgccon") {
        ciParsedOptions.verboseGC = ciParsedOptions.verboseGCConcurrent = true;
    } else if (word == "Xclassdep") {
        ciParsedOptions.verboseClassDependencies = true;
    } else if (word == "class") {
        ciParsedOptions.verboseClass = ciParsedOptions.verboseClassDetail = true;
    } else if (word == "jni") {
        ciParsedOptions.verboseJNI = true;
    } else {
        return false;
    }
    return true;
}

int verboseFamily(const Option& option) {
    if (option.valueIs("")) return set<&Settings::verboseClass>(option);
    if (afterPrefix(option.value, "gc")) return set<&Settings::verboseGC>(option);
    const char* words = afterPrefix(option.value, ":");
    if (!words) return kBadValue;
    while (*words) {
        char word[128];
        takeWord(words, word);
        if (!applyVerboseWord(word) && !option.run.ignoreUnrecognized) {
            return fail(JNI_EINVAL, "JVMCI129: Unrecognized verbose option: %s\n", option.text);
        }
    }
    return JNI_OK;
}

int printHook(const Option& option) {
    if (ciParsedOptions.printHook && !option.extraInfo) return set<&Settings::printHookWithheld>(option);
    return hook<&Settings::printHook>(option);
}

// An empty addition would become an empty element, which stands for the current directory.
int appendBootClassPath(const Option& option) {
    return allocated(option.valueIs("")
                     || assign(bootClassPathAppend, bootClassPathAppend, kPathSeparator, option.value));
}

int prependBootClassPath(const Option& option) {
    return allocated(option.valueIs("")
                     || assign(bootClassPathPrepend, option.value, kPathSeparator, bootClassPathPrepend));
}

int replaceBootClassPath(const Option& option) { return allocated(assign(bootClassPathReplace, option.value)); }

int debug(const Option& option) {
    ciParsedOptions.debugMode = ciParsedOptions.jitDisabled = true;
    printVerbose("Specified option [%s] prevents use of JIT\n", option.text);
    return JNI_OK;
}

// A master prints the token with which its workers attach. A token that names no segment is refused when the worker
// tries to attach, with the message for any segment that cannot be reached.
int jvmSetMaster(const Option& option) {
    option.run.instance->mode = InstanceMode::Master;
    return JNI_OK;
}

int jvmSetWorker(const Option& option) {
    char* end;
    unsigned long token = strtoul(option.value, &end, 16);
    bool wellFormed = *option.value != '\0' && *end == '\0' && token <= UINT32_MAX;
    option.run.instance->mode = InstanceMode::Worker;
    ciParsedOptions.workerToken = wellFormed ? static_cast<uint32_t>(token) : 0;
    return JNI_OK;
}

int verify(const Option& option) {
    using enum VerifyMode;
    return choose(option, ciParsedOptions.verifyMode, {{"", All}, {":all", All}, {":remote", Remote}, {":none", None}});
}

// The first value of a run is the initial size, and every later one the overflow size.
int applyPinnedClusterSize(const Option& option, uint32_t bytes) {
    if (!std::exchange(option.run.pClusterSeen, true)) {
        if (bytes == kBadSize) return fail(JNI_EINVAL, "JVMCI167: Bad pCluster initial size %s\n", option.text);
        ciParsedOptions.pClusterInitialSize = bytes;
        return JNI_OK;
    }
    if (bytes == kBadSize) return fail(JNI_EINVAL, "JVMCI168: Bad pCluster overflow size%s\n", option.text);
    ciParsedOptions.pClusterOverflowSize = bytes;
    if (ciParsedOptions.pClusterOverflowSize <= ciParsedOptions.pClusterInitialSize) return JNI_OK;
    return fail(JNI_EINVAL, "JVMCI169: Initial pCluster size less than pCluster overflow %s\n", option.text);
}

int pinnedCluster(const Option& option) {
    if (option.valueIs("") || option.value[0] == ',') return kBadValue;
    for (const char* sizes = option.value; *sizes;) {
        char word[64];
        takeWord(sizes, word);
        if (int status = applyPinnedClusterSize(option, parseOptionSize(word))) return status;
    }
    return JNI_OK;
}

bool setVerboseGCLogName(std::string_view name) {
    constexpr std::string_view kProcessId = "%p";
    size_t at = name.find(kProcessId);
    if (at == std::string_view::npos) return assign(ciParsedOptions.verboseGCLogName, name);
    char processId[12];
    jio_snprintf(processId, sizeof(processId), "%d", vhGetPid());
    std::string_view before(name.data(), at);
    name.remove_prefix(at + kProcessId.size());
    return assign(ciParsedOptions.verboseGCLogName, before, +processId, name);
}

int verboseGCLog(const Option& option) {
    std::string_view rest = option.value;
    if (!setVerboseGCLogName(takeUntil(rest, ','))) return JNI_ENOMEM;
    if (rest.empty()) return JNI_OK;
    bool first = parseInteger(takeUntil(rest, ','), ciParsedOptions.verboseGCLogNumber1);
    return acceptedIf(first && parseInteger(rest, ciParsedOptions.verboseGCLogNumber2));
}

int gcPolicy(const Option& option) {
    if (option.valueIs("")) return fail(JNI_EINVAL, "JVMCI135: Illegal option: %s\n", option.text);
    using enum GCPolicy;
    return choose(option, ciParsedOptions.gcPolicy, {{":optavgpause", OptAvgPause}, {":optthruput", OptThruput}});
}

int runLibrary(const Option& option) {
    std::string_view rest = option.value;
    std::string_view name = takeUntil(rest, ':');
    return allocated(ciAddRunLibrary(name, rest.data()));
}

int heapProfiler(const Option& option) {
    return allocated(ciAddRunLibrary("hprof", option.value + (option.value[0] == ':')));
}

int disableJavaDump(const Option&) { return allocated(setEnvironmentVariable("DISABLE_JAVADUMP", "true")); }

int assistProcessor(const Option& option) {
    uint32_t& mode = ciParsedOptions.wkpMode;
    if (std::exchange(ciParsedOptions.wkpModeIsDefault, false)) mode = 0;
    if (afterPrefix(option.value, ":project")) {
        mode |= Settings::kWkpProject;
        return JNI_OK;
    }
    uint32_t on = mode | Settings::kWkpOn;
    return choose(option, mode, {{"", on}, {":on", on}, {":off", 0}, {":force", on | Settings::kWkpForced}});
}

int timeSlice(const Option& option) {
    return sysAdjustTimeSlice(0) == -1 ? kNotTaken : anyInteger<&Settings::timeSlice>(option);
}

int checkJni(const Option&) {
    jniCurrentTable = &jniCheckedTable;
    return JNI_OK;
}

int checkArrayBounds(const Option& option) {
    ciParsedOptions.jniGuardArrayCopies = true;
    return checkJni(option);
}

int argEncoding(const Option& option) {
    using enum ArgEncoding;
    int status = choose(option, ciParsedOptions.argEncoding,
                        {{"", Escape}, {":escape", Escape}, {":utf8", Utf8}, {":file", File}, {":latin", Latin}});
    if (status == kBadValue) printError("JVMCI151: Illegal option: %s\n", option.text);
    return JNI_OK;
}

template <bool Enable>
int assertions(const Option& option) {
    if (const char* name = afterPrefix(option.value, ":")) return allocated(ciAddAssertionDirective(name, Enable));
    if (!option.valueIs("")) return kBadValue;
    ciSetUserAssertionDefault(Enable);
    return JNI_OK;
}

template <bool Enable>
int systemAssertions(const Option& option) {
    ciSetSystemAssertionDefault(Enable);
    option.run.systemAssertionsSet = true;
    return JNI_OK;
}

// The threshold, and after a comma its spread.
int mixedModeThreshold(const Option& option) {
    std::string_view rest = option.value;
    int32_t threshold = 0;
    if (!parseInteger(takeUntil(rest, ','), threshold) || storeWithin<&Settings::mixedModeThreshold, 0>(threshold)) {
        return kBadValue;
    }
    if (!rest.empty() && !parseInteger(rest, ciParsedOptions.mixedModeThresholdSpread)) return kBadValue;
    ciParsedOptions.mixedModeThresholdGiven = true;
    return JNI_OK;
}

enum Match { kExact, kPrefix };

struct Row {
    const char* name;
    Match match;
    int (*handler)(const Option&);
    const char* complaint;  // about a bad value; gets the whole option
};

constexpr int32_t kLeastStackSize = 1000;
constexpr char kBadAssertionOption[] = "JVMCI152: Illegal option: %s\n";

// The first row that matches decides, so a prefix comes after the longer names that start with it.
constexpr Row kRows[] = {
    // These are left out of the verbose listing of options.
    {"-Xmaxdirectmemorysize", kPrefix, maxDirectMemory},
    {kOptionsFileOption.data(), kPrefix, optionsFile},
    {kServiceOption.data(), kPrefix, service},

    {"-verbose", kPrefix, verboseFamily, "JVMCI128: Illegal option: %s\n"},
    {"vfprintf", kExact, printHook},
    {"exit", kExact, hook<&Settings::exitHook>},
    {"abort", kExact, hook<&Settings::abortHook>},

    {"-Xbootclasspath/a:", kPrefix, appendBootClassPath},
    {"-Xbootclasspath/p:", kPrefix, prependBootClassPath},
    {"-Xbootclasspath:", kPrefix, replaceBootClassPath},
    {"-Xdebug", kExact, debug},
    {"-Xjvmset:worker=", kPrefix, jvmSetWorker},
    {"-Xjvmset", kExact, jvmSetMaster},
    {"-Xnoagent", kExact, noEffect},
    {"-Xnoclassgc", kExact, set<&Settings::classGCEnabled, false>},
    {"-Xfuture", kExact, set<&Settings::verifyMode, VerifyMode::All>},
    {"-Xverify", kPrefix, verify, "JVMCI130: Illegal option: %s\n"},

    {"-Xnocompactgc", kExact, set<&Settings::noCompactGC>},
    {"-Xverbosemongc", kExact, set<&Settings::verboseMonitorGC>},
    {"-Xnoloa", kExact, set<&Settings::noLOA>},
    {"-XSoftRefThreshold", kPrefix, size<&Settings::softRefThreshold>, "Bad Soft Reference Threshold: %s\n"},
    {"-Xloratio", kPrefix, fractionBelow<&Settings::loaRatio, 95>, "Bad Large Object Area ratio in heap : %s\n"},
    {"-Xloincr", kPrefix, fractionBelow<&Settings::loaChangeRange, 50>, "Bad Large Object Area change range : %s\n"},
    {"-Xlorsrv", kPrefix, fractionBelow<&Settings::loaReservedPart, 100>, "Bad Large Object Area reserved part : %s\n"},
    {"-Xparroot", kPrefix, set<&Settings::parRoot>},
    {"-Xconmeter", kPrefix, integer<&Settings::concurrentMeteringMode, 0, 2>, "Bad concurrent metering mode : %s\n"},
    {"-Xdisableexplicitgc", kExact, set<&Settings::disableExplicitGC>},
    {"-Xnopartialcompactgc", kExact, set<&Settings::partialCompactGCAllowed, false>},
    {"-Xpartialcompactgc", kExact, set<&Settings::partialCompactGC>},
    {"-Xcompactexplicitgc", kPrefix, set<&Settings::compactExplicitGC>},
    {"-Xnocompactexplicitgc", kPrefix, set<&Settings::noCompactExplicitGC>},
    {"-X142BoostGCThrPrio", kExact, set<&Settings::boostGCThreadPriority>},
    {"-Xgcthreads", kPrefix, integer<&Settings::gcThreads, 1>, "JVMCI131: Invalid number of threads: %s\n"},
    {"-Xk", kPrefix, size<&Settings::kClusterSize>, "JVMCI165: Illegal option specified %s\n"},
    {"-Xp", kPrefix, pinnedCluster, "JVMCI166: Illegal option specified %s\n"},
    {"-Xconcurrentlevel", kPrefix, signedSize<&Settings::concurrentLevel, INT32_MIN, 10>,
     "JVMCI133: Bad concurrent GC level: %s\n"},
    {"-Xconcurrentbackground", kPrefix, signedSize<&Settings::concurrentBackground>,
     "Bad number of concurrent background threads: %s\n"},
    {"-Xverbosegclog:", kPrefix, verboseGCLog, "JVMCI134: Incorrect usage of -Xverbosegclog\n"},
    {"-Xgcpolicy", kPrefix, gcPolicy, "JVMCI136: Illegal option: %s\n"},
    {"-Xcompactgc", kExact, set<&Settings::compactGC>},

    {"-Xss", kPrefix, signedSize<&Settings::nativeStackSize, kLeastStackSize>, "JVMCI137: Bad native stack size: %s\n"},
    {"-Xoss", kPrefix, signedSize<&Settings::javaStackSize, kLeastStackSize>, "JVMCI138: Bad Java stack size: %s\n"},
    {"-Xms", kPrefix, size<&Settings::initialHeapSize, false>, "JVMCI139: Bad init heap size: %s\n"},
    {"-Xmx", kPrefix, size<&Settings::maxHeapSize, false>, "JVMCI140: Bad max heap size: %s\n"},
    {"-Xmaxf", kPrefix, fraction<&Settings::maxHeapFreePercent>, "JVMCI141: Bad maxHeapFreePercent size: %s\n"},
    {"-Xminf", kPrefix, fraction<&Settings::minHeapFreePercent>, "JVMCI142: Bad minHeapFreePercent size: %s\n"},
    {"-Xmaxe", kPrefix, size<&Settings::maxHeapExpansion>, "JVMCI143: Bad maxHeapExpansion size: %s\n"},
    {"-Xmine", kPrefix, size<&Settings::minHeapExpansion>, "JVMCI144: Bad minHeapExpansion size: %s\n"},
    {"-Xinitth", kPrefix, size<&Settings::initialTransientHeapSize>, "JVMCI146: Bad initial Transient heap size: %s\n"},
    {"-Xinitsh", kPrefix, size<&Settings::initialSystemHeapSize>, "JVMCI147: Bad initial System heap size: %s\n"},
    {"-Xinitacsh", kPrefix, size<&Settings::initialAcsHeapSize>, "JVMCI148: Bad initial ACS heap size: %s\n"},

    {"-Xnm", kPrefix, anyInteger<&Settings::monitorPoolSize>},
    {"-Xrun", kPrefix, runLibrary},
    {"-Xhprof", kPrefix, heapProfiler},
    {"-Xrs", kExact, set<&Settings::reducedSignals>},
    {"-Xdisablejavadump", kExact, disableJavaDump},
    {"-Xwkp", kPrefix, assistProcessor, "JVMCI164: Illegal option: %s\n"},
    {"-Xsigcatch", kExact, set<&Settings::sigcatchEnabled>},
    {"-Xnosigcatch", kExact, set<&Settings::sigcatchEnabled, false>},
    {"-Xsigchain", kExact, set<&Settings::sigchainEnabled>},
    {"-Xnosigchain", kExact, set<&Settings::sigchainEnabled, false>},
    {"-Xnosigint", kExact, set<&Settings::sigintEnabled, false>},
    {"-Xts", kPrefix, timeSlice},
    {"-Xcheck:jni", kPrefix, checkJni},
    {"-Xcheck:nabounds", kPrefix, checkArrayBounds},
    {"-Xargencoding", kPrefix, argEncoding},
    {"-Xnoargsconversion", kExact, set<&Settings::argEncoding, ArgEncoding::Latin>},
    {"-Xcomp", kExact, noEffect},
    {"-Xquickstart", kExact, set<&Settings::quickStart>},
    {"-Xresettable", kExact, set<&Settings::resettable>},
    {"-ea", kPrefix, assertions<true>, kBadAssertionOption},
    {"-enableassertions", kPrefix, assertions<true>, kBadAssertionOption},
    {"-da", kPrefix, assertions<false>, kBadAssertionOption},
    {"-disableassertions", kPrefix, assertions<false>, kBadAssertionOption},
    {"-esa", kExact, systemAssertions<true>},
    {"-enablesystemassertions", kExact, systemAssertions<true>},
    {"-dsa", kExact, systemAssertions<false>},
    {"-disablesystemassertions", kExact, systemAssertions<false>},
    {"-showversion", kExact, noEffect},
    {"-Xtsl", kExact, noEffect},
    {"-Xlp", kExact, set<&Settings::largePages>},
    {"-Xmmit=", kPrefix, mixedModeThreshold, "JVMCI157: Bad KYX_MIXED_MODE_VALUE : %s\n"},
    {"-Xclrjnifrm", kExact, set<&Settings::clearJNIFrames>},
};

constexpr size_t kUnlistedRows = 3;

int applyFirstMatch(std::span<const Row> rows, const JavaVMOption& given, Run& run) {
    for (const Row& row : rows) {
        const char* value = afterPrefix(given.optionString, row.name);
        if (!value || (row.match == kExact && *value)) continue;
        int status = row.handler({given.optionString, value, given.extraInfo, run});
        if (status == kBadValue) return fail(JNI_EINVAL, row.complaint, given.optionString);
        if (status != kNotTaken) return status;
    }
    return kNotTaken;
}

int applyOption(const JavaVMOption& given, Run& run) {
    const char* text = given.optionString;
    if (!text) return fail(JNI_EINVAL, "JVMCI153: Invalid option, optionString pointer is null\n");
    if (afterPrefix(text, "-D")) return JNI_OK;
    std::span<const Row> rows = kRows;
    if (int status = applyFirstMatch(rows.first(kUnlistedRows), given, run); status != kNotTaken) return status;
    printVerbose("1.2 Style Option [%s], jvm pointer = [%p]\n", text, run.instance);
    if (int status = applyFirstMatch(rows.subspan(kUnlistedRows), given, run); status != kNotTaken) return status;
    if (run.ignoreUnrecognized && (afterPrefix(text, "-X") || afterPrefix(text, "_"))) return JNI_OK;
    return fail(JNI_EINVAL, "Unrecognized option: %s\n", text);
}

void resetSizes() {
    for (auto setting :
         {&Settings::nativeStackSize, &Settings::javaStackSize, &Settings::initialHeapSize, &Settings::maxHeapSize,
          &Settings::initialTransientHeapSize, &Settings::initialSystemHeapSize, &Settings::initialAcsHeapSize}) {
        ciParsedOptions.*setting = Settings().*setting;
    }
}

// These come after the list itself, and so override it.
int applyNestedTexts(const Run& run) {
    if (run.optionsFileText) {
        if (int status = ciParseOptionsText(run.instance, run.optionsFileText, OptionSource::File)) return status;
    }
    return run.serviceText ? ciParseOptionsText(run.instance, run.serviceText, OptionSource::Service) : JNI_OK;
}

bool overridesBootClassPath() {
    return !isEmpty(bootClassPathPrepend) || !isEmpty(bootClassPathMiddle) || !isEmpty(bootClassPathReplace)
           || !isEmpty(bootClassPathAppend)
           || ciPropertyValue("java.endorsed.dirs") || ciPropertyValue("kyx.jvm.bootclasspath");
}

int checkInstanceMode(const Run& run) {
    InstanceMode mode = run.instance->mode;
    if (ciParsedOptions.debugMode && mode != InstanceMode::Standalone) {
        return fail(JNI_ERR, "JVMCI037: Cannot use debugger (-Xdebug) with shared classes (-Xjvmset)\n");
    }
    if (mode != InstanceMode::Worker) return JNI_OK;
    if (overridesBootClassPath()) return fail(JNI_ERR, "JVMCI035: Cannot override bootclasspath in Worker JVM\n");
    if (run.systemAssertionsSet) return fail(JNI_ERR, "JVMCI068: Cannot set system assertion status in Worker JVM\n");
    return JNI_OK;
}

int checkClusterSizes() {
    constexpr uint64_t kHeapBytesPerClass = 592;
    uint64_t forPinned = uint64_t{2} * static_cast<uint32_t>(ciParsedOptions.pClusterInitialSize);
    if (ciParsedOptions.initialHeapSize < forPinned) {
        printError("JVMCI175: pCluster can't be allocated because of insufficient initial heap size(Xms)  \n");
        return fail(JNI_EINVAL, "JVMCI176: Increase the initial heap size to %llu to allocate pCluster\n", forPinned);
    }
    uint64_t forClasses = kHeapBytesPerClass * static_cast<uint32_t>(ciParsedOptions.kClusterSize);
    if (ciParsedOptions.initialHeapSize < forClasses) {
        printError("JVMCI177: kCluster can't be allocated because of insufficient initial heap size(Xms)\n");
        return fail(JNI_EINVAL, "JVMCI178: Increase the initial heap size to %llu to allocate kCluster\n", forClasses);
    }
    return JNI_OK;
}

int unitShift(char letter) {
    switch (letter) {
        case '\0': return 0;
        case 'k':
        case 'K': return 10;
        case 'm':
        case 'M': return 20;
        case 'g':
        case 'G': return 30;
        default: return -1;
    }
}

}  // namespace

// Whatever follows the unit letter is ignored, so "64mb" is a size.
uint32_t ciParseSize(const char* text) {
    char* unit;
    uint64_t number = strtoull(text, &unit, 10);
    int shift = unitShift(*unit);
    return shift < 0 || number > UINT32_MAX >> shift ? kBadSize : number << shift;
}

int ciParseOptions(JvmInstance* instance, JavaVMInitArgs* args, int resetDefaults) {
    TRACE_CALL(ciParseOptions, args, resetDefaults);
    printVerbose("Parsing 1.2 Style Java Options, jvm pointer = [%p]\n", instance);
    printVerbose("Number of options [%d], jvm pointer = [%p]\n", args->nOptions, instance);
    if (resetDefaults) resetSizes();

    Run run = {instance, args->ignoreUnrecognized != JNI_FALSE};
    for (const JavaVMOption& option : optionsOf(*args)) {
        if (int status = applyOption(option, run)) {
            TRACE(ciOptionRejected, option.optionString, status);
            return status;
        }
    }
    if (int status = applyNestedTexts(run)) return status;
    if (ciParsedOptions.jitDisabled && !instance->ci.ciSetProperty(instance, "java.compiler=", nullptr)) {
        return JNI_ENOMEM;
    }
    if (int status = checkInstanceMode(run)) return status;
    if (int status = checkClusterSizes()) return status;
    printVerbose("Completed Parsing of 1.2 Style Java Options, jvm pointer = [%p]\n", instance);
    return JNI_OK;
}

void ci::forgetParsedOptions() {
    HostMemory::release(ciParsedOptions.verboseGCLogName);
    ciParsedOptions = {};
}
