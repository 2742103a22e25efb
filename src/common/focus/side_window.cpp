/*
 * Turns a widget into a side window: a property tag makes one accessibility factory report it with
 * the window role, Escape and Ctrl+W close it, and an event filter notes the focused control at
 * Show and gives the focus back at Hide.
 */
#include "common/focus/side_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace {

const char* const kSideWindow = "quillmarkSideWindow";

QAccessibleInterface* SideWindowAccessible(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Only a widget tagged by MakeSideWindow gets the window role; nullptr leaves every other
    // object to Qt's own interfaces.
    if (!widget || className != QLatin1String(object->metaObject()->className())
        || !widget->property(kSideWindow).toBool())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

// Remembers who had the focus when the window came up and gives it back.
class FocusReturn final : public QObject {
public:
    explicit FocusReturn(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show) {
            QWidget* focus = QApplication::focusWidget();
            // A widget inside this window itself is no opener to go back to.
            opener_ = focus && focus->window() != window_ ? focus : nullptr;
        } else if (event->type() == QEvent::Hide && opener_ && opener_->isVisible()) {
            QWidget* opener = opener_;
            opener_ = nullptr;
            opener->activateWindow();
            opener->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

private:
    QWidget* window_;
    QPointer<QWidget> opener_;
};

}  // namespace

void MakeSideWindow(QWidget* window)
{
    // The factory is installed once per program, on the first call.
    static const bool installed = [] {
        QAccessible::installFactory(SideWindowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kSideWindow, true);
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
    window->installEventFilter(new FocusReturn(window));
}
