#include "investment/report_irr_check.h"

#include "common/format/number_format.h"
#include "investment/irr_check.h"
#include "investment/summary_report.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct CaseFlows {
    std::vector<double> flows;
    const char* period;
    const char* discountRate;
    std::vector<QDate> dates;  // "Non-Periodic" only
};

// A Yearly set with one root; the set with two (-100 + 230 x - 132 x^2 = 0
// at x = 1/1.1 and 1/1.2: 10 % and 20 %); the dated example of the common
// spreadsheets' XIRR documentation (XIRR 37.34 %, XNPV at 9 % 2,086.65).
const std::vector<CaseFlows>& Cases()
{
    static const std::vector<CaseFlows> cases{
        {{-1000, 500, 500, 500}, "Yearly", "10", {}},
        {{-100, 230, -132}, "Yearly", "10", {}},
        {{-10000, 2750, 4250, 3250, 2750},
         "Non-Periodic",
         "9",
         {QDate(2008, 1, 1), QDate(2008, 3, 1), QDate(2008, 10, 30), QDate(2009, 2, 15), QDate(2009, 4, 1)}},
    };
    return cases;
}

CashFlowSet SetOf(const CaseFlows& item)
{
    CashFlowSet set;
    set.flows = item.flows;
    set.dates = item.dates;
    set.period = *InvestmentPeriodFromText(QString::fromLatin1(item.period));
    set.discountRate = QString::fromLatin1(item.discountRate);
    set.reinvestRate = QStringLiteral("10");
    return set;
}

// The case added as "Add to Summary" adds it, with the engine's measures.
void Add(GridModel& report, const CaseFlows& item)
{
    const CashFlowSet set = SetOf(item);
    ReportCaseInput input;
    input.flows = set.flows;
    for (const QDate& date : item.dates)
        input.dateTexts.push_back(FormatDate(date, u"mm/dd/yyyy"));
    input.periodText = QString::fromLatin1(item.period);
    input.discountRate = set.discountRate;
    input.reinvestRate = set.reinvestRate;
    input.results = RecalcCashFlows(set);
    ASSERT_TRUE(AddCaseToReport(report, input));
}

GridModel ReportOf(const std::vector<CaseFlows>& cases)
{
    GridModel report = EmptyReport();
    for (const CaseFlows& item : cases)
        Add(report, item);
    return report;
}

// Column col of the rows, caption -> text.
std::map<QString, QString> ColumnOf(const ReportIrrCheckRows& checks, const GridModel& rows, int col)
{
    std::map<QString, QString> column;
    for (int row = 0; row < rows.Rows(); ++row)
        column[checks.Captions()[size_t(row)]] = rows.Text(row, col);
    return column;
}

class ReportIrrCheckTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ReportIrrCheckTest, RowsShowEachCaseAsTheCheckOfItsSetDoes)
{
    const GridModel report = ReportOf(Cases());
    ASSERT_EQ(report.Cols(), 5);  // captions, two cases, a dated case with its date column
    ReportIrrCheckRows checks(std::make_shared<ReportIrrCheckCache>());
    GridModel rows;
    checks.Update(report, rows);

    // Two root rows for the case with two roots; the captions in column 0.
    const std::vector<QString> captions{"Sign Changes",         "NPV = 0 at",     "NPV = 0 at (2)",
                                        "IRR Shown Is",         "Effective Annual IRR",
                                        "Effective Annual MIRR", "Simple Payback", "XNPV (Actual/365)",
                                        "XIRR (Actual/365)"};
    EXPECT_EQ(checks.Captions(), captions);
    ASSERT_EQ(rows.Rows(), int(captions.size()));
    ASSERT_EQ(rows.Cols(), report.Cols());
    for (int row = 0; row < rows.Rows(); ++row)
        EXPECT_EQ(rows.Text(row, 0), captions[size_t(row)]);
    for (int col = 0; col < report.Cols(); ++col)
        EXPECT_EQ(rows.ColumnWidth(col), report.ColumnWidth(col)) << col;

    // Each column against the check of the set it was added from.
    const int valueCols[] = {1, 2, 3};
    for (size_t k = 0; k < Cases().size(); ++k) {
        SCOPED_TRACE(k);
        const CashFlowSet set = SetOf(Cases()[k]);
        const CashFlowResults results = RecalcCashFlows(set);
        const IrrCheck expected = CheckIrr(set, results);
        auto column = ColumnOf(checks, rows, valueCols[k]);
        EXPECT_EQ(column["Sign Changes"], QString::number(expected.signChanges));
        ASSERT_FALSE(expected.roots.empty());
        EXPECT_EQ(column["NPV = 0 at"], FormatNumber(expected.roots[0], u"0.0000%"));
        EXPECT_EQ(column["NPV = 0 at (2)"],
                  expected.roots.size() > 1 ? FormatNumber(expected.roots[1], u"0.0000%") : QString());
        EXPECT_EQ(column["Effective Annual IRR"], MeasureText(expected.irrEffective, u"0.00%"));
        EXPECT_EQ(column["Effective Annual MIRR"], MeasureText(expected.mirrEffective, u"0.00%"));
        EXPECT_EQ(column["Simple Payback"], MeasureText(expected.simplePayback, u"#,###.00").trimmed());
        EXPECT_EQ(column["IRR Shown Is"], expected.shownRoot ? QStringLiteral("root %1").arg(*expected.shownRoot + 1)
                                                             : QStringLiteral("N/A"));
    }

    // By hand: the roots of the sets with closed forms, the documented XIRR
    // example, and nothing dated for the periodic cases. The engine's IRR of
    // the two-root set is "N/A"; its effective rate takes the root nearest 10 %.
    const struct {
        int col;
        const char* caption;
        const char* text;
    } byHand[] = {
        {1, "Sign Changes", "1"},          {1, "NPV = 0 at", "23.3752%"},       {1, "Effective Annual IRR", "23.38%"},
        {1, "IRR Shown Is", "root 1"},     {1, "Simple Payback", "2.00"},       {1, "XNPV (Actual/365)", ""},
        {1, "XIRR (Actual/365)", ""},      {2, "Sign Changes", "2"},            {2, "NPV = 0 at", "10.0000%"},
        {2, "NPV = 0 at (2)", "20.0000%"}, {2, "IRR Shown Is", "N/A"},          {2, "Effective Annual IRR", "10.00%"},
        {3, "NPV = 0 at", "37.3363%"},     {3, "XNPV (Actual/365)", "2,086.65"}, {3, "XIRR (Actual/365)", "37.34%"},
    };
    for (const auto& c : byHand)
        EXPECT_EQ(ColumnOf(checks, rows, c.col)[QString::fromLatin1(c.caption)], QString::fromLatin1(c.text))
            << c.col << " " << c.caption;
    // The date column shows nothing, shaded as its case.
    for (int row = 0; row < rows.Rows(); ++row)
        EXPECT_EQ(rows.Text(row, 4), QString()) << row;
    EXPECT_EQ(rows.Cell(0, 4).background, report.Cell(ReportRow::Count, 4).background);
    EXPECT_EQ(rows.Cell(0, 3).background, report.Cell(ReportRow::Count, 3).background);
}

TEST_F(ReportIrrCheckTest, FiguresFollowTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const GridModel report = ReportOf(Cases());
    ReportIrrCheckRows checks(std::make_shared<ReportIrrCheckCache>());
    GridModel rows;
    checks.Update(report, rows);
    auto twoRoots = ColumnOf(checks, rows, 2);
    EXPECT_EQ(twoRoots["NPV = 0 at"], QStringLiteral("10,0000%"));
    EXPECT_EQ(twoRoots["NPV = 0 at (2)"], QStringLiteral("20,0000%"));
    auto dated = ColumnOf(checks, rows, 3);
    EXPECT_EQ(dated["XNPV (Actual/365)"], QStringLiteral("2.086,65"));
    EXPECT_EQ(dated["XIRR (Actual/365)"], QStringLiteral("37,34%"));
    EXPECT_EQ(ColumnOf(checks, rows, 1)["Simple Payback"], QStringLiteral("2,00"));
}

TEST_F(ReportIrrCheckTest, OnlyChangedCasesAreCheckedAgain)
{
    GridModel report = ReportOf(Cases());
    auto cache = std::make_shared<ReportIrrCheckCache>();
    ReportIrrCheckRows checks(cache);
    GridModel rows;
    checks.Update(report, rows);
    EXPECT_EQ(cache->ChecksRun(), 3);
    checks.Update(report, rows);
    EXPECT_EQ(cache->ChecksRun(), 3) << "nothing changed";

    // A flow of the first case edited: that case alone, its column alone.
    const QString twoRoots = rows.Text(1, 2);
    report.SetText(ReportRow::FirstFlow + 1, 1, QStringLiteral("600.00"));
    checks.Update(report, rows);
    EXPECT_EQ(cache->ChecksRun(), 4);
    const IrrCheck edited = CheckIrr(SetOf({{-1000, 600, 500, 500}, "Yearly", "10", {}}),
                                     RecalcCashFlows(SetOf({{-1000, 600, 500, 500}, "Yearly", "10", {}})));
    ASSERT_EQ(edited.roots.size(), 1u);
    EXPECT_EQ(rows.Text(1, 1), FormatNumber(edited.roots[0], u"0.0000%"));
    EXPECT_NE(rows.Text(1, 1), QStringLiteral("23.3752%"));
    EXPECT_EQ(rows.Text(1, 2), twoRoots);

    // Renamed or re-shaded cases, a deleted case and its neighbours moving
    // left, a second grid over a copy of the report: no case is checked again.
    report.SetText(ReportRow::Title, 2, QStringLiteral("Two roots"));
    DeleteReportCase(report, 1);
    checks.Update(report, rows);
    ReportIrrCheckRows zoom(cache);
    GridModel zoomRows;
    const GridModel copy = report;
    zoom.Update(copy, zoomRows);
    EXPECT_EQ(cache->ChecksRun(), 4);
    ASSERT_EQ(rows.Cols(), 4);
    EXPECT_EQ(rows.Text(1, 1), QStringLiteral("10.0000%"));
    EXPECT_EQ(rows.Text(1, 2), QStringLiteral("37.3363%"));
    for (int col = 0; col < rows.Cols(); ++col)
        for (int row = 0; row < rows.Rows(); ++row)
            EXPECT_EQ(zoomRows.Text(row, col), rows.Text(row, col)) << row << ", " << col;
    // One root row is left: no case has two.
    DeleteReportCase(report, 1);
    checks.Update(report, rows);
    EXPECT_EQ(rows.Rows(), 8);
    EXPECT_EQ(rows.Text(2, 0), QStringLiteral("IRR Shown Is"));
}

// Without time to spare, each Update checks one new case: a long report
// fills in over several turns, the cases not checked yet showing nothing.
TEST_F(ReportIrrCheckTest, UpdatesWithoutTimeCheckOneCaseEach)
{
    const GridModel report = ReportOf(Cases());
    auto cache = std::make_shared<ReportIrrCheckCache>();
    ReportIrrCheckRows checks(cache);
    GridModel rows;
    const std::vector<QString> firstRoots{"23.3752%", "10.0000%", "37.3363%"};
    for (int turn = 1; turn <= 3; ++turn) {
        const bool complete = checks.Update(report, rows, std::chrono::milliseconds(0));
        EXPECT_EQ(complete, turn == 3) << turn;
        EXPECT_EQ(cache->ChecksRun(), turn);
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(rows.Text(1, col), col <= turn ? firstRoots[size_t(col - 1)] : QString()) << turn << col;
    }
    EXPECT_TRUE(checks.Update(report, rows, std::chrono::milliseconds(0)));
    EXPECT_EQ(cache->ChecksRun(), 3);
}

TEST_F(ReportIrrCheckTest, CaseSetsAreReadAsLoadingTheCaseBackTakesThem)
{
    GridModel report = ReportOf(Cases());
    // Only value columns of known periods with two flows or more are cases.
    EXPECT_FALSE(ReportCaseSet(report, 0));
    EXPECT_FALSE(ReportCaseSet(report, 4)) << "a date column";
    EXPECT_FALSE(ReportCaseSet(report, 5));
    const std::optional<CashFlowSet> dated = ReportCaseSet(report, 3);
    ASSERT_TRUE(dated);
    EXPECT_EQ(dated->period, InvestmentPeriod::NonPeriodic);
    EXPECT_EQ(dated->dates, Cases()[2].dates);
    EXPECT_EQ(dated->flows, Cases()[2].flows);
    EXPECT_EQ(dated->discountRate, QStringLiteral("9.00"));

    // An empty flow cell counts 0; the count in row 2 says how many flows there are.
    report.SetText(ReportRow::FirstFlow + 1, 1, QString());
    report.SetText(ReportRow::Count, 1, QStringLiteral("3"));
    EXPECT_EQ(ReportCaseSet(report, 1)->flows, (std::vector<double>{-1000, 0, 500}));
    // An unreadable date is a missing one: XNPV and XIRR show "N/A".
    report.SetText(ReportRow::FirstFlow + 2, 4, QStringLiteral("soon"));
    EXPECT_EQ(ReportCaseSet(report, 3)->dates[2], QDate());
    ReportIrrCheckRows checks(std::make_shared<ReportIrrCheckCache>());
    GridModel rows;
    checks.Update(report, rows);
    auto column = ColumnOf(checks, rows, 3);
    EXPECT_EQ(column["XNPV (Actual/365)"], QStringLiteral("N/A"));
    EXPECT_EQ(column["XIRR (Actual/365)"], QStringLiteral("N/A"));
    // Fewer than two flows, or an unknown period: no case, no figures.
    report.SetText(ReportRow::Count, 2, QStringLiteral("1"));
    report.SetText(ReportRow::Period, 1, QStringLiteral("Daily"));
    checks.Update(report, rows);
    for (int row = 0; row < rows.Rows(); ++row) {
        EXPECT_EQ(rows.Text(row, 1), QString()) << row;
        EXPECT_EQ(rows.Text(row, 2), QString()) << row;
    }
}

}  // namespace
