#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "dc/dc.h"
#include "java_objects.h"

namespace {

using namespace std::string_view_literals;

// A string outside any heap, whose characters start at the second element of its array.
class FakeString {
public:
    explicit FakeString(std::u16string_view text) {
        text.copy(array_.chars + 1, text.size());
        string_.value = &array_;
        string_.offset = 1;
        string_.count = static_cast<int32_t>(text.size());
    }
    operator Object*() { return &string_; }

private:
    struct : Object {
        char16_t chars[30];
    } array_{};
    JavaString string_{};
};

TEST(Utf8Validation, AcceptsOnlyWhatAClassFileMayHold) {
    for (std::string_view good : {""sv, "plain"sv, "\xC0\x80"sv, "a\xC3\xA9\xE2\x82\xAC"sv}) {
        EXPECT_TRUE(dcVerifyUTF8(nullptr, good.data(), good.size())) << good;
    }
    for (std::string_view bad : {"a\0b"sv, "\x80"sv, "\xC3("sv, "\xE2\x82("sv, "\xF0\x90\x80\x80"sv, "\xE2\x82\xAC"sv.substr(0, 2)}) {
        EXPECT_FALSE(dcVerifyUTF8(nullptr, bad.data(), bad.size())) << bad;
    }
}

TEST(Utf8Decoding, TheStrictFormMarksABrokenLeadByte) {
    const char* cursor = "\xC3(";
    EXPECT_EQ(dcUTF2UnicodeNext(nullptr, &cursor, false), 0x0080);
    EXPECT_STREQ(cursor, "(");
}

TEST(Buffers, AreFilledWithWholeCharactersAndNeverOverrun) {
    FakeString string(u"a\u20ACb");
    for (auto [size, expected] : {std::pair{1, ""}, {4, "a"}, {5, "a\xE2\x82\xAC"}, {6, "a\xE2\x82\xAC" "b"}}) {
        std::string buffer(8, '#');
        EXPECT_STREQ(dcJavaString2UTF(nullptr, string, buffer.data(), size), expected);
        EXPECT_EQ(buffer[size], '#');
    }
    char buffer[3];
    EXPECT_STREQ(dcJavaString2CString(nullptr, string, buffer, sizeof(buffer)), "a\xAC");
}

TEST(NullStrings, GiveAnEmptyTextOrWithoutABufferNull) {
    for (auto convert : {dcJavaString2UTF, dcJavaString2ClassName}) {
        char buffer[] = "old";
        EXPECT_STREQ(convert(nullptr, nullptr, buffer, sizeof(buffer)), "");
        EXPECT_EQ(convert(nullptr, nullptr, nullptr, 10), nullptr);
    }
}

TEST(LongIntegers, KeepTheirInnerZerosAndTheirSign) {
    char buffer[32];
    EXPECT_STREQ(dcInt642CString(nullptr, 10000000, buffer, sizeof(buffer)), "10000000");
    EXPECT_STREQ(dcInt642CString(nullptr, INT64_MIN, buffer, sizeof(buffer)), "-9223372036854775808");
    EXPECT_STREQ(dcInt642CString(nullptr, 123456, buffer, 4), "123");
}

}  // namespace
