#pragma once

#include "loan/loan_chart.h"

#include <QWidget>

#include <array>

class ChartView;
class QLabel;
class QRadioButton;
class QTabWidget;
class SettingsStore;
class Sheet;
class DesktopServices;

// frmChart: the amortization of the last computed loan in three charts on
// the tabs "Cumulative" (Chart(1)), "per Payment" (Chart(3)) and "Summary"
// (Chart(2)), each with its pair of chart types. Created on first use; keeps
// its geometry in the settings store under "frmChart".
class LoanChartWindow : public QWidget {
    Q_OBJECT
public:
    LoanChartWindow(SettingsStore& settings, DesktopServices& services, QWidget* parent = nullptr);

    // The loan to draw: its schedule F1Book(4), amount P, payments a year q.
    struct Loan {
        const Sheet* schedule = nullptr;
        double amount = 0.0;
        double paymentsPerYear = 12.0;
        LoanChartTexts texts;
    };
    // Fills the three charts and their labels, then shows the window.
    void ShowLoan(const Loan& loan);

    ChartView* Chart(int index) const;  // Chart(1), Chart(2), Chart(3)

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* ChartPage(int chartIndex, const char* optionName, int first, int second, QLabel* note);
    QWidget* SummaryPage();

    SettingsStore& settings_;
    DesktopServices& services_;
    QTabWidget* tabMain_ = nullptr;
    std::array<ChartView*, 3> charts_{};  // Chart(1..3)
    QLabel* lbPayment_ = nullptr;
    QLabel* lbPayment3_ = nullptr;
    std::array<QLabel*, 3> lbTot_{};
    std::array<QLabel*, 3> lbPer_{};
};
