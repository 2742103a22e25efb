#pragma once

#include <QDate>
#include <QLocale>
#include <QStringView>

// Numeric format patterns: "#" a digit shown only when significant, "0" a
// digit always shown, "," grouping by thousands, "." the decimal point, "%"
// multiplies by 100 and shows the sign; other characters ("$", blanks,
// quoted or backslash-escaped text) are literals and keep their place, also
// between digit placeholders ("000-00-0000"). Up to three sections
// "positive;negative;zero": the negative section shows the magnitude with its
// own literals; with one section a "-" goes before everything ("-$5"). Values
// round half away from zero at the shown decimals, taken from the value's
// 15-significant-digit decimal form, so 2.675 under "0.00" shows 2.68; a value
// that rounds to zero is shown as zero (zero section, no minus). "#" after the
// point drops trailing zeros ("0.0#"). The locale supplies the decimal point
// and the grouping separator. A value that is not finite shows "N/A"; an
// empty pattern shows up to 15 significant digits.
QString FormatNumber(double value, QStringView pattern, const QLocale& locale = QLocale());

// Date patterns: "d", "dd", "m", "mm", "yy", "yyyy" with literal separators,
// as in "mm/dd/yyyy" and "m/d/yy". An invalid date gives an empty text.
QString FormatDate(QDate date, QStringView pattern);

// The marks a locale writes numbers with: its decimal point and its grouping.
struct NumberMarks {
    QString decimalPoint;
    QString groupSeparator;
    static NumberMarks Of(const QLocale& locale) { return {locale.decimalPoint(), locale.groupSeparator()}; }
    bool operator==(const NumberMarks&) const = default;
};

// A figure written with the marks `from` ("-1.000,50", "12,50%", "$1.000")
// rewritten with the marks `to` ("-1,000.50", "12.50%", "$1,000"): the text
// must be one number, grouped by threes where it is grouped, with at most a
// sign, currency sign or "(" before it and "%" or ")" after it. Any other
// text comes back as it is, so dates, titles and "N/A" stay untouched.
QString RemarkFigure(const QString& text, const NumberMarks& from, const NumberMarks& to);
