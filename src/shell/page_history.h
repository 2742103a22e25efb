#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <utility>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QUndoStack;

// The undo history of a calculator page whose state lives in its fields
// (typed values, the calculated one, the results shown from them): a Calc
// or a Clear is one step, and undo puts every field and result back.
class PageHistory : public QObject {
    Q_OBJECT
public:
    // The page as it stands: key sums it up (equal keys, nothing changed),
    // restore puts it back.
    struct Snapshot {
        QString key;
        std::function<void()> restore;
    };

    PageHistory(std::function<Snapshot()> snapshot, QObject* parent);

    QUndoStack* Stack() const { return stack_; }

    // Runs action as one step called name; kept only when the page changed.
    // A Record inside action is part of the outer step.
    void Record(const QString& name, const std::function<void()>& action);

    // A list, or a set of options, whose choice the snapshot reads: a choice
    // is reported after it has changed, so the history keeps each settled
    // choice to take the state before a step from.
    void WatchList(QComboBox* list);
    void WatchOptions(std::vector<QAbstractButton*> options);
    void WatchCheck(QAbstractButton* box);
    // The choices were set from the program (a page loaded or reset outside
    // a step): they are now the settled ones.
    void Settle();

private:
    Snapshot Settled(Snapshot snapshot);

    std::function<Snapshot()> snapshot_;
    struct Choice {
        std::function<int()> get;
        std::function<void(int)> set;  // without running handlers
        int settled = -1;
    };
    void Watch(Choice choice);

    std::vector<Choice> choices_;
    QUndoStack* stack_ = nullptr;
    int depth_ = 0;
};

// The texts of a page's fields with their marks of misread numbers, one
// entry a field, for a snapshot.
QStringList FieldStates(std::span<QLineEdit* const> fields);
// Puts the texts and marks back without running the fields' handlers.
void RestoreFieldStates(std::span<QLineEdit* const> fields, const QStringList& states);
