#pragma once

#include "common/workbook/workbook_types.h"

#include <QElapsedTimer>
#include <QHash>

#include <vector>

// Columns kept of every sheet (the import reads A-Z); cells beyond read as empty.
inline constexpr int kStoredCols = 256;

// A workbook the program's own readers filled: per sheet its name and its
// non-empty cells. Rows from 1 to kWorkbookMaxRows, columns from 1 to kStoredCols.
class StoredWorkbook final : public WorkbookReader {
public:
    // Appends a sheet and returns its index.
    int AddSheet(const QString& name);
    // Keeps cell at row, col of sheet; an empty cell or one outside the kept area is dropped.
    void SetCell(int sheet, int row, int col, const WorkbookCell& cell);

    int SheetCount() const override { return int(sheets_.size()); }
    QString SheetName(int sheet) const override;
    WorkbookCell Cell(int sheet, int row, int col) const override;

private:
    struct Sheet {
        QString name;
        QHash<quint64, WorkbookCell> cells;
    };
    std::vector<Sheet> sheets_;
};

// Counts the cells a reader finds against kWorkbookMaxCells and tells the
// progress callback how far the read has come: at the start of every sheet,
// and within a sheet at most every 40 ms. Once it says stop, it keeps saying so.
class ReadPace {
public:
    explicit ReadPace(const WorkbookProgress& progress) : progress_(progress) { clock_.start(); }

    // False when the read must end (too many cells, or cancelled).
    bool AddCells(qint64 count);
    // Sheet index (from 0) of count is being read; false when the read must end.
    bool StartSheet(int index, int count);

    bool Cancelled() const { return cancelled_; }
    bool TooManyCells() const { return cells_ > kWorkbookMaxCells; }
    bool Stopped() const { return Cancelled() || TooManyCells(); }
    // The result a stopped read gives.
    WorkbookOpenResult StoppedResult() const;

private:
    bool Report(bool always);

    const WorkbookProgress& progress_;
    QElapsedTimer clock_;
    qint64 cells_ = 0;
    qint64 calls_ = 0;
    int sheet_ = 0;
    int sheets_ = 1;
    bool cancelled_ = false;
};

// The longest text one cell keeps: one character more than a cell of the
// program holds, so that the import can tell a longer text was cut.
inline constexpr int kWorkbookMaxCellChars = 32'768;

// Whether text is one of the spreadsheet error values ("#DIV/0!", "#N/A", ...).
bool IsWorkbookErrorName(QStringView text);

// A day count as spreadsheets keep dates (1 = 1900-01-01 in the 1900 system; 0.5 = noon).
double SpreadsheetDaySerial(QStringView isoDateTime);
