#pragma once

#include <QList>
#include <QPalette>
#include <QString>

#include <functional>
#include <initializer_list>

class QColor;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Sheet;
class SheetView;
struct ShellContext;
struct MainMenus;
struct PaymentFrequency;
class QAction;
class QObject;

// Pieces the loan pages share: entry fields, page buttons, the zoom pair
// of a sheet and the box with the total of its highlighted cells.

// A right-aligned entry field named name, with its accessible name and status tip.
QLineEdit* MoneyField(const QString& name, const QString& accessibleName, const QString& statusTip, QWidget* parent);

// Sets one colour role of a widget's palette (yellow calculated fields, red captions).
void Paint(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

// Accepted keys of amount and rate fields: digits, the locale's marks, and
// a currency sign or "%" as people type them.
std::function<bool(QChar)> MoneyKeys();
std::function<bool(QChar)> RateKeys();

// Reformats a field holding an amount with pattern (as it loses the focus);
// a text that is no amount, or could be read two ways, stays as typed.
void ReformatNumberField(QLineEdit* field, const QString& pattern);

// Refills a term-unit list: "Years", then the frequency's own unit (none for
// "Yearly"); "Years" selected.
void FillTermUnits(QComboBox* units, const PaymentFrequency& frequency);

// Keys of a term field: digits and ",", and "." while inYears() says so.
std::function<bool(QChar)> TermKeys(std::function<bool()> inYears);

// The formula panel of a loan page: the letters beside the fields, the rate
// and term notes and the compounding caption (shown only while the term reads
// in years), the picture and the frame with the page's purpose. Hidden at
// start; toggled by the page's formula button.
class FormulaPanel {
public:
    struct Parts {
        QList<QLabel*> labels;  // every lbFormula of the page, letters first
        QLabel* rateNote = nullptr;
        QLabel* termNote = nullptr;
        QLabel* compounding = nullptr;
        QLabel* hiddenOutsideYears = nullptr;  // hidden again when toggled on outside "Years"
        QWidget* picture = nullptr;
        QWidget* frame = nullptr;
    };
    explicit FormulaPanel(Parts parts);

    // A letter label lbFormula(index) in bold italics, or a note (empty text).
    static QLabel* Letter(const QString& text, int index, QWidget* parent);
    static QLabel* Note(int index, QWidget* parent);

    bool Shown() const;
    // The notes and the caption of a payment frequency ("÷ 12", "× 12", ...).
    void SetFrequency(const PaymentFrequency& frequency);
    // The notes and the caption show only while the panel does and the term is in years.
    void ApplyTermUnit(bool inYears);
    // Shows a hidden panel, hides a shown one.
    void Toggle(bool inYears);
    void Hide();

private:
    void SetVisible(bool shown);

    Parts parts_;
};

// A page button named name; tip is both its tool tip and its status tip.
QPushButton* PageButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent);

// Adds an item named name to the context menu popup of the shell's menus;
// triggered runs while receiver lives. nullptr when there is no such menu.
QAction* AddPopupItem(const MainMenus& menus, const QString& popup, const QString& caption, const QString& name,
                      QObject* receiver, std::function<void()> triggered);

// The zoom buttons cmdZoomMinus(index) and cmdZoomPlus(index) of view:
// minus lowers the zoom by 5 while it is above 60, plus raises it by 5
// while it is below 110.
struct ZoomButtons {
    QPushButton* minus;
    QPushButton* plus;
};
ZoomButtons MakeZoomButtons(int index, SheetView* view, QWidget* parent);

// The sheet view F1Book(index) of a page at zoom percent, with the hint to
// highlight cells for their total, registered with the shell (Edit menu and
// context menu).
SheetView* PageSheet(Sheet& sheet, int index, const QString& caption, int zoom, ShellContext& context,
                     QWidget* parent);

// A row of widgets: left ones, a stretch, right ones.
QHBoxLayout* WidgetRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right = {});

// "Total sum of the highlighted area:" with its box txtSUM(index): shows
// the last total in "$" + the money format, and again when the format changes.
class SelectionSumBox {
public:
    SelectionSumBox(int index, QWidget* parent);

    QLabel* Label() const { return label_; }
    QLineEdit* Box() const { return box_; }
    // Shows total (the left button went up over the sheet).
    void Show(double total);
    // Shows the total of view's selection whenever the left button goes up over it.
    void Follow(SheetView* view);
    // The Decimal menu's sFormat; a total already shown is shown again in it.
    void SetMoneyFormat(const QString& sFormat);

private:
    void Refresh();

    QLabel* label_;
    QLineEdit* box_;
    QString format_ = QStringLiteral("##,##0.00");
    double total_ = 0.0;
    bool shown_ = false;
};
