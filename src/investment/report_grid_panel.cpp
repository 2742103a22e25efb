#include "investment/report_grid_panel.h"

#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "investment/summary_report.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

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
    optCol_->setChecked(true);
    hint_ = new QLabel(kind == Kind::Page ? QStringLiteral("Select Row, Dbl-Click to get cross-case chart")
                                          : QStringLiteral("Double-click a row to get cross-case chart"),
                       this);
    hint_->setObjectName(QStringLiteral("lbFix(13)"));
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
    if (kind == Kind::Page) {
        layout->addLayout(controls);
        layout->addWidget(fa_, 1);
    } else {
        layout->addWidget(fa_, 1);
        layout->addLayout(controls);
    }

    BuildMenu(menu);
    connect(optRow_, &QRadioButton::clicked, this, [this] { ChooseMode(true); });
    connect(optCol_, &QRadioButton::clicked, this, [this] { ChooseMode(false); });
    connect(fa_, &QAbstractItemView::doubleClicked, this, [this] {
        if (RowMode())
            emit CrossCaseChartRequested(CurrentRow());
    });
    connect(fa_, &QAbstractItemView::clicked, this, [this] { UpdateItems(); });
    connect(fa_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit StateChanged(); });
    fa_->SetSelectMode(GridSelection::ByColumn);
}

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

    connect(copyItem, &QAction::triggered, this, [this] { CopyAll(); });
    connect(chartItem, &QAction::triggered, this, [this] {
        if (RowMode())
            emit CrossCaseChartRequested(CurrentRow());
        else
            emit CashFlowChartRequested();
    });
    // The check mark is set by a load, not by choosing the item.
    connect(loadItem, &QAction::triggered, this, [this](bool) { loadItem->setChecked(!loadItem->isChecked()); });
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateItems(); });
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
    for (int row = 0; row < std::min(report.Rows(), int(ReportRow::FirstFlow)); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(report.Text(row, 0)));
    if (report.Cols() > 0 && report.ColumnWidth(0) < widest + 16)
        report.SetColumnWidth(0, widest + 16);
}

void ReportGridPanel::ColumnMode()
{
    FitCaptions();
    SelectColumn(Report().Cols() - 1);
}

void ReportGridPanel::SelectColumn(int col)
{
    optCol_->setChecked(true);
    fa_->SetSelectMode(GridSelection::ByColumn);
    if (col > 0 && col < Report().Cols())
        fa_->SelectRange(Report().ColRange(col));
    if (kind_ == Kind::Zoom)
        hint_->hide();
    UpdateItems();
    emit StateChanged();
}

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
        chartItem->setEnabled(loadItem->isChecked() && columnChartRule_ && columnChartRule_());
    } else {
        chartItem->setEnabled(false);
    }
}

void ReportGridPanel::CopyAll()
{
    const GridModel& report = Report();
    fa_->SelectRange(report.All());
    services_.SetClipboardText(report.ClipText(report.All()));
}
