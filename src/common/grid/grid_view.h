#pragma once

#include "common/focus/focus_table_view.h"
#include "common/grid/grid_model.h"


#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAbstractButton;
class QMenu;
class GridItemModel;

// How the user highlights cells of a GridView.
enum class GridSelection {
    Free,      // one rectangle of cells
    ByRow,     // a run of whole rows
    ByColumn,  // a run of whole columns
    RowList,   // any set of whole rows, adjacent or not (Ctrl and Shift clicks)
};

// A data grid on screen: a QTableView over the GridModel it owns.
//
// The first fixed row is drawn as the column header and the first fixed
// column as the row header, so both stay in view while scrolling; cell (0, 0)
// is drawn in the corner. Further fixed rows and columns show as grey cells
// that cannot be highlighted. Every row and column number here is the grid's
// own (from 0, fixed ones included). The view asks the grid for each cell
// only when it paints it, so a grid of many thousand rows stays responsive.
// Tab and Shift+Tab leave the grid; the arrows move inside.
class GridView : public FocusTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridModel& Grid() { return grid_; }
    const GridModel& Grid() const { return grid_; }

    void SetSelectMode(GridSelection mode);
    GridSelection SelectMode() const { return mode_; }

    // Rows that hold a highlighted cell, ascending; fixed rows never.
    std::vector<int> HighlightedRows() const;
    // Highlights exactly these whole rows; fixed rows and rows outside are skipped.
    void SelectRows(std::span<const int> rows);
    // Highlights exactly the cells of range that are not fixed.
    void SelectRange(const GridRange& range);

    // Clipboard text of the highlight: the rows and columns that hold a
    // highlighted cell and are not hidden, in grid order; cells separated by
    // tabs, rows by rowSeparator, nothing after the last row.
    QString SelectionClipText(QStringView rowSeparator = u"\r") const;

    // Cells the user may edit in place (double click or F2), or tick when
    // they hold a check box (such a cell is not typed into); no cell by default.
    void SetEditRule(std::function<bool(int row, int col)> rule);
    // Runs each edit the user makes in place as one step of the document's
    // history: record(name, edit) must call edit once.
    using StepRecorder = std::function<void(const QString& name, const std::function<void()>& edit)>;
    void SetStepRecorder(StepRecorder record);
    // The menu the right mouse button opens over the grid; nullptr for none.
    // The view does not own it.
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }
    // The last visible column takes the spare width instead of its own.
    void SetStretchLastColumn(bool stretch);
    // The row header (the first fixed column) is drawn at least this wide,
    // whatever the grid's width of column 0; 0 for the grid's width alone.
    void SetMinRowHeaderWidth(int width);

    // Grid row and column of the current cell; -1 when there is none.
    int CurrentRow() const;
    int CurrentCol() const;

    // The view's index of cell (row, col); invalid for fixed or outside cells.
    QModelIndex IndexOf(int row, int col) const;
    // Where cell (row, col) is drawn in the viewport; empty when not in view.
    QRect CellRect(int row, int col) const;

signals:
    // The highlight changed; during a mouse drag only once the button is up.
    void HighlightChanged();
    // The user edited the text or the tick of cell (row, col).
    void CellEdited(int row, int col);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLayout();
    void OnSelectionChanged();
    int HeaderRows() const;
    int HeaderCols() const;

    GridModel grid_;
    std::unique_ptr<GridItemModel> model_;
    GridSelection mode_ = GridSelection::Free;
    QMenu* contextMenu_ = nullptr;
    QAbstractButton* corner_ = nullptr;
    bool stretchLast_ = false;
    int minRowHeaderWidth_ = 0;
    bool applyingLayout_ = false;
    bool mouseDown_ = false;
    bool highlightPending_ = false;
};
