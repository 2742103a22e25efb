/*
 * Shows two charts in tabs: one summary-report measure across the cases, with a bar/line chooser,
 * and NPV bars against an IRR line. ShowRow fills the first chart, remembers the grid and row,
 * fills the second chart and shows the window, restoring the saved geometry only on the first
 * successful call. Each activation refills the NPV-IRR chart from the remembered grid, and closing
 * saves the geometry and emits Closed.
 */
#include "investment/cross_case_chart_window.h"

#include "common/chart/chart_type_options.h"
#include "common/chart/chart_view.h"
#include "common/focus/side_window.h"
#include "common/grid/grid_view.h"
#include "investment/investment_charts.h"
#include "settings/window_geometry.h"
#include "shell/shell_context.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr QStringView kSubKey = u"frmChartCF2";

}  // namespace

CrossCaseChartWindow::CrossCaseChartWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName(QStringLiteral("frmChartCF2"));
    MakeSideWindow(this);
    setWindowTitle(QStringLiteral("Cross-Case"));
    setMinimumSize(TwipsToPixels(4800), TwipsToPixels(3600));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabChart"));
    measure_ = new ChartView(context.services, this);
    measure_->setObjectName(QStringLiteral("Chart(1)"));
    npvIrr_ = new ChartView(context.services, this);
    npvIrr_->setObjectName(QStringLiteral("Chart(2)"));
    npvIrr_->setAccessibleName(QStringLiteral("NPV and IRR by case"));
    // The legend tells the NPV bars from the IRR line.
    npvIrr_->Model().SetLegend(true);

    auto* first = new QWidget(tabs_);
    auto* firstLayout = new QVBoxLayout(first);
    firstLayout->setContentsMargins(4, 4, 4, 4);
    firstLayout->addWidget(measure_, 1);
    firstLayout->addLayout(
        MakeChartTypeOptions(measure_, QStringLiteral("optChartType"), ChartType::Bar, ChartType::Line, first));
    tabs_->addTab(first, QStringLiteral(" Single Attribute"));
    auto* second = new QWidget(tabs_);
    auto* secondLayout = new QVBoxLayout(second);
    secondLayout->setContentsMargins(4, 4, 4, 4);
    secondLayout->addWidget(npvIrr_, 1);
    tabs_->addTab(second, QStringLiteral("NPV-IRR"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
}

bool CrossCaseChartWindow::ShowRow(GridView* grid, int row)
{
    const std::optional<CrossCaseMeasure> measure = CrossCaseMeasureOf(row);
    // Returns false before changing any state when there is no grid, the row is not a measure or
    // the fill refuses it, so the previous row and charts stay as they were.
    if (!grid || !measure || !FillCrossCaseChart(grid->Grid(), row, measure_->Model()))
        return false;
    // grid_ is a QPointer, so once the grid is deleted, FillNpvIrr does nothing.
    grid_ = grid;
    row_ = row;
    measure_->setAccessibleName(measure->caption + QStringLiteral(" by case"));
    tabs_->setTabText(0, measure->caption);
    tabs_->setCurrentIndex(0);
    FillNpvIrr();
    // Geometry is restored only once, so later calls leave the window wherever the user moved it.
    if (!placed_) {
        RestoreWindowGeometry(*this, context_.settings, kSubKey,
                              GeometryRule{1, TwipsToPixels(5600), 1, TwipsToPixels(4600)});
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    return true;
}

void CrossCaseChartWindow::FillNpvIrr()
{
    if (grid_)
        FillNpvIrrChart(grid_->Grid(), row_, npvIrr_->Model());
}

bool CrossCaseChartWindow::event(QEvent* event)
{
    // Each activation rereads the report, so the NPV-IRR chart follows edits made while the window
    // was in the background.
    if (event->type() == QEvent::WindowActivate)
        FillNpvIrr();
    return QWidget::event(event);
}

void CrossCaseChartWindow::closeEvent(QCloseEvent* event)
{
    SaveWindowGeometry(*this, context_.settings, kSubKey);
    emit Closed();
    QWidget::closeEvent(event);
}
