/*
 * Tests the import of cash flows from a workbook. ParseImportCell and ParseFlowRange turn typed
 * addresses into cells and ranges, and ParseFlowRange gives a message that depends on the layout
 * when it refuses one. ReadImportSets then reads one set per chosen sheet through a
 * WorkbookReader: the flows, an optional rate and a title. After each sheet it calls a progress
 * callback that can stop the read. Cells that hold no number are read as 0 and kept as doubts,
 * which ImportPreviewLines and HasImportDoubts report. FakeWorkbook answers the reader's queries
 * from an in-memory map.
 */
#include "investment/cash_flow_import.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(CashFlowImportTest, CellAddressesAreOneLetterAndARow)
{
    const struct {
        const char* text;
        // A row of 0 marks a text that must be refused; col is then not checked. The cases show
        // that surrounding spaces and lowercase letters are accepted, while two letters, a row of
        // 0, "$" signs or an inner space are not.
        int row, col;  // 0: rejected
    } cases[] = {
        {"A2", 2, 1}, {"b17", 17, 2}, {" Z1 ", 1, 26}, {"AA2", 0, 0}, {"2A", 0, 0}, {"A", 0, 0},
        {"A0", 0, 0}, {"A-1", 0, 0}, {"A1.5", 0, 0}, {"$A$1", 0, 0}, {"", 0, 0}, {"A 2", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ImportCell> cell = ParseImportCell(QString::fromLatin1(c.text));
        ASSERT_EQ(cell.has_value(), c.row != 0);
        if (cell) {
            EXPECT_EQ(cell->row, c.row);
            EXPECT_EQ(cell->col, c.col);
        }
    }
}

TEST(CashFlowImportTest, FlowRangesAreCheckedByLayout)
{
    const QString missingColon = ImportMessage::FlowRangeMissingColon();
    const QString rowWise = ImportMessage::FlowRangeRowWise();
    const QString columnWise = ImportMessage::FlowRangeColumnWise();
    const struct {
        const char* text;
        FlowLayout layout;
        // The message is compared in every case, so an accepted range must come with an empty
        // message.
        int row, col, count;   // count 0: rejected with message
        QString message;
    } cases[] = {
        {"B3:F3", FlowLayout::RowWise, 3, 2, 5, {}},
        {"a23:z23", FlowLayout::RowWise, 23, 1, 26, {}},
        {"C2:C13", FlowLayout::ColumnWise, 2, 3, 12, {}},
        {"A1:A361", FlowLayout::ColumnWise, 1, 1, 361, {}},
        {"B3-F3", FlowLayout::RowWise, 0, 0, 0, missingColon},
        {"", FlowLayout::ColumnWise, 0, 0, 0, missingColon},
        {"AA2:AB2", FlowLayout::RowWise, 0, 0, 0, rowWise},      // two-letter columns
        {"A2:B3", FlowLayout::RowWise, 0, 0, 0, rowWise},        // rows differ
        {"F3:B3", FlowLayout::RowWise, 0, 0, 0, rowWise},        // backwards
        {"B3:B3", FlowLayout::RowWise, 0, 0, 0, rowWise},        // one flow
        {"A2:A2", FlowLayout::ColumnWise, 0, 0, 0, columnWise},  // same rows
        {"A2:B9", FlowLayout::ColumnWise, 0, 0, 0, columnWise},  // columns differ
        {"A9:A2", FlowLayout::ColumnWise, 0, 0, 0, columnWise},  // backwards
        {"A1:A362", FlowLayout::ColumnWise, 0, 0, 0, columnWise},// more than the entry sheet holds
        {"AA2:AA9", FlowLayout::ColumnWise, 0, 0, 0, columnWise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const FlowRangeCheck check = ParseFlowRange(QString::fromLatin1(c.text), c.layout);
        ASSERT_EQ(check.range.has_value(), c.count != 0);
        EXPECT_EQ(check.message, c.message);
        if (check.range) {
            EXPECT_EQ(check.range->first.row, c.row);
            EXPECT_EQ(check.range->first.col, c.col);
            EXPECT_EQ(check.range->count, c.count);
        }
    }
}

// A workbook in memory: cells by (sheet, row, col).
class FakeWorkbook final : public WorkbookReader {
public:
    // Sheets count from 0 here. SheetName uses at(), so a sheet number past the end throws
    // std::out_of_range instead of returning a name.
    std::vector<QString> names;
    // Keyed by (sheet, row, col); rows and columns count from 1, as in an address such as C2 = row
    // 2, col 3.
    std::map<std::tuple<int, int, int>, WorkbookCell> cells;

    void Number(int sheet, int row, int col, double value)
    {
        cells[{sheet, row, col}] = {WorkbookCell::Kind::Number, value, {}};
    }
    int SheetCount() const override { return int(names.size()); }
    QString SheetName(int sheet) const override { return names.at(size_t(sheet)); }
    WorkbookCell Cell(int sheet, int row, int col) const override
    {
        const auto found = cells.find({sheet, row, col});
        // A cell that was never set comes back as a default-constructed WorkbookCell.
        return found == cells.end() ? WorkbookCell{} : found->second;
    }
};

TEST(CashFlowImportTest, SetsTakeFlowsRatesAndTitlesFromTheChosenSheets)
{
    FakeWorkbook book;
    book.names = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    // Each sheet gets a rate at B1 (0.05, 0.10, 0.15), a first flow at C2 (-100, -200, -300) and
    // 60 at C4. C3 is left empty so that some sheets can put a text or an error there.
    for (int sheet = 0; sheet < 3; ++sheet) {
        book.Number(sheet, 1, 2, 0.05 * (sheet + 1));
        book.Number(sheet, 2, 3, -100.0 * (sheet + 1));
        book.Number(sheet, 4, 3, 60.0);
    }
    // Sheet "Two" holds text and sheet "Three" an error in C3, so both sets read 0 there and each
    // names C3 as a doubt.
    book.cells[{1, 3, 3}] = {WorkbookCell::Kind::Text, 0, QStringLiteral("n/a")};
    book.cells[{2, 3, 3}] = {WorkbookCell::Kind::Error, 0, QStringLiteral("#REF!")};
    book.cells[{1, 1, 1}] = {WorkbookCell::Kind::Text, 0, QStringLiteral("  Plant B ")};
    // A number in the title cell becomes the title as text, here "2024".
    book.Number(2, 1, 1, 2024);

    ImportPlan plan;
    plan.flows = *ParseFlowRange(QStringLiteral("C2:C4"), FlowLayout::ColumnWise).range;
    plan.rateCell = ImportCell{1, 2};
    plan.title = ImportTitle::Cell;
    plan.titleCell = ImportCell{1, 1};
    // The plan counts sheets from 1: sheets 2 to 3 are "Two" and "Three", which the reader knows
    // as 1 and 2, as the flows -200 and -300 confirm.
    plan.firstSheet = 2;
    plan.lastSheet = 3;
    std::vector<std::pair<int, int>> steps;
    // The callback gets (sheets done, sheets to read) after each sheet, giving {1, 2} and then {2,
    // 2}; returning true lets the read go on.
    const ImportRead read = ReadImportSets(book, plan, [&](int done, int total) {
        steps.emplace_back(done, total);
        return true;
    });
    ASSERT_FALSE(read.cancelled);
    ASSERT_EQ(read.sets.size(), 2u);
    // Text and error cells read 0.
    EXPECT_EQ(read.sets[0].flows, (std::vector<double>{-200, 0, 60}));
    EXPECT_EQ(read.sets[1].flows, (std::vector<double>{-300, 0, 60}));
    EXPECT_DOUBLE_EQ(*read.sets[0].rate, 0.10);
    // The title is trimmed: "  Plant B " becomes "Plant B".
    EXPECT_EQ(read.sets[0].title, QStringLiteral("Plant B"));
    EXPECT_EQ(read.sets[1].title, QStringLiteral("2024"));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // Each with its address and what it held, in the preview of what the report gets.
    EXPECT_EQ(ImportPreviewLines(read, 8.0),
              (QStringList{"Plant B (sheet \"Two\"): 3 flows, rate 10.00%; taken as 0: C3 (text \"n/a\")",
                           "2024 (sheet \"Three\"): 3 flows, rate 15.00%; taken as 0: C3 (the error #REF!)"}));

    // With sheet names as titles and no rate cell, all three sheets are read and no set gets a
    // rate.
    plan.title = ImportTitle::SheetName;
    plan.rateCell.reset();
    plan.firstSheet = 1;
    const ImportRead named = ReadImportSets(book, plan);
    ASSERT_EQ(named.sets.size(), 3u);
    EXPECT_EQ(named.sets[2].title, QStringLiteral("Three"));
    EXPECT_FALSE(named.sets[0].rate);

    // The callback refuses at done = 2, and the set already read from the first sheet is dropped
    // too: a cancelled read keeps no sets.
    const ImportRead stopped = ReadImportSets(book, plan, [](int done, int) { return done < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(stopped.sets.empty());
}

// Number-like text, dates and formulas without a result read 0 with a word, never silently.
TEST(CashFlowImportTest, CellsHoldingNoNumberAreTakenAsZeroAndNamed)
{
    using Kind = WorkbookCell::Kind;
    const struct {
        WorkbookCell cell;
        double flow;
        const char* why;  // empty: read as it is
    } cases[] = {
        {{Kind::Number, -250.5, {}, false}, -250.5, ""},
        {{Kind::Empty, 0, {}, false}, 0, ""},
        {{Kind::Text, 0, QStringLiteral("1,000"), false}, 0, "text \"1,000\""},
        {{Kind::Text, 0, QStringLiteral("$200"), false}, 0, "text \"$200\""},
        {{Kind::Text, 0, QStringLiteral(" 250 "), false}, 0, "text \" 250 \""},
        {{Kind::Text, 0, QStringLiteral("(100)"), false}, 0, "text \"(100)\""},
        {{Kind::Number, 45000, {}, true}, 0, "a date, not an amount"},
        {{Kind::NoResult, 0, {}, false}, 0, "a formula saved without its result"},
        {{Kind::Error, 0, QStringLiteral("#DIV/0!"), false}, 0, "the error #DIV/0!"},
    };
    FakeWorkbook book;
    book.names = {QStringLiteral("Flows")};
    // Case i sits in row 2 at column B + i, so the nine cases fill B2 to J2, and the expected
    // doubt address is built the same way.
    for (size_t i = 0; i < std::size(cases); ++i)
        book.cells[{0, 2, int(i) + 2}] = cases[i].cell;
    ImportPlan plan;
    plan.flows = FlowRange{ImportCell{2, 2}, int(std::size(cases)), FlowLayout::RowWise};
    const ImportRead read = ReadImportSets(book, plan);
    ASSERT_EQ(read.sets.size(), 1u);
    std::vector<ImportDoubt> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_DOUBLE_EQ(read.sets[0].flows[i], cases[i].flow);
        // Only cases with a non-empty reason expect a doubt. Doubts are compared by position, so
        // they must come in the order of the cells. A number flagged as a date reads 0 with a
        // doubt.
        if (*cases[i].why)
            expected.push_back({QString(QChar(u'B' + int(i))) + u'2', QString::fromUtf8(cases[i].why)});
    }
    ASSERT_EQ(read.sets[0].doubts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read.sets[0].doubts[i].cell, expected[i].cell);
        EXPECT_EQ(read.sets[0].doubts[i].why, expected[i].why);
    }
    EXPECT_TRUE(HasImportDoubts(read));
}

TEST(CashFlowImportTest, RateTextIsThePercentageAsTyped)
{
    // The fraction is shown as a percentage without trailing zeros: 0.075 gives "7.5" and 0.08
    // gives "8".
    EXPECT_EQ(ImportRateText(0.075), QStringLiteral("7.5"));
    EXPECT_EQ(ImportRateText(0.08), QStringLiteral("8"));
    EXPECT_EQ(ImportRateText(0.123456), QStringLiteral("12.3456"));
    EXPECT_EQ(ImportRateText(0), QStringLiteral("0"));
}

}  // namespace
