/*
 * Tests GridModel, the in-memory grid of cells, and CellColor: resizing and limits, range styles,
 * moving rows and columns, clipboard text, observer notices, rows filled when read, and revision
 * counters. NumberedRows puts each row's original number in column 0, and Column0 joins that
 * column, so a row order can be checked as one short string. RecordingObserver stores every
 * notice, so tests can count cell and layout changes. CountingFiller hands out RowFiller callbacks
 * that share one call log, which shows when and how often rows are filled.
 */
#include "common/grid/grid_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Column 0 of every row holds the row's original number, so a reorder shows.
GridModel NumberedRows(int rows, int cols = 2)
{
    GridModel grid(rows, cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            grid.SetText(r, c, c == 0 ? QString::number(r) : QStringLiteral("r%1c%2").arg(r).arg(c));
    }
    return grid;
}

QString Column0(const GridModel& grid)
{
    QString order;
    for (int r = 0; r < grid.Rows(); ++r)
        order += grid.Text(r, 0);
    return order;
}

class RecordingObserver : public GridObserver {
public:
    void GridCellsChanged(const GridRange& range) override { cellRanges.push_back(range); }
    void GridLayoutChanged() override { ++layoutChanges; }
    // Each GridCellsChanged range in the order received; layoutChanges counts layout notices.
    std::vector<GridRange> cellRanges;
    int layoutChanges = 0;
};

TEST(CellColorTest, BlackIsAColourAndNotNone)
{
    // A default CellColor means no colour. Black made by FromRgb is set, so "no colour" is not
    // stored as 0.
    EXPECT_FALSE(CellColor().IsSet());
    EXPECT_TRUE(CellColor::FromRgb(0, 0, 0).IsSet());
    EXPECT_NE(CellColor::FromRgb(0, 0, 0), CellColor());
    // The report's band colour, given both ways.
    EXPECT_EQ(CellColor::FromRgb(128, 255, 128), CellColor::FromRgb(0x80ff80u));
    EXPECT_EQ(CellColor::FromRgb(128, 255, 128).Rgb(), 0x80ff80u);
    // The one-argument FromRgb keeps only the low 24 bits: 0xff123456 gives 0x123456.
    EXPECT_EQ(CellColor::FromRgb(0xff123456u).Rgb(), 0x123456u);
}

TEST(GridModelTest, ResizeKeepsExistingCellsAndCutsFixedCounts)
{
    GridModel grid = NumberedRows(3, 2);
    grid.SetBold(1, 1, true);
    grid.SetColumnWidth(1, 120);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);

    // Growing from 3 by 2 to 5 by 4 keeps every old cell and width at its index. New cells are
    // default, and new columns take kGridDefaultColumnWidth.
    grid.Resize(5, 4);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.Cols(), 4);
    EXPECT_EQ(grid.Text(2, 1), "r2c1");
    EXPECT_TRUE(grid.Cell(1, 1).bold);
    EXPECT_EQ(grid.Cell(4, 3), GridCell{});
    EXPECT_EQ(grid.Cell(0, 2), GridCell{});
    EXPECT_EQ(grid.ColumnWidth(1), 120);
    EXPECT_EQ(grid.ColumnWidth(3), kGridDefaultColumnWidth);

    // Shrinking to 1 row cuts the fixed rows from 2 to 1, and removing every column cuts the fixed
    // columns to 0.
    grid.SetCols(2);
    grid.SetRows(1);
    EXPECT_EQ(grid.Text(0, 1), "r0c1");
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetCols(0);
    EXPECT_EQ(grid.FixedCols(), 0);
    grid.SetCols(3);
    // Cells removed by shrinking must not reappear when the grid grows again.
    EXPECT_EQ(grid.Cell(0, 1), GridCell{}) << "cells dropped by shrinking must not come back";

    // More fixed rows than rows is capped at Rows() rather than refused.
    grid.SetFixedRows(9);
    EXPECT_EQ(grid.FixedRows(), grid.Rows());
}

TEST(GridModelTest, WideningKeepsEveryCellInItsPlaceAndAddsEmptyColumns)
{
    // Every cell styled, so a style left behind in a new column would show.
    const auto styled = [](int rows, int cols) {
        GridModel grid = NumberedRows(rows, cols);
        grid.SetBackground(grid.All(), CellColor::FromRgb(200, 220, 240));
        grid.SetBold(grid.All(), true);
        return grid;
    };
    struct Case {
        const char* name;
        int rows;
        int cols;
        std::function<void(GridModel&)> widen;
    };
    // Columns are added one at a time, together with more rows, together with fewer rows, and
    // starting from zero columns. In each case, old cells must stay at their row and column and
    // every new cell must be default.
    const Case cases[] = {
        {"one column at a time", 6, 3, [](GridModel& g) { for (int c = 4; c <= 9; ++c) g.SetCols(c); }},
        {"wider and taller", 4, 2, [](GridModel& g) { g.Resize(7, 5); }},
        {"wider and shorter", 5, 2, [](GridModel& g) { g.Resize(3, 6); }},
        {"from no columns", 3, 0, [](GridModel& g) { g.SetCols(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridModel before = styled(c.rows, c.cols);
        // before is a separate copy, so the widen call cannot change what the checks compare
        // against.
        GridModel grid = before;
        c.widen(grid);
        for (int r = 0; r < grid.Rows(); ++r) {
            for (int col = 0; col < grid.Cols(); ++col) {
                const bool kept = r < before.Rows() && col < before.Cols();
                EXPECT_EQ(grid.Cell(r, col), kept ? before.Cell(r, col) : GridCell{}) << r << "," << col;
            }
        }
    }
}

TEST(GridModelTest, CountsAreCutToTheLimits)
{
    // Negative counts become 0.
    GridModel grid(-3, -1);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_EQ(grid.Cols(), 0);
    grid.Resize(kGridMaxRows + 10, 1);
    EXPECT_EQ(grid.Rows(), kGridMaxRows);
    // Inserting rows at the row cap leaves the count at the cap; the same holds for columns below.
    grid.InsertRows(0, 5);
    EXPECT_EQ(grid.Rows(), kGridMaxRows);
    grid.Resize(1, kGridMaxCols + 1);
    EXPECT_EQ(grid.Cols(), kGridMaxCols);
    grid.InsertCols(0);
    EXPECT_EQ(grid.Cols(), kGridMaxCols);
    grid.SetColumnWidth(0, kGridMaxColumnWidth + 1);
    EXPECT_EQ(grid.ColumnWidth(0), kGridMaxColumnWidth);
    grid.SetColumnWidth(0, -5);
    EXPECT_EQ(grid.ColumnWidth(0), 0);
}

TEST(GridModelTest, OperationsOutsideTheGridAreIgnored)
{
    GridModel grid = NumberedRows(2, 2);
    const GridModel before = grid;
    grid.SetText(2, 0, "x");
    grid.SetText(0, -1, "x");
    grid.SetBold(-1, 0, true);
    grid.SetColumnWidth(2, 5);
    grid.SetRowHidden(-1, true);
    // Inserting at index 3 of 2 rows is outside; inserting at exactly Rows() is allowed, as a
    // later test shows.
    grid.InsertRows(3);
    grid.RemoveRows(2);
    // A count of 0 removes nothing.
    grid.RemoveRows(0, 0);
    // Index 2 is past the last of 2 rows, so the move is ignored.
    grid.MoveRow(0, 2);
    grid.SwapRows(-1, 0);
    grid.InsertCols(3);
    grid.RemoveCols(-1);
    EXPECT_EQ(Column0(grid), Column0(before));
    EXPECT_EQ(grid.ClipText(grid.All()), before.ClipText(before.All()));
    EXPECT_FALSE(grid.Cell(0, 0).bold);
    EXPECT_EQ(grid.Cell(5, 5), GridCell{});
    EXPECT_EQ(grid.Text(-1, 0), QString());
    // Reads outside the grid give defaults: empty text, width 0, not hidden.
    EXPECT_EQ(grid.ColumnWidth(7), 0);
    EXPECT_FALSE(grid.IsRowHidden(9));
}

TEST(GridModelTest, RangeStylesTouchOnlyTheRangeCutToTheGrid)
{
    // The report's formatting: band rows over all columns, NPV row bold blue.
    GridModel grid(21, 3);
    const CellColor band = CellColor::FromRgb(128, 255, 128);
    grid.SetBackground(grid.RowRange(1), band);
    grid.SetBold(grid.RowRange(6), true);
    grid.SetForeground(grid.RowRange(6), CellColor::FromRgb(0, 0, 255));
    // Column 99 is cut to the last column, 2.
    grid.SetAlign(GridRange{2, 1, 3, 99}, CellAlign::Center);
    // Rows -5 to 0 are cut to row 0 alone.
    grid.SetCheck(GridRange{-5, 2, 0, 2}, CellCheck::Checked);

    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.Cell(1, c).background, band);
        EXPECT_FALSE(grid.Cell(0, c).background.IsSet());
        EXPECT_FALSE(grid.Cell(2, c).background.IsSet());
        EXPECT_TRUE(grid.Cell(6, c).bold);
        EXPECT_EQ(grid.Cell(6, c).foreground.Rgb(), 0x0000ffu);
        EXPECT_FALSE(grid.Cell(7, c).bold);
    }
    EXPECT_EQ(grid.Cell(2, 0).align, CellAlign::General);
    EXPECT_EQ(grid.Cell(3, 2).align, CellAlign::Center);
    EXPECT_EQ(grid.Cell(4, 2).align, CellAlign::General);
    EXPECT_EQ(grid.Cell(0, 2).check, CellCheck::Checked);
    EXPECT_EQ(grid.Cell(1, 2).check, CellCheck::None);
}

TEST(GridModelTest, MoveRowShiftsTheRowsBetween)
{
    struct Case {
        int from;
        int to;
        const char* order;
    };
    // Moving row 4 to index 1 gives 04123, because rows 1 to 3 shift down by one. Moving row 1 to
    // index 4 gives 02341, because rows 2 to 4 shift up. A move onto the same index, or from index
    // 5 outside the grid, changes nothing.
    const Case cases[] = {
        {4, 1, "04123"}, // the links list: a new last row moved above the current row
        {1, 4, "02341"},
        {0, 1, "10234"},
        {3, 2, "01324"},
        {2, 2, "01234"},
        {5, 0, "01234"},
    };
    for (const Case& c : cases) {
        GridModel grid = NumberedRows(5);
        grid.SetRowHidden(c.from, true);
        grid.MoveRow(c.from, c.to);
        EXPECT_EQ(Column0(grid), c.order) << c.from << " -> " << c.to;
        // Only for moves inside the grid: the moved row arrives with its hidden flag and its other
        // cells.
        if (c.from < 5) {
            EXPECT_TRUE(grid.IsRowHidden(c.to)) << "the hidden flag moves with its row";
            EXPECT_EQ(grid.Text(c.to, 1), QStringLiteral("r%1c1").arg(c.from));
        }
    }
}

TEST(GridModelTest, InsertAndRemoveRowsKeepHiddenFlagsWithTheirRows)
{
    GridModel grid = NumberedRows(4);
    grid.SetRowHidden(2, true);
    grid.SetFixedRows(1);

    // Two rows inserted at 1 push old rows 1 to 3 down to 3 to 5, so hidden row 2 is now row 4.
    // The new rows are empty, so Column0 still reads 0123.
    grid.InsertRows(1, 2);
    EXPECT_EQ(Column0(grid), "0123");
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.Cell(1, 1), GridCell{});
    EXPECT_TRUE(grid.IsRowHidden(4));
    EXPECT_FALSE(grid.IsRowHidden(2));

    // Inserting at Rows() appends a row at the end.
    grid.InsertRows(grid.Rows());
    EXPECT_EQ(grid.Rows(), 7);
    EXPECT_EQ(grid.Text(6, 0), QString());

    // Rows 1 to 3 (two new empty rows and old row 1) go, leaving 0, 2, 3 and the appended empty
    // row; old row 2 keeps its hidden flag at index 1.
    grid.RemoveRows(1, 3);
    EXPECT_EQ(Column0(grid), "023");
    EXPECT_TRUE(grid.IsRowHidden(1));
    // A count past the end removes only up to the last row, so from row 1 one row remains.
    grid.RemoveRows(1, 100);
    EXPECT_EQ(grid.Rows(), 1);
    // Removing the last row cuts the fixed rows from 1 to 0.
    grid.RemoveRows(0);
    EXPECT_EQ(grid.FixedRows(), 0);
}

TEST(GridModelTest, SwapRowsExchangesTextsStylesAndHiddenFlags)
{
    GridModel grid = NumberedRows(3);
    grid.SetBold(grid.RowRange(2), true);
    grid.SetRowHidden(2, true);
    grid.SwapRows(2, 0);
    EXPECT_EQ(Column0(grid), "210");
    EXPECT_TRUE(grid.Cell(0, 1).bold);
    EXPECT_FALSE(grid.Cell(2, 1).bold);
    EXPECT_TRUE(grid.IsRowHidden(0));
    EXPECT_FALSE(grid.IsRowHidden(2));
}

TEST(GridModelTest, InsertAndRemoveColumnsKeepCellsAndWidths)
{
    GridModel grid = NumberedRows(2, 3);
    grid.SetColumnWidth(0, 10);
    grid.SetColumnWidth(1, 11);
    grid.SetColumnWidth(2, 12);
    grid.SetFixedCols(3);

    // Two columns inserted at 1 shift old columns 1 and 2 to 3 and 4 with their widths; the new
    // ones take the default width.
    grid.InsertCols(1, 2);
    ASSERT_EQ(grid.Cols(), 5);
    EXPECT_EQ(grid.ClipText(grid.RowRange(1)), "1\t\t\tr1c1\tr1c2");
    EXPECT_EQ(grid.ColumnWidth(1), kGridDefaultColumnWidth);
    EXPECT_EQ(grid.ColumnWidth(3), 11);

    grid.InsertCols(grid.Cols());
    // Inserting at Cols() appends an empty column, which shows as a trailing tab.
    EXPECT_EQ(grid.ClipText(grid.RowRange(0)), "0\t\t\tr0c1\tr0c2\t");

    // Deleting a case and its date column from the report.
    grid.RemoveCols(3, 2);
    EXPECT_EQ(grid.ClipText(grid.RowRange(0)), "0\t\t\t");
    EXPECT_EQ(grid.ColumnWidth(0), 10);
    EXPECT_EQ(grid.ColumnWidth(3), kGridDefaultColumnWidth);
    // The count is cut to the end, leaving one column, and the fixed columns drop from 3 to 1.
    grid.RemoveCols(1, 99);
    EXPECT_EQ(grid.Cols(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.Text(1, 0), "1");
}

TEST(GridModelTest, ClearEmptiesCellsButKeepsTheLayout)
{
    GridModel grid = NumberedRows(3);
    grid.SetBackground(grid.All(), CellColor::FromRgb(1, 2, 3));
    grid.SetCheck(1, 1, CellCheck::Unchecked);
    grid.SetColumnWidth(1, 0);
    grid.SetRowHidden(1, true);
    grid.SetFixedRows(1);
    // Clear empties cell texts and styles but keeps widths, hidden flags and fixed counts.
    grid.Clear();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(grid.Cell(r, c), GridCell{});
    }
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.ColumnWidth(1), 0);
    EXPECT_TRUE(grid.IsRowHidden(1));
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(GridModelTest, ClipTextSeparatesCellsByTabsAndRowsByLineEnds)
{
    GridModel grid(3, 3);
    grid.SetText(0, 0, "Yr");
    grid.SetText(0, 1, "Value");
    grid.SetText(1, 0, "1");
    grid.SetText(1, 1, "6,000.00");
    grid.SetText(2, 0, "2");
    grid.SetText(2, 1, "4,800.00");
    grid.SetRowHidden(2, true);
    grid.SetColumnWidth(2, 0);

    // Hidden rows and columns are copied like the others; no separator after the last row.
    EXPECT_EQ(grid.ClipText(grid.All()), "Yr\tValue\t\n1\t6,000.00\t\n2\t4,800.00\t");
    EXPECT_EQ(grid.ClipText(GridRange{1, 1, 9, 1}), "6,000.00\n4,800.00");
    EXPECT_EQ(grid.ClipText(GridRange::Cell(0, 1)), "Value");
    // A range whose first row comes after its last gives empty text.
    EXPECT_EQ(grid.ClipText(GridRange{2, 0, 1, 1}), QString());
    // Copy Transpose: the copied rows form one line.
    EXPECT_EQ(grid.ClipText(GridRange{0, 0, 2, 1}, u"\t"), "Yr\tValue\t1\t6,000.00\t2\t4,800.00");
}

TEST(GridModelTest, RowsClipTextTakesRowsInGridOrder)
{
    // A multi-row list selection of rows 5 and 2, picked in that order.
    const GridModel grid = NumberedRows(6);
    // Duplicates, -1 and 6 (past the last row) are dropped, and rows are sorted, so 5, 2, 5 gives
    // row 2 and then row 5.
    const std::vector<int> picked{5, 2, 5, -1, 6};
    EXPECT_EQ(grid.RowsClipText(picked), "2\tr2c1\n5\tr5c1");
    EXPECT_EQ(grid.RowsClipText(picked, u"\t"), "2\tr2c1\t5\tr5c1");
    EXPECT_EQ(grid.RowsClipText(std::vector<int>{}), QString());
}

TEST(GridModelTest, CopiesLeaveTheObserverBehindAndAssignmentTellsIt)
{
    RecordingObserver observer;
    GridModel grid = NumberedRows(3);
    grid.SetObserver(&observer);

    // The notice carries the range cut to the grid: rows 1 to 7 become 1 to 2, and columns -4 to 0
    // become 0.
    grid.SetBackground(GridRange{1, -4, 7, 0}, CellColor::FromRgb(0, 0, 0));
    ASSERT_EQ(observer.cellRanges.size(), 1u);
    EXPECT_EQ(observer.cellRanges[0], (GridRange{1, 0, 2, 0}));
    grid.SetText(9, 9, "outside");
    EXPECT_EQ(observer.cellRanges.size(), 1u) << "nothing changed, nothing to tell";

    // A copy has no observer, so its changes send no notices.
    GridModel copy = grid;
    copy.SetText(0, 0, "copy");
    copy.SetRows(1);
    EXPECT_EQ(observer.cellRanges.size(), 1u);
    EXPECT_EQ(observer.layoutChanges, 0);

    // Assigning over the observed grid counts as one layout change, and the grid keeps its
    // observer.
    grid = copy;
    EXPECT_EQ(observer.layoutChanges, 1);
    EXPECT_EQ(grid.Rows(), 1);
    grid = NumberedRows(4);
    EXPECT_EQ(observer.layoutChanges, 2);
    // The move, the width and the hidden flag count as one layout change each, so the total goes
    // from 2 to 5.
    grid.MoveRow(0, 3);
    grid.SetColumnWidth(0, 3);
    grid.SetRowHidden(0, true);
    EXPECT_EQ(observer.layoutChanges, 5);
    grid.SetObserver(nullptr);
    // With the observer cleared, a resize sends nothing.
    grid.SetRows(9);
    EXPECT_EQ(observer.layoutChanges, 5);
}

TEST(GridModelTest, MovedFromGridIsEmpty)
{
    GridModel grid = NumberedRows(3);
    // The moved-from grid is left as an empty 0 by 0 grid that can still be read.
    GridModel taken = std::move(grid);
    EXPECT_EQ(taken.Rows(), 3);
    EXPECT_EQ(grid.Rows(), 0); // NOLINT(bugprone-use-after-move): the state is defined
    EXPECT_EQ(grid.Cols(), 0);
    EXPECT_EQ(grid.Cell(0, 0), GridCell{});
}

// A filler that writes "r<row>" into column 0 and counts its calls.
struct CountingFiller {
    // A shared_ptr, so every copy of the filler, including those held by copied grids, logs into
    // one vector.
    std::shared_ptr<std::vector<int>> calls = std::make_shared<std::vector<int>>();
    GridModel::RowFiller Filler() const
    {
        return [calls = calls](int row, std::span<GridCell> cells) {
            calls->push_back(row);
            // Writes only column 0, so the other columns keep what the row held before it was
            // filled.
            cells[0].text = QStringLiteral("r%1").arg(row);
        };
    }
};

TEST(GridModelTest, FilledRowsAreMadeWhenRead)
{
    GridModel grid(1000, 2);
    grid.SetAlign(grid.ColRange(1), CellAlign::Right);
    grid.SetText(0, 0, QStringLiteral("head"));
    RecordingObserver observer;
    grid.SetObserver(&observer);
    CountingFiller counting;
    // Rows 1 to 999 are filled only when read; nothing has run yet.
    grid.SetRowFiller(1, 999, counting.Filler());
    EXPECT_TRUE(counting.calls->empty());

    EXPECT_EQ(grid.Text(500, 0), QStringLiteral("r500"));
    EXPECT_EQ(grid.Text(500, 1), QString());
    EXPECT_EQ(grid.Cell(500, 1).align, CellAlign::Right);  // what the row held stays
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("head"));    // outside the filled rows
    EXPECT_EQ(*counting.calls, std::vector<int>{500});     // once per row
    // Filling a row on read is not a change, so the observer is not told.
    EXPECT_EQ(observer.layoutChanges, 0);
    EXPECT_TRUE(observer.cellRanges.empty());

    // An edit fills the row first and keeps the edit.
    grid.SetText(7, 1, QStringLiteral("x"));
    EXPECT_EQ(grid.ClipText(grid.RowRange(7)), QStringLiteral("r7\tx"));
    // A braced GridRange of top, left, bottom, right: rows 998 to 999 of column 0.
    EXPECT_EQ(grid.ClipText({998, 0, 999, 0}), QStringLiteral("r998\nr999"));
    grid.SetObserver(nullptr);
}

TEST(GridModelTest, RowOrderChangesFillEveryRowFirst)
{
    CountingFiller counting;
    GridModel grid(5, 1);
    grid.SetRowFiller(0, 4, counting.Filler());
    // Moving a row fills every row first, so each keeps the text of its own original index, not of
    // its new one.
    grid.MoveRow(0, 4);
    EXPECT_EQ(Column0(grid), QStringLiteral("r1r2r3r4r0"));
    GridModel inserted(4, 1);
    inserted.SetRowFiller(1, 3, counting.Filler());
    // Row 0 lies outside the filled range and the new row at 1 is plain, so only r1r2r3 appears.
    inserted.InsertRows(1);
    EXPECT_EQ(Column0(inserted), QStringLiteral("r1r2r3"));
    GridModel widened(3, 1);
    widened.SetRowFiller(0, 2, counting.Filler());
    // Inserting a column at 0 shifts the filled text to column 1.
    widened.InsertCols(0);
    EXPECT_EQ(widened.Text(2, 1), QStringLiteral("r2"));
    // Growing keeps the rows to fill; new rows are plain.
    GridModel grown(3, 1);
    grown.SetRowFiller(0, 2, counting.Filler());
    grown.SetRows(5);
    EXPECT_EQ(Column0(grown), QStringLiteral("r0r1r2"));
}

TEST(GridModelTest, CopiesFillOnTheirOwnAndClearDropsTheFiller)
{
    CountingFiller counting;
    GridModel grid(3, 1);
    grid.SetRowFiller(0, 2, counting.Filler());
    const GridModel copy = grid;
    // The copy and the original each call the filler for row 1 themselves, two calls in all.
    EXPECT_EQ(copy.Text(1, 0), QStringLiteral("r1"));
    EXPECT_EQ(grid.Text(1, 0), QStringLiteral("r1"));
    EXPECT_EQ(counting.calls->size(), 2u);
    // Clear drops the filler, so the original's row 2 stays empty while the copy still fills its
    // own.
    grid.Clear();
    EXPECT_EQ(grid.Text(2, 0), QString());
    EXPECT_EQ(copy.Text(2, 0), QStringLiteral("r2"));
}


// A history reads again only what changed: a cell change moves its
// column's revision alone, a layout change every column's, and a copy keeps
// the revisions of the contents it copied.
TEST(GridModelTest, RevisionsFollowEveryChange)
{
    GridModel grid(4, 3);
    const quint64 start = grid.Revision();
    const quint64 col0 = grid.ColumnRevision(0);
    const quint64 col2 = grid.ColumnRevision(2);

    grid.SetText(1, 1, QStringLiteral("a"));
    EXPECT_NE(grid.Revision(), start);
    EXPECT_EQ(grid.ColumnRevision(0), col0);
    // The changed column takes the new grid revision as its own.
    EXPECT_EQ(grid.ColumnRevision(1), grid.Revision());
    EXPECT_EQ(grid.ColumnRevision(2), col2);
    // A cell change leaves the layout revision alone.
    EXPECT_EQ(grid.LayoutRevision(), start);

    const GridModel copy = grid;
    EXPECT_EQ(copy.Revision(), grid.Revision());
    EXPECT_EQ(copy.ColumnRevision(1), grid.ColumnRevision(1));

    // Changes of the rows or of the columns' order are every column's.
    const std::pair<const char*, std::function<void(GridModel&)>> wholeChanges[] = {
        {"rows", [](GridModel& g) { g.SetRows(5); }},
        {"swap", [](GridModel& g) { g.SwapRows(0, 1); }},
        {"columns", [](GridModel& g) { g.InsertCols(1, 1); }},
        {"filler", [](GridModel& g) { g.SetRowFiller(0, 1, [](int, std::span<GridCell>) {}); }},
        {"assigned", [](GridModel& g) { g = GridModel(4, 3); }},
    };
    for (const auto& [name, change] : wholeChanges) {
        GridModel changed = grid;
        change(changed);
        EXPECT_NE(changed.LayoutRevision(), grid.LayoutRevision()) << name;
        // After a whole change, every column's revision equals the new layout revision.
        for (int col = 0; col < changed.Cols(); ++col)
            EXPECT_EQ(changed.ColumnRevision(col), changed.LayoutRevision()) << name << " column " << col;
    }
    // Others leave the columns they do not touch as they were.
    struct Kept {
        const char* name;
        std::function<void(GridModel&)> change;
        std::vector<int> changedColumns;
    };
    // A width change touches column 0 alone, hidden and fixed rows touch no column, and adding a
    // column touches only column 3. The other columns keep their old revisions.
    const Kept keptChanges[] = {
        {"width", [](GridModel& g) { g.SetColumnWidth(0, 77); }, {0}},
        {"hidden row", [](GridModel& g) { g.SetRowHidden(2, true); }, {}},
        {"fixed rows", [](GridModel& g) { g.SetFixedRows(1); }, {}},
        {"column added", [](GridModel& g) { g.SetCols(4); }, {3}},
    };
    for (const Kept& kept : keptChanges) {
        GridModel changed = grid;
        kept.change(changed);
        EXPECT_NE(changed.Revision(), grid.Revision()) << kept.name;
        for (int col = 0; col < changed.Cols(); ++col) {
            const bool touched = std::ranges::find(kept.changedColumns, col) != kept.changedColumns.end();
            if (touched)
                EXPECT_EQ(changed.ColumnRevision(col), changed.Revision()) << kept.name << " column " << col;
            else
                EXPECT_EQ(changed.ColumnRevision(col), grid.ColumnRevision(col)) << kept.name << " column " << col;
        }
    }
}

} // namespace
