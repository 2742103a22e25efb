/*
 * Renders the print setup window, a print preview of the schedule sheet and the links window into
 * PNG files under folder, returning how many were saved. The schedule's print request is caught by
 * swapping the window context's printSheet callback for one that stores it, clicking the print
 * button, then putting the old callback back; the setup window and preview are built from that
 * request. Each picture goes through Save.
 */
#include "snapshot_side_windows.h"

#include "app/main_window.h"
#include "links/links_window.h"
#include "printing/print_setup_window.h"
#include "printing/sheet_printer.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>

namespace {

bool Save(QWidget& widget, const QString& folder, const char* name)
{
    // Pending layout and paint events run first so the grab shows the settled window.
    QApplication::processEvents();
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png");
    if (widget.grab().save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int ShootSideWindows(MainWindow& window, SettingsStore& settings, DesktopServices& services, const QString& folder)
{
    int count = 0;
    // The schedule's print command, caught before its modal window would open.
    std::optional<PrintRequest> request;
    const auto printSheet = window.Context().printSheet;
    window.Context().printSheet = [&request](const PrintRequest& r) { request = r; };
    if (auto* print = window.findChild<QPushButton*>(QStringLiteral("cmdBtn(7)")))
        print->click();
    // Restored at once, so later print commands reach the usual handler again.
    window.Context().printSheet = printSheet;

    if (request && request->view) {
        PrintSetupWindow setup(*request, settings, services, &window);
        // Specify shows every box of the range frame.
        setup.findChild<QRadioButton*>(QStringLiteral("optSpecify"))->setChecked(true);
        setup.show();
        // A bool adds 1 when the file was written, 0 otherwise.
        count += Save(setup, folder, "print-setup");

        setup.findChild<QRadioButton*>(QStringLiteral("optAll"))->setChecked(true);
        SheetPrinter sheetPrinter(*request->view, setup.Job());
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewDialog preview(&printer, &window);
        // Each paint request of the preview is drawn by sheetPrinter, which is declared before
        // preview and so outlives it.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&sheetPrinter](QPrinter* target) { sheetPrinter.Print(*target); });
        preview.resize(820, 1000);
        preview.show();
        count += Save(preview, folder, "print-preview");
        setup.reject();
    }

    window.ShowLinksWindow();
    if (LinksWindow* links = window.Links()) {
        count += Save(*links, folder, "links");
        links->close();
    }
    return count;
}
