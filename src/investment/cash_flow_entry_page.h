#pragma once

#include "investment/cash_flow_engine.h"
#include "investment/summary_report.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class CashFlowResultSheets;
class IrrCheckPanel;
class Sheet;
class SheetView;
struct ShellContext;

// The range of the entry sheet last taken for calculation. Rows are 1-based.
struct TakenFlows {
    int firstRow = 0;           // flowFirstRow; 0 until a range is taken
    int lastRow = 0;            // flowLastRow
    int count = 0;              // flowCount, lastRow - firstRow + 1
    std::vector<QDate> dates;   // flowDates: k-th flow's date (invalid: none readable), read for "Non-Periodic"
                                // whenever the range or the period type changes
    qint64 spanDays = 0;        // flowSpanDays: first to last date; 0 when any date is missing
};

// The "&Entry Form" page of the investment tab: the cash-flow entry sheet
// F1Book(0), the period list, the two rate boxes and the result sheets
// F1Book(1..3) on the strip tabInvstOut. Releasing the mouse over the entry
// sheet takes the marked rows and runs the full calculation; a rate or
// period change recalculates the taken rows, re-reading their cells.
class CashFlowEntryPage : public QWidget {
    Q_OBJECT
public:
    // Last row a taken range may reach.
    static constexpr int kMaxFlowRow = 361;

    // Fills `page` (the first page of tabInvst, which holds tabInvstOut) and
    // places the shared buttons cmd(0..3) on it. The context must outlive the page.
    CashFlowEntryPage(ShellContext& context, QWidget* page, QTabWidget* tabInvstOut);
    ~CashFlowEntryPage() override;

    // Start-up: "Yearly" with its labels, the start tip, an empty case
    // label, the display format, and A1 as the current cell.
    void Load();

    // Takes the rows selected in the entry sheet and calculates; a single
    // row, or a range reaching past row 361, is ignored.
    void TakeSelection();
    // The same for rows firstRow..lastRow of column A.
    void TakeRows(int firstRow, int lastRow);

    // "Clear All": asks, and on Yes empties the flows, both rates and the results.
    void ClearAll();

    // The Decimal menu's money format ("##,##0", "##,##0.0" or "##,##0.00")
    // for the flow column and the money results.
    void ApplyDisplayFormat(const QString& sFormat);

    // While set, a discount-rate change reruns IRR and MIRR as well (a case
    // being loaded back from the summary report).
    void SetLoadingCase(bool loading) { loadingCase_ = loading; }
    // The number of the case last added ("+3"), written by the summary report.
    void SetCaseLabel(const QString& text);

    // What "Add to Summary" takes: the taken flows and the result cells.
    ReportCaseInput ReportInput() const;
    // Writes a case read back from the summary report into the page from
    // row 1 (flows, dates, period, both rates) and calculates it in full.
    void LoadCase(const ReportCaseColumn& loaded);
    // An imported set: the discount-rate box takes discountRate (its labels
    // follow), then the flows go into column A from row 1 and are taken and
    // calculated as rows 1..n. The rest of the sheet stays as it is.
    void LoadFlowArray(const std::vector<double>& flows, const QString& discountRate);
    // The NPV pass again over the taken rows, re-read from the sheet.
    void RecalcPresentWorth();

    // The set as the engine gets it now: the taken rows re-read from column A,
    // the taken dates, the period and both rate texts.
    CashFlowSet CurrentSet() const;
    // Results of the last calculation, series included (for the charts and the report).
    const CashFlowResults& LastResults() const { return lastResults_; }
    const TakenFlows& Taken() const { return taken_; }
    InvestmentPeriod Period() const;
    QString DiscountRateText() const;
    QString ReinvestRateText() const;
    // The status tip the entry sheet shows now.
    QString EntryTip() const { return entryTip_; }

    Sheet& EntrySheet() const { return *entry_; }
    // F1Book(index), index 0..3.
    SheetView* SheetViewAt(int index) const;
    // The "IRR Check" beside the result sheets.
    IrrCheckPanel& CheckPanel() const { return *irrCheck_; }

signals:
    // Any result cell was rewritten (LastResults holds the new values).
    void ResultsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildEntrySheet();
    void BuildLayout(QWidget* page, QTabWidget* tabInvstOut);
    void ConnectControls();

    void ChoosePeriod();
    void DiscountRateChanged();
    void ReinvestRateChanged();
    void ShowEntryColumns();
    void EntryMouseReleased(QPoint pos, Qt::MouseButton button);
    // What puts the fields, the taken range and the results back as they are now.
    std::function<void()> PageState();
    void ReplaceWithCase(const ReportCaseColumn& loaded);
    // A date typed into the date column is shown back in full.
    void ShowDateInFull(int row, int col);

    // Reads the dates of the taken rows from the date column, and their span.
    void ReadDates();
    // Takes rows firstRow..lastRow (already checked) and calculates.
    void Calculate(int firstRow, int lastRow);
    // The four engine steps over set, each written to its result cells.
    void RunAllSteps(const CashFlowSet& set);
    void WriteCount();

    ShellContext& context_;
    std::unique_ptr<Sheet> entry_;
    SheetView* entryView_ = nullptr;
    std::unique_ptr<CashFlowResultSheets> results_;
    QComboBox* cmboPeriod_ = nullptr;
    QLineEdit* txtDiscRate_ = nullptr;
    QLineEdit* txtReinvRate_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QLabel* lbCase_ = nullptr;
    IrrCheckPanel* irrCheck_ = nullptr;

    TakenFlows taken_;
    CashFlowResults lastResults_;
    QString entryTip_;
    bool loadingCase_ = false;
};
