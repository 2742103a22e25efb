/*
 * Builds the payment schedule page over the APR model sheet, which it holds by reference. The
 * constructor widens the model's money columns, puts a view over the model and makes the sum box
 * follow that view. It also wires the copy and zoom buttons, two popup items and the print
 * registration. ApplyMoneyFormat reformats every used column of the model and the sum box, and
 * CopySchedule copies the filled rows across columns 1 to AprCol::Balance.
 */
#include "loan/apr_schedule_page.h"

#include "common/sheet/sheet_view.h"
#include "loan/apr_model.h"
#include "loan/page_parts.h"
#include "shell/active_sheet.h"
#include "shell/print_request.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMoneyWidth = 110;

}  // namespace

AprSchedulePage::AprSchedulePage(Sheet& model, ShellContext& context, QWidget* page)
    : QWidget(page), model_(model), context_(context), sum_(std::make_unique<SelectionSumBox>(1, this))
{
    setObjectName(QStringLiteral("AprSchedulePage"));
    // The widths are set on the model sheet itself, not on the view.
    for (int col = AprCol::Principal; col <= AprCol::Balance; ++col)
        model_.SetColumnWidth(col, kMoneyWidth);
    view_ = PageSheet(model_, 10, QStringLiteral("Payment Schedule"), 90, context_, this);
    // sum_ already exists from the initializer list, but it can only follow the view once
    // PageSheet has made it.
    sum_->Follow(view_);

    QPushButton* copy = PageButton(QStringLiteral("Copy"), QStringLiteral("cmdBtn(11)"),
                                   QStringLiteral("Copy schedule data and ready to paste "), this);
    const ZoomButtons zoom = MakeZoomButtons(2, view_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_, 1);
    column->addLayout(WidgetRow({copy, zoom.minus, zoom.plus}, {sum_->Label(), sum_->Box()}));

    AddPopupItem(context_.menus, QStringLiteral("PopupF1Book_R"), QStringLiteral("Copy"),
                 QStringLiteral("mnuPopupF1Book_R"), this, [this] { CopySchedule(); });
    if (QAction* print = AddPopupItem(context_.menus, QStringLiteral("PopupF1Book_R"), QStringLiteral("Print"),
                                      QStringLiteral("mnuPopupF1Book_RPrint"), this, [this] {
                                          if (context_.printSheet)
                                              context_.printSheet({.code = ActiveSheetCode::AprSchedule, .view = view_});
                                      }))
        print->setEnabled(bool(context_.printSheet));
    if (context_.registerPrintable)
        context_.registerPrintable(view_, [this] { return PrintRequest{.code = ActiveSheetCode::AprSchedule, .view = view_}; });
    connect(copy, &QPushButton::clicked, this, [this] { CopySchedule(); });
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

// The destructor is defined here, where SelectionSumBox is a complete type, because the
// unique_ptr's deleter needs that.
AprSchedulePage::~AprSchedulePage() = default;

void AprSchedulePage::ApplyMoneyFormat(const QString& sFormat)
{
    {
        // The block ends the Batch before the sum box and the selection are touched. With no used
        // column the loop does nothing.
        Sheet::Batch batch(model_);
        for (int col = 1; col <= model_.LastUsedCol(); ++col)
            model_.SetColumnFormat(col, sFormat);
    }
    sum_->SetMoneyFormat(sFormat);
    if (model_.MaxRow() > 0)
        view_->SelectRange({{1, 1}, {1, 1}});
}

void AprSchedulePage::CopySchedule()
{
    // An empty model copies nothing and keeps the current selection.
    if (model_.MaxRow() < 1)
        return;
    view_->SelectRange({{1, 1}, {model_.MaxRow(), AprCol::Balance}});
    view_->Copy();
}
