#pragma once

#include "depreciation/depr_widgets.h"
#include "depreciation/depreciation_methods.h"
#include "shell/page_history.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class GridView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QUndoStack;
class UpDown;
struct ShellContext;

// The "&General" page of the depreciation tab: one asset depreciated by
// fixed-declining balance, double-declining balance, straight line or
// sum-of-years' digits, shown period by period in the grid fd, with the total
// and the book value of the highlighted periods.
class DeprGeneralPage : public QWidget {
    Q_OBJECT
public:
    // Fills the page widget `page` (which has a vertical layout) and places the
    // shared Calc button cmd(4) on it.
    DeprGeneralPage(ShellContext& context, QWidget* page);

    // Start-up: lists and defaults. CalcDepr runs separately.
    void LoadDefaults();

    // Rebuilds the schedule from the fields, then ShowDeprTotal, without a
    // word: start-up, the Decimal menu and the page's own lists and spinners
    // run it. Returns what kept the fields from giving a schedule.
    DeprProblem CalcDepr();
    // The Calc button cmd(4): CalcDepr, then the warning for what it refused.
    void Calc();
    // Total and book value of the highlighted rows.
    void ShowDeprTotal();

    // The shared money format changed: keeps it and shows its decimal places
    // in lbDecimal2 (no recalculation).
    void SetMoneyFormat(const QString& sFormat);
    // How the page runs the shared decimal-places command (0 to 2).
    void SetDecimalCommand(std::function<void(int)> command) { decimalCommand_ = std::move(command); }

    GridView* Grid() const { return schedule_.grid; }
    // How many times the schedule was rebuilt (lets the decimal spinner tell
    // whether the shared command already recalculated).
    int CalcCount() const { return calcCount_; }
    // The page's undo history: Calc, the lists and the life.
    QUndoStack* History() const { return history_->Stack(); }

    // What "Add to Summary" hands the summary worksheet: the depreciable basis
    // (cost minus salvage, by the number rule) and the period type.
    double Basis() const;
    // Why the cost or salvage cannot be read ("Cost of asset: ..."); empty when both can.
    QString AmountProblem() const;
    DeprPeriodType PeriodType() const;
    // The unrounded amounts of the schedule shown, period by period.
    const std::vector<double>& Amounts() const { return amounts_; }

private:
    void BuildLayout(QWidget* page);
    // The schedule of inputs (already made), or the empty one of a period type.
    void ShowSchedule(const DeprInputs& inputs, const DeprSchedule& schedule);
    void ShowNoSchedule(DeprPeriodType type);
    PageHistory::Snapshot Snapshot();
    void StepLife(int step);
    void StepDecimals(int step);
    void ReformatAmount(QLineEdit* field);
    // Row number in column 0 of the schedule: wide enough for 18,251 periods.
    int PeriodColumnWidth() const;

    ShellContext& context_;
    PageHistory* history_ = nullptr;
    std::optional<DeprInputs> shownInputs_;  // none: the empty schedule
    DeprPeriodType shownType_ = DeprPeriodType::Year;
    std::function<void(int)> decimalCommand_;
    QString sFormat_ = QStringLiteral("##,##0.00");
    int calcCount_ = 0;
    // Number shown in column 1 of each grid row (row 0: 0) and their running sums.
    std::vector<double> shown_;
    std::vector<double> runningSum_;
    std::vector<double> amounts_;

    QLineEdit* txtCost_ = nullptr;
    QLineEdit* txtSalvage_ = nullptr;
    QLabel* lbLife_ = nullptr;
    UpDown* upDown1_ = nullptr;
    QComboBox* cboType_ = nullptr;
    QComboBox* cboMethod_ = nullptr;
    QComboBox* cboMonth_ = nullptr;
    QLabel* lbDecimal2_ = nullptr;
    UpDown* upDownDeci2_ = nullptr;
    // The schedule column: caption, grid, total and book value.
    DeprSchedulePanel schedule_;
};
