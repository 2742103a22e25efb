#include "common/format/number_format.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSignificantDigits = 15;

// One element of a pattern section.
struct Token {
    enum class Kind { Literal, Zero, Hash };
    Kind kind = Kind::Literal;
    QString text;  // for literals

    bool IsDigit() const { return kind != Kind::Literal; }
};

// A section parsed into the parts left and right of the decimal point.
struct Section {
    std::vector<Token> integerPart;   // everything before the point
    std::vector<Token> fractionPart;  // everything after it
    bool hasPoint = false;
    bool grouping = false;
    int percentCount = 0;
    int requiredIntegerDigits = 0;  // integer placeholders from the first "0" on
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;

    bool HasPlaceholders() const { return integerPlaceholders + fractionPlaceholders > 0; }
};

// The rounded magnitude as decimal digit strings, without a sign.
struct Digits {
    std::string integer;   // no leading zeros; empty when the integer part is 0
    std::string fraction;  // exactly as many digits as asked for

    bool IsZero() const
    {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Splits on ";" outside quotes and after no backslash.
QStringList SplitSections(QStringView pattern)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// A "," after the first integer placeholder turns grouping on and shows
// nothing; elsewhere it is a literal comma. Only the first "." is the point.
Section ParseSection(QStringView text)
{
    Section section;
    auto addLiteral = [&section](const QString& literal) {
        auto& part = section.hasPoint ? section.fractionPart : section.integerPart;
        part.push_back({Token::Kind::Literal, literal});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            if (i + 1 < text.size())
                addLiteral(QString(text[++i]));
        } else if (c == u'"') {
            const qsizetype end = text.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? text.size() : end;
            addLiteral(text.mid(i + 1, stop - i - 1).toString());
            i = stop;
        } else if (c == u'0' || c == u'#') {
            const Token::Kind kind = c == u'0' ? Token::Kind::Zero : Token::Kind::Hash;
            if (section.hasPoint) {
                section.fractionPart.push_back({kind, {}});
                ++section.fractionPlaceholders;
            } else {
                section.integerPart.push_back({kind, {}});
                ++section.integerPlaceholders;
                if (kind == Token::Kind::Zero || section.requiredIntegerDigits > 0)
                    ++section.requiredIntegerDigits;
            }
        } else if (c == u'.' && !section.hasPoint) {
            section.hasPoint = true;
        } else if (c == u',' && !section.hasPoint && section.integerPlaceholders > 0) {
            section.grouping = true;
        } else {
            if (c == u'%')
                ++section.percentCount;
            addLiteral(QString(c));
        }
    }
    return section;
}

// Rounds |value| x 10^shift to `decimals` places, half away from zero, on the
// 15-significant-digit decimal form (so 2.675 is 2.67500000000000 and rounds
// up). All work is on digit strings: no scaling of doubles, no overflow.
Digits RoundMagnitude(double value, int shift, int decimals)
{
    // "d.dddddddddddddde+xxx", written without the C locale's influence.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(value), std::chars_format::scientific,
                                      kSignificantDigits - 1);
    const std::string text(buffer.data(), result.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2);
    // Position of the decimal point counted in digits from the left of the mantissa.
    long point = std::strtol(text.c_str() + e + 1, nullptr, 10) + 1 + shift;

    Digits digits;
    const long kept = point + decimals;  // digits left of the rounding position
    std::string scaled;                  // the rounded value x 10^decimals
    if (kept < 0) {
        scaled.clear();  // below half a unit of the last shown place
    } else if (kept >= static_cast<long>(mantissa.size())) {
        scaled = mantissa + std::string(static_cast<std::size_t>(kept) - mantissa.size(), '0');
    } else {
        scaled = mantissa.substr(0, static_cast<std::size_t>(kept));
        if (mantissa[static_cast<std::size_t>(kept)] >= '5') {
            long i = static_cast<long>(scaled.size()) - 1;
            while (i >= 0 && scaled[static_cast<std::size_t>(i)] == '9')
                scaled[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++scaled[static_cast<std::size_t>(i)];
            } else {
                scaled.insert(scaled.begin(), '1');
                ++point;
            }
        }
    }

    if (scaled.empty()) {
        digits.fraction.assign(static_cast<std::size_t>(decimals), '0');
        return digits;
    }
    // scaled holds point + decimals digits (point may be <= 0).
    if (point > 0) {
        digits.integer = scaled.substr(0, static_cast<std::size_t>(point));
        digits.fraction = scaled.substr(static_cast<std::size_t>(point));
    } else {
        digits.fraction = std::string(static_cast<std::size_t>(-point), '0') + scaled;
    }
    const std::size_t firstNonZero = digits.integer.find_first_not_of('0');
    digits.integer.erase(0, firstNonZero == std::string::npos ? digits.integer.size() : firstNonZero);
    return digits;
}

// Writes `digits` into the placeholders of `section`. Integer placeholders are
// filled from the right; the leftmost one takes every remaining digit, and
// literals between placeholders stay where the pattern puts them (so
// "000-00-0000" splits a number like a spreadsheet does). In the fraction,
// "#" positions drop trailing zeros.
QString Render(const Section& section, const Digits& digits, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    std::string integer = digits.integer;
    if (static_cast<int>(integer.size()) < section.requiredIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(section.requiredIntegerDigits) - integer.size(), '0');
    const auto count = static_cast<qsizetype>(integer.size());

    // The integer part is built right to left, each piece written backwards,
    // and turned around at the end: no string per digit.
    std::u16string reversed;
    reversed.reserve(std::size_t(count) * 2 + 8);
    const auto appendReversed = [&reversed](QStringView piece) {
        for (qsizetype i = piece.size(); i-- > 0;)
            reversed.push_back(piece[i].unicode());
    };
    qsizetype next = count - 1;  // index of the next integer digit to place
    auto placeDigit = [&] {
        reversed.push_back(char16_t(integer[static_cast<std::size_t>(next)]));
        const qsizetype fromRight = count - 1 - next;
        if (section.grouping && next > 0 && (fromRight + 1) % 3 == 0)
            appendReversed(group);
        --next;
    };
    if (section.integerPlaceholders == 0 && section.HasPlaceholders()) {
        // ".00" and the like: the integer digits still show, just before the point.
        while (next >= 0)
            placeDigit();
    }
    int placeholdersLeft = section.integerPlaceholders;
    for (auto it = section.integerPart.rbegin(); it != section.integerPart.rend(); ++it) {
        if (!it->IsDigit()) {
            appendReversed(it->text);
            continue;
        }
        if (--placeholdersLeft == 0) {
            while (next >= 0)
                placeDigit();
        } else if (next >= 0) {
            placeDigit();
        }
    }

    std::reverse(reversed.begin(), reversed.end());
    QString out;
    out.reserve(qsizetype(reversed.size()) + section.fractionPlaceholders + 4);
    out.append(reinterpret_cast<const QChar*>(reversed.data()), qsizetype(reversed.size()));
    if (section.hasPoint)
        out += locale.decimalPoint();

    int shown = section.fractionPlaceholders;
    {
        // Placeholders from the right: drop zeros under "#" until a digit or a "0".
        int index = section.fractionPlaceholders;
        for (auto it = section.fractionPart.rbegin(); it != section.fractionPart.rend(); ++it) {
            if (!it->IsDigit())
                continue;
            --index;
            if (it->kind != Token::Kind::Hash || digits.fraction[static_cast<std::size_t>(index)] != '0')
                break;
            shown = index;
        }
    }
    int index = 0;
    for (const Token& token : section.fractionPart) {
        if (!token.IsDigit()) {
            out += token.text;
            continue;
        }
        if (index < shown)
            out += QLatin1Char(digits.fraction[static_cast<std::size_t>(index)]);
        ++index;
    }
    return out;
}

}  // namespace

namespace {

// The sections of a pattern, parsed once: a page formats thousands of
// numbers with the same few patterns.
const std::vector<Section>& ParsedSections(QStringView pattern)
{
    thread_local std::vector<std::pair<QString, std::vector<Section>>> cache;
    for (const auto& [key, sections] : cache) {
        if (key == pattern)
            return sections;
    }
    if (cache.size() >= 16)
        cache.erase(cache.begin());
    std::vector<Section> sections;
    for (const QString& text : SplitSections(pattern))
        sections.push_back(ParseSection(text));
    cache.emplace_back(pattern.toString(), std::move(sections));
    return cache.back().second;
}

}  // namespace

QString FormatNumber(double value, QStringView pattern, const QLocale& locale)
{
    if (!std::isfinite(value))
        return QStringLiteral("N/A");
    if (pattern.isEmpty()) {
        // No pattern: up to 15 significant digits, like a spreadsheet's General.
        QLocale plain = locale;
        plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
        return plain.toString(value == 0.0 ? 0.0 : value, 'g', kSignificantDigits);
    }

    const std::vector<Section>& sections = ParsedSections(pattern);
    const bool negative = value < 0.0;
    // A value that rounds to zero at the chosen section's decimals is shown as
    // zero: with the zero section when there is one, and never with a minus.
    const size_t index = negative && sections.size() >= 2 ? 1 : 0;
    if (value != 0.0) {
        const Section& section = sections[index];
        const Digits digits = RoundMagnitude(value, 2 * section.percentCount, section.fractionPlaceholders);
        if (!digits.IsZero() || !section.HasPlaceholders()) {
            QString text = Render(section, digits, locale);
            if (negative && sections.size() == 1)
                text.prepend(QLatin1Char('-'));  // before any literal prefix: "-$5"
            return text;
        }
    }
    const Section& zero = sections.size() >= 3 ? sections[2] : sections[0];
    return Render(zero, RoundMagnitude(0.0, 0, zero.fractionPlaceholders), locale);
}

QString FormatDate(QDate date, QStringView pattern)
{
    if (!date.isValid())
        return {};
    auto padded = [](int number, int width) {
        return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    };
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const QChar lower = c.toLower();
        if (lower == u'y' && run >= 4) {
            out += padded(std::abs(date.year()), 4);
            run = 4;
        } else if (lower == u'y' && run >= 2) {
            out += padded(std::abs(date.year()) % 100, 2);
            run = 2;
        } else if ((lower == u'm' || lower == u'd') && run >= 2) {
            out += padded(lower == u'm' ? date.month() : date.day(), 2);
            run = 2;
        } else if (lower == u'm' || lower == u'd') {
            out += QString::number(lower == u'm' ? date.month() : date.day());
        } else {
            out += pattern.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString RemarkFigure(const QString& text, const NumberMarks& from, const NumberMarks& to)
{
    if (from == to || from.decimalPoint.size() != 1 || from.groupSeparator.size() > 1)
        return text;
    const QChar point = from.decimalPoint.front();
    const QChar group = from.groupSeparator.isEmpty() ? QChar() : from.groupSeparator.front();
    static const QString kBefore = QStringLiteral("+-($\u20ac\u00a3 ");
    static const QString kAfter = QStringLiteral("%) ");
    qsizetype start = 0;
    while (start < text.size() && kBefore.contains(text[start]) && text[start] != group)
        ++start;
    qsizetype end = text.size();
    while (end > start && kAfter.contains(text[end - 1]) && text[end - 1] != group)
        --end;
    // The number: digits in groups of three after the first where grouped,
    // then at most one decimal point and its digits.
    qsizetype pointAt = -1;
    int digitsInRun = 0;
    int runs = 0;  // grouping marks seen
    bool anyDigit = false;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            ++digitsInRun;
            anyDigit = true;
        } else if (!group.isNull() && c == group && pointAt < 0) {
            if (digitsInRun == 0 || (runs == 0 ? digitsInRun > 3 : digitsInRun != 3))
                return text;
            ++runs;
            digitsInRun = 0;
        } else if (c == point && pointAt < 0) {
            if (runs > 0 && digitsInRun != 3)
                return text;
            pointAt = i;
            digitsInRun = 0;
        } else {
            return text;
        }
    }
    if (!anyDigit || (runs > 0 && pointAt < 0 && digitsInRun != 3))
        return text;
    QString out = text.left(start);
    for (qsizetype i = start; i < end; ++i) {
        if (i == pointAt)
            out += to.decimalPoint;
        else if (!group.isNull() && text[i] == group)
            out += to.groupSeparator;
        else
            out += text[i];
    }
    return out + text.mid(end);
}
