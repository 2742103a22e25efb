#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <span>
#include <vector>

// A data grid: cells addressed by row and column from 0, with fixed header
// rows and columns, per-cell text and style, column widths and hidden rows.
// Selection and painting belong to the view; the model only stores.
// Every operation outside the grid is ignored (getters give an empty cell).

// Largest counts the grid takes; larger requests are cut to these.
inline constexpr int kGridMaxRows = 100'000;
inline constexpr int kGridMaxCols = 1'000;
// Width of a new column and the widest column, in device-independent pixels
// (64 px = 960 twips).
inline constexpr int kGridDefaultColumnWidth = 64;
inline constexpr int kGridMaxColumnWidth = 10'000;

// An RGB colour of a cell, or none (the view's default colour).
class CellColor {
public:
    constexpr CellColor() = default;
    // The colour r, g, b (each 0-255).
    static constexpr CellColor FromRgb(int r, int g, int b)
    {
        return CellColor(kSet | (quint32(r & 0xff) << 16) | (quint32(g & 0xff) << 8) | quint32(b & 0xff));
    }
    // The colour 0xRRGGBB (higher bits ignored).
    static constexpr CellColor FromRgb(quint32 rgb) { return CellColor(kSet | (rgb & 0xffffff)); }
    // True unless this is "none".
    constexpr bool IsSet() const { return value != 0; }
    // 0xRRGGBB; 0 for none (ask IsSet first).
    constexpr quint32 Rgb() const { return value & 0xffffff; }
    constexpr bool operator==(const CellColor&) const = default;

private:
    static constexpr quint32 kSet = 0x1000000;
    constexpr explicit CellColor(quint32 v) : value(v) {}
    quint32 value = 0;
};

// General: the view's default (texts left, numbers right).
enum class CellAlign : quint8 { General, Left, Center, Right };
// None: the cell shows no check box.
enum class CellCheck : quint8 { None, Unchecked, Checked };

struct GridCell {
    QString text;
    CellColor background;
    CellColor foreground;
    bool bold = false;
    CellAlign align = CellAlign::General;
    CellCheck check = CellCheck::None;
    bool operator==(const GridCell&) const = default;
};

// A rectangle of cells, both ends included; empty when bottom < top or right < left.
struct GridRange {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    // The single cell (row, col).
    static constexpr GridRange Cell(int row, int col) { return {row, col, row, col}; }
    constexpr bool IsEmpty() const { return bottom < top || right < left; }
    constexpr bool operator==(const GridRange&) const = default;
};

// Told after every change so a view can repaint. Not copied with the grid.
class GridObserver {
public:
    virtual ~GridObserver() = default;
    // Texts or styles changed inside range (already cut to the grid).
    virtual void GridCellsChanged(const GridRange& range) = 0;
    // Counts, row order, fixed counts, column widths or hidden rows changed.
    virtual void GridLayoutChanged() = 0;
};

class GridModel {
public:
    GridModel() = default;
    // An empty grid of rows x cols (cut to kGridMaxRows x kGridMaxCols).
    GridModel(int rows, int cols);
    // Copies take the grid's contents, never its observer; assignment keeps
    // the target's observer and tells it.
    GridModel(const GridModel& other);
    GridModel(GridModel&& other) noexcept;
    GridModel& operator=(const GridModel& other);
    GridModel& operator=(GridModel&& other) noexcept;
    ~GridModel() = default;

    // The observer to tell about changes, or nullptr; the grid does not own it.
    void SetObserver(GridObserver* newObserver) { observer = newObserver; }

    // Counts. Growing adds empty rows or columns, shrinking drops them from
    // the end; the other cells keep their contents. Fixed counts shrink with them.
    int Rows() const { return data.rows; }
    int Cols() const { return data.cols; }
    void SetRows(int rows);
    void SetCols(int cols);
    void Resize(int rows, int cols);
    // Header rows at the top and header columns at the left (0 to the count).
    int FixedRows() const { return data.fixedRows; }
    int FixedCols() const { return data.fixedCols; }
    void SetFixedRows(int fixedRows);
    void SetFixedCols(int fixedCols);

    // Whole-grid, whole-row and whole-column ranges (empty when the grid is).
    GridRange All() const { return {0, 0, data.rows - 1, data.cols - 1}; }
    GridRange RowRange(int row) const { return {row, 0, row, data.cols - 1}; }
    GridRange ColRange(int col) const { return {0, col, data.rows - 1, col}; }
    // True when (row, col) lies inside the grid.
    bool Contains(int row, int col) const { return row >= 0 && row < data.rows && col >= 0 && col < data.cols; }

    // Cell contents; outside the grid an empty default cell.
    const GridCell& Cell(int row, int col) const;
    QString Text(int row, int col) const { return Cell(row, col).text; }
    void SetCell(int row, int col, const GridCell& cell);
    void SetText(int row, int col, const QString& text);
    // The cells of column col from row 0 down, as many as cells holds (cut to the grid).
    void SetColumnCells(int col, std::span<const GridCell> cells);

    // Styles of one cell or of every cell of a range (cut to the grid).
    void SetBackground(int row, int col, CellColor color) { SetBackground(GridRange::Cell(row, col), color); }
    void SetBackground(const GridRange& range, CellColor color);
    void SetForeground(int row, int col, CellColor color) { SetForeground(GridRange::Cell(row, col), color); }
    void SetForeground(const GridRange& range, CellColor color);
    void SetBold(int row, int col, bool bold) { SetBold(GridRange::Cell(row, col), bold); }
    void SetBold(const GridRange& range, bool bold);
    void SetAlign(int row, int col, CellAlign align) { SetAlign(GridRange::Cell(row, col), align); }
    void SetAlign(const GridRange& range, CellAlign align);
    void SetCheck(int row, int col, CellCheck check) { SetCheck(GridRange::Cell(row, col), check); }
    void SetCheck(const GridRange& range, CellCheck check);
    // Every style of style (its text is not used) at once, for each cell of range.
    void SetStyle(const GridRange& range, const GridCell& style);

    // Column width in device-independent pixels (0 to kGridMaxColumnWidth);
    // 0 hides the column. 0 outside the grid.
    int ColumnWidth(int col) const;
    void SetColumnWidth(int col, int width);
    bool IsRowHidden(int row) const;
    void SetRowHidden(int row, bool hidden);

    // Row and column edits; hidden flags and widths move with their rows and columns.
    // Inserts count empty rows before row (row == Rows() appends).
    void InsertRows(int row, int count = 1);
    void RemoveRows(int row, int count = 1);
    // Moves row from to position to; the rows between shift by one.
    void MoveRow(int from, int to);
    // Exchanges two whole rows (texts, styles, hidden flags).
    void SwapRows(int a, int b);
    // Inserts count empty columns of the default width before col (col == Cols() appends).
    void InsertCols(int col, int count = 1);
    void RemoveCols(int col, int count = 1);
    // Empties every cell's text and style; counts, widths and hidden rows stay.
    void Clear();

    // Rows whose cells are made when first wanted: filler(row, cells) writes
    // the cells of grid row `row` (one per column, holding what the row held
    // before). A long schedule then costs only the rows that are shown or
    // read. Reading or editing a row fills it; a change of the rows' order
    // or of the columns fills what is left. Copies share the filler, so it
    // must hold its own data. Filling tells no observer: the row reads as if
    // it had been written.
    using RowFiller = std::function<void(int row, std::span<GridCell> cells)>;
    void SetRowFiller(int firstRow, int lastRow, RowFiller filler);

    // Numbers that tell a history what changed since it last looked: every
    // change of cells or layout takes a new program-wide number, and copies
    // keep them, so equal numbers mean equal contents. A column's number
    // changes with its cells and width; the layout's with counts, order,
    // widths, fixed counts, hidden rows or a row filler. A change of the rows'
    // count or order, of the columns but at the end, or a filler changes
    // every column's.
    quint64 Revision() const { return data.revision; }
    quint64 LayoutRevision() const { return data.layoutRevision; }
    quint64 ColumnRevision(int col) const;

    // Clipboard text of a range: cells separated by tabs, rows by rowSeparator,
    // no separator after the last row. Hidden rows and columns are included.
    QString ClipText(const GridRange& range, QStringView rowSeparator = u"\n") const;
    // Clipboard text of whole rows, taken in grid order whatever the order
    // given; rows outside the grid are skipped.
    QString RowsClipText(std::span<const int> rows, QStringView rowSeparator = u"\n") const;

private:
    // Dense row-major cells: the report formats whole rows and columns, so
    // styles are the rule rather than the exception, and a cell costs about
    // 40 bytes (18,250 x 2 cells take under 1.5 MB).
    struct Data {
        int rows = 0;
        int cols = 0;
        int fixedRows = 0;
        int fixedCols = 0;
        std::vector<GridCell> cells;     // row-major, rows x cols
        std::vector<int> columnWidths;   // one per column
        std::vector<quint8> hiddenRows;  // one flag per row
        // Rows not filled yet (one flag per row, or none at all) and what
        // fills them; both change on reads, so a const grid may fill rows.
        mutable std::vector<quint8> unfilled;
        mutable std::shared_ptr<const RowFiller> filler;
        quint64 revision = NextRevision();
        quint64 layoutRevision = revision;
        std::vector<quint64> columnRevisions;  // none: every column at layoutRevision
    };
    static quint64 NextRevision();

    GridRange Clipped(const GridRange& range) const;
    void FillRow(int row) const;
    void FillRows(int top, int bottom) const;
    void FillAll() const;
    GridCell& At(int row, int col) { return data.cells[std::size_t(row) * data.cols + col]; }
    template <typename Edit> void EditRange(const GridRange& range, Edit edit);
    void NotifyCells(const GridRange& range);
    void NotifyLayout();
    // New revisions for a new layout, without telling the observer.
    void NewLayout();
    // Every column's revision; after a layout change that left columns as
    // they were, kept puts theirs back (new columns keep the new one).
    std::vector<quint64> ColumnRevisions() const;
    void KeepColumnRevisions(std::vector<quint64> kept);

    Data data;
    GridObserver* observer = nullptr;
};
