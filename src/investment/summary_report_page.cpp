#include "investment/summary_report_page.h"

#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/report_files.h"
#include "investment/report_grid_panel.h"
#include "investment/report_zoom_window.h"
#include "investment/summary_report.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>

SummaryReportPage::SummaryReportPage(ShellContext& context, CashFlowEntryPage& entry, QTabWidget* tabInvst)
    : QWidget(tabInvst->widget(1)), context_(context), entry_(entry), tabInvst_(tabInvst)
{
    setObjectName(QStringLiteral("SummaryReportPage"));
    QMenu* menu = context.menus.popups.value(QStringLiteral("mnuEdit2"));
    panel_ = new ReportGridPanel(ReportGridPanel::Kind::Page, context.services, menu, this);
    panel_->Report() = EmptyReport();
    panel_->SetColumnChartRule([this] { return entry_.LastResults().count > 0; });

    cmdZoom_ = new QPushButton(QStringLiteral("Zoom"), this);
    cmdZoom_->setObjectName(QStringLiteral("cmdZoom(0)"));
    cmdZoom_->setToolTip(QStringLiteral("Popup the resizable screen"));
    cmdZoom_->setAccessibleName(QStringLiteral("Zoom"));
    if (auto* controls = panel_->findChild<QHBoxLayout*>(QStringLiteral("controls")))
        controls->insertWidget(0, cmdZoom_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    tabInvst->widget(1)->layout()->addWidget(this);

    connect(cmdZoom_, &QPushButton::clicked, this, [this] { ZoomReport(); });
    connect(panel_->openItem, &QAction::triggered, this, [this] { OpenReport(); });
    connect(panel_->saveItem, &QAction::triggered, this, [this] { SaveReport(); });
    connect(panel_->saveAsItem, &QAction::triggered, this, [this] { SaveReportAs(); });
    connect(panel_->renameItem, &QAction::triggered, this, [this] { RenameColumn(*panel_); });
    connect(panel_->deleteItem, &QAction::triggered, this, [this] { DeleteColumn(*panel_); });
    connect(panel_->deleteAllItem, &QAction::triggered, this, [this] { DeleteAllColumns(*panel_); });
    connect(panel_->loadItem, &QAction::triggered, this,
            [this] { LoadCaseColumn(panel_->Report(), panel_->CurrentCol()); });
    connect(panel_, &ReportGridPanel::CrossCaseChartRequested, this,
            [this](int row) { emit CrossCaseChartRequested(panel_->Grid(), row); });
    connect(panel_, &ReportGridPanel::CashFlowChartRequested, this, &SummaryReportPage::CashFlowChartRequested);
}

SummaryReportPage::~SummaryReportPage()
{
    delete zoom_.data();
}

void SummaryReportPage::Load()
{
    reportCols_ = 1;
    currentCFFilePath_ = ReportsFolder(context_.dataFolder) + QStringLiteral("/Report.twg");
    if (QFileInfo(currentCFFilePath_).isFile()) {
        ReadReport(context_.services, currentCFFilePath_, panel_->Report());
    } else {
        context_.services.Warn(QStringLiteral("File 'Report.twg' not found in the '")
                               + QDir::toNativeSeparators(ReportsFolder(context_.dataFolder))
                               + QStringLiteral("' directory. You may not view the Investment Summary Report. "
                                                "You need to restore the file or reinstall the program."));
    }
    panel_->ColumnMode();
}

bool SummaryReportPage::AddToSummary()
{
    GridModel& report = panel_->Report();
    const int before = ReportCaseCount(report);
    const std::optional<int> col = AddCaseToReport(report, entry_.ReportInput());
    if (!col) {
        context_.services.Warn(
            QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."),
            QStringLiteral("Add to Summary"));
        return false;
    }
    reportCols_ = *col;
    entry_.SetCaseLabel(QStringLiteral("+%1").arg(before + 1));
    panel_->ColumnMode();
    return true;
}

void SummaryReportPage::ZoomReport()
{
    if (!zoom_)
        zoom_ = new ReportZoomWindow(context_, *this, window());
    zoom_->ShowReport(panel_->Report());
}

void SummaryReportPage::OpenReport()
{
    const std::optional<QString> path = ChooseReportToOpen(context_.services, context_.dataFolder);
    if (!path || !ReadReport(context_.services, *path, panel_->Report()))
        return;
    currentCFFilePath_ = *path;
    if (context_.setReportFileName)
        context_.setReportFileName(QFileInfo(*path).fileName());
    panel_->ColumnMode();
}

void SummaryReportPage::SaveReport()
{
    WriteReport(context_.services, currentCFFilePath_, panel_->Report());
}

void SummaryReportPage::SaveReportAs()
{
    const std::optional<QString> path = ChooseReportToSaveAs(context_.services, context_.dataFolder);
    // A failed save keeps the report file in use as it was.
    if (!path || !WriteReport(context_.services, *path, panel_->Report()))
        return;
    currentCFFilePath_ = *path;
    if (context_.setReportFileName)
        context_.setReportFileName(QFileInfo(*path).fileName());
}

void SummaryReportPage::LoadCaseColumn(const GridModel& grid, int col)
{
    const std::optional<ReportCaseColumn> loaded = ReadReportCase(grid, col);
    if (!loaded)
        return;
    entry_.LoadCase(*loaded);
    tabInvst_->setCurrentIndex(0);
    panel_->SetLoadedMark(true);
    if (zoom_)
        zoom_->Panel().SetLoadedMark(true);
}

void SummaryReportPage::RenameColumn(ReportGridPanel& from)
{
    const int col = from.CurrentCol();
    if (col <= 0)
        return;
    const std::optional<QString> title =
        context_.services.InputText(QStringLiteral("Rename column title or case number.Enter new column title:"),
                                    QStringLiteral("Column Title"), from.Report().Text(0, col));
    if (!title || title->isEmpty())
        return;
    from.Report().SetText(0, col, *title);
    if (zoom_ && &from == &zoom_->Panel() && col < panel_->Report().Cols())
        panel_->Report().SetText(0, col, *title);
}

void SummaryReportPage::DeleteColumn(ReportGridPanel& from)
{
    const std::vector<int> removed = DeleteReportColumn(from.Report(), from.CurrentCol());
    if (zoom_ && &from == &zoom_->Panel())
        RemoveReportColumns(panel_->Report(), removed);
    AfterColumnsChanged();
}

void SummaryReportPage::DeleteAllColumns(ReportGridPanel& from)
{
    DeleteAllReportColumns(from.Report());
    if (zoom_ && &from == &zoom_->Panel())
        DeleteAllReportColumns(panel_->Report());
    AfterColumnsChanged();
}

void SummaryReportPage::AfterColumnsChanged()
{
    panel_->UpdateItems();
    if (zoom_)
        zoom_->Panel().UpdateItems();
}
