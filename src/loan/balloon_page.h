#pragma once

#include "loan/balloon.h"
#include "loan/balloon_schedule.h"
#include "loan/loan_form_page.h"

#include <QList>

#include <optional>

class QLabel;
class QLineEdit;
struct ShellContext;

// The "Balloon Payment" page: amount, rate, term, payment and balloon, of
// which the term and the rate are always given and one of the other three
// is solved. Each run that gets as far as the schedule is announced by
// BalloonCalculated.
class BalloonPage : public LoanFormPage {
    Q_OBJECT
public:
    BalloonPage(ShellContext& context, QWidget* page);

    BalloonFieldTexts Texts() const;
    BalloonField CalculatedField() const { return field_; }
    float PeriodsPerYear() const { return periodsPerYear_; }

    // cmd(18) "Calc".
    void CalcBalloon();

signals:
    void BalloonCalculated(const BalloonScheduleInputs& schedule);

private:
    // cmdClear(2): asks, then empties the five fields.
    void ClearFields() override;
    PageHistory::Snapshot Snapshot() override;
    void ShowPaymentFrequency(const PaymentFrequency& row) override;
    void Recalculate() override;

    void BuildControls();
    void RunCalc();
    QLayout* BuildForm();
    void SetTexts(const BalloonFieldTexts& texts);
    void MarkCalculated();
    // What a negative solved amount, payment or balloon means; empty otherwise.
    static QString NegativeResultNote(BalloonField field, const BalloonSolution& solution);
    QLineEdit* Field(BalloonField field) const;
    QLabel* Formula(int index) const;  // lbFormula(index), 7..15

    float periodsPerYear_ = 12.0f;  // balloonPeriodsPerYear
    BalloonField field_ = BalloonField::None;  // balloonCalculatedField

    QLineEdit* txtP2_ = nullptr;
    QLineEdit* txtI2_ = nullptr;
    QLineEdit* txtN2_ = nullptr;
    QLineEdit* txtA2_ = nullptr;
    QLineEdit* txtB_ = nullptr;
    QLabel* lbA2_ = nullptr;
    QLabel* lblN4_ = nullptr;
    QLabel* lblN5_ = nullptr;
    QList<QLabel*> lbFormula_;  // lbFormula(7..15)
    // What the schedule shows, if anything.
    std::optional<BalloonScheduleInputs> lastRun_;
};
