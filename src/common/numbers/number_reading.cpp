#include "common/numbers/number_reading.h"

#include "common/format/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The longest "[sign] digits [. digits] [e [sign] digits]" at the start of the
// text after blanks, always with "." as the point (never the locale's). An
// exponent counts only when digits follow it, so "1e" reads 1. Indexes stay
// inside the view: the text need not be terminated.
double ScanLeadingNumber(QStringView text, bool withExponent)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && text[i].isSpace())
        ++i;

    std::string number;  // ASCII copy for from_chars, which takes no "+"
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    bool anyDigit = false;
    while (i < size && IsAsciiDigit(text[i])) {
        number += text[i++].toLatin1();
        anyDigit = true;
    }
    if (i < size && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < size && IsAsciiDigit(text[i])) {
            number += text[i++].toLatin1();
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0;

    if (withExponent && i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < size && (text[j] == u'+' || text[j] == u'-'))
            exponent += text[j++].toLatin1();
        if (j < size && IsAsciiDigit(text[j])) {
            while (j < size && IsAsciiDigit(text[j]))
                exponent += text[j++].toLatin1();
            number += exponent;
        }
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of range either way: an overflow has no usable value and an
    // underflow is 0 to any shown precision, so both read 0.
    if (error != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

// A number in the form the grids show money, "-12,345.67" (the locale's
// grouping and point, at most two decimals) or plain digits: read directly.
// Such a text needs no rounding to two decimals. Empty for any other form.
std::optional<double> ShownMoney(QStringView text, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    if (group.size() != 1 || point.size() != 1 || text.size() > 40)
        return std::nullopt;
    char ascii[48];
    int n = 0;
    qsizetype i = 0;
    const qsizetype size = text.size();
    if (size > 0 && text[0] == u'-') {
        ascii[n++] = '-';
        i = 1;
    }
    int run = 0;           // digits since the start or the last separator
    bool grouped = false;  // a separator seen: every later run has three digits
    for (; i < size && text[i] != point[0]; ++i) {
        if (IsAsciiDigit(text[i])) {
            ascii[n++] = char(text[i].unicode());
            ++run;
        } else if (text[i] == group[0] && run >= 1 && (grouped ? run == 3 : run <= 3)) {
            grouped = true;
            run = 0;
        } else {
            return std::nullopt;
        }
    }
    if (run == 0 || (grouped && run != 3))
        return std::nullopt;
    if (i < size) {
        ascii[n++] = '.';
        const qsizetype decimals = size - i - 1;
        if (decimals < 1 || decimals > 2)
            return std::nullopt;
        for (++i; i < size; ++i) {
            if (!IsAsciiDigit(text[i]))
                return std::nullopt;
            ascii[n++] = char(text[i].unicode());
        }
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(ascii, ascii + n, value);
    if (error != std::errc() || end != ascii + n)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> LocaleNumber(QStringView text, const QLocale& locale)
{
    // QLocale checks the grouping (so "1,2,3" does not convert), trims blanks
    // and refuses out-of-range texts; it does accept "inf" and "nan".
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double LocaleNumberOr0(QStringView text, const QLocale& locale)
{
    return LocaleNumber(text, locale).value_or(0.0);
}

std::optional<double> PercentNumber(QStringView text, const QLocale& locale)
{
    text = text.trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    return LocaleNumber(text, locale);
}

double LeadingNumber(QStringView text)
{
    return ScanLeadingNumber(text, true);
}

double DeprNumber(QStringView text, const QLocale& locale)
{
    if (const std::optional<double> shown = ShownMoney(text, locale))
        return *shown;
    if (const std::optional<double> whole = LocaleNumber(text, locale)) {
        // Rounded the way the grid shows it, then read back.
        const std::string shown = FormatNumber(*whole, u"0.00", QLocale::c()).toStdString();
        double rounded = 0.0;
        std::from_chars(shown.data(), shown.data() + shown.size(), rounded);
        return rounded;
    }
    return ScanLeadingNumber(text, false);
}
