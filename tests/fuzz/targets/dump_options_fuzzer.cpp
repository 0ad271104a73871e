// Reads the dump variables from the input: JAVA_DUMP_OPTS, then after a zero byte JAVA_DUMP_TOOL and after another
// KYX_HEAPDUMP. Every counter must come out as a count or -1, and every text must stay terminated within its field.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/core.h"
#include "dumps/dumps.h"

// The core's size parser, which is not what is fuzzed here: a decimal count with an optional k, m or g.
uint32_t ciParseSize(const char* text) {
    char* unit;
    const unsigned long long number = strtoull(text, &unit, 10);
    const int shift = *unit == '\0' ? 0 : *unit == 'k' || *unit == 'K' ? 10 : *unit == 'm' || *unit == 'M' ? 20
                                    : *unit == 'g' || *unit == 'G'        ? 30
                                                                          : -1;
    return shift < 0 || number > UINT32_MAX >> shift ? kBadSize : static_cast<uint32_t>(number << shift);
}

namespace {

std::string values[3];

const char* lookUp(EnvironmentVariable variable) {
    switch (variable) {
        case EnvironmentVariable::DumpOptions: return values[0].c_str();
        case EnvironmentVariable::DumpTool: return values[1].c_str();
        case EnvironmentVariable::HeapDumps: return values[2].c_str();
        default: return nullptr;
    }
}

template <size_t Size>
void requireTerminated(const char (&field)[Size]) {
    if (strnlen(field, Size) == Size) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (std::string& value : values) {
        const size_t end = start <= input.size() ? input.find('\0', start) : std::string::npos;
        value = start <= input.size() ? input.substr(start, end == std::string::npos ? std::string::npos : end - start)
                                      : "";
        start = end == std::string::npos ? input.size() + 1 : end + 1;
    }
    dgReadDumpOptions(lookUp, 12345);
    for (const DumpCondition& condition : dumpOptions.conditions) {
        for (int32_t counter : condition.counters) {
            if (counter < -1) abort();
        }
        requireTerminated(condition.name);
    }
    requireTerminated(dumpOptions.tool);
    requireTerminated(dumpOptions.abendCode);
    requireTerminated(dumpOptions.qmrOptions);
    requireTerminated(dumpOptions.optionText);
    return 0;
}
