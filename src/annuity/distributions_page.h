#pragma once

#include <QString>
#include <QWidget>

#include <array>

#include "annuity/annuity_widgets.h"
#include "shell/page_history.h"

class AnnuitySchedulePage;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ShellContext;

// The "&Distributions" page of the annuity tab: a present value paid out in
// equal instalments at the beginning of each period while the rest earns
// interest; either the payout for a number of years or the years a payout
// lasts is calculated, and the year-by-year payouts and balances go into the
// shared grid of the schedule page.
class DistributionsPage : public QWidget {
    Q_OBJECT
public:
    // Which field Calc fills (the index of optCalculated_dd).
    enum class Calculated { Payout = 0, Years = 1 };

    // Fills the page widget `page` (which has a vertical layout) and places
    // the shared buttons cmd(14), cmd(15) and cmd(16) on it.
    DistributionsPage(ShellContext& context, AnnuitySchedulePage& schedule, PageHistory& history, QWidget* page);

    // Start-up: empty fields, monthly payouts, the years to be calculated.
    void LoadDefaults();

    // The Click of cmd(16): CalcDistributions as a step of the page's history.
    void Calc();
    // The calculation cmd(16) and the payout period list run.
    void CalcDistributions();
    // cmdClear(4): asks, then resets the page.
    void ClearDistributions();

    Calculated CalculatedField() const;
    // The page as it stands for the tab's history (Calc, Clear and the
    // list and option changes are its steps): an undo puts back results
    // with their inputs.
    PageHistory::Snapshot Snapshot();
    // Payouts a year (payPerYear): 12, 24, 26, 52, 4 or 1.
    int PayPerYear() const { return payPerYear_; }
    // The present value txtPV_d as a number (0 when it does not convert).
    double PresentValue() const;
    // True when the present value, the payout or the years field holds a text.
    bool HasChartFields() const;

    // A future value the savings page's Calc worked out: taken as the present
    // value while txtPV_d is empty or holds what was carried before, that is
    // until the user types there.
    void OfferPresentValue(const QString& text);
    // The savings page's interest rate text, always taken.
    void SetRate(const QString& text);

private:
    void BuildControls();
    void ResetFields();
    void CalcPayoutTime();
    void CalcPayoutAmount();
    void SwitchCalculated(Calculated field);
    void UpdateCalcTip();

    ShellContext& context_;
    AnnuitySchedulePage& schedule_;
    PageHistory* history_ = nullptr;
    int payPerYear_ = 12;
    // txtEachDep_d and txtNumYears_d, in the order of Calculated.
    std::array<RememberedField, 2> results_;

    QLineEdit* txtPV_d_ = nullptr;
    QComboBox* cboDepPerYear_d_ = nullptr;
    QLineEdit* txtEachDep_d_ = nullptr;
    QLineEdit* txtInstRate_d_ = nullptr;
    QLineEdit* txtNumYears_d_ = nullptr;
    std::array<QRadioButton*, 2> optCalculated_dd_{};
    QLabel* lbNA2_ = nullptr;
    bool presentValueTyped_ = false;  // the user typed into txtPV_d since it was last empty or carried
    QPushButton* cmdClear4_ = nullptr;
};
