// What the user waits for, at the largest sizes the program allows: each
// case times one action on the real pages plus the repaint of the window
// that shows its result. Every case must fit in one frame (16 ms, median).

#include "ui_bench_app.h"

#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_entry_page.h"
#include "shell/main_tabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>

namespace {

constexpr int kSchedulePage = 1;  // of tabLoan
constexpr int kFlows = CashFlowEntryPage::kMaxFlowRow;

void Choose(UiBenchApp& app, const char* name, const QString& item)
{
    auto* box = app.Find<QComboBox>(name);
    const int index = box->findText(item);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Loan: 200,000 at 7.5 % monthly over `years` (30 = 360 periods, 500 = 6,000).
void TypeLoan(UiBenchApp& app, const QString& years)
{
    app.Find<QLineEdit>("txtP")->setText(QStringLiteral("200000"));
    app.Find<QLineEdit>("txtI")->setText(QStringLiteral("7.5"));
    app.Find<QLineEdit>("txtN")->setText(years);
    app.tabs.tabMain->setCurrentIndex(MainTabs::Loan);
}

void ClickCalc(UiBenchApp& app, int button)
{
    app.buttons->Button(button)->click();
}

QString YearsFor(int periods)
{
    return QString::number(periods / 12);
}

// The loan at 6,000 periods with its schedule page in front.
void ScheduleShowing(UiBenchApp& app)
{
    TypeLoan(app, YearsFor(6000));
    ClickCalc(app, 8);
    app.tabs.tabLoan->setCurrentIndex(kSchedulePage);
}

// General depreciation over 50 years by days.
void DailyDepreciation(UiBenchApp& app)
{
    app.tabs.tabMain->setCurrentIndex(MainTabs::Depreciation);
    auto* life = app.Find<QWidget>("UpDown1");
    for (int i = 0; i < 40; ++i)
        QMetaObject::invokeMethod(life, "Up");
    Choose(app, "cboMethod", QStringLiteral("Fixed-Declining Balance"));
    Choose(app, "cboMonth", QStringLiteral("3"));
    Choose(app, "cboType", QStringLiteral("Day"));
}

// 361 dated flows typed into the entry sheet: an outlay, then monthly returns.
void DatedFlows(UiBenchApp& app)
{
    app.tabs.tabMain->setCurrentIndex(MainTabs::Investment);
    Choose(app, "cmboPeriod", QStringLiteral("Non-Periodic"));
    Sheet& entry = app.sheets.value(0)->GetSheet();
    const QDate start(2002, 1, 1);
    for (int row = 1; row <= kFlows; ++row) {
        entry.EnterTyped(row, 1, row == 1 ? QStringLiteral("-100000") : QStringLiteral("1000"));
        entry.EnterTyped(row, 2, start.addMonths(row - 1).toString(QStringLiteral("MM/dd/yyyy")));
    }
    app.Find<QLineEdit>("txtDiscRate")->setText(QStringLiteral("10"));
    app.Find<QLineEdit>("txtReinvRate")->setText(QStringLiteral("8"));
}

void TakeFlows(UiBenchApp& app)
{
    app.sheets.value(0)->SelectRange({{1, 1}, {kFlows, 1}});
    app.investment->Entry().TakeSelection();
}

// Every calculator at its largest: 361 dated flows taken, 50 years of daily
// depreciation, the 6,000-period loan with its schedule in front.
void Largest(UiBenchApp& app)
{
    DatedFlows(app);
    TakeFlows(app);
    DailyDepreciation(app);
    ScheduleShowing(app);
}

// Calc on the entry form, the loan typed at that size; the first one is the
// first Calc of the process.
void BM_LoanCalc(benchmark::State& state)
{
    const int periods = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("calc" + std::to_string(periods),
                                      [periods](UiBenchApp& app) { TypeLoan(app, YearsFor(periods)); });
    TimeFrames(state, app, {}, [&] { ClickCalc(app, 8); });
}
UI_BENCHMARK(BM_LoanCalc)->Arg(360)->Arg(6000);

// Calc at 6,000 periods right after a 360-period one.
void BM_LoanCalc6000AfterShort(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("calc6000first", [](UiBenchApp& app) { TypeLoan(app, YearsFor(360)); });
    auto* term = app.Find<QLineEdit>("txtN");
    TimeFrames(
        state, app,
        [&] {
            term->setText(YearsFor(360));
            ClickCalc(app, 8);
            app.Frame();
            term->setText(YearsFor(6000));
        },
        [&] { ClickCalc(app, 8); });
}
UI_BENCHMARK(BM_LoanCalc6000AfterShort);

// 10,000 typed as additional principal in row 12 of a fresh 6,000-row
// schedule: the rows below recalculate and the schedule is cut at pay-off.
void BM_ExtraPrincipalEdit(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("extra", [](UiBenchApp& app) {
        ScheduleShowing(app);
        app.Find<QCheckBox>("chkAddPrincipal")->setChecked(true);
    });
    SheetView* view = app.sheets.value(4);
    TimeFrames(
        state, app, [&] { ClickCalc(app, 8); },
        [&] { view->model()->setData(view->model()->index(11, 8), QStringLiteral("10000"), Qt::EditRole); });
}
UI_BENCHMARK(BM_ExtraPrincipalEdit);

// The Decimal menu with every calculator at its largest and the 6,000-row
// schedule in front; alternates between 0 and 2 places.
void BM_DecimalPlaces(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("decimal", Largest);
    int places = 2;
    TimeFrames(state, app, [&] { places = places == 2 ? 0 : 2; }, [&] { app.context->setDecimalPlaces(places); });
}
UI_BENCHMARK(BM_DecimalPlaces);

// cmdBtn(8) at 6,000 rows: to the year summary (1) or back to the dates (0).
void BM_YearSummaryToggle(benchmark::State& state)
{
    const bool toYears = state.range(0) == 1;
    UiBenchApp& app = UiBenchApp::For(toYears ? "toYears" : "toDates", ScheduleShowing);
    auto* button = app.Find<QPushButton>("cmdBtn(8)");
    const QString before = toYears ? QStringLiteral("Year") : QStringLiteral("Date");
    TimeFrames(
        state, app,
        [&] {
            if (button->text() != before)
                button->click();
        },
        [&] { button->click(); });
}
UI_BENCHMARK(BM_YearSummaryToggle)->Arg(1)->Arg(0);

// A change of the main tab to tab k (from the tab before it), every
// calculator at its largest.
void BM_MainTabChange(benchmark::State& state)
{
    const int tab = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("tab" + std::to_string(tab), Largest);
    QTabWidget* tabMain = app.tabs.tabMain;
    TimeFrames(
        state, app, [&] { tabMain->setCurrentIndex((tab + tabMain->count() - 1) % tabMain->count()); },
        [&] { tabMain->setCurrentIndex(tab); });
}
UI_BENCHMARK(BM_MainTabChange)->DenseRange(0, 4);

// The first change of the main tab to tab k in a fresh window, nothing
// calculated yet; then back and forth between the Investment tab and tab k.
void BM_FirstTabSwitch(benchmark::State& state)
{
    const int tab = int(state.range(0));
    UiBenchApp& app = UiBenchApp::For("first tab" + std::to_string(tab));
    QTabWidget* tabMain = app.tabs.tabMain;
    TimeFrames(
        state, app, [&] { tabMain->setCurrentIndex(MainTabs::Investment); }, [&] { tabMain->setCurrentIndex(tab); });
}
UI_BENCHMARK(BM_FirstTabSwitch)->DenseRange(1, 4);

// Choosing "Day" in the period list over 50 years (18,252 rows) from "Month".
void BM_DepreciationChooseDay(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("choose day", [](UiBenchApp& app) {
        DailyDepreciation(app);
        Choose(app, "cboType", QStringLiteral("Month"));
    });
    TimeFrames(
        state, app, [&] { Choose(app, "cboType", QStringLiteral("Month")); },
        [&] { Choose(app, "cboType", QStringLiteral("Day")); });
}
UI_BENCHMARK(BM_DepreciationChooseDay);

// cmd(4) "Calc" with 50 years of daily depreciation (18,252 rows).
void BM_DepreciationDailyCalc(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("depreciation", DailyDepreciation);
    TimeFrames(state, app, {}, [&] { ClickCalc(app, 4); });
}
UI_BENCHMARK(BM_DepreciationDailyCalc);

// The release of the mouse over 361 marked rows of dated flows takes them.
void BM_TakeDatedFlows(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("take", DatedFlows);
    TimeFrames(
        state, app, [&] { app.sheets.value(0)->SelectRange({{1, 1}, {kFlows, 1}}); },
        [&] { app.investment->Entry().TakeSelection(); });
}
UI_BENCHMARK(BM_TakeDatedFlows);

// A key in the discount-rate box with 361 dated flows taken (10 % <-> 12 %).
void BM_DiscountRateChange(benchmark::State& state)
{
    UiBenchApp& app = UiBenchApp::For("discount", [](UiBenchApp& app) {
        DatedFlows(app);
        TakeFlows(app);
    });
    auto* rate = app.Find<QLineEdit>("txtDiscRate");
    QString next;
    TimeFrames(
        state, app,
        [&] { next = rate->text() == QStringLiteral("12") ? QStringLiteral("10") : QStringLiteral("12"); },
        [&] { rate->setText(next); });
}
UI_BENCHMARK(BM_DiscountRateChange);

}  // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, UiBenchApp::Release);
}
