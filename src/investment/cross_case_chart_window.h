#pragma once

#include <QPointer>
#include <QWidget>

class ChartView;
class GridView;
class QTabWidget;
struct ShellContext;

// frmChartCF2 ("Cross-Case"): one measure of the summary report across its
// cases (Chart(1), bar or line) and NPV against IRR for the same cases
// (Chart(2)). Its position and size live in the settings sub-key "frmChartCF2".
class CrossCaseChartWindow : public QWidget {
    Q_OBJECT
public:
    CrossCaseChartWindow(ShellContext& context, QWidget* parent);

    // Charts report row `row` of grid and shows the window; a row that is
    // not a measure (3, 14, 19, the flows) does nothing and returns false.
    bool ShowRow(GridView* grid, int row);

    // Chart(index), index 1..2.
    ChartView* Chart(int index) const { return index == 1 ? measure_ : npvIrr_; }

signals:
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillNpvIrr();

    ShellContext& context_;
    QTabWidget* tabs_ = nullptr;
    ChartView* measure_ = nullptr;
    ChartView* npvIrr_ = nullptr;
    QPointer<GridView> grid_;
    int row_ = 0;
    bool placed_ = false;
};
