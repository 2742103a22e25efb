#pragma once

#include <QObject>
#include <QPointer>

#include "shell/page_history.h"

class AnnuityChartWindow;
class AnnuitySchedulePage;
class DistributionsPage;
class SavingsPage;
class QTabWidget;
class QUndoStack;
struct MainTabs;
struct ShellContext;

// The annuity calculator on its tab: builds the "&Savings", "&Distributions"
// and "S&chedule" pages, places and routes cmd(11) to cmd(16), carries the
// savings page's future value and rate over to the distributions page, and
// opens the charts. The context must outlive the tab.
class AnnuityTab : public QObject {
    Q_OBJECT
public:
    AnnuityTab(const MainTabs& tabs, ShellContext& context, QObject* parent = nullptr);
    // Closes the chart window with the tab: it uses the context.
    ~AnnuityTab() override;

    // Start-up: the fields, lists and schedule grid of both pages.
    void Load();

    SavingsPage& Savings() const { return *savings_; }
    DistributionsPage& Distributions() const { return *distributions_; }
    AnnuitySchedulePage& Schedule() const { return *schedule_; }
    // The tab's undo history: Calc, Clear and the list and option changes
    // of both pages, each with the schedule it showed.
    QUndoStack* History() const;
    // frmChartAn once a chart was asked for, else nullptr.
    AnnuityChartWindow* ChartWindow() const;

    // cmd(12): the savings chart, after the savings calculation when the
    // grid or the window holds distributions. Only once the savings page has
    // years or a deposit and the schedule has years; otherwise a message
    // says there is nothing to chart.
    void SavingsChart();
    // cmd(15): the same for distributions, once their page has a present
    // value, a payout or years.
    void PayoutChart();
    // cmdBtn(4): the chart of whatever the grid holds, or the message when
    // it holds no years.
    void ScheduleChart();

private:
    PageHistory::Snapshot Snapshot() const;
    AnnuityChartWindow& Window();
    bool GridHasYears() const;
    void ShowSavingsChart();
    void ShowPayoutChart();

    ShellContext& context_;
    QTabWidget* tabAnn_;
    PageHistory* history_;
    AnnuitySchedulePage* schedule_;
    SavingsPage* savings_;
    DistributionsPage* distributions_;
    QPointer<AnnuityChartWindow> chart_;
};
