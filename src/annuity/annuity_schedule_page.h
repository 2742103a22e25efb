#pragma once

#include "common/grid/grid_model.h"

#include <QWidget>

class DesktopServices;
class GridView;
class QLabel;
class QMenu;
class QPushButton;
struct ShellContext;

// The "S&chedule" page of the annuity tab: the grid vsFlexGrid1 that the
// Savings and the Distributions page fill, whichever calculated last, with
// its title lblGridTitle and the years label lbFix(73); cmdBtn(9) and the
// pop-up "PopupAnnSch" copy it, cmdBtn(4) asks for its chart.
class AnnuitySchedulePage : public QWidget {
    Q_OBJECT
public:
    // Fills the page widget `page` (which has a vertical layout).
    AnnuitySchedulePage(ShellContext& context, QWidget* page);

    GridView* Grid() const { return vsFlexGrid1_; }
    // lblGridTitle: "Savings" or "Distributions".
    QString Title() const;
    // lbFix(73): "# of Years = " and the years text.
    QString YearsCaption() const;
    // Sets both labels: lblGridTitle = title, lbFix(73) = "# of Years = " + yearsText.
    void SetTitles(const QString& title, const QString& yearsText);

    // The savings layout with rows rows (heading included): "Year",
    // "Annual Deposits", "Total Deposits", "Actual Value".
    GridModel SavingsLayout(int rows) const;
    // The distributions layout: "Year", "Annual Payouts", "Balance".
    GridModel PayoutLayout(int rows) const;
    // Shows grid in vsFlexGrid1.
    void Show(GridModel grid);
    // Offers the chart button cmdBtn(4) once something draws the chart.
    void EnableChart(bool enabled);

    // cmdBtn(9) and the pop-up's "Copy": the whole grid, headings included,
    // on the clipboard; cells separated by tabs, rows by carriage returns.
    void CopySchedule();

signals:
    // cmdBtn(4): show or refresh the chart of the grid.
    void ChartRequested();

private:
    int YearColumnWidth() const;
    int MoneyColumnWidth(int twips) const;

    DesktopServices& services_;
    GridView* vsFlexGrid1_ = nullptr;
    QLabel* lblGridTitle_ = nullptr;
    QLabel* lbFix73_ = nullptr;
    QPushButton* cmdBtn9_ = nullptr;
    QPushButton* cmdBtn4_ = nullptr;
};
