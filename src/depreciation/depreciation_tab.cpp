#include "depreciation/depreciation_tab.h"

#include "common/format/number_format.h"
#include "common/grid/grid_view.h"
#include "depreciation/depr_general_page.h"
#include "depreciation/depr_macrs_page.h"
#include "depreciation/depr_summary_page.h"
#include "depreciation/depr_worksheet.h"
#include "common/services/desktop_services.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// The texts a schedule grid shows in its value column, periods 1 onward.
std::vector<QString> ScheduleTexts(const GridView* view)
{
    const GridModel& grid = view->Grid();
    std::vector<QString> texts;
    texts.reserve(size_t(std::max(grid.Rows() - 1, 0)));
    for (int row = 1; row < grid.Rows(); ++row)
        texts.push_back(grid.Text(row, 1));
    return texts;
}

// The page's "Add to Summary" button, enabled now that the worksheet takes it.
void ConnectAddButton(QWidget* page, const char* name, QObject* receiver, std::function<void()> action)
{
    auto* button = page->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button)
        return;
    button->setEnabled(true);
    QObject::connect(button, &QPushButton::clicked, receiver, std::move(action));
}

}  // namespace

DepreciationTab::DepreciationTab(const MainTabs& tabs, ShellContext& context, QObject* parent)
    : QObject(parent), context_(context), tabDpr2_(tabs.tabDpr2)
{
    setObjectName(QStringLiteral("DepreciationTab"));
    general_ = new DeprGeneralPage(context, tabs.tabDpr2->widget(0));
    macrs_ = new DeprMacrsPage(context, tabs.tabDpr2->widget(1), tabs.tabByClass);
    summary_ = new DeprSummaryPage(context, tabs.tabDpr2->widget(2), tabs.tabDpr2);
    ConnectAddButton(general_, "cmdDpr(4)", this, [this] { AddFromGeneral(); });
    for (const char* name : {"txtCost", "txtSalvage"}) {
        if (auto* field = general_->findChild<QLineEdit*>(QString::fromLatin1(name)))
            connect(field, &QLineEdit::textChanged, this, [this] { typedAtCalc_ = general_->CalcCount(); });
    }
    ConnectAddButton(macrs_, "cmdDpr(1)", this, [this] { AddFromMacrs(); });
    general_->SetDecimalCommand([this](int places) { RunDecimalCommand(places); });
    macrs_->SetDecimalCommand([this](int places) { RunDecimalCommand(places); });

    context.buttons.Register(4, [this] { general_->Calc(); });
    context.buttons.Register(5, [this] { macrs_->CalcMACRSValue(); });

    connect(tabDpr2_, &QTabWidget::currentChanged, this, [this] { UpdateStatusTip(); });
    UpdateStatusTip();
}

QString DepreciationTab::MoneyFormat() const
{
    return context_.sFormat ? context_.sFormat() : QStringLiteral("##,##0.00");
}

void DepreciationTab::Load()
{
    const QString sFormat = MoneyFormat();
    general_->SetMoneyFormat(sFormat);
    macrs_->SetMoneyFormat(sFormat);
    general_->LoadDefaults();
    macrs_->LoadDefaults();
    summary_->LoadDefaults();
    general_->CalcDepr();
    macrs_->CalcMACRS();
    loaded_ = true;
}

void DepreciationTab::OnDecimalPlacesChanged(const QString& sFormat)
{
    general_->SetMoneyFormat(sFormat);
    macrs_->SetMoneyFormat(sFormat);
    if (!loaded_)
        return;  // start-up sets the decimals before the pages have their defaults
    general_->CalcDepr();
    macrs_->DisplayModeClick();
}

void DepreciationTab::RunDecimalCommand(int places)
{
    if (context_.setDecimalPlaces) {
        context_.setDecimalPlaces(places);
        return;
    }
    // Without a shell (a page on its own) the tab applies the places itself.
    static const std::array<QString, 3> formats{QStringLiteral("##,##0"), QStringLiteral("##,##0.0"),
                                                QStringLiteral("##,##0.00")};
    if (places >= 0 && places <= 2)
        OnDecimalPlacesChanged(formats[size_t(places)]);
}

void DepreciationTab::UpdateStatusTip()
{
    tabDpr2_->setStatusTip(tabDpr2_->currentIndex() == 0 ? QStringLiteral("General depreciation calculations")
                                                         : QStringLiteral("Modified Accelerated Cost Recovery System"));
}

void DepreciationTab::AddFromGeneral()
{
    // The basis is read from the fields; the schedule must be theirs too,
    // even when Calc was not pressed after they were typed. (Only then: a
    // daily schedule takes a while to rebuild.)
    if (typedAtCalc_ == general_->CalcCount())
        general_->CalcDepr();
    const QString sFormat = MoneyFormat();
    DeprItem item;
    item.basis = FormatNumber(general_->Basis(), sFormat);
    item.amounts = DeprYearlyAmounts(general_->Amounts(), general_->PeriodType(), sFormat);
    if (!HasDeprAmounts(item)) {
        general_->Calc();  // nothing to add: Calc's own warning says why
        return;
    }
    summary_->OpenAddDialog(item);
}

void DepreciationTab::AddFromMacrs()
{
    macrs_->ShowValues();  // amounts, not percentages, go to the worksheet
    DeprItem item;
    item.basis = FormatNumber(macrs_->Cost(), MoneyFormat());
    item.amounts = ScheduleTexts(macrs_->Grid());
    if (!HasDeprAmounts(item)) {  // values cannot be shown for a negative or unreadable cost
        const QString problem = macrs_->CostProblem();
        context_.services.Warn(problem.isEmpty() ? QStringLiteral("Cost of asset cannot be negative.") : problem);
        return;
    }
    summary_->OpenAddDialog(item);
}
