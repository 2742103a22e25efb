#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// The ways the program reads a number from a text a user typed or a cell
// displays. Typed numbers go through TypedNumber; the others read what the
// program wrote itself.

// What a typed text stands for.
enum class NumberKind {
    Plain,  // a count or a year: no sign of money or percent
    Rate,   // a percent: a "%" may follow ("6%" and "6" both read 6)
    Money,  // an amount: a currency sign may stand before or after it
};

// The outcome of reading a typed text: a value, an empty text, or the reason
// the text cannot be read as a number of its kind (a sentence for the user).
struct TypedReading {
    std::optional<double> value;
    bool empty = false;
    QString problem;

    bool Readable() const { return value.has_value(); }
};

// The one reader for typed numbers. Takes the locale's decimal point and
// grouping; the grouping typed as a plain or no-break space where the locale
// groups with a space, "'" where it groups with an apostrophe; "%" after a
// rate; a currency sign before or after money. Where the locale's form does
// not fit, the other common form is tried ("7.5" in a locale that writes 7,5
// and "7,5" in one that writes 7.5 both read 7.5; "1.000,50" reads 1000.5
// everywhere). A text the two forms read a thousand times apart is refused
// as ambiguous where that is in doubt: money the other form would read
// larger ("200,000" where the comma is the decimal point), and rates either
// way ("7,500" where the comma groups).
TypedReading TypedNumber(QStringView text, NumberKind kind, const QLocale& locale = QLocale());

// TypedNumber's value, 0 for an empty or unreadable text; problem gets why
// the text cannot be read (empty where it can), for the caller to show.
double TypedValue(QStringView text, NumberKind kind, QString& problem, const QLocale& locale = QLocale());

// Locale conversion: the whole text must be one number in the locale's form
// (grouping separators allowed, blanks around ignored). Nothing when it does
// not convert, is out of range or is not finite.
std::optional<double> LocaleNumber(QStringView text, const QLocale& locale = QLocale());

// LocaleNumber, or 0 when the text does not convert (the rule for typed fields).
double LocaleNumberOr0(QStringView text, const QLocale& locale = QLocale());

// A percent as typed: LocaleNumber of the text without one "%" at its end
// ("12.5%" and "12.5" both read 12.5).
std::optional<double> PercentNumber(QStringView text, const QLocale& locale = QLocale());

// Leading-number rule: the longest number at the start of the text (blanks
// before it skipped; optional sign, digits, "." as the decimal point, an
// exponent), no grouping, so "1,560" reads 1 and "N/A" reads 0.
double LeadingNumber(QStringView text);

// Depreciation number rule: a whole-text locale number rounded to two
// decimals (as shown by "####.00"); otherwise the leading number without an
// exponent (optional sign, digits, one decimal point); 0 when there is none.
double DeprNumber(QStringView text, const QLocale& locale = QLocale());
