// The sheet as the pages use it: typed entry, recalculation after edits,
// circular references, formats, selection, clipboard text and change
// notification.
#include "common/sheet/sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Two locales with opposite separators: the US one groups with commas and uses a decimal point,
// the German one does the reverse, as the cases "1,234.5" and "1.234,5" check.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

// One typed entry, the locale it is read in, and what the cell must hold afterwards: its value
// kind, its number, and whether a formula is stored.
struct TypedCase {
    const char* typed;
    const QLocale* locale;
    CellValue::Kind kind;
    double number;  // for numbers (and formulas, by their value)
    // True when the entry must be kept as a formula, which the loop checks through HasFormula
    // rather than through the value.
    bool formula;
};

// Each case starts from A1 = 10 and B2 = 99, so a formula's value comes from A1 (=A1*2 gives 20,
// +A1 gives 10). Text and empty results expect number 0, which shows the old 99 does not survive.
TEST(SheetEntryTest, TypedTextBecomesNumberPercentFormulaOrText)
{
    // A percent sign divides by 100, with or without a blank before it ("2 %" gives 0.02). A lone
    // "+" or "%", a date-like entry and misplaced grouping ("1,2,3") stay text. Blanks alone leave
    // the cell empty.
    const TypedCase cases[] = {
        {"1,234.5", &kUs, CellValue::Kind::Number, 1234.5, false},
        {" 42 ", &kUs, CellValue::Kind::Number, 42, false},
        {"-7", &kUs, CellValue::Kind::Number, -7, false},
        {"8.125%", &kUs, CellValue::Kind::Number, 0.08125, false},
        {"2 %", &kUs, CellValue::Kind::Number, 0.02, false},
        {"1.234,5", &kDe, CellValue::Kind::Number, 1234.5, false},
        {"12,5%", &kDe, CellValue::Kind::Number, 0.125, false},
        {"=A1*2", &kUs, CellValue::Kind::Number, 20, true},
        {" =1+1", &kUs, CellValue::Kind::Number, 2, true},
        {"+A1", &kUs, CellValue::Kind::Number, 10, true},
        {"+", &kUs, CellValue::Kind::Text, 0, false},
        {"abc", &kUs, CellValue::Kind::Text, 0, false},
        {"12-05-2003", &kUs, CellValue::Kind::Text, 0, false},
        {"1,2,3", &kUs, CellValue::Kind::Text, 0, false},
        {"%", &kUs, CellValue::Kind::Text, 0, false},
        {"  ", &kUs, CellValue::Kind::Empty, 0, false},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        Sheet sheet;
        sheet.SetLocale(*c.locale);
        sheet.SetNumber(1, 1, 10);
        sheet.SetNumber(2, 2, 99);
        // EnterTyped goes over a cell that already holds a number, so every case also checks that
        // typed entry replaces the old contents.
        sheet.EnterTyped(2, 2, QString::fromUtf8(c.typed));
        const CellValue value = sheet.Value(2, 2);
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_DOUBLE_EQ(value.number, c.number);
        EXPECT_EQ(sheet.HasFormula(2, 2), c.formula);
        // Text entries keep exactly the string that was typed, so comparing against the raw input
        // is enough.
        if (c.kind == CellValue::Kind::Text) {
            EXPECT_EQ(value.text, QString::fromUtf8(c.typed));
        }
    }
}

// FormulaText is the edit text of a cell. Formulas get a leading "=" whether or not one was given,
// and references keep the case they were entered in ($j$1 stays lower case). Numbers come back in
// locale form, text as is, and an empty cell as an empty string.
TEST(SheetEntryTest, FormulaTextShowsWhatWasEntered)
{
    Sheet sheet(10, 10);
    sheet.SetLocale(kUs);
    sheet.SetFormula(5, 4, QStringLiteral("(H4-I4)*$j$1"));
    sheet.SetFormula(5, 2, QStringLiteral("=F5-D5"));
    sheet.SetNumber(1, 1, 0.1);
    sheet.SetText(1, 2, QStringLiteral("Balance"));
    EXPECT_EQ(sheet.FormulaText(5, 4), QStringLiteral("=(H4-I4)*$j$1"));
    EXPECT_EQ(sheet.FormulaText(5, 2), QStringLiteral("=F5-D5"));
    EXPECT_EQ(sheet.FormulaText(1, 1), QStringLiteral("0.1"));
    EXPECT_EQ(sheet.FormulaText(1, 2), QStringLiteral("Balance"));
    EXPECT_EQ(sheet.FormulaText(9, 9), QString());
    // Typing the formula text back reproduces the cell.
    sheet.EnterTyped(6, 4, sheet.FormulaText(5, 4));
    // The round trip only holds because EnterTyped treats a leading "=" as a formula, as the entry
    // cases above show.
    EXPECT_TRUE(sheet.HasFormula(6, 4));
}

TEST(SheetEntryTest, NumbersEnteredAgainAsEditedStayNumbers)
{
    // Very large and very small numbers in locales whose exponent form does
    // not read back (Swedish writes "1×10^−05").
    const QLocale locales[] = {kUs, kDe, QLocale(QLocale::Swedish, QLocale::Sweden),
                               QLocale(QLocale::Finnish, QLocale::Finland)};
    // Tiny, huge, many-digit and negative values. 123456789.125 needs every digit kept, so the
    // edit text cannot be rounded.
    const double numbers[] = {1e-5, -1.5e-7, 1e26, 123456789.125, -0.25};
    for (const QLocale& locale : locales) {
        Sheet sheet(10, 10);
        sheet.SetLocale(locale);
        // Each number goes out through FormulaText and back in through EnterTyped. The test asks
        // that the locale's written form always reads back as a number.
        for (const double number : numbers) {
            SCOPED_TRACE(locale.name().toStdString() + " " + std::to_string(number));
            sheet.SetNumber(1, 1, number);
            sheet.EnterTyped(1, 1, sheet.FormulaText(1, 1));
            const CellValue value = sheet.Value(1, 1);
            ASSERT_TRUE(value.IsNumber()) << value.text.toStdString();
            // Exact equality, not a tolerance: the round trip must give back the same double bit
            // for bit.
            EXPECT_EQ(value.number, number);
        }
    }
}

TEST(SheetRecalcTest, EditsFlowThroughDependents)
{
    Sheet sheet;
    sheet.SetNumber(1, 1, 100);
    sheet.SetFormula(1, 2, QStringLiteral("A1*2"));
    sheet.SetFormula(1, 3, QStringLiteral("B1+A1"));
    sheet.SetFormula(1, 4, QStringLiteral("D2*3"));  // refers to a cell written later
    sheet.SetNumber(2, 5, 7);
    sheet.SetFormula(3, 5, QStringLiteral("E2+1"));  // independent of A1
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 300.0);
    // D2 is still empty here and reads as 0, so D1 = 0 * 3.
    EXPECT_DOUBLE_EQ(sheet.Number(1, 4), 0.0);
    EXPECT_DOUBLE_EQ(sheet.Number(3, 5), 8.0);

    sheet.SetNumber(1, 1, 5);
    // Writing D2 after D1 was set must still reach D1 (4 * 3 = 12), so dependencies on cells that
    // were empty when the formula was entered are kept.
    sheet.SetNumber(2, 4, 4);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 15.0);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 4), 12.0);
    // E3 depends only on E2, so its 8 must not change when A1 or D2 is edited.
    EXPECT_DOUBLE_EQ(sheet.Number(3, 5), 8.0);

    // A formula replaced by a number, then cleared: dependents follow.
    sheet.SetNumber(1, 2, 1);
    // B1 is now the constant 1, so C1 = B1 + A1 = 1 + 5.
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 6.0);
    sheet.Clear({{1, 2}, {1, 2}});
    // A cleared B1 reads as 0 in arithmetic: C1 = 0 + 5.
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 5.0);
    sheet.SetText(1, 1, QStringLiteral("x"));
    // Text in arithmetic gives #VALUE!, which C1 receives through A1.
    EXPECT_EQ(sheet.Value(1, 3).error, CellError::Value);
}

TEST(SheetRecalcTest, LongChainNeedsNoDeepStack)
{
    // A(r) = A(r-1) + 1 down the whole sheet: evaluation order must not recurse.
    Sheet sheet;
    sheet.SetNumber(1, 1, 1);
    // Row r ends up holding r, a chain as long as the sheet's row limit with each link depending
    // on the one above.
    for (int r = 2; r <= kSheetMaxRows; ++r)
        sheet.SetFormula(r, 1, QStringLiteral("A%1+1").arg(r - 1));
    EXPECT_DOUBLE_EQ(sheet.Number(kSheetMaxRows, 1), kSheetMaxRows);
    sheet.SetNumber(1, 1, 10);
    // Raising A1 by 9 has to reach the last row through the entire chain.
    EXPECT_DOUBLE_EQ(sheet.Number(kSheetMaxRows, 1), kSheetMaxRows + 9.0);
    EXPECT_DOUBLE_EQ(sheet.Number(100, 1), 109.0);
}

TEST(SheetRecalcTest, RewrittenFormulasKeepCorrectDependencies)
{
    // Thousands of rewrites retire old dependency entries; they must never
    // drive a recalculation once swept or outlived.
    Sheet sheet;
    // The same three cells are rewritten 3000 times, each rewrite replacing the dependencies of
    // the formula before it.
    for (int k = 0; k < 3000; ++k) {
        sheet.SetFormula(1, 2, QStringLiteral("A1+%1").arg(k));
        sheet.SetFormula(1, 3, QStringLiteral("B1*2"));
        sheet.SetFormula(2, 3, QStringLiteral("SUM(A1:A40)"));
        // A full Recalculate every 500 rounds mixes complete recalculation into the rewrites.
        if (k % 500 == 0)
            sheet.Recalculate();
    }
    // B1 now depends on A2, not A1. Working through the numbers: C1 = (7 + 1) * 2 = 16, C2 =
    // SUM(A1:A40) = 5 + 7 = 12, and setting A40 to 1 makes it 13.
    sheet.SetFormula(1, 2, QStringLiteral("A2+1"));
    sheet.SetNumber(1, 1, 5);
    sheet.SetNumber(2, 1, 7);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 16.0);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 3), 12.0);
    sheet.SetNumber(40, 1, 1);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 3), 13.0);
}

TEST(SheetRecalcTest, CircularReferencesAreErrorsUntilBroken)
{
    Sheet sheet;
    // A1 and B1 refer to each other. C1 sits behind the cycle, A2 refers to itself, and A3's range
    // takes in both A1 and A2.
    sheet.SetFormula(1, 1, QStringLiteral("B1+1"));
    sheet.SetFormula(1, 2, QStringLiteral("A1+1"));
    sheet.SetFormula(1, 3, QStringLiteral("A1*2"));  // behind the cycle
    sheet.SetFormula(2, 1, QStringLiteral("A2"));
    sheet.SetFormula(3, 1, QStringLiteral("SUM(A1:A5)"));
    sheet.SetNumber(4, 1, 1);
    sheet.SetFormula(4, 2, QStringLiteral("A4*3"));  // not involved
    // Every cell that is in a cycle or depends on one must report Circular and show "#CIRC!",
    // while B4, outside all of them, still computes 1 * 3.
    const std::pair<int, int> inCycle[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}};
    for (auto [row, col] : inCycle) {
        EXPECT_EQ(sheet.Value(row, col).error, CellError::Circular) << row << "," << col;
        EXPECT_EQ(sheet.ShownText(row, col), QStringLiteral("#CIRC!"));
    }
    EXPECT_DOUBLE_EQ(sheet.Number(4, 2), 3.0);

    // Breaking the cycles gives B1 = 5, so A1 = 6 and C1 = 12. A2 becomes 0, and the narrowed
    // SUM(A1:A2) = 6 + 0.
    sheet.SetNumber(1, 2, 5);
    sheet.SetNumber(2, 1, 0);
    sheet.SetFormula(3, 1, QStringLiteral("SUM(A1:A2)"));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 6.0);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 3), 12.0);
    EXPECT_DOUBLE_EQ(sheet.Number(3, 1), 6.0);
}

// Overwriting formulas with numbers keeps the evaluation order the sheet
// already has; the results must be those of a sheet built afresh.
TEST(SheetRecalcTest, FormulasOverwrittenByNumbersBetweenReads)
{
    Sheet sheet;
    sheet.SetNumber(1, 1, 1);
    for (int row = 2; row <= 6; ++row)
        sheet.SetFormula(row, 1, QStringLiteral("A%1+1").arg(row - 1));
    EXPECT_DOUBLE_EQ(sheet.Number(6, 1), 6.0);

    // A3 is now a constant, so A4, A5 and A6 become 11, 12 and 13.
    sheet.SetNumber(3, 1, 10);  // the chain now restarts at A3
    EXPECT_DOUBLE_EQ(sheet.Number(6, 1), 13.0);
    sheet.SetNumber(1, 1, 100);  // A2 still follows A1, A4.. no longer do
    EXPECT_DOUBLE_EQ(sheet.Number(2, 1), 101.0);
    EXPECT_DOUBLE_EQ(sheet.Number(6, 1), 13.0);
    // Text at A5 turns A6 = A5 + 1 into #VALUE!.
    sheet.SetText(5, 1, QStringLiteral("cut"));
    EXPECT_EQ(sheet.Value(6, 1).error, CellError::Value);
    sheet.SetFormula(5, 1, QStringLiteral("A4*2"));  // a new formula in a freed place
    // A4 is still 11, so A5 = 22 and A6 = 23.
    EXPECT_DOUBLE_EQ(sheet.Number(6, 1), 23.0);

    // A cycle broken by a number, with nothing else rewritten.
    sheet.SetFormula(1, 2, QStringLiteral("C1+1"));
    sheet.SetFormula(1, 3, QStringLiteral("B1+1"));
    sheet.SetFormula(1, 4, QStringLiteral("C1*2"));
    EXPECT_EQ(sheet.Value(1, 4).error, CellError::Circular);
    sheet.SetNumber(1, 3, 4);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 5.0);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 4), 8.0);
}

TEST(SheetFormatTest, ShownTextUsesCellThenColumnFormat)
{
    Sheet sheet;
    sheet.SetLocale(kUs);
    sheet.SetNumber(1, 1, 1234.5);
    sheet.SetNumber(2, 1, 0.2338);
    sheet.SetNumber(3, 1, 0.125);
    sheet.SetText(4, 1, QStringLiteral("N/A"));
    sheet.SetFormula(5, 1, QStringLiteral("1/0"));
    // With no format a number shows in its plain shortest form, and an empty cell shows nothing.
    EXPECT_EQ(sheet.ShownText(1, 1), QStringLiteral("1234.5"));
    EXPECT_EQ(sheet.ShownText(6, 1), QString());

    sheet.SetCellFormat(3, 1, QStringLiteral("0.0%"));
    // A3's "0.0%" is lost once the column format is set, so A3 shows "0.13". A2's cell format
    // comes after the column format and wins, so A2 shows "23.38%".
    sheet.SetColumnFormat(1, QStringLiteral("##,##0.00"));  // replaces the cell's own format
    sheet.SetCellFormat(2, 1, QStringLiteral("0.00%"));
    EXPECT_EQ(sheet.ShownText(1, 1), QStringLiteral("1,234.50"));
    EXPECT_EQ(sheet.ShownText(2, 1), QStringLiteral("23.38%"));
    // 0.125 under two decimals rounds up to 0.13.
    EXPECT_EQ(sheet.ShownText(3, 1), QStringLiteral("0.13"));
    // Formats change how numbers look, but text and error values show the same under any format.
    EXPECT_EQ(sheet.ShownText(4, 1), QStringLiteral("N/A"));
    EXPECT_EQ(sheet.ShownText(5, 1), QStringLiteral("#DIV/0!"));
    // An untouched cell reports the column format as its own.
    EXPECT_EQ(sheet.CellFormat(9, 1), QStringLiteral("##,##0.00"));

    // Clearing only the formats of A2:A3 drops their cell formats and leaves the column format in
    // place.
    sheet.Clear({{2, 1}, {3, 1}}, Sheet::ClearWhat::Formats);
    EXPECT_EQ(sheet.ShownText(2, 1), QStringLiteral("0.23"));  // back under the column format
    // Clearing formats over the whole column removes the column format too, so numbers fall back
    // to their plain form.
    sheet.Clear({{1, 1}, {kSheetMaxRows, 1}}, Sheet::ClearWhat::Formats);
    EXPECT_EQ(sheet.ShownText(1, 1), QStringLiteral("1234.5"));
    EXPECT_EQ(sheet.ShownText(3, 1), QStringLiteral("0.125"));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 1234.5);  // contents untouched
}

TEST(SheetFormatTest, DecimalPlacesReformatRegisteredCellsOnly)
{
    // The "General" results sheet: B2, B3, B5 follow the money format, B1
    // and the percentage in B4 keep their own.
    Sheet sheet(5, 2);
    sheet.SetLocale(kUs);
    const double values[] = {4, 243.4345, 324, 0.23375, 500};
    for (int r = 1; r <= 5; ++r)
        sheet.SetNumber(r, 2, values[r - 1]);
    sheet.SetCellFormat(1, 2, QStringLiteral("##,##0"));
    sheet.SetCellFormat(4, 2, QStringLiteral("0.00%"));
    // The money format is applied twice, with two decimals and then with none. Each time B2 and B5
    // follow it, while B1 and B4, never re-set, keep their own formats.
    for (const char* money : {"##,##0.00", "##,##0"}) {
        for (int r : {2, 3, 5})
            sheet.SetCellFormat(r, 2, QString::fromLatin1(money));
        const bool whole = QByteArray(money) == "##,##0";
        EXPECT_EQ(sheet.ShownText(2, 2), whole ? QStringLiteral("243") : QStringLiteral("243.43"));
        EXPECT_EQ(sheet.ShownText(5, 2), whole ? QStringLiteral("500") : QStringLiteral("500.00"));
        EXPECT_EQ(sheet.ShownText(4, 2), QStringLiteral("23.38%"));
        EXPECT_EQ(sheet.ShownText(1, 2), QStringLiteral("4"));
    }
    // A whole-column format (the loan schedule) followed by a percentage cell.
    sheet.SetRangeFormat({{1, 1}, {kSheetMaxRows, 1}}, QStringLiteral("##,##0.0"));
    sheet.SetNumber(1, 1, 1398.43);
    sheet.SetNumber(2, 1, 0.075);
    // A cell format set after a whole-column range format overrides it for that one cell: 0.075
    // shows as "7.500%".
    sheet.SetCellFormat(2, 1, QStringLiteral("0.000%"));
    EXPECT_EQ(sheet.ShownText(1, 1), QStringLiteral("1,398.4"));
    EXPECT_EQ(sheet.ShownText(2, 1), QStringLiteral("7.500%"));
}

TEST(SheetLayoutTest, CountsCaptionsWidthsHeadingsAndUsedArea)
{
    Sheet sheet(13, 1);
    // An empty sheet reports 0 as its last used row.
    EXPECT_EQ(sheet.LastUsedRow(), 0);
    for (int r = 1; r <= 13; ++r) {
        sheet.SetRowHeading(r, QString::number(1987 + r));
        sheet.SetNumber(r, 1, 3);
    }
    sheet.SetNumber(2, 10, 1);  // a helper cell outside the shown columns
    sheet.SetColumnCaption(1, QStringLiteral("Inf %"));
    // A width of 0 is kept as given, while a column whose width was never set reports -1.
    sheet.SetColumnWidth(3, 0);
    EXPECT_EQ(sheet.RowHeading(13), QStringLiteral("2000"));
    EXPECT_EQ(sheet.RowHeading(14), QString());
    EXPECT_EQ(sheet.ColumnCaption(1), QStringLiteral("Inf %"));
    EXPECT_EQ(sheet.ColumnWidth(3), 0);
    EXPECT_EQ(sheet.ColumnWidth(2), -1);
    EXPECT_EQ(sheet.LastUsedRow(), 13);
    // The used area counts the helper cell in column J even though the sheet shows only one
    // column.
    EXPECT_EQ(sheet.LastUsedCol(), 10);

    sheet.SetMaxRow(5);  // cells beyond stay and still count in formulas
    sheet.SetFormula(1, 2, QStringLiteral("SUM(A1:A13)"));
    EXPECT_EQ(sheet.MaxRow(), 5);
    // 13 * 3 = 39: rows 6 to 13 lie beyond the shown rows and are still summed.
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 39.0);
    sheet.SetMaxRow(100000);
    // SetMaxRow clamps to the sheet's row limit.
    EXPECT_EQ(sheet.MaxRow(), kSheetMaxRows);
    // Row 0 and a column past the last one are outside the sheet, so these writes leave nothing
    // behind.
    sheet.SetNumber(0, 1, 5);
    sheet.SetNumber(1, kSheetMaxCols + 1, 5);
    EXPECT_TRUE(sheet.Value(0, 1).IsEmpty());
    EXPECT_TRUE(sheet.Value(1, kSheetMaxCols + 1).IsEmpty());
}

TEST(SheetSelectionTest, SelectionTextAndActiveCell)
{
    Sheet sheet;
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("A1"));
    // Corners may come in any order; the selection is normalised to top-left : bottom-right,
    // giving "B2:D5".
    sheet.Select({{5, 4}, {2, 2}});
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("B2:D5"));
    // A column selection runs to the last row, is flagged wholeCols, and is written as "A:C".
    sheet.SelectCols(1, 3);
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("A:C"));
    EXPECT_EQ(sheet.Selection().range.last.row, kSheetMaxRows);
    EXPECT_TRUE(sheet.Selection().wholeCols);
    sheet.SelectRows(2, 5);
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("2:5"));
    // Out-of-range corners are clamped: row 0 and column 0 become A1, and column 300 becomes IV,
    // column 256.
    sheet.Select({{0, 0}, {3, 300}});
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("A1:IV3"));
    sheet.SetActiveCell(12, 9);
    EXPECT_EQ(sheet.ActiveCell(), (CellAddress{12, 9}));
}

TEST(SheetAddressTest, AddressTextsReadAndWrite)
{
    EXPECT_EQ(ColumnName(1), QStringLiteral("A"));
    // 27 is the first two-letter name, and 256 (IV) is the last column, so 257 has no name.
    EXPECT_EQ(ColumnName(27), QStringLiteral("AA"));
    EXPECT_EQ(ColumnName(256), QStringLiteral("IV"));
    EXPECT_EQ(ColumnName(257), QString());
    // Parsing ignores letter case and "$" signs and orders the corners, so "d5:$b$2" becomes
    // B2:D5.
    EXPECT_EQ(ParseRange(u"d5:$b$2"), (CellRange{{2, 2}, {5, 4}}));
    EXPECT_EQ(ParseRange(u"C3"), (CellRange{{3, 3}, {3, 3}}));
    EXPECT_EQ(RangeText({{2, 2}, {5, 4}}), QStringLiteral("B2:D5"));
    // Rejected: row 0, a bare sign, letters or digits alone, a column past IV, row 16385, a
    // dangling colon, and a four-letter column.
    for (const char16_t* bad : {u"A0", u"$", u"", u"A", u"1", u"IW1", u"A16385", u"A1:", u"AAAA1"})
        EXPECT_FALSE(ParseRange(bad).has_value()) << QString::fromUtf16(bad).toStdString();
}

TEST(SheetClipboardTest, CopyGivesTabsAndLineEnds)
{
    Sheet sheet(10, 4);
    sheet.SetLocale(kUs);
    sheet.SetNumber(1, 1, 1000);
    sheet.SetText(1, 2, QStringLiteral("Date"));
    sheet.SetNumber(2, 1, 0.5);
    sheet.SetFormula(2, 2, QStringLiteral("A1*2"));
    sheet.SetColumnFormat(2, QStringLiteral("##,##0.00"));
    // Cells are joined by tabs and every row, the last one included, ends in CR LF. Values appear
    // as shown, so B2's 2000 comes out under its column format as "2,000.00".
    EXPECT_EQ(sheet.CopyText({{1, 1}, {2, 2}}), QStringLiteral("1000\tDate\r\n0.5\t2,000.00\r\n"));
    EXPECT_EQ(sheet.CopyText({{2, 2}, {2, 2}}), QStringLiteral("2,000.00\r\n"));
    // Whole columns stop at the shown rows.
    EXPECT_EQ(sheet.CopyText({{1, 1}, {kSheetMaxRows, 1}}).count(u'\n'), 10);
}

TEST(SheetClipboardTest, PasteEntersCellsAsTypedAndStopsAtTheEdge)
{
    Sheet sheet(3, 2);
    sheet.SetLocale(kUs);
    // Pieces are entered as if typed: "1,000" with US grouping gives 1000, "8%" gives 0.08, and
    // the formula adds them to 1000.08. The return value is the range actually written.
    const CellRange written = sheet.PasteText(u"1,000\t8%\r\n=A1+B1\ttext\r\n", {1, 1});
    EXPECT_EQ(written, (CellRange{{1, 1}, {2, 2}}));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 1000.0);
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 0.08);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 1), 1000.08);
    EXPECT_EQ(sheet.Value(2, 2).text, QStringLiteral("text"));

    // 5 x 5 at B2 of a 3 x 2 sheet: only B2:B3 is written.
    QString big;
    for (int r = 0; r < 5; ++r)
        big += QStringLiteral("1\t2\t3\t4\t5\n");
    EXPECT_EQ(sheet.PasteText(big, {2, 2}), (CellRange{{2, 2}, {3, 2}}));
    EXPECT_DOUBLE_EQ(sheet.Number(3, 2), 1.0);
    EXPECT_TRUE(sheet.Value(4, 2).IsEmpty());
    EXPECT_TRUE(sheet.Value(2, 3).IsEmpty());
    // Pasting below the shown rows (row 4 of 3) writes nothing and returns an empty range.
    EXPECT_EQ(sheet.PasteText(u"9", {4, 1}).Rows(), 0);
    EXPECT_TRUE(sheet.Value(4, 1).IsEmpty());

    // Lone CR or LF line ends; an empty piece clears its cell.
    sheet.PasteText(u"7\r8\n\t", {1, 1});
    EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 7.0);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 1), 8.0);
    EXPECT_TRUE(sheet.Value(3, 1).IsEmpty());
    EXPECT_TRUE(sheet.Value(3, 2).IsEmpty());
}

TEST(SheetNotifyTest, HandlerRunsPerChangeOrOncePerBatch)
{
    Sheet sheet;
    int calls = 0;
    // The handler only counts its calls, so the test can tell single changes from batched ones.
    sheet.SetChangedHandler([&] { ++calls; });
    const quint64 before = sheet.Revision();
    sheet.SetNumber(1, 1, 1);
    // A write outside any batch calls the handler at once.
    EXPECT_EQ(calls, 1);
    {
        // Nested batches hold back the handler until the outermost one ends, and then it runs once
        // for all 101 changes.
        Sheet::Batch outer(sheet);
        for (int r = 1; r <= 100; ++r)
            sheet.SetFormula(r, 2, QStringLiteral("A1+%1").arg(r));
        Sheet::Batch inner(sheet);
        sheet.SetColumnWidth(2, 80);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(calls, 2);
    // Revision still advances for each change inside the batch, more than 100 times here.
    EXPECT_GT(sheet.Revision(), before + 100);
    { Sheet::Batch idle(sheet); }
    EXPECT_EQ(calls, 2);
    EXPECT_DOUBLE_EQ(sheet.Number(100, 2), 101.0);
}

} // namespace

namespace {

// Everything a cell shows and holds, over the area the edits below touch.
QString Dump(const Sheet& sheet)
{
    // Rows 1 to 20 and columns 1 to 5, with address, edit text, format and shown text per cell, so
    // two dumps match only when the cells look and hold the same.
    QString text;
    for (int row = 1; row <= 20; ++row)
        for (int col = 1; col <= 5; ++col)
            text += QStringLiteral("%1|%2|%3|%4\n")
                        .arg(AddressText({row, col}), sheet.FormulaText(row, col), sheet.CellFormat(row, col),
                             sheet.ShownText(row, col));
    return text;
}

// Each kind of write, recorded: applying the record's before takes it back
// exactly (formulas, formats and what depends on them included), applying
// its after does it again.
TEST(SheetEditTest, EveryWriteIsTakenBackAndDoneAgain)
{
    struct Case {
        const char* what;
        void (*write)(Sheet&);
    };
    const Case cases[] = {
        {"number over a formula", [](Sheet& s) { s.SetNumber(3, 1, 7); }},
        {"typed percent, text, formula", [](Sheet& s) {
             s.EnterTyped(5, 2, QStringLiteral("8.5%"));
             s.EnterTyped(6, 2, QStringLiteral("abc"));
             s.EnterTyped(7, 2, QStringLiteral("=A1+A2"));
         }},
        {"clear all of a range", [](Sheet& s) { s.Clear({{1, 1}, {4, 3}}, Sheet::ClearWhat::All); }},
        {"clear all of whole columns", [](Sheet& s) { s.Clear({{1, 1}, {kSheetMaxRows, 2}}, Sheet::ClearWhat::All); }},
        {"fill down", [](Sheet& s) { s.FillFormula(4, 1, 10, QStringLiteral("=A1*2")); }},
        {"range and column formats", [](Sheet& s) {
             s.SetRangeFormat({{1, 1}, {2, 2}}, QStringLiteral("0.000"));
             s.SetRangeFormat({{1, 3}, {kSheetMaxRows, 3}}, QStringLiteral("#,##0.0"));
         }},
        {"paste", [](Sheet& s) { s.PasteText(u"1\t2\r\n=A1*3\tx\r\n", {2, 1}); }},
        {"the same cell twice", [](Sheet& s) {
             s.SetNumber(1, 1, 5);
             s.SetText(1, 1, QStringLiteral("five"));
         }},
        // A filled run comes back as a run, its own formats kept.
        {"clear within a filled run", [](Sheet& s) { s.Clear({{7, 5}, {16, 5}}, Sheet::ClearWhat::Contents); }},
        {"fill over part of a filled run", [](Sheet& s) { s.FillFormula(5, 9, 20, QStringLiteral("=A9+1")); }},
        {"clear two filled runs side by side", [](Sheet& s) { s.Clear({{2, 4}, {20, 5}}, Sheet::ClearWhat::All); }},
    };
    // Each case starts from the same sheet: constants, formulas, a column format, a cell format,
    // text and two filled formula runs, so undo has something of each kind to restore.
    for (const Case& c : cases) {
        Sheet sheet(20, 5);
        sheet.SetLocale(QLocale::c());
        sheet.SetNumber(1, 1, 10);
        sheet.SetNumber(2, 1, 20);
        sheet.SetFormula(3, 1, QStringLiteral("A1+A2"));
        sheet.SetColumnFormat(1, QStringLiteral("0.00"));
        sheet.SetCellFormat(2, 2, QStringLiteral("0%"));
        sheet.SetNumber(2, 2, 0.25);
        sheet.SetText(1, 3, QStringLiteral("note"));
        sheet.SetFormula(4, 3, QStringLiteral("SUM(A1:A3)"));
        sheet.FillFormula(4, 12, 18, QStringLiteral("D11+1"));
        sheet.FillFormula(5, 5, 18, QStringLiteral("A1*2+$A$2+E4"));
        // A cell format inside the second filled run, which clearing only the contents must leave
        // in place.
        sheet.SetCellFormat(8, 5, QStringLiteral("0.0"));
        const QString before = Dump(sheet);

        // Writes between BeginEdit and EndEdit are recorded into one SheetEdit holding the before
        // and after states, with separate column-level parts.
        sheet.BeginEdit();
        c.write(sheet);
        const SheetEdit edit = sheet.EndEdit();
        const QString after = Dump(sheet);
        // Each case must change something visible, otherwise the undo and redo checks below would
        // pass without testing anything.
        ASSERT_NE(after, before) << c.what;
        ASSERT_FALSE(edit.IsEmpty()) << c.what;

        const quint64 revision = sheet.ContentsRevision();
        // Applying the before state is itself a contents change, so ContentsRevision has to rise.
        sheet.ApplyEdit(edit.before, edit.columnsBefore);
        EXPECT_EQ(Dump(sheet), before) << c.what;
        EXPECT_GT(sheet.ContentsRevision(), revision) << c.what;
        sheet.ApplyEdit(edit.after, edit.columnsAfter);
        EXPECT_EQ(Dump(sheet), after) << c.what;
    }
}

TEST(SheetEditTest, NestedRunsJoinAndSelectionIsNoContentsChange)
{
    Sheet sheet(20, 5);
    // Edits may nest: the inner EndEdit returns an empty record, and the outer one holds both
    // writes.
    sheet.BeginEdit();
    sheet.SetNumber(1, 1, 1);
    sheet.BeginEdit();
    sheet.SetNumber(2, 1, 2);
    EXPECT_TRUE(sheet.EndEdit().IsEmpty());  // the inner end returns nothing
    const SheetEdit edit = sheet.EndEdit();
    EXPECT_EQ(edit.before.size(), 2u);

    const quint64 revision = sheet.ContentsRevision();
    sheet.Select({{1, 1}, {3, 3}});
    sheet.SetMaxRow(10);
    // Selection and the shown-row limit are not contents, so ContentsRevision stays put.
    EXPECT_EQ(sheet.ContentsRevision(), revision);
}

}  // namespace
