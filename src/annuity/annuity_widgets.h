#pragma once

#include "common/numbers/number_reading.h"

#include <QString>
#include <QStringList>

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
