#pragma once

#include <QString>
#include <QWidget>

#include <array>

#include "annuity/annuity_math.h"
#include "annuity/annuity_widgets.h"
#include "shell/page_history.h"

class AnnuitySchedulePage;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ShellContext;

// The "&Savings" page of the annuity tab: an opening balance and regular
// deposits, level or growing, at an annual rate; one of the deposit, the
// number of years and the future value is calculated from the others, and
// the year-by-year schedule goes into the shared grid of the schedule page.
class SavingsPage : public QWidget {
    Q_OBJECT
public:
    // Which field Calc fills (the index of optCalculated).
    enum class Calculated { Deposit = 0, Years = 1, FutureValue = 2 };

    // Fills the page widget `page` (which has a vertical layout) and places
    // the shared buttons cmd(11), cmd(12) and cmd(13) on it.
    SavingsPage(ShellContext& context, AnnuitySchedulePage& schedule, PageHistory& history, QWidget* page);

    // Start-up: empty fields, increases "0", lists on their first entry,
    // the future value to be calculated, the grid in the savings layout.
    void LoadDefaults();

    // The Click of the three lists (and of cmd(13) through Calc).
    void CalcSavings();
    // The Click of cmd(13): CalcSavings, then a calculated future value goes
    // on to the distributions page.
    void Calc();
    // cmdClear(3): asks, then resets every field and list.
    void ClearSavings();

    Calculated CalculatedField() const;
    // The page as it stands for the tab's history (Calc, Clear and the
    // list and option changes are its steps): an undo puts back results
    // with their inputs.
    PageHistory::Snapshot Snapshot();
    // True when the years or the deposit field holds a text.
    bool HasTermOrDeposit() const;
    // Deposits a year (depPerYear): 12, 24, 26, 52, 4 or 1.
    int DepPerYear() const { return depPerYear_; }

    // The note under the fields: why the years are N/A, or that the target
    // is already reached; empty when there is none.
    QString YearsNote() const;

signals:
    // Calc computed this future value.
    void FutureValueChanged(const QString& text);
    // txtInstRate changed (every keystroke).
    void RateChanged(const QString& text);

private:
    void BuildControls();
    void OnDepositType();
    // The increase row for the deposit type chosen.
    void ShowDepositType();
    void ResetFields();
    std::array<QLineEdit*, 7> Fields() const;
    // Level deposits: the increase row goes away.
    void HideIncrease();
    void OnDepositPeriod();
    void OnCalculatedToggled(Calculated field);
    void SwitchCalculated(Calculated field);
    void SetDepositType(int index);
    // The schedule with increases per deposit or once a year, and the
    // future value when that is the calculated field.
    void ShowSchedule(bool increasePerYear);
    // A calculated field whose value cannot be found: "N/A" once anything was
    // typed, so that no earlier result stays standing.
    void ShowUnavailable(QLineEdit* field);
    bool AnyInput(const QLineEdit* calculated) const;
    // Marks the inputs of a calculation of field whose text cannot be read;
    // with any, empties the result and the schedule and returns false.
    bool InputsReadable(Calculated field);
    // Computes field from inputs that were all read.
    void Calculate(Calculated field);
    void UpdateCalcTip();
    // The years to the future value, with the note that explains an N/A.
    void ShowYearsToTarget(double FV, double i, double P, double A, DepositTiming timing);

    ShellContext& context_;
    AnnuitySchedulePage& schedule_;
    PageHistory* history_ = nullptr;
    int depPerYear_ = 12;
    double incRate_ = 0.0;
    double incAmount_ = 0.0;
    // txtEachDep, txtNumYears and txtFV, in the order of Calculated.
    std::array<RememberedField, 3> results_;
    bool clearing_ = false;

    QLineEdit* txtPV_ = nullptr;
    QComboBox* cboDepositType_ = nullptr;
    QLabel* lblIncreaseType_ = nullptr;
    QLineEdit* txtIncreaseRate_ = nullptr;
    QLabel* lblPercent_ = nullptr;
    QLineEdit* txtIncreaseAmount_ = nullptr;
    QWidget* increaseFields_ = nullptr;
    QGroupBox* fmIncreaseType_ = nullptr;
    std::array<QRadioButton*, 2> optIncrease_{};
    QComboBox* cboDepPerYear_ = nullptr;
    QLineEdit* txtEachDep_ = nullptr;
    QLineEdit* txtInstRate_ = nullptr;
    QLineEdit* txtNumYears_ = nullptr;
    QLineEdit* txtFV_ = nullptr;
    QComboBox* cboBegEndPeriod_ = nullptr;
    std::array<QRadioButton*, 3> optCalculated_{};
    QButtonGroup* calculatedGroup_ = nullptr;
    QPushButton* cmdClear3_ = nullptr;
    QLabel* lbNA1_ = nullptr;
};
