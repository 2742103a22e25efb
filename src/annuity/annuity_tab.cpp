/*
 * Builds the annuity tab from three pages: the shared schedule page, then the savings and
 * distributions pages that fill it. One PageHistory records snapshots that join all three pages,
 * and numbered dispatch buttons run each page's Calc and chart actions. A savings result and rate
 * are passed to the distributions page by signals. Each chart request checks the page's fields,
 * recalculates when the grid or the chart window holds the other kind of schedule, and hands the
 * grid's lines to a chart window made on first use.
 */
#include "annuity/annuity_tab.h"

#include "annuity/annuity_chart_window.h"
#include "annuity/annuity_schedule_page.h"
#include "annuity/distributions_page.h"
#include "annuity/savings_page.h"
#include "common/services/desktop_services.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QTabWidget>
#include <QUndoStack>

namespace {

// Pages of tabAnn.
constexpr int kSavingsPage = 0;
constexpr int kDistributionsPage = 1;
constexpr int kSchedulePage = 2;

// These texts are compared with the grid's title and searched for in the chart window's title to
// tell which schedule is on show.
const QString kSavings = QStringLiteral("Savings");
const QString kDistributions = QStringLiteral("Distributions");

const QString kNoSavingsChart = QStringLiteral(
    "There is no savings schedule to chart. Enter the years or the deposit on the Savings page and press Calc.");
const QString kNoPayoutChart = QStringLiteral("There is no distributions schedule to chart. Enter the present value, "
                                              "payout or years on the Distributions page and press Calc.");

}  // namespace

AnnuityTab::AnnuityTab(const MainTabs& tabs, ShellContext& context, QObject* parent)
    : QObject(parent), context_(context), tabAnn_(tabs.tabAnn)
{
    setObjectName(QStringLiteral("AnnuityTab"));
    // One history for the three pages: they share the schedule, and the
    // savings Calc carries its result to the distributions page.
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    // The schedule page is made first because both other pages take a reference to it, and to
    // history_.
    schedule_ = new AnnuitySchedulePage(context, tabAnn_->widget(kSchedulePage));
    savings_ = new SavingsPage(context, *schedule_, *history_, tabAnn_->widget(kSavingsPage));
    distributions_ = new DistributionsPage(context, *schedule_, *history_, tabAnn_->widget(kDistributionsPage));
    // The history's undo stack is handed to the shell only when the shell supplies a registration
    // hook.
    if (context.registerHistory)
        context.registerHistory(history_->Stack(), tabAnn_);

    context.buttons.Register(13, [this] { savings_->Calc(); });
    context.buttons.Register(16, [this] { distributions_->Calc(); });
    context.buttons.Register(12, [this] { SavingsChart(); });
    context.buttons.Register(15, [this] { PayoutChart(); });
    connect(schedule_, &AnnuitySchedulePage::ChartRequested, this, [this] { ScheduleChart(); });
    // The schedule page's Chart button is enabled because ChartRequested is connected just above.
    schedule_->EnableChart(true);

    // A savings result is offered as the distributions page's present value, and the savings rate
    // is copied there.
    connect(savings_, &SavingsPage::FutureValueChanged, distributions_, &DistributionsPage::OfferPresentValue);
    connect(savings_, &SavingsPage::RateChanged, distributions_, &DistributionsPage::SetRate);
}

AnnuityTab::~AnnuityTab()
{
    // The chart window is made with the tab's top window rather than this object, so it is deleted
    // here; data() is null when no window exists.
    delete chart_.data();
}

void AnnuityTab::Load()
{
    savings_->LoadDefaults();
    distributions_->LoadDefaults();
    history_->Settle();
}

QUndoStack* AnnuityTab::History() const
{
    return history_->Stack();
}

PageHistory::Snapshot AnnuityTab::Snapshot() const
{
    const PageHistory::Snapshot savings = savings_->Snapshot();
    const PageHistory::Snapshot payouts = distributions_->Snapshot();
    const AnnuitySchedulePage::Content shown = schedule_->Shown();
    // A schedule is known by what made it: its page's fields and this.
    const QString key = QStringList{savings.key, payouts.key, shown.title, shown.years,
                                    QString::number(int(shown.layout)), QString::number(shown.rows)}
                            .join(u'\x1e');
    // The lambda captures copies of both page snapshots and the shown content. The schedule is
    // restored last, so the grid ends as it was shown whatever the page restores did to it.
    return {key, [=, this] {
                savings.restore();
                payouts.restore();
                schedule_->Restore(shown);
            }};
}

AnnuityChartWindow* AnnuityTab::ChartWindow() const
{
    return chart_.data();
}

AnnuityChartWindow& AnnuityTab::Window()
{
    // The window is made on the first chart request and reused after that.
    if (!chart_)
        chart_ = new AnnuityChartWindow(context_, tabAnn_->window());
    return *chart_;
}

bool AnnuityTab::GridHasYears() const
{
    // Empty lines mean the grid shows only an empty layout, with no schedule to chart.
    return !schedule_->Lines().empty();
}

void AnnuityTab::SavingsChart()
{
    if (!savings_->HasTermOrDeposit()) {
        context_.services.Inform(kNoSavingsChart);
        return;
    }
    // The grid must hold the savings schedule: one drawn for distributions,
    // or a window showing them, calls for the savings calculation first.
    if ((chart_ && chart_->windowTitle().contains(kDistributions)) || schedule_->Title() != kSavings)
        savings_->CalcSavings();
    // The calculation can still leave the grid empty, so the check is repeated after it.
    if (!GridHasYears()) {
        context_.services.Inform(kNoSavingsChart);
        return;
    }
    ShowSavingsChart();
}

void AnnuityTab::PayoutChart()
{
    if (!distributions_->HasChartFields()) {
        context_.services.Inform(kNoPayoutChart);
        return;
    }
    // Same steps as SavingsChart with the roles swapped: recalculate distributions when the window
    // shows savings or the grid holds another schedule.
    if ((chart_ && chart_->windowTitle().contains(kSavings)) || schedule_->Title() != kDistributions)
        distributions_->CalcDistributions();
    if (!GridHasYears()) {
        context_.services.Inform(kNoPayoutChart);
        return;
    }
    ShowPayoutChart();
}

void AnnuityTab::ScheduleChart()
{
    // A chart of an empty grid would show totals of nothing.
    if (!GridHasYears()) {
        // Any title other than "Savings" is taken as a distributions schedule when choosing the
        // message.
        context_.services.Inform(schedule_->Title() != kSavings ? kNoPayoutChart : kNoSavingsChart);
        return;
    }
    if (schedule_->Title() != kSavings)
        ShowPayoutChart();
    else
        ShowSavingsChart();
}

void AnnuityTab::ShowSavingsChart()
{
    Window().ShowSavingsChart(schedule_->Lines());
}

void AnnuityTab::ShowPayoutChart()
{
    // The payout chart also takes the present value from the distributions page alongside the
    // grid's lines.
    Window().ShowPayoutChart(schedule_->Lines(), distributions_->PresentValue());
}
