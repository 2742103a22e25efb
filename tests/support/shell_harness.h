#pragma once

#include "settings/settings_store.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/print_request.h"
#include "shell/shell_context.h"
#include "support/fake_desktop_services.h"

#include <QList>
#include <QMap>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class SheetView;

// The shell a calculator tab lives in, without the main window: the real
// tab strips, menus and shared buttons in a 960 x 680 window, a scripted
// desktop, settings in a temporary folder, and a decimal-places command
// that sets sFormat and calls onDecimalPlaces as the main window's signal
// would. Build the calculator on `tabs` and `context` after constructing.
class ShellHarness {
public:
    ShellHarness()
    {
        window = std::make_unique<QWidget>();
        window->resize(960, 680);
        tabs = MainTabs::Build(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QMenuBar(window.get());
        layout->setMenuBar(bar);
        layout->addWidget(tabs.tabMain);
        menus = MainMenus::Build(bar, window.get());
        buttons = new ButtonDispatch(window.get());
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.conf")));
        context = std::make_unique<ShellContext>(ShellContext{*settings, services, dir.filePath(QStringLiteral("data")),
                                                             *buttons, menus});
        context->setDecimalPlaces = [this](int places) {
            static const std::array<QString, 3> formats{QStringLiteral("##,##0"), QStringLiteral("##,##0.0"),
                                                        QStringLiteral("##,##0.00")};
            if (places < 0 || places > 2)
                return;
            sFormat = formats[size_t(places)];
            if (onDecimalPlaces)
                onDecimalPlaces(sFormat);
        };
        context->sFormat = [this] { return sFormat; };
        context->showLinksWindow = [this] { ++linksShown; };
        context->printSheet = [this](const PrintRequest& request) {
            activeSheet = request.code;
            printRequests.append(request);
        };
        context->registerSheet = [this](int index, SheetView* view) { sheets[index] = view; };
        context->activeSheet = [this] { return activeSheet; };
        context->setActiveSheet = [this](int code) { activeSheet = code; };
        context->inflationFilePath = [this] { return inflationFile; };
        context->setInflationFile = [this](const QString& path) { inflationFile = path; };
        context->setReportFileName = [this](const QString& name) { reportFileName = name; };
    }

    // The widgets go first: pages may still use the context while they close.
    ~ShellHarness() { window.reset(); }
    ShellHarness(const ShellHarness&) = delete;
    ShellHarness& operator=(const ShellHarness&) = delete;

    QTemporaryDir dir;
    FakeDesktopServices services;
    std::unique_ptr<QWidget> window;  // owns the tabs, menus, buttons and whatever a tab builds on them
    MainTabs tabs;
    MainMenus menus;
    ButtonDispatch* buttons = nullptr;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<ShellContext> context;

    QString sFormat = QStringLiteral("##,##0.00");
    std::function<void(const QString&)> onDecimalPlaces;  // the tab's reaction to the Decimal menu
    QMap<int, SheetView*> sheets;                          // F1Book(index) as registered
    int activeSheet = 0;
    int linksShown = 0;
    QList<PrintRequest> printRequests;  // print commands, as the shell would take them
    QString inflationFile;   // as the shell would remember it
    QString reportFileName;  // as the caption would show it
};
