#pragma once

#include "loan/loan_form_page.h"
#include "loan/loan_solver.h"
#include "loan/payment_frequency.h"
#include "shell/print_request.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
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
class LoanEntryPage : public LoanFormPage {
    Q_OBJECT
public:
    LoanEntryPage(ShellContext& context, QWidget* page);

    const LoanState& State() const { return state_; }
    LoanFieldTexts Texts() const;
    // The payment caption lbA ("Monthly Payment").
    QString PaymentCaption() const;
    // The captions and texts a printed schedule's header sums up.
    LoanSummaryTexts SummaryTexts() const;

    // The Click of cmd(8).
    void CalcLoan();

signals:
    void LoanCalculated(const LoanRun& run);

private:
    // cmdClear(1): asks, then empties the four fields and resets the state.
    void ClearFields() override;
    PageHistory::Snapshot Snapshot() override;
    void ShowPaymentFrequency(const PaymentFrequency& row) override;
    void Recalculate() override;

    void BuildControls();
    void RunCalc();
    void UnmarkFields();
    void OnFieldChanged();
    void MarkCalculated(CalculatedField field);
    // Marks the input fields whose text cannot be read and says why in the
    // status bar; true when every input was read.
    bool ShowProblems(LoanFieldProblems problems);
    QLineEdit* Field(CalculatedField field) const;
    QLabel* Caption(CalculatedField field) const;

    LoanState state_;

    QLineEdit* txtP_ = nullptr;
    QLineEdit* txtI_ = nullptr;
    QLineEdit* txtN_ = nullptr;
    QLineEdit* txtA_ = nullptr;
    QLabel* lbP_ = nullptr;
    QLabel* lbI_ = nullptr;
    QLabel* lbN_ = nullptr;
    QLabel* lbA_ = nullptr;
    QLabel* lblN0_ = nullptr;
    QList<QLabel*> lbFormula_;  // lbFormula(0..6)
    // The run the tables show, if any.
    std::optional<LoanRun> lastRun_;
};
