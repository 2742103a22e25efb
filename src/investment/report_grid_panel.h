#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class DesktopServices;
class GridModel;
class GridView;
class QAction;
class QLabel;
class QMenu;
class QRadioButton;
class ReportIrrCheckCache;
class ReportIrrCheckRows;

// The summary report grid with its "Row" / "Col" options, its hint label
// and its right-button menu, as both the "&Summary Report" page and the
// zoom window show it. The panel keeps the menu items' enable rules and
// does "&Copy" itself; its owner connects the other items. Under the report
// it can show the IRR check of every case ("Show IRR Check Rows", hidden at
// first): a read-only grid with the report's columns, scrolled with it,
// computed only while it is in view and only for the cases that changed.
class ReportGridPanel : public QWidget {
    Q_OBJECT
public:
    // The page and the zoom window differ in a few captions and rules.
    enum class Kind { Page, Zoom };

    // menu: the right-button menu to fill ("mnuEdit2"); the panel does not own it.
    ReportGridPanel(Kind kind, DesktopServices& services, QMenu* menu, QWidget* parent = nullptr);

    ~ReportGridPanel() override;

    GridView* Grid() const { return fa_; }
    GridModel& Report() const;
    bool RowMode() const;

    // "Col" on, selection by column, the whole last column highlighted; the
    // caption column widened when its captions would not show whole.
    void ColumnMode();
    // "Row" on, selection by row, row 1 current.
    void RowModeOn();
    // "Col" on with the whole column col highlighted and current.
    void SelectColumn(int col);
    // After the grid was replaced: the option as it was, with row or col
    // (whichever the option selects by) highlighted again.
    void KeepPlace(bool rows, int row, int col);
    // Grid row and column of the current cell (0 when none).
    int CurrentRow() const;
    int CurrentCol() const;

    // Check mark on the "Load this Column" item.
    void SetLoadedMark(bool loaded);
    // Whether the chart item may open the DCFROR chart in "Col" mode (page only).
    void SetColumnChartRule(std::function<bool()> allowed) { columnChartRule_ = std::move(allowed); }
    // Re-applies the enable rules of the items (after a change of the grid).
    void UpdateItems();

    // Puts the whole grid on the clipboard, tab-separated, and highlights
    // it; the IRR check rows follow the report's rows while they are shown.
    void CopyAll();

    // The IRR check rows: the grid, whether they are shown, showing them.
    GridView* IrrChecks() const { return checks_; }
    bool IrrChecksShown() const;
    void ShowIrrChecks(bool shown);
    // Brings the rows to the report now, in view or not, every case checked.
    void RefreshIrrChecks();
    // Takes the checks other has made, so a case is checked once for both.
    void ShareIrrChecks(const ReportGridPanel& other);
    const ReportIrrCheckCache& IrrCheckCache() const { return *checkCache_; }

    QAction* copyItem = nullptr;
    QAction* openItem = nullptr;
    QAction* saveItem = nullptr;
    QAction* saveAsItem = nullptr;
    QAction* renameItem = nullptr;
    QAction* deleteItem = nullptr;
    QAction* deleteAllItem = nullptr;
    QAction* loadItem = nullptr;
    QAction* chartItem = nullptr;
    QAction* irrChecksItem = nullptr;

signals:
    // A double click in "Row" mode, or the chart item in "Row" mode.
    void CrossCaseChartRequested(int row);
    // The chart item in "Col" mode (page only).
    void CashFlowChartRequested();
    // The option, the current cell or the columns changed.
    void StateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu(QMenu* menu);
    void BuildIrrChecks();
    // After a change of the report: the rows follow once the change is done
    // (or, with nextTurn, after the window's pending events).
    void IrrChecksLater(bool nextTurn = false);
    // Checks the cases not checked yet for about budget, then lets the
    // window run on and goes on later: a long report fills in without a stall.
    void UpdateIrrChecks(std::chrono::milliseconds budget);
    void FitIrrChecks();
    void FitCaptions();
    void ChooseMode(bool rows);

    Kind kind_;
    DesktopServices& services_;
    GridView* fa_ = nullptr;
    QRadioButton* optRow_ = nullptr;
    QRadioButton* optCol_ = nullptr;
    QLabel* hint_ = nullptr;
    std::function<bool()> columnChartRule_;
    GridView* checks_ = nullptr;
    QMenu* checksMenu_ = nullptr;
    std::shared_ptr<ReportIrrCheckCache> checkCache_;
    std::unique_ptr<ReportIrrCheckRows> checkRows_;
    bool checksPending_ = false;
};
