#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

// The one reader of every date the user types (cash-flow dates, the loan's
// starting date): month/day/year with "/", "-" or "." between the parts
// ("1-15-2002", "1/15/02"), or year-month-day when the first part has four
// digits ("2002-01-15"). A two-digit year 00-29 is 2000-2029, 30-99 is
// 1930-1999. Blanks around the date do not count. Nothing for any other
// text or an impossible date; the locale plays no part, so a date means the
// same on every desktop.
std::optional<QDate> TypedDate(QStringView text);

// A date as a field shows it back once read: in full, "mm/dd/yyyy".
QString FullDateText(QDate date);
