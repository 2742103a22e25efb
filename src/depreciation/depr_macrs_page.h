#pragma once

#include "depreciation/depr_widgets.h"
#include "shell/page_history.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class GridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QUndoStack;
class UpDown;
struct ShellContext;

// The "&MACRS" page of the depreciation tab: the yearly MACRS rates of one
// asset "By Class" (the ten property classes) or "By Depr Method" (any
// recovery period with a chosen method), shown as percentages of the cost
// or as amounts in the grid fd2(0), with the total and the book value of the
// highlighted years.
class DeprMacrsPage : public QWidget {
    Q_OBJECT
public:
    // Fills the page widget `page`, which already holds the inner tab strip
    // tabByClass, and places the shared Calc button cmd(5) on it.
    DeprMacrsPage(ShellContext& context, QWidget* page, QTabWidget* tabByClass);

    // Start-up: lists and defaults, with the Click handling of each default.
    void LoadDefaults();

    // Computes the rates of the chosen class or method, then shows them.
    void CalcMACRS();
    // Fills the grid from the rates in the current display mode.
    void ShowMACRS();
    // Total and book value of the highlighted years.
    void ShowMACRSTotal();
    // The percentage pattern from the decimals label (0 to 4 places).
    void SetPctFormat();
    // The Calc button: show values, then CalcMACRS.
    void CalcMACRSValue();
    // What a click on "Percentage" or "Value" does: redisplay, decimals label, totals.
    void DisplayModeClick();

    // The shared money format changed: keeps it and shows its decimal places
    // in lbDecimal (no redisplay).
    void SetMoneyFormat(const QString& sFormat);
    void SetDecimalCommand(std::function<void(int)> command) { decimalCommand_ = std::move(command); }

    GridView* Grid() const { return schedule_.grid; }
    // Stored rates of years 1 onward (ten decimals).
    const std::vector<double>& Rates() const { return rates_; }
    QString PctFormat() const { return sPctFormat_; }

    // What "Add to Summary" hands the summary worksheet: the cost, by the
    // number rule; ShowValues selects "Value" so that the grid shows amounts.
    double Cost() const;
    // Why the typed cost cannot be read ("Cost of asset: ..."); empty when it can.
    QString CostProblem() const;
    void ShowValues();
    // The page's undo history: Calc, the lists, the display and its places.
    QUndoStack* History() const { return history_->Stack(); }

private:
    void BuildLayout(QWidget* page);
    std::array<QComboBox*, 7> Lists() const;
    PageHistory::Snapshot Snapshot();
    QWidget* BuildByClass();
    QWidget* BuildByMethod();
    void ClassClick();
    void ConventionClick(QComboBox* convention, QComboBox* service, QLabel* serviceLabel);
    void Method2Click();
    void StepDecimals(int step);
    bool ValueMode() const;
    int PeriodColumnWidth() const;
    // Cost for the Value display; nothing when it cannot be shown (negative).
    std::optional<double> DisplayCost() const;

    ShellContext& context_;
    QTabWidget* tabByClass_;
    PageHistory* history_ = nullptr;
    std::function<void(int)> decimalCommand_;
    QString sFormat_ = QStringLiteral("##,##0.00");
    QString sPctFormat_ = QStringLiteral("0.00%");
    std::vector<double> rates_;

    QComboBox* cboClass_ = nullptr;
    QComboBox* cboConvention_ = nullptr;
    QComboBox* cboService_ = nullptr;
    QLabel* lbDepr10_ = nullptr;
    QLabel* lbMethod_ = nullptr;
    QComboBox* cboRecovery_ = nullptr;
    QComboBox* cboMethod2_ = nullptr;
    QComboBox* cboConvention2_ = nullptr;
    QComboBox* cboService2_ = nullptr;
    QLabel* lbDepr18_ = nullptr;
    QLineEdit* txtCost2_ = nullptr;
    QRadioButton* optPercentage_ = nullptr;
    QRadioButton* optValue_ = nullptr;
    QLabel* lbDecimal_ = nullptr;
    UpDown* upDownDeci_ = nullptr;
    // The schedule column: caption, grid, total and book value.
    DeprSchedulePanel schedule_;
};
