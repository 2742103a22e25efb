#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CashFlowChartWindow;
class CashFlowEntryPage;
class CrossCaseChartWindow;
class GridView;
class SummaryReportPage;
class WorksheetTemplatePage;
class WorksheetsImportPage;
class QLabel;
class QTabWidget;
class QWidget;
struct MainTabs;
struct ShellContext;

// The investment calculator on its tab: builds the "&Entry Form",
// "&Summary Report", "Worksheet &Template" and "Worksheets &Import" pages, registers the sheets F1Book(0..3) with the shell,
// connects File "&New" to "Clear All", cmd(0) and View "&Chart" to the
// DCFROR chart, cmd(2) to "Add to Summary", keeps the status tip of the page
// strip, and shows the product web address lbFix(16) under the pages.
// cmd(1) and cmd(3) belong to the shell. The context must outlive the tab.
class InvestmentTab : public QObject {
    Q_OBJECT
public:
    InvestmentTab(const MainTabs& tabs, ShellContext& context, QWidget* parent = nullptr);

    // Start-up steps of the entry page ("Yearly", start tip, display format,
    // A1), then the summary report template and the worksheet template.
    void Load();

    CashFlowEntryPage& Entry() const { return *entry_; }
    SummaryReportPage& Report() const { return *report_; }
    WorksheetTemplatePage& Template() const { return *template_; }
    WorksheetsImportPage& Import() const { return *import_; }

    // doCFChart_Click: the DCFROR window, or a message when nothing is calculated yet.
    void ShowCashFlowChart();
    // ShowChartCF2: the cross-case window for one row of a report grid.
    void ShowCrossCaseChart(GridView* grid, int row);
    // The chart windows once opened (nullptr before).
    CashFlowChartWindow* CashFlowChart() const;
    CrossCaseChartWindow* CrossCaseChart() const;

    ~InvestmentTab() override;

public slots:
    // The Decimal menu changed sFormat: the flow column and the money results follow.
    void OnDecimalPlacesChanged(const QString& sFormat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateStatusTip();

    ShellContext& context_;
    QTabWidget* tabInvst_;
    CashFlowEntryPage* entry_;
    SummaryReportPage* report_ = nullptr;
    WorksheetTemplatePage* template_ = nullptr;
    WorksheetsImportPage* import_ = nullptr;
    QLabel* webLabel_ = nullptr;
    QTabWidget* tabMain_;
    QPointer<CashFlowChartWindow> cashFlowChart_;
    QPointer<CrossCaseChartWindow> crossCaseChart_;
    // Set once a chart window was closed; the DCFROR chart then reruns the NPV pass.
    bool chartClosed_ = false;
};
