#include "common/format/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QLocale kC = QLocale::c();
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

struct FormatCase {
    double value;
    const char* pattern;
    const QLocale* locale;
    const char* expected;
};

// Expected texts follow the usual spreadsheet reading of these patterns; the
// rounding cases are worked by hand from the 15-digit decimal form.
const FormatCase kCases[] = {
    // The report and money formats of the program.
    {0.0, "#,###.00", &kC, ".00"},
    {0.24, "#,###.00", &kC, ".24"},
    {0.0, "##,##0.00", &kC, "0.00"},
    {1398.4345, "##,##0.00", &kUs, "1,398.43"},
    {1234.5, "##,##0", &kUs, "1,235"},
    {1234.56, "##,##0.0", &kUs, "1,234.6"},
    {-1000.0, "#,###.00", &kC, "-1,000.00"},
    {1234567.891, "#,###.00", &kC, "1,234,567.89"},
    {999.0, "#,##0", &kC, "999"},
    {0.23375, "0.00%", &kC, "23.38%"},
    {0.0, "0.00%", &kC, "0.00%"},
    {-0.0525, "0.00%", &kC, "-5.25%"},
    {12.5, "0%", &kC, "1250%"},
    {200000.0, "$#,##0", &kUs, "$200,000"},
    {-5.0, "$0", &kUs, "-$5"},
    {42.0, "0", &kC, "42"},
    {123456.0, "0", &kC, "123456"},
    {42.0, "00000", &kC, "00042"},
    {12.5, ".00", &kC, "12.50"},

    // Half away from zero on the decimal digits: 2.675 and 1.005 are stored
    // just below the half, which a double multiply-and-round gets wrong.
    {2.675, "0.00", &kC, "2.68"},
    {-2.675, "0.00", &kC, "-2.68"},
    {1.005, "0.00", &kC, "1.01"},
    {0.5, "0", &kC, "1"},
    {2.5, "0", &kC, "3"},
    {-0.5, "0", &kC, "-1"},
    {1.0049999, "0.00", &kC, "1.00"},
    // Carries through nines and into a new group.
    {9.995, "0.00", &kC, "10.00"},
    {999.999, "#,##0.00", &kC, "1,000.00"},
    {0.996, "#,###.00", &kC, "1.00"},

    // Zero after rounding shows no minus sign.
    {-0.004, "0.00", &kC, "0.00"},
    {-0.4, "0", &kC, "0"},
    {-0.0, "0.00", &kC, "0.00"},
    {-0.001, "#,###.00", &kC, ".00"},
    {1e-300, "#,##0.00", &kC, "0.00"},
    {-1e-300, "#,##0.00", &kC, "0.00"},
    {std::numeric_limits<double>::denorm_min(), "0.00", &kC, "0.00"},

    // Sections: the negative section shows the magnitude with its own literals.
    {-5.0, "0.00;(0.00)", &kC, "(5.00)"},
    {5.0, "0.00;(0.00)", &kC, "5.00"},
    {0.0, "0.00;(0.00)", &kC, "0.00"},
    {0.0, "0.00;(0.00);\"zero\"", &kC, "zero"},
    {-0.001, "0.00;(0.00);\"zero\"", &kC, "zero"},
    {0.001, "0.00;(0.00);\"zero\"", &kC, "zero"},
    {-5.0, "0;", &kC, ""},
    {5.0, "0\" a;b\"", &kC, "5 a;b"},

    // "#" after the point drops trailing zeros at its positions.
    {1.5, "0.0#", &kC, "1.5"},
    {1.25, "0.0#", &kC, "1.25"},
    {1.0, "0.0#", &kC, "1.0"},
    {1.255, "0.0#", &kC, "1.26"},
    {1.0, "#.##", &kC, "1."},

    // Literals: quoted, escaped, and between placeholders.
    {5.0, "0 \"units\"", &kC, "5 units"},
    {5.0, "0\\%", &kC, "5%"},
    {123456789.0, "000-00-0000", &kC, "123-45-6789"},
    {5.0, "\"n/a\"", &kC, "n/a"},

    // The locale supplies the point and the grouping separator.
    {1234.5, "#,##0.00", &kDe, "1.234,50"},
    {-1234.5, "#,##0.00", &kDe, "-1.234,50"},
    {0.24, "#,###.00", &kDe, ",24"},
    {0.23375, "0.00%", &kDe, "23,38%"},
};

TEST(FormatNumberTest, FormatsTableOfCases)
{
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " value " << c.value << " locale "
                                        << c.locale->name().toStdString());
        EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.pattern), *c.locale).toStdString(), c.expected);
    }
}

TEST(FormatNumberTest, NonFiniteShowsNA)
{
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(FormatNumber(value, u"#,##0.00", kC), QStringLiteral("N/A"));
        EXPECT_EQ(FormatNumber(value, u"0.00%", kC), QStringLiteral("N/A"));
    }
}

// The extremes of double must format in full, with no overflow on the way.
TEST(FormatNumberTest, LargestValuesFormatInFull)
{
    // 1e308 is "1" and 308 zeros: 103 groups of three.
    QString oneE308 = QStringLiteral("100");
    for (int i = 0; i < 102; ++i)
        oneE308 += QStringLiteral(",000");
    EXPECT_EQ(FormatNumber(1e308, u"#,##0.00", kC), oneE308 + QStringLiteral(".00"));
    EXPECT_EQ(FormatNumber(-1e308, u"#,##0.00", kC), QLatin1Char('-') + oneE308 + QStringLiteral(".00"));

    // DBL_MAX = 1.7976931348623157e308, shown by its 15 significant digits.
    const QString max = FormatNumber(std::numeric_limits<double>::max(), u"0", kC);
    EXPECT_EQ(max, QStringLiteral("179769313486232") + QString(294, QLatin1Char('0')));
    // As a percentage it scales past the double range and still shows.
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::max(), u"0%", kC), max + QStringLiteral("00%"));
}

TEST(FormatNumberTest, EmptyPatternShowsSignificantDigits)
{
    EXPECT_EQ(FormatNumber(1234.5, u"", kUs), QStringLiteral("1234.5"));
    EXPECT_EQ(FormatNumber(0.1 + 0.2, u"", kC), QStringLiteral("0.3"));
    EXPECT_EQ(FormatNumber(-0.0, u"", kC), QStringLiteral("0"));
}

struct DateCase {
    QDate date;
    const char* pattern;
    const char* expected;
};

TEST(FormatDateTest, FormatsTableOfCases)
{
    const DateCase cases[] = {
        {QDate(2003, 1, 31), "mm/dd/yyyy", "01/31/2003"},
        {QDate(2003, 1, 31), "m/d/yy", "1/31/03"},
        {QDate(2009, 12, 5), "m/d/yy", "12/5/09"},
        {QDate(2000, 7, 4), "mm/dd/yy", "07/04/00"},
        {QDate(1999, 11, 22), "yyyy-mm-dd", "1999-11-22"},
        {QDate(2003, 1, 31), "", ""},
        {QDate(), "mm/dd/yyyy", ""},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(FormatDate(c.date, QString::fromUtf8(c.pattern)).toStdString(), c.expected);
    }
}

}  // namespace

TEST(RemarkFigureTest, RewritesFiguresAndLeavesEveryOtherTextAlone)
{
    const NumberMarks german{QStringLiteral(","), QStringLiteral(".")};
    const NumberMarks english{QStringLiteral("."), QStringLiteral(",")};
    const NumberMarks french{QStringLiteral(","), QStringLiteral("\u202f")};
    const NumberMarks swiss{QStringLiteral("."), QStringLiteral("\u2019")};
    struct Case {
        NumberMarks from, to;
        QString text, expected;
    };
    const Case cases[] = {
        {german, english, "-1.000,00", "-1,000.00"},
        {german, english, "12,50%", "12.50%"},
        {german, english, "$1.000", "$1,000"},
        {german, english, "1.234.567,891", "1,234,567.891"},
        {german, english, "(1.234,5)", "(1,234.5)"},
        {german, english, ",00", ".00"},
        {german, english, "1000", "1000"},
        {english, german, "-1,000.50", "-1.000,50"},
        {english, german, "7.5", "7,5"},
        {french, english, "1\u202f000,5", "1,000.5"},
        {english, swiss, "1,000.5", "1\u2019000.5"},
        // Not one figure in the writer's marks: left as written.
        {german, english, "N/A", "N/A"},
        {german, english, "Case 1", "Case 1"},
        {german, english, "1.2.2024", "1.2.2024"},
        {german, english, "12/31/99", "12/31/99"},
        {german, english, "1.5", "1.5"},
        {german, english, "12.34.567", "12.34.567"},
        {german, english, "1.000,5,5", "1.000,5,5"},
        {german, english, "", ""},
        {german, english, "-", "-"},
        {german, english, "abc 1,5", "abc 1,5"},
        {german, german, "1.000,5", "1.000,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemarkFigure(c.text, c.from, c.to), c.expected) << c.text.toStdString();
}
