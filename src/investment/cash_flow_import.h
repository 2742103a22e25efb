#pragma once

#include "common/workbook/workbook_reader.h"

#include <QString>

#include <optional>
#include <vector>

// Reading many cash-flow sets from a workbook, one set per worksheet, all
// sheets laid out alike. Cell addresses are one letter A-Z and a row number
// ("A2"); ranges are two of them joined by ":". Everything here works on a
// WorkbookReader alone; the page feeds the sets through the entry page into
// the summary report.

struct ImportCell {
    int row = 0;  // from 1
    int col = 0;  // 1 = A ... 26 = Z
};

// "A2", "b17": a letter then a whole row number of 1 or more; anything else is nothing.
std::optional<ImportCell> ParseImportCell(const QString& text);

enum class FlowLayout { RowWise, ColumnWise };

// Where the flows of every sheet lie: count cells from first, to the right
// (row-wise) or downwards (column-wise).
struct FlowRange {
    ImportCell first;
    int count = 0;
    FlowLayout layout = FlowLayout::RowWise;
};

// The flow range, or the message that rejects it.
struct FlowRangeCheck {
    std::optional<FlowRange> range;
    QString message;
};

// The most flows one set may hold: the rows of the entry sheet.
inline constexpr int kImportMaxFlows = 361;

// Checks the flow range text; a range with fewer than 2 flows, one that
// runs backwards or one past kImportMaxFlows is rejected with the message
// of its layout.
FlowRangeCheck ParseFlowRange(const QString& text, FlowLayout layout);

// The page's validation messages, as the user reads them.
namespace ImportMessage {
QString Title();
QString InvalidPath();
QString RateCell();
QString TitleCell();
QString FlowRangeMissingColon();
QString FlowRangeRowWise();
QString FlowRangeColumnWise();
QString CannotOpen();
QString SheetRange();
// Two messages as paragraphs of one.
QString Paragraphs(const QString& first, const QString& second);
}  // namespace ImportMessage

enum class ImportTitle { AutoNumber, SheetName, Cell };

// What every sheet gives.
struct ImportPlan {
    FlowRange flows;
    std::optional<ImportCell> rateCell;   // nothing: one fixed rate for every set
    ImportTitle title = ImportTitle::AutoNumber;
    ImportCell titleCell;                 // ImportTitle::Cell only
    int firstSheet = 1;                   // 1-based, inclusive
    int lastSheet = 1;
};

// A flow or rate cell that held something other than a number and was taken as 0.
struct ImportDoubt {
    QString cell;  // its address, "C3"
    QString why;   // what it held: "text \"1,000\"", "the error #DIV/0!", ...
};

// One sheet's set.
struct ImportedSet {
    std::vector<double> flows;       // a cell that holds no number (text, an error, a date, nothing) reads 0
    std::optional<double> rate;      // the rate cell as a fraction (0.075 for 7.5 %); with a rate cell only
    QString title;                   // the sheet's name or its title cell; empty with auto numbers
    QString sheetName;
    std::vector<ImportDoubt> doubts; // the cells among flows and rate that read 0 though not empty
};

struct ImportRead {
    std::vector<ImportedSet> sets;
    bool cancelled = false;
};

// Reads the sets of sheets plan.firstSheet ... plan.lastSheet (which must
// exist), telling progress after every sheet; progress returning false
// stops the read (cancelled, no sets).
ImportRead ReadImportSets(const WorkbookReader& workbook, const ImportPlan& plan,
                          const WorkbookProgress& progress = {});

// What the user looks over before the report is replaced: one line per set
// with its sheet, title (auto numbers count from 1), number of flows, rate
// and the cells taken as 0. fixedRate is the fixed rate in percent, for
// sets without a rate cell.
QStringList ImportPreviewLines(const ImportRead& read, double fixedRate);

// Whether any set has a cell taken as 0.
bool HasImportDoubts(const ImportRead& read);

// The discount-rate box text for a rate cell's fraction: the percentage
// with up to 15 significant digits (0.075 gives "7.5").
QString ImportRateText(double fraction);
