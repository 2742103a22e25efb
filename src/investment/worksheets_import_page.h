#pragma once

#include <QWidget>

#include <array>

class CashFlowEntryPage;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SummaryReportPage;
struct ShellContext;

// The "Worksheets &Import" page of the investment tab: reads one cash-flow
// set from every worksheet of a workbook (xlsx, ods, xls or csv), each
// sheet laid out alike, runs each set through the entry page and adds it
// to the summary report. The workbook is read in full before the report is
// touched, so a failed or cancelled import leaves the report as it was.
class WorksheetsImportPage : public QWidget {
    Q_OBJECT
public:
    // Fills page 3 of tabInvst; the context and both pages must outlive it.
    WorksheetsImportPage(ShellContext& context, CashFlowEntryPage& entry, SummaryReportPage& report,
                         QTabWidget* tabInvst);

    // "Browse": a workbook chosen in the open dialog goes into txt(0).
    void BrowseImportFile();
    // "View": the workbook opened by the desktop's default application.
    void ViewImportFile();
    // "Import to Summary".
    void ImportCashFlowSets();

private:
    void BuildLayout();
    void ConnectControls();
    // A validation message about box; the box's text is selected and focused.
    void RejectBox(const QString& message, QLineEdit* box);

    ShellContext& context_;
    CashFlowEntryPage& entry_;
    SummaryReportPage& report_;
    QTabWidget* tabInvst_;

    // txt(0..6): path, from sheet, to sheet, rate cell, flow range, fixed rate, title cell.
    std::array<QLineEdit*, 7> txt_{};
    // Option1(0..8): row-wise, column-wise, all sheets, from sheet, fixed
    // rate, rate cell, auto number, sheet tab name, title cell.
    std::array<QRadioButton*, 9> option_{};
    QLabel* rangeExample_ = nullptr;  // lbName(7)
    QPushButton* cmdBrowse_ = nullptr;
    QPushButton* cmdView_ = nullptr;
    QPushButton* cmdImport_ = nullptr;
    bool importing_ = false;
};
