// Turning characters into tokens: keywords, identifiers, literals, operators and comments.
#include "syntax/scanner.h"

#include <algorithm>
#include <utility>

#include "support/diagnostics.h"
#include "syntax/characters.h"

namespace javac {
namespace {

// Decodes the file into UTF-16 units and splits them into tokens in one forward pass. For each
// token the loop skips space and comments, then chooses a scanning method by the first unit; that
// method moves next_ past the token and returns its kind. Text gathers in a buffer that is emptied
// before each token, while a table maps unit indexes back to byte offsets for positions. Words are
// looked up among the keywords, and punctuation is matched in list order. The first error throws,
// so no partial list is returned.
TokenKind kindOfWord(Name word) {
#define JAVAC_KEYWORD_ENTRY(kind, spelling) {Name(spelling), TokenKind::kind},
    static const NameMap<TokenKind> kKeywords = {JAVAC_KEYWORDS(JAVAC_KEYWORD_ENTRY)};
    auto found = kKeywords.find(word);
    return found == kKeywords.end() ? TokenKind::Identifier : found->second;
}

struct Punctuation {
    TokenKind kind;
    std::u16string_view spelling;
};

// The empty u"" joins with the plain literal next to it and makes the whole spelling UTF-16, so it
// can be compared with the source units.
#define JAVAC_PUNCTUATION_ENTRY(kind, spelling) {TokenKind::kind, u"" spelling},
constexpr Punctuation kPunctuation[] = {JAVAC_PUNCTUATION(JAVAC_PUNCTUATION_ENTRY)};

// Good for one pass: scanAll() starts at next_ and nothing moves it back.
class Scanner {
public:
    Scanner(const SourceFile& file, SourceRelease release)
        : file_(file), release_(release), source_(decodeSource(file)), units_(source_.units) {}

    std::vector<Token> scanAll() {
        std::vector<Token> tokens;
        do {
            skipSpaceAndComments();
            token_ = {};
            // This is also read when next_ stands at the end, so the offsets need one entry more
            // than there are units.
            token_.start = source_.offsets[next_];
            text_.clear();
            token_.kind = scanToken();
            token_.end = source_.offsets[next_];
            token_.followsDeprecation = std::exchange(deprecationPending_, false);
            tokens.push_back(token_);
        } while (token_.kind != TokenKind::End);
        return tokens;
    }

private:
    bool atEnd() const { return next_ >= units_.size(); }
    bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }
    // Gives 0 past the end, so lookahead needs no bounds check. A 0 in the file looks the same,
    // which is why atEnd() compares indexes instead.
    char16_t peek(size_t ahead = 0) const { return next_ + ahead < units_.size() ? units_[next_ + ahead] : 0; }
    bool atOneOf(std::u16string_view choices) const { return choices.find(peek()) != choices.npos; }
    Position here() const { return {&file_, source_.offsets[next_]}; }
    Position tokenStart() const { return {&file_, token_.start}; }

    void keep() { appendModifiedUtf8(text_, units_[next_++]); }

    bool skipOneOf(std::u16string_view choices) {
        if (!atOneOf(choices)) return false;
        next_++;
        return true;
    }

    void skipSpaceAndComments() {
        for (;;) {
            if (peek() == '/' && peek(1) == '/') {
                while (!atLineEnd()) next_++;
            } else if (peek() == '/' && peek(1) == '*') {
                size_t close = units_.find(u"*/", next_ + 2);
                if (close == units_.npos) fail(here(), "unclosed comment");
                if (peek(2) == '*' && close > next_ + 2) {
                    // Assigned rather than accumulated: of several documentation comments before a
                    // token, the last decides. Ordinary comments leave the mark alone.
                    deprecationPending_ = saysDeprecated(units_.substr(next_ + 3, close - next_ - 3));
                }
                next_ = close + 2;
            } else if (!skipOneOf(u" \n\t\r\f")) {
                return;
            }
        }
    }

    TokenKind scanToken() {
        if (atEnd()) return TokenKind::End;
        if (isIdentifierStart(peek())) return scanWord();
        // `.5` is a number, while a dot without a digit after it goes on to the punctuation.
        if (isDigit(peek()) || (peek() == '.' && isDigit(peek(1)))) return scanNumber();
        if (skipOneOf(u"\"")) return scanString();
        if (skipOneOf(u"'")) return scanCharacter();
        return scanPunctuation();
    }

    TokenKind scanWord() {
        while (isIdentifierPart(peek())) keep();
        token_.text = Name(text_);
        TokenKind kind = kindOfWord(token_.text);
        // Before 1.4 `assert` was an ordinary name, so it becomes an identifier that keeps its
        // text.
        return kind == TokenKind::Assert && release_ < SourceRelease::Java14 ? TokenKind::Identifier : kind;
    }

    TokenKind scanPunctuation() {
        for (const auto& [kind, spelling] : kPunctuation) {
            // Comparing the first unit rejects most spellings cheaply before the full comparison.
            if (spelling.front() == peek() && units_.substr(next_).starts_with(spelling)) {
                next_ += spelling.size();
                return kind;
            }
        }
        // The unit is shown as a decimal number: `#` gives `\35`.
        fail(here(), "illegal character \\", std::to_string(peek()));
    }

    TokenKind scanNumber() {
        bool isHexadecimal = peek() == '0' && (peek(1) == 'x' || peek(1) == 'X');
        TokenKind kind = isHexadecimal ? scanHexadecimal() : scanDecimal();
        if (peek() == '_') failNewerSyntax(here(), "underscores in numbers");
        // In `0b101` the decimal scan stops after `0`, so the `b` is still next here.
        if (text_ == "0" && atOneOf(u"bB")) failNewerSyntax(here(), "binary literals");
        token_.text = Name(text_);
        return kind;
    }

    TokenKind scanHexadecimal() {
        next_ += 2;
        // The prefix is stored in lower case even for `0X`, so later code has one form to
        // recognise.
        text_ = "0x";
        if (hexDigitValue(peek()) < 0) fail(tokenStart(), "hexadecimal numbers must contain at least one digit");
        while (hexDigitValue(peek()) >= 0) keep();
        if (atOneOf(u".pP")) failNewerSyntax(tokenStart(), "hexadecimal floating-point literals");
        return scanIntegerSuffix();
    }

    // The suffix is consumed but not kept: `10L` is a LongLiteral with the text `10`. Whether the
    // value fits is not checked here.
    TokenKind scanIntegerSuffix() { return skipOneOf(u"lL") ? TokenKind::LongLiteral : TokenKind::IntLiteral; }

    void keepDigits() {
        while (isDigit(peek())) keep();
    }

    TokenKind scanDecimal() {
        keepDigits();
        // Nothing that marks a floating-point number follows, so this is an integer. Leading zeros
        // stay in the text: `017` is kept as written.
        if (!atOneOf(u".eEfFdD")) return scanIntegerSuffix();
        if (peek() == '.') {
            keep();
            keepDigits();
        }
        if (atOneOf(u"eE")) {
            keep();
            if (atOneOf(u"+-")) keep();
            if (!isDigit(peek())) fail(tokenStart(), "malformed floating-point literal");
            keepDigits();
        }
        // The suffix alone can make a number floating-point: `1f` is a FloatLiteral with the text
        // `1`. With no suffix, `1.5` and `1e5` are doubles.
        if (skipOneOf(u"fF")) return TokenKind::FloatLiteral;
        skipOneOf(u"dD");
        return TokenKind::DoubleLiteral;
    }

    TokenKind scanString() {
        // The opening quote is already consumed, so two more make three. An empty string has just
        // one more and passes.
        if (peek() == '"' && peek(1) == '"') failNewerSyntax(tokenStart(), "text blocks");
        while (!skipOneOf(u"\"")) {
            // Tested before each unit, because scanQuotedUnit() reads one without checking for the
            // end.
            if (atLineEnd()) fail(tokenStart(), "unclosed string literal");
            appendModifiedUtf8(text_, scanQuotedUnit());
        }
        token_.text = Name(text_);
        return TokenKind::StringLiteral;
    }

    TokenKind scanCharacter() {
        if (peek() == '\'') fail(tokenStart(), "empty character literal");
        if (!atLineEnd()) token_.character = scanQuotedUnit();
        // Reached with no character read when the line ends after the quote, and also for `'ab'`,
        // where `b` stands in place of the closing quote.
        if (!skipOneOf(u"'")) fail(tokenStart(), "unclosed character literal");
        return TokenKind::CharLiteral;
    }

    char16_t scanQuotedUnit() {
        // The two strings are parallel: `n` is at index 2 of the first, and the line feed at index
        // 2 of the second.
        constexpr std::u16string_view kEscapes = u"btnfr\"'\\", kMeanings = u"\b\t\n\f\r\"'\\";
        if (!skipOneOf(u"\\")) return units_[next_++];
        if (atOctalDigit()) return scanOctalEscape();
        size_t escape = kEscapes.find(peek());
        if (escape == kEscapes.npos) fail(here(), "illegal escape character");
        next_++;
        return kMeanings[escape];
    }

    bool atOctalDigit() const { return peek() >= '0' && peek() <= '7'; }

    char16_t scanOctalEscape() {
        int value = 0;
        // Three digits are allowed only if the first is at most 3, which keeps the value within
        // 255. `\101` gives 65, while `\477` takes two digits, 4 * 8 + 7 = 39, and leaves the last
        // `7` as a character of its own.
        for (int digitsLeft = peek() <= '3' ? 3 : 2; digitsLeft > 0 && atOctalDigit(); digitsLeft--) {
            value = value * 8 + (units_[next_++] - '0');
        }
        return static_cast<char16_t>(value);
    }

    // A tag stands first on a line of the comment, after its white space and stars.
    static bool saysDeprecated(std::u16string_view comment) {
        constexpr std::u16string_view kTag = u"@deprecated";
        for (size_t at = comment.find(kTag); at != comment.npos; at = comment.find(kTag, at + 1)) {
            // Finds the last unit before the tag that is neither blank nor star. A line break, or
            // nothing at all, means that the tag comes first on its line; in `* see @deprecated`
            // it finds the `e`.
            size_t before = comment.find_last_not_of(u" \t\f*", at == 0 ? comment.npos : at - 1);
            bool startsLine = at == 0 || before == comment.npos || comment[before] == '\n' || comment[before] == '\r';
            // Keeps a longer word such as `@deprecatedApi` from counting as the tag.
            bool endsWord = at + kTag.size() == comment.size() || !isIdentifierPart(comment[at + kTag.size()]);
            if (startsLine && endsWord) return true;
        }
        return false;
    }

    const SourceFile& file_;
    SourceRelease release_;
    bool deprecationPending_ = false;
    const SourceCharacters source_;
    // A view into source_, so it must be declared after it: members are initialised in the order
    // of declaration.
    const std::u16string_view units_;
    size_t next_ = 0;
    Token token_;
    std::string text_;
};

}  // namespace

std::vector<Token> scan(const SourceFile& file, SourceRelease release) { return Scanner(file, release).scanAll(); }

}  // namespace javac
