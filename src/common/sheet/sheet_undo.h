#pragma once

#include "common/sheet/sheet.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

// The undo history of one sheet on screen. What the user does runs through
// Record, which keeps the cells it changed, before and after. A write the
// program makes outside a recorded step (a recalculation, a load) ends the
// history: taking an older step back over it would mix two states.
class SheetUndo : public QObject {
    Q_OBJECT
public:
    SheetUndo(Sheet& sheet, QObject* parent);

    QUndoStack* Stack() const { return stack_; }

    // Runs action as one step called name ("Paste", "Typing in B3"); a step
    // that changed nothing is not kept. Returns whether it changed anything.
    bool Record(const QString& name, const std::function<void()>& action);

    // A page's own state beside the sheet (its fields, its taken range):
    // called before and after the step, it returns what puts that state back.
    using PageState = std::function<std::function<void()>()>;
    // Record, where undo and redo also put the page's state back (after the
    // cells), so the results that went with it are shown again.
    // keepAlways: the step is kept even when it wrote no cell (it changed
    // what only the page state holds, as a table's years).
    bool Record(const QString& name, const std::function<void()>& action, const PageState& pageState,
                bool keepAlways = false);

    // Call after the sheet changed: ends the history when the change was not
    // one of its own steps.
    void SheetChanged();

signals:
    // An undo or redo wrote these cells (the view tells its page, as after typing).
    void CellsRestored(const std::vector<CellAddress>& cells);

private:
    friend class SheetUndoStep;
    void Apply(const std::vector<SheetCellEntry>& cells, const std::vector<SheetColumnEntry>& columns,
               const std::function<void()>& restorePage);

    Sheet& sheet_;
    QUndoStack* stack_ = nullptr;
    quint64 revision_ = 0;
    bool busy_ = false;
};
