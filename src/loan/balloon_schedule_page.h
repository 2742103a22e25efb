#pragma once

#include "common/sheet/sheet.h"
#include "loan/balloon_schedule.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class SelectionSumBox;
class SheetView;
struct ShellContext;

// The balloon's "Payment Schedule" page: the live schedule F1Book(9) of the
// effective principal, its cumulative columns, copy, zoom and the total of
// the highlighted cells in txtSUM(2).
class BalloonSchedulePage : public QWidget {
    Q_OBJECT
public:
    BalloonSchedulePage(ShellContext& context, QWidget* page);
    ~BalloonSchedulePage() override;

    // Rebuilds the schedule from a calculation run.
    void Build(const BalloonScheduleInputs& inputs);
    // The Decimal menu: every used column and the total box take sFormat;
    // the selection goes back to the first cell.
    void ApplyMoneyFormat(const QString& sFormat);

    // cmdBtn(10) and the popup's "Copy": rows 1..last, columns 1-7.
    void CopySchedule();

    Sheet& Schedule() { return schedule_; }
    SheetView* View() const { return view_; }

private:
    void ApplyColumnFormats();
    void ShowCumulatives(bool shown);

    ShellContext& context_;
    Sheet schedule_;
    QString moneyFormat_ = QStringLiteral("##,##0.00");
    SheetView* view_ = nullptr;
    QCheckBox* chkCumulative_ = nullptr;
    std::unique_ptr<SelectionSumBox> sum_;
};
