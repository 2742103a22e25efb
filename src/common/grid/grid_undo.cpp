/*
 * Keeps an undo history of a GridModel as whole-grid snapshots. Record captures a GridState before
 * and after an action and pushes a GridUndoStep holding both; undo or redo hands one back to
 * Apply, which rebuilds the grid through RestoreGridState. Snapshots share column objects: a
 * column is reused when its revision has not moved, or found by hash in pool_, so SameAs can
 * compare pointers. current_, set by Record, Reset and Apply, is the state the next step starts
 * from.
 */
#include "common/grid/grid_undo.h"

#include <QHash>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

// At least this many steps back, as in every sheet's history.
constexpr int kGridUndoSteps = 200;

// Set colours carry bit 24, so a set black (0x1000000) and no colour (0) hash apart.
quint32 ColorKey(CellColor color)
{
    return color.IsSet() ? color.Rgb() | 0x1000000u : 0u;
}

std::size_t CellHash(const GridCell& cell, std::size_t seed)
{
    return qHashMulti(seed, cell.text, ColorKey(cell.background), ColorKey(cell.foreground), cell.bold,
                      int(cell.align), int(cell.check));
}

// Width and row count are checked first, then every cell by value; a matching hash alone proves
// nothing, since different columns can share one.
bool ColumnEquals(const GridModel& grid, int col, int width, const GridColumnState& state)
{
    if (state.width != width || int(state.cells.size()) != grid.Rows())
        return false;
    for (int row = 0; row < grid.Rows(); ++row) {
        if (!(grid.Cell(row, col) == state.cells[std::size_t(row)]))
            return false;
    }
    return true;
}

}  // namespace

// Columns compare as shared pointers, so two states match only when they hold the very same column
// objects, which Capture and CaptureColumn hand out for unchanged or equal columns.
bool GridState::SameAs(const GridState& other) const
{
    return rows == other.rows && cols == other.cols && fixedRows == other.fixedRows
           && fixedCols == other.fixedCols && hiddenRows == other.hiddenRows && columns == other.columns;
}

// Builds the grid apart and moves it in with one assignment, which keeps the target's observer and
// tells it. Fixed counts are set after the counts that cut them, and a new grid has no hidden rows
// to clear.
void RestoreGridState(const GridState& state, GridModel& grid)
{
    GridModel restored(state.rows, state.cols);
    restored.SetFixedRows(state.fixedRows);
    restored.SetFixedCols(state.fixedCols);
    for (int col = 0; col < state.cols; ++col) {
        const GridColumnState& column = *state.columns[std::size_t(col)];
        restored.SetColumnWidth(col, column.width);
        restored.SetColumnCells(col, column.cells);
    }
    for (int row = 0; row < state.rows; ++row) {
        if (state.hiddenRows[std::size_t(row)])
            restored.SetRowHidden(row, true);
    }
    grid = std::move(restored);
}

// One recorded step: the grid before and after, and the page's state beside it.
class GridUndoStep : public QUndoCommand {
public:
    GridUndoStep(GridUndo& owner, const QString& name, std::shared_ptr<const GridState> before,
                 std::shared_ptr<const GridState> after, std::function<void()> pageBefore,
                 std::function<void()> pageAfter)
        : QUndoCommand(name), owner_(owner), before_(std::move(before)), after_(std::move(after)),
          pageBefore_(std::move(pageBefore)), pageAfter_(std::move(pageAfter))
    {
    }

    void undo() override { Put(before_, pageBefore_); }

    void redo() override
    {
        // Pushing runs redo; the step has already been done.
        if (std::exchange(done_, false))
            return;
        Put(after_, pageAfter_);
    }

private:
    void Put(const std::shared_ptr<const GridState>& state, const std::function<void()>& page)
    {
        owner_.Apply(*state, page);
    }

    GridUndo& owner_;
    std::shared_ptr<const GridState> before_;
    std::shared_ptr<const GridState> after_;
    std::function<void()> pageBefore_;
    std::function<void()> pageAfter_;
    // Set until the redo that QUndoStack::push runs; the exchange clears it, so later redos apply
    // after_.
    bool done_ = true;
};

GridUndo::GridUndo(GridModel& grid, QObject* parent) : QObject(parent), grid_(grid), stack_(new QUndoStack(this))
{
    stack_->setUndoLimit(kGridUndoSteps);
}

GridUndo::~GridUndo()
{
    // The history goes with its page: clearing the steps must not tell a
    // page that is half gone that its clean state changed.
    stack_->blockSignals(true);
}

// The grid is captured before and after action, and if it changed since current_ the history is
// dropped first. current_ moves to after even when nothing changed, and pageState is asked again
// only for a kept step. A nested call just runs action and returns true whether or not anything
// changed.
bool GridUndo::Record(const QString& name, const std::function<void()>& action, const PageState& pageState)
{
    // A step inside a step is part of it.
    if (depth_ > 0) {
        action();
        return true;
    }
    // Lowers depth_ again even if action throws, so later Records are not treated as nested.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    };
    std::shared_ptr<const GridState> before = Capture();
    if (current_ && !before->SameAs(*current_)) {
        // Changed outside a step: the older steps no longer lead here, and
        // what the file holds is no longer known to be this.
        stack_->clear();
        stack_->resetClean();
    }
    current_ = before;
    std::function<void()> pageBefore = pageState ? pageState() : nullptr;
    {
        const Depth inside(depth_);
        action();
    }
    std::shared_ptr<const GridState> after = Capture();
    current_ = after;
    if (after->SameAs(*before))
        return false;
    std::function<void()> pageAfter = pageState ? pageState() : nullptr;
    stack_->push(new GridUndoStep(*this, name, std::move(before), std::move(after), std::move(pageBefore),
                                  std::move(pageAfter)));
    ForgetUnused();
    return true;
}

void GridUndo::Reset()
{
    stack_->clear();
    current_ = Capture();
    ForgetUnused();
}

// Only live columns in pool_ are counted, each held there once, with their reserved cells and text
// buffers; the states' layout vectors are left out.
std::size_t GridUndo::HistoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto& [hash, weak] : pool_) {
        const std::shared_ptr<const GridColumnState> column = weak.lock();
        if (!column)
            continue;
        bytes += sizeof(GridColumnState) + column->cells.capacity() * sizeof(GridCell);
        for (const GridCell& cell : column->cells)
            bytes += std::size_t(cell.text.capacity()) * sizeof(QChar);
    }
    return bytes;
}

// An unmoved grid revision returns current_ itself, so SameAs holds at once. Otherwise the layout
// is read anew and columns are reused or rebuilt one by one.
std::shared_ptr<const GridState> GridUndo::Capture()
{
    if (current_ && current_->revision == grid_.Revision())
        return current_;
    auto state = std::make_shared<GridState>();
    state->rows = grid_.Rows();
    state->cols = grid_.Cols();
    state->fixedRows = grid_.FixedRows();
    state->fixedCols = grid_.FixedCols();
    state->hiddenRows.resize(std::size_t(state->rows));
    for (int row = 0; row < state->rows; ++row)
        state->hiddenRows[std::size_t(row)] = grid_.IsRowHidden(row) ? 1 : 0;
    state->columns.reserve(std::size_t(state->cols));
    // A column whose revision is the one it had is read no more.
    const bool sameRows = current_ && current_->rows == state->rows;
    for (int col = 0; col < state->cols; ++col) {
        if (sameRows && col < current_->cols
            && grid_.ColumnRevision(col) == current_->columnRevisions[std::size_t(col)])
            state->columns.push_back(current_->columns[std::size_t(col)]);
        else
            state->columns.push_back(CaptureColumn(col, current_.get()));
    }
    Stamp(*state);
    return state;
}

void GridUndo::Stamp(GridState& state) const
{
    state.revision = grid_.Revision();
    state.columnRevisions.resize(std::size_t(state.cols));
    for (int col = 0; col < state.cols; ++col)
        state.columnRevisions[std::size_t(col)] = grid_.ColumnRevision(col);
}

// Tries the column at the same position in previous, then live pool entries of the same hash, and
// only then copies the column into a new pooled object. Seeding the hash with the width makes a
// width change a different column.
std::shared_ptr<const GridColumnState> GridUndo::CaptureColumn(int col, const GridState* previous)
{
    const int width = grid_.ColumnWidth(col);
    std::size_t hash = qHash(width);
    for (int row = 0; row < grid_.Rows(); ++row)
        hash = CellHash(grid_.Cell(row, col), hash);

    // The column in the same place usually stands as it was.
    if (previous && col < previous->cols) {
        const std::shared_ptr<const GridColumnState>& same = previous->columns[std::size_t(col)];
        if (same->hash == hash && ColumnEquals(grid_, col, width, *same))
            return same;
    }
    const auto [first, last] = pool_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        std::shared_ptr<const GridColumnState> known = it->second.lock();
        if (known && ColumnEquals(grid_, col, width, *known))
            return known;
    }

    auto column = std::make_shared<GridColumnState>();
    column->width = width;
    column->hash = hash;
    column->cells.reserve(std::size_t(grid_.Rows()));
    for (int row = 0; row < grid_.Rows(); ++row)
        column->cells.push_back(grid_.Cell(row, col));
    pool_.emplace(hash, column);
    return column;
}

// The copy holds state's very column pointers, so it is SameAs state, but takes the rebuilt grid's
// new revisions so the next Capture reuses its columns. current_ is set before restorePage runs
// and Restored is emitted.
void GridUndo::Apply(const GridState& state, const std::function<void()>& restorePage)
{
    RestoreGridState(state, grid_);
    // The grid holds state's columns again, under new revisions.
    auto restored = std::make_shared<GridState>(state);
    Stamp(*restored);
    current_ = std::move(restored);
    if (restorePage)
        restorePage();
    emit Restored();
}

// Sweeps expired entries only once the pool reaches poolCheckAt_, then sets the next sweep at
// twice the live count, at least 1024: 3,000 live entries after a sweep put the next at 6,000.
void GridUndo::ForgetUnused()
{
    if (pool_.size() < poolCheckAt_)
        return;
    std::erase_if(pool_, [](const auto& entry) { return entry.second.expired(); });
    poolCheckAt_ = std::max<std::size_t>(1024, pool_.size() * 2);
}
