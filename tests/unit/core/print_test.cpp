#include "core/print.h"

#include <gtest/gtest.h>

#include <string>

#include "core/options.h"

namespace {

// The text and, after a bar, the answer.
std::string format(size_t size, const char* pattern, ...) {
    std::string buffer(size + 1, '#');
    va_list arguments;
    va_start(arguments, pattern);
    int answer = jio_vsnprintf(buffer.data(), size, pattern, arguments);
    va_end(arguments);
    EXPECT_EQ(buffer.back(), '#') << pattern << " wrote past its buffer";
    return buffer.c_str() + ("|" + std::to_string(answer));
}

TEST(BoundedFormat, ConvertsAndPads) {
    EXPECT_EQ(format(40, "%d %lu %o", INT32_MIN, -1, 8), "-2147483648 4294967295 10|25");
    EXPECT_EQ(format(40, "%x %X %p %c", 255, 255, 255, 'z'), "ff FF 000000FF z|16");
    EXPECT_EQ(format(40, "[%5d][%05d][%-5d]", -12, -12, -12), "[   -12][-0012][-12   ]|23");
    EXPECT_EQ(format(40, "[%5s][%-5.2s]", "abc", "abc"), "[  abc][ab   ]|14");
}

TEST(BoundedFormat, KeepsItsOddities) {
    EXPECT_EQ(format(40, "%.2d", 12345), "12|2");
    EXPECT_EQ(format(40, "5%%"), "5%%|3");
    EXPECT_EQ(format(40, "\t\n\a%s", "\x1b\xe9"), "\t\n^G^[\xe9|7");
}

TEST(BoundedFormat, FailsWithoutLeavingItsBuffer) {
    EXPECT_EQ(format(8, "%s", "twenty characters..."), "twenty |-1");
    EXPECT_EQ(format(8, "%s", "exactly"), "exactly|7");
    EXPECT_EQ(format(4, "%99999999999d", 1), "   |-1");
    EXPECT_EQ(format(0, "x"), "#|-1");
    for (const char* pattern : {"a%f", "a%*d", "a%+d", "a%5", "a%s"}) {
        EXPECT_EQ(format(40, pattern, nullptr), "a|-1") << pattern;
    }
}

TEST(Printing, TheHookGetsAddressesAsPlainDigits) {
    static char printed[80];
    ciParsedOptions.printHook = [](FILE*, const char* pattern, va_list arguments) {
        return vsnprintf(printed, sizeof(printed), pattern, arguments);
    };
    void* address = reinterpret_cast<void*>(0xabc);
    jio_fprintf(stderr, "%p [%-10p] 100%%p %.1f", address, address, 1.5);
    ciParsedOptions.printHook = nullptr;
    EXPECT_STREQ(printed, "00000ABC [00000ABC  ] 100%p 1.5");
}

}  // namespace
