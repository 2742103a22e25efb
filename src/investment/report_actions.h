#pragma once

class GridModel;
class GridView;
class ReportGridPanel;

// What the zoom window does to the summary report: every command acts on
// the one report the page owns. The summary page is the one implementation;
// the zoom window knows nothing else of it.
class ReportActions {
public:
    // The page's own panel, whose IRR check rows the zoom window shares.
    virtual ReportGridPanel& Panel() const = 0;
    virtual void OpenReport() = 0;
    virtual bool SaveReport() = 0;
    virtual bool SaveReportAs() = 0;
    // The case at the current column of from, renamed, deleted or moved one
    // place left (-1) or right (+1).
    virtual void RenameColumn(ReportGridPanel& from) = 0;
    virtual void DeleteColumn(ReportGridPanel& from) = 0;
    virtual void MoveCase(ReportGridPanel& from, int step) = 0;
    virtual void DeleteAllColumns() = 0;
    // Case column col of grid back into the entry page, brought to front.
    virtual void LoadCaseColumn(const GridModel& grid, int col) = 0;
    // A chart across the cases of row row of grid.
    virtual void RequestCrossCaseChart(GridView* grid, int row) = 0;

protected:
    ~ReportActions() = default;
};
