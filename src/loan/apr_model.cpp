/*
 * Builds and drives the APR model sheet: PrepareAprModel fills column E with the initial offer and
 * its formulas, and fills rows 1..481 with a schedule whose column G holds the loan's cash flows,
 * so the sheet's IRR yields the effective APR. The page reads entry texts with AprEntriesOf, turns
 * typed texts into numbers with ReadAprEntries, checks them with AprPeriodsValid, writes them with
 * WriteAprEntries and the flags with SetAprFlag, then reads results with ReadAprOutputs. Percent
 * entries stay in percent in texts and AprValues, but the sheet holds them as fractions. Each
 * read-back turns a cell without a number into "N/A" or an empty optional, and the live totals
 * work on the texts alone.
 */
#include "loan/apr_model.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace AprCell;
using namespace AprCol;

const QString kNotAvailable = QStringLiteral("N/A");

QString Row(int r)
{
    return QString::number(r);
}

int FlagRow(AprFlag flag)
{
    switch (flag) {
    case AprFlag::TotalCost: return CostFlag;
    case AprFlag::Insurance: return InsuranceFlag;
    case AprFlag::OtherMonthlyCosts: return OtherMonthlyFlag;
    }
    // Reached only for a value outside the three enumerators, since each enumerator returns inside
    // the switch.
    return CostFlag;
}

// The value of an entry as typed, 0 when empty; nothing when it cannot be read.
std::optional<double> EntryValue(const QString& text, NumberKind kind, const QLocale& locale)
{
    const TypedReading reading = TypedNumber(text, kind, locale);
    // An empty box counts as 0, so a live total still shows while a box is blank; otherwise the
    // reading's value passes on, empty when the text cannot be read.
    if (reading.empty)
        return 0.0;
    return reading.value;
}

QString Shown(const Sheet& model, int row, int col, QStringView pattern, const QLocale& locale)
{
    const CellValue value = model.Value(row, col);
    return value.IsNumber() ? FormatNumber(value.number, pattern, locale) : kNotAvailable;
}

void WriteParameterBlock(Sheet& model)
{
    // The initial offer: percents are stored as fractions (0.02 is 2 points, 0.08125 is 8.125 %),
    // and the three flags start at 1, so every optional cost is included.
    const std::pair<int, double> numbers[] = {
        {Amount, 120000.0}, {Points, 0.02}, {OtherCosts, 1000.0}, {Rate, 0.08125}, {AmortYears, 30.0},
        {TermYears, 7.0}, {Insurance, 0.0025}, {InsuranceFlag, 1.0}, {CostFlag, 1.0}, {OtherMonthlyFlag, 1.0},
        {OtherMonthly, 200.0},
    };
    for (auto [row, value] : numbers)
        model.SetNumber(row, ParamCol, value);
    // E12 is what the borrower effectively receives; with the costs included it is 120,000 × (1 −
    // 0.02) − 1,000 = 116,600, and it becomes the negative cash flow at time 0. E15 multiplies the
    // monthly IRR of G1:G481 by 12.
    const std::pair<int, const char*> formulas[] = {
        {8, "IF(E21=1,E11*E7/12,0)"},          // monthly insurance in the payment
        {9, "E5*12"},                          // amortization months
        {TermMonths, "E6*12"},
        {11, "E1"},
        {12, "IF(E23=1,E1*(1-E2)-E3,E1)"},     // amount effectively received
        {13, "C1-E8"},
        {TotalPayment, "C1"},
        {Apr, "IRR(G1:G481,0.01)*12"},
        {17, "IF(E23=1,E1*E2+E3,0)"},
        {MonthlyInsurance, "E11*E7/12"},
        {TotalCosts, "E1*E2+E3"},
        {OtherMonthlyIncluded, "IF(E25=1,E27,0)"},
    };
    for (auto [row, formula] : formulas)
        model.SetFormula(row, ParamCol, QString::fromLatin1(formula));
    // Texts sit in E20, E22 and E24, each one row above its flag cell.
    model.SetText(20, ParamCol, QStringLiteral("InsChk"));
    model.SetText(22, ParamCol, QStringLiteral("CostChk"));
    model.SetText(24, ParamCol, QStringLiteral("OthrMonthlyCostChk"));
}

// Rows 1..481: the amortization and, in G, the cash flows of the loan: minus
// the amount received at time 0, the total payment for each term month, the
// remaining balance with the last of them, zeros after.
void WriteSchedule(Sheet& model)
{
    // Month 1 charges interest on the full principal E11. C1 carries the insurance E8 and the
    // other monthly payment E28, so both are subtracted to leave the principal actually paid.
    model.SetFormula(1, Principal, QStringLiteral("C1-B1-$E$8-$E$28"));
    model.SetFormula(1, Interest, QStringLiteral("E11*$E$4/12"));
    // At 0 % the level payment is the amount over the months; the annuity
    // formula would divide 0 by 0 and leave every figure of the offer N/A.
    model.SetFormula(1, Payment,
                     QStringLiteral("IF($E$4=0,$E$11/$E$9,$E$11*$E$4/12*(1+$E$4/12)^$E$9/((1+$E$4/12)^$E$9-1))"
                                    "+$E$8+$E$28"));
    model.SetFormula(1, Balance, QStringLiteral("$E$11-A1"));
    model.SetNumber(1, Period, 1.0);
    // G1 is time 0: the amount received, negative.
    model.SetFormula(1, CashFlow, QStringLiteral("-$E$12"));
    // Row r holds month r. Its interest comes from row r−1's balance, and every payment repeats
    // C1.
    for (int r = 2; r <= kAprScheduleRows; ++r) {
        const QString row = Row(r);
        const QString previous = Row(r - 1);
        model.SetFormula(r, Principal, u'C' + row + QStringLiteral("-B") + row + QStringLiteral("-$E$8-$E$28"));
        model.SetFormula(r, Interest, u'D' + previous + QStringLiteral("*$E$4/12"));
        model.SetFormula(r, Payment, QStringLiteral("$C$1"));
        model.SetFormula(r, Balance, u'D' + previous + QStringLiteral("-A") + row);
        model.SetFormula(r, Period, u'F' + previous + QStringLiteral("+1"));
        // G runs one row behind the months, so G(r) carries month r−1's payment. For a 7-year term
        // E10 = 84: G2..G84 hold C1..C83, G85 holds C84 + D84 (the last payment plus the balance
        // still owed), and G86..G481 hold 0.
        model.SetFormula(r, CashFlow, QStringLiteral("IF(F") + row + QStringLiteral("=$E$10+1,C") + previous
                                          + QStringLiteral("+D") + previous + QStringLiteral(",IF(F") + row
                                          + QStringLiteral("<=$E$10+1,C") + previous + QStringLiteral(",0))"));
    }
}

}  // namespace

void PrepareAprModel(Sheet& model)
{
    Sheet::Batch batch(model);
    WriteParameterBlock(model);
    WriteSchedule(model);
    // The captions are indexed by col − 1, so Principal (1) through Balance (4) pick them in
    // order.
    static const char16_t* const captions[] = {u"Principal Paid", u"Interest Paid", u"Payment", u"Balance"};
    for (int col = Principal; col <= Balance; ++col)
        model.SetColumnCaption(col, QString::fromUtf16(captions[col - 1]));
    model.SetMaxCol(Balance);
    // Only the term's months are shown: 84 rows for the initial 7-year term, and 0 when E10 holds
    // no usable number.
    model.SetMaxRow(AprTermMonths(model).value_or(0));
}

AprEntries AprEntriesOf(const Sheet& model, const QLocale& locale)
{
    // A number is scaled before formatting, so the fraction 0.08125 shows as "8.125" under
    // "0.###". A cell without a number shows the sheet's own text instead.
    auto shown = [&](int row, QStringView pattern, double scale = 1.0) {
        const CellValue value = model.Value(row, ParamCol);
        return value.IsNumber() ? FormatNumber(value.number * scale, pattern, locale) : model.ShownText(row, ParamCol);
    };
    AprEntries entries;
    entries.amount = shown(Amount, u"#,##0.00");
    entries.points = shown(Points, u"0", 100.0);
    entries.otherCosts = shown(OtherCosts, u"#,##0.00");
    entries.rate = shown(Rate, u"0.###", 100.0);
    entries.amortYears = shown(AmortYears, u"0");
    entries.termYears = shown(TermYears, u"0");
    entries.insurance = shown(Insurance, u"0.000", 100.0);
    entries.otherMonthly = shown(OtherMonthly, u"");
    return entries;
}

bool AprReading::Readable() const
{
    // True only when all eight problems are empty.
    return std::all_of(problems.begin(), problems.end(), [](const QString& problem) { return problem.isEmpty(); });
}

AprReading ReadAprEntries(const AprEntries& entries, const QLocale& locale)
{
    AprReading reading;
    AprValues& v = reading.values;
    // This order must match AprEntries, because entry k's problem is written to problems[k].
    const std::tuple<const QString*, NumberKind, double*> fields[] = {
        {&entries.amount, NumberKind::Money, &v.amount},        {&entries.points, NumberKind::Rate, &v.points},
        {&entries.otherCosts, NumberKind::Money, &v.otherCosts}, {&entries.rate, NumberKind::Rate, &v.rate},
        {&entries.amortYears, NumberKind::Plain, &v.amortYears}, {&entries.termYears, NumberKind::Plain, &v.termYears},
        {&entries.insurance, NumberKind::Rate, &v.insurance},   {&entries.otherMonthly, NumberKind::Money, &v.otherMonthly},
    };
    for (size_t k = 0; k < std::size(fields); ++k) {
        const auto [text, kind, value] = fields[k];
        *value = TypedValue(*text, kind, reading.problems[k], locale);
    }
    return reading;
}

bool AprPeriodsValid(const AprValues& values)
{
    const double amortization = values.amortYears;
    const double term = values.termYears;
    // Written as a negation so that a NaN year fails too. The 40-year cap keeps the amortization
    // within 480 schedule months, and term ≤ amortization keeps the term's last cash flow, at row
    // E10 + 1, within G481.
    if (!(amortization >= term && amortization <= 40.0))
        return false;
    // The cash flows repay the balance in the term's last month: a term
    // between two months would leave it out and understate the rate.
    const double months = term * 12.0;
    // Example: 7.5 years is 90 months and passes, while 7.1 years is 85.2 months and fails. The
    // 1e-9 tolerance absorbs binary error in term × 12.
    return std::fabs(months - std::nearbyint(months)) < 1e-9;
}

void WriteAprEntries(Sheet& model, const AprValues& values)
{
    Sheet::Batch batch(model);
    // Percent values are divided by 100 back to fractions, so 8.125 becomes 0.08125. The flag
    // cells are not written here; SetAprFlag writes them.
    const std::pair<int, double> cells[] = {
        {Amount, values.amount},          {Points, values.points / 100.0},   {OtherCosts, values.otherCosts},
        {Rate, values.rate / 100.0},      {AmortYears, values.amortYears},   {TermYears, values.termYears},
        {Insurance, values.insurance / 100.0}, {OtherMonthly, values.otherMonthly},
    };
    for (auto [row, value] : cells)
        model.SetNumber(row, ParamCol, value);
}

void SetAprFlag(Sheet& model, AprFlag flag, bool included)
{
    const int row = FlagRow(flag);
    const double value = included ? 1.0 : 0.0;
    const CellValue now = model.Value(row, ParamCol);
    // A cell that holds no number is always written.
    if (!now.IsNumber() || now.number != value)
        model.SetNumber(row, ParamCol, value);
}

bool AprFlagIncluded(const Sheet& model, AprFlag flag)
{
    // Only exactly 1 counts as included.
    return model.Number(FlagRow(flag), ParamCol) == 1.0;
}

QString AprFlagText(bool included)
{
    return included ? QStringLiteral("(included)") : QStringLiteral("(not included)");
}

std::optional<int> AprTermMonths(const Sheet& model)
{
    const CellValue months = model.Value(TermMonths, ParamCol);
    if (!months.IsNumber())
        return std::nullopt;
    // Rounding absorbs binary noise from E6 × 12, and the negated range test also rejects NaN.
    // Months must stay below 481 so that the final cash flow, at row months + 1, falls inside the
    // schedule.
    const double rounded = std::nearbyint(months.number);
    if (!(rounded >= 0.0 && rounded < kAprScheduleRows))
        return std::nullopt;
    return int(rounded);
}

std::optional<double> AprRemainingBalance(const Sheet& model)
{
    const std::optional<int> months = AprTermMonths(model);
    // A zero-month term has no schedule row to read.
    if (!months || *months < 1)
        return std::nullopt;
    // Row m holds month m, so D84 is the balance left after the 84th payment of a 7-year term.
    const CellValue balance = model.Value(*months, Balance);
    if (!balance.IsNumber())
        return std::nullopt;
    return balance.number;
}

AprOutputs ReadAprOutputs(const Sheet& model, const QLocale& locale)
{
    AprOutputs out;
    const std::optional<double> balance = AprRemainingBalance(model);
    // Not read through Shown, because the balance's row depends on the term.
    out.balance = balance ? FormatNumber(*balance, u"#,##0.00", locale) : kNotAvailable;
    out.payment = Shown(model, TotalPayment, ParamCol, u"#,##0.00", locale);
    out.apr = Shown(model, Apr, ParamCol, u"0.000%", locale);
    out.totalCosts = Shown(model, TotalCosts, ParamCol, u"#,##0.00", locale);
    out.insurancePerMonth = Shown(model, MonthlyInsurance, ParamCol, u"#,##0.00", locale);
    out.termMonths = AprTermMonths(model).value_or(0);
    return out;
}

QString AprLiveTotalCosts(const AprEntries& entries, const QLocale& locale)
{
    const auto costs = EntryValue(entries.otherCosts, NumberKind::Money, locale);
    const auto points = EntryValue(entries.points, NumberKind::Rate, locale);
    const auto amount = EntryValue(entries.amount, NumberKind::Money, locale);
    // Blank entries read as 0, so only an unreadable entry empties the total.
    if (!costs || !points || !amount)
        return QString();
    // Points are in percent here, unlike the sheet's fraction: 1,000 + 2 × 120,000 / 100 =
    // 3,400.00.
    return FormatNumber(*costs + *points * *amount / 100.0, u"#,##0.00", locale);
}

QString AprLiveInsuranceCost(const AprEntries& entries, const QLocale& locale)
{
    const auto amount = EntryValue(entries.amount, NumberKind::Money, locale);
    const auto insurance = EntryValue(entries.insurance, NumberKind::Rate, locale);
    if (!amount || !insurance)
        return QString();
    // Dividing by 1200 turns the percent into a fraction (/100) and the annual cost into a monthly
    // one (/12): 120,000 × 0.25 / 1200 = 25.00 a month.
    return FormatNumber(*amount * *insurance / 1200.0, u"#,##0.00", locale);
}
