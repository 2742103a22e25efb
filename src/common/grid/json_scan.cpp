/*
 * Checks JSON syntax by recursive descent over a byte range, building no values. Value looks at
 * the next character and hands off to Object, Array, Text, Word or Number. Each of these moves p_
 * past what it accepts and returns false at the first error. Fail keeps only the first message and
 * its byte offset from begin_, so outer callers unwinding after an inner failure keep the inner
 * cause. DecodeJsonText then turns a text the scanner accepted into a QString. It reads with no
 * end bound, relying on the closing quote and escapes that Text has already checked.
 */
#include "common/grid/json_scan.h"

#include <array>

namespace {

// Deeper nesting is refused rather than risking the stack.
constexpr int kMaxDepth = 256;

bool IsDigit(char c)
{
    // Only ASCII digits count; no locale is consulted.
    return c >= '0' && c <= '9';
}

// Characters a text holds as they are: printable ASCII but the quote and
// the backslash.
constexpr auto kPlain = [] {
    // Built at compile time. Control bytes and bytes of 0x80 and above stay false, so Text's fast
    // loop stops on them for separate handling.
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c)
        plain[std::size_t(c)] = c != '"' && c != '\\';
    return plain;
}();

int HexDigit(char c)
{
    // The result is -1 for any non-hex character. Text checks all four digits before
    // DecodeJsonText combines them unchecked.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

JsonScanner::JsonScanner(QByteArrayView bytes)
    : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size())
{
}


bool JsonScanner::Fail(const char* what)
{
    // Only the first error is kept. The result is always false, so callers can write return
    // Fail(...).
    if (!error_) {
        error_ = what;
        errorOffset_ = p_ - begin_;
    }
    return false;
}

bool JsonScanner::Value(int depth)
{
    SkipSpace();
    // Each object or array adds one to the depth its values are checked at, so more than 256
    // nested containers fail here before recursing further.
    if (depth > kMaxDepth)
        return Fail("lists nested too deeply");
    switch (Peek()) {
    case '{': return Object(depth + 1);
    case '[': return Array(depth + 1);
    case '"': return Text();
    case 't': return Word("true");
    case 'f': return Word("false");
    case 'n': return Word("null");
    case '\0':
        // A zero byte counts as the end only when AtEnd agrees. A NUL inside the input falls
        // through and is rejected as an unexpected character.
        if (AtEnd())
            return Fail("unexpected end of file");
        [[fallthrough]];
    default:
        if (Peek() == '-' || IsDigit(Peek()))
            return Number();
        return Fail("an unexpected character");
    }
}

bool JsonScanner::Object(int depth)
{
    ++p_;  // '{'
    SkipSpace();
    if (Consume('}'))
        return true;
    for (;;) {
        SkipSpace();
        // A trailing comma fails here, as in {"a":1,}, because a quoted name must follow.
        if (Peek() != '"')
            return Fail(AtEnd() ? "unexpected end of file" : "a name in quotes expected");
        if (!Text())
            return false;
        SkipSpace();
        if (!Consume(':'))
            return Fail(AtEnd() ? "unexpected end of file" : "':' expected");
        if (!Value(depth))
            return false;
        SkipSpace();
        if (Consume('}'))
            return true;
        if (!Consume(','))
            return Fail(AtEnd() ? "unexpected end of file" : "',' or '}' expected");
    }
}

bool JsonScanner::Array(int depth)
{
    ++p_;  // '['
    SkipSpace();
    if (Consume(']'))
        return true;
    for (;;) {
        // A trailing comma, as in [1,], fails inside Value on the ']'.
        if (!Value(depth))
            return false;
        SkipSpace();
        if (Consume(']'))
            return true;
        if (!Consume(','))
            return Fail(AtEnd() ? "unexpected end of file" : "',' or ']' expected");
    }
}

bool JsonScanner::Number()
{
    const auto digits = [this] {
        if (p_ == end_ || !IsDigit(*p_))
            return false;
        while (p_ < end_ && IsDigit(*p_))
            ++p_;
        return true;
    };
    // The grammar is an optional minus, then either a lone 0 or digits not led by 0, an optional
    // fraction, and an exponent with an optional sign. "01", "1.", "-", "1e+" and a leading '+'
    // are all refused.
    Consume('-');
    if (Consume('0')) {
        if (p_ < end_ && IsDigit(*p_))
            return Fail("a number with a leading zero");
    } else if (!digits()) {
        return Fail("a malformed number");
    }
    if (Consume('.') && !digits())
        return Fail("a malformed number");
    if (Consume('e') || Consume('E')) {
        if (!Consume('+'))
            Consume('-');
        if (!digits())
            return Fail("a malformed number");
    }
    return true;
}

bool JsonScanner::Word(QByteArrayView word)
{
    // Only the prefix is matched. "trueX" passes here, leaving X to the caller, while "tru" fails.
    if (QByteArrayView(p_, end_ - p_).startsWith(word)) {
        p_ += word.size();
        return true;
    }
    return Fail("an unexpected character");
}

// One UTF-8 encoded character of two to four bytes at the position: no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool JsonScanner::Utf8Sequence()
{
    const auto lead = uchar(*p_);
    int more = 0;
    // These are the bounds for the second byte. E0 needs A0 or above, which rules out overlong
    // forms, and ED allows at most 9F, which rules out surrogates. F0 needs 90 or above, and F4
    // allows at most 8F, which keeps code points at or below U+10FFFF. For example, ED A0 80
    // fails.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return Fail("a text that is not UTF-8");
    }
    // At most more bytes remain after the lead, too few for the whole sequence.
    if (end_ - p_ <= more)
        return Fail("a text that is not UTF-8");
    for (int i = 1; i <= more; ++i) {
        const auto next = uchar(p_[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return Fail("a text that is not UTF-8");
    }
    p_ += more + 1;
    return true;
}

bool JsonScanner::Text()
{
    ++p_;  // the opening quote
    for (;;) {
        // The common case first: plain characters (a local pointer, as a
        // char store could change any member).
        const char* p = p_;
        while (p < end_ && kPlain[uchar(*p)])
            ++p;
        p_ = p;
        if (p_ == end_)
            return Fail("a text that is not closed");
        const auto c = uchar(*p_);
        if (c == '"') {
            ++p_;
            return true;
        }
        // Raw tabs and newlines inside a text are refused; they must be escaped.
        if (c < 0x20)
            return Fail("a control character in a text");
        if (c >= 0x80) {
            if (!Utf8Sequence())
                return false;
            continue;
        }
        // A backslash.
        if (end_ - p_ < 2)
            return Fail("a text that is not closed");
        switch (p_[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': p_ += 2; break;
        case 'u':
            // Four hex digits are required. Whether surrogate escapes pair up is not checked.
            if (end_ - p_ < 6 || HexDigit(p_[2]) < 0 || HexDigit(p_[3]) < 0 || HexDigit(p_[4]) < 0
                || HexDigit(p_[5]) < 0)
                return Fail("a malformed \\u escape");
            p_ += 6;
            break;
        default: return Fail("an unknown escape in a text");
        }
    }
}

QString DecodeJsonText(const char* quote, const char** after)
{
    // The quote argument points at the opening quote.
    const char* start = quote + 1;
    const char* p = start;
    // Fast path: pure ASCII with no escape is the same in Latin-1.
    while (*p != '"' && *p != '\\' && uchar(*p) < 0x80)
        ++p;
    if (*p == '"') {
        if (after)
            *after = p + 1;
        return QString::fromLatin1(start, p - start);
    }
    QString text;
    for (;;) {
        // Otherwise, each run between escapes is decoded from UTF-8 as one piece.
        while (*p != '"' && *p != '\\')
            ++p;
        // fromUtf8 would drop a byte order mark that starts its input.
        if (p - start >= 3 && QByteArrayView(start, 3) == "\xEF\xBB\xBF") {
            text += QChar(0xFEFF);
            start += 3;
        }
        if (p > start)
            text += QString::fromUtf8(start, p - start);
        if (*p == '"')
            break;
        const char escape = p[1];
        p += 2;
        switch (escape) {
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u':
            text += QChar(char16_t(HexDigit(p[0]) << 12 | HexDigit(p[1]) << 8 | HexDigit(p[2]) << 4 | HexDigit(p[3])));
            p += 4;
            break;
        // Text accepted no other escape, so the escaped character itself is what it stands for.
        default: text += QLatin1Char(escape); break;  // '"', '\\' or '/'
        }
        start = p;
    }
    // after receives the position just past the closing quote.
    if (after)
        *after = p + 1;
    return text;
}
