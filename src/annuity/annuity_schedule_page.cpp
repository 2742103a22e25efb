/*
 * Builds the annuity schedule page (title and years labels, a grid view, Copy and Chart buttons, a
 * pop-up menu) and controls what its grid shows. ShowEmpty and ShowLines each replace the grid's
 * model with a headed layout from LayoutGrid, and both record in shown_ what they drew. ShowLines
 * installs a row filler that formats a schedule line only when its row is needed, and shares the
 * lines with lines_ for the chart. Shown adds the label texts to that record so a page history can
 * keep it; Restore either runs the kept remake function or redraws the empty layout, then resets
 * the labels.
 */
#include "annuity/annuity_schedule_page.h"

#include "annuity/annuity_widgets.h"
#include "common/format/number_format.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "settings/window_geometry.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// SetTitles prepends this prefix and Shown cuts off exactly its length, so the years label must be
// set through SetTitles for the years text to come back intact.
const QString kYearsPrefix = QStringLiteral("# of Years = ");

// The status tip is the tool tip trimmed, so the trailing space of the Copy tool tip does not
// reach the status bar.
QPushButton* PageButton(const QString& caption, const QString& name, const QString& toolTip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setStatusTip(toolTip.trimmed());
    button->setAccessibleName(caption);
    return button;
}

// A grid of rows rows with the headings in row 0 and the year column fixed,
// the year centred and the amounts right-aligned.
GridModel HeadedGrid(int rows, const QStringList& headings, const QList<int>& widths)
{
    // At least one row, so the heading row fixed by SetFixedRows(1) exists even for rows = 0;
    // widths must hold an entry for every heading.
    GridModel grid(std::max(rows, 1), int(headings.size()));
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int col = 0; col < grid.Cols(); ++col) {
        grid.SetText(0, col, headings[col]);
        grid.SetColumnWidth(col, widths[col]);
    }
    grid.SetAlign(grid.ColRange(0), CellAlign::Center);
    for (int col = 1; col < grid.Cols(); ++col)
        grid.SetAlign(grid.ColRange(col), CellAlign::Right);
    return grid;
}

}  // namespace

AnnuitySchedulePage::AnnuitySchedulePage(ShellContext& context, QWidget* page)
    : QWidget(page), services_(context.services)
{
    setObjectName(QStringLiteral("AnnuitySchedulePage"));

    lblGridTitle_ = MakeLabel(QStringLiteral("Savings"), QStringLiteral("lblGridTitle"), this);
    QFont bold = lblGridTitle_->font();
    bold.setBold(true);
    lblGridTitle_->setFont(bold);
    lbFix73_ = MakeLabel(kYearsPrefix, QStringLiteral("lbFix(73)"), this);

    vsFlexGrid1_ = new GridView(this);
    vsFlexGrid1_->setObjectName(QStringLiteral("vsFlexGrid1"));
    vsFlexGrid1_->setAccessibleName(QStringLiteral("Savings or distribution schedule"));
    vsFlexGrid1_->SetSelectMode(GridSelection::Free);

    cmdBtn9_ = PageButton(QStringLiteral("Copy"), QStringLiteral("cmdBtn(9)"),
                          QStringLiteral("Copy schedule data and ready to paste "), this);
    cmdBtn4_ = PageButton(QStringLiteral("Chart"), QStringLiteral("cmdBtn(4)"), QStringLiteral("Show or refresh chart"),
                          this);
    connect(cmdBtn9_, &QPushButton::clicked, this, [this] { CopySchedule(); });
    connect(cmdBtn4_, &QPushButton::clicked, this, &AnnuitySchedulePage::ChartRequested);
    cmdBtn4_->setEnabled(false);  // until a chart window listens

    // The pop-up: "Copy" and "Print"; the schedule has no print layout, so
    // "Print" is shown unavailable.
    QMenu* menu = context.menus.popups.value(QStringLiteral("PopupAnnSch"), nullptr);
    // Without a pop-up registered under this name, the page makes its own menu; either way Copy
    // and Print are appended to it.
    if (!menu)
        menu = new QMenu(QStringLiteral("PopupAnnSch"), this);
    QAction* copy = menu->addAction(QStringLiteral("Copy"));
    copy->setObjectName(QStringLiteral("mnuAnnSchCopy"));
    connect(copy, &QAction::triggered, this, [this] { CopySchedule(); });
    QAction* print = menu->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("mnuAnnSchPrint"));
    print->setEnabled(false);
    vsFlexGrid1_->SetContextMenu(menu);

    auto* titles = new QHBoxLayout;
    titles->addWidget(lblGridTitle_);
    titles->addSpacing(24);
    titles->addWidget(lbFix73_);
    titles->addStretch();
    titles->addWidget(cmdBtn9_);
    titles->addWidget(cmdBtn4_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(titles);
    column->addWidget(vsFlexGrid1_, 1);
    // The page puts itself into the host's layout only when that is a box layout; otherwise it
    // stays a child without a layout slot.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->addWidget(this, 1);

    // The page starts with the savings layout, 30 rows including the headings, and nothing to
    // remake.
    ShowEmpty(Layout::Savings, 30);
}

QString AnnuitySchedulePage::Title() const
{
    return lblGridTitle_->text();
}

QString AnnuitySchedulePage::YearsCaption() const
{
    return lbFix73_->text();
}

void AnnuitySchedulePage::SetTitles(const QString& title, const QString& yearsText)
{
    lblGridTitle_->setText(title);
    lbFix73_->setText(kYearsPrefix + yearsText);
}

int AnnuitySchedulePage::YearColumnWidth() const
{
    // 600 twips, or wide enough for the longest schedule's year.
    return std::max(TwipsToPixels(600), fontMetrics().horizontalAdvance(QStringLiteral("32767")) + 16);
}

int AnnuitySchedulePage::MoneyColumnWidth(int twips) const
{
    // The twips of the layout, or wide enough for a heading and for hundreds
    // of billions.
    const QFontMetrics metrics = fontMetrics();
    return std::max({TwipsToPixels(twips), metrics.horizontalAdvance(QStringLiteral("999,999,999,999.00")) + 16,
                     metrics.horizontalAdvance(QStringLiteral("Annual Deposits")) + 24});
}

GridModel AnnuitySchedulePage::LayoutGrid(Layout layout, int rows) const
{
    if (layout == Layout::Savings) {
        // The savings layout has three money columns of at least 1600 twips; the payout layout
        // below has two of at least 2400.
        const int money = MoneyColumnWidth(1600);
        return HeadedGrid(rows,
                          {QStringLiteral("Year"), QStringLiteral("Annual Deposits"), QStringLiteral("Total Deposits"),
                           QStringLiteral("Actual Value")},
                          {YearColumnWidth(), money, money, money});
    }
    const int money = MoneyColumnWidth(2400);
    return HeadedGrid(rows, {QStringLiteral("Year"), QStringLiteral("Annual Payouts"), QStringLiteral("Balance")},
                      {YearColumnWidth(), money, money});
}

void AnnuitySchedulePage::ShowEmpty(Layout layout, int rows)
{
    // An empty list makes Lines() report no years, so chart requests are refused; clearing remake
    // makes Restore redraw this empty layout.
    lines_ = std::make_shared<const ScheduleLines>();
    vsFlexGrid1_->Grid() = LayoutGrid(layout, rows);
    shown_.layout = layout;
    shown_.rows = rows;
    shown_.remake = nullptr;
}

void AnnuitySchedulePage::ShowLines(Layout layout, ScheduleLines lines, std::function<ScheduleLines()> remake)
{
    // The row filler may run long after this call, so it holds the lines by shared pointer,
    // together with lines_.
    auto shared = std::make_shared<const ScheduleLines>(std::move(lines));
    const int rows = int(shared->size());
    // One extra row for the headings: 40 lines give a 41-row grid.
    GridModel grid = LayoutGrid(layout, rows + 1);
    // A schedule of thousands of years formats only the rows looked at.
    grid.SetRowFiller(1, rows, [shared](int row, std::span<GridCell> cells) {
        // Grid row r shows line r - 1, because row 0 holds the headings.
        const ScheduleLine& line = (*shared)[size_t(row - 1)];
        if (line.year == 0)
            return;
        cells[0].text = QString::number(line.year);
        // Column col shows amounts[col - 1], up to whichever runs out first, so the three-column
        // payout layout uses only amounts 0 and 1.
        for (size_t col = 1; col < cells.size() && col <= line.amounts.size(); ++col) {
            const std::optional<double>& amount = line.amounts[col - 1];
            cells[col].text = amount ? FormatNumber(*amount, u"#,###.00") : NotAvailable();
        }
    });
    lines_ = std::move(shared);
    vsFlexGrid1_->Grid() = std::move(grid);
    shown_.layout = layout;
    // The count includes the heading row, as ShowEmpty records it, so restoring an empty layout
    // gives the same grid.
    shown_.rows = rows + 1;
    shown_.remake = std::move(remake);
}

AnnuitySchedulePage::Content AnnuitySchedulePage::Shown() const
{
    Content content = shown_;
    // The title and years are read from the labels at this moment, so a SetTitles call made after
    // ShowLines is captured too.
    content.title = lblGridTitle_->text();
    content.years = lbFix73_->text().mid(kYearsPrefix.size());
    return content;
}

void AnnuitySchedulePage::Restore(const Content& content)
{
    // The schedule is made again by its remake function and handed that function once more, so a
    // later Shown can keep it again.
    if (content.remake)
        ShowLines(content.layout, content.remake(), content.remake);
    else
        ShowEmpty(content.layout, content.rows);
    // Neither ShowLines nor ShowEmpty touches the labels, so they are set here.
    SetTitles(content.title, content.years);
}

void AnnuitySchedulePage::EnableChart(bool enabled)
{
    cmdBtn4_->setEnabled(enabled);
}

void AnnuitySchedulePage::CopySchedule()
{
    // The clipboard is emptied first; the whole grid, headings included, is then selected and its
    // text placed with carriage returns between rows.
    services_.SetClipboardText(QString());
    const GridModel& grid = vsFlexGrid1_->Grid();
    vsFlexGrid1_->SelectRange(grid.All());
    services_.SetClipboardText(grid.ClipText(grid.All(), u"\r"));
}
