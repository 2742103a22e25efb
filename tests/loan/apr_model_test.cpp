/*
 * Checks the APR model sheet and its case report against a default offer: 120,000 at 8.125 %
 * amortized over 30 years and held 7, with 2 points, 1,000 other costs, 0.25 % yearly insurance
 * and 200 other monthly. Entry texts become values through ReadAprEntries, and WriteAprEntries
 * puts them into the model. Results come back as formatted text through ReadAprOutputs, or as
 * numbers from the parameter column. The report copies one model state per column, up to twenty
 * cases.
 */
#include "loan/apr_model.h"

#include "common/format/number_format.h"
#include "common/sheet/sheet.h"
#include "loan/apr_report.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace AprCol;

// Expected figures from a direct computation of the offer (Python, double):
// payment 890.9966 + 25 insurance + 200 other, balance after 84 months
// 111,158.0312, monthly IRR of the cash flows x 12 = 0.1104051.
class AprModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The C locale fixes number formatting, so texts such as 1,116.00 compare exactly.
        QLocale::setDefault(QLocale::c());
        // Fills the model with the default offer and its formulas.
        PrepareAprModel(model);
    }

    // The entries as the page would show them for the current model.
    AprEntries Initial() const { return AprEntriesOf(model); }

    // Stops the test if any entry cannot be read, so a case never writes partial values.
    void Write(const AprEntries& entries)
    {
        const AprReading reading = ReadAprEntries(entries);
        ASSERT_TRUE(reading.Readable());
        WriteAprEntries(model, reading.values);
    }

    Sheet model;
};

TEST_F(AprModelTest, InitialOfferGivesItsPaymentBalanceAndApr)
{
    const AprOutputs out = ReadAprOutputs(model);
    // 890.9966 + 25 + 200 = 1,115.9966, which is shown rounded.
    EXPECT_EQ(out.payment, QStringLiteral("1,116.00"));
    EXPECT_EQ(out.balance, QStringLiteral("111,158.03"));
    EXPECT_EQ(out.apr, QStringLiteral("11.041%"));
    EXPECT_NEAR(model.Number(AprCell::Apr, AprCell::ParamCol), 0.1104050758, 1e-8);
    // 2 % of 120,000 is 2,400, plus 1,000 other costs gives 3,400.
    EXPECT_EQ(out.totalCosts, QStringLiteral("3,400.00"));
    // 120,000 x 0.25 % / 12 = 25 per month.
    EXPECT_EQ(out.insurancePerMonth, QStringLiteral("25.00"));
    EXPECT_EQ(out.termMonths, 84);
    // The maximum row follows the 84-month term, not the 481 formula rows.
    EXPECT_EQ(model.MaxRow(), 84);
    EXPECT_EQ(model.MaxCol(), 4);
    EXPECT_EQ(model.ColumnCaption(Principal), QStringLiteral("Principal Paid"));
    EXPECT_EQ(model.ColumnCaption(Balance), QStringLiteral("Balance"));

    const AprEntries entries = Initial();
    // The initial entries come back formatted: amounts with separators and two decimals, and
    // percents as plain numbers.
    const std::pair<QString, const char*> texts[] = {
        {entries.amount, "120,000.00"}, {entries.points, "2"},      {entries.otherCosts, "1,000.00"},
        {entries.rate, "8.125"},        {entries.amortYears, "30"}, {entries.termYears, "7"},
        {entries.insurance, "0.250"},   {entries.otherMonthly, "200"},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(text, QString::fromLatin1(expected));
}

// Offers at 0 %: the payment is the amount over the amortization months plus
// insurance and other payments, and the APR the monthly rate r x 12 that
// solves received = sum over the term of M / (1+r)^k + balance / (1+r)^T,
// found here by bisection. Without costs it is exactly 0.
TEST_F(AprModelTest, ZeroRateOffersAreComputed)
{
    struct Case {
        const char* points;
        const char* otherCosts;
        const char* insurance;
        const char* otherMonthly;
    };
    // Three offers: no costs at all, so the APR is exactly 0; the default costs; and points alone.
    const Case cases[] = {{"0", "0", "0", "0"}, {"2", "1,000", "0.25", "200"}, {"1", "0", "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.otherCosts << " " << c.insurance << " "
                                        << c.otherMonthly);
        AprEntries entries = Initial();
        entries.rate = QStringLiteral("0");
        entries.points = QString::fromLatin1(c.points);
        entries.otherCosts = QString::fromLatin1(c.otherCosts);
        entries.insurance = QString::fromLatin1(c.insurance);
        entries.otherMonthly = QString::fromLatin1(c.otherMonthly);
        Write(entries);
        const AprValues v = ReadAprEntries(entries).values;
        // The percent entries read as percent.
        const double received = 120000.0 * (1.0 - v.points / 100.0) - v.otherCosts;
        const double payment = 120000.0 / 360.0 + 120000.0 * v.insurance / 100.0 / 12.0 + v.otherMonthly;
        // The balance after 84 of 360 equal principal payments: 120,000 - 84 x 333.33 = 92,000.
        const double balance = 120000.0 - 84.0 * 120000.0 / 360.0;
        // The net present value at monthly rate r is minus the amount received plus the discounted
        // payments and balance, and it falls as r grows.
        auto value = [&](double r) {
            double pv = -received;
            for (int k = 1; k <= 84; ++k)
                pv += payment / std::pow(1.0 + r, k);
            return pv + balance / std::pow(1.0 + r, 84);
        };
        double low = -0.001, high = 0.05;
        for (int step = 0; step < 200; ++step)
            (value((low + high) / 2) > 0 ? low : high) = (low + high) / 2;
        const AprOutputs out = ReadAprOutputs(model);
        EXPECT_EQ(out.payment, FormatNumber(payment, u"#,##0.00"));
        EXPECT_EQ(out.balance, QStringLiteral("92,000.00"));
        // The model's APR is the monthly rate times 12.
        EXPECT_NEAR(model.Number(AprCell::Apr, AprCell::ParamCol), 12.0 * low, 1e-9);
        EXPECT_NE(out.apr, QStringLiteral("N/A"));
    }
}

TEST_F(AprModelTest, RowsHoldTheModelFormulas)
{
    // The formulas refer to fixed parameter cells in column E. The payment formula falls back to a
    // straight division when the rate cell is zero.
    const std::tuple<int, int, const char*> cells[] = {
        {1, Payment, "=IF($E$4=0,$E$11/$E$9,$E$11*$E$4/12*(1+$E$4/12)^$E$9/((1+$E$4/12)^$E$9-1))+$E$8+$E$28"},
        {1, CashFlow, "=-$E$12"},
        {5, Principal, "=C5-B5-$E$8-$E$28"},
        {5, Interest, "=D4*$E$4/12"},
        {5, Payment, "=$C$1"},
        {5, Balance, "=D4-A5"},
        {5, Period, "=F4+1"},
        {5, CashFlow, "=IF(F5=$E$10+1,C4+D4,IF(F5<=$E$10+1,C4,0))"},
        {481, CashFlow, "=IF(F481=$E$10+1,C480+D480,IF(F481<=$E$10+1,C480,0))"},
        {AprCell::Apr, AprCell::ParamCol, "=IRR(G1:G481,0.01)*12"},
        {12, AprCell::ParamCol, "=IF(E23=1,E1*(1-E2)-E3,E1)"},
    };
    for (const auto& [row, col, formula] : cells)
        EXPECT_EQ(model.FormulaText(row, col), QString::fromLatin1(formula)) << row << "," << col;
    // The cash-flow formulas end at row 481, so row 482 has none.
    EXPECT_FALSE(model.HasFormula(482, CashFlow));
    // The cash flows: the amount received, 83 payments, the last with the balance, zeros after.
    EXPECT_DOUBLE_EQ(model.Number(1, CashFlow), -(120000 * 0.98 - 1000));
    EXPECT_DOUBLE_EQ(model.Number(84, CashFlow), model.Number(1, Payment));
    // Cash flows run one row behind the payments. Row 85, whose period 85 equals term 84 + 1,
    // carries the last payment plus the remaining balance, and later rows hold 0.
    EXPECT_DOUBLE_EQ(model.Number(85, CashFlow), model.Number(84, Payment) + model.Number(84, Balance));
    EXPECT_DOUBLE_EQ(model.Number(86, CashFlow), 0.0);
}

TEST_F(AprModelTest, FlagsOffGiveTheNominalRate)
{
    // With all three flags off, only principal and interest remain, so the APR equals the 8.125 %
    // rate.
    for (AprFlag flag : {AprFlag::TotalCost, AprFlag::Insurance, AprFlag::OtherMonthlyCosts})
        SetAprFlag(model, flag, false);
    const AprOutputs out = ReadAprOutputs(model);
    // 890.9966 rounds to 891.00.
    EXPECT_EQ(out.payment, QStringLiteral("891.00"));
    EXPECT_EQ(out.apr, QStringLiteral("8.125%"));
    EXPECT_NEAR(model.Number(AprCell::Apr, AprCell::ParamCol), 0.08125, 1e-9);
    EXPECT_FALSE(AprFlagIncluded(model, AprFlag::Insurance));

    // Each box on its own.
    SetAprFlag(model, AprFlag::Insurance, true);
    // Insurance alone adds 25: 891 + 25 = 916.
    EXPECT_EQ(ReadAprOutputs(model).payment, QStringLiteral("916.00"));
    EXPECT_EQ(AprFlagText(true), QStringLiteral("(included)"));
    EXPECT_EQ(AprFlagText(false), QStringLiteral("(not included)"));
}

TEST_F(AprModelTest, PeriodsValidation)
{
    struct Case {
        const char* amortization;
        const char* term;
        bool valid;
    };
    // Amortization may be at most 40 years, the term no longer than the amortization, and the term
    // must come to whole months.
    const Case cases[] = {
        {"30", "7", true},    {"30", "30", true}, {"40", "40", true},  {"30", "35", false},
        {"41", "7", false},   {"30", "7.5", true},  // 90 months
        {"30", "7.1", false},                       // 85.2 months: the balance would never be repaid
        {"abc", "7", false},  {"30", "", true},     // an empty term reads 0
    };
    for (const Case& c : cases) {
        AprEntries entries = Initial();
        entries.amortYears = QString::fromLatin1(c.amortization);
        entries.termYears = QString::fromLatin1(c.term);
        EXPECT_EQ(AprPeriodsValid(ReadAprEntries(entries).values), c.valid) << c.amortization << " / " << c.term;
    }
}

TEST_F(AprModelTest, EntriesTheSheetCannotComputeShowNotAvailable)
{
    struct Case {
        const char* what;
        void (*edit)(AprEntries&);
        bool paymentAvailable;
    };
    // At 100 % points the APR cannot be found but the payment can. With no amortization, neither
    // can.
    const Case cases[] = {
        {"100 % points", [](AprEntries& e) { e.points = QStringLiteral("100"); }, true},
        {"no amortization", [](AprEntries& e) {
             e.amortYears = QStringLiteral("0");
             e.termYears = QStringLiteral("0");
         }, false},
    };
    for (const Case& c : cases) {
        // Rebuilds the model so each case starts from the default offer.
        SetUp();
        AprEntries entries = Initial();
        c.edit(entries);
        Write(entries);
        const AprOutputs out = ReadAprOutputs(model);
        EXPECT_EQ(out.apr, QStringLiteral("N/A")) << c.what;
        EXPECT_EQ(out.payment != QStringLiteral("N/A"), c.paymentAvailable) << c.what;
        // No output shows a spreadsheet error mark or a NaN text.
        for (const QString& text : {out.balance, out.payment, out.apr, out.totalCosts, out.insurancePerMonth})
            EXPECT_FALSE(text.contains(u'#') || text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)) << c.what;
    }
}

TEST_F(AprModelTest, PercentEntriesTakeAnOptionalSign)
{
    AprEntries entries = Initial();
    // A trailing percent sign is accepted, with or without a space before it.
    entries.points = QStringLiteral("2%");
    entries.rate = QStringLiteral("8.125 %");
    entries.insurance = QStringLiteral("0.25%");
    Write(entries);
    EXPECT_EQ(ReadAprOutputs(model).apr, QStringLiteral("11.041%"));
    // The live totals read the entries directly, without the model.
    EXPECT_EQ(AprLiveTotalCosts(entries), QStringLiteral("3,400.00"));
    EXPECT_EQ(AprLiveInsuranceCost(entries), QStringLiteral("25.00"));

    // A new term shows its months; a half year is six more.
    entries.termYears = QStringLiteral("7.5");
    Write(entries);
    // 7.5 years is 90 months.
    EXPECT_EQ(ReadAprOutputs(model).termMonths, 90);
}

// Each entry is read as typed in the page's locale, or refused; the live
// totals show nothing while an entry they need cannot be read.
TEST_F(AprModelTest, EntriesAreReadAsTypedInTheLocale)
{
    struct Case {
        const char* locale;
        double AprValues::*field;
        QString AprEntries::*entry;
        const char* text;
        double value;  // NaN: refused
    };
    const double refused = std::nan("");
    // German accepts a dot decimal and English a comma decimal here, but an ambiguous German
    // 200,000, a doubled percent sign and stray letters are refused.
    const Case cases[] = {
        {"de_DE", &AprValues::rate, &AprEntries::rate, "7.5", 7.5},
        {"de_DE", &AprValues::rate, &AprEntries::rate, "7,5%", 7.5},
        {"en_US", &AprValues::rate, &AprEntries::rate, "7,5", 7.5},
        {"en_US", &AprValues::rate, &AprEntries::rate, "8.125%%", refused},
        {"de_DE", &AprValues::amount, &AprEntries::amount, "200.000", 200000.0},
        {"de_DE", &AprValues::amount, &AprEntries::amount, "200,000", refused},  // 200 or 200,000?
        {"en_US", &AprValues::amount, &AprEntries::amount, "$200,000", 200000.0},
        {"en_US", &AprValues::amount, &AprEntries::amount, "12o,000", refused},
        {"en_US", &AprValues::otherMonthly, &AprEntries::otherMonthly, "", 0.0},
        {"de_DE", &AprValues::termYears, &AprEntries::termYears, "7,5", 7.5},
        {"en_US", &AprValues::termYears, &AprEntries::termYears, "7 years", refused},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        // Starts from the model's entries formatted in that locale, so the other fields parse back
        // to the same values.
        AprEntries entries = AprEntriesOf(model, locale);
        entries.*c.entry = QString::fromLatin1(c.text);
        const AprReading reading = ReadAprEntries(entries, locale);
        const auto what = testing::Message() << c.locale << " \"" << c.text << '"';
        if (std::isnan(c.value)) {
            EXPECT_FALSE(reading.Readable()) << what;
            continue;
        }
        ASSERT_TRUE(reading.Readable()) << what;
        EXPECT_DOUBLE_EQ(reading.values.*c.field, c.value) << what;
        // The rest of the offer is read back as it was shown.
        EXPECT_DOUBLE_EQ(reading.values.points, 2.0) << what;
        EXPECT_DOUBLE_EQ(reading.values.insurance, 0.25) << what;
    }

    AprEntries entries = Initial();
    entries.points = QStringLiteral("2x");
    // An unreadable points entry blanks the total costs, which need it, but not the insurance
    // cost, which does not.
    EXPECT_TRUE(AprLiveTotalCosts(entries).isEmpty());
    EXPECT_EQ(AprLiveInsuranceCost(entries), QStringLiteral("25.00"));
}

// The case report: copied values, the column formulas, the 20-case limit.
TEST_F(AprModelTest, ReportTakesCasesUpToTwenty)
{
    Sheet report;
    PrepareAprReport(report);
    AprCaseState state;
    EXPECT_EQ(report.ShownText(3, 1), QStringLiteral("        Points (%, Percentage of Loan Amount)"));
    EXPECT_EQ(report.ColumnCaption(1), QStringLiteral("Item"));

    // The start-up case, added without flags, goes into column 2.
    ASSERT_EQ(AddAprCase(report, state, model, nullptr), AprAddResult::Added);  // the start-up case
    EXPECT_EQ(state.currentCol, 2);
    EXPECT_EQ(report.ColumnCaption(2), QStringLiteral("Case 1"));
    // Case 1 by report row: amount, points, points cost, total costs, received, months, insurance,
    // payments, balance, rate and APR.
    const std::pair<int, const char*> column[] = {
        {2, "120,000.00"}, {3, "2.000%"},   {4, "2,400.00"},   {6, "3,400.00"},   {7, "116,600.00"},
        {10, "360"},       {12, "84"},      {14, "25.00"},     {16, "891.00"},    {17, "25.00"},
        {18, "200.00"},    {19, "1,116.00"}, {22, "116,600.00"}, {24, "111,158.03"}, {26, "8.125%"},
        {27, "11.041%"},
    };
    for (auto [row, text] : column)
        EXPECT_EQ(report.ShownText(row, 2), QString::fromLatin1(text)) << row;
    // Received is the amount less total costs only while the flag in row 30 is 1.
    EXPECT_EQ(report.FormulaText(7, 2), QStringLiteral("=IF(B30=1,B2-B6,B2)"));

    // Cases 2..20, the second without costs and insurance.
    const AprCaseFlags without{false, false};
    // Without costs and insurance, received stays 120,000 and the insurance payment is 0.
    EXPECT_EQ(AddAprCase(report, state, model, &without), AprAddResult::Added);
    EXPECT_EQ(report.ShownText(7, 3), QStringLiteral("120,000.00"));
    EXPECT_EQ(report.ShownText(17, 3), QStringLiteral("0.00"));
    const AprCaseFlags with;
    // Columns 2 to 21 hold cases 1 to 20.
    while (state.currentCol < 21)
        ASSERT_EQ(AddAprCase(report, state, model, &with), AprAddResult::Added);
    EXPECT_EQ(report.MaxCol(), 21);
    EXPECT_EQ(report.ColumnCaption(21), QStringLiteral("Case 20"));

    // The first add past twenty reports the limit and later adds report the report as full.
    // Neither adds a column.
    EXPECT_EQ(AddAprCase(report, state, model, &with), AprAddResult::LimitReached);
    EXPECT_EQ(AddAprCase(report, state, model, &with), AprAddResult::AlreadyFull);
    EXPECT_EQ(report.MaxCol(), 21);

    // Clearing removes every case column, and numbering restarts at column 2.
    ClearAprCases(report, state);
    EXPECT_EQ(report.MaxCol(), 1);
    EXPECT_EQ(AddAprCase(report, state, model, &without), AprAddResult::Added);
    EXPECT_EQ(state.currentCol, 2);
    EXPECT_EQ(report.ColumnCaption(2), QStringLiteral("Case 1"));
    EXPECT_EQ(report.ShownText(7, 2), QStringLiteral("120,000.00"));
    EXPECT_TRUE(report.ColumnCaption(3).isEmpty());
    EXPECT_TRUE(report.Value(2, 3).IsEmpty());
}

TEST_F(AprModelTest, ReportCaseWithoutResultsShowsNotAvailable)
{
    // With no amortization the sheet cannot compute, so the report shows N/A for payment, APR and
    // balance.
    AprEntries entries = Initial();
    entries.amortYears = QStringLiteral("0");
    entries.termYears = QStringLiteral("0");
    Write(entries);
    Sheet report;
    PrepareAprReport(report);
    AprCaseState state;
    AddAprCase(report, state, model, nullptr);
    EXPECT_EQ(report.ShownText(19, 2), QStringLiteral("N/A"));
    EXPECT_EQ(report.ShownText(27, 2), QStringLiteral("N/A"));
    EXPECT_EQ(report.ShownText(24, 2), QStringLiteral("N/A"));
}

}  // namespace
