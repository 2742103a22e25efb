#include "loan/loan_widgets.h"

#include "common/services/desktop_services.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusTipEvent>

KeyFilter::KeyFilter(std::function<bool(QChar)> accepts, DesktopServices& services, QObject* parent,
                     std::function<void()> onEnter)
    : QObject(parent), accepts_(std::move(accepts)), services_(services), onEnter_(std::move(onEnter))
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (onEnter_) {
            onEnter_();
        } else {
            services_.Beep();
        }
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (QChar ch : text) {
        if (!accepts_(ch)) {
            services_.Beep();
            return true;
        }
    }
    return false;
}

std::function<bool(QChar)> DigitsAnd(const QString& extra)
{
    return [extra](QChar ch) { return (ch >= u'0' && ch <= u'9') || extra.contains(ch); };
}

QLabel* LoanLabel(const QString& caption, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

void ShowStatusText(QWidget* widget, const QString& text)
{
    // The event climbs to the main window, which puts it in its status bar.
    QStatusTipEvent tip(text);
    QApplication::sendEvent(widget, &tip);
}
