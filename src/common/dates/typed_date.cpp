/*
 * Reads typed dates with one locale-free pattern, sorts the three captured parts into year, month
 * and day by their digit counts, and lets QDate refuse impossible days.
 */
#include "common/dates/typed_date.h"

#include "common/format/number_format.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

std::optional<QDate> TypedDate(QStringView text)
{
    // The separator must be the same between all three parts.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d{1,4})([-/.])(\d{1,2})\2(\d{1,4})\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const QStringView first = match.capturedView(1);
    const int middle = match.capturedView(3).toInt();
    const QStringView lastText = match.capturedView(4);
    int year = 0;
    int month = 0;
    int day = 0;
    // A four-digit first part means year-month-day, with a day of at most two digits: "2002-01-15"
    // gives 2002, 1, 15.
    if (first.size() == 4) {
        if (lastText.size() > 2)
            return std::nullopt;
        year = first.toInt();
        month = middle;
        day = lastText.toInt();
    } else {
        // "1/15/02" gives month 1, day 15, year 2, then 2002; a three-digit year is refused.
        if (first.size() > 2 || (lastText.size() != 2 && lastText.size() != 4))
            return std::nullopt;
        month = first.toInt();
        day = middle;
        year = lastText.toInt();
        if (lastText.size() == 2)
            year += year < 30 ? 2000 : 1900;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString FullDateText(QDate date)
{
    return FormatDate(date, u"mm/dd/yyyy");
}
