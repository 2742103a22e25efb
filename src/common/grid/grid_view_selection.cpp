// The grid view's highlight: selection modes, rows and ranges chosen, the clipboard text of them.
#include "common/grid/grid_view.h"

#include "common/grid/grid_item_model.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

void GridView::SetSelectMode(GridSelection mode)
{
    // Only RowList allows Ctrl and Shift to build a non-adjacent set. The other modes keep one
    // contiguous block.
    mode_ = mode;
    switch (mode) {
    case GridSelection::Free:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::ByRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::ByColumn:
        setSelectionBehavior(QAbstractItemView::SelectColumns);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::RowList:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    // This drops a highlight made under the old mode, for example a free rectangle that would stay
    // under ByRow.
    clearSelection();
}

std::vector<int> GridView::HighlightedRows() const
{
    // One byte per view row makes overlapping ranges count once and puts the result in ascending
    // order. The cost follows the row count, not the size of the selection.
    std::vector<char> marked(size_t(model_->rowCount()), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection())
        std::fill(marked.begin() + range.top(), marked.begin() + range.bottom() + 1, 1);
    std::vector<int> rows;
    for (size_t r = 0; r < marked.size(); ++r) {
        if (marked[r])
            rows.push_back(model_->GridRow(int(r)));
    }
    return rows;
}

void GridView::SelectRows(std::span<const int> rows)
{
    // Fixed and out-of-range rows are dropped, and the rest become view rows by taking off the
    // header rows.
    std::vector<int> sorted;
    for (int row : rows) {
        if (row >= grid_.FixedRows() && row < grid_.Rows())
            sorted.push_back(row - HeaderRows());
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    QItemSelection selection;
    const int lastCol = model_->columnCount() - 1;
    // Adjacent rows are joined into one range. With one header row, rows {7, 5, 6, 9, 6} become
    // view rows {4, 5, 6, 8}, selected as 4–6 and 8.
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        selection.select(model_->index(sorted[i], 0), model_->index(sorted[j], std::max(lastCol, 0)));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to the last row without changing the highlight. With no rows
    // it stays where it was.
    if (!sorted.empty())
        selectionModel()->setCurrentIndex(model_->index(sorted.back(), 0), QItemSelectionModel::NoUpdate);
}

void GridView::SelectRange(const GridRange& range)
{
    // The range is clamped to the non-fixed cells inside the grid, then shifted into view
    // coordinates. For example, with FixedRows 2 and one header row, a range from top 0 starts at
    // view row 1.
    const int top = std::max(range.top, grid_.FixedRows()) - HeaderRows();
    const int left = std::max(range.left, grid_.FixedCols()) - HeaderCols();
    const int bottom = std::min(range.bottom, grid_.Rows() - 1) - HeaderRows();
    const int right = std::min(range.right, grid_.Cols() - 1) - HeaderCols();
    if (top > bottom || left > right) {
        clearSelection();
        return;
    }
    const QItemSelection selection(model_->index(top, left), model_->index(bottom, right));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(model_->index(top, left), QItemSelectionModel::NoUpdate);
}

QString GridView::SelectionClipText(QStringView rowSeparator) const
{
    // Rows and columns are marked separately. Several ranges therefore give every cell in a marked
    // row and a marked column: rows 1–2 col 0 plus row 5 col 3 yields 3 rows of 2 cells.
    std::vector<char> rows(size_t(model_->rowCount()), 0);
    std::vector<char> cols(size_t(model_->columnCount()), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        std::fill(rows.begin() + range.top(), rows.begin() + range.bottom() + 1, 1);
        std::fill(cols.begin() + range.left(), cols.begin() + range.right() + 1, 1);
    }
    QString text;
    bool firstRow = true;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r] || isRowHidden(int(r)))
            continue;
        if (!firstRow)
            text += rowSeparator;
        firstRow = false;
        bool firstCol = true;
        for (size_t c = 0; c < cols.size(); ++c) {
            if (!cols[c] || isColumnHidden(int(c)))
                continue;
            if (!firstCol)
                text += u'\t';
            firstCol = false;
            text += grid_.Text(model_->GridRow(int(r)), model_->GridCol(int(c)));
        }
    }
    return text;
}

void GridView::OnSelectionChanged()
{
    // During a left-button drag, changes are only noted, so a drag over many cells signals once at
    // release.
    if (mouseDown_)
        highlightPending_ = true;
    else
        emit HighlightChanged();
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    // The flag is set before the base handler runs, so the selection change caused by the press is
    // deferred too.
    if (event->button() == Qt::LeftButton)
        mouseDown_ = true;
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first, so any selection change from the release is folded into the
    // single signal.
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        mouseDown_ = false;
        if (highlightPending_) {
            highlightPending_ = false;
            emit HighlightChanged();
        }
    }
}
