#pragma once

#include "investment/cash_flow_engine.h"

#include <QWidget>

#include <array>
#include <optional>

class CashFlowEntryPage;
class ChartView;
class QLabel;
class QRadioButton;
class QTabWidget;
struct ShellContext;

// frmChartCF ("DCFROR"): the set on the entry page in four charts on
// tabs: "Cash Flows" (Chart(1)), "Cumulative DCF" (Chart(2), with the
// payback in lbPayback), "Benefit-Cost" (Chart(3), with lbBC) and "NPV"
// (Chart(4), the NPV profile: NPV against the rate through every root).
// Refilled after every calculation of the entry page, shown or not; the
// profile, which needs every root, when the window shows. Its position and
// size live in the settings sub-key "frmChartCF".
class CashFlowChartWindow : public QWidget {
    Q_OBJECT
public:
    CashFlowChartWindow(ShellContext& context, CashFlowEntryPage& entry, QWidget* parent);

    // The charts and labels from the entry page's last results.
    void Refill();
    // Places the window from the settings store and shows it.
    void ShowWindow();

    // Chart(index), index 1..4.
    ChartView* Chart(int index) const { return charts_[size_t(index - 1)]; }

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RefillProfile();

    ShellContext& context_;
    CashFlowEntryPage& entry_;
    QTabWidget* tabs_ = nullptr;
    std::array<ChartView*, 4> charts_{};
    QLabel* lbPayback_ = nullptr;
    QLabel* lbBC_ = nullptr;
    bool placed_ = false;
    bool profileStale_ = true;
    std::optional<CashFlowSet> profiledSet_;  // the set the profile shows; it does not move with the rates
};
