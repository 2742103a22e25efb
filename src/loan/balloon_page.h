#pragma once

#include "loan/balloon.h"
#include "loan/balloon_schedule.h"
#include "shell/page_history.h"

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

// The "Balloon Payment" page: amount, rate, term, payment and balloon, of
// which the term and the rate are always given and one of the other three
// is solved. Each run that gets as far as the schedule is announced by
// BalloonCalculated.
class BalloonPage : public QWidget {
    Q_OBJECT
public:
    BalloonPage(ShellContext& context, QWidget* page);
    ~BalloonPage() override;

    BalloonFieldTexts Texts() const;
    BalloonField CalculatedField() const { return field_; }
    float PeriodsPerYear() const { return periodsPerYear_; }
    QString TermUnit() const;
    bool TermInYears() const;

    QUndoStack* History() const { return history_->Stack(); }
    // cmd(18) "Calc", and the recalculation of a frequency or unit change.
    void CalcBalloon();
    // cmdClear(2): asks, then empties the five fields.
    void ClearBalloonFields();
    // A click on cmboPeriodLoan(1) / cboPeri2(1).
    void SetPaymentFrequency(int index);
    void SetTermUnit();
    // cmdF(1).
    void ToggleBalloonFormula();

signals:
    void BalloonCalculated(const BalloonScheduleInputs& schedule);

private:
    void BuildControls();
    void RunCalc();
    void ShowFrequency(int index);
    PageHistory::Snapshot Snapshot();
    QLayout* BuildForm();
    QWidget* BuildFormulaPanel();
    void FillTermUnits();
    void ApplyTermUnitRule();
    void SetTexts(const BalloonFieldTexts& texts);
    void MarkCalculated();
    // What a negative solved amount, payment or balloon means; empty otherwise.
    static QString NegativeResultNote(BalloonField field, const BalloonSolution& solution);
    QLineEdit* Field(BalloonField field) const;
    QLabel* Formula(int index) const;  // lbFormula(index), 7..15

    ShellContext& context_;
    float periodsPerYear_ = 12.0f;  // balloonPeriodsPerYear
    BalloonField field_ = BalloonField::None;  // balloonCalculatedField
    int frequency_ = 0;

    QLineEdit* txtP2_ = nullptr;
    QLineEdit* txtI2_ = nullptr;
    QLineEdit* txtN2_ = nullptr;
    QLineEdit* txtA2_ = nullptr;
    QLineEdit* txtB_ = nullptr;
    QLabel* lbA2_ = nullptr;
    QComboBox* cmboPeriodLoan_ = nullptr;
    QComboBox* cboPeri2_ = nullptr;
    QLabel* lblN4_ = nullptr;
    QLabel* lblN5_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdF_ = nullptr;
    std::array<QLabel*, 9> lbFormula_{};  // lbFormula(7..15)
    QLabel* imgF_ = nullptr;
    QFrame* frameF_ = nullptr;
    PageHistory* history_ = nullptr;
    // What the schedule shows, if anything.
    std::optional<BalloonScheduleInputs> lastRun_;
    std::unique_ptr<FormulaPanel> formula_;
};
