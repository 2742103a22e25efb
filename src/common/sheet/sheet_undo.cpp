/*
 * Keeps an undo stack of sheet edits. Record wraps an action between the sheet's BeginEdit and
 * EndEdit and pushes the resulting before-and-after edit as a step. Undo and redo go back through
 * Apply, which writes the cells and columns, restores the page state and reports the written
 * cells. A busy flag and a saved contents revision let SheetChanged tell the history's own writes
 * from outside ones, which clear the stack.
 */
#include "common/sheet/sheet_undo.h"

#include <QUndoStack>

// One recorded step: the edit it made, written back or again.
class SheetUndoStep : public QUndoCommand {
public:
    SheetUndoStep(SheetUndo& owner, const QString& name, SheetEdit edit, std::function<void()> pageBefore,
                  std::function<void()> pageAfter)
        : QUndoCommand(name), owner_(owner), edit_(std::move(edit)), pageBefore_(std::move(pageBefore)),
          pageAfter_(std::move(pageAfter))
    {
    }

    // Writes back the cells and columns as they were before the step, then runs the page state
    // captured before the action.
    void undo() override { owner_.Apply(edit_.before, edit_.columnsBefore, pageBefore_); }

    void redo() override
    {
        // Pushing runs redo; the step has already been done.
        if (std::exchange(done_, false))
            return;
        owner_.Apply(edit_.after, edit_.columnsAfter, pageAfter_);
    }

private:
    // The stack is a child of the owner and deletes its steps with it, so this reference does not
    // outlive the owner.
    SheetUndo& owner_;
    SheetEdit edit_;
    std::function<void()> pageBefore_;
    std::function<void()> pageAfter_;
    bool done_ = true;
};

SheetUndo::SheetUndo(Sheet& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet), stack_(new QUndoStack(this)), revision_(sheet.ContentsRevision())
{
    // Bounded: the oldest steps go first.
    stack_->setUndoLimit(200);
}

bool SheetUndo::Record(const QString& name, const std::function<void()>& action)
{
    return Record(name, action, {});
}

bool SheetUndo::Record(const QString& name, const std::function<void()>& action, const PageState& pageState,
                       bool keepAlways)
{
    SheetChanged();  // a change made since the last step ends the history first
    std::function<void()> pageBefore = pageState ? pageState() : nullptr;
    // The flag is saved and restored rather than reset to false, so a Record run inside another
    // step's action leaves the outer one busy. Such an inner call pushes no step of its own.
    const bool wasBusy = std::exchange(busy_, true);
    sheet_.BeginEdit();
    action();
    SheetEdit edit = sheet_.EndEdit();
    busy_ = wasBusy;
    // The revision is taken after the action, so the next SheetChanged does not treat this step's
    // own write as an outside change.
    revision_ = sheet_.ContentsRevision();
    if ((edit.IsEmpty() && !keepAlways) || wasBusy)
        return !edit.IsEmpty();
    std::function<void()> pageAfter = pageState ? pageState() : nullptr;
    stack_->push(new SheetUndoStep(*this, name, std::move(edit), std::move(pageBefore), std::move(pageAfter)));
    return true;
}

void SheetUndo::SheetChanged()
{
    if (busy_ || sheet_.ContentsRevision() == revision_)
        return;
    revision_ = sheet_.ContentsRevision();
    stack_->clear();
}

void SheetUndo::Apply(const std::vector<SheetCellEntry>& cells, const std::vector<SheetColumnEntry>& columns,
                      const std::function<void()>& restorePage)
{
    // The flag stays set during the write, so a SheetChanged set off by the write or by
    // CellsRestored does not clear the history. The revision is read afterwards for the same
    // reason.
    const bool wasBusy = std::exchange(busy_, true);
    sheet_.ApplyEdit(cells, columns);
    if (restorePage)
        restorePage();
    std::vector<CellAddress> written;
    written.reserve(cells.size());
    for (const SheetCellEntry& entry : cells)
        written.push_back(entry.at);
    emit CellsRestored(written);
    busy_ = wasBusy;
    revision_ = sheet_.ContentsRevision();
}
