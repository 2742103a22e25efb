/*
 * Keeps a calculator page's undo history on a QUndoStack. Each step holds the restore functions of
 * two snapshots, one taken before an action and one after. Record brackets the action with these
 * snapshots. While the before snapshot is taken, watched lists, option sets and check boxes are
 * set back to their settled values, because a changed choice already shows its new value when
 * Record runs. Settle renews the settled values after each step, each restore, and each change the
 * program makes. FieldStates and RestoreFieldStates pack field texts together with their
 * unreadable marks for use inside snapshots.
 */
#include "shell/page_history.h"

#include "common/numbers/typed_field.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

// Undo runs before_ and redo runs after_. Both are restores wrapped by Settled.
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
    // Starts true so that the redo QUndoStack::push runs is skipped once. Any later redo, after an
    // undo, runs after_.
    bool done_ = true;
};

}  // namespace

PageHistory::PageHistory(std::function<Snapshot()> snapshot, QObject* parent)
    : QObject(parent), snapshot_(std::move(snapshot)), stack_(new QUndoStack(this))
{
    // QUndoStack drops the oldest steps once there are more than 200.
    stack_->setUndoLimit(200);
}

void PageHistory::Record(const QString& name, const std::function<void()>& action)
{
    // A nested Record runs its action with no snapshot of its own, so the outer step takes in the
    // whole change.
    if (depth_ > 0) {
        action();
        return;
    }
    // A choice that differs from its settled value was just changed by the user. It is set back
    // for the before snapshot and then forward again. For example, a list settled at 2 and now at
    // 5 is set to 2, snapshotted, then set to 5 before the action runs.
    std::vector<std::pair<const Choice*, int>> chosen;
    for (const Choice& choice : choices_)
        if (const int now = choice.get(); now != choice.settled) {
            chosen.emplace_back(&choice, now);
            choice.set(choice.settled);
        }
    Snapshot before = snapshot_();
    for (const auto& [choice, index] : chosen)
        choice->set(index);
    ++depth_;
    action();
    --depth_;
    Settle();
    Snapshot after = snapshot_();
    // Equal keys mean the action changed nothing, so no step is pushed.
    if (after.key == before.key)
        return;
    // Wrapping makes an undo or redo also settle the choices it restored.
    stack_->push(new PageStep(name, Settled(std::move(before)).restore, Settled(std::move(after)).restore));
}

void PageHistory::WatchList(QComboBox* list)
{
    // The setter blocks the list's signals, so restoring a choice runs no handlers.
    Watch({[list] { return list->currentIndex(); },
           [list](int index) {
               const QSignalBlocker block(list);
               list->setCurrentIndex(index);
           }});
}

void PageHistory::WatchOptions(std::vector<QAbstractButton*> options)
{
    Watch({[options] {
               // The set's value is the index of the first checked button, or -1 when none is
               // checked.
               const auto checked = std::ranges::find_if(options, &QAbstractButton::isChecked);
               return checked == options.end() ? -1 : int(checked - options.begin());
           },
           [options](int index) {
               // -1 cannot be restored, so the buttons are left as they are.
               if (index < 0)
                   return;
               for (QAbstractButton* option : options)
                   option->blockSignals(true);
               options[size_t(index)]->setChecked(true);
               for (QAbstractButton* option : options)
                   option->blockSignals(false);
           }});
}

void PageHistory::WatchCheck(QAbstractButton* box)
{
    Watch({[box] { return int(box->isChecked()); },
           [box](int checked) {
               const QSignalBlocker block(box);
               box->setChecked(checked != 0);
           }});
}

void PageHistory::Watch(Choice choice)
{
    // A newly watched choice starts out settled at its current value.
    choice.settled = choice.get();
    choices_.push_back(std::move(choice));
}

PageHistory::Snapshot PageHistory::Settled(Snapshot snapshot)
{
    snapshot.restore = [this, restore = std::move(snapshot.restore)] {
        restore();
        Settle();
    };
    return snapshot;
}

void PageHistory::Settle()
{
    for (Choice& choice : choices_)
        choice.settled = choice.get();
}

namespace {

// Joins a field's text and its problem into one state string; RestoreFieldStates splits at its
// first occurrence.
constexpr char16_t kMarkSeparator = u'\x1d';

}  // namespace

QStringList FieldStates(std::span<QLineEdit* const> fields)
{
    QStringList states;
    for (const QLineEdit* field : fields) {
        const QString problem = UnreadableProblem(field);
        // A field with no problem stores its bare text, e.g. "12.5". A marked field stores its
        // text, the separator and the problem.
        states.append(problem.isEmpty() ? field->text() : field->text() + kMarkSeparator + problem);
    }
    return states;
}

void RestoreFieldStates(std::span<QLineEdit* const> fields, const QStringList& states)
{
    // Only as many entries as both lists hold are restored; any extra fields or states are
    // ignored.
    for (size_t k = 0; k < fields.size() && k < size_t(states.size()); ++k) {
        const QString& state = states[qsizetype(k)];
        const qsizetype mark = state.indexOf(kMarkSeparator);
        const QSignalBlocker block(fields[k]);
        // Without a separator, indexOf gives -1, left(-1) keeps the whole text, and the empty
        // problem clears the mark.
        fields[k]->setText(state.left(mark));
        MarkUnreadable(fields[k], mark < 0 ? QString() : state.mid(mark + 1));
    }
}
