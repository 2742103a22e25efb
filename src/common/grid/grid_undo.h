#pragma once

#include "common/grid/grid_model.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QUndoStack;

// One column of a grid as it stood: its width and cells. States share the
// columns they have in common, so a history of a wide report keeps each
// distinct column once.
struct GridColumnState {
    int width = 0;
    std::size_t hash = 0;
    std::vector<GridCell> cells;
};

// A grid as it stood at one moment.
struct GridState {
    int rows = 0;
    int cols = 0;
    int fixedRows = 0;
    int fixedCols = 0;
    std::vector<quint8> hiddenRows;
    std::vector<std::shared_ptr<const GridColumnState>> columns;
    // The grid's revisions when this was taken: what has not changed since
    // need not be read again.
    quint64 revision = 0;
    std::vector<quint64> columnRevisions;
    // True when both hold the very same columns and layout.
    bool SameAs(const GridState& other) const;
};

// The undo history of one grid document (a report, a worksheet, a list).
// What the user does runs through Record, which keeps the grid as it was
// before and after; undo and redo put it back whole, with the page's own
// state beside it. Open and New start a new history with Reset.
class GridUndo : public QObject {
    Q_OBJECT
public:
    // grid must outlive this history.
    GridUndo(GridModel& grid, QObject* parent);
    ~GridUndo() override;

    QUndoStack* Stack() const { return stack_; }

    // The page's state beside the grid (its current column, a revision):
    // called before and after the step, it returns what puts that state back.
    using PageState = std::function<std::function<void()>()>;
    // Runs action as one step called name ("Delete Case 3"); a step that
    // changed nothing is not kept. Returns whether the grid changed. A
    // Record inside action is part of the outer step.
    bool Record(const QString& name, const std::function<void()>& action, const PageState& pageState = {});

    // The grid now holds another document (opened, new): the history ends.
    void Reset();

    // Bytes the history's grid states hold, each shared column once.
    std::size_t HistoryBytes() const;

signals:
    // An undo or redo rewrote the grid.
    void Restored();

private:
    friend class GridUndoStep;
    std::shared_ptr<const GridState> Capture();
    void Stamp(GridState& state) const;
    std::shared_ptr<const GridColumnState> CaptureColumn(int col, const GridState* previous);
    void Apply(const GridState& state, const std::function<void()>& restorePage);
    void ForgetUnused();

    GridModel& grid_;
    QUndoStack* stack_ = nullptr;
    // The grid after the last step (or the reset): what the next step starts from.
    std::shared_ptr<const GridState> current_;
    // Every column some state holds, by hash, so a column that comes back
    // (a case moved back, a shading restored) is shared, not copied.
    std::unordered_multimap<std::size_t, std::weak_ptr<const GridColumnState>> pool_;
    std::size_t poolCheckAt_ = 1024;
    int depth_ = 0;
};

// The grid as state holds it.
void RestoreGridState(const GridState& state, GridModel& grid);
