/*
 * Supplies the widgets and helpers the Savings and Distributions pages share: right-aligned number
 * fields, lists, the clear button and the row of command buttons, plus AnnuityForm, a grid that
 * lays each row out as caption, field, unit and "Calculated" option. The field being calculated is
 * painted yellow, and SetLocked also makes it read-only or gives it back the default palette.
 * FieldNumber reads a field and falls back to 0. RememberedField keeps the last text of a field
 * that can be calculated, so the text can come back when another field becomes the calculated one;
 * RememberedTexts and RestoreRemembered move those texts in and out of history snapshots.
 */
#include "annuity/annuity_widgets.h"

#include "common/numbers/number_reading.h"
#include "common/widgets/labels.h"
#include "shell/button_dispatch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Changes only the Base role of the field's current palette, so the other roles it already has are
// kept.
void PaintBase(QLineEdit* field, const QColor& colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// Form columns.
constexpr int kCaption = 0;
constexpr int kField = 1;
constexpr int kUnit = 2;
constexpr int kOption = 3;

}  // namespace

QLineEdit* AnnuityField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field is as wide as the widest figure expected, plus 12 pixels for the frame and the
    // text margins.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("9,999,999,999.00")) + 12);
    return field;
}

QComboBox* AnnuityList(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

AnnuityForm::AnnuityForm(QWidget* owner) : owner_(owner), layout_(new QGridLayout)
{
    layout_->setHorizontalSpacing(8);
    // The empty column after the option column takes the extra width, so the fields and options
    // keep their natural size.
    layout_->setColumnStretch(kOption + 1, 1);
}

int AnnuityForm::AddRow(const QString& caption, QWidget* field)
{
    return AddRow(MakeLabel(caption, {}, owner_), field);
}

int AnnuityForm::AddRow(QLabel* caption, QWidget* field)
{
    // The buddy lets the caption's mnemonic move focus to the field. An accessible name set
    // beforehand is kept. Otherwise every colon is removed from the caption, so "Present Value:"
    // gives "Present Value".
    caption->setBuddy(field);
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(caption->text().remove(u':'));
    layout_->addWidget(caption, rows_, kCaption);
    layout_->addWidget(field, rows_, kField);
    // Returns the index of the row just filled. Only AddRow advances rows_; AddUnit and
    // AddCalculated add to a row that already exists.
    return rows_++;
}

void AnnuityForm::AddUnit(int row, const QString& unit, const QString& name)
{
    layout_->addWidget(MakeLabel(unit, name, owner_), row, kUnit);
}

QRadioButton* AnnuityForm::AddCalculated(int row, const QString& name, const QString& description)
{
    auto* option = new QRadioButton(QStringLiteral("Calculated"), owner_);
    option->setObjectName(name);
    // Five buttons read "Calculated": a screen reader says which figure each one picks.
    if (QLayoutItem* item = layout_->itemAtPosition(row, kCaption))
        if (auto* caption = qobject_cast<QLabel*>(item->widget()))
            option->setAccessibleName(QStringLiteral("Calculated ") + CaptionText(caption->text()));
    option->setAccessibleDescription(description);
    layout_->addWidget(option, row, kOption);
    return option;
}

QPushButton* AnnuityClearButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(QStringLiteral("C"), parent);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral("Clear All"));
    button->setAccessibleName(QStringLiteral("Clear All"));
    return button;
}

QHBoxLayout* AnnuityButtonRow(ButtonDispatch& buttons, int calc, QPushButton* clear, int calculator, int chart)
{
    auto* row = new QHBoxLayout;
    // Button may give nullptr, and such a button is left out of the row.
    if (QPushButton* button = buttons.Button(calc))
        row->addWidget(button);
    row->addWidget(clear);
    row->addSpacing(16);
    for (int index : {calculator, chart})
        if (QPushButton* button = buttons.Button(index))
            row->addWidget(button);
    row->addStretch();
    return row;
}

void MarkCalculated(QLineEdit* field)
{
    PaintBase(field, QColor(255, 255, 0));
}

// Unlocking sets a default QPalette, which drops every custom role and not just the yellow Base.
void SetLocked(QLineEdit* field, bool locked)
{
    field->setReadOnly(locked);
    if (locked)
        MarkCalculated(field);
    else
        field->setPalette(QPalette());
}

double FieldNumber(const QLineEdit* field, NumberKind kind)
{
    // Both an empty text and one that cannot be read become 0.
    return TypedNumber(field->text(), kind).value.value_or(0.0);
}

void RememberedField::Remember()
{
    // An "N/A" is stored as an empty text, so GiveBack has nothing to restore for it.
    last_ = field_->text() == NotAvailable() ? QString() : field_->text();
}

void RememberedField::RememberResult()
{
    if (field_->text() != NotAvailable())
        last_ = field_->text();
}

void RememberedField::GiveBack(QString (*shown)(const QString&))
{
    // When a remembered text exists, shown can rewrite it, for example to whole years. With
    // nothing remembered, only an "N/A" is cleared; any other text stays.
    if (!last_.isEmpty())
        field_->setText(shown ? shown(last_) : last_);
    else if (field_->text() == NotAvailable())
        field_->clear();
}

QStringList RememberedTexts(std::span<const RememberedField> fields)
{
    QStringList texts;
    for (const RememberedField& field : fields)
        texts.append(field.Last());
    return texts;
}

void RestoreRemembered(std::span<RememberedField> fields, const QStringList& texts)
{
    // Only the overlap of the two lengths is restored. Fields with no matching text keep what they
    // remembered.
    for (size_t k = 0; k < fields.size() && k < size_t(texts.size()); ++k)
        fields[k].SetLast(texts[qsizetype(k)]);
}
