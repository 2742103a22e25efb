#pragma once

#include <QLocale>
#include <QStringView>

#include <optional>

// The three ways the program reads a number from a text a user typed or a
// cell displays.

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
