#include "shell/key_filter.h"

#include "common/services/desktop_services.h"

#include <QKeyEvent>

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
