#pragma once

#include "shell/button_dispatch.h"
#include "shell/edit_commands.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/print_commands.h"
#include "shell/shell_context.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AnnuityTab;
class DepreciationTab;
class InflationPage;
class InvestmentTab;
class LinksWindow;
class LoanTab;
class DesktopServices;
class SettingsStore;
class SheetView;

// frmMain: wires the calculator tabs, the menus, the shared buttons and the
// status bar; restores what the last run left in the settings store and
// saves it at shut-down. The calculators own their pages.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(SettingsStore& settings, DesktopServices& services, QString dataFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load sequence: restores position, shown tabs, selected tab,
    // MACRS page and inflation table path, and sets the decimal places.
    void LoadMainWindow();

    // Shut-down: writes the shell's settings, then asks the program to end.
    void ExitProgram();
    // "OFF": ends the program without writing anything.
    void SwitchOff();

    // Runs whenever the selected main tab changes: menus, caption, ActiveSheet.
    void OnMainTabChange();
    // Runs whenever the Investment tab's inner page changes: the caption
    // names the report file on the "&Summary Report" page only.
    void OnInvestmentPageChange();

    // The Click of mnuDecimal(index): 0, 1 or 2 decimal places.
    void SetDecimalPlaces(int index);

    void DispatchButton(int index) { buttons_->DispatchButton(index); }

    // Makes sheet F1Book(index) known to the Edit menu and its context menu.
    void RegisterSheet(int index, SheetView* view);
    EditCommands& Edit() { return *edit_; }

    const MainTabs& Tabs() const { return tabs_; }
    // What the calculators receive from the shell.
    ShellContext& Context() { return *context_; }
    const MainMenus& Menus() const { return menus_; }
    ButtonDispatch& Buttons() { return *buttons_; }

    const QString& DataFolder() const { return dataFolder_; }
    QString SFormat() const { return sFormat_; }
    int ActiveSheet() const { return activeSheet_; }
    void SetActiveSheet(int code) { activeSheet_ = code; }

    QString CurrentInfFilePath() const { return currentInfFilePath_; }
    void SetCurrentInfFile(const QString& path);
    void SetCurrentCFFileName(const QString& name);

    // True while tab 1..4 (Depreciation, Loan, Inflation, Annuity) is shown.
    bool TabShown(int tab) const;
    // The status-bar tip now shown.
    QString StatusTip() const;

    // Help "My Financial Info Links...": the links window, created on first
    // use, modeless; null while it is closed.
    void ShowLinksWindow();
    LinksWindow* Links() const;
    // A print command of a calculator: ActiveSheet, then the print setup
    // window; with preview, the window shows the print preview first.
    void ShowPrintSetup(const PrintRequest& request, bool preview = false);
    // File "&Print..." (Ctrl+P) and "Print Pre&view...": the sheet or grid
    // of the page in front through the print setup window.
    void PrintActiveSheet(bool preview);
    const PrintCommands& Printing() const { return *printing_; }

signals:
    void QuitRequested();
    // sFormat changed; pages reformat their money cells.
    void DecimalPlacesChanged(const QString& sFormat);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks about every unsaved document; false when the program must go on.
    bool MayEnd();
    void ToggleTab(int tab, bool show);
    void UpdateCaption();
    void BuildCalculators();
    QAction* ViewItem(int tab) const;

    SettingsStore& settings_;
    DesktopServices& services_;
    QString dataFolder_;

    MainTabs tabs_;
    MainMenus menus_;
    ButtonDispatch* buttons_ = nullptr;
    EditCommands* edit_ = nullptr;
    std::unique_ptr<ShellContext> context_;
    std::unique_ptr<PrintCommands> printing_;
    QMetaObject::Connection focusWatch_;
    // The calculators; they hold the context, so they go before it.
    InvestmentTab* investment_ = nullptr;
    DepreciationTab* depreciation_ = nullptr;
    LoanTab* loan_ = nullptr;
    InflationPage* inflation_ = nullptr;  // a widget of the Inflation tab
    QPointer<LinksWindow> links_;
    AnnuityTab* annuity_ = nullptr;

    std::array<bool, 5> tabShown_{true, true, true, true, true};
    QString sFormat_ = QStringLiteral("##,##0.00");
    int activeSheet_ = 0;
    QString currentInfFilePath_;
    QString currentCFFileName_;
    bool ending_ = false;
    // Run before the program ends; each asks about a calculator's unsaved documents.
    std::vector<std::function<bool()>> exitChecks_;
};
