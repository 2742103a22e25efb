/*
 * Drives OpenWorkbook over xlsx, ods, csv and xls inputs and checks what comes back: a reader on
 * success, or a problem string, notes and a cancelled flag with no reader. Each test writes bytes
 * into a fresh temporary directory, or opens a fixture in place, then reads through SheetCount,
 * SheetName and Cell, where sheets count from 0 and rows and columns from 1. The helpers above the
 * xls tests make damaged inputs: a zip with one patched size, the three-sheet xls fixture with
 * bytes overwritten, and a hand-built BIFF8 stream wrapped in a compound file. A cell outside a
 * sheet, or a sheet past the last, reads as Empty rather than failing.
 */
#include "common/workbook/workbook_reader.h"
#include "common/workbook/workbook_format.h"
#include "common/workbook/xls_dimensions.h"
#include "common/grid/grid_file.h"
#include "common/xlsx/xlsx_writer.h"
#include "investment/project_worksheet.h"
#include "support/test_workbooks.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Kind = WorkbookCell::Kind;

// The first part of a zip claiming a packed size of almost 4 GB in the directory.
QByteArray WithHugePackedSize(QByteArray zip)
{
    // Only the first entry with this four-byte signature is changed; any later entries keep their
    // sizes.
    const qsizetype at = zip.indexOf(QByteArray("PK\x01\x02", 4));
    // The bound keeps the four-byte replace at offsets 20 to 23 inside the array; a zip without
    // such an entry, or one cut inside it, comes back unchanged.
    if (at >= 0 && at + 24 <= zip.size())
        zip.replace(at + 20, 4, QByteArray("\xAC\xFE\xFF\xFF", 4));
    return zip;
}

// The three-sheet xls fixture with bytes replaced at file offsets: a record's
// type, a sheet's listed offset.
QByteArray PatchedXls(std::initializer_list<std::pair<qsizetype, QByteArray>> patches)
{
    // QUILLMARK_TEST_DATA is a string literal joined with the file name at compile time.
    QByteArray xls = ReadTestFile(QStringLiteral(QUILLMARK_TEST_DATA "/row_wise_3_sheets.xls"));
    // Each patch overwrites exactly bytes.size() bytes, so the file keeps its length and every
    // offset in the list stays valid; patches run in order, and a later one wins where two
    // overlap.
    for (const auto& [at, bytes] : patches)
        xls.replace(at, bytes.size(), bytes);
    return xls;
}

// Each test gets its own QTemporaryDir, which removes itself and everything written into it when
// the fixture is destroyed.
class WorkbookReaderTest : public ::testing::Test {
protected:
    // Only joins the name onto the directory; the file need not exist, which the missing.xlsx
    // check at the end of BadFilesGiveTheirMessageAndNoReader relies on.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(WorkbookReaderTest, XlsxGivesSheetsNamesAndEveryKindOfCell)
{
    const QString path = Path(QStringLiteral("kinds.xlsx"));
    // Two sheets: the first mixes a plain number, a text, a formula with its number, an error text
    // with a formula, and two cells in row 2 at columns 26 and 300; the second holds one
    // percentage-sized number.
    ASSERT_TRUE(WriteTestXlsx(path, {{QStringLiteral("Plant A"),
                                      {{1, 1, -1250.5, {}, {}},
                                       {1, 2, 0, QStringLiteral("Revenue"), {}},
                                       {1, 3, 42, {}, QStringLiteral("=A1*0+42")},
                                       {1, 4, 0, QStringLiteral("#DIV/0!"), QStringLiteral("=1/0")},
                                       {2, 26, 7, {}, {}},
                                       {2, 300, 9, {}, {}}}},
                                     {QStringLiteral("Zweite Tabelle"), {{3, 3, 0.075, {}, {}}}}}));
    const WorkbookOpenResult opened = OpenWorkbook(path);
    // The problem text is printed only when the assertion fails, to show why no reader came back.
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    const WorkbookReader& book = *opened.reader;
    ASSERT_EQ(book.SheetCount(), 2);
    EXPECT_EQ(book.SheetName(0), QStringLiteral("Plant A"));
    EXPECT_EQ(book.SheetName(1), QStringLiteral("Zweite Tabelle"));

    // Besides the cells written, the table probes edges: row 0, row 1,048,577 (one past the last
    // xlsx row), a third sheet in a two-sheet book, and column 300, which was written yet reads
    // Empty.
    const struct {
        int sheet, row, col;
        Kind kind;
        double number;
        const char* text;
    } cases[] = {
        {0, 1, 1, Kind::Number, -1250.5, ""},  {0, 1, 2, Kind::Text, 0, "Revenue"},
        {0, 1, 3, Kind::Number, 42, ""},       {0, 1, 4, Kind::Error, 0, "#DIV/0!"},
        {0, 2, 26, Kind::Number, 7, ""},       {1, 3, 3, Kind::Number, 0.075, ""},
        {0, 5, 5, Kind::Empty, 0, ""},         {2, 1, 1, Kind::Empty, 0, ""},
        {0, 0, 1, Kind::Empty, 0, ""},         {0, 1'048'577, 1, Kind::Empty, 0, ""},
        {0, 2, 256, Kind::Empty, 0, ""},       {0, 2, 300, Kind::Empty, 0, ""},  // past the columns kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "sheet " << c.sheet << " R" << c.row << "C" << c.col);
        const WorkbookCell cell = book.Cell(c.sheet, c.row, c.col);
        EXPECT_EQ(cell.kind, c.kind);
        // Only numbers are compared by value; every other kind, Empty included, must carry exactly
        // the expected text, so an Empty cell must have empty text.
        if (c.kind == Kind::Number)
            EXPECT_DOUBLE_EQ(cell.number, c.number);
        else
            EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
    }
}

// The ways producers write workbooks, each read as a spreadsheet program
// shows it; a sheet the file cannot give is a problem that names it.
TEST_F(WorkbookReaderTest, EachProducersWayOfWritingReads)
{
    struct Expect {
        int sheet, row, col;
        Kind kind;
        double number;
        const char* text;
        bool date;
    };
    // An inline string holds its text inside the cell, with no shared-strings table behind it.
    const QByteArray inlineTitle = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Plant North</t></is></c></row>)";
    HandXlsx openpyxl;
    openpyxl.sheets = {{QStringLiteral("North"), inlineTitle + R"(<row r="3"><c r="B3"><v>-1000</v></c>)"
                                                              R"(<c r="C3" t="n"><v>250.5</v></c></row>)"},
                       {QStringLiteral("South"), R"(<row r="3"><c r="B3"><v>-2000</v></c></row>)"}};
    HandXlsx relative;
    relative.absoluteTargets = false;
    // Index 0 is "Plant"; index 1 is two formatting runs, "Ri" and "ch", read together as "Rich",
    // while the phonetic run's "x" is left out.
    relative.sharedStrings = "<si><t>Plant</t></si><si><r><t>Ri</t></r><r><rPr/><t>ch</t></r><rPh><t>x</t></rPh></si>";
    // Cells without addresses follow the one before; rows without a number the row before.
    relative.sheets = {{QStringLiteral("Data"), R"(<row r="2"><c r="A2" t="s"><v>1</v></c><c><v>7</v></c></row>)"
                                                R"(<row><c r="A3" t="s"><v>0</v></c></row>)"}};
    HandXlsx formulas;
    // A1 keeps its saved 42, B1 has a formula and no saved value so reads NoResult, C1 reads its
    // saved text, D1 reads as an Error, the boolean E1 reads as the text "TRUE", and F1, styled
    // but empty, reads Empty.
    formulas.sheets = {{QStringLiteral("Calc"), R"(<row r="1"><c r="A1"><f>6*7</f><v>42</v></c><c r="B1"><f>A1*2</f></c>)"
                                                R"(<c r="C1" t="str"><f>"a"</f><v>abc</v></c>)"
                                                R"(<c r="D1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)"
                                                R"(<c r="E1" t="b"><v>1</v></c><c r="F1" s="1"/></row>)"}};
    HandXlsx dates;
    // The cell's s attribute indexes cellXfs, not cellStyleXfs: A1 uses entry 0 with format 0 and
    // so is no date, although cellStyleXfs lists format 14.
    dates.styles = R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
                   R"x(<numFmt numFmtId="165" formatCode="[Red]#,##0.00;\(#,##0.00\)"/></numFmts>)x"
                   R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                   R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs>)";
    // B1 uses built-in format 14 and C1 the custom yyyy-mm-dd, so both read as dates; D1's custom
    // currency format leaves -100 a plain number.
    dates.sheets = {{QStringLiteral("Dates"), R"(<row r="1"><c r="A1" s="0"><v>45000</v></c><c r="B1" s="1"><v>45000</v></c>)"
                                              R"(<c r="C1" s="2"><v>45001</v></c><c r="D1" s="3"><v>-100</v></c></row>)"}};
    HandXlsx chart;
    // A chart sheet takes a sheet's place in the workbook but is dropped, so "More" becomes sheet
    // index 1 and the open reports a note naming "Chart1".
    chart.sheets = {{QStringLiteral("Flows"), R"(<row r="1"><c r="A1"><v>5</v></c></row>)"},
                    {QStringLiteral("Chart1"), {}, "chartsheet"},
                    {QStringLiteral("More"), R"(<row r="1"><c r="A1"><v>6</v></c></row>)"}};
    HandXlsx missing = openpyxl;
    // The same two sheets with the second sheet's part removed: the open fails with a problem
    // naming "South" rather than returning one sheet.
    missing.missingPart = "xl/worksheets/sheet2.xml";
    // ODS values come from office:value and office:date-value, not the shown text: the currency
    // reads -1500.25, not "($1,500.25)", and the date reads as 45000 with its date flag, the same
    // serial as the xlsx date case.
    const QByteArray ods = HandWrittenOds(
        R"(<table:table table:name="Rates"><table:table-row>)"
        R"(<table:table-cell office:value-type="currency" office:currency="USD" office:value="-1500.25"><text:p>($1,500.25)</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="percentage" office:value="0.06"><text:p>6%</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="date" office:date-value="2023-03-15"><text:p>03/15/23</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="float" office:value="2" table:number-columns-repeated="2"><text:p>2</text:p></table:table-cell>)"
        R"(<table:table-cell table:number-columns-repeated="3"/>)"
        R"(<table:table-cell office:value-type="string"><text:p>two<text:s text:c="2"/>blanks</text:p><office:annotation><text:p>note</text:p></office:annotation></table:table-cell>)"
        R"(<table:table-cell table:formula="of:=[.A1]*2"/>)"
        R"(<table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value="" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>)"
        R"(</table:table-row><table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="float" office:value="9"/></table:table-row>)"
        R"(</table:table><table:table table:name="Zwei"/>)");

    // A case with a non-empty problem expects no reader, and its sheets and cells are not checked.
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
        QStringList sheets;
        std::vector<Expect> cells;
        QString problem;
        QString note;
    } cases[] = {
        {"openpyxl: absolute targets and inline strings", "openpyxl.xlsx", HandWrittenXlsx(openpyxl),
         {"North", "South"},
         {{0, 1, 1, Kind::Text, 0, "Plant North", false}, {0, 3, 2, Kind::Number, -1000, "", false},
          {0, 3, 3, Kind::Number, 250.5, "", false}, {1, 3, 2, Kind::Number, -2000, "", false}},
         {}, {}},
        {"relative targets and shared strings", "relative.xlsx", HandWrittenXlsx(relative), {"Data"},
         {{0, 2, 1, Kind::Text, 0, "Rich", false}, {0, 2, 2, Kind::Number, 7, "", false},
          {0, 3, 1, Kind::Text, 0, "Plant", false}},
         {}, {}},
        {"saved formula results", "formulas.xlsx", HandWrittenXlsx(formulas), {"Calc"},
         {{0, 1, 1, Kind::Number, 42, "", false}, {0, 1, 2, Kind::NoResult, 0, "", false},
          {0, 1, 3, Kind::Text, 0, "abc", false}, {0, 1, 4, Kind::Error, 0, "#DIV/0!", false},
          {0, 1, 5, Kind::Text, 0, "TRUE", false}, {0, 1, 6, Kind::Empty, 0, "", false}},
         {}, {}},
        {"numbers shown as dates", "dates.xlsx", HandWrittenXlsx(dates), {"Dates"},
         {{0, 1, 1, Kind::Number, 45000, "", false}, {0, 1, 2, Kind::Number, 45000, "", true},
          {0, 1, 3, Kind::Number, 45001, "", true}, {0, 1, 4, Kind::Number, -100, "", false}},
         {}, {}},
        {"chart sheets are left out", "chart.xlsx", HandWrittenXlsx(chart), {"Flows", "More"},
         {{1, 1, 1, Kind::Number, 6, "", false}}, {},
         QStringLiteral("\"Chart1\" is a chart sheet and was left out.")},
        {"a listed sheet missing from the file", "missing.xlsx", HandWrittenXlsx(missing), {}, {},
         WorkbookProblem::SheetUnreadable(QStringLiteral("South")), {}},
        {"a sheet whose packed xml is damaged", "damaged.xlsx",
         ReadTestFile(QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xlsx_sax_assert.xlsx")), {}, {},
         WorkbookProblem::Damaged(), {}},
        {"ods cells by their value types", "values.ods", ods, {"Rates", "Zwei"},
         {{0, 1, 1, Kind::Number, -1500.25, "", false}, {0, 1, 2, Kind::Number, 0.06, "", false},
          {0, 1, 3, Kind::Number, 45000, "", true}, {0, 1, 4, Kind::Number, 2, "", false},
          {0, 1, 5, Kind::Number, 2, "", false}, {0, 1, 6, Kind::Empty, 0, "", false},
          {0, 1, 9, Kind::Text, 0, "two  blanks", false}, {0, 1, 10, Kind::NoResult, 0, "", false},
          {0, 1, 11, Kind::Error, 0, "#DIV/0!", false}, {0, 3, 1, Kind::Number, 9, "", false},
          {0, 4, 1, Kind::Empty, 0, "", false}},
         {}, {}},
        {"csv with commas and quoted fields", "comma.csv",
         "Year,Flow\r\n1,\"-1,000\"\r\n2,\"a \"\"q\"\"\nb\"\r\n3, 250 \r\n4,1.5e3\r\n5,-7", {"comma"},
         {{0, 1, 2, Kind::Text, 0, "Flow", false}, {0, 2, 2, Kind::Text, 0, "-1,000", false},
          {0, 3, 2, Kind::Text, 0, "a \"q\"\nb", false}, {0, 4, 2, Kind::Text, 0, " 250 ", false},
          {0, 5, 2, Kind::Number, 1500, "", false}, {0, 6, 2, Kind::Number, -7, "", false}},
         {}, {}},
        {"csv with semicolons and decimal commas", "semicolon.csv",
         "\xEF\xBB\xBFJahr;Betrag\n1;-1234,5\n2;1.000,25\n3;\"x;y\"\n4;1,000\n", {"semicolon"},
         {{0, 1, 1, Kind::Text, 0, "Jahr", false}, {0, 2, 2, Kind::Number, -1234.5, "", false},
          {0, 3, 2, Kind::Number, 1000.25, "", false}, {0, 4, 2, Kind::Text, 0, "x;y", false},
          {0, 5, 2, Kind::Number, 1, "", false}},
         {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A csv sheet takes the file's base name, so each case's file name also fixes its expected
        // sheet name.
        const QString path = Path(QString::fromLatin1(c.file));
        ASSERT_TRUE(WriteTestFile(path, c.bytes));
        const WorkbookOpenResult opened = OpenWorkbook(path);
        EXPECT_EQ(opened.problem, c.problem);
        // Notes are compared before the problem check, so a failed open must also report no notes.
        EXPECT_EQ(opened.notes, c.note.isEmpty() ? QStringList() : QStringList{c.note});
        if (!c.problem.isEmpty()) {
            EXPECT_FALSE(opened.reader);
            continue;
        }
        ASSERT_TRUE(opened.reader);
        const WorkbookReader& book = *opened.reader;
        QStringList names;
        for (int sheet = 0; sheet < book.SheetCount(); ++sheet)
            names << book.SheetName(sheet);
        EXPECT_EQ(names, c.sheets);
        for (const Expect& e : c.cells) {
            SCOPED_TRACE(testing::Message() << "sheet " << e.sheet << " R" << e.row << "C" << e.col);
            const WorkbookCell cell = book.Cell(e.sheet, e.row, e.col);
            EXPECT_EQ(cell.kind, e.kind);
            EXPECT_DOUBLE_EQ(cell.number, e.number);
            EXPECT_EQ(cell.text, QString::fromUtf8(e.text));
            EXPECT_EQ(cell.date, e.date);
        }
    }
}

// The project worksheet the program exports reads back through the import's reader.
TEST_F(WorkbookReaderTest, ExportedProjectWorksheetReadsBack)
{
    GridModel fx;
    // The worksheet is built from the project definition stored in this grid file, then written as
    // xlsx with the program's own writer.
    ASSERT_TRUE(LoadGridFile(QStringLiteral(QUILLMARK_SOURCE_DATA "/ProjectEval.twg"), fx).ok);
    ProjectDefinition definition = ReadProjectDefinition(fx);
    definition.years = QStringLiteral("10");
    const ProjectWorksheet built = BuildProjectWorksheet(definition);
    ASSERT_TRUE(built) << built.error.toStdString();
    const QString path = Path(QStringLiteral("worksheet.xlsx"));
    ASSERT_TRUE(WriteXlsxFile(built.sheet, path));

    const WorkbookOpenResult opened = OpenWorkbook(path);
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    ASSERT_EQ(opened.reader->SheetCount(), 1);
    EXPECT_EQ(opened.reader->SheetName(0), QStringLiteral("Sheet1"));
    int texts = 0, numbers = 0;
    // Cells() pairs each (row, column) address with its export cell; every address is read back
    // from sheet 0.
    for (const auto& [at, cell] : built.sheet.Cells()) {
        const WorkbookCell read = opened.reader->Cell(0, at.first, at.second);
        SCOPED_TRACE(testing::Message() << "R" << at.first << "C" << at.second);
        if (cell.kind == ExportCell::Kind::Text) {
            EXPECT_EQ(read.text, cell.text);
            ++texts;
        } else if (cell.kind == ExportCell::Kind::Number) {
            EXPECT_DOUBLE_EQ(read.number, cell.number);
            ++numbers;
        } else if (cell.kind == ExportCell::Kind::Formula) {
            // Written without results: a formula reads as the 0 the file holds until a spreadsheet saves it.
            EXPECT_EQ(read.kind, Kind::Number);
        }
    }
    // The counts make sure the loop compared real cells instead of passing over an empty sheet.
    EXPECT_GT(texts, 10);
    EXPECT_GT(numbers, 0);
}

TEST_F(WorkbookReaderTest, CsvReadsNumbersAndTextAndIsNamedAfterTheFile)
{
    const QString path = Path(QStringLiteral("flows 2024.csv"));
    // Row 3 holds a quoted number with a grouping comma and row 4 a word; only the word's kind is
    // checked, as Text.
    ASSERT_TRUE(WriteTestFile(path, "Year,Flow\n1,-1000\n2,\"1,500.25\"\n3,abc\n"));
    const WorkbookOpenResult opened = OpenWorkbook(path);
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    ASSERT_EQ(opened.reader->SheetCount(), 1);
    // The base name keeps its blank and digits; only the extension is dropped.
    EXPECT_EQ(opened.reader->SheetName(0), QStringLiteral("flows 2024"));
    EXPECT_EQ(opened.reader->Cell(0, 2, 2).kind, Kind::Number);
    EXPECT_DOUBLE_EQ(opened.reader->Cell(0, 2, 2).number, -1000);
    EXPECT_EQ(opened.reader->Cell(0, 1, 2).text, QStringLiteral("Flow"));
    EXPECT_EQ(opened.reader->Cell(0, 4, 2).kind, Kind::Text);
}

TEST_F(WorkbookReaderTest, OdsFixtureReadsItsSheetsAndValues)
{
    const WorkbookOpenResult opened = OpenWorkbook(QStringLiteral(QUILLMARK_TEST_DATA "/column_wise_3_sheets.ods"));
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    ASSERT_EQ(opened.reader->SheetCount(), 3);
    EXPECT_EQ(opened.reader->SheetName(2), QStringLiteral("Gamma"));
    EXPECT_DOUBLE_EQ(opened.reader->Cell(1, 1, 2).number, 0.075);
    EXPECT_DOUBLE_EQ(opened.reader->Cell(1, 2, 3).number, -2000);
    EXPECT_EQ(opened.reader->Cell(2, 1, 1).text, QStringLiteral("Plant C"));
}

TEST_F(WorkbookReaderTest, XlsFixtureReadsThroughFreeXl)
{
    // The same workbook with its root directory entry's name length at 65,535 bytes, which FreeXL
    // read past the directory with: its workbook stream reads all the same.
    for (const QString& path : {QStringLiteral(QUILLMARK_TEST_DATA "/row_wise_3_sheets.xls"),
                                QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xls_long_entry_name.xls")}) {
        SCOPED_TRACE(path.toStdString());
        const WorkbookOpenResult opened = OpenWorkbook(path);
        ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
        ASSERT_EQ(opened.reader->SheetCount(), 3);
        EXPECT_EQ(opened.reader->SheetName(1), QStringLiteral("South"));
        EXPECT_DOUBLE_EQ(opened.reader->Cell(1, 3, 2).number, -2000);
        EXPECT_DOUBLE_EQ(opened.reader->Cell(2, 3, 6).number, 450);
        EXPECT_EQ(opened.reader->Cell(2, 1, 2).text, QStringLiteral("Plant 3"));
        // Row 9, column 9 lies outside the first sheet, so it reads Empty.
        EXPECT_EQ(opened.reader->Cell(0, 9, 9).kind, Kind::Empty);
    }

    // Three sheets that declare 65,536 x 256 cells each in 5 KB: refused before FreeXL allocates them.
    const WorkbookOpenResult huge = OpenWorkbook(QStringLiteral(QUILLMARK_TEST_DATA "/huge_dimensions.xls"));
    EXPECT_FALSE(huge.reader);
    EXPECT_EQ(huge.problem, WorkbookProblem::TooManyCells());
}

// BIFF8 records: type, length, body.
QByteArray XlsRecord(int type, const QByteArray& body)
{
    QByteArray record;
    for (const int value : {type, int(body.size())})
        record += char(value & 0xFF), record += char(value >> 8);
    return record + body;
}

// Writes the lowest bytes of value first; meant for widths of 1 to 4 bytes.
QByteArray Le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A workbook of one sheet whose three cells come from the shared strings:
// a compressed text, a UTF-16 text with a formatting run, and "GammaDelta",
// which the SST record cuts after "Gamm" and `continued`, a CONTINUE record,
// finishes after a flags byte of its own.
QByteArray SharedStringsXls(const QByteArray& continued)
{
    // The shared strings: two four-byte counts of 3, then "Alpha" with a flags byte of 0, then
    // "Beta" whose flags byte marks UTF-16 with one run, followed after its characters by that
    // run's four bytes, and last a declared length of 10 of which only "Gamm", 4 characters, fits
    // in this record.
    const QByteArray sst = Le(3, 4) + Le(3, 4) + Le(5, 2) + '\0' + "Alpha" + Le(4, 2) + '\x09' + Le(1, 2)
                           + QByteArray("B\0e\0t\0a\0", 8) + Le(0, 4) + Le(10, 2) + '\0' + "Gamm";
    QByteArray sheet = XlsRecord(0x0809, Le(0x0600, 2) + Le(0x0010, 2) + QByteArray(12, '\0'))
                       + XlsRecord(0x0200, Le(0, 4) + Le(1, 4) + Le(0, 2) + Le(3, 2) + Le(0, 2));
    // One cell record per column, whose last four bytes equal the column; the test reads columns 1
    // to 3 as "Alpha", "Beta" and "GammaDelta", so column c takes string c.
    for (int col = 0; col < 3; ++col)
        sheet += XlsRecord(0x00FD, Le(0, 2) + Le(col, 2) + Le(15, 2) + Le(col, 4));
    sheet += XlsRecord(0x000A, {});
    // The continuation record must come straight after the shared strings record for the cut
    // string to be finished from it.
    const QByteArray start = XlsRecord(0x0809, Le(0x0600, 2) + Le(0x0005, 2) + QByteArray(12, '\0'))
                             + XlsRecord(0x00FC, sst) + XlsRecord(0x003C, continued);
    const auto boundSheet = [](quint32 at) {
        // Lists a sheet named "Plant" (5 characters) at stream offset at.
        return XlsRecord(0x0085, Le(at, 4) + Le(0, 2) + Le(5, 1) + '\0' + "Plant");
    };
    const QByteArray end = XlsRecord(0x000A, {});
    // boundSheet(0) has the same size as any other, since the offset is a fixed four-byte field,
    // so the sheet starts right after the globals' closing record.
    const auto sheetAt = quint32(start.size() + boundSheet(0).size() + end.size());
    return XlsCompoundFile(start + boundSheet(sheetAt) + end + sheet);
}

TEST_F(WorkbookReaderTest, XlsSharedStringsReadAcrossRecords)
{
    const QString path = Path(QStringLiteral("strings.xls"));
    // After its own flags byte of 0, "aDelta" supplies the 6 missing characters: 4 + 6 = 10.
    ASSERT_TRUE(WriteTestFile(path, SharedStringsXls(QByteArray("\0aDelta", 7))));
    const WorkbookOpenResult opened = OpenWorkbook(path);
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    ASSERT_EQ(opened.reader->SheetCount(), 1);
    EXPECT_EQ(opened.reader->SheetName(0), QStringLiteral("Plant"));
    EXPECT_EQ(opened.reader->Cell(0, 1, 1).text, QStringLiteral("Alpha"));
    EXPECT_EQ(opened.reader->Cell(0, 1, 2).text, QStringLiteral("Beta"));
    EXPECT_EQ(opened.reader->Cell(0, 1, 3).text, QStringLiteral("GammaDelta"));

    // The rest in UTF-16, one byte short: FreeXL would copy the missing byte from past the record.
    const QString cut = Path(QStringLiteral("cut-strings.xls"));
    // With the UTF-16 flag, 6 characters need 12 bytes; the 11 after the flag hold five full
    // characters and half a sixth, and the reader must call the file Damaged.
    ASSERT_TRUE(WriteTestFile(cut, SharedStringsXls(QByteArray("\x01" "a\0D\0e\0l\0t\0a", 12))));
    EXPECT_EQ(OpenWorkbook(cut).problem, WorkbookProblem::Damaged());
}

TEST_F(WorkbookReaderTest, BadFilesGiveTheirMessageAndNoReader)
{
    const QString good = Path(QStringLiteral("good.xlsx"));
    // A valid two-sheet xlsx whose bytes the zip cases below cut or patch.
    ASSERT_TRUE(WriteTestXlsx(good, RowWiseSheets(2, 5)));
    const QByteArray xlsx = ReadTestFile(good);
    // The eight-byte signature both locked.xlsx and damaged.xls start with.
    const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // An entry name in UTF-16, two bytes per character, 16 characters in 32 bytes, set between
    // runs of zeros so only the name can be found.
    const QByteArray encryptedName("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

    const struct {
        const char* name;
        QByteArray bytes;
        QString problem;
    } cases[] = {
        {"empty.xlsx", QByteArray(), WorkbookProblem::Empty()},
        {"empty.csv", QByteArray(), WorkbookProblem::Empty()},
        {"cut.xlsx", xlsx.left(xlsx.size() / 2), WorkbookProblem::Damaged()},
        {"garbage.xlsx", QByteArray(3000, 'x'), WorkbookProblem::Damaged()},
        {"zip-bomb.xlsx", WithHugeDeclaredSizes(xlsx), WorkbookProblem::TooLarge()},
        {"packed-beyond-file.xlsx", WithHugePackedSize(xlsx), WorkbookProblem::Damaged()},
        {"locked.xlsx", compound + QByteArray(600, '\0') + encryptedName + QByteArray(600, '\0'),
         WorkbookProblem::Encrypted()},
        {"damaged.xls", compound + QByteArray(2000, '\x5a'), WorkbookProblem::Damaged()},
        // Sheets FreeXL would size from another sheet's cells, losing that sheet's cells and memory:
        // text over the second sheet's records ends FreeXL's reading before two sheets declare their size,
        {"cut-sheets.xls", ReadTestFile(QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xls_freexl_leak.xls")),
         WorkbookProblem::Damaged()},
        // the first sheet's DIMENSIONS record turned into a ROW record,
        {"no-dimensions.xls", PatchedXls({{0x7E4, QByteArray("\x08\x02", 2)}}), WorkbookProblem::Damaged()},
        // the first sheet's last number turned into a second DIMENSIONS record (15 x 8,192 cells),
        {"two-dimensions.xls", PatchedXls({{0x864, QByteArray("\x00\x02", 2)}}), WorkbookProblem::Damaged()},
        // the second sheet listed one byte past its BOF record.
        {"sheet-elsewhere.xls", PatchedXls({{0x7AF, QByteArray("\x7B", 1)}}), WorkbookProblem::Damaged()},
        // A cell's text 65,529 characters long in a 16-byte record, which FreeXL would copy from past its buffer.
        {"label-past-record.xls", ReadTestFile(QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xls_label_past_record.xls")),
         WorkbookProblem::Damaged()},
        // A text cell in row 44 of a sheet of 3 rows, whose text FreeXL would keep to itself;
        {"label-outside-sheet.xls",
         ReadTestFile(QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xls_label_outside_sheet.xls")), WorkbookProblem::Damaged()},
        // the number in the first sheet's B3 moved onto the text in B1.
        {"cell-set-twice.xls", PatchedXls({{0x820, QByteArray("\x00", 1)}}), WorkbookProblem::Damaged()},
        // A FILEPASS record in place of the code page: the cells are obfuscated.
        {"obfuscated.xls", PatchedXls({{0x614, QByteArray("\x2F\x00", 2)}}), WorkbookProblem::Encrypted()},
        {"binary.csv", QByteArray("1,2\n\0\0\0", 7), WorkbookProblem::Damaged()},
        // A quoted field left open runs the csv parser past the end of its input.
        {"open-quote.csv", QByteArray("Year,Flow\n1,\"-1000\n2,500\n"), WorkbookProblem::Damaged()},
        {"open-quote-after-escape.csv", QByteArray("\"a\"\"b"), WorkbookProblem::Damaged()},
        {"plain.txt.xlsx", QByteArray("1,2,3\n"), WorkbookProblem::Damaged()},
    };
    // No progress callback is given, so no case may come back cancelled.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteTestFile(path, c.bytes));
        const WorkbookOpenResult opened = OpenWorkbook(path);
        EXPECT_FALSE(opened.reader);
        EXPECT_FALSE(opened.cancelled);
        EXPECT_EQ(opened.problem, c.problem);
    }
    // A file that does not exist is Unreadable, not Empty.
    EXPECT_EQ(OpenWorkbook(Path(QStringLiteral("missing.xlsx"))).problem, WorkbookProblem::Unreadable());
}

TEST_F(WorkbookReaderTest, LargeSheetsReadAndCellBombsAreRefused)
{
    const QString path = Path(QStringLiteral("100k rows.csv"));
    QByteArray big;
    for (int row = 0; row < 100'000; ++row)
        big += "1,2,3\n";
    ASSERT_TRUE(WriteTestFile(path, big));
    const WorkbookOpenResult opened = OpenWorkbook(path);
    ASSERT_TRUE(opened.reader) << opened.problem.toStdString();
    // Row 100,000, column 3 checks that the last line of the file was read.
    EXPECT_DOUBLE_EQ(opened.reader->Cell(0, 100'000, 3).number, 3);

    // 400 rows of one cell repeated across 16,384 columns: 1 KB that would fill 6.5 million cells.
    const WorkbookOpenResult bomb = OpenWorkbook(QStringLiteral(QUILLMARK_TEST_DATA "/repeat_bomb.ods"));
    EXPECT_FALSE(bomb.reader);
    EXPECT_EQ(bomb.problem, WorkbookProblem::TooManyCells());
}

TEST_F(WorkbookReaderTest, ProgressCanStopTheRead)
{
    // The ods reader parses on a second thread, which must end with the read.
    const QString xlsx = Path(QStringLiteral("many.xlsx"));
    // Four sheets, so the second call of the callback falls at the start of the second sheet.
    ASSERT_TRUE(WriteTestXlsx(xlsx, RowWiseSheets(4, 30)));
    for (const QString& path : {xlsx, QStringLiteral(QUILLMARK_TEST_DATA "/column_wise_3_sheets.ods")}) {
        SCOPED_TRACE(path.toStdString());
        int calls = 0;
        // Returning false on the first call stops the read at once; exactly one call is expected.
        const WorkbookOpenResult opened = OpenWorkbook(path, [&](int, int) {
            ++calls;
            return false;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(opened.cancelled);
        EXPECT_FALSE(opened.reader);
        // An empty problem together with cancelled is what tells a stop apart from a failure.
        EXPECT_TRUE(opened.problem.isEmpty());
    }
    // Stopped at the start of the second sheet: nothing of the first is kept.
    int calls = 0;
    // The callback returns true on its first call (1 < 2) and false on its second, so the first
    // sheet is read and then dropped with the whole result.
    const WorkbookOpenResult stopped = OpenWorkbook(xlsx, [&](int, int) { return ++calls < 2; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.reader);
}

}  // namespace
