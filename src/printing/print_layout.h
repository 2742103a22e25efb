#pragma once

#include "common/sheet/sheet_types.h"
#include "shell/print_request.h"

#include <QList>
#include <QLocale>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <optional>

// How a sheet goes onto paper: the page header and footer, the print area
// of each printable sheet and the split of the area into pages. No widgets:
// the print setup window fills these in and the sheet printer draws them.

// ---- Header and footer -----------------------------------------------------
//
// Header and footer texts use section codes: "&L", "&C" and "&R" begin the
// left, centre and right section (text before any of them is centred), "&B"
// switches bold on and off, "&D" is the date of printing, "&P" the page
// number, "&N" the number of pages and "&&" one "&"; CR LF starts a new line
// within a section.

// A user's text made safe for a header: "&" doubled so that a title such as
// "R&D Partners" prints as typed, control characters as blanks.
QString HeaderLiteral(QStringView text);

// The loan summary of a schedule's header (left section): two empty lines,
// then "<lbP> = $<txtP as ##,###>", "Term = <lblN(0)>", "<lbI> = <txtI> %"
// and "<lbA> = $<txtA>", one per line.
QString LoanSummarySection(const LoanSummaryTexts& loan, const QLocale& locale = QLocale());

// The header from its three optional pieces: the summary section (given
// whole, with its "&L"), the bold title in the centre and the date on the
// right, below two empty lines. Empty when none is chosen.
QString PrintHeaderText(bool summary, bool title, bool date, const QString& summarySection, const QString& titleText);

// "Page &P of &N" when page numbers are printed, else empty.
QString PrintFooterText(bool pageNumber);

// A run of text in one weight.
struct HeaderRun {
    QString text;
    bool bold = false;
    bool operator==(const HeaderRun&) const = default;
};
using HeaderLine = QList<HeaderRun>;

// The three sections of a header or footer, each a list of lines.
struct HeaderSections {
    QList<HeaderLine> left;
    QList<HeaderLine> center;
    QList<HeaderLine> right;
    bool IsEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

// Splits a header or footer text into its sections with "&D", "&P" and "&N"
// replaced by date, page and page count. A code that is not one of those
// above prints as it stands.
HeaderSections ExpandHeaderFooter(QStringView text, const QString& date, int page, int pageCount = 0);

// ---- Print area ------------------------------------------------------------

// The range options of the print setup window.
enum class PrintRange { None, All, Specify, Selected };

struct PrintAreaInput {
    int code = 0;                // ActiveSheetCode: 3 loan schedule, 21 APR schedule, 22 APR report, else any sheet
    PrintRange range = PrintRange::None;
    int rowCount = 0;            // the sheet's row count (MaxRow)
    CellRange selection;         // the sheet's highlighted range, whole rows and columns cut to the sheet
    int fromRow = 1;             // Specify: first and last row asked for (1-based)
    int toRow = 1;
    bool addPrincipal = false;   // loan schedule: the additional principal column (I) as well
    int lastCaseColumn = 1;      // APR report: currentCol
    CellRange pageArea;          // any other sheet: the area its page prints (its used range)
};

// The area to print: loan schedule All "A1:H<rows>" (to I with the extra
// column), Specify "A<from>:H<min(to, rows)>", Selected the selection; APR
// schedule All and Specify the same over the four shown columns A to D;
// APR report "A1:<currentCol>27"; any other sheet: All (or no choice) its
// page's area, Specify those rows of it. Nothing when nothing is to be
// printed (no range chosen on the loan schedule, no rows, Specify from
// beyond its end).
std::optional<CellRange> PrintArea(const PrintAreaInput& input);

// ---- The row boxes of Specify ------------------------------------------------

// A box of digits read as a whole number (a value too large for 32 bits
// saturates); nothing when the box is empty or holds anything but digits.
std::optional<qint64> RowBoxNumber(QStringView text);

// A change of the From box: "Cannot be greater than To row." when a filled
// To is below From, else empty.
QString FromRowChangeProblem(QStringView fromText, QStringView toText);

// The From box left: "Cannot be zero " for 0 (or nothing typed), "Cannot be
// greater than <rows>" beyond the sheet's last row, else empty.
QString FromRowProblem(QStringView fromText, int rowCount);

// Everything Specify needs before printing: the From checks, then a To that
// is filled and not below From. Empty when the rows can be printed.
QString SpecifyRowsProblem(QStringView fromText, QStringView toText, int rowCount);

// ---- Pages -------------------------------------------------------------------

// The printed grid in points (1/72 inch).
struct PrintGrid {
    int rowCount = 0;            // rows of the print area
    QList<double> columnWidths;  // the printed columns, left to right
    double rowHeight = 14;
    double headingHeight = 0;    // the column-caption row on each page; 0 when not printed
    double rowHeadingWidth = 0;  // the row-number column on each page; 0 when not printed
    int labelColumns = 0;        // leading columns printed again on every page across
};

// One page: a block of rows and columns of the grid (0-based), after the
// first labelColumns columns repeated, and the distance of its left edge
// from the left margin.
struct PrintPage {
    int firstRow = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int columnCount = 0;
    double left = 0;
    int labelColumns = 0;
    bool operator==(const PrintPage&) const = default;
};

// Cuts the grid into pages of area (points, inside the margins): as many
// columns as fit side by side (at least one), as many rows as fit below the
// headings (at least one); down the rows first, then over to the next
// columns. centered places each page's block in the middle of the width.
// Every page across after the first starts with the grid's label columns.
QList<PrintPage> PaginateGrid(const PrintGrid& grid, QSizeF area, bool centered);

// The grid's width in points: row headings and every column.
double GridWidth(const PrintGrid& grid);

// The scale (at most 1) that fits the grid's width into width; never below
// minimum, so that a very wide sheet stays legible and goes on across pages.
double FitScale(const PrintGrid& grid, double width, double minimum);
