#include "depreciation/up_down.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* ArrowButton(Qt::ArrowType arrow, const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setAccessibleName(accessibleName);
    button->setFocusPolicy(Qt::NoFocus);  // the control itself takes the keys
    button->setFixedSize(18, 12);
    return button;
}

}  // namespace

UpDown::UpDown(const QString& name, const QString& label, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    up_ = ArrowButton(Qt::UpArrow, name + QStringLiteral("Up"), label + QStringLiteral(" up"), this);
    down_ = ArrowButton(Qt::DownArrow, name + QStringLiteral("Down"), label + QStringLiteral(" down"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDown::Up);
    connect(down_, &QToolButton::clicked, this, &UpDown::Down);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Plus)
        emit Up();
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Minus)
        emit Down();
    else
        QWidget::keyPressEvent(event);
}

void UpDown::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!hasFocus())
        return;
    // Keyboard users see where the arrow keys go.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
