#pragma once

#include "common/sheet/sheet.h"
#include "loan/apr_report.h"

#include <QWidget>

class SheetView;
struct ShellContext;

// The APR "&Summary" page: the case report F1Book(11) with copy, zoom and
// "Clear All Cases".
class AprReportPage : public QWidget {
    Q_OBJECT
public:
    AprReportPage(ShellContext& context, QWidget* page);

    // cmd(20) and start-up: adds the model's case (with the boxes' flags, or
    // the report's own at start-up); says so when the report is full.
    // Returns the case number added, or 0.
    int AddAprCase(const Sheet& model, const AprCaseFlags* flags);
    // cmdClearCase.
    void ClearCases();
    // cmdBtn(12) and the popup's "Copy": rows 1..last, columns 1..last.
    void CopyReport();

    Sheet& Report() { return report_; }
    SheetView* View() const { return view_; }

signals:
    void CasesCleared();

private:
    ShellContext& context_;
    Sheet report_;
    AprCaseState state_;
    SheetView* view_ = nullptr;
};
