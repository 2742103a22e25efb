/*
 * Hosts a summary report grid fa_ with Row and Col selection options, a context menu, and an
 * optional grid checks_ of IRR check rows lined up beneath it. One class serves both the page and
 * the zoom window (kind_), which differ in captions, in hint visibility and in where the options
 * sit. Report changes only schedule an update; UpdateIrrChecks then lets checkRows_ fill checks_
 * within a time budget and reschedules itself until the rows are complete. The check cache is a
 * shared_ptr, so ShareIrrChecks can give two panels the same cache. State changes and chart
 * requests go out as signals.
 */
#include "investment/report_grid_panel.h"

#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "investment/report_irr_check.h"
#include "investment/summary_report.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace {

// Checks of new cases in one turn of the window's events (a 361-flow case
// takes a few milliseconds): a report of 255 new cases fills in over a
// second or so, and the window answers meanwhile.
constexpr std::chrono::milliseconds kIrrCheckTurn{12};

// The accessible name is the caption itself.
QRadioButton* MakeOption(const char* name, const QString& caption, QWidget* parent)
{
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(QString::fromLatin1(name));
    option->setAccessibleName(caption);
    return option;
}

}  // namespace

ReportGridPanel::ReportGridPanel(Kind kind, DesktopServices& services, QMenu* menu, QWidget* parent)
    : QWidget(parent), kind_(kind), services_(services)
{
    fa_ = new GridView(this);
    fa_->setObjectName(QStringLiteral("fa"));
    fa_->setAccessibleName(QStringLiteral("Summary report"));
    fa_->SetContextMenu(menu);
    // New case columns come in at their own width and need no resizing.
    fa_->horizontalHeader()->setDefaultSectionSize(kReportValueWidth);
    optRow_ = MakeOption("optRC(0)", QStringLiteral("Row"), this);
    optCol_ = MakeOption("optRC(1)", QStringLiteral("Col"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(optRow_);
    group->addButton(optCol_);
    // The panel starts in column mode.
    optCol_->setChecked(true);
    hint_ = new QLabel(kind == Kind::Page ? QStringLiteral("Select Row, Dbl-Click to get cross-case chart")
                                          : QStringLiteral("Double-click a row to get cross-case chart"),
                       this);
    hint_->setObjectName(QStringLiteral("lbFix(13)"));
    // In the zoom window, RowModeOn shows the hint and SelectColumn hides it again.
    hint_->setVisible(kind == Kind::Page);
    if (kind == Kind::Page) {
        const QString tip = QStringLiteral("Right mouse click to get menu, Double click to get cross-case chart");
        fa_->setStatusTip(tip);
        fa_->viewport()->setStatusTip(tip);
    }

    auto* controls = new QHBoxLayout;
    controls->setObjectName(QStringLiteral("controls"));
    controls->addWidget(optRow_);
    controls->addWidget(optCol_);
    controls->addSpacing(12);
    controls->addWidget(hint_);
    controls->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // BuildMenu must come before BuildIrrChecks, because checksMenu_ reuses copyItem and
    // irrChecksItem.
    BuildMenu(menu);
    BuildIrrChecks();
    // The page puts the options above the grid; the zoom window puts them below the check rows.
    if (kind == Kind::Page)
        layout->addLayout(controls);
    layout->addWidget(fa_, 1);
    layout->addWidget(checks_);
    if (kind == Kind::Zoom)
        layout->addLayout(controls);

    connect(optRow_, &QRadioButton::clicked, this, [this] { ChooseMode(true); });
    connect(optCol_, &QRadioButton::clicked, this, [this] { ChooseMode(false); });
    // A double-click charts only in row mode.
    connect(fa_, &QAbstractItemView::doubleClicked, this, [this] {
        if (RowMode())
            emit CrossCaseChartRequested(CurrentRow());
    });
    // A click can change the current column, which decides what the menu items allow.
    connect(fa_, &QAbstractItemView::clicked, this, [this] { UpdateItems(); });
    connect(fa_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit StateChanged(); });
    fa_->SetSelectMode(GridSelection::ByColumn);
}

// Adds the items to the menu the caller passes in. The page's captions carry keyboard
// accelerators, while the zoom window's mostly do not.
void ReportGridPanel::BuildMenu(QMenu* menu)
{
    const bool page = kind_ == Kind::Page;
    auto add = [menu](const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };
    copyItem = add("mnuReportCopy", QStringLiteral("&Copy"));
    menu->addSeparator();
    openItem = add("mnuReportOpen", QStringLiteral("&Open"));
    saveItem = add("mnuReportSave", page ? QStringLiteral("&Save") : QStringLiteral("Save"));
    saveAsItem = add("mnuReportSaveAs", QStringLiteral("Save &As"));
    menu->addSeparator();
    renameItem = add("mnuReportRename", QStringLiteral("Rename Column Title"));
    deleteItem = add("mnuReportDelete", QStringLiteral("Delete this Column"));
    deleteAllItem = add("mnuReportDeleteAll", page ? QStringLiteral("Delete &All Columns")
                                                   : QStringLiteral("Delete All Columns"));
    menu->addSeparator();
    loadItem = add("mnuReportLoad", page ? QStringLiteral("Load this Column Data") : QStringLiteral("Load this Column"));
    loadItem->setCheckable(true);
    menu->addSeparator();
    chartItem = add("mnuReportChart", page ? QStringLiteral("Chart") : QStringLiteral("Cross-case Chart"));
    menu->addSeparator();
    irrChecksItem = add("mnuReportIrrCheck", QStringLiteral("Show IRR Check Rows"));
    irrChecksItem->setCheckable(true);
    // ShowIrrChecks also sets this check mark; its guard ends the loop that the resulting toggled
    // signal would start.
    connect(irrChecksItem, &QAction::toggled, this, [this](bool shown) { ShowIrrChecks(shown); });

    connect(copyItem, &QAction::triggered, this, [this] { CopyAll(); });
    // In row mode the chart is across cases for the current row; in column mode it is the
    // cash-flow chart.
    connect(chartItem, &QAction::triggered, this, [this] {
        if (RowMode())
            emit CrossCaseChartRequested(CurrentRow());
        else
            emit CashFlowChartRequested();
    });
    // The check mark is set by a load, not by choosing the item.
    connect(loadItem, &QAction::triggered, this, [this](bool) { loadItem->setChecked(!loadItem->isChecked()); });
    // Item states are recomputed each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
}

// Setting checks_ to null makes eventFilter ignore any events that arrive during the rest of
// destruction.
ReportGridPanel::~ReportGridPanel()
{
    // The rows go before the report they follow.
    delete std::exchange(checks_, nullptr);
}

// Builds the check-row grid, hidden at first, with a small menu that shares the Copy and show-rows
// items.
void ReportGridPanel::BuildIrrChecks()
{
    checks_ = new GridView(this);
    checks_->setObjectName(QStringLiteral("faIrrCheck"));
    checks_->setAccessibleName(QStringLiteral("IRR Check"));
    checks_->setStatusTip(QStringLiteral("Every rate at which NPV is zero, and measures to compare with the IRR"));
    // The report's scroll bar moves both; the rows are never taller than shown.
    checks_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    checks_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    checks_->hide();
    checksMenu_ = new QMenu(this);
    checksMenu_->addAction(copyItem);
    checksMenu_->addSeparator();
    checksMenu_->addAction(irrChecksItem);
    checks_->SetContextMenu(checksMenu_);
    // Each panel starts with its own cache; ShareIrrChecks swaps in another panel's.
    checkCache_ = std::make_shared<ReportIrrCheckCache>();
    checkRows_ = std::make_unique<ReportIrrCheckRows>(checkCache_);

    QAbstractItemModel* report = fa_->model();
    // Every kind of report change funnels into IrrChecksLater, which merges them into a single
    // update.
    connect(report, &QAbstractItemModel::modelReset, this, [this] { IrrChecksLater(); });
    connect(report, &QAbstractItemModel::dataChanged, this, [this] { IrrChecksLater(); });
    connect(report, &QAbstractItemModel::headerDataChanged, this, [this] { IrrChecksLater(); });
    connect(report, &QAbstractItemModel::columnsInserted, this, [this] { IrrChecksLater(); });
    connect(report, &QAbstractItemModel::columnsRemoved, this, [this] { IrrChecksLater(); });
    QScrollBar* reportBar = fa_->horizontalScrollBar();
    QScrollBar* checksBar = checks_->horizontalScrollBar();
    connect(reportBar, &QScrollBar::valueChanged, checksBar, &QScrollBar::setValue);
    // A value set before the rows' range has grown is clipped, so the report's value is applied
    // again once the range changes.
    connect(checksBar, &QScrollBar::rangeChanged, reportBar,
            [reportBar, checksBar] { checksBar->setValue(reportBar->value()); });
    // A scroll of the rows (a click on a cell half in view) moves the report
    // too; not while their range lags the report's, which only cuts the value.
    connect(checksBar, &QScrollBar::valueChanged, reportBar, [reportBar, checksBar](int value) {
        if (checksBar->maximum() == reportBar->maximum())
            reportBar->setValue(value);
    });
    // Both grids' cells must be as wide for their columns to line up.
    fa_->verticalScrollBar()->installEventFilter(this);
    checks_->installEventFilter(this);
}

// When the rows appear they schedule an update. When the report's vertical bar shows or hides
// while the rows are visible, the fit is redone. Every event is still passed on.
bool ReportGridPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    if (checks_ && watched == checks_ && event->type() == QEvent::Show)
        IrrChecksLater();
    else if (checks_ && watched == fa_->verticalScrollBar() && shownOrHidden && checks_->isVisible())
        FitIrrChecks();
    return QWidget::eventFilter(watched, event);
}

bool ReportGridPanel::IrrChecksShown() const
{
    return irrChecksItem->isChecked();
}

// For example, ShowIrrChecks(true) with the item unchecked calls setChecked(true); toggled then
// calls back with true, which passes the guard and does the work.
void ReportGridPanel::ShowIrrChecks(bool shown)
{
    // The item's toggle comes back here.
    if (irrChecksItem->isChecked() != shown) {
        irrChecksItem->setChecked(shown);
        return;
    }
    checks_->setVisible(shown);
    if (shown) {
        // The first update is budgeted; whatever is left follows through IrrChecksLater(true).
        UpdateIrrChecks(kIrrCheckTurn);
    } else {
        // Without the rows, the report's row header is no longer widened to fit their captions.
        fa_->SetMinRowHeaderWidth(0);
    }
}

void ReportGridPanel::ShareIrrChecks(const ReportGridPanel& other)
{
    checkCache_ = other.checkCache_;
    // A fresh rows object is built on the shared cache, and any shown rows are refreshed in full.
    checkRows_ = std::make_unique<ReportIrrCheckRows>(checkCache_);
    if (IrrChecksShown())
        RefreshIrrChecks();
}

void ReportGridPanel::IrrChecksLater(bool nextTurn)
{
    // A change of the report comes as many cell changes: the rows follow
    // once, after the last, and only while they are in view. Cases left for
    // the next turn wait for the window's own events (paints, keys) first.
    if (checksPending_ || !checks_->isVisible())
        return;
    // checksPending_ keeps at most one update queued; the lambda checks visibility again because
    // the rows may have been hidden in the meantime.
    checksPending_ = true;
    const auto update = [this] {
        if (std::exchange(checksPending_, false) && checks_->isVisible())
            UpdateIrrChecks(kIrrCheckTurn);
    };
    if (nextTurn)
        QTimer::singleShot(0, this, update);
    else
        QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
}

void ReportGridPanel::RefreshIrrChecks()
{
    // An unlimited budget runs the rows to completion in one call.
    UpdateIrrChecks(std::chrono::milliseconds::max());
}

void ReportGridPanel::UpdateIrrChecks(std::chrono::milliseconds budget)
{
    // The flag is cleared first, so the IrrChecksLater call below can queue the next round.
    checksPending_ = false;
    // Update returns false when the budget ran out before every case was checked.
    const bool complete = checkRows_->Update(Report(), checks_->Grid(), budget);
    FitIrrChecks();
    if (!complete)
        IrrChecksLater(true);
}

// With a widest caption of 120 pixels, both row headers get at least 136, so their columns line
// up.
void ReportGridPanel::FitIrrChecks()
{
    // The captions of both grids in one column as wide as the widest.
    const QFontMetrics metrics(checks_->font());
    int widest = 0;
    for (const QString& caption : checkRows_->Captions())
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    fa_->SetMinRowHeaderWidth(widest + 16);
    checks_->SetMinRowHeaderWidth(widest + 16);
    // Matching the report's vertical bar gives both viewports the same width.
    checks_->setVerticalScrollBarPolicy(fa_->verticalScrollBar()->isVisible() ? Qt::ScrollBarAlwaysOn
                                                                              : Qt::ScrollBarAlwaysOff);
    // A fixed height that holds every row plus the frame, so the rows never scroll vertically.
    checks_->setFixedHeight(checks_->verticalHeader()->length() + 2 * checks_->frameWidth());
    checks_->horizontalScrollBar()->setValue(fa_->horizontalScrollBar()->value());
}

GridModel& ReportGridPanel::Report() const
{
    return fa_->Grid();
}

bool ReportGridPanel::RowMode() const
{
    return optRow_->isChecked();
}

int ReportGridPanel::CurrentRow() const
{
    // A missing current cell (-1) counts as column or row 0.
    return std::max(fa_->CurrentRow(), 0);
}

int ReportGridPanel::CurrentCol() const
{
    return std::max(fa_->CurrentCol(), 0);
}

void ReportGridPanel::ChooseMode(bool rows)
{
    if (rows)
        RowModeOn();
    else
        ColumnMode();
}

void ReportGridPanel::RowModeOn()
{
    optRow_->setChecked(true);
    fa_->SetSelectMode(GridSelection::ByRow);
    // Row mode always starts on row 1.
    fa_->SelectRows(std::vector<int>{1});
    if (kind_ == Kind::Zoom)
        hint_->show();
    UpdateItems();
    emit StateChanged();
}

void ReportGridPanel::FitCaptions()
{
    // Captions are partly bold; the widest must show whole.
    QFont bold = fa_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    GridModel& report = Report();
    int widest = 0;
    // Only the caption rows above the first flow are measured, and column 0 only ever grows.
    for (int row = 0; row < std::min(report.Rows(), int(ReportRow::FirstFlow)); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(report.Text(row, 0)));
    if (report.Cols() > 0 && report.ColumnWidth(0) < widest + 16)
        report.SetColumnWidth(0, widest + 16);
}

void ReportGridPanel::ColumnMode()
{
    FitCaptions();
    // Selects the last column; with no columns, col is -1 and nothing is selected.
    SelectColumn(Report().Cols() - 1);
}

void ReportGridPanel::SelectColumn(int col)
{
    optCol_->setChecked(true);
    fa_->SetSelectMode(GridSelection::ByColumn);
    // Column 0 holds the captions and is never selected as a case, so the mode changes but the
    // selection stays.
    if (col > 0 && col < Report().Cols())
        fa_->SelectRange(Report().ColRange(col));
    if (kind_ == Kind::Zoom)
        hint_->hide();
    UpdateItems();
    emit StateChanged();
}

// Puts the selection back at the given row or column, in the given mode.
void ReportGridPanel::KeepPlace(bool rows, int row, int col)
{
    if (!rows) {
        SelectColumn(col);
        return;
    }
    fa_->SetSelectMode(GridSelection::ByRow);
    fa_->SelectRows(std::vector<int>{row});
    UpdateItems();
    emit StateChanged();
}

void ReportGridPanel::SetLoadedMark(bool loaded)
{
    loadItem->setChecked(loaded);
    UpdateItems();
}

void ReportGridPanel::UpdateItems()
{
    // Column 0 holds the captions, so case actions need a later column.
    const bool caseColumn = CurrentCol() > 0;
    loadItem->setEnabled(caseColumn);
    deleteItem->setEnabled(caseColumn && Report().Cols() > 1);
    renameItem->setEnabled(caseColumn);
    const bool manyColumns = Report().Cols() > 1;
    if (RowMode()) {
        chartItem->setText(QStringLiteral("Cross-case Chart"));
        chartItem->setEnabled(manyColumns);
    } else if (kind_ == Kind::Page) {
        chartItem->setText(QStringLiteral("Chart"));
        // In page column mode, the chart needs a loaded column and an installed columnChartRule_
        // that agrees.
        chartItem->setEnabled(loadItem->isChecked() && columnChartRule_ && columnChartRule_());
    } else {
        chartItem->setEnabled(false);
    }
}

// Selects the whole report, then copies it, followed by the check rows when they are shown.
void ReportGridPanel::CopyAll()
{
    const GridModel& report = Report();
    fa_->SelectRange(report.All());
    QString text = report.ClipText(report.All());
    if (IrrChecksShown()) {
        // Cases not checked yet are checked now: the copy is whole.
        const BusyCursor busy(services_);
        RefreshIrrChecks();
        const GridModel& rows = checks_->Grid();
        // A newline separates the report's text from the check rows' text.
        text += QLatin1Char('\n') + rows.ClipText(rows.All());
    }
    services_.SetClipboardText(text);
}
