#pragma once

#include "common/grid/grid_view.h"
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
// until an Open or Save As); its file name goes to the window caption.
class SummaryReportPage : public QWidget {
    Q_OBJECT
public:
    // Fills page 1 of tabInvst; the context and the entry page must outlive it.
    SummaryReportPage(ShellContext& context, CashFlowEntryPage& entry, QTabWidget* tabInvst);
    ~SummaryReportPage() override;

    // Start-up: the report template into the grid (a message when it is
    // missing or damaged), "Col" on, the last column highlighted.
    void Load();

    // "Add to Summary" (cmd(2)): the entry page's set as a new case; false
    // (after the limit message) when the report is full.
    bool AddToSummary();
    // "Zoom": the report copied into the zoom window, which is shown.
    void ZoomReport();
    // The menu's file commands.
    void OpenReport();
    void SaveReport();
    void SaveReportAs();
    // Loads case column col of grid (this page's or the zoom window's) back
    // into the entry page and brings the entry page to front.
    void LoadCaseColumn(const GridModel& grid, int col);

    // Rename, delete and delete-all from the zoom window: both grids.
    void RenameColumn(ReportGridPanel& from);
    void DeleteColumn(ReportGridPanel& from);
    void DeleteAllColumns(ReportGridPanel& from);

    ReportGridPanel& Panel() const { return *panel_; }
    ReportZoomWindow* Zoom() const { return zoom_; }
    QString CurrentFilePath() const { return currentCFFilePath_; }
    // Column of the case last added (1 at start).
    int ReportCols() const { return reportCols_; }

signals:
    // The chart item or a double click asked for a chart.
    void CrossCaseChartRequested(GridView* grid, int row);
    void CashFlowChartRequested();

private:
    void AfterColumnsChanged();

    ShellContext& context_;
    CashFlowEntryPage& entry_;
    QTabWidget* tabInvst_;
    ReportGridPanel* panel_ = nullptr;
    QPushButton* cmdZoom_ = nullptr;
    QPointer<ReportZoomWindow> zoom_;
    QString currentCFFilePath_;
    int reportCols_ = 1;
};
