#include "depreciation/up_down.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLocale>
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

// A spin box to assistive technology, with the value the page shows.
class UpDownAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* upDown) : QAccessibleWidget(upDown, QAccessible::SpinBox) {}

    UpDown* Control() const { return static_cast<UpDown*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Control()->ValueText();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        bool ok = false;
        const double value = QLocale().toDouble(Control()->ValueText().trimmed(), &ok);
        return ok ? QVariant(value) : QVariant();
    }
    // The page keeps the value within its bounds; a reader steps with the arrows.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* UpDownAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("UpDown") && object && object->isWidgetType())
        return new UpDownAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

}  // namespace

UpDown::UpDown(const QString& name, const QString& label, QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(UpDownAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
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
    connect(up_, &QToolButton::clicked, this, [this] { Step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(false); });
}

void UpDown::Step(bool up)
{
    if (up)
        emit Up();
    else
        emit Down();
    // The page has shown the new value by now.
    QAccessibleValueChangeEvent changed(this, ValueText());
    QAccessible::updateAccessibility(&changed);
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Plus)
        Step(true);
    else if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Minus)
        Step(false);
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
