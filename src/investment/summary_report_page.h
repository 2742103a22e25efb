#pragma once

#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "investment/report_actions.h"
#include "investment/report_zoom_window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CashFlowEntryPage;
class QPushButton;
class QTabWidget;
class ReportGridPanel;
struct ShellContext;

// The "&Summary Report" page of the investment tab: the report grid fa,
// "Zoom" (cmdZoom(0)) with the resizable window frmZoom, the "Row" / "Col"
// options and the menu mnuEdit2 (copy, open, save, rename, delete, load a
// case back, chart). AddToSummary appends the entry page's current set. The
// report file in use is currentCFFilePath (the template Reports/Report.twg
// until an Open or Save As); its file name goes to the window caption, with
// an asterisk while the report has changes that are not saved. The zoom
// window shows this same report: whatever it does acts on the page's grid,
// and the window follows every change.
class SummaryReportPage : public QWidget, public ReportActions {
    Q_OBJECT
public:
    // Fills page 1 of tabInvst; the context and the entry page must outlive it.
    SummaryReportPage(ShellContext& context, CashFlowEntryPage& entry, QTabWidget* tabInvst);
    ~SummaryReportPage() override;

    // Start-up: the report template into the grid (a message when it is
    // missing, damaged or cut), "Col" on, the last column highlighted.
    void Load();

    // "Add to Summary" (cmd(2)): the entry page's set as a new case; false
    // (after the limit message) when the report is full.
    bool AddToSummary();
    // "Zoom": the zoom window shown with the report.
    void ZoomReport();
    // The menu's file commands. Open asks about unsaved changes first; Save
    // acts as Save As while the file in use was refused or cut when read.
    // Both saves say whether the report was written.
    void OpenReport() override;
    bool SaveReport() override;
    bool SaveReportAs() override;
    // Loads case column col of grid (this page's or the zoom window's) back
    // into the entry page and brings the entry page to front.
    void LoadCaseColumn(const GridModel& grid, int col) override;

    // The case at the current column of from (this page's panel or the zoom
    // window's): renamed, deleted or moved one case left (-1) or right (+1).
    void RenameColumn(ReportGridPanel& from) override;
    void DeleteColumn(ReportGridPanel& from) override;
    void MoveCase(ReportGridPanel& from, int step) override;
    // "Delete All Columns": asks about unsaved changes, then keeps column 0 only.
    void DeleteAllColumns() override;
    // Keeps column 0 only, without asking (for a caller that asked already).
    void ClearCases();
    // Gives case column col the title, cut to what a cell holds; true when it was cut.
    bool SetCaseTitle(int col, const QString& title);

    // While the report has unsaved changes, asks Save / Discard / Cancel;
    // true when the report may be discarded.
    bool MayDiscardReport();
    // True while the report differs from its file: an undo back to the
    // saved state makes it unmodified again.
    bool IsModified() const;

    // Runs action (adds, titles, a clear) as one step of the report's
    // history called name, as an import that replaces the cases does.
    void RecordStep(const QString& name, const std::function<void()>& action);
    GridUndo& History() const { return *history_; }

    ReportGridPanel& Panel() const override { return *panel_; }
    void RequestCrossCaseChart(GridView* grid, int row) override { emit CrossCaseChartRequested(grid, row); }
    ReportZoomWindow* Zoom() const { return zoom_; }
    QString CurrentFilePath() const { return currentCFFilePath_; }
    // Column of the case last added (1 at start).
    int ReportCols() const { return reportCols_; }

    // Holds back the zoom window while many cases are added; it follows
    // once when the hold ends.
    class ZoomHold {
    public:
        explicit ZoomHold(SummaryReportPage& page) : page_(page) { ++page_.zoomHolds_; }
        ~ZoomHold()
        {
            if (--page_.zoomHolds_ == 0)
                page_.SyncZoom();
        }
        ZoomHold(const ZoomHold&) = delete;
        ZoomHold& operator=(const ZoomHold&) = delete;

    private:
        SummaryReportPage& page_;
    };

signals:
    // The chart item or a double click asked for a chart.
    void CrossCaseChartRequested(GridView* grid, int row);
    void CashFlowChartRequested();

private:
    // After every edit of the report: the mark, the caption, the zoom window.
    void ReportEdited();
    // What goes back with the report on undo: the column last added and
    // the columns highlighted here and in the zoom window.
    std::function<void()> ViewState();
    void SetFileState(const QString& path);
    void UpdateCaption();
    void SyncZoom();
    void AfterColumnsChanged();
    QString DocumentName() const;

    ShellContext& context_;
    CashFlowEntryPage& entry_;
    QTabWidget* tabInvst_;
    ReportGridPanel* panel_ = nullptr;
    QPushButton* cmdZoom_ = nullptr;
    QPointer<ReportZoomWindow> zoom_;
    QString currentCFFilePath_;
    int reportCols_ = 1;
    // The caption names the file once it was opened or saved, or the report changed.
    bool fileNamed_ = false;
    GridUndo* history_ = nullptr;
    // The file in use was refused or cut when read: Save must not replace it unasked.
    bool fileNotWhole_ = false;
    int zoomHolds_ = 0;
};
