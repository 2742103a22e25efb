/*
 * Builds the widgets that the General and MACRS depreciation pages share and reads their money
 * fields. Small factories make the result fields, the schedule view and an empty schedule model;
 * LayOutDeprPage puts a page's form column beside the schedule column made by
 * BuildDeprSchedulePanel and hands that column's controls back for the page to fill.
 * ReadDeprAmount and DeprAmountOr0 both pass what they read through ToCents, so an amount typed
 * with more places becomes the cent value the schedules work with.
 */
#include "depreciation/depr_widgets.h"

#include "common/grid/grid_view.h"
#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "shell/button_dispatch.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

QLineEdit* DeprResultField(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width fits a ten-digit amount with currency sign, grouping and cents in the
    // field's own font.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("$9,999,999,999.00")));
    return field;
}

GridView* DeprScheduleView(const QString& name, QWidget* parent)
{
    auto* view = new GridView(parent);
    view->setObjectName(name);
    view->setAccessibleName(QStringLiteral("Depreciation schedule"));
    view->SetSelectMode(GridSelection::RowList);
    view->SetStretchLastColumn(true);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

GridModel DeprScheduleGrid(int periods, const QString& periodHeader, int periodWidth)
{
    // One header row plus one row per period, e.g. 10 periods make 11 rows with the periods in
    // rows 1 to 10.
    GridModel grid(periods + 1, 2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetColumnWidth(0, periodWidth);
    grid.SetColumnWidth(1, 120);
    grid.SetAlign(grid.ColRange(0), CellAlign::Center);
    grid.SetAlign(grid.ColRange(1), CellAlign::Right);
    // Set after the column alignment, so the "Value" header is centred while the amounts below
    // stay right-aligned.
    grid.SetAlign(0, 1, CellAlign::Center);
    grid.SetText(0, 0, periodHeader);
    grid.SetText(0, 1, QStringLiteral("Value"));
    return grid;
}

void FillCopyMenu(QMenu* menu, GridView* view, DesktopServices& services, const QString& prefix)
{
    QAction* copy = menu->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(prefix + QStringLiteral("Copy"));
    // view is the receiver, so the connection ends when the view is destroyed; services is
    // captured by reference and must outlive the view.
    QObject::connect(copy, &QAction::triggered, view,
                     [view, &services] { services.SetClipboardText(view->SelectionClipText(u"\r")); });
    QAction* transpose = menu->addAction(QStringLiteral("Copy &Transpose"));
    transpose->setObjectName(prefix + QStringLiteral("CopyTranspose"));
    QObject::connect(transpose, &QAction::triggered, view, [view, &services] {
        QString text = view->SelectionClipText(u"\r");
        // Turning every row end into a tab puts all cells on one line, e.g. a one-column selection
        // "a\rb\rc" becomes "a\tb\tc".
        text.replace(u'\r', u'\t');
        services.SetClipboardText(text);
    });
    view->SetContextMenu(menu);
}

int MoneyFormatPlaces(const QString& sFormat)
{
    const qsizetype point = sFormat.indexOf(u'.');
    // Counts the characters after the first point, capped at 2: "##,##0.00" gives 2, "0.000" also
    // 2, and a format without a point gives 0.
    return point < 0 ? 0 : int(std::min<qsizetype>(sFormat.size() - point - 1, 2));
}

QHBoxLayout* DeprButtonRow(ShellContext& context, int calcIndex, const QString& addName, const QString& linksName,
                           QWidget* parent)
{
    auto* add = new QPushButton(QStringLiteral("Add to Summary"), parent);
    add->setObjectName(addName);
    add->setStatusTip(QStringLiteral("Add the depreciations to the Summary tab"));
    add->setToolTip(add->statusTip());
    add->setEnabled(false);  // the summary worksheet is not there yet
    auto* links = new QPushButton(QStringLiteral("Links"), parent);
    links->setObjectName(linksName);
    links->setStatusTip(QStringLiteral("Popup the web site links window"));
    links->setToolTip(links->statusTip());
    // Enabled only when the shell supplies a links callback; the click checks it again, and
    // context is captured by reference, so it must outlive parent.
    links->setEnabled(bool(context.showLinksWindow));
    QObject::connect(links, &QPushButton::clicked, parent, [&context] {
        if (context.showLinksWindow)
            context.showLinksWindow();
    });

    auto* row = new QHBoxLayout;
    // The Calc button comes from the shell's shared dispatcher; when it has none at calcIndex the
    // row simply goes without it.
    if (QPushButton* calc = context.buttons.Button(calcIndex))
        row->addWidget(calc);
    row->addWidget(add);
    row->addWidget(links);
    row->addStretch();
    return row;
}

namespace {

DeprSchedulePanel BuildDeprSchedulePanel(const DeprSchedulePanelNames& names, QWidget* parent)
{
    DeprSchedulePanel panel;
    panel.caption = MakeLabel(names.captionText, names.caption, parent);
    panel.grid = DeprScheduleView(names.grid, parent);
    panel.total = DeprResultField(names.total, QStringLiteral("Total depreciation during the highlighted period"), parent);
    panel.total->setStatusTip(QStringLiteral("Total sum of hilighted range"));
    panel.bookValue = DeprResultField(names.bookValue, names.bookValueAccessible, parent);
    panel.bookValueLabel = MakeLabel(QStringLiteral("Book value after Year"), names.bookValueLabel, parent);
    // The sum label gets no object name; setBuddy links each label to the field it names.
    QLabel* sumLabel = MakeLabel(QStringLiteral("Total depreciation during the highlighted period:"), {}, parent);
    sumLabel->setWordWrap(true);
    sumLabel->setBuddy(panel.total);
    panel.bookValueLabel->setBuddy(panel.bookValue);

    auto* totals = new QGridLayout;
    totals->addWidget(sumLabel, 0, 0);
    totals->addWidget(panel.total, 0, 1);
    totals->addWidget(panel.bookValueLabel, 1, 0);
    totals->addWidget(panel.bookValue, 1, 1);
    // Only the label column stretches, so the fields keep their width at the right edge.
    totals->setColumnStretch(0, 1);

    panel.layout = new QVBoxLayout;
    panel.layout->addWidget(panel.caption);
    panel.layout->addWidget(panel.grid, 1);
    panel.layout->addLayout(totals);
    return panel;
}

}  // namespace

DeprSchedulePanel LayOutDeprPage(QWidget* self, QWidget* page, QVBoxLayout* left, QLayout* buttons,
                                 const DeprSchedulePanelNames& names)
{
    // The stretch pushes the buttons to the foot of the form column.
    left->addStretch();
    left->addLayout(buttons);
    const DeprSchedulePanel panel = BuildDeprSchedulePanel(names, self);
    auto* main = new QHBoxLayout(self);
    main->setContentsMargins(0, 0, 0, 0);
    // Both columns stretch equally and split the spare width between form and schedule.
    main->addLayout(left, 1);
    main->addSpacing(12);
    main->addLayout(panel.layout, 1);
    // Only a box layout on page receives the widget, at its top; otherwise it stays a plain child
    // of page.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, self, 1);
    return panel;
}

namespace {

// Rounds to the nearest cent, e.g. 10.004 becomes 10.00, while 2.5 stays 2.5.
double ToCents(double value)
{
    // Past 1e15 a double holds no cents; scaling it could overflow.
    return std::abs(value) < 1e15 ? std::round(value * 100.0) / 100.0 : value;
}

}  // namespace

std::optional<double> ReadDeprAmount(QLineEdit* field)
{
    const TypedReading reading = ReadTypedField(field, NumberKind::Money);
    // An empty field reads as 0; a text that cannot be read gives no value, so the caller sees the
    // difference between blank and wrong.
    if (reading.empty)
        return 0.0;
    return reading.value ? std::optional<double>(ToCents(*reading.value)) : std::nullopt;
}

double DeprAmountOr0(const QLineEdit* field)
{
    // Reads only the text, so the field is left as it is; an unreadable text counts as 0.
    return ToCents(TypedNumber(field->text(), NumberKind::Money).value.value_or(0.0));
}
