#pragma once

#include <QString>

class SheetView;

// The loan a printed schedule's header sums up: captions and texts of the
// loan entry form as they stand.
struct LoanSummaryTexts {
    QString amountCaption;   // lbP, "Amount of Loan"
    QString amount;          // txtP, "200,000.00"
    QString termCaption;     // lblN(0), "360  Months"
    QString rateCaption;     // lbI, "Annual Interest Rate"
    QString rate;            // txtI, "7.5"
    QString paymentCaption;  // lbA, "Monthly Payment"
    QString payment;         // txtA, "1,398.43"
};

// A print command of a calculator: the sheet and what its page header needs.
// The shell sets ActiveSheet to the code and opens the print setup window.
struct PrintRequest {
    int code = 0;               // ActiveSheetCode::LoanSchedule, AprSchedule or AprSummary
    SheetView* view = nullptr;  // the sheet to print
    LoanSummaryTexts loan;      // loan schedule: the summary of the header
    int lastCaseColumn = 1;     // APR report: currentCol, the column of the last case (1-based)
};
