#pragma once

#include "common/numbers/number_reading.h"

#include <QString>
#include <QStringList>

#include <span>

class ButtonDispatch;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Pieces the Savings and Distributions pages share.

// An entry field named name, right-aligned, wide enough for billions.
QLineEdit* AnnuityField(const QString& name, QWidget* parent);

// A list named name holding items, on its first entry.
QComboBox* AnnuityList(const QString& name, const QStringList& items, QWidget* parent);

// The entry form of a page: per row a caption, its field, a unit such as
// "%" and a "Calculated" option.
class AnnuityForm {
public:
    explicit AnnuityForm(QWidget* owner);
    QGridLayout* Layout() const { return layout_; }
    // Adds caption (ending in ":") and field, which takes the caption
    // without the colon as its accessible name; returns the row.
    int AddRow(const QString& caption, QWidget* field);
    // The same with a caption label of its own.
    int AddRow(QLabel* caption, QWidget* field);
    // A unit label beside the field of row.
    void AddUnit(int row, const QString& unit, const QString& name = {});
    // A "Calculated" option named name beside the field of row.
    QRadioButton* AddCalculated(int row, const QString& name, const QString& description);

private:
    QWidget* owner_;
    QGridLayout* layout_;
    int rows_ = 0;
};

// The clear button "C" named name, tool tip "Clear All" (its status tip
// comes from the shell's table).
QPushButton* AnnuityClearButton(const QString& name, QWidget* parent);
// The buttons under a form: Calc cmd(calc) and clear, then the calculator
// and chart buttons cmd(calculator) and cmd(chart).
QHBoxLayout* AnnuityButtonRow(ButtonDispatch& buttons, int calc, QPushButton* clear, int calculator, int chart);

// The look of the field to be calculated: a yellow background. Locking also
// makes it read-only; unlocking gives it back the normal background.
void MarkCalculated(QLineEdit* field);
void SetLocked(QLineEdit* field, bool locked);

// The number typed into a field, read as kind; 0 when it is empty or cannot
// be read (a calculation marks such fields first and computes nothing).
double FieldNumber(const QLineEdit* field, NumberKind kind);

// The text shown in a calculated field that has no value.
inline QString NotAvailable()
{
    return QStringLiteral("N/A");
}

// A field that can be the calculated one, with the text it showed last: the
// field gets that text back when another field becomes the calculated one.
class RememberedField {
public:
    explicit RememberedField(QLineEdit* field = nullptr) : field_(field) {}

    QLineEdit* Field() const { return field_; }
    const QString& Last() const { return last_; }
    void SetLast(const QString& text) { last_ = text; }
    void Forget() { last_.clear(); }

    // Remembers the text the field shows; an "N/A" leaves nothing to give back.
    void Remember();
    // The same, but an "N/A" keeps what was remembered before.
    void RememberResult();
    // Shows the remembered text, through shown when given; without one, an
    // "N/A" the field shows goes, as there is nothing it was calculated from.
    void GiveBack(QString (*shown)(const QString&) = nullptr);

private:
    QLineEdit* field_;
    QString last_;
};

// The remembered texts of fields, in order, for a snapshot; and back.
QStringList RememberedTexts(std::span<const RememberedField> fields);
void RestoreRemembered(std::span<RememberedField> fields, const QStringList& texts);
