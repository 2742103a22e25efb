#include "common/numbers/number_reading.h"

#include "common/format/number_format.h"

#include <QStringList>

#include <algorithm>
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

namespace {

bool IsSpaceGroup(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2007);
}

bool IsApostropheGroup(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

// The currency signs a money field takes besides the locale's own.
bool StripCurrency(QString& text, const QLocale& locale)
{
    QStringList signs{QStringLiteral("$"), QStringLiteral("€"), QStringLiteral("£"), QStringLiteral("¥")};
    for (const auto format : {QLocale::CurrencySymbol, QLocale::CurrencyIsoCode}) {
        const QString sign = locale.currencySymbol(format);
        if (!sign.isEmpty() && !signs.contains(sign))
            signs.append(sign);
    }
    // Longest first, so "US$" goes before "$".
    std::sort(signs.begin(), signs.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString sign;
    QString body = text;
    if (body.startsWith(u'-') || body.startsWith(u'+')) {
        sign = body.left(1);
        body = body.mid(1).trimmed();
    }
    for (const QString& currency : signs) {
        if (body.startsWith(currency)) {
            body = body.mid(currency.size()).trimmed();
            if (sign.isEmpty() && (body.startsWith(u'-') || body.startsWith(u'+'))) {
                sign = body.left(1);
                body = body.mid(1).trimmed();
            }
            text = sign + body;
            return true;
        }
        if (body.endsWith(currency)) {
            text = sign + body.chopped(currency.size()).trimmed();
            return true;
        }
    }
    return false;
}

// The text with the grouping typed as the user can type it on a keyboard
// written as the locale writes it.
QString LocaleGrouping(const QString& text, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    if (group.size() != 1)
        return text;
    const bool space = IsSpaceGroup(group[0]);
    const bool apostrophe = IsApostropheGroup(group[0]);
    if (!space && !apostrophe)
        return text;
    QString result = text;
    for (QChar& c : result) {
        if ((space && IsSpaceGroup(c)) || (apostrophe && IsApostropheGroup(c)))
            c = group[0];
    }
    return result;
}

// The two common ways of writing a number: 1,000.5 and 1.000,5.
const QLocale& PointForm()
{
    static const QLocale form(QLocale::English, QLocale::UnitedStates);
    return form;
}

const QLocale& CommaForm()
{
    static const QLocale form(QLocale::German, QLocale::Germany);
    return form;
}

QString Plain(double value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(value, 'g', 15);
}

}  // namespace

TypedReading TypedNumber(QStringView typed, NumberKind kind, const QLocale& locale)
{
    TypedReading reading;
    QString text = typed.trimmed().toString();
    if (text.isEmpty()) {
        reading.empty = true;
        return reading;
    }
    const QString shown = text;
    if (kind == NumberKind::Rate && text.endsWith(u'%'))
        text = text.chopped(1).trimmed();
    if (kind == NumberKind::Money)
        StripCurrency(text, locale);
    if (text.isEmpty()) {
        reading.problem = QStringLiteral("\"%1\" has no number.").arg(shown);
        return reading;
    }

    const std::optional<double> own = LocaleNumber(LocaleGrouping(text, locale), locale);
    const std::optional<double> point = LocaleNumber(text, PointForm());
    const std::optional<double> comma = LocaleNumber(text, CommaForm());
    // Readings a thousand times apart: one mark with three digits after it.
    // Money is more often grouped and a rate more often has three decimals,
    // so the locale's reading is in doubt only where it makes money smaller
    // or a rate larger; without a reading of the locale's, two others are
    // both in doubt.
    const auto thousandfold = [](double large, double small) {
        return small != 0.0 && std::abs(large - small * 1000.0) <= 1e-9 * std::abs(large);
    };
    const auto apart = [&](std::optional<double> other) {
        return own && other
            && ((kind == NumberKind::Money && thousandfold(*other, *own))
                || (kind == NumberKind::Rate && thousandfold(*own, *other)));
    };
    if (apart(point) || apart(comma) || (!own && point && comma && *point != *comma)) {
        const double one = own ? *own : *point;
        const double two = own ? (apart(point) ? *point : *comma) : *comma;
        reading.problem = QStringLiteral("\"%1\" could be %2 or %3: type it without grouping marks.")
                              .arg(shown, Plain(std::min(one, two)), Plain(std::max(one, two)));
        return reading;
    }
    reading.value = own ? own : point ? point : comma;
    if (!reading.value) {
        switch (kind) {
        case NumberKind::Rate: reading.problem = QStringLiteral("\"%1\" is not a rate.").arg(shown); break;
        case NumberKind::Money: reading.problem = QStringLiteral("\"%1\" is not an amount.").arg(shown); break;
        case NumberKind::Plain: reading.problem = QStringLiteral("\"%1\" is not a number.").arg(shown); break;
        }
    }
    return reading;
}

double TypedValue(QStringView text, NumberKind kind, QString& problem, const QLocale& locale)
{
    TypedReading reading = TypedNumber(text, kind, locale);
    problem = std::move(reading.problem);
    return reading.value.value_or(0.0);
}
