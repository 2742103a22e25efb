/*
 * Keeps a grid's cells in one row-major vector, cell (r, c) at r × cols + c, beside column widths,
 * hidden-row flags and the fixed row and column counts. Cell edits go through EditRange, which
 * clips the range, fills pending rows, changes the cells and then calls NotifyCells; changes of
 * shape or layout call NotifyLayout, and one observer hears of both. A row filler may supply rows
 * lazily: marked rows are written on first read or edit, and changes that move cells run FillAll
 * first. Revisions come from one process-wide counter: the grid, its layout and each column carry
 * one.
 */
#include "common/grid/grid_model.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Multiplies in size_t so row × cols cannot overflow int on large grids.
std::size_t Offset(int row, int cols)
{
    return std::size_t(row) * std::size_t(cols);
}

} // namespace

GridModel::GridModel(int rows, int cols)
{
    Resize(rows, cols);
}

// Only the data is copied, not the observer; a pending filler is shared through its shared_ptr,
// and each grid fills its own rows.
GridModel::GridModel(const GridModel& other) : data(other.data) {}

// The source is left empty and its observer is told its layout changed.
GridModel::GridModel(GridModel&& other) noexcept : data(std::exchange(other.data, Data{}))
{
    other.NotifyLayout();
}

GridModel& GridModel::operator=(const GridModel& other)
{
    if (this != &other) {
        data = other.data;
        NotifyLayout();
    }
    return *this;
}

// Both grids change shape, so both observers hear of it.
GridModel& GridModel::operator=(GridModel&& other) noexcept
{
    if (this != &other) {
        data = std::exchange(other.data, Data{});
        other.NotifyLayout();
        NotifyLayout();
    }
    return *this;
}

void GridModel::SetRows(int rows)
{
    Resize(rows, data.cols);
}

void GridModel::SetCols(int cols)
{
    Resize(data.rows, cols);
}

void GridModel::Resize(int rows, int cols)
{
    // Out-of-range sizes are clamped rather than refused; an unchanged size notifies nothing.
    rows = std::clamp(rows, 0, kGridMaxRows);
    cols = std::clamp(cols, 0, kGridMaxCols);
    if (rows == data.rows && cols == data.cols)
        return;
    // Same width: rows are added or dropped at the end; added rows are plain and not marked for
    // the filler.
    if (cols == data.cols) {
        data.cells.resize(Offset(rows, cols));
        if (!data.unfilled.empty())
            data.unfilled.resize(std::size_t(rows), 0);
    } else if (cols > data.cols) {
        // Wider: the rows move apart within the same storage, the last row
        // first, so a report that gains a case at a time does not copy every
        // cell into new storage each time.
        FillAll();
        // Rows cut off are dropped first, then storage grows. E.g. 2 rows widened from 3 to 5
        // columns: 6 cells become 10, row 1 moves from [3, 6) to [5, 8) and [8, 10) is reset; row
        // 0 stays and [3, 5) is reset.
        const int keepRows = std::min(rows, data.rows);
        data.cells.resize(Offset(keepRows, data.cols));
        data.cells.resize(Offset(rows, cols));
        const auto cells = data.cells.begin();
        // Last row first, because each row moves to a later offset that may overlap rows not yet
        // moved; row 0 never moves.
        for (int r = keepRows - 1; r >= 0; --r) {
            const auto row = cells + std::ptrdiff_t(Offset(r, cols));
            if (r > 0)
                std::move_backward(cells + std::ptrdiff_t(Offset(r, data.cols)),
                                   cells + std::ptrdiff_t(Offset(r, data.cols) + data.cols), row + data.cols);
            // The new tail may hold moved-from or stale cells, so it is reset.
            std::fill(row + data.cols, row + cols, GridCell{});
        }
        data.columnWidths.resize(std::size_t(cols), kGridDefaultColumnWidth);
    } else {
        // Narrower: each kept row moves its first keepCols cells into new storage.
        FillAll();
        std::vector<GridCell> cells(Offset(rows, cols));
        const int keepRows = std::min(rows, data.rows);
        const int keepCols = std::min(cols, data.cols);
        for (int r = 0; r < keepRows; ++r)
            std::move(data.cells.begin() + Offset(r, data.cols), data.cells.begin() + Offset(r, data.cols) + keepCols,
                      cells.begin() + Offset(r, cols));
        data.cells = std::move(cells);
        data.columnWidths.resize(std::size_t(cols), kGridDefaultColumnWidth);
    }
    // Columns added or dropped at the end leave the others as they were.
    std::vector<quint64> kept = rows == data.rows ? ColumnRevisions() : std::vector<quint64>{};
    data.hiddenRows.resize(std::size_t(rows), 0);
    data.rows = rows;
    data.cols = cols;
    data.fixedRows = std::min(data.fixedRows, rows);
    data.fixedCols = std::min(data.fixedCols, cols);
    NotifyLayout();
    // After NotifyLayout, so added columns take the new layout revision.
    KeepColumnRevisions(std::move(kept));
}

std::vector<quint64> GridModel::ColumnRevisions() const
{
    std::vector<quint64> revisions(std::size_t(data.cols));
    for (int col = 0; col < data.cols; ++col)
        revisions[std::size_t(col)] = ColumnRevision(col);
    return revisions;
}

void GridModel::KeepColumnRevisions(std::vector<quint64> kept)
{
    if (kept.empty())
        return;
    // Columns past the snapshot, the added ones, get the current layout revision; dropped ones are
    // cut off.
    kept.resize(std::size_t(data.cols), data.layoutRevision);
    data.columnRevisions = std::move(kept);
}

void GridModel::SetFixedRows(int fixedRows)
{
    // A fixed count changes the layout but no cell, so each column keeps its revision.
    fixedRows = std::clamp(fixedRows, 0, data.rows);
    if (fixedRows != data.fixedRows) {
        data.fixedRows = fixedRows;
        std::vector<quint64> kept = ColumnRevisions();
        NotifyLayout();
        KeepColumnRevisions(std::move(kept));
    }
}

void GridModel::SetFixedCols(int fixedCols)
{
    fixedCols = std::clamp(fixedCols, 0, data.cols);
    if (fixedCols != data.fixedCols) {
        data.fixedCols = fixedCols;
        std::vector<quint64> kept = ColumnRevisions();
        NotifyLayout();
        KeepColumnRevisions(std::move(kept));
    }
}

const GridCell& GridModel::Cell(int row, int col) const
{
    // Reads outside the grid give a shared plain cell.
    static const GridCell empty;
    if (!Contains(row, col))
        return empty;
    // Reading may run the filler, which writes the row's cells even though this method is const.
    FillRow(row);
    return data.cells[Offset(row, data.cols) + col];
}

void GridModel::SetCell(int row, int col, const GridCell& cell)
{
    EditRange(GridRange::Cell(row, col), [&](GridCell& target) { target = cell; });
}

void GridModel::SetColumnCells(int col, std::span<const GridCell> cells)
{
    // Sets as many rows as both the grid and the span hold; e.g. 40 cells on a 100-row grid set
    // rows 0 to 39 and announce only that part of the column.
    const int rows = std::min(data.rows, int(std::min<std::size_t>(cells.size(), std::size_t(kGridMaxRows))));
    if (col < 0 || col >= data.cols || rows <= 0)
        return;
    FillRows(0, rows - 1);
    for (int row = 0; row < rows; ++row)
        At(row, col) = cells[std::size_t(row)];
    NotifyCells({0, col, rows - 1, col});
}

void GridModel::SetText(int row, int col, const QString& text)
{
    EditRange(GridRange::Cell(row, col), [&](GridCell& target) { target.text = text; });
}

void GridModel::SetBackground(const GridRange& range, CellColor color)
{
    EditRange(range, [&](GridCell& cell) { cell.background = color; });
}

void GridModel::SetForeground(const GridRange& range, CellColor color)
{
    EditRange(range, [&](GridCell& cell) { cell.foreground = color; });
}

void GridModel::SetBold(const GridRange& range, bool bold)
{
    EditRange(range, [&](GridCell& cell) { cell.bold = bold; });
}

void GridModel::SetAlign(const GridRange& range, CellAlign align)
{
    EditRange(range, [&](GridCell& cell) { cell.align = align; });
}

void GridModel::SetCheck(const GridRange& range, CellCheck check)
{
    EditRange(range, [&](GridCell& cell) { cell.check = check; });
}

void GridModel::SetStyle(const GridRange& range, const GridCell& style)
{
    // Copies every attribute but the text.
    EditRange(range, [&](GridCell& cell) {
        cell.background = style.background;
        cell.foreground = style.foreground;
        cell.bold = style.bold;
        cell.align = style.align;
        cell.check = style.check;
    });
}

int GridModel::ColumnWidth(int col) const
{
    return col >= 0 && col < data.cols ? data.columnWidths[std::size_t(col)] : 0;
}

void GridModel::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= data.cols)
        return;
    // Out-of-range columns are ignored and report width 0.
    width = std::clamp(width, 0, kGridMaxColumnWidth);
    if (data.columnWidths[std::size_t(col)] != width) {
        data.columnWidths[std::size_t(col)] = width;
        // The width is part of its column alone.
        std::vector<quint64> kept = ColumnRevisions();
        NotifyLayout();
        // Only this column takes the new layout revision.
        kept[std::size_t(col)] = data.layoutRevision;
        KeepColumnRevisions(std::move(kept));
    }
}

bool GridModel::IsRowHidden(int row) const
{
    return row >= 0 && row < data.rows && data.hiddenRows[std::size_t(row)] != 0;
}

void GridModel::SetRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= data.rows || IsRowHidden(row) == hidden)
        return;
    // Stored as a byte, 0 or 1.
    data.hiddenRows[std::size_t(row)] = hidden ? 1 : 0;
    std::vector<quint64> kept = ColumnRevisions();
    NotifyLayout();
    KeepColumnRevisions(std::move(kept));
}

void GridModel::InsertRows(int row, int count)
{
    // Pending rows are filled first because inserted rows shift every row after them; this happens
    // even when the insert is then refused.
    FillAll();
    if (row < 0 || row > data.rows)
        return;
    // row may equal the row count, which appends. The count is capped at kGridMaxRows; e.g. two
    // rows short of it, inserting 5 adds 2.
    count = std::min(count, kGridMaxRows - data.rows);
    if (count <= 0)
        return;
    data.cells.insert(data.cells.begin() + Offset(row, data.cols), Offset(count, data.cols), GridCell{});
    data.hiddenRows.insert(data.hiddenRows.begin() + row, std::size_t(count), 0);
    data.rows += count;
    NotifyLayout();
}

void GridModel::RemoveRows(int row, int count)
{
    FillAll();
    if (row < 0 || row >= data.rows || count <= 0)
        return;
    // The count is clamped to the rows from row to the end, and fixed rows shrink if fewer remain.
    count = std::min(count, data.rows - row);
    data.cells.erase(data.cells.begin() + Offset(row, data.cols), data.cells.begin() + Offset(row + count, data.cols));
    data.hiddenRows.erase(data.hiddenRows.begin() + row, data.hiddenRows.begin() + row + count);
    data.rows -= count;
    data.fixedRows = std::min(data.fixedRows, data.rows);
    NotifyLayout();
}

void GridModel::MoveRow(int from, int to)
{
    FillAll();
    if (from < 0 || from >= data.rows || to < 0 || to >= data.rows || from == to)
        return;
    // A move is a rotation of the rows between the two positions.
    const int first = std::min(from, to);
    const int last = std::max(from, to) + 1;
    // middle is the row that becomes first; e.g. from 1 to 4 rotates rows 1 to 4 around row 2,
    // giving 2, 3, 4, 1; from 4 to 1 rotates around row 4, giving 4, 1, 2, 3.
    const int middle = from < to ? from + 1 : from;
    const auto cells = data.cells.begin();
    std::rotate(cells + Offset(first, data.cols), cells + Offset(middle, data.cols), cells + Offset(last, data.cols));
    const auto hidden = data.hiddenRows.begin();
    // Hidden flags rotate with their rows.
    std::rotate(hidden + first, hidden + middle, hidden + last);
    NotifyLayout();
}

void GridModel::SwapRows(int a, int b)
{
    FillAll();
    if (a < 0 || a >= data.rows || b < 0 || b >= data.rows || a == b)
        return;
    const auto cells = data.cells.begin();
    std::swap_ranges(cells + Offset(a, data.cols), cells + Offset(a + 1, data.cols), cells + Offset(b, data.cols));
    // Hidden flags swap with their rows.
    std::swap(data.hiddenRows[std::size_t(a)], data.hiddenRows[std::size_t(b)]);
    NotifyLayout();
}

void GridModel::InsertCols(int col, int count)
{
    FillAll();
    if (col < 0 || col > data.cols)
        return;
    count = std::min(count, kGridMaxCols - data.cols);
    if (count <= 0)
        return;
    // E.g. columns a, b, c with 2 inserted at 1 give a, plain, plain, b, c in each row; the count
    // is capped at kGridMaxCols.
    const int cols = data.cols + count;
    std::vector<GridCell> cells(Offset(data.rows, cols));
    for (int r = 0; r < data.rows; ++r) {
        const auto source = data.cells.begin() + Offset(r, data.cols);
        const auto target = cells.begin() + Offset(r, cols);
        std::move(source, source + col, target);
        std::move(source + col, source + data.cols, target + col + count);
    }
    data.cells = std::move(cells);
    data.columnWidths.insert(data.columnWidths.begin() + col, std::size_t(count), kGridDefaultColumnWidth);
    data.cols = cols;
    NotifyLayout();
}

void GridModel::RemoveCols(int col, int count)
{
    FillAll();
    if (col < 0 || col >= data.cols || count <= 0)
        return;
    count = std::min(count, data.cols - col);
    const int cols = data.cols - count;
    std::vector<GridCell> cells(Offset(data.rows, cols));
    for (int r = 0; r < data.rows; ++r) {
        const auto source = data.cells.begin() + Offset(r, data.cols);
        const auto target = cells.begin() + Offset(r, cols);
        std::move(source, source + col, target);
        std::move(source + col + count, source + data.cols, target + col);
    }
    data.cells = std::move(cells);
    data.columnWidths.erase(data.columnWidths.begin() + col, data.columnWidths.begin() + col + count);
    data.cols = cols;
    // Fixed columns shrink if fewer columns remain.
    data.fixedCols = std::min(data.fixedCols, cols);
    NotifyLayout();
}

void GridModel::Clear()
{
    // Rows not filled yet would be emptied anyway.
    data.unfilled.clear();
    data.filler.reset();
    // Resets styles and checks as well as texts, but keeps widths, hidden rows and fixed counts;
    // it is announced as a cell change over the whole grid.
    EditRange(All(), [](GridCell& cell) { cell = GridCell{}; });
}

void GridModel::SetRowFiller(int firstRow, int lastRow, RowFiller filler)
{
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, data.rows - 1);
    // An empty range or empty filler is ignored and leaves any earlier filler in place.
    if (firstRow > lastRow || !filler)
        return;
    FillAll();  // one filler at a time
    // Takes a new revision without telling the observer, since the marked rows' contents change as
    // they are filled.
    NewLayout();
    data.filler = std::make_shared<const RowFiller>(std::move(filler));
    // Rows outside the range keep their cells.
    data.unfilled.assign(std::size_t(data.rows), 0);
    std::fill(data.unfilled.begin() + firstRow, data.unfilled.begin() + lastRow + 1, quint8(1));
}

void GridModel::FillRow(int row) const
{
    // Callers pass a row inside the grid: Cell checks it, EditRange clips.
    if (data.unfilled.empty() || !data.unfilled[std::size_t(row)])
        return;
    // Cleared before the filler runs, so a read of the same row from inside the filler does not
    // run it again.
    data.unfilled[std::size_t(row)] = 0;
    // The cells of a row not filled yet are written by the filler only.
    auto* cells = const_cast<GridCell*>(data.cells.data()) + Offset(row, data.cols);
    (*data.filler)(row, std::span<GridCell>(cells, std::size_t(data.cols)));
}

void GridModel::FillRows(int top, int bottom) const
{
    if (data.unfilled.empty())
        return;
    for (int row = top; row <= bottom; ++row)
        FillRow(row);
}

void GridModel::FillAll() const
{
    if (data.unfilled.empty())
        return;
    FillRows(0, data.rows - 1);
    // Once every row is filled the filler is released.
    data.unfilled.clear();
    data.filler.reset();
}

QString GridModel::ClipText(const GridRange& range, QStringView rowSeparator) const
{
    const GridRange clipped = Clipped(range);
    QString text;
    if (clipped.IsEmpty())
        return text;
    // Columns are joined by tabs and rows by rowSeparator; e.g. a 2 × 2 range gives "a\tb", the
    // separator, then "c\td". A range wholly outside gives empty text.
    for (int r = clipped.top; r <= clipped.bottom; ++r) {
        if (r > clipped.top)
            text += rowSeparator;
        for (int c = clipped.left; c <= clipped.right; ++c) {
            if (c > clipped.left)
                text += u'\t';
            text += Cell(r, c).text;
        }
    }
    return text;
}

QString GridModel::RowsClipText(std::span<const int> rows, QStringView rowSeparator) const
{
    std::vector<int> ordered;
    for (int row : rows) {
        if (row >= 0 && row < data.rows)
            ordered.push_back(row);
    }
    // Out-of-range rows are dropped and the rest sorted and deduplicated; e.g. 3, 1, 3, 99 copies
    // rows 1 and 3 in that order.
    std::sort(ordered.begin(), ordered.end());
    ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    QString text;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            text += rowSeparator;
        text += ClipText(RowRange(ordered[i]), rowSeparator);
    }
    return text;
}

GridRange GridModel::Clipped(const GridRange& range) const
{
    const GridRange clipped{std::max(range.top, 0), std::max(range.left, 0), std::min(range.bottom, data.rows - 1),
                            std::min(range.right, data.cols - 1)};
    // A range entirely outside the grid collapses to the default range.
    return clipped.IsEmpty() ? GridRange{} : clipped;
}

template <typename Edit> void GridModel::EditRange(const GridRange& range, Edit edit)
{
    const GridRange clipped = Clipped(range);
    if (clipped.IsEmpty())
        return;
    // Pending rows are filled before the edit, so the filler cannot later overwrite it.
    FillRows(clipped.top, clipped.bottom);
    for (int r = clipped.top; r <= clipped.bottom; ++r) {
        for (int c = clipped.left; c <= clipped.right; ++c)
            edit(At(r, c));
    }
    NotifyCells(clipped);
}

quint64 GridModel::NextRevision()
{
    // One counter for every grid, so no two revisions in the process are equal, even across
    // copies.
    static std::atomic<quint64> last{0};
    return ++last;
}

quint64 GridModel::ColumnRevision(int col) const
{
    // Columns without an entry of their own report the layout revision.
    return col >= 0 && std::size_t(col) < data.columnRevisions.size() ? data.columnRevisions[std::size_t(col)]
                                                                       : data.layoutRevision;
}

void GridModel::NotifyCells(const GridRange& range)
{
    data.revision = NextRevision();
    // After NewLayout the list is empty; it is rebuilt with every column at the layout revision
    // before the edited columns take the new one.
    if (data.columnRevisions.size() != std::size_t(data.cols))
        data.columnRevisions.assign(std::size_t(data.cols), data.layoutRevision);
    for (int col = std::max(range.left, 0); col <= range.right && col < data.cols; ++col)
        data.columnRevisions[std::size_t(col)] = data.revision;
    if (observer)
        observer->GridCellsChanged(range);
}

void GridModel::NotifyLayout()
{
    NewLayout();
    if (observer)
        observer->GridLayoutChanged();
}

void GridModel::NewLayout()
{
    // Revision and layout revision take the same value; clearing the column revisions makes every
    // column count as changed.
    data.revision = data.layoutRevision = NextRevision();
    data.columnRevisions.clear();
}
