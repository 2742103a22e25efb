#pragma once

#include "annuity/annuity_schedule.h"

#include <QWidget>

#include <array>

class ChartView;
class QLabel;
class QMenu;
class QRadioButton;
class QTabWidget;
struct AnnuityChartSummary;
struct ShellContext;

// frmChartAn: the schedule of the annuity tab as charts on two pages:
// "Schedule" (Chart(1), year by year, with the one-line summary lbPayment)
// and "Summary" (Chart(2), the split of the final amount, with its three
// amounts). Savings chart total deposits against the account's value,
// distributions the remaining balance. Each call refills it; its position
// and size live in the settings sub-key "frmChartAn".
class AnnuityChartWindow : public QWidget {
    Q_OBJECT
public:
    AnnuityChartWindow(ShellContext& context, QWidget* parent);

    // ShowSavingsChart: the charts of a savings schedule, then the window.
    void ShowSavingsChart(const ScheduleLines& lines);
    // ShowPayoutChart: the charts of a distributions schedule for the
    // present value, then the window.
    void ShowPayoutChart(const ScheduleLines& lines, double presentValue);

    // Chart(index), index 1 or 2.
    ChartView* Chart(int index) const { return charts_[size_t(index - 1)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowSummary(const AnnuityChartSummary& summary);
    void ShowWindow();

    ShellContext& context_;
    QTabWidget* tabMain_ = nullptr;
    std::array<ChartView*, 2> charts_{};
    QLabel* lbPayment_ = nullptr;
    std::array<QLabel*, 3> label1_{};
    std::array<QLabel*, 3> lbTot_{};
    std::array<QLabel*, 3> lbPer_{};
    QMenu* editMenu_ = nullptr;
    int rightClicked_ = 1;  // the chart the context menu copies
    bool placed_ = false;
};
