#pragma once

#include <QString>

class ChartModel;
class Sheet;

// The data of the loan charts (frmChart), read from the amortization
// schedule F1Book(4): column 2 the principal part of each payment, 3 its
// running sum, 4 the interest part, 5 its running sum; one row per payment.
// Every chart has two series, "Principal" and "Interest".

// per Payment: one chart row per schedule row, labelled 1, 2, ...
void FillPerPaymentChart(ChartModel& chart, const Sheet& schedule);

// Cumulative: with q payments a year and m schedule rows, when q < m one row
// per whole year (the running sums at rows q, 2q, ...; labels 1, 2, ...) and
// one more for the rows left over (the last row's sums); otherwise one row
// per payment.
void FillCumulativeChart(ChartModel& chart, const Sheet& schedule, double paymentsPerYear);

// Summary: one row "Total Payment" holding the principal and the interest.
void FillSummaryChart(ChartModel& chart, double principal, double interest);

// The texts of the loan tab the chart window repeats.
struct LoanChartTexts {
    QString periodWord;      // lblPeriUnit, "Months"
    QString paymentCaption;  // lbA, "Monthly Payment"
    QString paymentText;     // txtA, "1,398.43"
};

// The labels of the chart window for a loan of amount P whose schedule
// ends with the cumulative interest I.
struct LoanChartLabels {
    double interest = 0.0;    // I, the cumulative interest of the last row
    QString totals[3];        // lbTot(0..2): P, I, P + I as "$#,##0"
    QString shares[2];        // lbPer(0..1): P / (P + I), I / (P + I) as "0%"
    QString totalsLine;       // lbPayment: "Total Principal: $200,000  Total Interest: $303,434"
    QString paymentsLine;     // lbPayment3: "360 Months, Monthly Payment= $1,398.43"
};
LoanChartLabels ComposeLoanChartLabels(const Sheet& schedule, double amount, const LoanChartTexts& texts);
