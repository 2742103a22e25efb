#include "shell/page_history.h"

#include <QUndoStack>

#include <utility>

namespace {

class PageStep : public QUndoCommand {
public:
    PageStep(const QString& name, std::function<void()> before, std::function<void()> after)
        : QUndoCommand(name), before_(std::move(before)), after_(std::move(after))
    {
    }
    void undo() override { before_(); }
    void redo() override
    {
        // Pushing runs redo; the step has already been done.
        if (std::exchange(done_, false))
            return;
        after_();
    }

private:
    std::function<void()> before_;
    std::function<void()> after_;
    bool done_ = true;
};

}  // namespace

PageHistory::PageHistory(std::function<Snapshot()> snapshot, QObject* parent)
    : QObject(parent), snapshot_(std::move(snapshot)), stack_(new QUndoStack(this))
{
    stack_->setUndoLimit(200);
}

void PageHistory::Record(const QString& name, const std::function<void()>& action)
{
    if (depth_ > 0) {
        action();
        return;
    }
    Snapshot before = snapshot_();
    ++depth_;
    action();
    --depth_;
    Snapshot after = snapshot_();
    if (after.key == before.key)
        return;
    stack_->push(new PageStep(name, std::move(before.restore), std::move(after.restore)));
}
