#pragma once

#include <QObject>
#include <QString>

class DeprGeneralPage;
class DeprMacrsPage;
class QTabWidget;
struct MainTabs;
struct ShellContext;

// The depreciation calculator on its tab: builds the "&General" and "&MACRS"
// pages, registers the Calc buttons cmd(4) and cmd(5), keeps the status tip
// of the page strip, and follows the shared decimal places. The context must
// outlive the tab.
class DepreciationTab : public QObject {
    Q_OBJECT
public:
    DepreciationTab(const MainTabs& tabs, ShellContext& context, QObject* parent = nullptr);

    // Start-up: lists and defaults of both pages, then the first general and
    // MACRS calculation.
    void Load();

    DeprGeneralPage& General() const { return *general_; }
    DeprMacrsPage& Macrs() const { return *macrs_; }

public slots:
    // The shared decimal places changed (sFormat "##,##0", "##,##0.0" or
    // "##,##0.00"): both decimal labels follow, the general schedule is
    // recalculated and the MACRS display refreshed.
    void OnDecimalPlacesChanged(const QString& sFormat);

private:
    void UpdateStatusTip();
    void RunDecimalCommand(int places);

    ShellContext& context_;
    QTabWidget* tabDpr2_;
    DeprGeneralPage* general_;
    DeprMacrsPage* macrs_;
    bool loaded_ = false;
};
