#include "annuity/annuity_tab.h"

#include "annuity/annuity_schedule_page.h"
#include "annuity/distributions_page.h"
#include "annuity/savings_page.h"
#include "shell/button_dispatch.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"

#include <QTabWidget>

namespace {

// Pages of tabAnn.
constexpr int kSavingsPage = 0;
constexpr int kDistributionsPage = 1;
constexpr int kSchedulePage = 2;

}  // namespace

AnnuityTab::AnnuityTab(const MainTabs& tabs, ShellContext& context, QObject* parent)
    : QObject(parent), context_(context), tabAnn_(tabs.tabAnn)
{
    setObjectName(QStringLiteral("AnnuityTab"));
    schedule_ = new AnnuitySchedulePage(context, tabAnn_->widget(kSchedulePage));
    savings_ = new SavingsPage(context, *schedule_, tabAnn_->widget(kSavingsPage));
    distributions_ = new DistributionsPage(context, *schedule_, tabAnn_->widget(kDistributionsPage));

    context.buttons.Register(13, [this] { savings_->CalcSavings(); });
    context.buttons.Register(16, [this] { distributions_->CalcDistributions(); });

    connect(savings_, &SavingsPage::FutureValueChanged, distributions_, &DistributionsPage::OfferPresentValue);
    connect(savings_, &SavingsPage::RateChanged, distributions_, &DistributionsPage::SetRate);
}

void AnnuityTab::Load()
{
    savings_->LoadDefaults();
    distributions_->LoadDefaults();
}
