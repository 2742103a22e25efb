// Formulas filled down a column: every cell must read, show and recalculate
// exactly as if it had been given its own text, also after cells of the run
// are replaced, cleared or filled again.
#include "common/sheet/sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int kRows = 120;

// A small running balance: A inputs, B = previous B less A plus C1 interest,
// D a window sum (a range), E an IF over the row, F reads the row below.
struct Column {
    int col;
    const char* formulaAtRow2;
};
const Column kColumns[] = {
    {2, "B1-A2+(B1*$C$1)"},
    {4, "SUM(A1:A2)"},
    {5, "IF(A2>5,b1,0)"},
    {6, "A3*2"},
};

// The text of formulaAtRow2 written for row r, by hand.
QString TextAt(const char* formulaAtRow2, int r)
{
    QString text = QString::fromLatin1(formulaAtRow2);
    text.replace(QStringLiteral("B1-A2+"), QStringLiteral("B%1-A%2+").arg(r - 1).arg(r));
    text.replace(QStringLiteral("A1:A2"), QStringLiteral("A%1:A%2").arg(r - 1).arg(r));
    text.replace(QStringLiteral("A2>5,b1"), QStringLiteral("A%1>5,b%2").arg(r).arg(r - 1));
    text.replace(QStringLiteral("(B1*"), QStringLiteral("(B%1*").arg(r - 1));
    text.replace(QStringLiteral("A3*"), QStringLiteral("A%1*").arg(r + 1));
    return text;
}

void Inputs(Sheet& sheet)
{
    sheet.SetNumber(1, 3, 0.01);
    sheet.SetNumber(1, 2, 1000);
    for (int r = 1; r <= kRows + 1; ++r)
        sheet.SetNumber(r, 1, r % 9);
}

void ByCell(Sheet& sheet)
{
    for (int r = 2; r <= kRows; ++r)
        for (const Column& c : kColumns)
            sheet.SetFormula(r, c.col, TextAt(c.formulaAtRow2, r));
}

void ByFill(Sheet& sheet)
{
    for (const Column& c : kColumns)
        sheet.FillFormula(c.col, 2, kRows, QStringLiteral("=") + QString::fromLatin1(c.formulaAtRow2));
}

void ExpectSame(const Sheet& cells, const Sheet& filled, const char* when)
{
    SCOPED_TRACE(when);
    for (int r = 1; r <= kRows + 1; ++r) {
        for (int col = 1; col <= 6; ++col) {
            ASSERT_EQ(filled.FormulaText(r, col), cells.FormulaText(r, col)) << r << "," << col;
            ASSERT_EQ(filled.HasFormula(r, col), cells.HasFormula(r, col)) << r << "," << col;
            const CellValue a = cells.Value(r, col), b = filled.Value(r, col);
            ASSERT_EQ(b.kind, a.kind) << r << "," << col;
            ASSERT_EQ(b.error, a.error) << r << "," << col;
            ASSERT_EQ(b.number, a.number) << r << "," << col;  // bit for bit: same operations
        }
    }
}

TEST(SheetFillTest, ReadsAndRecalculatesAsCellByCellFormulas)
{
    Sheet cells, filled;
    Inputs(cells);
    Inputs(filled);
    ByCell(cells);
    ByFill(filled);
    EXPECT_EQ(filled.FormulaText(5, 2), QStringLiteral("=B4-A5+(B4*$C$1)"));
    EXPECT_EQ(filled.FormulaText(5, 5), QStringLiteral("=IF(A5>5,b4,0)"));  // as written, case kept
    ExpectSame(cells, filled, "built");

    // Edits, each applied to both sheets.
    const std::vector<std::pair<const char*, std::function<void(Sheet&)>>> edits = {
        {"an input in the middle", [](Sheet& s) { s.SetNumber(40, 1, 100); }},
        {"the absolute cell", [](Sheet& s) { s.SetNumber(1, 3, 0.02); }},
        {"a number over a filled cell", [](Sheet& s) { s.SetNumber(60, 2, 5); }},
        {"a formula over a filled cell", [](Sheet& s) { s.SetFormula(61, 2, QStringLiteral("B60*2")); }},
        {"a text over a filled cell", [](Sheet& s) { s.SetText(30, 6, QStringLiteral("x")); }},
        {"part of the fill cleared", [](Sheet& s) { s.Clear({{90, 4}, {95, 5}}, Sheet::ClearWhat::Contents); }},
        {"an input after the replacements", [](Sheet& s) { s.SetNumber(10, 1, -7); }},
    };
    for (const auto& [what, edit] : edits) {
        edit(cells);
        edit(filled);
        ExpectSame(cells, filled, what);
    }
    for (int round = 0; round < 3; ++round) {
        ByCell(cells);
        ByFill(filled);
        cells.SetNumber(12, 1, round);
        filled.SetNumber(12, 1, round);
        ExpectSame(cells, filled, "rebuilt");
    }
}

TEST(SheetFillTest, ShorterFillAfterALongerOneLeavesTheRowsBelow)
{
    Sheet sheet;
    sheet.SetNumber(1, 1, 1);
    sheet.FillFormula(1, 2, 1000, QStringLiteral("A1+1"));
    EXPECT_EQ(sheet.Number(1000, 1), 1000);
    sheet.Clear({{11, 1}, {1000, 1}}, Sheet::ClearWhat::Contents);
    sheet.FillFormula(1, 2, 10, QStringLiteral("A1*2"));
    EXPECT_EQ(sheet.Number(10, 1), 512);
    EXPECT_EQ(sheet.LastUsedRow(), 10);
    EXPECT_FALSE(sheet.Value(11, 1).IsNumber() || sheet.Value(11, 1).IsError());
    sheet.SetNumber(1, 1, 3);
    EXPECT_EQ(sheet.Number(10, 1), 1536);
}

TEST(SheetFillTest, CyclesAndReferencesOffTheSheet)
{
    Sheet sheet;
    // Each cell reads itself.
    sheet.FillFormula(1, 1, 5, QStringLiteral("A1+1"));
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(sheet.Value(r, 1).error, CellError::Circular) << r;
    // The cell below the last row of the sheet does not exist.
    sheet.FillFormula(2, kSheetMaxRows - 2, kSheetMaxRows, QStringLiteral("B16383+1"));
    EXPECT_EQ(sheet.FormulaText(kSheetMaxRows, 2), QStringLiteral("=B16385+1"));
    EXPECT_EQ(sheet.Value(kSheetMaxRows, 2).error, CellError::Ref);
    EXPECT_TRUE(sheet.Value(kSheetMaxRows - 2, 2).IsError());  // reads the #REF! below it
}

TEST(SheetFillTest, MovedFormulaTexts)
{
    struct Case {
        const char* formula;
        int toRow;  // written for row 5
        const char* expected;
    };
    const Case cases[] = {
        {"H4-B5-I4", 7, "=H6-B7-I6"},
        {"(h4-i4)*$j$1", 6, "=(h5-i5)*$j$1"},
        {"A$1+$A5", 9, "=A$1+$A9"},
        {"SUM(A1:B5) + 1", 105, "=SUM(A101:B105) + 1"},
        {"IF(A5>0,\"A5\",B04)", 6, "=IF(A6>0,\"A5\",B5)"},
        {"2*3", 500, "=2*3"},
    };
    for (const Case& c : cases) {
        Sheet sheet;
        sheet.FillFormula(3, 5, c.toRow, QString::fromLatin1(c.formula));
        EXPECT_EQ(sheet.FormulaText(5, 3), QStringLiteral("=") + QString::fromLatin1(c.formula)) << c.formula;
        EXPECT_EQ(sheet.FormulaText(c.toRow, 3), QString::fromLatin1(c.expected)) << c.formula;
    }
}

}  // namespace
