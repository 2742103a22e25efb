/*
 * Builds the annuity chart window: two charts, each on its own tab page, each with a pair of radio
 * options that switch its chart type, plus caption and amount labels. ShowSavingsChart and
 * ShowPayoutChart pass the schedule lines to the fill functions of annuity_charts, which fill both
 * chart models and return the texts that ShowSummary puts in the labels. ShowWindow then restores
 * the stored geometry on the first show only and brings the window forward. A single hidden Edit
 * menu serves both charts and copies whichever was right-clicked last, tracked in rightClicked_.
 * closeEvent saves the geometry and resets the title.
 */
#include "annuity/annuity_chart_window.h"

#include "annuity/annuity_charts.h"
#include "common/chart/chart_view.h"
#include "common/focus/side_window.h"
#include "common/widgets/labels.h"
#include "settings/window_geometry.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr QStringView kSubKey = u"frmChartAn";
constexpr int kMinWidthTwips = 8400;
constexpr int kMinHeightTwips = 6000;

// Two options named name(0) and name(1) that switch chart between two types;
// the first is on.
QHBoxLayout* TypeOptions(ChartView* chart, const QString& name, const std::array<std::pair<QString, ChartType>, 2>& types,
                         QWidget* parent)
{
    // The button group makes the two options exclusive; it is parented to the page, so it lives as
    // long as the options do.
    auto* row = new QHBoxLayout;
    auto* group = new QButtonGroup(parent);
    for (int k = 0; k < 2; ++k) {
        auto* option = new QRadioButton(types[size_t(k)].first, parent);
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(k));
        group->addButton(option);
        row->addWidget(option);
        const ChartType type = types[size_t(k)].second;
        // Only the option turning on sets the type, so the other option's toggle off cannot undo
        // it; the chart is the connection's context, so the lambda goes with the chart.
        QObject::connect(option, &QRadioButton::toggled, chart, [chart, type](bool on) {
            if (on)
                chart->Model().SetType(type);
        });
    }
    // Checking the first option fires its toggled handler; the direct SetType below makes the
    // model's type match the checked option either way.
    group->buttons().constFirst()->setChecked(true);
    chart->Model().SetType(types[0].second);
    return row;
}

QLabel* NamedLabel(const QString& name, QWidget* parent)
{
    QLabel* label = MakeLabel({}, name, parent);
    // Summary texts can be selected with the mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

AnnuityChartWindow::AnnuityChartWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName(QStringLiteral("frmChartAn"));
    MakeSideWindow(this);
    setWindowTitle(QStringLiteral("Annuity"));
    // Below this the axis labels and the summary line no longer read.
    setMinimumSize(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));

    // Accessible names for Chart(1) and Chart(2), which sit in charts_[0] and charts_[1].
    const char* const names[2] = {"Schedule chart", "Summary chart"};
    for (int k = 0; k < 2; ++k) {
        auto* chart = new ChartView(context.services, this);
        chart->setObjectName(QStringLiteral("Chart(%1)").arg(k + 1));
        chart->setAccessibleName(QString::fromLatin1(names[k]));
        chart->Model().SetLegend(true);
        chart->Model().SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###"));
        charts_[size_t(k)] = chart;
    }
    // Only the summary chart gets a secondary axis format.
    Chart(2)->Model().SetAxisFormat(ChartAxis::Secondary, QStringLiteral("#,###"));

    // The hidden "Edit" menu: "&Copy" puts the chart right-clicked last on
    // the clipboard.
    editMenu_ = new QMenu(QStringLiteral("Edit"), this);
    editMenu_->setObjectName(QStringLiteral("mnuChartAnEdit"));
    QAction* copy = editMenu_->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("mnuChartAnCopy"));
    // rightClicked_ starts at 1, so Copy before any right-click copies the schedule chart.
    connect(copy, &QAction::triggered, this, [this] { Chart(rightClicked_)->Copy(); });
    for (int k = 1; k <= 2; ++k) {
        Chart(k)->SetContextMenu(editMenu_);
        // Each chart records its own index, so the shared menu knows which chart to copy.
        connect(Chart(k), &ChartView::RightClicked, this, [this, k] { rightClicked_ = k; });
    }

    tabMain_ = new QTabWidget(this);
    tabMain_->setObjectName(QStringLiteral("tabMain"));

    auto* schedulePage = new QWidget(tabMain_);
    auto* scheduleLayout = new QVBoxLayout(schedulePage);
    scheduleLayout->setContentsMargins(4, 4, 4, 4);
    scheduleLayout->addWidget(Chart(1), 1);
    // Bar comes first and is therefore the schedule chart's starting type.
    QHBoxLayout* scheduleRow = TypeOptions(Chart(1), QStringLiteral("optChartType"),
                                           {{{QStringLiteral("Bar"), ChartType::Bar},
                                             {QStringLiteral("Line"), ChartType::Line}}},
                                           schedulePage);
    scheduleRow->addSpacing(16);
    lbPayment_ = NamedLabel(QStringLiteral("lbPayment"), schedulePage);
    lbPayment_->setWordWrap(true);
    scheduleRow->addWidget(lbPayment_, 1);
    scheduleLayout->addLayout(scheduleRow);
    tabMain_->addTab(schedulePage, QStringLiteral("Schedule"));

    auto* summaryPage = new QWidget(tabMain_);
    auto* summaryLayout = new QHBoxLayout(summaryPage);
    summaryLayout->setContentsMargins(4, 4, 4, 4);
    summaryLayout->addWidget(Chart(2), 1);
    auto* side = new QVBoxLayout;
    // Pie comes first and is therefore the summary chart's starting type.
    side->addLayout(TypeOptions(Chart(2), QStringLiteral("optChartTypeSum"),
                                {{{QStringLiteral("Pie"), ChartType::Pie}, {QStringLiteral("Bar"), ChartType::Bar}}},
                                summaryPage));
    auto* amounts = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        // Each of the three amounts takes two grid rows: the caption on row 2k across both
        // columns, the total and the hidden per-period label on row 2k+1; for k = 1 these are rows
        // 2 and 3.
        label1_[size_t(k)] = NamedLabel(QStringLiteral("Label1(%1)").arg(k), summaryPage);
        lbTot_[size_t(k)] = NamedLabel(QStringLiteral("lbTot(%1)").arg(k), summaryPage);
        lbTot_[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbPer_[size_t(k)] = NamedLabel(QStringLiteral("lbPer(%1)").arg(k), summaryPage);
        lbPer_[size_t(k)]->setVisible(false);
        amounts->addWidget(label1_[size_t(k)], 2 * k, 0, 1, 2);
        amounts->addWidget(lbTot_[size_t(k)], 2 * k + 1, 0);
        amounts->addWidget(lbPer_[size_t(k)], 2 * k + 1, 1);
    }
    side->addSpacing(12);
    side->addLayout(amounts);
    side->addStretch(1);
    summaryLayout->addLayout(side);
    tabMain_->addTab(summaryPage, QStringLiteral("Summary"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabMain_);
}

void AnnuityChartWindow::ShowSavingsChart(const ScheduleLines& lines)
{
    setWindowTitle(QStringLiteral("Annuity - Savings"));
    // The fill function fills both chart models and returns the texts; the labels are set before
    // the window is shown.
    ShowSummary(FillSavingsCharts(lines, Chart(1)->Model(), Chart(2)->Model()));
    ShowWindow();
}

void AnnuityChartWindow::ShowPayoutChart(const ScheduleLines& lines, double presentValue)
{
    setWindowTitle(QStringLiteral("Annuity - Distributions"));
    ShowSummary(FillPayoutCharts(lines, presentValue, Chart(1)->Model(), Chart(2)->Model()));
    ShowWindow();
}

void AnnuityChartWindow::ShowSummary(const AnnuityChartSummary& summary)
{
    for (size_t k = 0; k < 3; ++k) {
        label1_[k]->setText(summary.captions[k]);
        lbTot_[k]->setText(SummaryAmount(summary.amounts[k]));
        // Hidden again on every refill, since nothing here gives them text.
        lbPer_[k]->setVisible(false);
    }
    lbPayment_->setText(summary.paymentLine);
}

void AnnuityChartWindow::ShowWindow()
{
    // placed_ is never cleared, not even by closeEvent, so a window that is closed and shown again
    // keeps its last position instead of rereading the settings.
    if (!placed_) {
        // Without a stored size the charts and the pie's labels get room.
        RestoreWindowGeometry(*this, context_.settings, kSubKey, GeometryRule{1, 820, 1, 540});
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void AnnuityChartWindow::closeEvent(QCloseEvent* event)
{
    // Saved before the base close handling, while the geometry is still the one on screen.
    SaveWindowGeometry(*this, context_.settings, kSubKey);
    // Closed, the window is as if never loaded: the next chart call finds
    // the design caption.
    setWindowTitle(QStringLiteral("Annuity"));
    QWidget::closeEvent(event);
}
