/*
 * Builds the widgets the loan pages share and wires their small behaviours. Free functions make
 * fields, buttons, popup items, sheet views and rows, and the key filters come back as predicates
 * over one typed character. SelectionSumBox keeps the last highlighted total and the money format
 * apart, so either can change first and the box still shows the right text. FormulaPanel switches
 * a page's formula labels, picture and frame as one group, and it lets the frequency notes show
 * only while the term is in years. The sheet view is registered with the shell through the
 * context's optional callback.
 */
#include "loan/page_parts.h"

#include "common/widgets/labels.h"
#include "shell/key_filter.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet_view.h"
#include "loan/loan_schedule.h"
#include "loan/loan_widgets.h"
#include "loan/payment_frequency.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// The field is right-aligned and at least 140 pixels wide; when parent is given, it owns the new
// field.
QLineEdit* MoneyField(const QString& name, const QString& accessibleName, const QString& statusTip, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setStatusTip(statusTip);
    field->setAlignment(Qt::AlignRight);
    field->setMinimumWidth(140);
    return field;
}

// The palette is copied, changed in the one role and set back, so the widget's other roles keep
// their colours.
void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The extra characters are handed to DigitsAnd as they stand: the two marks and the three currency
// signs.
std::function<bool(QChar)> MoneyKeys()
{
    return DigitsAnd(QStringLiteral(".,$€£"));
}

std::function<bool(QChar)> RateKeys()
{
    return DigitsAnd(QStringLiteral(".,%"));
}

// The text is read as a money amount. When no value comes back, the field keeps what was typed.
// Otherwise the text is written back only if the formatted text differs from it.
void ReformatNumberField(QLineEdit* field, const QString& pattern)
{
    const std::optional<double> value = TypedNumber(field->text(), NumberKind::Money).value;
    if (!value)
        return;
    const QString text = FormatNumber(*value, pattern);
    if (text != field->text())
        field->setText(text);
}

QPushButton* PageButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    button->setAccessibleName(caption);
    return button;
}

// The connection uses receiver as its context, so triggered stops running once receiver is
// destroyed; the action belongs to the menu.
QAction* AddPopupItem(const MainMenus& menus, const QString& popup, const QString& caption, const QString& name,
                      QObject* receiver, std::function<void()> triggered)
{
    QMenu* menu = menus.popups.value(popup);
    if (!menu)
        return nullptr;
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    QObject::connect(item, &QAction::triggered, receiver, std::move(triggered));
    return item;
}

// Each button is capped at 32 pixels wide. From a zoom of 100, minus steps through 95, 90 and on
// down to 60, where it stops, and plus steps up until it reaches 110.
ZoomButtons MakeZoomButtons(int index, SheetView* view, QWidget* parent)
{
    ZoomButtons zoom{PageButton(QStringLiteral("-"), QStringLiteral("cmdZoomMinus(%1)").arg(index),
                                QStringLiteral("Zoom out"), parent),
                     PageButton(QStringLiteral("+"), QStringLiteral("cmdZoomPlus(%1)").arg(index),
                                QStringLiteral("Zoom in"), parent)};
    zoom.minus->setAccessibleName(QStringLiteral("Zoom out"));
    zoom.plus->setAccessibleName(QStringLiteral("Zoom in"));
    for (QPushButton* button : {zoom.minus, zoom.plus})
        button->setMaximumWidth(32);
    // The lambdas capture view and use it as their connection context, so they go away with the
    // view.
    QObject::connect(zoom.minus, &QPushButton::clicked, view, [view] {
        if (view->Zoom() > 60)
            view->SetZoom(view->Zoom() - 5);
    });
    QObject::connect(zoom.plus, &QPushButton::clicked, view, [view] {
        if (view->Zoom() < 110)
            view->SetZoom(view->Zoom() + 5);
    });
    return zoom;
}

// registerSheet is optional. When the context has none, the view works but is not registered with
// the shell.
SheetView* PageSheet(Sheet& sheet, int index, const QString& caption, int zoom, ShellContext& context,
                     QWidget* parent)
{
    auto* view = new SheetView(sheet, context.services, parent);
    view->setObjectName(QStringLiteral("F1Book(%1)").arg(index));
    view->setAccessibleName(caption);
    view->setStatusTip(QStringLiteral("Highlight the range (click, drag and release left mouse button) to get the "
                                      "total sum"));
    view->SetZoom(zoom);
    if (context.registerSheet)
        context.registerSheet(index, view);
    return view;
}

// The layout has no parent; the page layout it is added to takes it over.
QHBoxLayout* WidgetRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : left)
        row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right)
        row->addWidget(widget);
    return row;
}

// The box is read-only because it only reports totals. The label is its buddy.
SelectionSumBox::SelectionSumBox(int index, QWidget* parent)
    : label_(MakeLabel(QStringLiteral("Total sum of the highlighted area:"), {}, parent)), box_(new QLineEdit(parent))
{
    box_->setObjectName(QStringLiteral("txtSUM(%1)").arg(index));
    box_->setReadOnly(true);
    box_->setAlignment(Qt::AlignRight);
    box_->setStatusTip(QStringLiteral("Total sum of hilighted range"));
    box_->setAccessibleName(QStringLiteral("Total sum of the highlighted area"));
    box_->setMaximumWidth(160);
    label_->setBuddy(box_);
}

void SelectionSumBox::Show(double total)
{
    total_ = total;
    shown_ = true;
    Refresh();
}

// Only a left-button release recomputes the total, and it uses the sheet's selection at that
// moment. The connection is tied to box_.
void SelectionSumBox::Follow(SheetView* view)
{
    QObject::connect(view, &SheetView::MouseReleased, box_, [this, view](QPoint, Qt::MouseButton button) {
        if (button == Qt::LeftButton)
            Show(SelectionTotal(view->GetSheet()));
    });
}

void SelectionSumBox::SetMoneyFormat(const QString& sFormat)
{
    format_ = sFormat;
    Refresh();
}

// Nothing is written before the first Show, so a format change alone never puts a 0 total in the
// box; once shown, the total carries a "$" prefix.
void SelectionSumBox::Refresh()
{
    if (shown_)
        box_->setText(FormatNumber(total_, QStringLiteral("$") + format_));
}

// Clearing first lets the list be refilled on every frequency change without repeating items.
// Yearly has an empty term unit, so its list holds "Years" alone.
void FillTermUnits(QComboBox* units, const PaymentFrequency& frequency)
{
    units->clear();
    units->addItem(QStringLiteral("Years"));
    if (!frequency.termUnit.isEmpty())
        units->addItem(frequency.termUnit);
    units->setCurrentIndex(0);
}

// inYears is called again for each key, so "." is let through or refused by whichever unit is
// selected when the key arrives.
std::function<bool(QChar)> TermKeys(std::function<bool()> inYears)
{
    // The user's own grouping character always, the decimal point only for years.
    return [inYears = std::move(inYears), term = DigitsAnd(QStringLiteral(",")),
            years = DigitsAnd(QStringLiteral("."))](QChar ch) { return term(ch) || (inYears() && years(ch)); };
}

// Every part starts hidden, so Shown() stays false until the first Toggle.
FormulaPanel::FormulaPanel(Parts parts) : parts_(std::move(parts))
{
    SetVisible(false);
}

// Note builds the label and names it lbFormula(index); this function only adds the text and the
// bold italic font.
QLabel* FormulaPanel::Letter(const QString& text, int index, QWidget* parent)
{
    QLabel* label = Note(index, parent);
    label->setText(text);
    QFont font = label->font();
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QLabel* FormulaPanel::Note(int index, QWidget* parent)
{
    return MakeLabel(QString(), QStringLiteral("lbFormula(%1)").arg(index), parent);
}

// Visibility is judged by the first label alone. With no labels, the panel always counts as
// hidden.
bool FormulaPanel::Shown() const
{
    return !parts_.labels.isEmpty() && !parts_.labels.first()->isHidden();
}

// rateNote, termNote and compounding must all be set. Yearly's empty notes leave the two note
// labels blank.
void FormulaPanel::SetFrequency(const PaymentFrequency& frequency)
{
    parts_.rateNote->setText(frequency.rateNote);
    parts_.termNote->setText(frequency.termNote);
    parts_.compounding->setText(frequency.compoundingCaption);
}

// For example, if the panel is shown and the unit changes to a period unit, these three labels
// hide while the rest of the panel stays up.
void FormulaPanel::ApplyTermUnit(bool inYears)
{
    const bool shown = inYears && Shown();
    for (QLabel* label : {parts_.rateNote, parts_.termNote, parts_.compounding})
        label->setVisible(shown);
}

// The order matters. SetVisible flips the group first, so that Shown() and then ApplyTermUnit both
// see the new state. hiddenOutsideYears is hidden after the group has been shown whenever the unit
// is not years.
void FormulaPanel::Toggle(bool inYears)
{
    SetVisible(!Shown());
    if (!inYears)
        parts_.hiddenOutsideYears->setVisible(false);
    ApplyTermUnit(inYears);
}

void FormulaPanel::Hide()
{
    SetVisible(false);
}

// The labels, the picture and the frame always switch together. Toggle then corrects the three
// notes through ApplyTermUnit.
void FormulaPanel::SetVisible(bool shown)
{
    for (QLabel* label : parts_.labels)
        label->setVisible(shown);
    parts_.picture->setVisible(shown);
    parts_.frame->setVisible(shown);
}
