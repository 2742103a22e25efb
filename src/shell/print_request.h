#pragma once

#include "common/sheet/sheet_types.h"

#include <QString>

class QTableView;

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

// A print command: the sheet or grid and what its page header needs. The
// shell sets ActiveSheet to the code (unless it is None) and opens the print
// setup window.
struct PrintRequest {
    int code = 0;                // ActiveSheetCode: LoanSchedule, AprSchedule, AprSummary have rules
                                 // of their own; any other (None included) prints area
    QTableView* view = nullptr;  // the sheet (SheetView) or grid (GridView) to print
    LoanSummaryTexts loan{};     // loan schedule: the summary of the header
    int lastCaseColumn = 1;      // APR report: currentCol, the column of the last case (1-based)
    QString name{};              // the printed document's name ("Annuity Schedule")
    CellRange area{{1, 1}, {0, 0}};  // rows and columns (model, from 1) the page prints; empty: the used range
    int labelColumns = 1;        // leading area columns that label each row (0 for a grid whose
                                 // header column holds its labels)
};
