/*
 * Builds and fills the loan chart window: three tabs, each holding a chart view, two radio buttons
 * that pick its chart type, and labels. ChartPage builds a tab and stores its chart by index.
 * SummaryPage reuses ChartPage and then moves the chart into a row beside a grid of totals.
 * ShowLoan composes the labels from the schedule, fills all three chart models, and brings the
 * window to the front. The window geometry is restored when the window is constructed and saved
 * when it is closed, under the same settings key.
 */
#include "loan/loan_chart_window.h"

#include "common/chart/chart_view.h"
#include "common/focus/side_window.h"
#include "settings/settings_store.h"
#include "settings/window_geometry.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The settings key under which this window's geometry is read and written.
const QString kSubKey = QStringLiteral("frmChart");

// Sizes of the window: the default of a first run and the smallest inside.
// Qt Charts needs more room than 5600 x 4600 twips (373 x 307) for its axis
// and slice labels, which it would otherwise cut to "...".
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 520;
constexpr int kMinWidth = 480;
constexpr int kMinHeight = 360;

QString TypeCaption(ChartType type)
{
    switch (type) {
    case ChartType::Bar: return QStringLiteral("Bar");
    case ChartType::Line: return QStringLiteral("Line");
    case ChartType::Pie: return QStringLiteral("Pie");
    }
    return {};
}

}  // namespace

LoanChartWindow::LoanChartWindow(SettingsStore& settings, DesktopServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), services_(services)
{
    setObjectName(QStringLiteral("frmChart"));
    MakeSideWindow(this);
    setWindowTitle(QStringLiteral("Payment"));
    setMinimumSize(kMinWidth, kMinHeight);

    lbPayment_ = new QLabel(this);
    lbPayment_->setObjectName(QStringLiteral("lbPayment"));
    lbPayment3_ = new QLabel(this);
    lbPayment3_->setObjectName(QStringLiteral("lbPayment3"));
    for (QLabel* label : {lbPayment_, lbPayment3_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setWordWrap(true);  // wraps rather than cuts in a narrow window
    }

    tabMain_ = new QTabWidget(this);
    tabMain_->setObjectName(QStringLiteral("tabMain"));
    // The tab order and the chart numbers differ: "Cumulative" holds Chart(1), "per Payment" holds
    // Chart(3) and "Summary" holds Chart(2). ChartPage files each chart under its own number, so
    // Chart(n) does not depend on the tab order.
    tabMain_->addTab(ChartPage(1, "optChartType", int(ChartType::Bar), int(ChartType::Line), lbPayment_),
                     QStringLiteral("Cumulative"));
    tabMain_->addTab(ChartPage(3, "optChart3", int(ChartType::Bar), int(ChartType::Line), lbPayment3_),
                     QStringLiteral("per Payment"));
    tabMain_->addTab(SummaryPage(), QStringLiteral("Summary"));
    // A screen reader names each chart as its tab reads.
    for (int tab = 0; tab < tabMain_->count(); ++tab)
        if (auto* chart = tabMain_->widget(tab)->findChild<ChartView*>())
            chart->setAccessibleName(tabMain_->tabText(tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabMain_);

    // This runs only after all three pages exist, so every entry of charts_ has been set.
    for (ChartView* chart : charts_) {
        ChartModel& model = chart->Model();
        model.SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###"));
        model.SetAxisFormat(ChartAxis::Secondary, QStringLiteral("#,###"));
        model.SetLegend(true);
    }
    RestoreWindowGeometry(*this, settings_, kSubKey, {1, kDefaultWidth, 1, kDefaultHeight});
}

ChartView* LoanChartWindow::Chart(int index) const
{
    // Any index outside 1 to 3 gives nullptr.
    return index >= 1 && index <= 3 ? charts_[size_t(index - 1)] : nullptr;
}

QWidget* LoanChartWindow::ChartPage(int chartIndex, const char* optionName, int first, int second, QLabel* note)
{
    auto* page = new QWidget(this);
    auto* chart = new ChartView(services_, page);
    chart->setObjectName(QStringLiteral("Chart(%1)").arg(chartIndex));
    charts_[size_t(chartIndex - 1)] = chart;

    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(page);
    int index = 0;
    for (int type : {first, second}) {
        auto* option = new QRadioButton(TypeCaption(ChartType(type)), page);
        // The buttons are named from the option prefix and a 0-based index, for example
        // "optChartType(0)" and "optChartType(1)".
        option->setObjectName(QStringLiteral("%1(%2)").arg(QString::fromLatin1(optionName)).arg(index));
        group->addButton(option, index++);
        options->addWidget(option);
        // Only the button that turns on sets the type, so switching sets it once and not twice.
        // The connection uses the chart as its context, so it ends together with the chart.
        connect(option, &QRadioButton::toggled, chart, [chart, type](bool on) {
            if (on)
                chart->Model().SetType(ChartType(type));
        });
    }
    // Checking the first button after the connections are made fires its handler, so each chart
    // starts with the first of its two types.
    group->button(0)->setChecked(true);
    // The note label is moved into this page, so it is shown there and owned by it. A null note
    // gives a stretch in its place.
    if (note) {
        note->setParent(page);
        options->addSpacing(12);
        options->addWidget(note, 1);
    } else {
        options->addStretch(1);
    }
    auto* column = new QVBoxLayout(page);
    column->addLayout(options);
    column->addWidget(chart, 1);
    return page;
}

QWidget* LoanChartWindow::SummaryPage()
{
    QWidget* page = ChartPage(2, "optChartTypeSum", int(ChartType::Pie), int(ChartType::Bar), nullptr);
    // The cast relies on ChartPage having given the page a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(page->layout());
    ChartView* chart = charts_[1];
    // The chart is taken out of the column so it can be put in a row beside the totals grid, with
    // the grid on its right.
    column->removeWidget(chart);

    auto* totals = new QGridLayout;
    static const char* const captions[] = {"Total Principal", "Total Interest", "Total Payment"};
    for (int k = 0; k < 3; ++k) {
        auto* caption = new QLabel(QString::fromLatin1(captions[k]), page);
        caption->setObjectName(QStringLiteral("Label1(%1)").arg(k));
        lbTot_[size_t(k)] = new QLabel(page);
        lbTot_[size_t(k)]->setObjectName(QStringLiteral("lbTot(%1)").arg(k));
        // The third percentage, that of the total, is fixed at "100%". ShowLoan sets only the
        // first two.
        lbPer_[size_t(k)] = new QLabel(k == 2 ? QStringLiteral("100%") : QString(), page);
        lbPer_[size_t(k)]->setObjectName(QStringLiteral("lbPer(%1)").arg(k));
        for (QLabel* label : {lbTot_[size_t(k)], lbPer_[size_t(k)]})
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each total takes two grid rows: its caption across both columns, then the amount and the
        // percentage side by side underneath.
        totals->addWidget(caption, k * 2, 0, 1, 2);
        totals->addWidget(lbTot_[size_t(k)], k * 2 + 1, 0);
        totals->addWidget(lbPer_[size_t(k)], k * 2 + 1, 1);
    }
    // The stretch on the empty row 6 keeps the three totals packed at the top.
    totals->setRowStretch(6, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(chart, 1);
    row->addLayout(totals);
    column->addLayout(row, 1);
    return page;
}

void LoanChartWindow::ShowLoan(const Loan& loan)
{
    setWindowTitle(QStringLiteral("Loan - Payments"));
    // loan.schedule must not be null; it is dereferenced here without a check.
    const Sheet& schedule = *loan.schedule;
    const LoanChartLabels labels = ComposeLoanChartLabels(schedule, loan.amount, loan.texts);
    lbPayment3_->setText(labels.paymentsLine);
    for (int k = 0; k < 3; ++k)
        lbTot_[size_t(k)]->setText(labels.totals[k]);
    for (int k = 0; k < 2; ++k)
        lbPer_[size_t(k)]->setText(labels.shares[k]);
    lbPayment_->setText(labels.totalsLine);

    FillPerPaymentChart(Chart(3)->Model(), schedule);
    FillCumulativeChart(Chart(1)->Model(), schedule, loan.paymentsPerYear);
    // The summary chart takes the interest from the composed labels, so it matches the label shown
    // beside it.
    FillSummaryChart(Chart(2)->Model(), loan.amount, labels.interest);
    show();
    raise();
    // Showing, raising and activating brings the window to the front even when it is already open
    // behind another window.
    activateWindow();
}

void LoanChartWindow::closeEvent(QCloseEvent* event)
{
    // The geometry is saved before the base class handles the close.
    SaveWindowGeometry(*this, settings_, kSubKey);
    QWidget::closeEvent(event);
}
