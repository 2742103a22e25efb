/*
 * Google tests for the inflation-table helpers. They cover the factor between two 1-based table
 * rows under the beginning-year and mid-year conventions, conversion of an amount in both
 * directions, amount formatting, year-range validation and file-name stripping. They also drive
 * the table sheet through fill, read-back and year relabelling, and check the built-in table. The
 * fixture fixes the locale first, so parsed and shown numbers do not depend on the machine.
 */
#include "inflation/inflation_table.h"

#include "common/sheet/sheet.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Convention = InflationConvention;

class InflationTableTest : public ::testing::Test {
protected:
    // The expected strings below, such as "1,234.5", rely on this default being set before each
    // test.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

// Worked by hand from the step rule: beginning-year multiplies the full rates
// of the years a .. b-1, mid-year the rates of a .. b with both ends halved.
TEST_F(InflationTableTest, FactorFollowsBothConventions)
{
    const std::vector<double> twoYears{2.0, 4.0};             // 1990, 1991
    // The same 2 % and 4 % sit at rows 2 and 3 here, so rows 2 to 3 must give the same factor as
    // rows 1 to 2 of twoYears.
    const std::vector<double> inside{5.0, 2.0, 4.0, 7.0};     // 1989 .. 1992
    const std::vector<double> builtIn(13, 3.0);               // 1988 .. 2000
    struct Case {
        const char* what;
        const std::vector<double>* rates;
        int a;
        int b;
        Convention convention;
        double expected;
    };
    // Example for mid-year from row 1 to 13 of builtIn: both ends count at half, giving 1.015
    // each, and rows 2 to 12 count in full as 1.03 eleven times.
    const Case cases[] = {
        {"2 % then 4 %, beginning-year", &twoYears, 1, 2, Convention::BeginningYear, 1.02},
        {"2 % then 4 %, mid-year", &twoYears, 1, 2, Convention::MidYear, 1.01 * 1.02},
        {"the same years inside a table, beginning-year", &inside, 2, 3, Convention::BeginningYear, 1.02},
        {"the same years inside a table, mid-year", &inside, 2, 3, Convention::MidYear, 1.01 * 1.02},
        {"backward divides by the forward factor", &inside, 3, 2, Convention::MidYear, 1.0 / (1.01 * 1.02)},
        {"same year", &inside, 3, 3, Convention::MidYear, 1.0},
        {"built-in table, twelve years at 3 %", &builtIn, 1, 13, Convention::BeginningYear, std::pow(1.03, 12)},
        {"built-in table, mid-year", &builtIn, 1, 13, Convention::MidYear, 1.015 * 1.015 * std::pow(1.03, 11)},
        {"built-in table, backward", &builtIn, 13, 1, Convention::BeginningYear, std::pow(1.03, -12)},
        {"first to last over four years", &inside, 1, 4, Convention::BeginningYear, 1.05 * 1.02 * 1.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<double> factor = InflationFactor(*c.rates, {}, c.a, c.b, c.convention);
        // ASSERT ends the test on a refusal, so the next line never dereferences an empty
        // optional.
        ASSERT_TRUE(factor.has_value());
        EXPECT_NEAR(*factor, c.expected, 1e-12);
    }
}

TEST_F(InflationTableTest, FactorRefusesRowsOutsideTheTableAndZeroDivisors)
{
    const std::vector<double> rates{3.0, -100.0, 2.0};
    // The rows are 1-based and the table has three, so row 0 here and row 4 below lie outside it.
    EXPECT_FALSE(InflationFactor(rates, {}, 0, 2, Convention::BeginningYear));
    EXPECT_FALSE(InflationFactor(rates, {}, 1, 4, Convention::BeginningYear));
    // An empty table is refused even when both rows are the same.
    EXPECT_FALSE(InflationFactor({}, {}, 1, 1, Convention::BeginningYear));
    // -100 % makes prices vanish: forward gives 0, backward cannot divide.
    EXPECT_EQ(InflationFactor(rates, {}, 2, 3, Convention::BeginningYear), 0.0);
    // The forward factor from row 2 to 3 is 1 + (-100/100) = 0, so going back from 3 to 2 would
    // divide by zero.
    EXPECT_FALSE(InflationFactor(rates, {}, 3, 2, Convention::BeginningYear));
    // Right-to-left undoes the factor from row 1 to 3, which is 1.03 × 0, so this conversion is
    // refused as well.
    EXPECT_FALSE(InflationConvert(100.0, rates, {}, 1, 3, InflationDirection::RightToLeft, Convention::BeginningYear));
}

TEST_F(InflationTableTest, ConvertingThereAndBackGivesTheStartingAmount)
{
    // A negative rate makes a factor below 1, and a zero rate makes a factor of exactly 1. Every
    // one of the 64 row pairs, including a equal to b, must survive the round trip under both
    // conventions.
    const std::vector<double> rates{1.0, 7.9, 17.4, -10.5, 2.3, 0.0, 13.5, 2.9};
    for (Convention convention : {Convention::BeginningYear, Convention::MidYear})
        for (int a = 1; a <= 8; ++a)
            for (int b = 1; b <= 8; ++b) {
                SCOPED_TRACE(testing::Message() << a << " -> " << b);
                const auto there = InflationConvert(1234.56, rates, {}, a, b, InflationDirection::LeftToRight, convention);
                ASSERT_TRUE(there.has_value());
                const auto back = InflationConvert(*there, rates, {}, a, b, InflationDirection::RightToLeft, convention);
                ASSERT_TRUE(back.has_value());
                EXPECT_NEAR(*back, 1234.56, 1e-9);
            }
}

TEST_F(InflationTableTest, AmountsShowUpToTwoDecimalsWithoutALonePoint)
{
    // The amount is rounded to two decimals and trailing zeros are dropped along with any lone
    // point. So 142.5761 shows as "142.58", 99.999 rounds up to "100", and 0.004 falls to "0".
    const std::pair<double, const char*> cases[] = {
        {102.0, "102"},          {103.02, "103.02"},   {142.5761, "142.58"}, {1234.5, "1,234.5"},
        {0.5, "0.5"},            {0.0, "0"},           {0.004, "0"},         {1234567.891, "1,234,567.89"},
        {99.999, "100"},
    };
    for (const auto& [amount, shown] : cases)
        EXPECT_EQ(FormatInflationAmount(amount), QString::fromLatin1(shown)) << amount;
}

TEST_F(InflationTableTest, YearRangeNeedsFourDigitYearsInOrderAndAtMost200)
{
    using Problem = YearRangeReading::Problem;
    struct Case {
        const char* start;
        const char* end;
        Problem problem;
        int count;
    };
    // The count is end − start + 1. So 1000 to 1199 gives the 200-year maximum, while 1000 to 1200
    // gives 201 and is TooLong. Five-digit, three-digit, fractional and reversed years are
    // Invalid.
    const Case cases[] = {
        {"2000", "2000", Problem::None, 1},     {"1988", "2000", Problem::None, 13},
        {"2001", "2000", Problem::Invalid, 0},  {"", "2000", Problem::Invalid, 0},
        {"2000", "", Problem::Invalid, 0},      {"abc", "2000", Problem::Invalid, 0},
        {"1", "99999", Problem::Invalid, 0},    {"999", "1000", Problem::Invalid, 0},
        {"2000.5", "2001", Problem::Invalid, 0}, {"9999", "10000", Problem::Invalid, 0},
        {"1000", "1199", Problem::None, 200},   {"1000", "1200", Problem::TooLong, 0},
        {"1000", "9999", Problem::TooLong, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const YearRangeReading reading =
            ReadYearRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end));
        EXPECT_EQ(reading.problem, c.problem);
        // A range is only compared when no problem was reported.
        if (c.problem == Problem::None) {
            EXPECT_EQ(reading.range.Count(), c.count);
        }
    }
}

TEST_F(InflationTableTest, StripFilenameKeepsWhatFollowsTheLastSlash)
{
    // A path without any slash yields an empty name, as does a path ending in a slash.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/tables/Euro.inf", "Euro.inf"}, {"/Default.inf", "Default.inf"},
        {"Default.inf", ""},                      {"", ""},
        {"/home/me/", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(StripFilename(QString::fromLatin1(path)), QString::fromLatin1(name)) << path;
}

// The table sheet as a scenario: fill, read back, make new years with and
// without a default rate.
TEST_F(InflationTableTest, SheetTakesRowsAndApplyRelabelsThem)
{
    // Filling grows the one-row sheet to three rows.
    Sheet sheet(1, 1);
    const InflationRows rows{{"1990", 2.0}, {"1991", std::nullopt}, {"1992", -0.4}};
    FillInflationSheet(sheet, rows);
    EXPECT_EQ(sheet.MaxRow(), 3);
    EXPECT_EQ(ReadInflationSheet(sheet), rows);
    // InflationRates reads the empty 1991 rate as 0.0.
    EXPECT_EQ(InflationRates(sheet), (std::vector<double>{2.0, 0.0, -0.4}));
    // Column 1 holds the rate with one decimal, so 2.0 shows as "2.0", unlike
    // FormatInflationAmount, which would drop the zero.
    EXPECT_EQ(sheet.ShownText(1, 1), QStringLiteral("2.0"));
    EXPECT_EQ(sheet.ShownText(3, 1), QStringLiteral("-0.4"));

    // No default: the years change and the rates stay where they were.
    ApplyYearRange(sheet, {2001, 2002}, std::nullopt);
    // The two-year range hides the third row without erasing it, which the next step shows.
    EXPECT_EQ(ReadInflationSheet(sheet), (InflationRows{{"2001", 2.0}, {"2002", std::nullopt}}));
    // A longer range shows the rate the shorter table hid.
    ApplyYearRange(sheet, {2001, 2004}, std::nullopt);
    EXPECT_EQ(ReadInflationSheet(sheet),
              (InflationRows{{"2001", 2.0}, {"2002", std::nullopt}, {"2003", -0.4}, {"2004", std::nullopt}}));
    // A default rate goes into every row; an empty default empties them.
    ApplyYearRange(sheet, {2000, 2001}, std::optional<double>(2.5));
    EXPECT_EQ(ReadInflationSheet(sheet), (InflationRows{{"2000", 2.5}, {"2001", 2.5}}));
    // An empty default clears the rates of every shown row.
    ApplyYearRange(sheet, {2000, 2001}, std::optional<double>());
    EXPECT_EQ(ReadInflationSheet(sheet), (InflationRows{{"2000", std::nullopt}, {"2001", std::nullopt}}));

    // A file's table replaces everything, hidden rows included.
    FillInflationSheet(sheet, {{"1800", 1.0}});
    // The new years get empty rates rather than values left over from the earlier ranges.
    ApplyYearRange(sheet, {1800, 1803}, std::nullopt);
    EXPECT_EQ(ReadInflationSheet(sheet),
              (InflationRows{{"1800", 1.0}, {"1801", std::nullopt}, {"1802", std::nullopt}, {"1803", std::nullopt}}));
}

TEST_F(InflationTableTest, BuiltInTableIsThirteenYearsAtThreePercent)
{
    // These are the 13 rows 1988 to 2000 at 3 %, the same table the builtIn vector in the first
    // test stands for.
    const InflationRows rows = BuiltInInflationTable();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().year, QStringLiteral("1988"));
    EXPECT_EQ(rows.back().year, QStringLiteral("2000"));
    for (const InflationYear& row : rows)
        EXPECT_EQ(row.ratePercent, 3.0) << row.year.toStdString();
}

}  // namespace
