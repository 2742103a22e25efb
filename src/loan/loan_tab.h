#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class AprEntryPage;
class AprReportPage;
class AprSchedulePage;
class BalloonPage;
class BalloonSchedulePage;
class LoanChartWindow;
class LoanEntryPage;
class LoanSchedulePage;
class LoanSensitivityPage;
class QTabWidget;
struct LoanRun;
struct MainTabs;
struct ShellContext;

// The loan calculators: on the "Regular" page the entry form, the
// amortization table and the three sensitivity pages (cmd(8)), with the twin
// step lists mirrored; on the "Balloon" page the balloon loan and its
// schedule (cmd(18)); on the "APR" page the offer's model, its schedule and
// the case report (cmd(19), cmd(20)); the loan charts (cmd(7)). Hands each run on to its tables and schedule, keeps
// the status tips of the loan tab strips and follows the shared decimal
// places. The context must outlive the tab.
class LoanTab : public QObject {
    Q_OBJECT
public:
    LoanTab(const MainTabs& tabs, ShellContext& context, QObject* parent = nullptr);
    ~LoanTab() override;

    // Start-up, before the decimal places: the APR model's entries and
    // outputs, and Case 1 of its report.
    void LoadAprAnalysis();
    // Start-up: the current money format for the sheets.
    void Load();

    LoanEntryPage& Entry() const { return *entry_; }
    LoanSchedulePage& Schedule() const { return *schedule_; }
    LoanSensitivityPage& Sensitivity(int k) const { return *sensitivity_[size_t(k)]; }
    BalloonPage& Balloon() const { return *balloon_; }
    BalloonSchedulePage& BalloonSchedule() const { return *balloonSchedule_; }
    AprEntryPage& Apr() const { return *apr_; }
    AprSchedulePage& AprSchedule() const { return *aprSchedule_; }
    AprReportPage& AprReport() const { return *aprReport_; }
    // frmChart once it was opened.
    LoanChartWindow* ChartWindow() const;

    // cmd(7), cmdBtn(5) and View "&Chart" off the Investment tab: the charts
    // of the last computed loan; nothing while there is none or the last
    // run exceeded the largest schedule.
    void ShowLoanCharts();

public slots:
    // sFormat changed: the schedule, the year summary, the tables and the total follow.
    void OnDecimalPlacesChanged(const QString& sFormat);

private:
    void OnLoanCalculated(const LoanRun& run);
    void AddAprCase();
    void OnRegularPageChanged(int index);
    void UpdateStatusTips();

    ShellContext& context_;
    QTabWidget* tabMain_;
    QTabWidget* tabLoan0_;
    QTabWidget* tabLoan_;
    LoanEntryPage* entry_;
    LoanSchedulePage* schedule_;
    std::array<LoanSensitivityPage*, 3> sensitivity_{};
    BalloonPage* balloon_;
    BalloonSchedulePage* balloonSchedule_;
    AprEntryPage* apr_;
    AprSchedulePage* aprSchedule_;  // shows apr_'s model
    QPointer<QObject> aprScheduleAlive_;
    AprReportPage* aprReport_;
    QPointer<LoanChartWindow> chartWindow_;
    bool loanCharted_ = false;  // the last run built a schedule with a loan
    QString periodWord_;        // of the last run
};
