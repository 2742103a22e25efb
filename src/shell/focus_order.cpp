#include "shell/focus_order.h"

#include "shell/key_filter.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>

void SetFocusOrder(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void CalcOnReturn(QPushButton* calc, const QList<QLineEdit*>& fields, std::function<QWidget*()> result)
{
    if (!calc)
        return;
    // Set while a Return in a field presses the button.
    auto fromField = std::make_shared<bool>(false);
    for (QLineEdit* field : fields) {
        // A field's key filter lets Return through to it.
        for (KeyFilter* filter : field->findChildren<KeyFilter*>(QString(), Qt::FindDirectChildrenOnly))
            filter->SetEnterPasses(true);
        QObject::connect(field, &QLineEdit::returnPressed, calc, [calc, fromField] {
            if (!calc->isEnabled())
                return;
            *fromField = true;
            calc->click();
            *fromField = false;
        });
    }
    QObject::connect(calc, &QPushButton::clicked, calc, [calc, fromField, result = std::move(result)] {
        if (!result || !(*fromField || calc->hasFocus()))
            return;
        QWidget* field = result();
        if (!field || !field->isVisible() || !field->isEnabled())
            return;
        // A calc that found nothing to compute leaves no figure to read.
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit && edit->text().isEmpty())
            return;
        field->setFocus(Qt::OtherFocusReason);
    });
}
