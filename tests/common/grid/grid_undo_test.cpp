/*
 * Checks that GridUndo turns each change made inside Record into one named QUndoStack step that
 * undo and redo replay exactly, judged by comparing GridDump text before and after. Every test
 * resets the history first, runs changes through Record, then drives Stack() directly. The tests
 * also cover steps that change nothing or nest, writes made outside any step, and how many bytes a
 * long history of a wide grid takes.
 */
#include "common/grid/grid_undo.h"

#include "support/grid_dump.h"

#include <gtest/gtest.h>

#include <QUndoStack>

namespace {

// A report-sized grid: a caption column and cases of `rows` rows, shaded in turn.
GridModel WideGrid(int cases, int rows = 25)
{
    // Column 0 is the caption column and columns 1..cases are the cases. Widths run 90..96 by col
    // % 7, and cell (2, 1) reads "75.1" since 2*37+1 = 75, so nearby columns differ in their
    // dumps.
    GridModel grid(rows, cases + 1);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int col = 0; col <= cases; ++col) {
        grid.SetColumnWidth(col, 90 + col % 7);
        for (int row = 0; row < grid.Rows(); ++row)
            grid.SetText(row, col, QStringLiteral("%1.%2").arg(row * 37 + col).arg(col));
        // Odd columns are shaded, so removing one column flips the shading of every later one,
        // which the last test relies on.
        if (col % 2)
            grid.SetBackground(grid.ColRange(col), CellColor::FromRgb(0xe0e0ff));
    }
    return grid;
}

TEST(GridUndoTest, EveryKindOfChangeIsTakenBackAndDoneAgain)
{
    struct Case {
        const char* name;
        std::function<void(GridModel&)> change;
    };
    const std::vector<Case> cases{
        {"text", [](GridModel& g) { g.SetText(2, 1, QStringLiteral("new")); }},
        {"style", [](GridModel& g) { g.SetBold(g.RowRange(3), true); }},
        {"tick", [](GridModel& g) { g.SetCheck(4, 2, CellCheck::Checked); }},
        {"rows added", [](GridModel& g) { g.InsertRows(2, 3); }},
        {"rows removed", [](GridModel& g) { g.RemoveRows(1, 2); }},
        {"rows swapped", [](GridModel& g) { g.SwapRows(1, 5); }},
        {"columns removed", [](GridModel& g) { g.RemoveCols(1, 2); }},
        {"columns added", [](GridModel& g) { g.InsertCols(2); }},
        {"width", [](GridModel& g) { g.SetColumnWidth(3, 200); }},
        {"hidden row", [](GridModel& g) { g.SetRowHidden(6, true); }},
        {"fixed counts", [](GridModel& g) { g.SetFixedCols(0); }},
        {"emptied", [](GridModel& g) { g.Resize(1, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridModel grid = WideGrid(4);
        GridUndo history(grid, nullptr);
        // Reset empties the history and marks it clean before any step is recorded.
        history.Reset();
        const std::string before = GridDump(grid);
        int pageState = 1;
        // The third argument captures pageState when it is called and returns a lambda that writes
        // that value back. Undo is expected to restore 1 and redo 2, so the page state moves with
        // the step.
        ASSERT_TRUE(history.Record(QString::fromLatin1(c.name), [&] {
            c.change(grid);
            pageState = 2;
        }, [&] { return [&pageState, value = pageState] { pageState = value; }; }));
        const std::string after = GridDump(grid);
        // Each case must really alter the dump, or the undo and redo checks below would prove
        // nothing.
        ASSERT_NE(before, after);

        history.Stack()->undo();
        EXPECT_EQ(GridDump(grid), before);
        EXPECT_EQ(pageState, 1);
        history.Stack()->redo();
        EXPECT_EQ(GridDump(grid), after);
        EXPECT_EQ(pageState, 2);
        EXPECT_EQ(history.Stack()->undoText(), QString::fromLatin1(c.name));
    }
}

TEST(GridUndoTest, StepsThatChangeNothingOrNestAreNotKeptApart)
{
    GridModel grid = WideGrid(3);
    GridUndo history(grid, nullptr);
    history.Reset();
    // Writing a cell's own text back changes nothing, so Record returns false and pushes no step.
    EXPECT_FALSE(history.Record(QStringLiteral("nothing"), [&] { grid.SetText(1, 1, grid.Text(1, 1)); }));
    EXPECT_EQ(history.Stack()->count(), 0);

    const std::string before = GridDump(grid);
    // The inner Record runs while the outer one is open and folds into it, so the stack holds one
    // step and a single undo takes back both writes.
    history.Record(QStringLiteral("outer"), [&] {
        grid.SetText(1, 1, QStringLiteral("a"));
        history.Record(QStringLiteral("inner"), [&] { grid.SetText(2, 2, QStringLiteral("b")); });
    });
    EXPECT_EQ(history.Stack()->count(), 1);
    history.Stack()->undo();
    EXPECT_EQ(GridDump(grid), before);
}

TEST(GridUndoTest, AChangeOutsideAStepEndsTheHistoryAndLeavesItUnclean)
{
    GridModel grid = WideGrid(3);
    GridUndo history(grid, nullptr);
    history.Reset();
    history.Record(QStringLiteral("one"), [&] { grid.SetText(1, 1, QStringLiteral("a")); });
    history.Stack()->setClean();
    // This write happens outside any Record, so afterwards only "two" stays on the stack. Undoing
    // it keeps this write, and the clean mark set on the dropped step is gone.
    grid.SetText(3, 3, QStringLiteral("program"));
    history.Record(QStringLiteral("two"), [&] { grid.SetText(2, 2, QStringLiteral("b")); });
    // Taking "one" back over the program's write would mix two states.
    EXPECT_EQ(history.Stack()->count(), 1);
    EXPECT_EQ(history.Stack()->undoText(), QStringLiteral("two"));
    history.Stack()->undo();
    EXPECT_EQ(grid.Text(3, 3), QStringLiteral("program"));
    EXPECT_FALSE(history.Stack()->isClean());

    // Open and New start again from a clean history.
    history.Reset();
    EXPECT_EQ(history.Stack()->count(), 0);
    EXPECT_TRUE(history.Stack()->isClean());
}

TEST(GridUndoTest, AWideReportsHistoryKeepsEachDistinctColumnOnce)
{
    // 255 cases of 381 rows: one copy of the grid is about 4 MB of cells.
    GridModel grid = WideGrid(255, 381);
    GridUndo history(grid, nullptr);
    history.Reset();
    // The starting size serves as the baseline for the grid itself.
    const std::size_t start = history.HistoryBytes();

    // 100 steps that each change one case's title take little beyond the grid itself.
    for (int step = 0; step < 100; ++step)
        history.Record(QStringLiteral("Rename"),
                       [&] { grid.SetText(0, 1 + step % 255, QStringLiteral("Case %1").arg(step)); });
    // (A copy per step would be a hundred times the grid.)
    EXPECT_LT(history.HistoryBytes(), start + start / 2);

    // Deleting a case shades every later case the other way; deleting the
    // next one shades them back, and those columns are shared again.
    for (int step = 0; step < 50; ++step) {
        // Removing column 1 and reshading the rest gives later columns the other shade. The next
        // step flips them back, so their contents match earlier states again.
        history.Record(QStringLiteral("Delete"), [&] {
            grid.RemoveCols(1);
            for (int col = 1; col < grid.Cols(); ++col)
                grid.SetBackground(grid.ColRange(col), col % 2 ? CellColor::FromRgb(0xe0e0ff) : CellColor());
        });
    }
    // SetCols(1) leaves only the caption column.
    history.Record(QStringLiteral("Delete All"), [&] { grid.SetCols(1); });
    // 100 renames, 50 deletes and one Delete All make 151 steps.
    EXPECT_EQ(history.Stack()->count(), 151);
    EXPECT_LT(history.HistoryBytes(), std::size_t(50) << 20);

    // Every step still leads back to the start.
    const std::string last = GridDump(grid);
    while (history.Stack()->canUndo())
        history.Stack()->undo();
    // A fresh WideGrid with the same sizes is the state before any step.
    EXPECT_EQ(GridDump(grid), GridDump(WideGrid(255, 381)));
    while (history.Stack()->canRedo())
        history.Stack()->redo();
    EXPECT_EQ(GridDump(grid), last);
}

}  // namespace
