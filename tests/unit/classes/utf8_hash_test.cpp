// The hash of the interned texts, which chooses their buckets, against its definition one byte at a time.
#include <gtest/gtest.h>

#include <string_view>

#include "utf8_cache.h"

namespace {

uint32_t hashOneByteAtATime(std::string_view text) {
    uint32_t hash = 0;
    for (char byte : text) hash = hash * 37 + static_cast<uint32_t>(static_cast<int8_t>(byte));
    return hash;
}

// Every length up to three times the four bytes taken together, and every place for a byte with the high bit set.
TEST(Utf8Hash, IsTheDefinitionsSumForEveryLengthAndSign) {
    constexpr std::string_view kText = "java/lang/\xC3\xA9t\xE2\x82\xAC";
    for (size_t length = 0; length <= kText.size(); length++) {
        const std::string_view text = kText.substr(0, length);
        EXPECT_EQ(clUTF8Hash(text.data(), text.size()), hashOneByteAtATime(text)) << "length " << length;
    }
    EXPECT_EQ(clUTF8Hash("()V", 3), (40u * 37 + 41) * 37 + 86);
    EXPECT_EQ(clUTF8Hash("\xFF", 1), 0xFFFFFFFFu);
}

}  // namespace
