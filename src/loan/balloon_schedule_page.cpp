/*
 * Holds the balloon loan's payment schedule page: a sheet that is prepared once, a view of it, a
 * box that totals the highlighted cells, a cumulatives check box, a copy button, a popup copy item
 * and zoom buttons. A calculation run reaches the sheet through Build, which rebuilds it and then
 * reapplies the money format to every used column. The Decimal menu changes that format through
 * ApplyMoneyFormat, which also passes it on to the total box. Hiding and showing the cumulative
 * columns works only through their widths.
 */
#include "loan/balloon_schedule_page.h"

#include "common/sheet/sheet_view.h"
#include "loan/loan_widgets.h"
#include "loan/page_parts.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace BalloonCol;

// Widths in pixels: a shown cumulative column and the other columns.
constexpr int kCumulativeWidth = 100;
constexpr int kMoneyWidth = 96;

}  // namespace

BalloonSchedulePage::BalloonSchedulePage(ShellContext& context, QWidget* page)
    : QWidget(page), context_(context), sum_(std::make_unique<SelectionSumBox>(2, this))
{
    setObjectName(QStringLiteral("BalloonSchedulePage"));
    // The sheet is prepared before any width is set or the view is made, so the captions and the
    // row-1 formulas are already in place when the view first shows it.
    PrepareBalloonScheduleSheet(schedule_);
    for (int col : {Principal, Interest, Payment, Balance})
        schedule_.SetColumnWidth(col, kMoneyWidth);

    view_ = PageSheet(schedule_, 9, QStringLiteral("Payment Schedule"), 90, context_, this);
    // The total box is tied to this view's selection, which is where its highlighted-cell total
    // comes from.
    sum_->Follow(view_);

    chkCumulative_ = new QCheckBox(QStringLiteral("Show Cumulatives"), this);
    chkCumulative_->setObjectName(QStringLiteral("chkCumulative(1)"));
    QPushButton* copy = PageButton(QStringLiteral("Copy"), QStringLiteral("cmdBtn(10)"),
                                   QStringLiteral("Copy schedule data and ready to paste "), this);
    const ZoomButtons zoom = MakeZoomButtons(1, view_, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(WidgetRow({chkCumulative_}));
    column->addWidget(view_, 1);
    column->addLayout(WidgetRow({copy, zoom.minus, zoom.plus}, {sum_->Label(), sum_->Box()}));

    AddPopupItem(context_.menus, QStringLiteral("PopupF1BookBallon"), QStringLiteral("Copy"),
                 QStringLiteral("mnuPopupF1BookBallon"), this, [this] { CopySchedule(); });
    connect(copy, &QPushButton::clicked, this, [this] { CopySchedule(); });
    connect(chkCumulative_, &QCheckBox::toggled, this, [this](bool on) { ShowCumulatives(on); });
    // The cumulative columns start at width 0, which matches the check box being unchecked.
    ShowCumulatives(false);
    // The page is placed at the top of the host's layout only when that layout is a box layout.
    // With any other layout it is not inserted.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

BalloonSchedulePage::~BalloonSchedulePage() = default;

void BalloonSchedulePage::Build(const BalloonScheduleInputs& inputs)
{
    BuildBalloonSchedule(schedule_, inputs);
    // The formats come after the build, because LastUsedCol depends on the cells that the build
    // has just filled.
    ApplyColumnFormats();
}

void BalloonSchedulePage::ApplyColumnFormats()
{
    Sheet::Batch batch(schedule_);
    for (int col = 1; col <= schedule_.LastUsedCol(); ++col)
        schedule_.SetColumnFormat(col, moneyFormat_);
}

void BalloonSchedulePage::ApplyMoneyFormat(const QString& sFormat)
{
    moneyFormat_ = sFormat;
    ApplyColumnFormats();
    sum_->SetMoneyFormat(sFormat);
    // The selection is moved back only when the schedule has rows.
    if (schedule_.MaxRow() > 0)
        view_->SelectRange({{1, 1}, {1, 1}});
}

void BalloonSchedulePage::ShowCumulatives(bool shown)
{
    for (int col : {CumPrincipal, CumInterest, CumPayment})
        schedule_.SetColumnWidth(col, shown ? kCumulativeWidth : 0);
    view_->ApplyColumnWidths();
}

void BalloonSchedulePage::CopySchedule()
{
    // With an empty schedule nothing is selected or copied.
    if (schedule_.MaxRow() < 1)
        return;
    view_->SelectRange({{1, 1}, {schedule_.MaxRow(), Balance}});
    view_->Copy();
}
