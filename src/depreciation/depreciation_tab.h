#pragma once

#include <QObject>
#include <QString>

#include <optional>

class DeprGeneralPage;
class DeprMacrsPage;
class DeprSummaryPage;
class QTabWidget;
struct MainTabs;
struct ShellContext;

// The depreciation calculator on its tab: builds the "&General", "&MACRS"
// and "&Summary" pages, registers the Calc buttons cmd(4) and cmd(5), hands
// schedules to the summary worksheet through the "Add to Summary" buttons
// cmdDpr(4) and cmdDpr(1), keeps the status tip of the page strip, and
// follows the shared decimal places. The context must outlive the tab.
class DepreciationTab : public QObject {
    Q_OBJECT
public:
    DepreciationTab(const MainTabs& tabs, ShellContext& context, QObject* parent = nullptr);

    // Start-up: lists and defaults of the pages, then the first general and
    // MACRS calculation.
    void Load();

    // cmdDpr(4): the General schedule, as yearly amounts, into the item dialog.
    void AddFromGeneral();
    // cmdDpr(1): the MACRS schedule shown as values into the item dialog.
    void AddFromMacrs();

    DeprGeneralPage& General() const { return *general_; }
    DeprMacrsPage& Macrs() const { return *macrs_; }
    DeprSummaryPage& Summary() const { return *summary_; }

public slots:
    // The shared decimal places changed (sFormat "##,##0", "##,##0.0" or
    // "##,##0.00"): both decimal labels follow, the general schedule is
    // recalculated and the MACRS display refreshed.
    void OnDecimalPlacesChanged(const QString& sFormat);

private:
    void UpdateStatusTip();
    void RunDecimalCommand(int places);
    QString MoneyFormat() const;

    ShellContext& context_;
    QTabWidget* tabDpr2_;
    DeprGeneralPage* general_;
    DeprMacrsPage* macrs_;
    DeprSummaryPage* summary_;
    // The General page's CalcCount when its cost or salvage was last typed;
    // while it has not moved on, the schedule does not show those fields.
    std::optional<int> typedAtCalc_;
    bool loaded_ = false;
};
