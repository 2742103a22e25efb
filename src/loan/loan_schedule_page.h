#pragma once

#include "common/sheet/sheet.h"
#include "loan/loan_schedule.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SheetView;
struct ShellContext;

// The "&Amortization Table" page: the live schedule F1Book(4), the year
// summary F1Book(12) on the same spot, start date, cumulative and extra
// payment columns, copy, zoom and the total of the highlighted cells.
class LoanSchedulePage : public QWidget {
    Q_OBJECT
public:
    LoanSchedulePage(ShellContext& context, QWidget* page);

    // Rebuilds the schedule from the loan and the start date, then the year
    // summary; periodWord names the periods in the pay-off note.
    void Build(ScheduleInputs inputs, const QString& periodWord);
    // Empties the schedule and the year summary (a loan without a solution).
    void Empty();

    // The Decimal menu: money columns of both sheets and the scratch sheet,
    // the total box, and the schedule's selection back to its first cell.
    void ApplyMoneyFormat(const QString& sFormat);

    // cmdBtn(8): between the schedule and the year summary.
    void ToggleYearSummary();
    // "Copy All" of the schedule (fromSchedule) or the year summary.
    void CopyScheduleAll(bool fromSchedule);
    // "Copy" of the popups: the visible sheet's selection.
    void CopyScheduleSelection();
    // The total of the highlighted cells of the visible sheet into txtSUM(0).
    void SumSelection();
    // txtStartDate lost the focus.
    void ValidateStartDate();
    // An edit of the schedule ended in (row, col).
    void OnScheduleEdited(int row, int col);

    Sheet& Schedule() { return schedule_; }
    Sheet& YearSummary() { return summary_; }
    SheetView* ScheduleSheetView() const { return f1Book4_; }

signals:
    // cmdBtn(7) or "&Print" of the schedule's menu.
    void PrintRequested();

private:
    void BuildControls();
    void FillMenus();
    void ApplyColumnFormats();
    void ShowAddPrincipal(bool shown);
    void ShowCumulatives(bool shown);
    void Zoom(int step);
    SheetView* VisibleView() const;
    void ShowTotal();

    ShellContext& context_;
    Sheet schedule_;
    Sheet summary_;
    Sheet scratch_;  // F1Book(13): the copy-all staging sheet, never shown
    QString moneyFormat_ = QStringLiteral("##,##0.00");
    QString periodWord_;
    double total_ = 0.0;
    bool hasTotal_ = false;  // a total has been shown

    SheetView* f1Book4_ = nullptr;
    SheetView* f1Book12_ = nullptr;
    QLineEdit* txtStartDate_ = nullptr;
    QCheckBox* chkAddPrincipal_ = nullptr;
    QCheckBox* chkCumulative_ = nullptr;
    QLabel* lblN6_ = nullptr;
    QLabel* lblN7_ = nullptr;
    QPushButton* cmdBtn5_ = nullptr;
    QPushButton* cmdBtn6_ = nullptr;
    QPushButton* cmdBtn7_ = nullptr;
    QPushButton* cmdBtn8_ = nullptr;
    QLineEdit* txtSum_ = nullptr;
};
