#pragma once

#include <QObject>
#include <QString>

#include <functional>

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

private:
    std::function<Snapshot()> snapshot_;
    QUndoStack* stack_ = nullptr;
    int depth_ = 0;
};
