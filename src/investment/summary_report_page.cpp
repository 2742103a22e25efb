/*
 * Runs the summary report page: a ReportGridPanel holding the report grid, a GridUndo history over
 * that grid, and a zoom window, made on first use, that mirrors the grid. An edit goes through
 * history_->Record with a step name, the change and ViewState, and the change ends in
 * ReportEdited. ReportEdited marks the file named, refreshes the caption, mirrors the report into
 * the zoom window and updates both panels' items. currentCFFilePath_ is the file in use, and the
 * history's clean state is what counts as unmodified. fileNotWhole_ sends a plain Save to Save As.
 */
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
#include "shell/unsaved_changes.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

namespace {

// "Case 3": the case's place among the report's cases, as the step names it.
QString CaseName(const GridModel& report, int col)
{
    // Counts the columns that are not date columns, from 1 up to col, so a date column shares its
    // value column's number. With a periodic case at 1, a dated case at 2 and 3 and another case
    // at 4, column 3 is Case 2 and column 4 is Case 3.
    int number = 0;
    for (int c = 1; c <= col && c < report.Cols(); ++c) {
        if (!IsReportDateColumn(report, c))
            ++number;
    }
    return QStringLiteral("Case %1").arg(number);
}

}  // namespace

SummaryReportPage::SummaryReportPage(ShellContext& context, CashFlowEntryPage& entry, QTabWidget* tabInvst)
    : QWidget(tabInvst->widget(1)), context_(context), entry_(entry), tabInvst_(tabInvst)
{
    setObjectName(QStringLiteral("SummaryReportPage"));
    QMenu* menu = context.menus.popups.value(QStringLiteral("mnuEdit2"));
    panel_ = new ReportGridPanel(ReportGridPanel::Kind::Page, context.services, menu, this);
    // A captions-only report stands until Load reads the file.
    panel_->Report() = EmptyReport();
    history_ = new GridUndo(panel_->Report(), this);
    history_->Reset();
    // Reaching or leaving the clean state changes the modified mark in the caption.
    connect(history_->Stack(), &QUndoStack::cleanChanged, this, [this] { UpdateCaption(); });
    // After the history restores the grid, the file counts as named and both panels' items follow
    // the restored columns.
    connect(history_, &GridUndo::Restored, this, [this] {
        fileNamed_ = true;
        UpdateCaption();
        AfterColumnsChanged();
    });
    if (context.registerHistory)
        context.registerHistory(history_->Stack(), panel_);
    // Column charts are offered only while the entry page's last results have a count above zero.
    panel_->SetColumnChartRule([this] { return entry_.LastResults().count > 0; });

    cmdZoom_ = new QPushButton(QStringLiteral("Zoom"), this);
    cmdZoom_->setObjectName(QStringLiteral("cmdZoom(0)"));
    cmdZoom_->setToolTip(QStringLiteral("Popup the resizable screen"));
    cmdZoom_->setAccessibleName(QStringLiteral("Zoom"));
    // The Zoom button goes first in the panel's "controls" row, when that layout exists.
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
    connect(panel_->deleteAllItem, &QAction::triggered, this, [this] { DeleteAllColumns(); });
    connect(panel_->loadItem, &QAction::triggered, this,
            [this] { LoadCaseColumn(panel_->Report(), panel_->CurrentCol()); });
    connect(panel_, &ReportGridPanel::CrossCaseChartRequested, this,
            [this](int row) { emit CrossCaseChartRequested(panel_->Grid(), row); });
    connect(panel_, &ReportGridPanel::CashFlowChartRequested, this, &SummaryReportPage::CashFlowChartRequested);
    // On exit the shell asks this page whether the report may be discarded, which can prompt to
    // save.
    if (context.addExitCheck)
        context.addExitCheck([this] { return MayDiscardReport(); });
}

SummaryReportPage::~SummaryReportPage()
{
    // The zoom window's parent is the top-level window, not this page, and it holds a reference to
    // this page, so the page deletes it itself.
    delete zoom_.data();
}

void SummaryReportPage::Load()
{
    reportCols_ = 1;
    const QString path = ReportsFolder(context_.dataFolder) + QStringLiteral("/Report.twg");
    bool notWhole = false;
    if (QFileInfo(path).isFile()) {
        // Anything but a whole read sets fileNotWhole_ below, so that Save goes through Save As.
        notWhole = ReadReport(context_.services, path, panel_->Report()) != ReportRead::Whole;
    } else {
        context_.services.Warn(QStringLiteral("File 'Report.twg' not found in the '")
                               + QDir::toNativeSeparators(ReportsFolder(context_.dataFolder))
                               + QStringLiteral("' directory. You may not view the Investment Summary Report. "
                                                "You need to restore the file or reinstall the program."));
    }
    // The default report counts as unnamed, and the caption stays empty until an edit, an undo or
    // redo, an open or a Save As.
    fileNamed_ = false;
    // The read is not a step: the history starts clean from it.
    history_->Reset();
    SetFileState(path);
    fileNotWhole_ = notWhole;
    panel_->ColumnMode();
    SyncZoom();
}

bool SummaryReportPage::AddToSummary()
{
    // Without taken flows there is no case: the add would only hold empty measures.
    if (entry_.Taken().count <= 0) {
        context_.services.Warn(QStringLiteral("There is no case to add: no cash flows are taken. Select the flows "
                                              "in the entry sheet's first column first."),
                               QStringLiteral("Add to Summary"));
        return false;
    }
    GridModel& report = panel_->Report();
    // The count before the add gives the "+N" label: with two cases the entry page shows "+3".
    const int before = ReportCaseCount(report);
    std::optional<int> col;
    // The add runs inside the recorded step. col stays empty when the case's columns would pass
    // column 255, and then nothing is marked edited.
    history_->Record(
        QStringLiteral("Add to Summary"),
        [&] {
            col = AddCaseToReport(report, entry_.ReportInput());
            if (col) {
                reportCols_ = *col;
                panel_->ColumnMode();
                ReportEdited();
            }
        },
        [this] { return ViewState(); });
    if (!col) {
        context_.services.Warn(
            QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."),
            QStringLiteral("Add to Summary"));
        return false;
    }
    entry_.SetCaseLabel(QStringLiteral("+%1").arg(before + 1));
    return true;
}

void SummaryReportPage::ZoomReport()
{
    if (!zoom_) {
        zoom_ = new ReportZoomWindow(context_, *this, window());
        // Undo and redo act on the report from its own window too.
        zoom_->addActions({context_.menus.mnuUndo, context_.menus.mnuRedo});
        // The zoom window is registered with the same stack, so steps taken there share the page's
        // history.
        if (context_.registerHistory)
            context_.registerHistory(history_->Stack(), zoom_);
        UpdateCaption();
    }
    // Mirrors the current report each time the window is shown, not only when it is made.
    SyncZoom();
    zoom_->ShowWindow();
}

void SummaryReportPage::OpenReport()
{
    const std::optional<QString> path = ChooseReportToOpen(context_.services, context_.dataFolder);
    if (!path)
        return;
    GridModel read;
    // The file is read into a separate grid, so a refused file or a declined discard leaves the
    // report and its file in use as they were. The discard question comes only after the file has
    // been read.
    const ReportRead how = ReadReport(context_.services, *path, read);
    if (how == ReportRead::Refused || !MayDiscardReport())
        return;
    panel_->Report() = std::move(read);
    history_->Reset();
    fileNamed_ = true;
    SetFileState(*path);
    fileNotWhole_ = how == ReportRead::Cut;
    panel_->ColumnMode();
    SyncZoom();
    AfterColumnsChanged();
}

bool SummaryReportPage::SaveReport()
{
    // A file that was not read whole is never replaced without a choice.
    if (fileNotWhole_)
        return SaveReportAs();
    if (!WriteReport(context_.services, currentCFFilePath_, panel_->Report()))
        return false;
    // Marking the stack clean is what makes IsModified false and drops the change mark from the
    // caption.
    history_->Stack()->setClean();
    SetFileState(currentCFFilePath_);
    return true;
}

bool SummaryReportPage::SaveReportAs()
{
    const std::optional<QString> path = ChooseReportToSaveAs(context_.services, context_.dataFolder);
    // A failed save keeps the report file in use as it was.
    if (!path || !WriteReport(context_.services, *path, panel_->Report()))
        return false;
    fileNamed_ = true;
    fileNotWhole_ = false;
    history_->Stack()->setClean();
    SetFileState(*path);
    return true;
}

void SummaryReportPage::LoadCaseColumn(const GridModel& grid, int col)
{
    const std::optional<ReportCaseColumn> loaded = ReadReportCase(grid, col);
    if (!loaded)
        return;
    entry_.LoadCase(*loaded);
    // Switches to the entry tab and marks the loaded case in both panels.
    tabInvst_->setCurrentIndex(0);
    panel_->SetLoadedMark(true);
    if (zoom_)
        zoom_->Panel().SetLoadedMark(true);
}

void SummaryReportPage::RenameColumn(ReportGridPanel& from)
{
    // On a date column the span's first column is the value column, so the title edited is the
    // case's own.
    const std::optional<ReportCaseSpan> span = ReportCaseAt(panel_->Report(), from.CurrentCol());
    if (!span)
        return;
    const std::optional<QString> title = context_.services.InputText(
        QStringLiteral("Rename column title or case number.Enter new column title:"), QStringLiteral("Column Title"),
        panel_->Report().Text(ReportRow::Title, span->first));
    if (!title || title->isEmpty())
        return;
    if (SetCaseTitle(span->first, *title))
        context_.services.Warn(QStringLiteral("The title was cut to its first %L1 characters.").arg(kMaxCellChars),
                               QStringLiteral("Column Title"));
}

bool SummaryReportPage::SetCaseTitle(int col, const QString& title)
{
    bool cut = false;
    // The text is capped before the step is recorded, so the step writes the capped title.
    const QString text = CapReportText(title, &cut);
    history_->Record(QStringLiteral("Rename ") + CaseName(panel_->Report(), col), [&] {
        panel_->Report().SetText(ReportRow::Title, col, text);
        ReportEdited();
    }, [this] { return ViewState(); });
    return cut;
}

void SummaryReportPage::DeleteColumn(ReportGridPanel& from)
{
    const int col = from.CurrentCol();
    if (!ReportCaseAt(panel_->Report(), col))
        return;
    history_->Record(
        QStringLiteral("Delete ") + CaseName(panel_->Report(), col),
        [&] {
            DeleteReportCase(panel_->Report(), col);
            ReportEdited();
            // The zoom window keeps its place at the case that moved up.
            if (&from != panel_ && panel_->Report().Cols() > 1)
                from.SelectColumn(std::min(col, panel_->Report().Cols() - 1));
        },
        [this] { return ViewState(); });
}

void SummaryReportPage::MoveCase(ReportGridPanel& from, int step)
{
    const int col = from.CurrentCol();
    std::optional<int> to;
    // The name comes from the case's place before the move. When there is no case on that side, to
    // stays empty and neither the report nor the selection changes.
    history_->Record(QStringLiteral("Move %1 %2").arg(CaseName(panel_->Report(), col), step < 0 ? u"Left" : u"Right"),
                     [&] {
                         to = MoveReportCase(panel_->Report(), col, step);
                         if (to) {
                             ReportEdited();
                             // from is the panel the move came from, the page or the zoom window,
                             // and its selection follows the case.
                             from.SelectColumn(*to);
                         }
                     },
                     [this] { return ViewState(); });
}

void SummaryReportPage::DeleteAllColumns()
{
    // Asks about unsaved changes first, and only when there is a case column to clear.
    if (panel_->Report().Cols() > 1 && MayDiscardReport())
        ClearCases();
}

void SummaryReportPage::ClearCases()
{
    if (panel_->Report().Cols() <= 1)
        return;
    history_->Record(QStringLiteral("Delete All Cases"), [this] {
        DeleteAllReportColumns(panel_->Report());
        ReportEdited();
    }, [this] { return ViewState(); });
}

void SummaryReportPage::RecordStep(const QString& name, const std::function<void()>& action)
{
    history_->Record(name, action, [this] { return ViewState(); });
}

bool SummaryReportPage::IsModified() const
{
    return !history_->Stack()->isClean();
}

std::function<void()> SummaryReportPage::ViewState()
{
    // Takes the snapshot now: reportCols_, the page's current column, and the zoom window's
    // current column, or -1 when there is no zoom window. The returned function, handed to Record,
    // sets reportCols_ back, mirrors the report into the zoom window and selects those columns
    // again.
    const int cols = reportCols_;
    const int pageCol = panel_->CurrentCol();
    const int zoomCol = zoom_ ? zoom_->Panel().CurrentCol() : -1;
    return [this, cols, pageCol, zoomCol] {
        reportCols_ = cols;
        SyncZoom();
        panel_->SelectColumn(pageCol);
        if (zoom_ && zoomCol >= 0)
            zoom_->Panel().SelectColumn(zoomCol);
    };
}

bool SummaryReportPage::MayDiscardReport()
{
    // Without changes nothing is asked. Otherwise the question offers SaveReport as the save,
    // which itself goes to Save As for a file not read whole.
    return !IsModified()
           || MayDiscardChanges(context_.services, QStringLiteral("the summary report \"%1\"").arg(DocumentName()),
                                [this] { return SaveReport(); });
}

QString SummaryReportPage::DocumentName() const
{
    return QFileInfo(currentCFFilePath_).fileName();
}

void SummaryReportPage::ReportEdited()
{
    // Any edit makes the file count as named, so from then on the caption shows it with its change
    // mark.
    fileNamed_ = true;
    UpdateCaption();
    SyncZoom();
    AfterColumnsChanged();
}

void SummaryReportPage::SetFileState(const QString& path)
{
    currentCFFilePath_ = path;
    UpdateCaption();
}

void SummaryReportPage::UpdateCaption()
{
    // The shell and the zoom window get the same text, which is empty while the file is unnamed.
    const QString caption = fileNamed_ ? DocumentCaption(DocumentName(), IsModified()) : QString();
    if (context_.setReportFileName)
        context_.setReportFileName(caption);
    if (zoom_)
        zoom_->SetFileCaption(caption);
}

void SummaryReportPage::SyncZoom()
{
    // Mirroring is skipped while zoomHolds_ is nonzero.
    if (zoom_ && zoomHolds_ == 0)
        zoom_->Mirror(panel_->Report());
}

void SummaryReportPage::AfterColumnsChanged()
{
    panel_->UpdateItems();
    if (zoom_)
        zoom_->Panel().UpdateItems();
}
