/*
 * Builds the APR summary page around its own report sheet and case state. The constructor prepares
 * the report, puts a sheet view over it, and wires the copy, clear and zoom buttons, two popup
 * items and the print registration. AddAprCase hands report_ and state_ to the free function of
 * the same name and turns its result into a warning or a case number. ClearCases resets both and
 * then emits CasesCleared. CopyReport selects the report's used extent and copies it.
 */
#include "loan/apr_report_page.h"

#include "common/services/desktop_services.h"
#include "common/sheet/sheet_view.h"
#include "loan/page_parts.h"
#include "shell/active_sheet.h"
#include "shell/print_request.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>

AprReportPage::AprReportPage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("AprReportPage"));
    // The report gets its labels and formats before the view is made over it.
    PrepareAprReport(report_);
    view_ = PageSheet(report_, 11, QStringLiteral("Summary"), 85, context_, this);
    view_->setStatusTip(QString());

    QPushButton* copy = PageButton(QStringLiteral("Copy"), QStringLiteral("cmdBtn(12)"),
                                   QStringLiteral("Copy the cases and ready to paste"), this);
    QPushButton* clear = PageButton(QStringLiteral("Clear All Cases"), QStringLiteral("cmdClearCase"),
                                    QStringLiteral("Clear all cases of the summary"), this);
    const ZoomButtons zoom = MakeZoomButtons(3, view_, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_, 1);
    column->addLayout(WidgetRow({copy, zoom.minus, zoom.plus}, {clear}));

    AddPopupItem(context_.menus, QStringLiteral("PopupF1Book_R2"), QStringLiteral("Copy"),
                 QStringLiteral("mnuPopupF1Book_R2"), this, [this] { CopyReport(); });
    // The print area runs to the column of the last case.
    if (QAction* print = AddPopupItem(context_.menus, QStringLiteral("PopupF1Book_R2"), QStringLiteral("Print"),
                                      QStringLiteral("mnuPopupF1Book_R2Print"), this, [this] {
                                          // This is checked again when the item is chosen; the
                                          // item itself is enabled only if printSheet was set when
                                          // the page was built.
                                          if (context_.printSheet)
                                              context_.printSheet({.code = ActiveSheetCode::AprSummary,
                                                                   .view = view_,
                                                                   .lastCaseColumn = state_.currentCol});
                                      }))
        print->setEnabled(bool(context_.printSheet));
    if (context_.registerPrintable)
        context_.registerPrintable(view_, [this] {
            // The request is built each time it is asked for, so lastCaseColumn follows cases
            // added after registration.
            return PrintRequest{.code = ActiveSheetCode::AprSummary, .view = view_, .lastCaseColumn = state_.currentCol};
        });
    connect(copy, &QPushButton::clicked, this, [this] { CopyReport(); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearCases(); });
    // If the page's layout is not a box layout, this widget is placed in no layout.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

int AprReportPage::AddAprCase(const Sheet& model, const AprCaseFlags* flags)
{
    // The leading :: reaches the free function, which the member of the same name would otherwise
    // hide.
    switch (::AddAprCase(report_, state_, model, flags)) {
    case AprAddResult::AlreadyFull:
        context_.services.Warn(QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."),
                               QStringLiteral("Add to Summary"));
        return 0;
    case AprAddResult::LimitReached:
        context_.services.Warn(QStringLiteral("Number of Cases cannot exceed 20"), QStringLiteral("Case Analysis"));
        return 0;
    case AprAddResult::Added: break;
    }
    view_->SelectRange({{1, 1}, {1, 1}});
    view_->scrollToTop();
    // Case 1 sits in column B, so the case number is one less than the column; a case added in
    // column D returns 3.
    return state_.currentCol - 1;
}

void AprReportPage::ClearCases()
{
    ClearAprCases(report_, state_);
    emit CasesCleared();
}

void AprReportPage::CopyReport()
{
    view_->SelectRange({{1, 1}, {report_.MaxRow(), report_.MaxCol()}});
    view_->Copy();
}
