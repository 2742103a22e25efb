/*
 * Builds the shell around the calculator tabs. The constructor makes the tabs, menus, button
 * dispatch and edit commands. It fills a ShellContext whose callbacks lead back into this window,
 * builds each calculator with that context, and wires the menus and tab changes. LoadMainWindow
 * must then restore what the settings store holds, and ExitProgram writes it back before emitting
 * QuitRequested. activeSheet_ records which sheet Copy and printing target. sFormat_ reaches the
 * calculators through DecimalPlacesChanged.
 */
#include "app/main_window.h"

#include "app/page_shortcuts.h"
#include "annuity/annuity_tab.h"
#include "common/services/app_title.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet_view.h"
#include "depreciation/depreciation_tab.h"
#include "inflation/inflation_page.h"
#include "investment/investment_tab.h"
#include "links/links_window.h"
#include "loan/loan_tab.h"
#include "printing/print_setup_window.h"
#include "settings/settings_store.h"
#include "settings/window_geometry.h"
#include "shell/active_sheet.h"
#include "shell/key_filter.h"
#include "shell/print_request.h"
#include "shell/shell_tools.h"
#include "shell/status_tips.h"
#include "shell/unsaved_changes.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// Settings value of the visible-flag of tabs 1..4.
constexpr std::array<const char16_t*, 5> kTabFlagNames{nullptr, u"DEPR", u"LOAN", u"INFLATION", u"ANNUITY"};

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, DesktopServices& services, QString dataFolder, QWidget* parent)
    : QMainWindow(parent), settings_(settings), services_(services), dataFolder_(std::move(dataFolder))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle());
    resize(960, 680);

    tabs_ = MainTabs::Build(this);
    setCentralWidget(tabs_.tabMain);
    menus_ = MainMenus::Build(menuBar(), this);
    buttons_ = new ButtonDispatch(this);
    // These lambdas read activeSheet_ and the current tab each time they are called, so the edit
    // commands see the values of that moment, not a copy taken here.
    edit_ = new EditCommands(menus_, services_, [this] { return activeSheet_; },
                             [this] { return tabs_.tabMain->currentIndex(); }, this);
    // Every callback is set on this context before BuildCalculators runs, so a calculator can call
    // any of them while it builds.
    context_.reset(new ShellContext{settings_, services_, dataFolder_, *buttons_, menus_});
    context_->setDecimalPlaces = [this](int places) { SetDecimalPlaces(places); };
    context_->sFormat = [this] { return sFormat_; };
    context_->registerSheet = [this](int index, SheetView* view) { RegisterSheet(index, view); };
    context_->registerHistory = [this](QUndoStack* history, QWidget* owner) { edit_->RegisterHistory(history, owner); };
    context_->activeSheet = [this] { return activeSheet_; };
    context_->setActiveSheet = [this](int code) { activeSheet_ = code; };
    context_->inflationFilePath = [this] { return currentInfFilePath_; };
    context_->setInflationFile = [this](const QString& path) { SetCurrentInfFile(path); };
    context_->setReportFileName = [this](const QString& name) { SetCurrentCFFileName(name); };
    context_->showLinksWindow = [this] { ShowLinksWindow(); };
    context_->printSheet = [this](const PrintRequest& request) { ShowPrintSetup(request); };
    // Made before the calculators are built, because registerPrintable dereferences printing_ as
    // soon as a calculator registers a view.
    printing_ = std::make_unique<PrintCommands>(tabs_.tabMain);
    context_->registerPrintable = [this](QTableView* view, std::function<PrintRequest()> request) {
        printing_->Register(view, std::move(request));
    };
    context_->addExitCheck = [this](std::function<bool()> mayEnd) { exitChecks_.push_back(std::move(mayEnd)); };
    // This runs after the last context callback is set; moving it earlier would hand calculators a
    // context with empty std::function members.
    BuildCalculators();

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // Tips and key filters of the controls the calculators left without.
    ApplyStatusTips(this);
    ApplyKeyFilters(this, services_);
    new StatusTipKeeper(this, statusBar());
    AddPageShortcuts(this, tabs_);

    // Buttons 1, 6, 11, 14 and 17 all run the same calculator command. Button 3 ends the program
    // without writing the settings.
    for (int index : {1, 6, 11, 14, 17})
        buttons_->Register(index, [this] { RunCalculator(services_); });
    buttons_->Register(3, [this] { SwitchOff(); });

    connect(tabs_.tabMain, &QTabWidget::currentChanged, this, [this] { OnMainTabChange(); });
    connect(tabs_.tabInvst, &QTabWidget::currentChanged, this, [this] { OnInvestmentPageChange(); });

    connect(menus_.mnuFileExit, &QAction::triggered, this, [this] { ExitProgram(); });
    connect(menus_.mnuFilePrint, &QAction::triggered, this, [this] { PrintActiveSheet(false); });
    connect(menus_.mnuFilePreview, &QAction::triggered, this, [this] { PrintActiveSheet(true); });
    // The connection is kept so the destructor can cut it before closing pages moves the focus.
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { printing_->FocusChanged(now); });
    const std::array<QAction*, 5> viewItems{nullptr, menus_.mnuViewDepr, menus_.mnuViewLoan, menus_.mnuViewInf,
                                            menus_.mnuViewAnnu};
    // viewItems[0] is null because the Investment tab has no View item, so the loop starts at tab
    // 1.
    for (int tab = 1; tab <= 4; ++tab)
        connect(viewItems[size_t(tab)], &QAction::triggered, this, [this, tab](bool checked) { ToggleTab(tab, checked); });
    for (int i = 0; i < 3; ++i)
        connect(menus_.mnuDecimal[size_t(i)], &QAction::triggered, this, [this, i] {
            // "##,##0.00" shows two places.
            const qsizetype point = sFormat_.indexOf(u'.');
            // Counts the characters after the point. For "##,##0.0" the point is at index 6 and
            // the size is 8, so 8 - 6 - 1 = 1. A format without a point gives 0.
            const int before = point < 0 ? 0 : int(sFormat_.size() - point - 1);
            // Choosing the count already in use just applies it again. A real change goes through
            // RecordSetting with the old count, the new count and the setter.
            if (before == i)
                SetDecimalPlaces(i);
            else
                edit_->RecordSetting(QStringLiteral("Decimal Places"), before, i,
                                     [this](int places) { SetDecimalPlaces(places); });
        });
    connect(menus_.mnuHelpContents, &QAction::triggered, this, [this] { OpenHelpContents(services_, dataFolder_); });
    connect(menus_.mnuHelpDisclaimer, &QAction::triggered, this, [this] { OpenDisclaimer(services_, dataFolder_); });
    connect(menus_.mnuHelpWeb, &QAction::triggered, this, [this] { OpenProductWebPage(services_); });
    connect(menus_.mnuHelpLinks, &QAction::triggered, this, [this] { ShowLinksWindow(); });
}

MainWindow::~MainWindow()
{
    // Closing pages moves the focus; nothing is left to remember it for.
    disconnect(focusWatch_);
    // Still open at the end: closed without its unload, so its place is not kept.
    delete links_;
    // Pages and calculators use the context while they close.
    delete investment_;
    delete depreciation_;
    delete loan_;
    delete annuity_;
    // Takes the tab widget out and deletes it here, together with inflation_, a child of its page.
    // This happens while context_ and printing_ still exist, instead of leaving it to the base
    // class's deletion of children after the members are gone.
    delete takeCentralWidget();
}

// Creates the calculators in tab order. Only investment, depreciation and loan follow
// DecimalPlacesChanged; the inflation page updates the caption when its document changes.
void MainWindow::BuildCalculators()
{
    investment_ = new InvestmentTab(tabs_, *context_, this);
    connect(this, &MainWindow::DecimalPlacesChanged, investment_, &InvestmentTab::OnDecimalPlacesChanged);
    depreciation_ = new DepreciationTab(tabs_, *context_, this);
    connect(this, &MainWindow::DecimalPlacesChanged, depreciation_, &DepreciationTab::OnDecimalPlacesChanged);
    loan_ = new LoanTab(tabs_, *context_, this);
    connect(this, &MainWindow::DecimalPlacesChanged, loan_, &LoanTab::OnDecimalPlacesChanged);
    // The inflation table keeps its own rate format whatever the decimal places.
    inflation_ = new InflationPage(*context_, tabs_.inflationPage);
    connect(inflation_, &InflationPage::DocumentChanged, this, [this] { UpdateCaption(); });
    annuity_ = new AnnuityTab(tabs_, *context_, this);
}

// Hands the sheet to the edit commands and gives it the context menu built for the same index.
void MainWindow::RegisterSheet(int index, SheetView* view)
{
    edit_->RegisterSheet(index, view);
    view->SetContextMenu(menus_.SheetMenu(index));
}

// Returns null for tab 0 and for any index outside 1..4, so callers pass only the four hideable
// tabs.
QAction* MainWindow::ViewItem(int tab) const
{
    switch (tab) {
    case MainTabs::Depreciation: return menus_.mnuViewDepr;
    case MainTabs::Loan: return menus_.mnuViewLoan;
    case MainTabs::Inflation: return menus_.mnuViewInf;
    case MainTabs::Annuity: return menus_.mnuViewAnnu;
    default: return nullptr;
    }
}

void MainWindow::LoadMainWindow()
{
    investment_->Load();
    RestoreWindowPosition(*this, settings_, SettingsStore::Root);

    // Shown tabs: an empty value shows the tab.
    for (int tab = 1; tab <= 4; ++tab) {
        // Example: a stored "0" hides the tab; a missing or empty value shows it.
        const QString text = settings_.GetRegValue(SettingsStore::Root, QStringView(kTabFlagNames[size_t(tab)]));
        const bool shown = text.isEmpty() || TextToInt(text) != 0;
        tabShown_[size_t(tab)] = shown;
        tabs_.tabMain->setTabVisible(tab, shown);
        ViewItem(tab)->setChecked(shown);
    }

    // Selected tab: an index the tab strip cannot show leaves the first tab.
    const int tab = TextToInt(settings_.GetRegValue(SettingsStore::Root, u"TAB"));
    // Rejects an index that is negative, past the end or on a hidden tab. In that case the tab
    // selected at construction stays.
    if (tab >= 0 && tab < tabs_.tabMain->count() && tabs_.tabMain->isTabVisible(tab))
        tabs_.tabMain->setCurrentIndex(tab);

    // Until the first tab change these stay hidden whatever tab came back.
    menus_.mnuEdit->menuAction()->setVisible(false);
    menus_.mnuFileNew->setVisible(false);
    menus_.mnuSpace01->setVisible(false);
    menus_.mnuChart->setVisible(false);
    menus_.mnuSpace21->setVisible(false);

    // The MACRS page is restored, never the summary page (2).
    const QString macrsTab = settings_.GetRegValue(SettingsStore::Root, u"MACRStab");
    // Example: a stored "1" restores page 1, while "2" or an empty value gives page 0. The range
    // check below ignores any index the strip does not have.
    const int macrsPage = (macrsTab.isEmpty() || macrsTab == QLatin1String("2")) ? 0 : TextToInt(macrsTab);
    if (macrsPage >= 0 && macrsPage < tabs_.tabDpr2->count())
        tabs_.tabDpr2->setCurrentIndex(macrsPage);

    const QString infFile = settings_.GetRegValue(SettingsStore::Root, u"INFLATION_FILE");
    // A stored path of zero or one character falls back to Default.inf in the data folder.
    SetCurrentInfFile(infFile.size() <= 1 ? dataFolder_ + QStringLiteral("/Default.inf") : infFile);
    inflation_->Load();

    loan_->LoadAprAnalysis();
    // Decimal places are not restored from the settings. Every start sets two places and emits
    // DecimalPlacesChanged to the connected calculators.
    SetDecimalPlaces(2);

    annuity_->Load();
    depreciation_->Load();
    loan_->Load();
    // Runs last, so the caption reflects the inflation document and the tab that were just loaded.
    UpdateCaption();
}

void MainWindow::SetCurrentInfFile(const QString& path)
{
    currentInfFilePath_ = path;
    UpdateCaption();
}

void MainWindow::SetCurrentCFFileName(const QString& name)
{
    currentCFFileName_ = name;
    UpdateCaption();
}

void MainWindow::OnMainTabChange()
{
    const int tab = tabs_.tabMain->currentIndex();
    switch (tab) {
    case MainTabs::Investment: {
        const bool entryForm = tabs_.tabInvst->currentIndex() == 0;
        // On the Investment tab, New, its separator, Cut and Paste show only on the entry form,
        // which is inner page 0. The Chart menu and its separator show on Investment and Loan.
        for (QAction* item : {menus_.mnuFileNew, menus_.mnuSpace01, menus_.mnuCut, menus_.mnuPaste})
            item->setVisible(entryForm);
        menus_.mnuChart->setVisible(true);
        menus_.mnuSpace21->setVisible(true);
        break;
    }
    case MainTabs::Loan:
        menus_.mnuChart->setVisible(true);
        menus_.mnuSpace21->setVisible(true);
        break;
    default:
        for (QAction* item : {menus_.mnuEdit->menuAction(), menus_.mnuFileNew, menus_.mnuSpace01, menus_.mnuChart,
                              menus_.mnuSpace21})
            item->setVisible(false);
        break;
    }

    UpdateCaption();

    // Inner pages with no case here, such as loan page 0 or Investment pages past 1, keep the code
    // the previous page set.
    switch (tab) {
    case MainTabs::Investment:
        if (tabs_.tabInvst->currentIndex() == 0)
            activeSheet_ = ActiveSheetCode::CashFlowEntry;
        else if (tabs_.tabInvst->currentIndex() == 1)
            activeSheet_ = ActiveSheetCode::SummaryReport;
        break;
    case MainTabs::Loan:
        switch (tabs_.tabLoan->currentIndex()) {
        case 1: activeSheet_ = ActiveSheetCode::LoanSchedule; break;
        case 2: activeSheet_ = ActiveSheetCode::FixedTerm; break;
        case 3: activeSheet_ = ActiveSheetCode::FixedLoan; break;
        case 4: activeSheet_ = ActiveSheetCode::FixedRate; break;
        default: break;
        }
        break;
    case MainTabs::Inflation: activeSheet_ = ActiveSheetCode::InflationTable; break;
    default: break;
    }
}

void MainWindow::UpdateCaption()
{
    const int tab = tabs_.tabMain->currentIndex();
    // inflation_ stays null until BuildCalculators creates it, and context calls can reach this
    // method before then.
    if (tab == MainTabs::Inflation && inflation_)
        setWindowTitle(AppTitle() + QStringLiteral(" [")
                       + DocumentCaption(inflation_->DocumentName(), inflation_->IsModified()) + QLatin1Char(']'));
    else if (tab == MainTabs::Investment && !currentCFFileName_.isEmpty())
        setWindowTitle(AppTitle() + QStringLiteral(" [") + currentCFFileName_ + QLatin1Char(']'));
    else
        setWindowTitle(AppTitle());
}

void MainWindow::OnInvestmentPageChange()
{
    // The report's file name shows only with the report in front.
    if (tabs_.tabMain->currentIndex() != MainTabs::Investment)
        return;
    // Example: the report file name shows on inner page 1 only when a name has been set. Every
    // other page gets the plain title.
    if (tabs_.tabInvst->currentIndex() == 1 && !currentCFFileName_.isEmpty())
        setWindowTitle(AppTitle() + QStringLiteral(" [") + currentCFFileName_ + QLatin1Char(']'));
    else
        setWindowTitle(AppTitle());
}

void MainWindow::ToggleTab(int tab, bool show)
{
    // The flag is what ExitProgram saves. Showing a tab also brings it to the front.
    tabShown_[size_t(tab)] = show;
    tabs_.tabMain->setTabVisible(tab, show);
    if (show)
        tabs_.tabMain->setCurrentIndex(tab);
}

bool MainWindow::TabShown(int tab) const
{
    // Indices outside the array give false. Tab 0 is never written, so it stays true.
    return tab >= 0 && tab < int(tabShown_.size()) && tabShown_[size_t(tab)];
}

// Ignores indices outside 0..2. Otherwise exactly one Decimal item is checked, and, for example,
// index 1 gives "##,##0.0". The signal is emitted even when the format is unchanged.
void MainWindow::SetDecimalPlaces(int index)
{
    if (index < 0 || index > 2)
        return;
    for (int i = 0; i < 3; ++i)
        menus_.mnuDecimal[size_t(i)]->setChecked(i == index);
    static const std::array<QString, 3> formats{QStringLiteral("##,##0"), QStringLiteral("##,##0.0"),
                                                QStringLiteral("##,##0.00")};
    sFormat_ = formats[size_t(index)];
    emit DecimalPlacesChanged(sFormat_);
}

QString MainWindow::StatusTip() const
{
    return statusBar()->currentMessage();
}

bool MainWindow::MayEnd()
{
    // The links window is asked first. all_of stops at the first check that returns false, so
    // later calculators are not asked. With no checks registered, the result is true.
    if (links_ && !links_->MayClose())
        return false;
    return std::all_of(exitChecks_.begin(), exitChecks_.end(), [](const auto& mayEnd) { return mayEnd(); });
}

void MainWindow::ExitProgram()
{
    // ending_ stops a second run, for example a close event after the menu's Exit. Nothing is
    // written unless every check allowed the end.
    if (ending_ || !MayEnd())
        return;
    ending_ = true;
    SaveWindowPosition(*this, settings_, SettingsStore::Root);
    settings_.SetRegValue(SettingsStore::Root, u"TAB", IntText(tabs_.tabMain->currentIndex()));
    for (int tab : {MainTabs::Loan, MainTabs::Inflation, MainTabs::Depreciation, MainTabs::Annuity})
        settings_.SetRegValue(SettingsStore::Root, QStringView(kTabFlagNames[size_t(tab)]), FlagText(TabShown(tab)));
    settings_.SetRegValue(SettingsStore::Root, u"INFLATION_FILE", currentInfFilePath_);
    settings_.SetRegValue(SettingsStore::Root, u"MACRStab", IntText(tabs_.tabDpr2->currentIndex()));
    emit QuitRequested();
}

void MainWindow::SwitchOff()
{
    // Setting ending_ makes a later closeEvent accept at once, because ExitProgram then returns
    // before asking or saving.
    ending_ = true;
    emit QuitRequested();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window takes the same path as File Exit, so the close is accepted only once
    // ending_ is set.
    ExitProgram();
    if (ending_)
        event->accept();
    else
        event->ignore();  // the user kept an unsaved document open
}

void MainWindow::ShowLinksWindow()
{
    // With WA_DeleteOnClose, the QPointer becomes null when the window closes. The next call
    // builds and loads a new window, while an open one is only raised.
    if (!links_) {
        // A window of its own (no parent): its buttons share names with the shell's.
        links_ = new LinksWindow(settings_, services_, dataFolder_);
        links_->setAttribute(Qt::WA_DeleteOnClose);
        links_->Load();
    }
    links_->show();
    links_->raise();
    links_->activateWindow();
}

LinksWindow* MainWindow::Links() const
{
    return links_;
}

void MainWindow::PrintActiveSheet(bool preview)
{
    // The view comes from printing_, which follows the focus through FocusChanged. A page with no
    // registered view gives a request with a null view.
    const PrintRequest request = printing_->Request(printing_->ActiveView());
    if (!request.view) {
        services_.Message(QStringLiteral("This page has no sheet to print."), {}, DesktopServices::Icon::Information,
                          DesktopServices::Buttons::Ok);
        return;
    }
    ShowPrintSetup(request, preview);
}

void MainWindow::ShowPrintSetup(const PrintRequest& request, bool preview)
{
    // A print of a sheet without a code of its own leaves Copy's target alone.
    if (request.code != ActiveSheetCode::None)
        activeSheet_ = request.code;
    // exec blocks until the window closes, so the window outlives the timer's lambda that refers
    // to it.
    PrintSetupWindow window(request, settings_, services_, this);
    // The loan schedule without a range chosen yet waits for one, rather than opening with a message.
    if (preview)
        QTimer::singleShot(0, &window, [&window, code = request.code] {
            if (code != ActiveSheetCode::LoanSchedule || window.Area())
                window.PrintPreview();
        });
    window.exec();
}
