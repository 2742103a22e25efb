#pragma once

#include "common/sheet/sheet_types.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <Qt>

class QPagedPaintDevice;
class QPainter;
class SheetView;
struct PrintPage;

// What PrintSheet hands to the paper: the page header and footer (texts
// with section codes), the area and the layout choices.
struct SheetPrintJob {
    QString header;
    QString footer;
    CellRange area;
    bool rowNumbers = true;
    bool columnTitles = true;
    bool gridLines = false;
    bool center = true;
    bool color = true;            // cell colours; else black on white
    QList<int> forcedColumns;     // columns printed even while hidden on screen
    double topMarginInches = 1.6; // where the sheet starts below the header
    QDate date;                   // the date "&D" prints
    QString documentName;
};

// A sheet's print area on paper, portrait, with its header, footer, row and
// column headings, grid lines and centring. Takes what the sheet shows (texts
// as formatted, alignment, colours, hidden columns) when it is made.
class SheetPrinter {
public:
    SheetPrinter(const SheetView& view, const SheetPrintJob& job);

    // Pages the print area takes on device.
    int PageCount(QPagedPaintDevice& device);
    // Prints pages fromPage..toPage (1-based; 0 for the first or last page)
    // on device, which is set to portrait and full-page coordinates first.
    // Returns the number of pages printed.
    int Print(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);
    // The whole print as a PDF document on paper of the user's locale.
    QByteArray Pdf();

private:
    struct Cell {
        QString text;
        Qt::Alignment align;
        QColor background;
        QColor foreground;
        bool bold = false;
    };
    struct Metrics;

    Metrics Measure(QPagedPaintDevice& device) const;
    QList<PrintPage> Pages(const Metrics& metrics) const;
    void PaintPage(QPainter& painter, const Metrics& metrics, const PrintPage& page, int number) const;
    void PaintHeaderFooter(QPainter& painter, const Metrics& metrics, int number) const;

    SheetPrintJob job_;
    QList<int> columns_;            // sheet columns printed, left to right
    QList<double> columnWidths_;    // their widths in points
    QStringList captions_;          // their captions
    QStringList rowHeadings_;       // one per area row
    QList<QList<Cell>> cells_;      // area rows x printed columns
};
