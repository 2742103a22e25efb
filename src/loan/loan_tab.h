#pragma once

#include <QObject>
#include <QString>

#include <array>

class LoanEntryPage;
class LoanSchedulePage;
class LoanSensitivityPage;
class QTabWidget;
struct LoanRun;
struct MainTabs;
struct ShellContext;

// The regular loan calculator on the "Regular" page of the loan tab: builds
// the entry form, the amortization table and the three sensitivity pages,
// routes cmd(8) to the calculation, hands each run on to the tables and the
// schedule, mirrors the twin step lists, keeps the status tips of the loan
// tab strips and follows the shared decimal places. The context must outlive
// the tab.
class LoanTab : public QObject {
    Q_OBJECT
public:
    LoanTab(const MainTabs& tabs, ShellContext& context, QObject* parent = nullptr);

    // Start-up: the current money format for the sheets.
    void Load();

    LoanEntryPage& Entry() const { return *entry_; }
    LoanSchedulePage& Schedule() const { return *schedule_; }
    LoanSensitivityPage& Sensitivity(int k) const { return *sensitivity_[size_t(k)]; }

public slots:
    // sFormat changed: the schedule, the year summary, the tables and the total follow.
    void OnDecimalPlacesChanged(const QString& sFormat);

private:
    void OnLoanCalculated(const LoanRun& run);
    void OnRegularPageChanged(int index);
    void UpdateStatusTips();

    ShellContext& context_;
    QTabWidget* tabLoan0_;
    QTabWidget* tabLoan_;
    LoanEntryPage* entry_;
    LoanSchedulePage* schedule_;
    std::array<LoanSensitivityPage*, 3> sensitivity_{};
};
