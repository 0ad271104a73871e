/*
 * Tests the conversions between Java strings, UTF-8 and C text, with exact buffer sizes, broken
 * input and null arguments. The tests in Conversion need Java objects and share one machine,
 * created once before the first of them and reached through the static `env`. The plain TESTs pass
 * a null environment and run without a machine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/jni_env.h"
#include "java_objects.h"
#include "text/text.h"

namespace {

using namespace std::string_view_literals;

// One machine serves all the tests that need Java objects.
class Conversion : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The home directory has to be in the environment before the machine is created.
        setenv("_ALT_JAVA_HOME_DIR", HEIRLOOM_HOME, true);
        JavaVMInitArgs args = {JNI_VERSION_1_4};
        JavaVM* vm;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }

    // Hands out the object behind a JNI local reference. The reference itself is not deleted, so
    // it goes on holding the string.
    static Object* stringOf(const char* text) { return objectOf(env->NewStringUTF(text)); }

    static inline JNIEnv* env;
};

extern "C" jobject Java_com_kyx_jvm_io_LocalizedInputStream_unwrap(JNIEnv* env, jobject, jobject stream);

TEST_F(Conversion, OnlyAFilteringStreamCanBeUnwrapped) {
    // The stream's constructor is not run: only the identity of the object matters here.
    jobject inner = env->AllocObject(env->FindClass("java/io/ByteArrayInputStream"));
    jclass filter = env->FindClass("java/io/DataInputStream");
    jobject outer = env->NewObject(filter, env->GetMethodID(filter, "<init>", "(Ljava/io/InputStream;)V"), inner);
    EXPECT_TRUE(env->IsSameObject(Java_com_kyx_jvm_io_LocalizedInputStream_unwrap(env, nullptr, outer), inner));

    EXPECT_EQ(Java_com_kyx_jvm_io_LocalizedInputStream_unwrap(env, nullptr, inner), nullptr);
    jthrowable thrown = env->ExceptionOccurred();
    // The exception has to be cleared before FindClass and IsInstanceOf, which may not be called
    // while one is pending.
    env->ExceptionClear();
    EXPECT_TRUE(thrown && env->IsInstanceOf(thrown, env->FindClass("java/lang/NoSuchFieldError")));
}

TEST(Utf8Validation, AcceptsOnlyWhatAClassFileMayHold) {
    // Class files write the zero character as C0 80 and have no four-byte form. A raw zero byte is
    // therefore refused below, and so is F0 90 80 80, which ordinary UTF-8 would accept.
    for (std::string_view good : {""sv, "plain"sv, "\xC0\x80"sv, "a\xC3\xA9\xE2\x82\xAC"sv}) {
        EXPECT_TRUE(dcVerifyUTF8(nullptr, good.data(), good.size())) << good;
    }
    // The suffix sv keeps the length of the literal, so the text with a zero byte inside has three
    // bytes and not one.
    for (std::string_view bad :
         {"a\0b"sv, "\x80"sv, "\xC3("sv, "\xE2\x82("sv, "\xF0\x90\x80\x80"sv, "\xE2\x82\xAC"sv.substr(0, 2)}) {
        EXPECT_FALSE(dcVerifyUTF8(nullptr, bad.data(), bad.size())) << bad;
    }
}

// Plain runs are taken a word at a time, so each sequence is tried at every place within and across the words.
TEST(Utf8Validation, JudgesASequenceAlikeWhereverItLies) {
    const std::pair<std::string_view, bool> kSequences[] = {
        {"\0"sv, false},   {"\x7F"sv, true},         {"\x80"sv, false}, {"\xC3\xA9"sv, true},
        {"\xC3"sv, false}, {"\xE2\x82\xAC"sv, true}, {"\xFF"sv, false}};
    for (const auto& [sequence, valid] : kSequences) {
        // Up to eight letters in front move the sequence through every offset of a four- or
        // eight-byte word. With no letters behind it, a cut-off sequence meets the end of the text
        // instead of a wrong byte.
        for (size_t before = 0; before < 9; before++) {
            for (size_t after = 0; after < 5; after++) {
                const std::string text = std::string(before, 'a') + std::string(sequence) + std::string(after, 'z');
                EXPECT_EQ(dcVerifyUTF8(nullptr, text.data(), static_cast<int32_t>(text.size())) != 0, valid)
                    << before << " " << after;
            }
        }
    }
}

TEST(Utf8Decoding, TheStrictFormMarksABrokenLeadByte) {
    const char* cursor = "\xC3(";
    EXPECT_EQ(dcUTF2UnicodeNext(nullptr, &cursor, false), 0x0080);
    // Only the lead byte has been consumed, so the parenthesis is still there to be read as a
    // character of its own.
    EXPECT_STREQ(cursor, "(");
}

TEST_F(Conversion, BuffersAreFilledWithWholeCharactersAndNeverOverrun) {
    Object* string = stringOf("a\u20ACb");
    // The euro sign takes three bytes. With the letter before it and the terminator it needs a
    // size of 5, so at size 4 it is left out whole. The last literal is split because b would
    // otherwise be read as a hex digit of the escape.
    for (auto [size, expected] : {std::pair{1, ""},
                                  {4, "a"},
                                  {5, "a\xE2\x82\xAC"},
                                  {6,
                                   "a\xE2\x82\xAC"
                                   "b"}}) {
        std::string buffer(8, '#');
        EXPECT_STREQ(dcJavaString2UTF(nullptr, string, buffer.data(), size), expected);
        EXPECT_EQ(buffer[size], '#');
    }
    char buffer[3];
    // The plain C form keeps the low byte of each character: 0x20AC becomes 0xAC.
    EXPECT_STREQ(dcJavaString2CString(nullptr, string, buffer, sizeof(buffer)), "a\xAC");
}

TEST_F(Conversion, AClassNameOutgrowsItsBufferAndMayHoldNoSlash) {
    char buffer[4];
    // Three characters and the terminator fill the four bytes exactly, so the caller's buffer
    // itself comes back.
    EXPECT_EQ(dcJavaString2ClassName(nullptr, stringOf("p.C"), buffer, sizeof(buffer)), buffer);
    EXPECT_STREQ(buffer, "p/C");
    // The accented letter takes two bytes, which makes five with the terminator. The result is
    // then new memory, which the caller has to free with sysFree.
    char* grown = dcJavaString2ClassName(nullptr, stringOf("p.\u00E9"), buffer, sizeof(buffer));
    EXPECT_STREQ(grown, "p/\u00E9");
    sysFree(grown);
    EXPECT_EQ(dcJavaString2ClassName(nullptr, stringOf("p/C"), buffer, sizeof(buffer)), nullptr);
}

// A null String gives an empty text in a buffer of the caller's, and nothing at all without one.
TEST_F(Conversion, ANullStringNeedsABufferToBecomeEmptyText) {
    char buffer[4] = "###";
    EXPECT_EQ(dcJavaString2UTF(nullptr, nullptr, buffer, sizeof(buffer)), buffer);
    EXPECT_STREQ(buffer, "");
    // Without this the terminator from the first call would still be there, and the check below
    // would prove nothing.
    buffer[0] = '#';
    EXPECT_EQ(dcJavaString2ClassName(nullptr, nullptr, buffer, sizeof(buffer)), buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(dcJavaString2UTF(nullptr, nullptr, nullptr, 8), nullptr);
    EXPECT_EQ(dcJavaString2ClassName(nullptr, nullptr, nullptr, 8), nullptr);
}

TEST_F(Conversion, ReferencesAreRenderedEvenWhenDamaged) {
    const jchar chars[] = {'A', 'B', '\t', 0x263A};
    jcharArray charArray = env->NewCharArray(4);
    env->SetCharArrayRegion(charArray, 0, 4, chars);
    // The tab appears as a dot, and 0x263A as its low byte 0x3A, a colon.
    EXPECT_STREQ(obj2cstrStatic(objectOf(charArray)), "\"AB.:\"");
    char small[12];
    // A short buffer costs characters inside the quotes, but the closing quote is still written.
    EXPECT_STREQ(obj2cstr(objectOf(charArray), small, sizeof(small)), "\"AB\"");

    jobject objects = env->NewObjectArray(3, env->FindClass("java/lang/Object"), nullptr);
    EXPECT_STREQ(obj2cstrStatic(objectOf(objects)), "java.lang.Object[3]");
    EXPECT_STREQ(obj2cstrStatic(objectOf(env->NewLongArray(2))), "long[][2]");
    // Only the start is compared, because what follows the @ differs from object to object.
    EXPECT_TRUE(std::string_view(obj2cstrStatic(stringOf(""))).starts_with("java.lang.String@"));
    EXPECT_STREQ(obj2cstrStatic(nullptr), "NULL");
    EXPECT_STREQ(obj2cstrStatic(pointerTo<Object>(0x1230)), "BOGUS-HANDLE[00001230]");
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
    // The smallest value has no positive counterpart in 64 bits, so simply negating it would
    // overflow.
    EXPECT_STREQ(dcInt642CString(nullptr, INT64_MIN, buffer, sizeof(buffer)), "-9223372036854775808");
    // A size of 4 leaves room for three digits and the terminator; the leading digits are the ones
    // kept.
    EXPECT_STREQ(dcInt642CString(nullptr, 123456, buffer, 4), "123");
}

}  // namespace
