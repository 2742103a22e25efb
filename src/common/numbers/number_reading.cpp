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

double LeadingNumber(QStringView text)
{
    return ScanLeadingNumber(text, true);
}

double DeprNumber(QStringView text, const QLocale& locale)
{
    if (const std::optional<double> whole = LocaleNumber(text, locale)) {
        // Rounded the way the grid shows it, then read back.
        const std::string shown = FormatNumber(*whole, u"0.00", QLocale::c()).toStdString();
        double rounded = 0.0;
        std::from_chars(shown.data(), shown.data() + shown.size(), rounded);
        return rounded;
    }
    return ScanLeadingNumber(text, false);
}
