#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Any text typed into a number field or read from a cell gives a finite
// number, an empty reading or a reason, never a crash; the same text reads the
// same way twice, and what the program shows of a number reads back as it.
//
// The first byte picks the locale (low bits) and the kind of number; the rest
// is the UTF-8 text.
namespace {

const QLocale& LocaleAt(unsigned index)
{
    // Locales with one-character marks of every kind: point or comma, groups
    // of dots, commas, spaces, no-break spaces and apostrophes, Indian groups.
    static const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland),
        QLocale(QLocale::Spanish, QLocale::Spain),
        QLocale(QLocale::Russian, QLocale::Russia),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::English, QLocale::India),
        QLocale(QLocale::Portuguese, QLocale::Brazil),
        QLocale(QLocale::Italian, QLocale::Switzerland),
        QLocale(QLocale::Japanese, QLocale::Japan),
    };
    return locales[index % std::size(locales)];
}

[[noreturn]] void Fail()
{
    __builtin_trap();
}

bool Same(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

void Finite(const std::optional<double>& value)
{
    if (value && !std::isfinite(*value))
        Fail();
}

// The value read back from text is value, to within what the pattern shows.
void ReadsBackNear(double value, std::optional<double> back, double shownStep)
{
    if (!back || std::abs(*back - value) > shownStep / 2 + 1e-13 * std::abs(value))
        Fail();
}

void CheckTyped(const QString& text, NumberKind kind, const QLocale& locale)
{
    const TypedReading reading = TypedNumber(text, kind, locale);
    // Exactly one of a value, an empty text and a reason.
    if (reading.empty != text.trimmed().isEmpty() || int(reading.Readable()) + int(reading.empty)
                                                             + int(!reading.problem.isEmpty()) != 1)
        Fail();
    Finite(reading.value);
    const TypedReading again = TypedNumber(text, kind, locale);
    if (!Same(again.value, reading.value) || again.problem != reading.problem)
        Fail();
    QString problem = QStringLiteral("stale");
    const double value = TypedValue(text, kind, problem, locale);
    if (problem != reading.problem || value != reading.value.value_or(0.0))
        Fail();
    // A plain number in the locale's own form is read as the locale reads it.
    if (kind == NumberKind::Plain) {
        const std::optional<double> own = LocaleNumber(text, locale);
        if (own && !Same(reading.value, own))
            Fail();
    }
    if (!reading.value)
        return;
    // The field shows what it read; that text reads back to the shown value.
    switch (kind) {
    case NumberKind::Money:
        ReadsBackNear(*reading.value, TypedNumber(FormatNumber(*reading.value, u"#,##0.00", locale), kind, locale).value,
                      0.01);
        break;
    case NumberKind::Rate:
        ReadsBackNear(*reading.value, TypedNumber(FormatNumber(*reading.value, u"0.000", locale), kind, locale).value,
                      0.001);
        break;
    case NumberKind::Plain:
        ReadsBackNear(*reading.value, TypedNumber(FormatNumber(*reading.value, u"0.######", locale), kind, locale).value,
                      0.000001);
        break;
    }
}

void CheckOthers(const QString& text, const QLocale& locale, qsizetype cut)
{
    const std::optional<double> number = LocaleNumber(text, locale);
    Finite(number);
    if (LocaleNumberOr0(text, locale) != number.value_or(0.0))
        Fail();

    // One "%" at the end makes no difference to a percent.
    const std::optional<double> percent = PercentNumber(text, locale);
    Finite(percent);
    if (!text.trimmed().endsWith(u'%') && !Same(PercentNumber(text + u'%', locale), percent))
        Fail();

    // The leading number of a view ends where the view ends, whatever follows.
    const double leading = LeadingNumber(text);
    if (!std::isfinite(leading))
        Fail();
    const qsizetype size = std::min(cut, text.size());
    if (LeadingNumber(QStringView(text).first(size)) != LeadingNumber(QString(text.first(size))))
        Fail();

    // A depreciation figure read from a whole number has two decimals at
    // most: as the grid shows it (to 15 significant digits), it reads back
    // the same.
    const double depr = DeprNumber(text, locale);
    if (!std::isfinite(depr))
        Fail();
    if (number && std::abs(DeprNumber(FormatNumber(depr, u"0.00", locale), locale) - depr) > 1e-14 * std::abs(depr))
        Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size > 4096)
        return 0;
    const QLocale& locale = LocaleAt(data[0] & 0x0f);
    const NumberKind kind = std::array{NumberKind::Plain, NumberKind::Rate, NumberKind::Money, NumberKind::Money}
        [(data[0] >> 4) & 3];
    const qsizetype cut = data[1];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    CheckTyped(text, kind, locale);
    CheckOthers(text, locale, cut);
    return 0;
}
