/*
 * Wires the investment calculator's pages into the shell. The constructor builds the entry page
 * first, because the report, import and chart windows all take it. It then registers the entry
 * page's four sheets and hooks File New, two command buttons and the shared Chart menu to it, and
 * adds a clickable web link under the pages. Chart windows are created on first request and held
 * through QPointer, and the destructor deletes them. A flag set when either chart window closes
 * makes each later DCFROR chart rerun the present-worth pass. Load runs the start-up steps of the
 * entry, report and template pages, in that order.
 */
#include "investment/investment_tab.h"

#include "common/services/desktop_services.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_chart_window.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/cross_case_chart_window.h"
#include "investment/summary_report_page.h"
#include "investment/worksheet_template_page.h"
#include "investment/worksheets_import_page.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"
#include "shell/shell_tools.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// With the keys of the pages whose Alt letters clash with other places.
constexpr std::array<const char*, 4> kPageTips{"Investment cash flow entry (Ctrl+Shift+E)", "Portfolios summary table",
                                               "Generate Excel cash flow worksheet template",
                                               "Import cash flow data from Excel workbook (Ctrl+Shift+I)"};

}  // namespace

InvestmentTab::InvestmentTab(const MainTabs& tabs, ShellContext& context, QWidget* parent)
    : QObject(parent), context_(context), tabInvst_(tabs.tabInvst), tabMain_(tabs.tabMain)
{
    setObjectName(QStringLiteral("InvestmentTab"));
    // The entry page sits on the first investment page and writes its outputs to tabInvstOut.
    entry_ = new CashFlowEntryPage(context, tabs.tabInvst->widget(0), tabs.tabInvstOut);
    // Sheets 0..3 are registered under their own index; the loop does nothing when the context has
    // no registerSheet callback.
    for (int index = 0; index < 4; ++index) {
        if (context.registerSheet)
            context.registerSheet(index, entry_->SheetViewAt(index));
    }

    connect(context.menus.mnuFileNew, &QAction::triggered, entry_, [this] { entry_->ClearAll(); });
    context.menus.mnuFileNew->setEnabled(true);

    // Built after the entry page because it holds a reference to it; the import page below also
    // needs the report.
    report_ = new SummaryReportPage(context, *entry_, tabs.tabInvst);
    import_ = new WorksheetsImportPage(context, *entry_, *report_, tabs.tabInvst);
    connect(report_, &SummaryReportPage::CashFlowChartRequested, this, [this] { ShowCashFlowChart(); });
    connect(report_, &SummaryReportPage::CrossCaseChartRequested, this,
            [this](GridView* grid, int row) { ShowCrossCaseChart(grid, row); });
    template_ = new WorksheetTemplatePage(context, tabs.tabInvst);
    context.buttons.Register(0, [this] { ShowCashFlowChart(); });
    context.buttons.Register(2, [this] { report_->AddToSummary(); });
    // View "&Chart" is shared with the loan tab: this tab answers it on its own tab only.
    connect(context.menus.mnuChart, &QAction::triggered, this, [this] {
        if (tabMain_->currentIndex() == MainTabs::Investment)
            ShowCashFlowChart();
    });
    context.menus.mnuChart->setEnabled(true);

    connect(tabInvst_, &QTabWidget::currentChanged, this, [this] { UpdateStatusTip(); });
    // Called once here so the tip is right before any page change.
    UpdateStatusTip();

    // The product's web address under the investment pages; a click opens it.
    QWidget* investmentPage = tabs.tabMain->widget(MainTabs::Investment);
    webLabel_ = new QLabel(investmentPage);
    webLabel_->setObjectName(QStringLiteral("lbFix(16)"));
    const QString host = QUrl(ProductWebAddress()).host();
    webLabel_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(ProductWebAddress().toHtmlEscaped(), host));
    // With no text interaction the label never follows the link itself; eventFilter opens the page
    // on a left-button release.
    webLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    webLabel_->setCursor(Qt::PointingHandCursor);
    webLabel_->setStatusTip(QStringLiteral("Visit %1 for news of new versions").arg(host));
    webLabel_->setToolTip(ProductWebAddress());
    webLabel_->setAccessibleName(host);
    webLabel_->installEventFilter(this);
    // The label is placed only when the page's layout is a QVBoxLayout; otherwise it stays a child
    // of the page with no layout slot.
    if (auto* layout = qobject_cast<QVBoxLayout*>(investmentPage->layout()))
        layout->addWidget(webLabel_, 0, Qt::AlignRight);
}

InvestmentTab::~InvestmentTab()
{
    // The windows are parented to the main window, not to this object, so they are deleted here;
    // QPointer gives null for a window already gone, and deleting null does nothing.
    delete cashFlowChart_.data();
    delete crossCaseChart_.data();
}

void InvestmentTab::Load()
{
    entry_->Load();
    report_->Load();
    template_->Load();
}

CashFlowChartWindow* InvestmentTab::CashFlowChart() const
{
    return cashFlowChart_.data();
}

CrossCaseChartWindow* InvestmentTab::CrossCaseChart() const
{
    return crossCaseChart_.data();
}

void InvestmentTab::ShowCashFlowChart()
{
    // A value at or below 0 in cell (1, 2) of sheet 1 is taken as no calculation yet, and the
    // message is shown instead of the chart.
    if (entry_->SheetViewAt(1)->GetSheet().Number(1, 2) <= 0) {
        context_.services.Message(
            QStringLiteral("No charts. Enter cash flows data and select range to run DCFROR calculation."), QString(),
            DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
        return;
    }
    if (!cashFlowChart_) {
        cashFlowChart_ = new CashFlowChartWindow(context_, *entry_, tabMain_->window());
        connect(cashFlowChart_, &CashFlowChartWindow::Closed, this, [this] { chartClosed_ = true; });
    }
    // Nothing resets chartClosed_, so after the first close of either window every later call
    // reruns RecalcPresentWorth.
    if (chartClosed_)
        entry_->RecalcPresentWorth();
    cashFlowChart_->ShowWindow();
}

void InvestmentTab::ShowCrossCaseChart(GridView* grid, int row)
{
    if (!crossCaseChart_) {
        // One window is made on first use and reused for later rows.
        crossCaseChart_ = new CrossCaseChartWindow(context_, tabMain_->window());
        connect(crossCaseChart_, &CrossCaseChartWindow::Closed, this, [this] { chartClosed_ = true; });
    }
    crossCaseChart_->ShowRow(grid, row);
}

void InvestmentTab::OnDecimalPlacesChanged(const QString& sFormat)
{
    entry_->ApplyDisplayFormat(sFormat);
}

void InvestmentTab::UpdateStatusTip()
{
    // Clamped so -1 (no current page) gives the first tip and an index past the fourth gives the
    // last one.
    const int page = std::clamp(tabInvst_->currentIndex(), 0, int(kPageTips.size()) - 1);
    tabInvst_->setStatusTip(QString::fromLatin1(kPageTips[size_t(page)]));
}

bool InvestmentTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webLabel_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenProductWebPage(context_.services);
        // Returning true consumes the release; other events and objects go to the base filter.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
