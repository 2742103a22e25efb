#pragma once

#include "annuity/annuity_schedule.h"
#include "common/grid/grid_model.h"

#include <QWidget>

#include <functional>
#include <memory>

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

    // The savings layout: "Year", "Annual Deposits", "Total Deposits",
    // "Actual Value"; the distributions layout: "Year", "Annual Payouts",
    // "Balance".
    enum class Layout { Savings, Payouts };
    // Shows the layout empty with rows rows (headings included).
    void ShowEmpty(Layout layout, int rows);
    // Shows a schedule in the layout, one row per line below the headings:
    // the year and the amounts "#,###.00" ("N/A" for an amount without
    // value). Rows are written when first shown or read. remake makes the
    // same lines again when a page's history brings this schedule back.
    void ShowLines(Layout layout, ScheduleLines lines, std::function<ScheduleLines()> remake);

    // What the grid and its labels show, small enough for a page's history
    // to keep many: a schedule is kept as the way to make it again.
    struct Content {
        Layout layout = Layout::Savings;
        int rows = 1;
        std::function<ScheduleLines()> remake;
        QString title;
        QString years;
    };
    Content Shown() const;
    void Restore(const Content& content);
    // The numbers of the schedule shown; empty for an empty layout.
    const ScheduleLines& Lines() const { return *lines_; }
    // Offers the chart button cmdBtn(4) once something draws the chart.
    void EnableChart(bool enabled);

    // cmdBtn(9) and the pop-up's "Copy": the whole grid, headings included,
    // on the clipboard; cells separated by tabs, rows by carriage returns.
    void CopySchedule();

signals:
    // cmdBtn(4): show or refresh the chart of the grid.
    void ChartRequested();

private:
    GridModel LayoutGrid(Layout layout, int rows) const;
    int YearColumnWidth() const;
    int MoneyColumnWidth(int twips) const;

    DesktopServices& services_;
    GridView* vsFlexGrid1_ = nullptr;
    QLabel* lblGridTitle_ = nullptr;
    QLabel* lbFix73_ = nullptr;
    QPushButton* cmdBtn9_ = nullptr;
    QPushButton* cmdBtn4_ = nullptr;
    std::shared_ptr<const ScheduleLines> lines_ = std::make_shared<const ScheduleLines>();
    Content shown_;
};
