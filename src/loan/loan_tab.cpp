/*
 * Wires the loan tab group together. It creates the entry page, the schedule page and three
 * sensitivity pages of tabLoan, plus the balloon and APR pages, registers the shell's numbered
 * buttons, and routes results between pages. A calculation run arrives through OnLoanCalculated,
 * which fills or empties the three tables and the schedule. The chart window is then built on
 * demand from the schedule and the entry page's state. Step lists are paired as twins across the
 * table pages, decimal-place changes reach every schedule and table, and status tips follow the
 * current page of both tab strips.
 */
#include "loan/loan_tab.h"

#include "common/services/desktop_services.h"
#include "common/sheet/sheet_view.h"
#include "loan/apr_entry_page.h"
#include "loan/apr_report_page.h"
#include "loan/apr_schedule_page.h"
#include "loan/balloon_page.h"
#include "loan/balloon_schedule_page.h"
#include "loan/loan_chart_window.h"
#include "loan/loan_entry_page.h"
#include "loan/loan_schedule_page.h"
#include "loan/loan_sensitivity_page.h"
#include "shell/active_sheet.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/print_request.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Pages of tabLoan.
constexpr int kEntryPage = 0;
constexpr int kSchedulePage = 1;
// Pages 2 to 4 hold the sensitivity pages in Kind order, so the page index minus 2 is the Kind.
constexpr int kFirstTablePage = 2;

}  // namespace

LoanTab::LoanTab(const MainTabs& tabs, ShellContext& context, QObject* parent)
    : QObject(parent), context_(context), tabMain_(tabs.tabMain), tabLoan0_(tabs.tabLoan0), tabLoan_(tabs.tabLoan)
{
    setObjectName(QStringLiteral("LoanTab"));
    // Each page is created inside its tab page and, in the sensitivity pages' case, inserts itself
    // into that page's layout.
    entry_ = new LoanEntryPage(context, tabLoan_->widget(kEntryPage));
    schedule_ = new LoanSchedulePage(context, tabLoan_->widget(kSchedulePage));
    for (int k = 0; k < 3; ++k)
        sensitivity_[size_t(k)] = new LoanSensitivityPage(LoanSensitivityPage::Kind(k), context,
                                                          tabLoan_->widget(kFirstTablePage + k));

    context.buttons.Register(8, [this] { entry_->CalcLoan(); });
    connect(entry_, &LoanEntryPage::LoanCalculated, this, &LoanTab::OnLoanCalculated);
    // The print button and the registered printable share this request. Both print the schedule
    // view with the entry page's summary texts, read when the lambda runs.
    const auto scheduleRequest = [this] {
        return PrintRequest{.code = ActiveSheetCode::LoanSchedule,
                            .view = schedule_->ScheduleSheetView(),
                            .loan = entry_->SummaryTexts()};
    };
    connect(schedule_, &LoanSchedulePage::PrintRequested, this, [this, scheduleRequest] {
        // printSheet is optional; without it the print button does nothing.
        if (context_.printSheet)
            context_.printSheet(scheduleRequest());
    });
    if (context.registerPrintable)
        context.registerPrintable(schedule_->ScheduleSheetView(), scheduleRequest);

    balloon_ = new BalloonPage(context, tabs.tabBalloon->widget(0));
    balloonSchedule_ = new BalloonSchedulePage(context, tabs.tabBalloon->widget(1));
    context.buttons.Register(18, [this] { balloon_->CalcBalloon(); });
    connect(balloon_, &BalloonPage::BalloonCalculated, this, [this](const BalloonScheduleInputs& inputs) {
        // The busy cursor lasts as long as the balloon schedule build.
        BusyCursor busy(context_.services);
        balloonSchedule_->Build(inputs);
    });

    apr_ = new AprEntryPage(context, tabs.tabAPR->widget(0));
    aprSchedule_ = new AprSchedulePage(apr_->Model(), context, tabs.tabAPR->widget(1));
    // The destructor deletes the APR schedule page through this member.
    aprScheduleAlive_ = aprSchedule_;
    aprReport_ = new AprReportPage(context, tabs.tabAPR->widget(2));
    context.buttons.Register(19, [this] { apr_->RecalcApr(); });
    context.buttons.Register(20, [this] { AddAprCase(); });
    // Clearing the report's cases shows case 0 on the APR entry page.
    connect(aprReport_, &AprReportPage::CasesCleared, this, [this] { apr_->ShowLastCase(0); });

    context.buttons.Register(7, [this] { ShowLoanCharts(); });
    // The chart button is looked up by object name. When it is absent, the charts open only
    // through button 7 and the Chart menu item.
    if (auto* chart = schedule_->findChild<QPushButton*>(QStringLiteral("cmdBtn(5)"))) {
        chart->setEnabled(true);
        connect(chart, &QPushButton::clicked, this, [this] { ShowLoanCharts(); });
    }
    // On the Investment tab the same item opens the cash-flow chart.
    connect(context.menus.mnuChart, &QAction::triggered, this, [this] {
        if (tabMain_->currentIndex() != MainTabs::Investment)
            ShowLoanCharts();
    });
    context.menus.mnuChart->setEnabled(true);

    // The twin step lists: a used list hands its text to its twin, which
    // keeps its table until that table is next rebuilt.
    LoanSensitivityPage& term = *sensitivity_[0];
    LoanSensitivityPage& loan = *sensitivity_[1];
    LoanSensitivityPage& rate = *sensitivity_[2];
    // Six distinct boxes form three pairs, so a used box matches at most one pair and only one
    // copy runs. setEditText does not emit activated, so the twin's table keeps its old build.
    const std::array<std::pair<QComboBox*, QComboBox*>, 3> twins{{
        {term.ColumnSteps(), loan.ColumnSteps()},  // cboIntIncr, cboIntIncr2
        {term.RowSteps(), rate.RowSteps()},        // cboLoanIncr, cboLoanIncr2
        {loan.RowSteps(), rate.ColumnSteps()},     // cboPeriIncr, cboPeriIncr2
    }};
    for (LoanSensitivityPage* page : sensitivity_)
        connect(page, &LoanSensitivityPage::StepUsed, this, [twins](QComboBox* box) {
            for (const auto& [a, b] : twins) {
                if (box == a)
                    b->setEditText(a->currentText());
                else if (box == b)
                    a->setEditText(b->currentText());
            }
        });

    connect(tabLoan_, &QTabWidget::currentChanged, this, &LoanTab::OnRegularPageChanged);
    connect(tabLoan0_, &QTabWidget::currentChanged, this, [this] { UpdateStatusTips(); });
    // Sets the tips for the pages shown at start.
    UpdateStatusTips();
}

LoanTab::~LoanTab()
{
    // The APR schedule's view reads the entry page's model to its end; the
    // tab strip deletes its pages in the order they were last shown.
    delete aprScheduleAlive_.data();
}

void LoanTab::LoadAprAnalysis()
{
    // Case 1 is added with null flags after loading.
    apr_->Load();
    // Case 1 from the initial offer keeps the report's own flag values.
    apr_->ShowLastCase(aprReport_->AddAprCase(apr_->Model(), nullptr));
}

void LoanTab::AddAprCase()
{
    // The case is the offer on screen: entries typed since the last ReCalc
    // count, and entries that cannot be read add nothing.
    if (!apr_->RecalcApr())
        return;
    const AprCaseFlags flags{apr_->Included(AprFlag::TotalCost), apr_->Included(AprFlag::Insurance)};
    // A result of zero adds nothing and leaves the shown case as it was.
    if (const int added = aprReport_->AddAprCase(apr_->Model(), &flags))
        apr_->ShowLastCase(added);
}

void LoanTab::Load()
{
    // sFormat is optional. When set, loading pushes the current format to every schedule and
    // table.
    if (context_.sFormat)
        OnDecimalPlacesChanged(context_.sFormat());
}

void LoanTab::OnDecimalPlacesChanged(const QString& sFormat)
{
    schedule_->ApplyMoneyFormat(sFormat);
    // Each sensitivity page also records the format for its next Rebuild.
    for (LoanSensitivityPage* page : sensitivity_)
        page->ApplyMoneyFormat(sFormat);
    balloonSchedule_->ApplyMoneyFormat(sFormat);
    aprSchedule_->ApplyMoneyFormat(sFormat);
}

void LoanTab::OnLoanCalculated(const LoanRun& run)
{
    BusyCursor busy(context_.services);
    // loanCharted_ gates ShowLoanCharts, and periodWord_ supplies the chart's period text.
    loanCharted_ = run.available;
    periodWord_ = run.labels.periodWord;
    if (!run.available) {
        // No loan: nothing to tabulate, and the chart finds no summary.
        for (LoanSensitivityPage* page : sensitivity_) {
            page->Empty();
            page->ResetCaptions();
        }
        schedule_->Empty();
        return;
    }
    const LoanState& state = run.state;
    const std::array<QString, 3> fixed{run.labels.fixedTerm, run.labels.fixedLoan, run.labels.fixedRate};
    // The tables use amountCopy, the P of the last run, while the schedule below uses amount.
    // periods may be fractional when the term was solved.
    LoanSensitivityPage::Loan loan{state.amountCopy, state.periods, state.ratePerPeriod, state.periodsPerYear, true};
    for (int k = 0; k < 3; ++k) {
        // Every page gets the same summary, and the caption in fixed that matches its Kind.
        sensitivity_[size_t(k)]->SetCaptions(run.labels.summary, fixed[size_t(k)], run.labels.periodWord);
        sensitivity_[size_t(k)]->SetLoan(loan);
    }
    ScheduleInputs inputs;
    inputs.amount = state.amount;
    inputs.payment = state.payment;
    inputs.ratePerPeriod = state.ratePerPeriod;
    inputs.periods = state.periods;
    inputs.dateStep = run.dateStep;
    schedule_->Build(inputs, run.labels.periodWord);
}

LoanChartWindow* LoanTab::ChartWindow() const
{
    return chartWindow_.data();
}

void LoanTab::ShowLoanCharts()
{
    // The title is reset even when no chart is shown afterward.
    if (chartWindow_)
        chartWindow_->setWindowTitle(QStringLiteral("Loan - Payments"));
    const LoanState& state = entry_->State();
    // No chart is shown without a solved loan or above kMaxLoanPeriods (6001 periods).
    if (!loanCharted_ || state.periods > kMaxLoanPeriods)
        return;
    BusyCursor busy(context_.services);
    // The window is made once, with tabLoan0_'s window as parent, and reused after that.
    if (!chartWindow_)
        chartWindow_ = new LoanChartWindow(context_.settings, context_.services, tabLoan0_->window());
    LoanChartWindow::Loan loan;
    loan.schedule = &schedule_->Schedule();
    loan.amount = state.amountCopy;
    loan.paymentsPerYear = state.periodsPerYear;
    loan.texts = {periodWord_, entry_->PaymentCaption(), entry_->Texts().payment};
    chartWindow_->ShowLoan(loan);
}

void LoanTab::OnRegularPageChanged(int index)
{
    // Bringing a table to the front is a click in its first step list.
    if (index >= kFirstTablePage && index < kFirstTablePage + 3) {
        LoanSensitivityPage* page = sensitivity_[size_t(index - kFirstTablePage)];
        page->UseStep(page->RowSteps());
    }
    UpdateStatusTips();
}

void LoanTab::UpdateStatusTips()
{
    static const char16_t* const outer[] = {u"Regular simple loan and mortgage calculator", u"Balloon payment calculator",
                                            u"Effective interest rate calculator"};
    static const char16_t* const inner[] = {
        u"Simple Fixed Interest Rate Loan Calculator (Ctrl+Shift+E)", u"Payment schedule for simple loan",
        u"Payment sensitivity on Loan Amount and Interest Rate", u"Payment sensitivity on Term Period and Interest Rate",
        u"Payment sensitivity on Loan Amount and Term Period"};
    const int page0 = tabLoan0_->currentIndex();
    // The index checks match the array sizes: 3 outer tips and 5 inner tips. Any other index
    // leaves the tip as it was.
    if (page0 >= 0 && page0 < 3)
        tabLoan0_->setStatusTip(QString::fromUtf16(outer[page0]));
    const int page = tabLoan_->currentIndex();
    if (page >= 0 && page < 5)
        tabLoan_->setStatusTip(QString::fromUtf16(inner[page]));
}
