#pragma once

#include <QObject>

class AnnuitySchedulePage;
class DistributionsPage;
class SavingsPage;
class QTabWidget;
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

    // Start-up: the fields, lists and schedule grid of both pages.
    void Load();

    SavingsPage& Savings() const { return *savings_; }
    DistributionsPage& Distributions() const { return *distributions_; }
    AnnuitySchedulePage& Schedule() const { return *schedule_; }

private:
    ShellContext& context_;
    QTabWidget* tabAnn_;
    AnnuitySchedulePage* schedule_;
    SavingsPage* savings_;
    DistributionsPage* distributions_;
};
