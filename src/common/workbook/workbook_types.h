#pragma once

// Cells, the open-workbook interface, limits and results shared by every format's reader.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A cell as a workbook holds it: formulas give their saved result.
struct WorkbookCell {
    // NoResult: a formula the file was saved without its result.
    enum class Kind { Empty, Number, Text, Error, NoResult };
    Kind kind = Kind::Empty;
    double number = 0.0;  // Kind::Number only
    QString text;         // Kind::Text, or the error's name ("#DIV/0!")
    bool date = false;    // Kind::Number shown as a date or time (a day count, not an amount)
};

// An open workbook, read in full into memory; sheets from 0, rows and
// columns from 1 as the sheets of this program count them.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;
    virtual int SheetCount() const = 0;
    virtual QString SheetName(int sheet) const = 0;
    // Outside the sheet or the workbook: an empty cell.
    virtual WorkbookCell Cell(int sheet, int row, int col) const = 0;
};

// Told how far a long read has come (done of total steps; total may grow
// while a file is parsed); returns false to stop the read.
using WorkbookProgress = std::function<bool(int done, int total)>;

// Limits that keep a hostile or absurd file from exhausting memory or time.
inline constexpr qint64 kWorkbookMaxFileBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kWorkbookMaxUnpackedBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kWorkbookMaxCells = 4'000'000;
inline constexpr int kWorkbookMaxSheets = 4096;
// Rows a sheet may have (those of an xlsx sheet); cells below are not read.
inline constexpr int kWorkbookMaxRows = 1'048'576;

struct WorkbookOpenResult {
    std::unique_ptr<WorkbookReader> reader;  // set on success
    QString problem;                         // a sentence for the user otherwise
    QStringList notes;                       // what was left out of an opened workbook, for the user
    bool cancelled = false;                  // the progress callback stopped the read
};
