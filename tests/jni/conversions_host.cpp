// Strings on their way between Java and modified UTF-8.
#include <cstring>
#include <string>

#include "host_checks.h"

namespace {

// The region arrives without a terminator, so the length sizes the buffer first. A unit that was
// never written would stay a question mark.
std::u16string charsOf(jstring string) {
    std::u16string chars(env->GetStringLength(string), u'?');
    env->GetStringRegion(string, 0, static_cast<jsize>(chars.size()), reinterpret_cast<jchar*>(chars.data()));
    return chars;
}

// The bytes are measured with strlen, so a zero character has to be given as C0 80, never as a
// plain zero byte.
void crossBothWays(const std::u16string& chars, const char* bytes) {
    jstring string = env->NewString(reinterpret_cast<const jchar*>(chars.data()), static_cast<jsize>(chars.size()));
    const char* converted = env->GetStringUTFChars(string, nullptr);
    CHECK(strcmp(converted, bytes) == 0);
    CHECK(env->GetStringUTFLength(string) == static_cast<jsize>(strlen(bytes)));
    env->ReleaseStringUTFChars(string, converted);
    CHECK(charsOf(env->NewStringUTF(bytes)) == chars);
}

}  // namespace

int main() {
    if (createMachine({}) != JNI_OK) return 1;
    crossBothWays(u"", "");
    crossBothWays({0x0000, 0x00E9, 0x20AC}, "\xC0\x80\xC3\xA9\xE2\x82\xAC");
    // Both sides of each change in length: 7F takes one byte, 80 and 7FF two, 800 three.
    crossBothWays({0x007F, 0x0080, 0x07FF, 0x0800}, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80");
    // Each surrogate becomes three bytes of its own, six in all, where standard UTF-8 has four.
    crossBothWays({0xD83D, 0xDE00}, "\xED\xA0\xBD\xED\xB8\x80");

    // Broken sequences, the last of them cut short by the end of the text.
    CHECK(charsOf(env->NewStringUTF("\xC3(\xE2\x82Z\xF0\x80\xE2"))
          == std::u16string({0x00C3, u'(', 0x0080, u'Z', 0x00F0, 0x0080, 0x00E2}));
    return failedChecks;
}
