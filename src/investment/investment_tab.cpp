#include "investment/investment_tab.h"

#include "investment/cash_flow_entry_page.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/shell_context.h"
#include "shell/shell_tools.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 4> kPageTips{"Investment cash flow entry", "Portfolios summary table",
                                               "Generate Excel cash flow worksheet template",
                                               "Import cash flow data from Excel workbook"};

}  // namespace

InvestmentTab::InvestmentTab(const MainTabs& tabs, ShellContext& context, QWidget* parent)
    : QObject(parent), context_(context), tabInvst_(tabs.tabInvst)
{
    setObjectName(QStringLiteral("InvestmentTab"));
    entry_ = new CashFlowEntryPage(context, tabs.tabInvst->widget(0), tabs.tabInvstOut);
    for (int index = 0; index < 4; ++index) {
        if (context.registerSheet)
            context.registerSheet(index, entry_->SheetViewAt(index));
    }

    connect(context.menus.mnuFileNew, &QAction::triggered, entry_, [this] { entry_->ClearAll(); });
    context.menus.mnuFileNew->setEnabled(true);

    connect(tabInvst_, &QTabWidget::currentChanged, this, [this] { UpdateStatusTip(); });
    UpdateStatusTip();

    // The product's web address under the investment pages; a click opens it.
    QWidget* investmentPage = tabs.tabMain->widget(MainTabs::Investment);
    webLabel_ = new QLabel(investmentPage);
    webLabel_->setObjectName(QStringLiteral("lbFix(16)"));
    const QString host = QUrl(ProductWebAddress()).host();
    webLabel_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(ProductWebAddress().toHtmlEscaped(), host));
    webLabel_->setTextInteractionFlags(Qt::NoTextInteraction);
    webLabel_->setCursor(Qt::PointingHandCursor);
    webLabel_->setStatusTip(QStringLiteral("Visit %1 for news of new versions").arg(host));
    webLabel_->setToolTip(ProductWebAddress());
    webLabel_->setAccessibleName(host);
    webLabel_->installEventFilter(this);
    if (auto* layout = qobject_cast<QVBoxLayout*>(investmentPage->layout()))
        layout->addWidget(webLabel_, 0, Qt::AlignRight);
}

void InvestmentTab::Load()
{
    entry_->Load();
}

void InvestmentTab::OnDecimalPlacesChanged(const QString& sFormat)
{
    entry_->ApplyDisplayFormat(sFormat);
}

void InvestmentTab::UpdateStatusTip()
{
    const int page = std::clamp(tabInvst_->currentIndex(), 0, int(kPageTips.size()) - 1);
    tabInvst_->setStatusTip(QString::fromLatin1(kPageTips[size_t(page)]));
}

bool InvestmentTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == webLabel_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenProductWebPage(context_.services);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
