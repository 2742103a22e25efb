#include "depreciation/depreciation_tab.h"

#include "depreciation/depr_general_page.h"
#include "depreciation/depr_macrs_page.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"

#include <QTabWidget>

#include <array>

DepreciationTab::DepreciationTab(const MainTabs& tabs, ShellContext& context, QObject* parent)
    : QObject(parent), context_(context), tabDpr2_(tabs.tabDpr2)
{
    setObjectName(QStringLiteral("DepreciationTab"));
    general_ = new DeprGeneralPage(context, tabs.tabDpr2->widget(0));
    macrs_ = new DeprMacrsPage(context, tabs.tabDpr2->widget(1), tabs.tabByClass);
    general_->SetDecimalCommand([this](int places) { RunDecimalCommand(places); });
    macrs_->SetDecimalCommand([this](int places) { RunDecimalCommand(places); });

    context.buttons.Register(4, [this] { general_->Calc(); });
    context.buttons.Register(5, [this] { macrs_->CalcMACRSValue(); });

    connect(tabDpr2_, &QTabWidget::currentChanged, this, [this] { UpdateStatusTip(); });
    UpdateStatusTip();
}

void DepreciationTab::Load()
{
    const QString sFormat = context_.sFormat ? context_.sFormat() : QStringLiteral("##,##0.00");
    general_->SetMoneyFormat(sFormat);
    macrs_->SetMoneyFormat(sFormat);
    general_->LoadDefaults();
    macrs_->LoadDefaults();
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
