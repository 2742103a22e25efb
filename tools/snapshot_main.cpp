// Renders the main window with every tab and inner page in front, one PNG
// per page, and its side windows, so that layouts can be looked at without
// a desktop:
//   QT_QPA_PLATFORM=offscreen quillmark_snapshot <folder> [--examples]
#include "annuity/annuity_chart_window.h"
#include "app/data_folder.h"
#include "app/main_window.h"
#include "common/chart/chart_view.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_chart_window.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/cross_case_chart_window.h"
#include "investment/investment_tab.h"
#include "investment/report_grid_panel.h"
#include "investment/report_zoom_window.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"
#include "loan/loan_chart_window.h"
#include "common/services/qt_desktop_services.h"
#include "settings/settings_store.h"
#include "snapshot_side_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

QString Slug(const QString& caption)
{
    QString slug = caption.trimmed().toLower();
    slug.remove(QLatin1Char('&'));
    slug.replace(QLatin1Char(' '), QLatin1Char('-'));
    return slug;
}

// The tab strip nested in a page of strip (the nearest one inside it), if any.
QTabWidget* InnerStrip(QWidget* page, const QTabWidget* strip)
{
    for (QTabWidget* inner : page->findChildren<QTabWidget*>()) {
        QObject* up = inner->parent();
        while (up && !qobject_cast<QTabWidget*>(up))
            up = up->parent();
        if (up == strip)
            return inner;
    }
    return nullptr;
}

// Two assets on the depreciation summary worksheet, added through the item
// dialog as the user does (the dialog is shot before its second OK), and the
// zoom window over them.
void ShootDepreciationSummary(MainWindow& window, const QString& folder)
{
    const std::pair<const char*, const char*> items[] = {{"cmdDpr(1)", "Computers"}, {"cmdDpr(4)", "Delivery van"}};
    const char* starts[] = {"2002", "2001"};
    for (int i = 0; i < 2; ++i) {
        window.Tabs().tabMain->setCurrentIndex(MainTabs::Depreciation);
        window.Tabs().tabDpr2->setCurrentIndex(i == 0 ? 1 : 0);
        auto* add = window.findChild<QPushButton*>(QString::fromLatin1(items[i].first));
        if (!add)
            return;
        add->click();
        QApplication::processEvents();
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("frmDeprAdd"));
        if (!dialog)
            return;
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QString::fromLatin1(items[i].second));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtStart"))->setText(QString::fromLatin1(starts[i]));
        if (i == 1)
            dialog->grab().save(folder + QStringLiteral("/depreciation-item-dialog.png"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (auto* zoom = window.findChild<QPushButton*>(QStringLiteral("cmdZoom(1)"))) {
        zoom->click();
        QApplication::processEvents();
        if (auto* zoomWindow = window.findChild<QWidget*>(QStringLiteral("frmZoomDepr"))) {
            zoomWindow->resize(760, 300);
            QApplication::processEvents();
            zoomWindow->grab().save(folder + QStringLiteral("/depreciation-zoom-window.png"));
            zoomWindow->hide();
        }
    }
}

void Shoot(QWidget& window, QTabWidget* strip, const QString& prefix, const QString& folder, int& count)
{
    for (int i = 0; i < strip->count(); ++i) {
        if (!strip->isTabVisible(i))
            continue;
        strip->setCurrentIndex(i);
        const QString name = prefix.isEmpty() ? Slug(strip->tabText(i)) : prefix + QLatin1Char('-') + Slug(strip->tabText(i));
        if (QTabWidget* inner = InnerStrip(strip->widget(i), strip)) {
            Shoot(window, inner, name, folder, count);
            continue;
        }
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (window.grab().save(path))
            ++count;
        else
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    strip->setCurrentIndex(0);
}

// Chooses the entry whose text is text in the list named name, as a click does.
void Choose(MainWindow& window, const char* name, const QString& text)
{
    if (auto* list = window.findChild<QComboBox*>(QString::fromLatin1(name))) {
        const int index = list->findText(text);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
}

// The typical requests: a 200,000 loan at 7.5 % over 30 years, a 100,000
// balloon loan at 6 % over 5 years with 50,000 at the end, 100 dollars of
// 1990 in dollars of the last year of the inflation table, and a payout and
// a savings plan, so the pages show figures rather than empty sheets; three
// investment cases; the worksheet template without its unticked lines.
void FillExamples(MainWindow& window)
{
    const std::pair<const char*, const char*> fields[] = {
        {"txtP", "200,000"}, {"txtI", "7.5"}, {"txtN", "30"},                          // regular loan
        {"txtP2", "100,000.00"}, {"txtI2", "6"}, {"txtN2", "5"}, {"txtB", "50,000.00"},  // balloon loan
        {"txtYear1", "100"},                                                              // inflation
    };
    for (auto [name, text] : fields)
        if (auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
            field->setText(QString::fromLatin1(text));
    window.DispatchButton(8);
    window.DispatchButton(18);
    Choose(window, "cmboYear1", QStringLiteral("1990"));
    window.DispatchButton(10);

    // 250,000 paid out at 1,500 a month, and savings of 300 a month on top
    // of 5,000 for 25 years, both at 6 %; the schedule shows the savings.
    const std::pair<const char*, const char*> annuity[] = {
        {"txtPV_d", "250,000.00"}, {"txtEachDep_d", "1,500.00"}, {"txtInstRate_d", "6"},
        {"txtPV", "5,000.00"},     {"txtEachDep", "300.00"},     {"txtInstRate", "6"}, {"txtNumYears", "25"}};
    for (auto [name, text] : annuity)
        if (auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
            field->setText(QString::fromLatin1(text));
    window.DispatchButton(16);
    window.DispatchButton(13);

    // Three investment cases in the summary report, one of them dated.
    auto* investment = window.findChild<InvestmentTab*>(QStringLiteral("InvestmentTab"));
    if (!investment)
        return;
    CashFlowEntryPage& entry = investment->Entry();
    Sheet& sheet = entry.EntrySheet();
    auto* rate = window.findChild<QLineEdit*>(QStringLiteral("txtDiscRate"));
    auto* reinvest = window.findChild<QLineEdit*>(QStringLiteral("txtReinvRate"));
    auto* period = window.findChild<QComboBox*>(QStringLiteral("cmboPeriod"));
    const std::vector<std::vector<double>> sets{{-1000, 500, 500, 500}, {-1000, 300, 400, 500},
                                                {-2500, 800, 900, 1000, 1100}};
    for (size_t i = 0; i < sets.size(); ++i) {
        for (size_t k = 0; k < sets[i].size(); ++k) {
            sheet.SetNumber(int(k) + 1, 1, sets[i][k]);
            sheet.SetText(int(k) + 1, 2, QStringLiteral("%1/1/%2").arg(k % 2 ? 7 : 1).arg(2002 + k));
        }
        period->setCurrentIndex(i == 2 ? int(InvestmentPeriod::NonPeriodic) : 0);
        rate->setText(QStringLiteral("10"));
        reinvest->setText(QStringLiteral("8"));
        entry.TakeRows(1, int(sets[i].size()));
        window.DispatchButton(2);
    }

    // The worksheet template with its unticked lines hidden.
    if (auto* hide = window.findChild<QCheckBox*>(QStringLiteral("Check1(2)")))
        hide->click();

    // The import page filled in for a workbook of row-wise flows.
    const std::pair<const char*, const char*> importFields[] = {{"txt(0)", "/home/user/Projects 2024.xlsx"},
                                                                {"txt(4)", "B3:F3"}, {"txt(5)", "8"}};
    for (auto [name, text] : importFields)
        if (auto* field = window.findChild<QLineEdit*>(QString::fromLatin1(name)))
            field->setText(QString::fromLatin1(text));
    if (auto* titles = window.findChild<QRadioButton*>(QStringLiteral("Option1(7)")))
        titles->click();
}

// The investment side windows: the zoomed report and both chart windows.
// The annuity chart window with the savings and then the distributions
// charts, both pages of each.
void ShootAnnuityCharts(MainWindow& window, const std::function<void(QWidget*, const QString&)>& shoot)
{
    for (auto [button, name] : {std::pair{12, "savings"}, std::pair{15, "distributions"}}) {
        window.DispatchButton(button);
        auto* chart = window.findChild<AnnuityChartWindow*>();
        if (!chart)
            return;
        for (int tab = 0; tab < 2; ++tab) {
            chart->findChild<QTabWidget*>(QStringLiteral("tabMain"))->setCurrentIndex(tab);
            shoot(chart, QStringLiteral("annuity-chart-%1-%2").arg(QLatin1String(name)).arg(tab + 1));
        }
        chart->close();
    }
}

// The loan chart window's three charts for the example loan, then the
// per-payment chart of the longest loan (6,000 payments), as bars and as lines.
void ShootLoanCharts(MainWindow& window, const std::function<void(QWidget*, const QString&)>& shoot)
{
    window.DispatchButton(7);
    auto* chart = window.findChild<LoanChartWindow*>();
    if (!chart)
        return;
    auto* tabs = chart->findChild<QTabWidget*>(QStringLiteral("tabMain"));
    for (int tab = 0; tab < 3; ++tab) {
        tabs->setCurrentIndex(tab);
        shoot(chart, QStringLiteral("loan-chart-%1").arg(tab + 1));
    }
    chart->close();
    auto* years = window.findChild<QLineEdit*>(QStringLiteral("txtN"));
    const QString kept = years->text();
    years->setText(QStringLiteral("500"));
    window.DispatchButton(8);
    window.DispatchButton(7);
    tabs->setCurrentIndex(1);
    shoot(chart, QStringLiteral("loan-chart-6000-payments"));
    const auto type = [chart](int index) {
        return chart->findChild<QRadioButton*>(QStringLiteral("optChart3(%1)").arg(index));
    };
    type(1)->click();  // as lines
    shoot(chart, QStringLiteral("loan-chart-6000-payments-line"));
    type(0)->click();
    chart->close();
    years->setText(kept);
    window.DispatchButton(8);
}

void ShootSideWindows(MainWindow& window, const QString& folder, int& count)
{
    auto shoot = [&](QWidget* side, const QString& name) {
        if (!side)
            return;
        // Charts lay themselves out over a few turns of the event loop.
        for (int turn = 0; turn < 3; ++turn)
            QApplication::processEvents();
        if (side->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            ++count;
    };
    ShootAnnuityCharts(window, shoot);
    ShootLoanCharts(window, shoot);
    auto* investment = window.findChild<InvestmentTab*>(QStringLiteral("InvestmentTab"));
    if (!investment)
        return;
    investment->Report().ZoomReport();
    shoot(investment->Report().Zoom(), QStringLiteral("investment-summary-zoom"));
    investment->Report().Zoom()->close();
    window.DispatchButton(0);
    if (CashFlowChartWindow* chart = investment->CashFlowChart()) {
        auto* tabs = chart->findChild<QTabWidget*>(QStringLiteral("tabChart"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            shoot(chart, QStringLiteral("investment-dcfror-%1").arg(tab + 1));
        }
        chart->close();
    }
    investment->ShowCrossCaseChart(investment->Report().Panel().Grid(), ReportRow::Npv);
    if (CrossCaseChartWindow* chart = investment->CrossCaseChart()) {
        for (int tab = 0; tab < 2; ++tab) {
            chart->findChild<QTabWidget*>(QStringLiteral("tabChart"))->setCurrentIndex(tab);
            shoot(chart, QStringLiteral("investment-cross-case-%1").arg(tab + 1));
        }
        chart->close();
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quillmark_snapshot <folder> [--examples]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    // A first run in a scratch home: the user's own settings stay untouched.
    QTemporaryDir scratch;
    SettingsStore settings(scratch.filePath(QStringLiteral("settings.conf")));
    const QString dataFolder = InitDataFolder(settings, scratch.filePath(QStringLiteral("data")));
    CopyMissingDataFiles(ShippedDataFolder(QCoreApplication::applicationDirPath()), dataFolder);

    QtDesktopServices services;
    MainWindow window(settings, services, dataFolder);
    window.LoadMainWindow();
    window.show();
    QApplication::processEvents();
    if (argc > 2 && QByteArray(argv[2]) == "--examples") {
        FillExamples(window);
        ShootDepreciationSummary(window, folder);
    }

    int count = 0;
    Shoot(window, window.Tabs().tabMain, QString(), folder, count);
    if (argc > 2 && QByteArray(argv[2]) == "--examples")
        ShootSideWindows(window, folder, count);
    QApplication::processEvents();
    window.grab().save(folder + QStringLiteral("/main-window.png"));
    count += ShootSideWindows(window, settings, services, folder);
    std::printf("%d pages written to %s\n", count + 1, qPrintable(folder));
    return 0;
}
