#include "common/numbers/typed_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusTipEvent>
#include <QVariant>

namespace {

// The field's own tips, kept while the mark replaces them.
constexpr char kOwnTips[] = "quillmarkOwnTips";
// Set once the field clears its mark when its text changes.
constexpr char kWatched[] = "quillmarkMarkWatched";
// The text the mark is about.
constexpr char kMarkedText[] = "quillmarkMarkedText";

}  // namespace

TypedReading ReadTypedField(QLineEdit* field, NumberKind kind, const QLocale& locale)
{
    TypedReading reading = TypedNumber(field->text(), kind, locale);
    MarkUnreadable(field, reading.problem);
    return reading;
}

void MarkUnreadable(QLineEdit* field, const QString& problem)
{
    const bool marked = IsMarkedUnreadable(field);
    if (problem.isEmpty()) {
        if (!marked)
            return;
        const QStringList own = field->property(kOwnTips).toStringList();
        field->setStatusTip(own.value(0));
        field->setToolTip(own.value(1));
        field->setAccessibleDescription(own.value(2));
        field->setProperty(kOwnTips, QVariant());
        field->setStyleSheet(QString());
        return;
    }
    if (!marked)
        field->setProperty(kOwnTips, QStringList{field->statusTip(), field->toolTip(), field->accessibleDescription()});
    // The mark is about the text it was given: another text takes it away.
    field->setProperty(kMarkedText, field->text());
    if (!field->property(kWatched).toBool()) {
        field->setProperty(kWatched, true);
        QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
            if (text != field->property(kMarkedText).toString())
                MarkUnreadable(field, QString());
        });
    }
    field->setStatusTip(problem);
    field->setToolTip(problem);
    field->setAccessibleDescription(problem);
    // Only the frame: the field keeps its palette (yellow for a calculated field).
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid #c00000; }"));
}

bool IsMarkedUnreadable(const QLineEdit* field)
{
    return field->property(kOwnTips).isValid();
}

QString UnreadableProblem(const QLineEdit* field)
{
    return IsMarkedUnreadable(field) ? field->statusTip() : QString();
}

bool MarkUnreadableFields(const QList<std::pair<QLineEdit*, QString>>& fields)
{
    QLineEdit* first = nullptr;
    for (const auto& [field, problem] : fields) {
        MarkUnreadable(field, problem);
        if (!first && !problem.isEmpty())
            first = field;
    }
    if (first) {
        // The event climbs to the main window, which shows it in its status bar.
        QStatusTipEvent tip(first->statusTip());
        QApplication::sendEvent(first, &tip);
    }
    return !first;
}
