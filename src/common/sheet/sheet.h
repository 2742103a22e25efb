#pragma once

#include "common/sheet/sheet_types.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class SheetEngine;

// One cell as entered, for taking a change back: its contents (a formula
// keeps its text, without "=", as written for formulaRow: the cells of a
// filled run share one text) and its own number format.
struct SheetCellEntry {
    CellAddress at;
    CellValue::Kind kind = CellValue::Kind::Empty;
    double number = 0.0;
    QString text;
    CellError error = CellError::None;
    bool formula = false;
    int formulaRow = 0;
    bool hasFormat = false;
    QString format;
};

// A column's own number format before or after an edit.
struct SheetColumnEntry {
    int col = 1;
    bool hasFormat = false;
    QString format;
};

// What a run of writes changed: every cell and column format it touched, as
// it was before and as it is after. Applying `before` takes the run back,
// applying `after` does it again.
struct SheetEdit {
    std::vector<SheetCellEntry> before;
    std::vector<SheetCellEntry> after;
    std::vector<SheetColumnEntry> columnsBefore;
    std::vector<SheetColumnEntry> columnsAfter;
    bool IsEmpty() const { return before.empty() && columnsBefore.empty(); }
};

// The selected area: a range, or whole rows or whole columns (then the range
// runs to the sheet's last row or column, kSheetMaxRows / kSheetMaxCols).
struct SheetSelection {
    CellRange range;
    bool wholeRows = false;
    bool wholeCols = false;
    bool operator==(const SheetSelection&) const = default;
};

// Outcome of Load: ok, or a message saying what is wrong with the input.
struct SheetLoadResult {
    bool ok = false;
    QString message;
    explicit operator bool() const { return ok; }
};

// A spreadsheet: cells (rows and columns from 1) holding numbers, texts or
// formulas, recalculated by the sheet itself.
//
//   Sheet sheet;
//   sheet.SetNumber(1, 1, 100);               // A1 = 100
//   sheet.SetFormula(2, 1, "A1*2");           // "=A1*2" works too
//   double a2 = sheet.Number(2, 1);           // 200
//   sheet.EnterTyped(1, 1, "8.125%");         // A1 = 0.08125, as if typed
//
// Writes only mark the sheet dirty; the first read after any number of writes
// recalculates once, and only the formulas that depend on what changed.
// Formulas: A1 references with "$" (any case), ranges "A1:B5", numbers,
// "texts", + - * / ^ % and = <> < <= > >=, parentheses and the functions SUM,
// MIN, MAX, AVERAGE, ABS, ROUND, INT, MOD, SQRT, IF, AND, OR, NOT, IRR, NPV.
// As in common spreadsheets, unary minus binds tighter than "^" (-2^2 = 4) and
// "^" groups from the left (2^3^2 = 64); comparisons give 1 or 0. Errors are
// values (see CellError); a circular reference gives "#CIRC!".
//
// MaxRow and MaxCol are the shown extent (the view's row and column counts,
// the edge of a paste, the end of a whole-column selection's copy); cells
// beyond them keep their contents and still calculate, so a model may keep
// helper cells outside the shown columns.
class Sheet {
public:
    enum class ClearWhat { Contents, Formats, All };

    // A sheet showing maxRow rows and maxCol columns (cut to the sheet limits).
    explicit Sheet(int maxRow = kSheetMaxRows, int maxCol = kSheetMaxCols);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Contents. Writes outside 1..kSheetMaxRows x 1..kSheetMaxCols are ignored.
    // A number that is not finite is stored as "#NUM!".
    void SetNumber(int row, int col, double value);
    void SetText(int row, int col, const QString& text);
    // A formula with or without the leading "=".
    void SetFormula(int row, int col, const QString& formula);
    // Fills rows firstRow..lastRow of column col with formula, written for
    // firstRow, as a fill down does: each row below gets it with the row
    // numbers of its relative references one further ("=F2-D2" becomes
    // "=F3-D3"). Cells read and show exactly as if each had been given its
    // own text, at the cost of one formula for the whole run. An empty run
    // (lastRow < firstRow) changes nothing.
    void FillFormula(int col, int firstRow, int lastRow, const QString& formula);
    // As if the user typed text: "=..." a formula, a number in the sheet's
    // locale (grouping allowed), "8.125%" the number 0.08125, blank clears the
    // contents, anything else a text.
    void EnterTyped(int row, int col, const QString& text);
    // Clears contents, formats or both of the cells of range (clipped to the sheet).
    void Clear(const CellRange& range, ClearWhat what = ClearWhat::All);

    // Values, recalculated first when anything changed.
    CellValue Value(int row, int col) const;
    // The number in the cell; 0 for an empty cell, a text or an error.
    double Number(int row, int col) const;
    // The text the cell shows: numbers through the cell's format pattern.
    QString ShownText(int row, int col) const;
    // "=" + the formula of a formula cell; else the contents as they would be
    // typed (a number in full precision, the text); empty for an empty cell.
    QString FormulaText(int row, int col) const;
    bool HasFormula(int row, int col) const;
    // Recalculates now (reads do this by themselves).
    void Recalculate() const;

    // Number formats (patterns of common/format/number_format.h). A cell's own
    // format wins over its column's; a column format replaces the own formats
    // of the cells in that column. Empty = general (up to 15 digits).
    void SetCellFormat(int row, int col, const QString& pattern);
    void SetRangeFormat(const CellRange& range, const QString& pattern);
    void SetColumnFormat(int col, const QString& pattern);
    // The pattern that applies to the cell.
    QString CellFormat(int row, int col) const;
    void SetLocale(const QLocale& locale);
    QLocale Locale() const;

    // Layout.
    void SetMaxRow(int rows);
    int MaxRow() const;
    void SetMaxCol(int cols);
    int MaxCol() const;
    // Last row / column holding contents anywhere on the sheet; 0 when empty.
    int LastUsedRow() const;
    int LastUsedCol() const;
    // Caption shown above the column; empty = the column letters.
    void SetColumnCaption(int col, const QString& caption);
    QString ColumnCaption(int col) const;
    // Width in device-independent pixels; 0 = hidden, -1 = the view's default.
    void SetColumnWidth(int col, int width);
    int ColumnWidth(int col) const;
    // Text shown left of the row (the inflation table keeps its years here).
    void SetRowHeading(int row, const QString& heading);
    QString RowHeading(int row) const;

    // Selection and active cell (clipped to the sheet).
    void Select(const CellRange& range);
    void SelectRows(int firstRow, int lastRow);
    void SelectCols(int firstCol, int lastCol);
    SheetSelection Selection() const;
    // "B2:D5", "B2", whole columns "A:C", whole rows "2:5".
    QString SelectionText() const;
    void SetActiveCell(int row, int col);
    CellAddress ActiveCell() const;

    // Clipboard text of range: shown texts, a tab between cells, CR LF after
    // every row.
    QString CopyText(const CellRange& range) const;
    // Enters the cells of text (tabs between cells; CR LF, LF or CR between
    // rows) as if typed, from at onwards, cut at MaxRow / MaxCol; a cell's
    // text is cut to kMaxCellChars. Returns the range written (empty range
    // when nothing was).
    CellRange PasteText(QStringView text, CellAddress at);

    // The sheet's cells, formats, captions, widths, row headings and counts as
    // UTF-8 JSON ({"format": "quillmark-sheet", "version": 1, ...}).
    QByteArray Save() const;
    // Replaces the sheet by a saved one; on any damage the sheet is unchanged.
    SheetLoadResult Load(const QByteArray& bytes);

    // Increases with every change of contents, formats, layout or selection.
    quint64 Revision() const;
    // Increases with every change of the cells' contents: numbers, texts,
    // formulas (not with formats, layout or selection).
    quint64 ContentsRevision() const { return contentsRevision; }

    // Records the cells the writes between BeginEdit and EndEdit change;
    // nested calls join the outermost run. Cells keep their contents beyond
    // MaxRow and MaxCol, so the record covers those too.
    void BeginEdit();
    SheetEdit EndEdit();
    // Writes the entries back (an edit's before or after), as one change.
    void ApplyEdit(const std::vector<SheetCellEntry>& cells, const std::vector<SheetColumnEntry>& columns);
    // Increases with every change of the column captions or row headings.
    quint64 HeadingsRevision() const { return headingsRevision; }
    // Called after every change, or once at the end of an outermost Batch.
    void SetChangedHandler(std::function<void()> handler);

    // Holds back the changed handler while it lives: a bulk write notifies once.
    class Batch {
    public:
        explicit Batch(Sheet& sheet);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Sheet& sheet;
    };

private:
    void Changed();
    // A write of contents or formats: counts it, then Changed.
    void Wrote();
    // Edit recording: remember a cell (or column format) before its first
    // write in the run; NoteStored only the cells of range that exist.
    void Note(int row, int col);
    void NoteStored(const CellRange& range);
    void NoteColumn(int col);
    SheetCellEntry EntryOf(int row, int col) const;
    // An entry's own number format back, or none where it had none.
    void RestoreFormat(const SheetCellEntry& entry);
    SheetColumnEntry ColumnEntryOf(int col) const;

    std::unique_ptr<SheetEngine> engine;
    QLocale locale;
    int maxRow;
    int maxCol;
    SheetSelection selection;
    CellAddress activeCell;
    quint64 revision = 0;
    quint64 headingsRevision = 0;
    quint64 contentsRevision = 0;
    struct EditRecord {
        int depth = 0;
        std::unordered_set<quint32> cells;
        std::unordered_set<int> columns;
        SheetEdit edit;
    };
    std::unique_ptr<EditRecord> record;
    int batchDepth = 0;
    bool batchChanged = false;
    std::function<void()> changedHandler;
};
