#pragma once

#include <QDate>
#include <QStringView>

#include <optional>

// The date a cell of the entry sheet's "Date" column holds, read from its
// text: month/day/year with "/", "-" or "." between the parts
// ("1-15-2002", "1/15/02"), or year-month-day when the first part has four
// digits ("2002-01-15"). A two-digit year 00-29 is 2000-2029, 30-99 is
// 1930-1999. Nothing for any other text or an impossible date.
std::optional<QDate> FlowDateFromText(QStringView text);
