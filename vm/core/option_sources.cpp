// Options that do not come as a list: KYX_JAVA_OPTIONS, options files and the text of -Xservice=.
#include <cerrno>

#include "core/environment.h"
#include "creation.h"
#include "operating_system.h"

using namespace ci;
using namespace std::string_view_literals;

namespace {

// The options point into a text that someone else owns.
using OptionArray = HostVector<JavaVMOption>;

bool ciAddOption(OptionArray& options, char* text) { return options.push({text, nullptr}); }

JavaVMInitArgs asList(const OptionArray& options) {
    return {JNI_VERSION_1_2, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
}

template <typename... Values>
int failSource(int status, const char* format, Values... values) {
    TRACE(ciOptionSourceFailed, format, status);
    return fail(status, format, values...);
}

// Options files

// Each line that is kept ends in a space. A backslash before that joins the next line on without any space.
void appendOptionLines(HostText& options, std::string_view content) {
    while (!content.empty()) {
        std::string_view line = takeUntil(content, "\r\n\0"sv);
        skipSpaces(line);
        if (line.empty() || line.starts_with('#')) continue;
        if (options.view().ends_with("\\ ")) {
            options.truncate(options.size() - 2);
            while (options.view().ends_with(' ')) options.truncate(options.size() - 1);
        }
        options << line << ' ';
    }
}

int ciReadOptionsFile(const char* path, char** optionText) {
    TRACE_CALL(ciReadOptionsFile, path);
    FILE* file = openTextFile(path);
    if (!file) return fail(JNI_ERR, "JVMCI025: Unable to open options file %s\n", path);
    ScopeExit closeFile([&] { fclose(file); });

    long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    if (size < 0) return fail(JNI_ERR, "JVMCI026: Unable to determine the size of the options file %s\n", path);
    auto content = HostPtr<char>::zeroed(size);
    if (!content) return fail(JNI_ENOMEM, "JVMCI027: Unable to obtain memory to process: %s\n", path);
    rewind(file);
    // An empty file sets no error, and must not be blamed for one left by an earlier call.
    errno = 0;
    size_t count = fread(content.get(), 1, size, file);
    if (count == 0) {
        return fail(JNI_ERR, "JVMCI028: Error reading options file: %s\n          fread() returns %d: %s\n", path,
                    count, strerror(errno));
    }
    for (char& character : std::span(content.get(), count)) {
        if (character == '\t') character = ' ';
    }

    HostText options;
    appendOptionLines(options << kOptionsFileOption, {content.get(), count});
    if (options.failed()) return fail(JNI_ENOMEM, "JVMCI029: Unable to obtain memory\n");
    *optionText = options.release();
    return JNI_OK;
}

// Options-file and service text

enum class Pass { Options, Properties };

struct SourceMessages {
    const char* badToken;
    const char* badLastToken;
    const char* badProperties;
    const char* badOptions;
};

constexpr SourceMessages kFileMessages = {
    "JVMCI031: Bad entry in options file: %s\n",
    "JVMCI030: Bad entry in options file: %s\n",
    "JVMCI032: Error parsing system properties within options file - rc=%d\n",
    "JVMCI033: Error parsing java options within options file - rc=%d\n",
};

constexpr SourceMessages kServiceMessages = {
    "JVMCI125: Bad Service Option: %s\n",
    "JVMCI124: Bad Service Option: %s\n",
    "JVMCI126: Error parsing Service system properties - rc=%d\n",
    "JVMCI127: Error parsing Service java options - rc=%d\n",
};

bool isWhiteSpace(char character) { return character == ' ' || (character >= '\t' && character <= '\r'); }

struct Token {
    char* text;
    bool endsTheText;
};

// Terminates the token at `next` in place, without its quotes, and moves `next` to the following token. A quote
// counts only after the first character.
Token cutToken(char*& next) {
    char* start = next;
    char* kept = next;
    for (bool quoted = false; *next && (quoted || !isWhiteSpace(*next)); next++) {
        if (*next == '\'' && next != start) {
            quoted = !quoted;
        } else {
            *kept++ = *next;
        }
    }
    Token token = {start, *next == 0};
    while (isWhiteSpace(*next)) next++;
    *kept = 0;
    return token;
}

int ciParseOptionText(JvmInstance* instance, const char* text, Pass pass, OptionSource source) {
    TRACE_CALL(ciParseOptionText, text, pass, source);
    const SourceMessages& messages = source == OptionSource::File ? kFileMessages : kServiceMessages;
    HostPtr<char> copy(sysStrdup(text));
    if (!copy) return JNI_ENOMEM;

    OptionArray options;
    for (char* next = copy.get(); *next;) {
        Token token = cutToken(next);
        if (token.text[0] != '-') {
            return failSource(JNI_ERR, token.endsTheText ? messages.badLastToken : messages.badToken, token.text);
        }
        Pass takenBy = afterPrefix(token.text, "-D") ? Pass::Properties : Pass::Options;
        if (takenBy == pass && !ciAddOption(options, token.text)) return JNI_ENOMEM;
    }

    JavaVMInitArgs list = asList(options);
    bool forProperties = pass == Pass::Properties;
    int status = forProperties ? ciParse12SystemProperties(instance, &list) : ciParseOptions(instance, &list, false);
    if (status == JNI_OK) return status;
    return failSource(status, forProperties ? messages.badProperties : messages.badOptions, status);
}

// KYX_JAVA_OPTIONS

// Only the space separates here, and nothing quotes.
int splitAtSpaces(char* text, OptionArray& options) {
    while (*text) {
        if (*text != '-') return failSource(JNI_ERR, "JVMCI117: Bad KYX_JAVA_OPTIONS: [%s]\n", text);
        if (!ciAddOption(options, text)) return JNI_ENOMEM;
        text += strcspn(text, " ");
        while (*text == ' ') *text++ = 0;
    }
    return JNI_OK;
}

int applyDefaults(JvmInstance* instance) {
    JavaVMInitArgs none = {JNI_VERSION_1_4};
    int status = ciParseOptions(instance, &none, true);
    if (status == JNI_OK) return status;
    return failSource(status, "JVMCI116: Error setting JVM default options - rc=%d\n", status);
}

}  // namespace

int ciReadOptionsFiles(JavaVMInitArgs& args) {
    for (JavaVMOption& option : optionsOf(args)) {
        const char* path = afterPrefix(option.optionString, kOptionsFileOption);
        if (!path) continue;
        if (int status = ciReadOptionsFile(path, &option.optionString)) return status;
    }
    return JNI_OK;
}

int ciParsePropertiesText(JvmInstance* instance, const char* text, OptionSource source) {
    return ciParseOptionText(instance, text, Pass::Properties, source);
}

int ciParseOptionsText(JvmInstance* instance, const char* text, OptionSource source) {
    return ciParseOptionText(instance, text, Pass::Options, source);
}

int ciProcessEnvOptions(JvmInstance* instance) {
    TRACE_CALL(ciProcessEnvOptions);
    const char* variable = ciEnvironmentValue(EnvironmentVariable::JavaOptions);
    if (isEmpty(variable)) return applyDefaults(instance);
    HostPtr<char> copy(sysStrdup(variable));
    if (!copy) return failSource(JNI_ERR, "JVMCI115: KYX_JAVA_OPTIONS error\n");
    printVerbose("Found KYX_JAVA_OPTIONS: [%s]\n", copy.get());

    OptionArray options;
    if (int status = splitAtSpaces(copy.get(), options)) return status;
    JavaVMInitArgs list = asList(options);
    if (int status = ciReadOptionsFiles(list)) return status;
    if (int status = ciParse12SystemProperties(instance, &list)) {
        return failSource(status, "JVMCI118: Error parsing KYX_JAVA_OPTIONS system properties - rc=%d\n", status);
    }
    if (int status = ciParseOptions(instance, &list, true)) {
        return failSource(status, "JVMCI119: Error parsing KYX_JAVA_OPTIONS java options - rc=%d\n", status);
    }
    return JNI_OK;
}
