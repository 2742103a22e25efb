/*
 * Shows the summary report in a window of its own: a copy of the page's grid that Mirror keeps in
 * step, with buttons that move the current case left or right and a close button. The window
 * builds a ReportGridPanel of kind Zoom and shares the IRR check cache of the page's panel. It
 * routes the panel's menu items and chart requests to the page's ReportActions, passing its own
 * panel where the page needs this grid's current column. Each StateChanged from the panel decides
 * again whether the move buttons show.
 */
#include "investment/report_zoom_window.h"

#include "common/focus/side_window.h"
#include "common/grid/grid_view.h"
#include "investment/report_actions.h"
#include "investment/report_grid_panel.h"
#include "investment/summary_report.h"
#include "settings/window_geometry.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(const char* name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    // The tip doubles as the accessible name, so an arrow button is named by what it does.
    button->setAccessibleName(tip);
    return button;
}

}  // namespace

ReportZoomWindow::ReportZoomWindow(ShellContext& context, ReportActions& page, QWidget* parent)
    : QWidget(parent, Qt::Window), page_(page)
{
    setObjectName(QStringLiteral("frmZoom"));
    MakeSideWindow(this);
    // Closing, by the Close button too, destroys the window together with its panel and menu.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Summary Report"));
    // Sizes are given in twips and converted to pixels.
    setMinimumSize(TwipsToPixels(5000), TwipsToPixels(5000));
    resize(TwipsToPixels(8235), TwipsToPixels(6360));

    // The window is the menu's parent, since the panel does not own the menu it fills.
    menu_ = new QMenu(QStringLiteral("Edit"), this);
    menu_->setObjectName(QStringLiteral("mnuEdit2"));
    panel_ = new ReportGridPanel(ReportGridPanel::Kind::Zoom, context.services, menu_, this);
    // A case the page has already checked is not checked again for this window.
    panel_->ShareIrrChecks(page.Panel());
    cmdL_ = MakeButton("cmdL", QStringLiteral("<"), QStringLiteral("Move Column Left"), this);
    cmdR_ = MakeButton("cmdR", QStringLiteral(">"), QStringLiteral("Move Column Right"), this);
    cmdZoom_ = MakeButton("cmdZoom", QStringLiteral("Close"), QStringLiteral("Exit Zoom"), this);
    for (QPushButton* narrow : {cmdL_, cmdR_})
        narrow->setMaximumWidth(narrow->fontMetrics().horizontalAdvance(QStringLiteral("<<<")) + 16);
    if (auto* controls = panel_->findChild<QHBoxLayout*>(QStringLiteral("controls"))) {
        // Inserting ">" at 0 and then "<" at 0 puts "<" first, both ahead of the panel's options,
        // with Close last.
        controls->insertWidget(0, cmdR_);
        controls->insertWidget(0, cmdL_);
        controls->addWidget(cmdZoom_);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);

    connect(cmdL_, &QPushButton::clicked, this, [this] { MoveColumn(-1); });
    connect(cmdR_, &QPushButton::clicked, this, [this] { MoveColumn(1); });
    connect(cmdZoom_, &QPushButton::clicked, this, &QWidget::close);
    connect(panel_->openItem, &QAction::triggered, this, [this] { page_.OpenReport(); });
    connect(panel_->saveItem, &QAction::triggered, this, [this] { page_.SaveReport(); });
    connect(panel_->saveAsItem, &QAction::triggered, this, [this] { page_.SaveReportAs(); });
    // Rename and delete get this panel, so the page acts on the column that is current here rather
    // than on its own grid.
    connect(panel_->renameItem, &QAction::triggered, this, [this] { page_.RenameColumn(*panel_); });
    connect(panel_->deleteItem, &QAction::triggered, this, [this] { page_.DeleteColumn(*panel_); });
    connect(panel_->deleteAllItem, &QAction::triggered, this, [this] { page_.DeleteAllColumns(); });
    connect(panel_->loadItem, &QAction::triggered, this, [this] {
        page_.LoadCaseColumn(panel_->Report(), panel_->CurrentCol());
        // After loading, the parent's window comes forward, showing the loaded case.
        parentWidget()->activateWindow();
    });
    connect(panel_, &ReportGridPanel::CrossCaseChartRequested, this,
            [this](int row) { page_.RequestCrossCaseChart(panel_->Grid(), row); });
    connect(panel_, &ReportGridPanel::StateChanged, this, [this] { UpdateMoveButtons(); });
}

void ReportZoomWindow::ShowWindow()
{
    show();
    // Raising and activating bring a window that is already open to the front.
    raise();
    activateWindow();
}

void ReportZoomWindow::Mirror(const GridModel& report)
{
    // Mode and place are read before the copy replaces the model, so they can be restored
    // afterwards.
    const bool rows = panel_->RowMode();
    const int row = panel_->CurrentRow();
    const int col = panel_->CurrentCol();
    // A hidden window is showing the report for the first time and starts in "Col" mode.
    const bool first = !isVisible();
    GridModel& copy = panel_->Report();
    copy = report;
    // Row 1 is made bold in the copy only; the page's report is left as it was.
    copy.SetBold(copy.RowRange(1), true);
    // With only the caption column there is no case to keep. Otherwise the column is clamped:
    // current column 5 of a report that now has 4 columns gives 3.
    if (first || copy.Cols() <= 1)
        panel_->ColumnMode();
    else
        panel_->KeepPlace(rows, row, std::min(col, copy.Cols() - 1));
}

void ReportZoomWindow::SetFileCaption(const QString& fileName)
{
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Summary Report")
                                      : QStringLiteral("Summary Report [%1]").arg(fileName));
}

void ReportZoomWindow::UpdateMoveButtons()
{
    const bool columns = !panel_->RowMode();
    const bool caseColumn = panel_->CurrentCol() > 0;
    for (QPushButton* button : {cmdL_, cmdR_}) {
        // The buttons show only in "Col" mode on a case column, since column 0 holds the captions
        // and cannot move.
        button->setVisible(columns && caseColumn);
        button->setEnabled(columns && caseColumn);
    }
}

void ReportZoomWindow::MoveColumn(int step)
{
    // "Row" mode ignores the buttons, in case a click arrives before they are hidden.
    if (!panel_->RowMode())
        page_.MoveCase(*panel_, step);
}
