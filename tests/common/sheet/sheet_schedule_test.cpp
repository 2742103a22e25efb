// The loan schedule and the APR model as live sheets, built the way the loan
// pages build them (bench/sheet_bench_models.h), checked against closed forms
// and plain double-precision loops.
#include "sheet_bench_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using sheet_models::BuildLoanSchedule;
using sheet_models::Loan;
using sheet_models::MonthlyLoan;

constexpr int kB = 2, kC = 3, kD = 4, kE = 5, kF = 6, kG = 7, kH = 8, kI = 9;

// Balance after k payments: P (1+i)^k - A ((1+i)^k - 1) / i.
double ClosedFormBalance(const Loan& loan, int k)
{
    const double growth = std::pow(1.0 + loan.rate, k);
    return loan.amount * growth - loan.payment * (growth - 1.0) / loan.rate;
}

// The schedule's recurrences on plain doubles, in the sheet's operation order.
std::vector<double> LoopBalances(const Loan& loan, const std::vector<double>& extra)
{
    std::vector<double> h(size_t(loan.periods) + 1);
    h[1] = loan.amount - (loan.payment - loan.amount * loan.rate);
    for (int r = 2; r <= loan.periods; ++r) {
        const double interest = (h[size_t(r - 1)] - extra[size_t(r - 1)]) * loan.rate;
        const double principal = loan.payment - interest;
        h[size_t(r)] = h[size_t(r - 1)] - principal - extra[size_t(r - 1)];
    }
    return h;
}

TEST(LoanScheduleSheetTest, ThirtyYearsMatchTheClosedForm)
{
    const Loan loan = MonthlyLoan(200000.0, 7.5, 360);
    Sheet sheet;
    BuildLoanSchedule(sheet, loan);
    EXPECT_EQ(sheet.MaxRow(), 360);
    EXPECT_NEAR(loan.payment, 1398.43, 0.005);  // the solver's payment for these terms
    for (int k : {1, 2, 12, 120, 359})
        EXPECT_NEAR(sheet.Number(k, kH), ClosedFormBalance(loan, k), 1e-6) << k;
    EXPECT_NEAR(sheet.Number(360, kH), 0.0, 0.01);
    EXPECT_NEAR(sheet.Number(360, kC), loan.amount, 0.01);
    EXPECT_NEAR(sheet.Number(360, kG), 360 * loan.payment, 1e-6);
    EXPECT_NEAR(sheet.Number(360, kE), sheet.Number(360, kG) - loan.amount, 0.01);
    EXPECT_EQ(sheet.FormulaText(5, kD), QStringLiteral("=(H4-I4)*$j$1"));
    EXPECT_EQ(sheet.FormulaText(5, kH), QStringLiteral("=H4-B5-I4"));
}

TEST(LoanScheduleSheetTest, ExtraPrincipalFlowsIntoTheNextRows)
{
    const Loan loan = MonthlyLoan(200000.0, 7.5, 360);
    Sheet sheet;
    BuildLoanSchedule(sheet, loan);
    const double d13 = sheet.Number(13, kD), b13 = sheet.Number(13, kB), h13 = sheet.Number(13, kH);
    sheet.EnterTyped(12, kI, QStringLiteral("10000"));
    EXPECT_NEAR(sheet.Number(13, kD), d13 - loan.rate * 10000, 1e-6);
    EXPECT_NEAR(sheet.Number(13, kB), b13 + loan.rate * 10000, 1e-6);
    EXPECT_NEAR(sheet.Number(13, kH), h13 - 10000 - loan.rate * 10000, 1e-6);

    std::vector<double> extra(361, 0.0);
    extra[12] = 10000;
    const std::vector<double> expected = LoopBalances(loan, extra);
    for (int r = 1; r <= 360; ++r)
        ASSERT_EQ(sheet.Number(r, kH), expected[size_t(r)]) << r;
    // The balance turns negative before the end: the pay-off row is found from it.
    EXPECT_LT(sheet.Number(360, kH), 0.0);
    EXPECT_NEAR(sheet.Number(11, kH), ClosedFormBalance(loan, 11), 1e-6);  // rows above untouched
}

TEST(LoanScheduleSheetTest, LongestScheduleMatchesAPlainLoop)
{
    // At 6,001 monthly periods the level payment is P i to double precision,
    // so the balance hardly moves from P: a zero end balance cannot be the
    // check. The sheet must agree with the same recurrences on doubles, bit
    // for bit.
    const Loan loan = MonthlyLoan(200000.0, 7.5, 6001);
    EXPECT_NEAR(loan.payment, loan.amount * loan.rate, 1e-9);
    Sheet sheet;
    BuildLoanSchedule(sheet, loan);
    std::vector<double> extra(6002, 0.0);
    std::vector<double> expected = LoopBalances(loan, extra);
    for (int r = 1; r <= 6001; ++r)
        ASSERT_EQ(sheet.Number(r, kH), expected[size_t(r)]) << r;

    sheet.SetNumber(12, kI, 10000);
    extra[12] = 10000;
    expected = LoopBalances(loan, extra);
    for (int r = 1; r <= 6001; ++r)
        ASSERT_EQ(sheet.Number(r, kH), expected[size_t(r)]) << r;
}

// NPV of the cash flows by bisection on [0, 0.05] per month, independent of IRR.
double BisectMonthlyRate(const std::vector<double>& flows)
{
    auto npv = [&](double rate) {
        double sum = 0.0;
        for (size_t k = 0; k < flows.size(); ++k)
            sum += flows[k] / std::pow(1.0 + rate, double(k));
        return sum;
    };
    double low = 0.0, high = 0.05;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (npv(mid) > 0 ? low : high) = mid;
    }
    return low;
}

TEST(AprModelSheetTest, InitialValuesGiveTheEffectiveApr)
{
    Sheet sheet;
    sheet_models::BuildAprModel(sheet);
    EXPECT_EQ(sheet.MaxRow(), 84);
    EXPECT_NEAR(sheet.Number(14, kE), 1116.00, 0.005);
    EXPECT_NEAR(sheet.Number(84, kD), 111158.03, 0.005);
    EXPECT_NEAR(sheet.Number(19, kE), 3400.00, 1e-9);
    EXPECT_NEAR(sheet.Number(18, kE), 25.00, 1e-9);
    std::vector<double> flows;
    for (int r = 1; r <= sheet_models::kAprRows; ++r)
        flows.push_back(sheet.Number(r, kG));
    EXPECT_DOUBLE_EQ(flows[0], -(120000 * 0.98 - 1000));
    EXPECT_DOUBLE_EQ(flows[84], sheet.Number(84, kC) + sheet.Number(84, kD));  // last payment + balance
    EXPECT_DOUBLE_EQ(flows[85], 0.0);
    const double apr = sheet.Number(15, kE);
    EXPECT_NEAR(apr, 0.11041, 0.000005);  // "about 11.041 %"
    EXPECT_NEAR(apr, BisectMonthlyRate(flows) * 12, 1e-10);
}

TEST(AprModelSheetTest, FlagsAndEditsRecalculate)
{
    Sheet sheet;
    sheet_models::BuildAprModel(sheet);
    const double before = sheet.Number(15, kE);
    for (int flag : {21, 23, 25})
        sheet.EnterTyped(flag, kE, QStringLiteral("0"));
    EXPECT_NEAR(sheet.Number(14, kE), 891.00, 0.005);
    EXPECT_NEAR(sheet.Number(15, kE), 0.08125, 1e-9);  // no costs: the nominal rate

    for (int flag : {21, 23, 25})
        sheet.EnterTyped(flag, kE, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(sheet.Number(15, kE), before);
    sheet.EnterTyped(4, kE, QStringLiteral("9%"));
    std::vector<double> flows;
    for (int r = 1; r <= sheet_models::kAprRows; ++r)
        flows.push_back(sheet.Number(r, kG));
    EXPECT_GT(sheet.Number(15, kE), before);
    EXPECT_NEAR(sheet.Number(15, kE), BisectMonthlyRate(flows) * 12, 1e-10);

    sheet.EnterTyped(1, kE, QStringLiteral("abc"));  // unreadable entry: error values, no failure
    EXPECT_TRUE(sheet.Value(15, kE).IsError());
}

} // namespace
