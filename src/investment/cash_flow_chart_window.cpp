/*
 * Shows the cash-flow entry page's results as four charts in a separate window: cash flows,
 * cumulative discounted cash flow, benefit and cost, and the NPV profile, each on its own tab.
 * Each ResultsChanged of the entry page refills the first three charts and the payback and
 * benefit-cost captions at once. The NPV profile is only marked stale and is worked out when the
 * window is shown or is already visible. Geometry is restored from settings on the first
 * ShowWindow and saved on each close, which also emits Closed.
 */
#include "investment/cash_flow_chart_window.h"

#include "common/chart/chart_type_options.h"
#include "common/chart/chart_view.h"
#include "common/focus/side_window.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/investment_charts.h"
#include "investment/irr_check_panel.h"
#include "settings/window_geometry.h"
#include "shell/shell_context.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This is the settings sub-key under which the window's geometry is kept; it is also the window's
// object name.
constexpr QStringView kSubKey = u"frmChartCF";

QWidget* AddPage(QTabWidget* tabs, const QString& caption, ChartView* chart)
{
    auto* page = new QWidget(tabs);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // The stretch factor 1 lets the chart take the spare height above any options row added below
    // it.
    layout->addWidget(chart, 1);
    tabs->addTab(page, caption);
    return page;
}

// A note under a chart: it wraps, and its figures can be selected and copied.
QLabel* NoteLabel(const QString& text, const QString& name, QWidget* parent)
{
    QLabel* label = MakeLabel(text, name, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

CashFlowChartWindow::CashFlowChartWindow(ShellContext& context, CashFlowEntryPage& entry, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context), entry_(entry)
{
    setObjectName(QStringLiteral("frmChartCF"));
    MakeSideWindow(this);
    setWindowTitle(QStringLiteral("DCFROR"));
    setMinimumSize(TwipsToPixels(4800), TwipsToPixels(3600));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabChart"));
    // The accessible names follow the charts' order, with object names "Chart(1)" to "Chart(4)".
    const char* const names[4] = {"Cash flows", "Cumulative discounted cash flow", "Benefit and cost",
                                  "NPV profile"};
    for (int i = 0; i < 4; ++i) {
        charts_[size_t(i)] = new ChartView(context.services, this);
        charts_[size_t(i)]->setObjectName(QStringLiteral("Chart(%1)").arg(i + 1));
        charts_[size_t(i)]->setAccessibleName(QString::fromLatin1(names[i]));
    }
    // Only the benefit-cost chart starts with a legend; ShowWindow turns off the cash-flow chart's
    // legend each time it shows the window.
    Chart(3)->Model().SetLegend(true);

    QWidget* flows = AddPage(tabs_, QStringLiteral("Cash Flows"), Chart(1));
    // The static_cast holds because AddPage gives every page a QVBoxLayout.
    static_cast<QVBoxLayout*>(flows->layout())
        ->addLayout(MakeChartTypeOptions(Chart(1), QStringLiteral("optChartType"), ChartType::Bar, ChartType::Line, flows));

    QWidget* cumulative = AddPage(tabs_, QStringLiteral("Cumulative DCF"), Chart(2));
    QHBoxLayout* row = MakeChartTypeOptions(Chart(2), QStringLiteral("optChartType2"), ChartType::Bar,
                                            ChartType::Line, cumulative);
    lbPayback_ = NoteLabel(QStringLiteral("Payback"), QStringLiteral("lbPayback"), cumulative);
    // The payback note shares the chart-type row and takes its spare width.
    row->addWidget(lbPayback_, 1);
    static_cast<QVBoxLayout*>(cumulative->layout())->addLayout(row);

    QWidget* benefit = AddPage(tabs_, QStringLiteral("Benefit-Cost"), Chart(3));
    lbBC_ = NoteLabel(QStringLiteral("Benefit/Cost"), QStringLiteral("lbBC"), benefit);
    benefit->layout()->addWidget(lbBC_);

    // "NPV": four captions fit the window's default width only this short.
    QWidget* profile = AddPage(tabs_, QStringLiteral("NPV"), Chart(4));
    static_cast<QVBoxLayout*>(profile->layout())
        ->addLayout(MakeChartTypeOptions(Chart(4), QStringLiteral("optChartType4"), ChartType::Line, ChartType::Bar,
                                         profile));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);

    // entry_ is held by reference, so the entry page must outlive this window. The connection ends
    // with the window, as the window is its context.
    connect(&entry_, &CashFlowEntryPage::ResultsChanged, this, [this] { Refill(); });
    Refill();
}

void CashFlowChartWindow::Refill()
{
    const CashFlowResults& results = entry_.LastResults();
    FillCashFlowChart(results, Chart(1)->Model());
    FillCumulativeChart(results, Chart(2)->Model());
    // The captions take their labels from the shown text of column 1 of the entry page's advanced
    // sheet, and the figures from column 2 of its rows 2 and 3.
    const Sheet& advanced = entry_.SheetViewAt(2)->GetSheet();
    lbPayback_->setText(PaybackCaption(advanced.ShownText(1, 1), results.payback));
    lbBC_->setText(BenefitCostCaption(advanced.ShownText(2, 1), advanced.Number(2, 2), advanced.ShownText(3, 1),
                                      advanced.Number(3, 2), advanced.ShownText(4, 1)));
    FillBenefitCostChart(advanced.Number(2, 2), advanced.Number(3, 2), Chart(3)->Model());
    // The profile needs every root: worked out only for a window that shows it.
    profileStale_ = true;
    if (isVisible())
        RefillProfile();
}

void CashFlowChartWindow::RefillProfile()
{
    // Nothing has changed since the last profile, so the chart is kept.
    if (!profileStale_)
        return;
    profileStale_ = false;
    // With fewer than two taken flows, or no sum, the chart is emptied. The remembered set is
    // dropped so the next valid set is always profiled.
    if (entry_.Taken().count < 2 || !entry_.LastResults().sum) {
        profiledSet_.reset();
        FillNpvProfileChart({}, Chart(4)->Model());
        return;
    }
    CashFlowSet set = entry_.CurrentSet();
    // When SameRoots matches the set with the last profiled one, the drawn chart is kept and no
    // roots are worked out.
    if (profiledSet_ && SameRoots(*profiledSet_, set))
        return;
    FillNpvProfileChart(NpvProfile(set, entry_.CheckPanel().LastCheck()), Chart(4)->Model());
    profiledSet_ = std::move(set);
}

void CashFlowChartWindow::showEvent(QShowEvent* event)
{
    // The profile is filled before the window appears.
    RefillProfile();
    QWidget::showEvent(event);
}

void CashFlowChartWindow::ShowWindow()
{
    // Geometry is restored only on the first show; later shows keep where the window was left.
    if (!placed_) {
        RestoreWindowGeometry(*this, context_.settings, kSubKey,
                              GeometryRule{1, TwipsToPixels(5600), 1, TwipsToPixels(4600)});
        placed_ = true;
    }
    Chart(1)->Model().SetLegend(false);
    show();
    raise();
    activateWindow();
}

void CashFlowChartWindow::closeEvent(QCloseEvent* event)
{
    // Geometry is saved on every close, so the next run's first ShowWindow restores it.
    SaveWindowGeometry(*this, context_.settings, kSubKey);
    emit Closed();
    QWidget::closeEvent(event);
}
