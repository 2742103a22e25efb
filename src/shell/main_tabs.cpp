/*
 * Builds the main window's nest of tab strips: a five-page tabMain and, on chosen pages, further
 * strips whose pages are empty widgets with a vertical layout. MakeTabStrip makes one strip with a
 * page per caption. NestTabStrip puts such a strip into an existing page's layout, so each inner
 * strip is the only content of its page. Build reaches pages through the Tab enum and fixed
 * indices, so the order of the captions decides which page each inner strip lands on.
 */
#include "shell/main_tabs.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Every page gets a QVBoxLayout with 6-pixel margins, so NestTabStrip and the calculators can add
// content through page->layout().
QWidget* MakePage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    return page;
}

// Puts a tab strip into page as its main content.
QTabWidget* NestTabStrip(QWidget* page, const QString& objectName, const QStringList& captions)
{
    // page must be one made by MakePage: a page without a layout would give a null layout() here.
    QTabWidget* strip = MakeTabStrip(objectName, captions, page);
    page->layout()->addWidget(strip);
    return strip;
}

}  // namespace

// Pages are added in caption order, so tab index k holds captions[k]. An empty list gives a strip
// with no pages.
QTabWidget* MakeTabStrip(const QString& objectName, const QStringList& captions, QWidget* parent)
{
    auto* strip = new QTabWidget(parent);
    strip->setObjectName(objectName);
    for (const QString& caption : captions)
        strip->addTab(MakePage(strip), caption);
    return strip;
}

MainTabs MainTabs::Build(QWidget* parent)
{
    MainTabs tabs;
    tabs.tabMain = MakeTabStrip(QStringLiteral("tabMain"),
                                {QStringLiteral("&Investment"), QStringLiteral("&Depreciation"),
                                 QStringLiteral("&Loan"), QStringLiteral("&Inflation"), QStringLiteral("&Annuity")},
                                parent);

    // tabInvstOut lands on tabInvst's Entry Form page (index 0), two levels below tabMain.
    tabs.tabInvst = NestTabStrip(tabs.tabMain->widget(Investment), QStringLiteral("tabInvst"),
                                 {QStringLiteral("&Entry Form"), QStringLiteral("&Summary Report"),
                                  QStringLiteral("Worksheet &Template"), QStringLiteral("Worksheets &Import")});
    tabs.tabInvstOut = NestTabStrip(tabs.tabInvst->widget(0), QStringLiteral("tabInvstOut"),
                                    {QStringLiteral("General"), QStringLiteral("Advanced"),
                                     QStringLiteral("Reinvestment")});

    // tabByClass sits on tabDpr2's page 1, the MACRS page.
    tabs.tabDpr2 = NestTabStrip(tabs.tabMain->widget(Depreciation), QStringLiteral("tabDpr2"),
                                {QStringLiteral("&General"), QStringLiteral("&MACRS"), QStringLiteral("&Summary")});
    tabs.tabByClass = NestTabStrip(tabs.tabDpr2->widget(1), QStringLiteral("tabByClass"),
                                   {QStringLiteral("By Class"), QStringLiteral("By Depr Method")});

    // Each of tabLoan0's three pages gets its own strip: Regular (0) holds tabLoan, Balloon (1)
    // tabBalloon, and APR (2) tabAPR.
    tabs.tabLoan0 = NestTabStrip(tabs.tabMain->widget(Loan), QStringLiteral("tabLoan0"),
                                 {QStringLiteral("Regular"), QStringLiteral("Balloon"), QStringLiteral("APR")});
    tabs.tabLoan = NestTabStrip(tabs.tabLoan0->widget(0), QStringLiteral("tabLoan"),
                                {QStringLiteral("&Entry Form"), QStringLiteral("&Amortization Table"),
                                 QStringLiteral("Fixed &Term"), QStringLiteral("Fixed &Loan"),
                                 QStringLiteral("Fixed &Rate")});
    tabs.tabBalloon = NestTabStrip(tabs.tabLoan0->widget(1), QStringLiteral("tabBalloon"),
                                   {QStringLiteral("Balloon Payment"), QStringLiteral("Payment Schedule")});
    tabs.tabAPR = NestTabStrip(tabs.tabLoan0->widget(2), QStringLiteral("tabAPR"),
                               {QStringLiteral("&Entry Form "), QStringLiteral("&Payment Schedule"),
                                QStringLiteral("&Summary")});

    // The Inflation page gets no inner strip; its bare page is kept so that calculator can fill it
    // directly.
    tabs.inflationPage = tabs.tabMain->widget(Inflation);

    tabs.tabAnn = NestTabStrip(tabs.tabMain->widget(Annuity), QStringLiteral("tabAnn"),
                               {QStringLiteral("&Savings"), QStringLiteral("&Distributions"),
                                QStringLiteral("S&chedule")});
    return tabs;
}
