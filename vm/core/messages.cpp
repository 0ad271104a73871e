// The message catalogue, a properties file in the home's lib directory that is chosen by the user's locale. Its one
// message is the help for the -X options.
#include "creation.h"
#include "operating_system.h"

using namespace ci;

namespace {

using WideText = BasicText<char16_t, HostMemory>;

// Each byte becomes the character of the same number, as in Latin-1. Going through unsigned char
// matters: a signed 0xE9 would widen to 0xFFE9 instead of 0x00E9.
WideText& ciMsgWiden(WideText& wide, std::string_view bytes) {
    for (unsigned char byte : bytes) wide << static_cast<char16_t>(byte);
    return wide;
}

// The path of the best catalogue that can be read, or null.
HostPtr<char> ciMsgCataloguePath() {
    HostPtr<char> path;
    // Each attempt overwrites `path`, so after a success it names the file that was found.
    auto tryLocale = [&](const auto&... suffix) {
        const char* home = ciGetSystemInfo()->javaHome;
        path.reset(concatenate(home, kFileSeparator, "lib", kFileSeparator, "java", suffix..., ".properties"));
        return path && fileIsReadable(path.get());
    };
    MessageLocale locale = ciMsgGetLocale();
    // These views point into `locale`, which must outlive them.
    std::string_view language = locale.language;
    std::string_view country = locale.country;
    bool traditionalChinese = language == "zh" && (country == "HK" || country == "MO");
    // Goes from the most to the least specific name and stops at the first readable file. For
    // de_AT that is java_de_AT, java_de, then java; for zh_HK, java_zh_TW is tried before java_zh.
    bool found = (!country.empty() && tryLocale('_', language, '_', country)) ||
                 (traditionalChinese && tryLocale("_zh_TW")) || (!language.empty() && tryLocale('_', language)) ||
                 tryLocale();
    // Without this the last candidate, which could not be read, would be returned as if found.
    if (!found) path.reset();
    return path;
}

// Leaves spaces in the place of tabs, and a line feed at the end of each line.
bool readCatalogue(HostText& content) {
    HostPtr<char> path = ciMsgCataloguePath();
    FILE* file = path ? openTextFile(path.get()) : nullptr;
    if (!file) return false;
    for (int previous = 0, character; (character = getc(file)) != EOF; previous = character) {
        // The carriage return has already been stored as a line feed, so "a\r\nb" becomes "a\nb".
        // `previous` holds the character as read, not as stored, or this test would never match.
        if (character == '\n' && previous == '\r') continue;
        content << static_cast<char>(character == '\t' ? ' ' : character == '\r' ? '\n' : character);
    }
    fclose(file);
    return !content.failed();
}

// Decodes the value at the start of `text`, which goes on over every line end that follows a backslash.
void ciMsgUnescapeLine(WideText& value, std::string_view text) {
    while (!text.empty() && !text.starts_with('\n')) {
        // Fits the two-character escapes, among them the backslash before a line end, which is
        // dropped without adding anything. Spaces that start the next line are kept.
        size_t consumed = 2;
        if (int code = decodeUnicodeEscape(text); code >= 0) {
            value << static_cast<char16_t>(code);
            consumed = kUnicodeEscapeLength;
        } else if (text.starts_with("\\n")) {
            value << u'\n';
        } else if (text.starts_with("\\ ")) {
            value << u' ';
        } else if (!text.starts_with("\\\n")) {
            // Any other character is taken as it is, also a backslash that starts no known escape.
            consumed = 1;
            ciMsgWiden(value, {text.data(), consumed});
        }
        text.remove_prefix(consumed);
    }
}

bool ciMsgLookup(WideText& value, std::string_view key) {
    HostText content;
    if (!readCatalogue(content)) return false;
    for (std::string_view rest = content.view(); !rest.empty(); takeUntil(rest, '\n')) {
        skipSpaces(rest);
        if (!rest.starts_with(key)) continue;
        rest.remove_prefix(key.size());
        // The key must end here, or a longer key with the same beginning would match. Tabs need no
        // test, since `readCatalogue` turned them into spaces.
        if (!rest.starts_with(' ') && !rest.starts_with('=')) continue;
        skipSpaces(rest);
        // Accepts "key=value", "key = value" and "key value" alike.
        if (rest.starts_with('=')) rest.remove_prefix(1);
        skipSpaces(rest);
        ciMsgUnescapeLine(value, rest);
        return !value.failed();
    }
    return false;
}

void ciMsgSubstitute(WideText& message, std::u16string_view pattern, std::string_view first, std::string_view second) {
    for (size_t i = 0; i < pattern.size(); i++) {
        // A percent sign at the very end has no code after it and is copied.
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            message << pattern[i];
            continue;
        }
        switch (char16_t code = pattern[++i]) {
            // Inserted text is not searched for further codes. With "java" as `first`, "%1 100%%
            // %x" gives "java 100% %x".
            case '1': ciMsgWiden(message, first); break;
            case '2': ciMsgWiden(message, second); break;
            case '%': message << code; break;
            default: message << u'%' << code;
        }
    }
}

bool ciMsgPrint(FILE* stream, std::string_view key, std::string_view first, std::string_view second) {
    WideText pattern;
    if (!ciMsgLookup(pattern, key)) return false;
    WideText message;
    ciMsgSubstitute(message, pattern.view(), first, second);
    message << u'\n';
    // Nothing has been written up to here, so after a false result the caller can print something
    // else instead.
    if (message.failed()) return false;
    ciMsgWriteConsole(stream, message.view());
    fflush(stream);
    return true;
}

}  // namespace

jint GetXUsage(const char* text) {
    // The catalogue is looked up through the host, which creating a machine loads. The result of
    // the creation is ignored, as only `hostLoaded` counts below.
    if (!creation.attempted) {
        JavaVMInitArgs none = {JNI_VERSION_1_2};
        ciCreateJVM(&none);
    }
    // The message can use the caller's text as %1 and the path separator as %2.
    if (creation.hostLoaded && ciMsgPrint(stdout, "heirloom.xusage", text ? text : "", {&kPathSeparator, 1})) return 0;
    fputs("XUsage: not available\n", stderr);
    return 1;
}
