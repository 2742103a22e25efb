#pragma once

#include "loan/loan_solver.h"
#include "loan/payment_frequency.h"
#include "shell/page_history.h"
#include "shell/print_request.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class FormulaPanel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QUndoStack;
struct ShellContext;

// What a calculation run hands on to the tables and the schedule.
struct LoanRun {
    LoanState state;       // after the run
    LoanLabels labels;     // the texts of the labels
    bool available = true; // false when the calculated field shows "N/A"
    DateStep dateStep = DateStep::Monthly;
};

// The "&Entry Form" of the regular loan: amount, rate, term and payment, of
// which the one left over is solved. Holds the loan's state; each run that
// gets as far as the tables is announced by LoanCalculated.
class LoanEntryPage : public QWidget {
    Q_OBJECT
public:
    LoanEntryPage(ShellContext& context, QWidget* page);
    ~LoanEntryPage() override;

    const LoanState& State() const { return state_; }
    LoanFieldTexts Texts() const;
    // The term unit beside txtN ("Years", "Months", ...).
    QString TermUnit() const;
    bool TermInYears() const;
    // The payment caption lbA ("Monthly Payment").
    QString PaymentCaption() const;
    // The captions and texts a printed schedule's header sums up.
    LoanSummaryTexts SummaryTexts() const;

    // The Click of cmd(8) and the recalculation of a frequency or unit change.
    void CalcLoan();
    // cmdClear(1): asks, then empties the four fields and resets the state.
    void ClearLoanFields();
    QUndoStack* History() const { return history_->Stack(); }
    // A click on cmboPeriodLoan(0) / cboPeri2(0).
    void SetPaymentFrequency(int index);
    void SetTermUnit();
    // cmdF(0).
    void ToggleLoanFormula();

signals:
    void LoanCalculated(const LoanRun& run);

private:
    void BuildControls();
    void RunCalc();
    void ChangeFrequency(int index);
    void ChangeTermUnit();
    void UnmarkFields();
    PageHistory::Snapshot Snapshot();
    void OnFieldChanged();
    void MarkCalculated(CalculatedField field);
    // Marks the input fields whose text cannot be read and says why in the
    // status bar; true when every input was read.
    bool ShowProblems(LoanFieldProblems problems);
    void FillTermUnits();
    void ApplyTermUnitRule();
    void ReformatMoney(QLineEdit* field);
    QLineEdit* Field(CalculatedField field) const;
    QLabel* Caption(CalculatedField field) const;

    ShellContext& context_;
    LoanState state_;
    int frequency_ = 0;

    QLineEdit* txtP_ = nullptr;
    QLineEdit* txtI_ = nullptr;
    QLineEdit* txtN_ = nullptr;
    QLineEdit* txtA_ = nullptr;
    QLabel* lbP_ = nullptr;
    QLabel* lbI_ = nullptr;
    QLabel* lbN_ = nullptr;
    QLabel* lbA_ = nullptr;
    QComboBox* cmboPeriodLoan_ = nullptr;
    QComboBox* cboPeri2_ = nullptr;
    QLabel* lblN0_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdF_ = nullptr;
    std::array<QLabel*, 7> lbFormula_{};
    QLabel* imgF_ = nullptr;
    QFrame* frameF_ = nullptr;
    std::unique_ptr<FormulaPanel> formula_;
    PageHistory* history_ = nullptr;
    // The run the tables show, if any.
    std::optional<LoanRun> lastRun_;
};
