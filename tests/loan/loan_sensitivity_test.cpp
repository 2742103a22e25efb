/*
 * Checks the three payment sensitivity tables built into a Sheet. Row 1 holds five rate or term
 * headers in columns 2 to 6, column 1 holds amounts or terms in rows 2 to 14, and each inner cell
 * is the level payment for its row and column. The entered values sit at row 8, column 4; for the
 * Fixed Term table that cell also becomes active. Headers below their range show "-", amounts at
 * or below zero show "$0", and a build with zero periods leaves earlier payments in place. Also
 * checks the step lists offered and the payment formats.
 */
#include "loan/loan_sensitivity.h"

#include "common/sheet/sheet.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kFormat = QStringLiteral("#,##0.00");

// Closed form A = P q / (1 - (1+q)^-n), A = P / n at q = 0.
double Payment(double amount, double q, double n)
{
    // Reference payment; the q == 0 branch matches the 0 % column.
    return q == 0.0 ? amount / n : amount * q / (1.0 - std::pow(1.0 + q, -n));
}

class LoanSensitivityTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // The shown texts of one row across all kSensitivityCols columns, the first being the row
    // header.
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int col = 1; col <= kSensitivityCols; ++col)
            texts.append(table.ShownText(row, col));
        return texts;
    }

    Sheet table;
};

TEST_F(LoanSensitivityTest, FixedTermAroundTheLoan)
{
    // Rates run from 7.5 - 2 x 1 to 7.5 + 2 x 1. Amounts run from 200,000 - 6 x 1,000 in row 2 to
    // 200,000 + 6 x 1,000 in row 14, with 12 payments a year.
    BuildFixedTermTable(table, 200000, 360, 7.5, 1, 1000, 12, kFormat);
    EXPECT_EQ(Row(1), (QStringList{"", "5.500%", "6.500%", "7.500%", "8.500%", "9.500%"}));
    EXPECT_EQ(table.ShownText(2, 1), QStringLiteral("$194,000"));
    EXPECT_EQ(table.ShownText(8, 1), QStringLiteral("$200,000"));
    EXPECT_EQ(table.ShownText(14, 1), QStringLiteral("$206,000"));
    EXPECT_EQ(table.ShownText(8, 4), QStringLiteral("1,398.43"));  // the Entry Form's payment
    // Row 2, column 6 is the lowest amount at the highest rate: 194,000 at 9.5 %, that is 0.095 /
    // 12 a month.
    EXPECT_NEAR(table.Number(2, 6), Payment(194000, 0.095 / 12, 360), 1e-9);
    EXPECT_EQ(table.ActiveCell(), (CellAddress{8, 4}));
}

TEST_F(LoanSensitivityTest, ZeroRateColumnDividesTheAmount)
{
    // A 1 % rate with a 0.5 step puts 0 % in column 2, which must take the divide branch.
    BuildFixedTermTable(table, 12000, 12, 1, 0.5, 1000, 12, kFormat);
    EXPECT_EQ(Row(1), (QStringList{"", "0.000%", "0.500%", "1.000%", "1.500%", "2.000%"}));
    EXPECT_DOUBLE_EQ(table.Number(8, 2), 1000.0);  // 12,000 / 12
    EXPECT_NEAR(table.Number(8, 3), Payment(12000, 0.005 / 12, 12), 1e-9);
}

TEST_F(LoanSensitivityTest, NegativeHeadersGiveDashes)
{
    // Rate 0.5 % with step 1: -1.5 % and -0.5 % are "-".
    BuildFixedTermTable(table, 5000, 12, 0.5, 1, 1000, 12, kFormat);
    EXPECT_EQ(Row(1), (QStringList{"", "-", "-", "0.500%", "1.500%", "2.500%"}));
    // Amount 5,000 with step 1,000: -1,000 and 0 are "$0".
    EXPECT_EQ(Row(2), (QStringList{"$0", "-", "-", "-", "-", "-"}));
    // Rows whose amount is zero or below show dashes in every payment cell. Row 4 (1,000) shows
    // dashes only under the dashed rate headers.
    EXPECT_EQ(Row(3), (QStringList{"$0", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(Row(4).mid(0, 3), (QStringList{"$1,000", "-", "-"}));
    EXPECT_NEAR(table.Number(4, 4), Payment(1000, 0.005 / 12, 12), 1e-9);

    // Term 12 with step 12 in the Fixed Rate table: -12 and 0 are "-".
    BuildFixedRateTable(table, 5000, 12, 0.01, 1000, 12, kFormat);
    // In the Fixed Rate table the headers are terms, so 12 - 24 and 12 - 12 give "-". Row 14,
    // column 6 is 5,000 + 6 x 1,000 over 36 periods.
    EXPECT_EQ(Row(1), (QStringList{"", "-", "-", "12", "24", "36"}));
    EXPECT_EQ(table.ShownText(8, 2), QStringLiteral("-"));
    EXPECT_NEAR(table.Number(8, 4), Payment(5000, 0.01, 12), 1e-9);
    EXPECT_NEAR(table.Number(14, 6), Payment(11000, 0.01, 36), 1e-9);
}

TEST_F(LoanSensitivityTest, FixedLoanUsesWholeTermsFromItsHeaders)
{
    // The centre term 359.6 shows as 360, and the other rows step by 12, so row 2 is 360 - 6 x 12
    // = 288.
    BuildFixedLoanTable(table, 200000, 359.6, 7.5, 0.25, 12, 12, kFormat);
    EXPECT_EQ(table.ShownText(8, 1), QStringLiteral("360"));  // 359.6 as written "#,##0"
    EXPECT_EQ(table.ShownText(2, 1), QStringLiteral("288"));
    EXPECT_EQ(Row(1), (QStringList{"", "7.000%", "7.250%", "7.500%", "7.750%", "8.000%"}));
    // Payments use the whole term from the header, 360, not 359.6.
    EXPECT_NEAR(table.Number(8, 4), Payment(200000, 0.075 / 12, 360), 1e-9);

    BuildFixedLoanTable(table, 200000, 6001, 7.5, 1, 100, 12, kFormat);
    // 6,001 - 6 x 100 = 5,401, shown with a separator.
    EXPECT_EQ(table.ShownText(2, 1), QStringLiteral("5,401"));
    EXPECT_NEAR(table.Number(2, 4), Payment(200000, 0.075 / 12, 5401), 1e-9);  // "5,401" read back as 5401
}

TEST_F(LoanSensitivityTest, NoPeriodsLeavesThePaymentsAlone)
{
    BuildFixedTermTable(table, 200000, 360, 7.5, 1, 1000, 12, kFormat);
    const QString before = table.ShownText(8, 4);
    // Zero periods: the amount column changes to 100,000, but the payment cells keep the previous
    // build's texts.
    BuildFixedTermTable(table, 100000, 0, 7.5, 1, 1000, 12, kFormat);
    EXPECT_EQ(table.ShownText(8, 1), QStringLiteral("$100,000"));
    EXPECT_EQ(table.ShownText(8, 4), before);
}

TEST_F(LoanSensitivityTest, StepListsAndFormats)
{
    EXPECT_EQ(RateSteps().items, (QStringList{"0.125", "0.25", "0.5", "1", "1.25", "1.50", "2"}));
    EXPECT_EQ(RateSteps().initialText, QStringLiteral("1"));
    EXPECT_EQ(AmountSteps().items, (QStringList{"1,000", "2,000", "5,000", "10,000", "20,000"}));
    EXPECT_EQ(AmountSteps().initialText, QStringLiteral("1,000"));
    EXPECT_EQ(TermSteps().items, (QStringList{"1", "4", "10", "12", "24", "50", "100"}));
    EXPECT_EQ(TermSteps().initialText, QStringLiteral("12"));
    // The argument sets the decimal places: 0 gives none and 1 gives one.
    EXPECT_EQ(SensitivityPaymentFormat(0), QStringLiteral("#,##0"));
    EXPECT_EQ(SensitivityPaymentFormat(1), QStringLiteral("#,##0.0"));
}

TEST_F(LoanSensitivityTest, HugeStepsGiveDashesNotCrashes)
{
    // Steps of 1e308 push the headers and amounts past the double range. The headers then show "-"
    // and the amounts "$0" instead of infinite values.
    BuildFixedTermTable(table, 200000, 360, 7.5, 1e308, 1e308, 12, kFormat);
    EXPECT_EQ(table.ShownText(1, 2), QStringLiteral("-"));
    EXPECT_EQ(table.ShownText(2, 1), QStringLiteral("$0"));
    EXPECT_EQ(table.ShownText(2, 2), QStringLiteral("-"));
}

}  // namespace
