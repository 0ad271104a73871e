// Applies an application's printf-style template to the values of one of its trace points. The template is the
// application's, so nothing of it reaches the C library but a conversion that has been checked against its value.

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/jni_env.h"
#include "diagnostics_state.h"
#include "instance.h"
#include "support/host_memory.h"

namespace {

// Turns one application trace point into text, in a buffer that belongs to the thread.
// ztcAppFormat provides the buffer and hands over to Formatter, which walks the template once:
// literal text is copied, and the kinds in the argument template pair the conversions with the
// values in order. A conversion is split into checked parts and a new format is built from them;
// one that does not suit its value is printed as it was written. Output beyond the buffer is cut,
// and a template whose conversions do not match the kinds in number yields a fixed message in
// place of the text.
constexpr size_t kFormatBufferSize = 1024;
constexpr char kTooFewArguments[] = "* * Too few arguments for tracepoint template for application ";
constexpr char kTooManyArguments[] = "* * Too many arguments for tracepoint template for application ";

// "%-8.3f" has the options "-8.3" and the letter 'f'. A length modifier is dropped, since the value has its own.
struct Conversion {
    std::string_view text;
    std::string_view options;
    char letter;

    // For "%5ld" the options are "5", the 'l' is stepped over, the letter is 'd' and the text is
    // all four characters. A '*' is in neither set, so it becomes the letter itself and no width
    // is taken from the values. A template that ends inside a conversion gives the letter '\0',
    // and the text then stops before the terminator.
    explicit Conversion(const char* percent) : options(percent + 1, std::strspn(percent + 1, "-+ #.0123456789")) {
        const char* last = options.end() + std::strspn(options.end(), "hlLqjzt");
        letter = *last;
        text = {percent, letter ? last + 1 : last};
    }

    bool isOneOf(const char* letters) const {
        // The test for '\0' is needed because strchr also finds the terminator of the letters. Too
        // many options make the conversion unfit for any value, which keeps the format built in
        // printAs within its array.
        return letter != '\0' && std::strchr(letters, letter) && options.size() <= kLongestOptions;
    }
    bool takesInteger() const { return isOneOf("diouxX"); }
    bool takesReal() const { return isOneOf("eEfgG"); }

    static constexpr size_t kLongestOptions = 7;
};

// The first '%' that is not doubled, or the end of the text.
const char* findConversion(const char* text) {
    while (*text != '\0' && (*text != '%' || text[1] == '%')) text += *text == '%' ? 2 : 1;
    return text;
}

class Formatter {
public:
    Formatter(ExecEnv* ee, const char* format, va_list values) : ee_(ee), rest_(format) { va_copy(values_, values); }
    ~Formatter() { va_end(values_); }

    const char* format(const char* argumentTemplate) {
        if (!argumentTemplate || *argumentTemplate == '\0') {
            if (*findConversion(rest_) != '\0') return kTooFewArguments;
            print("%s", rest_);
        } else {
            copyLiteralText();
            for (const char* kind = argumentTemplate; *kind != '\0'; kind++) {
                // The conversions have run out while kinds are left: "%d" with two kinds stops
                // here in the second round.
                if (*rest_ == '\0') return kTooManyArguments;
                convert(static_cast<TraceArgument>(*kind));
                copyLiteralText();
            }
            if (*rest_ != '\0') return kTooFewArguments;
        }
        return length_ < 2 ? "* * Invalid trace formatting " : ee_->traceFormatBuffer;
    }

private:
    // Answers false when the text was cut off.
    template <typename... Values>
    bool print(const char* format, Values... values) {
        // length_ stays below kFormatBufferSize, so there is room for at least the terminator.
        // With 1000 characters written room is 24; a piece of 30 then leaves length_ at 1023 and
        // answers false. An error from snprintf counts as nothing written.
        size_t room = kFormatBufferSize - length_;
        size_t wanted = std::max(std::snprintf(ee_->traceFormatBuffer + length_, room, format, values...), 0);
        length_ += std::min(wanted, room - 1);
        return wanted < room;
    }

    void copyLiteralText() {
        for (const char* end = findConversion(rest_); rest_ != end; rest_ += *rest_ == '%' ? 2 : 1) print("%c", *rest_);
    }

    template <typename Value>
    bool printAs(const Conversion& conversion, const char* modifier, Value value) {
        // The longest format is '%', seven options, "ll", the letter and the terminator: 12 bytes,
        // just what this array has.
        char format[Conversion::kLongestOptions + sizeof("%lld")];
        std::snprintf(format, sizeof(format), "%%%.*s%s%c", static_cast<int>(conversion.options.size()),
                      conversion.options.data(), modifier, conversion.letter);
        return print(format, value);
    }

    void printUnconverted(const Conversion& conversion) {
        // The value has already been taken from the list by convert, so the conversions that
        // follow still meet their own values.
        print("%.*s", static_cast<int>(conversion.text.size()), conversion.text.data());
    }

    void printString(const Conversion& conversion, jstring string) {
        if (!conversion.isOneOf("s")) return printUnconverted(conversion);
        HostPtr<char> text(string ? jvm.dc.dcJavaString2UTF(ee_, objectOf(string), nullptr, 0) : nullptr);
        if (!printAs(conversion, "", text ? text.get() : "[Null Pointer]")) {
            jio_fprintf(stderr, "JVMDG161: Tracepoint %6.6X truncated\n", dgApplicationPointFormatted >> 8);
        }
    }

    // The argument template gives only a value's size, so the conversion says whether its bits are a real number's.
    template <typename Real, typename Integer>
    void printNumber(const Conversion& conversion, Integer value, const char* modifier) {
        // 'c' expects an int, so a 64-bit value is not given to it.
        if (conversion.takesInteger() || (sizeof(value) == sizeof(int) && conversion.isOneOf("c"))) {
            printAs(conversion, modifier, value);
        } else if (conversion.takesReal()) {
            // The bits are reinterpreted, not converted: the word 0x3F800000 prints as 1.000000
            // under "%f".
            printAs(conversion, "", static_cast<double>(std::bit_cast<Real>(value)));
        } else {
            printUnconverted(conversion);
        }
    }

    void printNarrow(const Conversion& conversion, int32_t value) {
        conversion.takesReal() ? printUnconverted(conversion) : printNumber<float>(conversion, value, "");
    }

    void convert(TraceArgument kind) {
        Conversion conversion(rest_);
        rest_ = conversion.text.end();
        switch (kind) {
            case TraceArgument::JavaString: return printString(conversion, va_arg(values_, jstring));
            // Narrow values arrive as 32 bits. The cast extends the sign of the low byte, so 0xFF
            // prints as -1 under "%d".
            case TraceArgument::Byte: return printNarrow(conversion, static_cast<int8_t>(va_arg(values_, int32_t)));
            case TraceArgument::Short: return printNarrow(conversion, static_cast<int16_t>(va_arg(values_, int32_t)));
            case TraceArgument::Word: return printNumber<float>(conversion, va_arg(values_, int32_t), "");
            case TraceArgument::Long: return printNumber<double>(conversion, va_arg(values_, int64_t), "ll");
            default: return;
        }
    }

    ExecEnv* const ee_;
    // What is still to be written; after copyLiteralText it stands at a conversion or at the end.
    const char* rest_;
    va_list values_;
    size_t length_ = 0;
};

}  // namespace

const char* ztcAppFormat(ZtThread, const char* format, const char* argumentTemplate, va_list values) {
    ExecEnv* ee = dgCurrentThread();
    // formatBuffer in method_trace.cpp uses the same buffer, and whichever comes first allocates
    // it, so the sizes in both files must agree. The text returned from it lasts until the thread
    // formats again.
    if (!ee->traceFormatBuffer) ee->traceFormatBuffer = static_cast<char*>(sysMalloc(kFormatBufferSize));
    if (!ee->traceFormatBuffer) xmPanic(ee, kPanicFatal, "JVMDG160: Cannot obtain memory for ztcAppFormat\n");
    return Formatter(ee, format, values).format(argumentTemplate);
}
