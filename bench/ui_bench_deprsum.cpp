// What the user waits for on the depreciation summary worksheet, at the
// largest size the program allows (999 assets over 50 years), measured on
// the real main window offscreen: the action plus the repaint that shows it.
//   - adding an asset: "Add to Summary" on the General page's largest
//     schedule, OK in the item dialog, the worksheet with the new row and
//     totals painted;
//   - opening the largest worksheet file in the zoom window and painting it;
//   - Zoom: copying the largest worksheet into the zoom window.
#include "ui_bench_frames.h"
#include "app/main_window.h"
#include "common/grid/grid_file.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "depreciation/depr_add_dialog.h"
#include "depreciation/depr_summary_page.h"
#include "depreciation/depr_worksheet.h"
#include "depreciation/depr_zoom_window.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A desktop that never blocks: questions are answered Yes, the open dialog
// gives openPath.
class QuietDesktop final : public DesktopServices {
public:
    QString openPath;
    Answer Message(const QString&, const QString&, Icon, Buttons buttons) override
    {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    QString OpenFileName(const FileDialog&) override { return openPath; }
    QString SaveFileName(const FileDialog&) override { return {}; }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    QString ClipboardText() const override { return {}; }
    void SetClipboardText(const QString&) override {}
    void SetClipboardImage(const QImage&, const QString&) override {}
    bool OpenUrl(const QUrl&) override { return true; }
    QString FindProgram(const QString&) const override { return {}; }
    bool StartProgram(const QString&, const QStringList&) override { return false; }
    void Beep() override {}
    void SetBusy(bool) override {}
};

// Counts the paints of a widget, so that a timed step that shows nothing
// is reported rather than timed.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The main window of a first run with the Depreciation tab in front and a
// worksheet of `items` assets, each depreciated over all 50 years.
class DeprSummaryBench {
public:
    explicit DeprSummaryBench(int items)
    {
        settings = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("settings.conf")));
        settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("50"));
        window = std::make_unique<MainWindow>(*settings, services, dir.filePath(QStringLiteral("data")));
        window->LoadMainWindow();
        window->Tabs().tabMain->setCurrentIndex(MainTabs::Depreciation);
        window->show();
        page = window->findChild<DeprSummaryPage*>(QStringLiteral("DeprSummaryPage"));

        // The General page's largest schedule: 50 years of straight line by
        // the day, 18,250 periods, added up into an amount for every year.
        window->findChild<QLabel*>(QStringLiteral("lbLife"))->setText(QStringLiteral("50"));
        for (auto [name, index] : {std::pair{"cboMethod", 2}, std::pair{"cboType", 2}}) {
            auto* list = window->findChild<QComboBox*>(QString::fromLatin1(name));
            list->setCurrentIndex(index);
            emit list->activated(index);
        }

        page->AdjustDeprFrame(2001, kDeprMaxYears);
        full = page->Grid()->Grid();
        FillWorksheet(full, items);
        page->Grid()->Grid() = full;
        Settle();
    }

    // The same worksheet of assets with 50 years each, totals included.
    static void FillWorksheet(GridModel& sheet, int items)
    {
        ClearDeprWorksheet(sheet);
        sheet.SetRows(items + 2);
        for (int r = 1; r <= items; ++r) {
            sheet.SetText(r, 0, QString::number(r));
            sheet.SetText(r, kDeprTitleColumn, QStringLiteral("Asset %1").arg(r));
            sheet.SetText(r, kDeprBasisColumn, QStringLiteral("22,500.00"));
            for (int c = kDeprFirstYearColumn; c < sheet.Cols(); ++c)
                sheet.SetText(r, c, QStringLiteral("450.00"));
        }
        sheet.SetText(items + 1, kDeprTitleColumn, QStringLiteral("Total"));
        FormatDeprWorksheet(sheet);
        DeprTotals(sheet, u"##,##0.00");
    }

    // What the event loop does before the next frame: closed dialogs
    // deleted, posted events, layouts, and the repaint of what changed.
    static void Settle()
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QuietDesktop services;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<MainWindow> window;
    DeprSummaryPage* page = nullptr;
    GridModel full;
};

// An asset of 18,250 daily amounts added up into 50 years, as the 1st and
// as the 999th: the dialog opens, OK adds the row and the totals of up to
// 999 rows x 51 columns, and the Summary page is painted.
void BM_DeprSummaryAddItem(benchmark::State& state)
{
    DeprSummaryBench bench(int(state.range(0)));
    auto* add = bench.window->findChild<QPushButton*>(QStringLiteral("cmdDpr(4)"));
    PaintCounter painted(bench.page->Grid()->viewport());
    for (auto _ : state) {
        const FirstActionClock clock(state);
        painted.paints = 0;
        bench.window->Tabs().tabDpr2->setCurrentIndex(0);
        add->click();
        auto* dialog = bench.window->findChild<DeprAddDialog*>(QStringLiteral("frmDeprAdd"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtTitle"))->setText(QStringLiteral("Delivery van"));
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        bench.Settle();
        clock.Stop();

        state.PauseTiming();
        if (bench.page->ItemCount() != int(state.range(0)) + 1 || painted.paints == 0)
            state.SkipWithError("the asset was not added and shown");
        bench.page->Grid()->Grid() = bench.full;
        bench.Settle();
        state.ResumeTiming();
    }
}
UI_BENCHMARK(BM_DeprSummaryAddItem)->Arg(0)->Arg(kDeprMaxItems - 1);

// Open in the zoom window: the largest worksheet file read, checked,
// formatted and painted.
void BM_DeprSummaryOpenLargest(benchmark::State& state)
{
    DeprSummaryBench bench(kDeprMaxItems);
    const QString path = bench.dir.filePath(QStringLiteral("largest.twg"));
    if (!SaveGridFile(path, bench.full)) {
        state.SkipWithError("cannot write the worksheet file");
        return;
    }
    bench.services.openPath = path;
    bench.page->Zoom();
    DeprZoomWindow* zoom = bench.page->ZoomWindow();
    auto* open = zoom->findChild<QToolButton*>(QStringLiteral("cmd(1)"));
    PaintCounter painted(zoom->Grid()->viewport());
    for (auto _ : state) {
        const FirstActionClock clock(state);
        painted.paints = 0;
        open->click();
        DeprSummaryBench::Settle();
        clock.Stop();

        state.PauseTiming();
        if (zoom->Grid()->Grid().Rows() != kDeprMaxItems + 2 || painted.paints == 0)
            state.SkipWithError("the worksheet was not opened and shown");
        zoom->ReplaceData(GridModel(2, 3), 0, false);
        DeprSummaryBench::Settle();
        state.ResumeTiming();
    }
}
UI_BENCHMARK(BM_DeprSummaryOpenLargest);

// Zoom: the largest worksheet copied into the zoom window and painted; the
// first one makes the window.
void BM_DeprSummaryZoomLargest(benchmark::State& state)
{
    DeprSummaryBench bench(kDeprMaxItems);
    auto* zoom = bench.window->findChild<QPushButton*>(QStringLiteral("cmdZoom(1)"));
    for (auto _ : state) {
        const FirstActionClock clock(state);
        zoom->click();
        DeprSummaryBench::Settle();
        clock.Stop();
    }
    DeprZoomWindow* window = bench.page->ZoomWindow();
    if (!window || !window->isVisible() || window->Grid()->Grid().Rows() != kDeprMaxItems + 2)
        state.SkipWithError("the zoom window does not show the worksheet");
}
UI_BENCHMARK(BM_DeprSummaryZoomLargest);

}  // namespace

#ifdef DEPRSUM_UI_BENCH_MAIN
int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, [] {});
}
#endif
