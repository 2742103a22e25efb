#pragma once

#include "common/sheet/sheet_types.h"
#include "printing/print_options.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <Qt>

class QPagedPaintDevice;
class QPainter;
class QTableView;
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
    PaperOrientation orientation = PaperOrientation::Portrait;
    bool fitWidth = false;        // scale the area down to the page's width
    int labelColumns = 0;         // leading area columns printed on every page across
    QString rowHeadingCaption;    // above the row headings (the APR schedule's "Period")
    QList<int> forcedColumns;     // columns printed even while hidden on screen
    double topMarginInches = 1.6; // where the sheet starts below the header
    QDate date;                   // the date "&D" prints
    QString documentName;
};

// A sheet's or grid's print area on paper with its header, footer, row and
// column headings, grid lines and centring, turned and scaled as the job
// asks. Takes what the view shows (texts as formatted, alignment, colours,
// hidden rows and columns) when it is made. The area's rows and columns are
// the view's model rows and columns from 1; a grid prints its header column
// as row headings and its header row as column captions.
class SheetPrinter {
public:
    SheetPrinter(const QTableView& view, const SheetPrintJob& job);

    // Pages the print area takes on device (which is turned as the job asks).
    int PageCount(QPagedPaintDevice& device);
    // Prints pages fromPage..toPage (1-based; 0 for the first or last page)
    // on device, which is turned as the job asks and set to full-page
    // coordinates first. Returns the number of pages printed.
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

    // Turns device as the job asks, then measures the grid on it.
    Metrics Measure(QPagedPaintDevice& device) const;
    Metrics MeasureAt(QPagedPaintDevice& device, QSizeF paper, double fit) const;
    QList<PrintPage> Pages(const Metrics& metrics) const;
    void PaintPage(QPainter& painter, const Metrics& metrics, const PrintPage& page) const;
    void PaintHeaderFooter(QPainter& painter, const Metrics& metrics, int number, int pageCount) const;

    SheetPrintJob job_;
    bool rowHeadings_ = true;       // the row-heading column is printed
    bool columnTitles_ = true;      // the caption row is printed
    bool headingsAreLabels_ = false; // a grid's header column: texts, read from the left
    QList<int> columns_;            // sheet columns printed, left to right
    QList<double> columnWidths_;    // their widths in points
    QStringList captions_;          // their captions
    QStringList rowHeadingTexts_;   // one per printed row
    QList<QList<Cell>> cells_;      // area rows x printed columns
};
