/*
 * Checks the loan solver. ChooseCalculatedField picks which of the four field texts (amount, rate,
 * term, payment) to compute. LoanInputsIncomplete tests whether too many are empty. TermPeriods
 * turns the term text into whole periods. SolveLoan computes the chosen field from a LoanReading
 * and returns its shown text, its values and whether it is available. ComposeLoanLabels builds the
 * captions for a run. Unreachable or overflowing results come back as "N/A" with available false.
 */
#include "loan/loan_solver.h"

#include "common/format/number_format.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class LoanSolverTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // LoanReading takes the rate per period as a fraction, so 7.5 % a year becomes 7.5 / 12 / 100
    // = 0.00625.
    static LoanReading Monthly(double amount, double annualPercent, double periods, double payment)
    {
        return {amount, annualPercent / 12.0 / 100.0, periods, payment};
    }
};

TEST_F(LoanSolverTest, ChoosesTheFieldTheOthersLeave)
{
    struct Case {
        LoanFieldTexts texts;
        CalculatedField expected;
    };
    // The field left empty is the one computed, and payment wins when all four are given. A rate
    // of 0 counts as given, but an amount or term of 0 counts as empty; with two fields empty the
    // result is None.
    const Case cases[] = {
        {{"200,000", "7.5", "30", ""}, CalculatedField::Payment},
        {{"200,000", "", "30", "1,398.43"}, CalculatedField::Rate},
        {{"200,000", "7.5", "", "1,398.43"}, CalculatedField::Term},
        {{"", "7.5", "30", "1,398.43"}, CalculatedField::Amount},
        {{"200,000", "0", "30", ""}, CalculatedField::Payment},  // a rate of 0 is given
        {{"200,000", "", "0", "1,398.43"}, CalculatedField::None},  // a zero term is not
        // A term that cannot be read counts as given: the run marks it, and it is never overwritten.
        {{"200,000", "7.5", "N/A", ""}, CalculatedField::Payment},
        {{"200,000", "7.5", "", "abc"}, CalculatedField::Term},
        {{"0", "7.5", "30", "100"}, CalculatedField::Amount},
        {{"200,000", "7.5", "30", "1,398.43"}, CalculatedField::Payment},  // first rule wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseCalculatedField(c.texts), c.expected) << c.texts.amount.toStdString() << " | "
                                                              << c.texts.rate.toStdString() << " | "
                                                              << c.texts.term.toStdString();
}

TEST_F(LoanSolverTest, InputsIncompleteWithTwoEmptyFields)
{
    // The result is true when two texts are empty; a space, "0" or "N/A" counts as filled.
    EXPECT_FALSE(LoanInputsIncomplete({"1", "2", "3", ""}));
    EXPECT_TRUE(LoanInputsIncomplete({"1", "", "3", ""}));
    EXPECT_FALSE(LoanInputsIncomplete({" ", "0", "N/A", ""}));  // texts, not values, count
}

TEST_F(LoanSolverTest, TermTextGivesWholePeriods)
{
    struct Case {
        const char* text;
        bool years;
        double periodsPerYear;
        double expected;
    };
    // Years are multiplied by the periods per year and the result is floored: 2.5 x 12 = 30, 0.05
    // x 12 = 0.6 gives 0, and 7.9 months gives 7. "1,560" reads as 1,560 and "2,5" as 2.5. Empty
    // or non-numeric text gives 0.
    const Case cases[] = {
        {"30", true, 12, 360}, {"2.5", true, 12, 30},  {"7.9", false, 12, 7},   {"1,560", false, 12, 1560},
        {"2,5", true, 12, 30},  {"N/A", true, 12, 0}, {"", false, 12, 0},      {"0.05", true, 12, 0},
        {"30", true, 26, 780},   {"1.5", true, 52, 78},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermPeriods(QString::fromLatin1(c.text), c.years, c.periodsPerYear), c.expected) << c.text;
    // A huge year count becomes infinity rather than being clamped.
    EXPECT_TRUE(std::isinf(TermPeriods(u"1e308", true, 12)));
}

// Expected payments and amounts: the level-payment closed form
// A = P i / (1 - (1+i)^-n); 200,000 at 7.5 % over 360 months is the
// textbook 1,398.43.
TEST_F(LoanSolverTest, SolvesEachField)
{
    // The payment shows two decimals with grouping: 1,398.43.
    const LoanSolution payment = SolveLoan(CalculatedField::Payment, Monthly(200000, 7.5, 360, 0), true, 12);
    EXPECT_EQ(payment.fieldText, QStringLiteral("1,398.43"));
    EXPECT_NEAR(payment.values.payment, 1398.43, 0.005);

    const LoanSolution amount = SolveLoan(CalculatedField::Amount, Monthly(0, 7.5, 360, 1398.43), true, 12);
    EXPECT_NEAR(amount.values.amount, 200000, 1.0);
    // The amount's text uses the "##,###.00" pattern.
    EXPECT_EQ(amount.fieldText, FormatNumber(amount.values.amount, u"##,###.00"));

    const LoanSolution years = SolveLoan(CalculatedField::Term, Monthly(200000, 7.5, 0, 1398.43), true, 12);
    // The term text follows the unit flag, "30.00" in years or "360.00" in months, while
    // values.periods stays in periods.
    EXPECT_EQ(years.fieldText, QStringLiteral("30.00"));
    EXPECT_NEAR(years.values.periods, 360, 0.01);  // keeps its fraction
    const LoanSolution months = SolveLoan(CalculatedField::Term, Monthly(200000, 7.5, 0, 1398.43), false, 12);
    EXPECT_EQ(months.fieldText, QStringLiteral("360.00"));

    const LoanSolution rate = SolveLoan(CalculatedField::Rate, Monthly(200000, 0, 360, 1398.43), true, 12);
    // The rate is solved per period and shown as an annual percent with three decimals: 0.00625 x
    // 12 x 100 = 7.500.
    EXPECT_EQ(rate.fieldText, QStringLiteral("7.500"));
    EXPECT_NEAR(rate.values.ratePerPeriod, 0.075 / 12, 1e-7);
}

TEST_F(LoanSolverTest, RateZeroIsPlainDivision)
{
    // At 0 %, payment and amount are plain division and multiplication: 12,000 / 12 and 1,000 x
    // 12.
    EXPECT_EQ(SolveLoan(CalculatedField::Payment, Monthly(12000, 0, 12, 0), true, 12).fieldText,
              QStringLiteral("1,000.00"));
    EXPECT_EQ(SolveLoan(CalculatedField::Amount, Monthly(0, 0, 12, 1000), true, 12).fieldText,
              QStringLiteral("12,000.00"));
    const LoanSolution term = SolveLoan(CalculatedField::Term, Monthly(12000, 0, 0, 1000), false, 12);
    EXPECT_EQ(term.fieldText, QStringLiteral("12.00"));
    // n x A exactly P: the rate is "0".
    const LoanSolution rate = SolveLoan(CalculatedField::Rate, Monthly(12000, 0, 12, 1000), true, 12);
    // A solved rate of zero is still available and shows as "0" with no decimals.
    EXPECT_EQ(rate.fieldText, QStringLiteral("0"));
    EXPECT_TRUE(rate.available);
}

TEST_F(LoanSolverTest, UnreachableValuesShowNotAvailable)
{
    struct Case {
        const char* what;
        CalculatedField field;
        LoanReading in;
    };
    // Monthly 1 %, so P i is the interest per period: 200,000 x 0.01 = 2,000.
    const double i = 0.01;  // 12 % a year, monthly
    // A payment at or below that interest never repays the loan. When n A is below P, only a
    // negative rate would fit. A term that floors to 0 or a zero amount leaves nothing to solve,
    // and -100 % makes 1 + i zero.
    const Case cases[] = {
        {"term: P < A", CalculatedField::Term, {100, i, 0, 1000}},
        {"term: P i > A", CalculatedField::Term, {200000, i, 0, 1000}},
        {"term: P i = A, ln 0", CalculatedField::Term, {200000, i, 0, 2000}},
        {"term: payment 0 after a bad read", CalculatedField::Term, {200000, 0, 0, 0}},
        {"rate: n A < P", CalculatedField::Rate, {200000, 0, 12, 100}},
        {"rate: above 32767 periods", CalculatedField::Rate, {200000, 0, 32768, 1000}},
        {"rate: beyond the bracket", CalculatedField::Rate, {100, 0, 2, 1000}},
        {"rate: zero amount", CalculatedField::Rate, {0, 0, 12, 1000}},
        {"payment: term floors to 0", CalculatedField::Payment, {1000, i, 0, 0}},
        {"payment: amount did not convert", CalculatedField::Payment, {0, i, 360, 0}},
        {"amount: term floors to 0", CalculatedField::Amount, {0, i, 0, 100}},
        {"payment: rate of -100 %", CalculatedField::Payment, {1000, -1, 12, 0}},
    };
    for (const Case& c : cases) {
        const LoanSolution s = SolveLoan(c.field, c.in, false, 12);
        EXPECT_EQ(s.fieldText, QStringLiteral("N/A")) << c.what;
        EXPECT_FALSE(s.available) << c.what;
    }
    // The largest count that fits still solves.
    EXPECT_TRUE(SolveLoan(CalculatedField::Rate, {200000, 0, 32767, 1000}, false, 12).available);
}

TEST_F(LoanSolverTest, HugeValuesStayFinite)
{
    // 1e308 as the amount: the payment is large but real.
    const LoanSolution big = SolveLoan(CalculatedField::Payment, Monthly(1e308, 7.5, 360, 0), true, 12);
    // 1e308 x 0.00625 / (1 - 1.00625^-360) is about 7e305, which is still finite.
    EXPECT_TRUE(big.available);
    EXPECT_TRUE(std::isfinite(big.values.payment));
    // An endless term only pays the interest.
    const LoanSolution endless =
        SolveLoan(CalculatedField::Payment, Monthly(200000, 12, TermPeriods(u"1e308", true, 12), 0), true, 12);
    EXPECT_NEAR(endless.values.payment, 2000, 1e-6);
    // A payment that overflows is not a number to show.
    EXPECT_EQ(SolveLoan(CalculatedField::Payment, {1e308, 2.0, 1, 0}, false, 12).fieldText, QStringLiteral("N/A"));
}

TEST_F(LoanSolverTest, LabelsOfARun)
{
    // The caption puts two spaces between the count and the unit. The summary joins amount, term
    // and rate with semicolons.
    const LoanLabels labels = ComposeLoanLabels(360, 200000, QStringLiteral("Months"), QStringLiteral("30"),
                                                QStringLiteral("Years"), QStringLiteral("7.5"));
    EXPECT_EQ(labels.periodsCaption, QStringLiteral("360  Months"));
    EXPECT_EQ(labels.summary, QStringLiteral("$200,000;  30 Years;  7.5%."));
    EXPECT_EQ(labels.fixedTerm, QStringLiteral("Fixed Term 30 Years   Payment Sensitivity"));
    EXPECT_EQ(labels.fixedLoan, QStringLiteral("Fixed Loan $200,000   Payment Sensitivity"));
    EXPECT_EQ(labels.fixedRate, QStringLiteral("Fixed Interest Rate 7.5%   Payment Sensitivity"));

    // Nearest whole number, ties to even.
    const std::pair<double, const char*> rounding[] = {
        {359.6, "360  Months"}, {359.4, "359  Months"}, {358.5, "358  Months"}, {359.5, "360  Months"}};
    // 358.5 rounds to 358 and 359.5 to 360, so halves go to the even neighbour.
    for (const auto& [n, text] : rounding)
        EXPECT_EQ(ComposeLoanLabels(n, 1, QStringLiteral("Months"), {}, {}, {}).periodsCaption,
                  QString::fromLatin1(text));
}

}  // namespace
