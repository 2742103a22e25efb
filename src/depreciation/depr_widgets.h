#pragma once

#include "common/grid/grid_model.h"

#include <QString>

#include <optional>

class DesktopServices;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
struct ShellContext;
class GridView;
class QLabel;
class QLineEdit;
class QMenu;
class QWidget;

// Pieces the General and MACRS pages share.

// A read-only result field (totals, book values).
QLineEdit* DeprResultField(const QString& name, const QString& accessibleName, QWidget* parent);

// A schedule grid: header row and period column fixed, rows highlighted as a
// list, the value column taking the spare width.
GridView* DeprScheduleView(const QString& name, QWidget* parent);

// An empty schedule of `periods` rows below the header: column 0 centred with
// header text periodHeader, column 1 right-aligned under a centred "Value".
// periodWidth: width of the period column in pixels.
GridModel DeprScheduleGrid(int periods, const QString& periodHeader, int periodWidth);

// Fills menu with "&Copy" and "Copy &Transpose" over view: the highlighted
// cells go to the clipboard, rows ended by carriage returns, or, transposed,
// all on one line separated by tabs. Item names are prefix + "Copy" and
// prefix + "CopyTranspose".
void FillCopyMenu(QMenu* menu, GridView* view, DesktopServices& services, const QString& prefix);

// The buttons under a depreciation form: the Calc button cmd(calcIndex), an
// "Add to Summary" button named addName (disabled until the summary worksheet
// exists) and a "Links" button named linksName that shows the links window.
QHBoxLayout* DeprButtonRow(ShellContext& context, int calcIndex, const QString& addName, const QString& linksName,
                           QWidget* parent);

// The schedule column of a depreciation page: a caption over the schedule
// grid, then the total and the book value of the highlighted rows.
struct DeprSchedulePanel {
    QLabel* caption = nullptr;
    GridView* grid = nullptr;
    QLineEdit* total = nullptr;
    QLineEdit* bookValue = nullptr;
    QLabel* bookValueLabel = nullptr;
    QVBoxLayout* layout = nullptr;
};
// Control names and texts of a schedule column.
struct DeprSchedulePanelNames {
    QString caption;            // objectName of the caption label
    QString captionText;        // its design caption
    QString grid;               // objectName of the grid
    QString total;              // objectName of the total field
    QString bookValue;          // objectName of the book-value field
    QString bookValueAccessible;
    QString bookValueLabel;     // objectName of the book-value label
};

// Lays out a page widget: the form column left (its buttons at the foot),
// the schedule column built from names right, and puts the widget at the
// top of the tab page. Returns the schedule column's controls.
DeprSchedulePanel LayOutDeprPage(QWidget* self, QWidget* page, QVBoxLayout* left, QLayout* buttons,
                                 const DeprSchedulePanelNames& names);

// Decimal places (0 to 2) of a money format ("##,##0.00" gives 2).
int MoneyFormatPlaces(const QString& sFormat);

// The amount typed into a cost or salvage field, to the cent as the
// schedules use it; a text that cannot be read marks the field and gives no
// value (an empty field is 0).
std::optional<double> ReadDeprAmount(QLineEdit* field);
// The amount as ReadDeprAmount reads it without marking: 0 when it cannot be read.
double DeprAmountOr0(const QLineEdit* field);
