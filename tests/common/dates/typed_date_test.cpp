/*
 * Checks TypedDate, which reads typed text as an optional date, and FullDateText, which writes a
 * date as mm/dd/yyyy. The cases cover "-", "/" and "." separators, a leading four-digit year,
 * two-digit years, and text that gives no date.
 */
#include "common/dates/typed_date.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedDateTest, ReadsTheDateForms)
{
    struct Case {
        const char* text;
        QDate expected;  // invalid: no date
    };
    // Month comes before day, so "13/1/2002" fails. Spaces around the text are ignored. Years
    // 00-29 fall in the 2000s and 30-99 in the 1900s, so "1/1/30" is 1930.
    const Case cases[] = {
        {"1-15-2002", QDate(2002, 1, 15)},
        {"01/15/2002", QDate(2002, 1, 15)},
        {" 7.1.2002 ", QDate(2002, 7, 1)},
        {"2002-01-15", QDate(2002, 1, 15)},
        {"1/15/02", QDate(2002, 1, 15)},    // the summary report's "m/d/yy"
        {"1/31/03", QDate(2003, 1, 31)},
        {"01.31.03", QDate(2003, 1, 31)},
        {"12/31/29", QDate(2029, 12, 31)},  // 00-29 are this century
        {"1/1/30", QDate(1930, 1, 1)},
        {"2/29/2004", QDate(2004, 2, 29)},
        {"2/29/2003", QDate()},  // no such day
        {"13/1/2002", QDate()},
        {"1-15/2002", QDate()},  // mixed separators
        {"1/15/202", QDate()},   // three-digit year
        {"2002-1", QDate()},
        {"-1000", QDate()},
        {"1,000", QDate()},
        {"", QDate()},
        {"N/A", QDate()},
    };
    for (const Case& c : cases) {
        const std::optional<QDate> date = TypedDate(QString::fromLatin1(c.text));
        if (c.expected.isValid()) {
            ASSERT_TRUE(date.has_value()) << c.text;
            EXPECT_EQ(*date, c.expected) << c.text;
        } else {
            EXPECT_FALSE(date.has_value()) << c.text;
        }
    }
}

TEST(TypedDateTest, ShownInFull)
{
    EXPECT_EQ(FullDateText(QDate(2003, 1, 5)), QStringLiteral("01/05/2003"));
    // "12-1-30" reads as 1930-12-01, and the output pads month and day to two digits.
    EXPECT_EQ(FullDateText(*TypedDate(u"12-1-30")), QStringLiteral("12/01/1930"));
}

}  // namespace
