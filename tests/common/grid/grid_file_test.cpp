/*
 * Tests the grid file format from both ends: SerializeGrid and ParseGrid on byte arrays, and
 * SaveGridFile and LoadGridFile on real files in temporary folders. Most tests build a GridModel,
 * turn it into bytes, parse it into a second model and compare the two with ExpectSameGrid.
 * Refusal tests parse into a grid made by Untouched and then require it to still equal a fresh
 * Untouched, so a failed load must leave the target grid unchanged. Save-failure tests share
 * FailedSaveTest, which writes a known old file first and checks that it survives byte for byte.
 * The locale tests change the process default locale, and their fixture resets it to C in
 * TearDown.
 */
#include "common/grid/grid_file.h"

#include "common/files/cell_text_limit.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Compares every part of a grid that the file format stores: sizes, fixed counts, column widths,
// hidden flags and whole cells. The size checks are ASSERTs so that the loops below never index
// past a smaller actual grid. Inside a helper, a failed ASSERT only returns from the helper, and
// the calling test goes on.
void ExpectSameGrid(const GridModel& actual, const GridModel& expected)
{
    ASSERT_EQ(actual.Rows(), expected.Rows());
    ASSERT_EQ(actual.Cols(), expected.Cols());
    EXPECT_EQ(actual.FixedRows(), expected.FixedRows());
    EXPECT_EQ(actual.FixedCols(), expected.FixedCols());
    for (int c = 0; c < expected.Cols(); ++c)
        EXPECT_EQ(actual.ColumnWidth(c), expected.ColumnWidth(c)) << "column " << c;
    for (int r = 0; r < expected.Rows(); ++r) {
        EXPECT_EQ(actual.IsRowHidden(r), expected.IsRowHidden(r)) << "row " << r;
        for (int c = 0; c < expected.Cols(); ++c)
            EXPECT_EQ(actual.Cell(r, c), expected.Cell(r, c)) << "cell " << r << ", " << c;
    }
}

// Every feature of a cell and of the layout, with texts that need escaping.
GridModel SampleGrid()
{
    GridModel grid(5, 3);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    grid.SetText(0, 0, "Title");
    grid.SetText(0, 1, "Web Address");
    // A raw tab and a mix of CR and LF: the writer must escape them, since the parser refuses a
    // raw tab inside a text.
    grid.SetText(0, 2, "Tab\there");
    grid.SetText(1, 0, "Line\nbreak\r\nand CR\r");
    // JSON syntax inside a text must come back as text and not be read as structure.
    grid.SetText(1, 1, "Quote \" backslash \\ slash / brace {\"cells\": []}");
    grid.SetText(1, 2, QString::fromUtf8("€ ü 日本 😀"));
    grid.SetText(2, 0, "  blanks kept  ");
    // Code points 1 and 0x1f are control characters that need escapes; 0x7f must survive as well.
    grid.SetText(2, 1, QString(QChar(1)) + QChar(0x1f) + QChar(0x7f));
    // U+FEFF at the start of a text must not be taken for the byte order mark that the parser
    // accepts at the very start of a file.
    grid.SetText(3, 1, QChar(0xFEFF) + QString("byte order mark\n") + QChar(0xFEFF));
    grid.SetText(3, 2, "-1,000.00");
    grid.SetAlign(grid.RowRange(0), CellAlign::Center);
    grid.SetBold(grid.RowRange(0), true);
    grid.SetBackground(grid.RowRange(1), CellColor::FromRgb(128, 255, 128));
    // A black background is a set colour and not the same as no colour, so it must be written out.
    grid.SetBackground(2, 2, CellColor::FromRgb(0, 0, 0));
    grid.SetForeground(2, 2, CellColor::FromRgb(0x0a, 0x0b, 0x0c));
    grid.SetAlign(3, 0, CellAlign::Left);
    grid.SetAlign(3, 2, CellAlign::Right);
    grid.SetCheck(4, 1, CellCheck::Checked);
    grid.SetCheck(4, 2, CellCheck::Unchecked);
    // Widths at both ends of the allowed range, 0 and kGridMaxColumnWidth, plus one in between.
    grid.SetColumnWidth(0, 0);
    grid.SetColumnWidth(1, 87);
    grid.SetColumnWidth(2, kGridMaxColumnWidth);
    grid.SetRowHidden(2, true);
    grid.SetRowHidden(4, true);
    return grid;
}

// A grid that a failed load must leave alone.
GridModel Untouched()
{
    // Small but not default: a text and a bold cell, so a load that cleared, resized or restyled
    // the grid would show in ExpectSameGrid.
    GridModel grid(2, 2);
    grid.SetText(1, 1, "keep me");
    grid.SetBold(0, 0, true);
    return grid;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A failed open returns a marker instead of an empty array, so a comparison with expected
    // bytes fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only if the whole array was written; a short write counts as a failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(GridFileTest, RoundTripKeepsEveryTextStyleAndLayout)
{
    const GridModel original = SampleGrid();
    // Parsing into Untouched rather than a default grid also proves that a load replaces the old
    // size and contents instead of merging into them.
    GridModel loaded = Untouched();
    const GridFileResult result = ParseGrid(SerializeGrid(original), loaded);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // A successful parse carries no message.
    EXPECT_TRUE(result.message.isEmpty());
    ExpectSameGrid(loaded, original);

    // An empty grid and a grid of rows without columns survive as well.
    for (const GridModel& shape : {GridModel(), GridModel(3, 0)}) {
        GridModel reloaded = Untouched();
        ASSERT_TRUE(ParseGrid(SerializeGrid(shape), reloaded).ok);
        ExpectSameGrid(reloaded, shape);
    }
}

TEST(GridFileTest, RoundTripKeepsIrregularStylePatterns)
{
    // Blocks, stripes, holes and a lone cell: styles are written as blocks, and
    // no block may swallow a cell of another style.
    GridModel grid(12, 9);
    const CellColor shade = CellColor::FromRgb(249, 253, 189);
    // Odd columns 1, 3, 5 and 7 are shaded over rows 1 to 11. Row 1 is then repainted across all
    // columns, which breaks each stripe at its top cell.
    for (int c = 1; c < 9; c += 2)
        grid.SetBackground(GridRange{1, c, 11, c}, shade);
    grid.SetBackground(grid.RowRange(1), CellColor::FromRgb(128, 255, 128));
    // Right alignment over rows 4 to 10 and columns 1 to 8. Bold row 6 crosses it, and cell (7,4)
    // set back to General punches a hole in the block.
    grid.SetAlign(GridRange{4, 1, 10, 8}, CellAlign::Right);
    grid.SetBold(GridRange{6, 0, 6, 8}, true);
    grid.SetAlign(7, 4, CellAlign::General);
    // An Unchecked run in column 3 over rows 2 to 9, with a Checked cell inside it at row 5.
    grid.SetCheck(GridRange{2, 3, 9, 3}, CellCheck::Unchecked);
    grid.SetCheck(5, 3, CellCheck::Checked);
    grid.SetForeground(3, 7, CellColor::FromRgb(0, 0, 160));
    GridModel loaded;
    ASSERT_TRUE(ParseGrid(SerializeGrid(grid), loaded).ok);
    ExpectSameGrid(loaded, grid);

    // A pseudo-random pattern over few styles, so that runs of equal cells
    // line up with rows that match only in part.
    GridModel noisy(30, 12);
    // A linear congruential generator with a fixed seed, so the pattern is the same on every run.
    // Bits 16 and up are used because the low bits of such a generator repeat with short periods.
    unsigned seed = 12345;
    for (int r = 0; r < noisy.Rows(); ++r) {
        for (int c = 0; c < noisy.Cols(); ++c) {
            seed = seed * 1103515245u + 12345u;
            // pick runs from 0 to 3: bit 0 chooses bold and bit 1 chooses Right over General, so
            // all four combinations occur.
            const unsigned pick = (seed >> 16) % 4;
            noisy.SetBold(r, c, pick & 1u);
            noisy.SetAlign(r, c, pick & 2u ? CellAlign::Right : CellAlign::General);
        }
    }
    GridModel noisyLoaded;
    ASSERT_TRUE(ParseGrid(SerializeGrid(noisy), noisyLoaded).ok);
    ExpectSameGrid(noisyLoaded, noisy);
}

TEST(GridFileTest, SaveAndLoadThroughAFileReplacingTheOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Report.twg");
    // An existing file at the target path, so the save has to replace it.
    ASSERT_TRUE(WriteAll(path, "old contents"));

    const GridModel original = SampleGrid();
    const GridFileResult saved = SaveGridFile(path, original);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    // The file on disk is exactly SerializeGrid's output, with nothing added around it.
    EXPECT_EQ(ReadAll(path), SerializeGrid(original));
    // The written file is UTF-8, not escaped ASCII.
    EXPECT_TRUE(ReadAll(path).contains(QString::fromUtf8("日本").toUtf8()));

    GridModel loaded;
    const GridFileResult result = LoadGridFile(path, loaded);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ExpectSameGrid(loaded, original);
    // Only the saved file is in the folder afterwards, so the save leaves no temporary or backup
    // file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Report.twg"});
}

TEST(GridFileTest, ReadsTheDocumentedLayoutWrittenByHand)
{
    // Optional keys left out, unknown keys, a byte order mark, upper-case colours
    // and style blocks, as someone editing a file by hand might write them.
    const QByteArray json = "\xEF\xBB\xBF"
                            R"({"format": "quillmark-grid", "version": 1, "comment": "ignored",
        "rows": 3, "cols": 3,
        "cells": [["a", "b", "c"], ["", "\u00e9\t", ""], ["", "", ""]],
        "c\u0065lls": [ [ "a" , "b","c" ] ,["", "\u00e9\t", "\ud83d\ude00 \"\\\/\b\f\n\r"], ["", "", "\u20ac"]],
        "styles": [{"row": 1, "col": 0, "align": "right", "check": "checked", "foreground": "#0000ff"},
                   {"row": 0, "col": 1, "rows": 2, "cols": 2, "background": "#80FF80", "bold": true},
                   {"row": 2, "col": 0, "align": "general", "check": "none", "bold": false}]})";
    // A default grid as target; after the parse it takes the 3 by 3 size read from the file.
    GridModel grid;
    const GridFileResult result = ParseGrid(json, grid);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // Members absent from the file take their defaults: no fixed rows or columns, default widths
    // and no hidden rows.
    EXPECT_EQ(grid.FixedRows(), 0);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.ColumnWidth(2), kGridDefaultColumnWidth);
    EXPECT_FALSE(grid.IsRowHidden(1));
    EXPECT_EQ(grid.Text(1, 1), QString::fromUtf8("é\t"));
    // Of two "cells" (one with an escaped name) the last counts, escapes decoded.
    EXPECT_EQ(grid.Text(1, 2), QString::fromUtf8("😀 \"\\/\b\f\n\r"));
    EXPECT_EQ(grid.Text(2, 2), QString::fromUtf8("€"));
    // The block style at row 0, col 1 with rows 2 and cols 2 covers cells (0,1), (0,2), (1,1) and
    // (1,2). Cell (0,0) lies outside it.
    EXPECT_FALSE(grid.Cell(0, 0).bold);
    for (int r : {0, 1}) {
        for (int c : {1, 2}) {
            EXPECT_TRUE(grid.Cell(r, c).bold);
            EXPECT_EQ(grid.Cell(r, c).background, CellColor::FromRgb(128, 255, 128));
        }
    }
    // Bold false in a style is the same as no bold.
    EXPECT_FALSE(grid.Cell(2, 1).bold);
    EXPECT_EQ(grid.Cell(1, 0).align, CellAlign::Right);
    EXPECT_EQ(grid.Cell(1, 0).check, CellCheck::Checked);
    EXPECT_EQ(grid.Cell(1, 0).foreground, CellColor::FromRgb(0, 0, 255));
    // A style sets only the members it names, so the background stays unset.
    EXPECT_FALSE(grid.Cell(1, 0).background.IsSet());
    // A style that names only default values (general, none, false) leaves the cell equal to a
    // default GridCell.
    EXPECT_EQ(grid.Cell(2, 0), GridCell{});
}

// A valid version-1 document with the given members after the header.
QByteArray Doc(const char* members)
{
    // Prepends the format and version header and closes the object. members must not end in a
    // comma; a caller that needs an unclosed document chops off the brace.
    return QByteArray(R"({"format": "quillmark-grid", "version": 1, )") + members + '}';
}

// Each optional member may be left out on its own, "styles" too.
TEST(GridFileTest, EveryOptionalMemberMayBeLeftOut)
{
    // From the smallest document, with only rows, cols and cells, up to one with every layout
    // member and an empty styles list.
    const char* const documents[] = {
        R"("rows": 2, "cols": 1, "cells": [["Title"], ["a"]])",
        R"("rows": 2, "cols": 1, "fixedRows": 1, "cells": [["Title"], ["a"]])",
        R"("rows": 2, "cols": 1, "columnWidths": [90], "hiddenRows": [], "cells": [["Title"], ["a"]])",
        R"("rows": 2, "cols": 1, "fixedRows": 1, "fixedCols": 0, "columnWidths": [90], "hiddenRows": [],
           "cells": [["Title"], ["a"]])",
        R"("rows": 2, "cols": 1, "cells": [["Title"], ["a"]], "styles": [])",
    };
    for (const char* members : documents) {
        GridModel grid = Untouched();
        const GridFileResult result = ParseGrid(Doc(members), grid);
        EXPECT_TRUE(result.ok) << members << ": " << result.message.toStdString();
        // No text in these documents is too long, so cut stays false.
        EXPECT_FALSE(result.cut) << members;
        // Cell (1,0) must hold plain "a": its text comes from the file, and no style is left over
        // from the earlier grid or added by a missing member.
        GridCell plain;
        plain.text = QStringLiteral("a");
        EXPECT_EQ(grid.Cell(1, 0), plain) << members;
    }
}

// A cell holds at most kMaxCellChars characters: a longer text is cut to
// them and the result says so; texts that fit, also those whose escapes
// take more bytes than the limit, load whole.
TEST(GridFileTest, OverlongCellTextsAreCutAndSaidSo)
{
    const QString fits(kMaxCellChars, QLatin1Char('x'));
    const QString escapedFits = QString(kMaxCellChars, QChar(0xe9));  // written as \u00e9: 6 bytes each
    struct Case {
        const char* name;
        QByteArray cell;  // as the file writes it, quotes included
        QString text;     // as loaded
        bool cut;
    };
    // In every case the tested text sits in the JSON as the last cell of row 1. Ten million bytes
    // stays under kGridFileMaxBytes, so the file is read and that text is cut rather than the
    // whole file refused. In the last case a four-byte UTF-8 character becomes two UTF-16 units.
    // Starting at index kMaxCellChars - 1, it would need one unit past the limit, so the whole
    // pair is dropped rather than half of it kept.
    const Case cases[] = {
        {"fits", '"' + fits.toUtf8() + '"', fits, false},
        {"escapes that fit", '"' + QByteArray("\\u00e9").repeated(kMaxCellChars) + '"', escapedFits, false},
        {"one too many", '"' + fits.toUtf8() + "y\"", fits, true},
        {"ten million", '"' + QByteArray(10'000'000, 'z') + '"', QString(kMaxCellChars, QLatin1Char('z')), true},
        {"a pair at the edge", '"' + QByteArray(kMaxCellChars - 1, 'x') + "\xF0\x9F\x98\x80\"",
         QString(kMaxCellChars - 1, QLatin1Char('x')), true},
    };
    for (const Case& c : cases) {
        GridModel grid;
        const GridFileResult result =
            ParseGrid(Doc((R"("rows": 2, "cols": 2, "cells": [["Title", "Address"], ["short", )" + c.cell + "]]")
                              .constData()),
                      grid);
        ASSERT_TRUE(result.ok) << c.name << ": " << result.message.toStdString();
        EXPECT_EQ(result.cut, c.cut) << c.name;
        // Comparing sizes first gives a short failure message; the full comparison uses
        // EXPECT_TRUE so that gtest does not print texts millions of characters long.
        EXPECT_EQ(grid.Text(1, 1).size(), c.text.size()) << c.name;
        EXPECT_TRUE(grid.Text(1, 1) == c.text) << c.name;
        // The neighbouring cell in the same row is not affected by the cut.
        EXPECT_EQ(grid.Text(1, 0), QStringLiteral("short")) << c.name;
    }
}

TEST(GridFileTest, DamagedOrHostileFilesAreRefusedAndLeaveTheGridAlone)
{
    // A valid cells member for a 2 by 2 grid, appended to cases that test some other member.
    const QByteArray cells2x2 = R"("cells": [["a", "b"], ["c", "d"]])";
    struct Case {
        const char* what;
        QByteArray bytes;
        // A fragment of the expected message; each case must fail, and its message must contain
        // this text.
        const char* message; // a part of the expected message
    };
    // The cases run roughly from the outside in: whole-file checks, header, counts and their
    // limits, cells, widths, hidden rows, styles, then byte and syntax errors. In the cell-count
    // case, 100000 rows and 1000 columns are each allowed on their own, but together they make 100
    // million cells, above the 4000000 cap. The nesting case chops the closing brace and opens
    // 100000 lists, and the parse must stop with a depth message.
    const Case cases[] = {
        {"empty file", "", "not a grid file or is damaged"},
        {"not JSON", "Title\tWeb Address\n", "not a grid file or is damaged"},
        {"array at the top", "[1, 2]", "not a grid file"},
        {"other format", R"({"format": "other-grid", "version": 1, "rows": 0, "cols": 0, "cells": []})",
         "not a grid file"},
        {"no format", R"({"version": 1, "rows": 0, "cols": 0, "cells": []})", "not a grid file"},
        {"newer version", R"({"format": "quillmark-grid", "version": 2, "rows": 0, "cols": 0, "cells": []})",
         "newer version of the program (file version 2)"},
        {"version 0", R"({"format": "quillmark-grid", "version": 0, "rows": 0, "cols": 0, "cells": []})",
         "\"version\" is not a version number"},
        {"version as text", R"({"format": "quillmark-grid", "version": "1", "rows": 0, "cols": 0, "cells": []})",
         "\"version\" is not a version number"},
        {"rows missing", Doc(R"("cols": 0, "cells": [])"), "\"rows\" must be a whole number from 0 to 100000"},
        {"negative rows", Doc(R"("rows": -1, "cols": 0, "cells": [])"), "\"rows\" must be a whole number"},
        {"fractional cols", Doc(R"("rows": 0, "cols": 1.5, "cells": [])"), "\"cols\" must be a whole number"},
        {"rows as text", Doc(R"("rows": "2", "cols": 2, "cells": [])"), "\"rows\" must be a whole number"},
        {"too many rows", Doc(R"("rows": 100001, "cols": 1, "cells": [])"), "too large: at most 100000 rows"},
        {"absurd rows", Doc(R"("rows": 1e300, "cols": 1, "cells": [])"), "too large"},
        {"too many columns", Doc(R"("rows": 1, "cols": 1001, "cells": [])"), "and 1000 columns"},
        {"too many cells", Doc(R"("rows": 100000, "cols": 1000, "cells": [])"), "at most 4000000 cells"},
        {"fixed rows above rows", Doc(R"("rows": 2, "cols": 2, "fixedRows": 3, )" + cells2x2),
         "\"fixedRows\" must be a whole number from 0 to 2"},
        {"negative fixed cols", Doc(R"("rows": 2, "cols": 2, "fixedCols": -1, )" + cells2x2), "\"fixedCols\""},
        {"cells missing", Doc(R"("rows": 2, "cols": 2)"), "\"cells\" must hold 2 rows of 2 texts"},
        {"cells not a list", Doc(R"("rows": 2, "cols": 2, "cells": {"a": 1})"), "\"cells\" must hold"},
        {"too few rows", Doc(R"("rows": 2, "cols": 2, "cells": [["a", "b"]])"), "\"cells\" must hold"},
        {"too many rows of cells", Doc(R"("rows": 1, "cols": 2, "cells": [["a", "b"], ["c", "d"]])"),
         "\"cells\" must hold 1 rows"},
        {"short row", Doc(R"("rows": 2, "cols": 2, "cells": [["a", "b"], ["c"]])"), "\"cells\" must hold"},
        {"long row", Doc(R"("rows": 2, "cols": 2, "cells": [["a", "b", "x"], ["c", "d"]])"), "\"cells\" must hold"},
        {"number in a cell", Doc(R"("rows": 2, "cols": 2, "cells": [["a", 1], ["c", "d"]])"), "\"cells\" must hold"},
        {"row not a list", Doc(R"("rows": 1, "cols": 1, "cells": ["a"])"), "\"cells\" must hold"},
        {"widths too few", Doc(R"("rows": 2, "cols": 2, "columnWidths": [5], )" + cells2x2),
         "\"columnWidths\" must hold 2 widths"},
        {"negative width", Doc(R"("rows": 2, "cols": 2, "columnWidths": [5, -1], )" + cells2x2),
         "column widths must be whole numbers from 0 to 10000"},
        {"width as text", Doc(R"("rows": 2, "cols": 2, "columnWidths": ["5", 5], )" + cells2x2), "column widths"},
        {"hidden row outside", Doc(R"("rows": 2, "cols": 2, "hiddenRows": [2], )" + cells2x2),
         "a hidden row lies outside the grid"},
        {"hidden rows not a list", Doc(R"("rows": 2, "cols": 2, "hiddenRows": 1, )" + cells2x2), "\"hiddenRows\""},
        {"styles not a list", Doc(R"("rows": 2, "cols": 2, "styles": {}, )" + cells2x2), "\"styles\" must be a list"},
        {"style not an object", Doc(R"("rows": 2, "cols": 2, "styles": [1], )" + cells2x2), "the wrong type"},
        {"style outside", Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 2, "col": 0, "bold": true}], )" + cells2x2),
         "a cell outside the grid"},
        {"style without col", Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "bold": true}], )" + cells2x2),
         "a cell outside the grid"},
        {"block past the last column",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 1, "cols": 2, "bold": true}], )" + cells2x2),
         "a block that leaves the grid"},
        {"block past the last row",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 1, "col": 0, "rows": 2, "bold": true}], )" + cells2x2),
         "a block that leaves the grid"},
        {"empty block", Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "cols": 0}], )" + cells2x2),
         "a block that leaves the grid"},
        {"overlapping blocks",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 1, "rows": 2}, {"row": 1, "col": 0, "cols": 2}], )"
             + cells2x2),
         "cells styled twice"},
        {"colour with a bad digit",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "background": "#12345g"}], )" + cells2x2),
         "a colour that is not \"#rrggbb\""},
        {"colour with a prefix",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "foreground": "#0x1234"}], )" + cells2x2),
         "a colour that is not"},
        {"colour as a number",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "background": 255}], )" + cells2x2),
         "a colour that is not"},
        {"bold as text", Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "bold": "yes"}], )" + cells2x2),
         "a \"bold\" that is not true or false"},
        {"unknown alignment",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "align": "centre"}], )" + cells2x2),
         "an unknown alignment"},
        {"unknown check state",
         Doc(R"("rows": 2, "cols": 2, "styles": [{"row": 0, "col": 0, "check": true}], )" + cells2x2),
         "an unknown check state"},
        {"Latin-1 byte in a text", Doc(R"("rows": 1, "cols": 1, "cells": [["caf)" "\xE9" R"("]])"),
         "not a grid file or is damaged"},
        {"overlong UTF-8", Doc(R"("rows": 1, "cols": 1, "cells": [[")" "\xC0\xAF" R"("]])"), "not UTF-8"},
        {"UTF-8 surrogate", Doc(R"("rows": 1, "cols": 1, "cells": [[")" "\xED\xA0\x80" R"("]])"), "not UTF-8"},
        {"cut UTF-8 at the end", Doc(R"("rows": 1, "cols": 1, "cells": [[")").append("\xE2\x82"),
         "not a grid file or is damaged"},
        {"tab inside a text", Doc(R"("rows": 1, "cols": 1, "cells": [["a)" "\t" R"(b"]])"), "control character"},
        {"unknown escape", Doc(R"("rows": 1, "cols": 1, "cells": [["\x41"]])"), "unknown escape"},
        {"short \\u escape", Doc(R"("rows": 1, "cols": 1, "cells": [["\u12G4"]])"), "malformed \\u escape"},
        {"cells row left open", Doc(R"("rows": 1, "cols": 1, "cells": [["a" "b"]])"), "',' or ']' expected"},
        {"number with a leading zero", Doc(R"("rows": 01, "cols": 1, "cells": [["a"]])"), "leading zero"},
        {"text after the end", Doc(R"("rows": 0, "cols": 0, "cells": [])") + " {}", "text after the end"},
        {"lists nested without end",
         Doc(R"("rows": 0, "cols": 0, "cells": [], "x": )").chopped(1) + QByteArray(100000, '['), "nested too deeply"},
        {"larger than the limit", QByteArray(kGridFileMaxBytes + 1, ' '), "larger than 64 MiB"},
    };
    for (const Case& c : cases) {
        // A fresh Untouched for each case, so damage from one case cannot carry into the next.
        GridModel grid = Untouched();
        const GridFileResult result = ParseGrid(c.bytes, grid);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.message.contains(QLatin1StringView(c.message)))
            << c.what << ": " << result.message.toStdString();
        // The target must equal a new Untouched, so a parser that filled the grid while reading
        // and then failed would not pass.
        ExpectSameGrid(grid, Untouched());
    }
}

TEST(GridFileTest, EveryTruncationOfAFileIsRefused)
{
    // Every prefix of a valid file, from zero bytes up to but not including the last closing
    // brace, must be refused with a message. end is the index of that brace, so bytes.left(end)
    // still lacks it.
    const QByteArray bytes = SerializeGrid(SampleGrid());
    const qsizetype end = bytes.lastIndexOf('}');
    ASSERT_GT(end, 0);
    for (qsizetype length = 0; length < end; ++length) {
        GridModel grid = Untouched();
        const GridFileResult result = ParseGrid(bytes.left(length), grid);
        // ASSERT stops at the first accepted prefix instead of reporting thousands of failures.
        ASSERT_FALSE(result.ok) << "accepted the first " << length << " bytes";
        ASSERT_FALSE(result.message.isEmpty());
        // Only one cell is checked, which keeps the loop over every prefix cheap.
        ASSERT_EQ(grid.Text(1, 1), "keep me");
    }
}

TEST(GridFileTest, LoadGridFileNamesTheFileInItsMessages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString damaged = dir.filePath("damaged.twg");
    // The first 40 bytes of a valid file: the file can be read, but it is not a whole document.
    ASSERT_TRUE(WriteAll(damaged, SerializeGrid(SampleGrid()).left(40)));
    struct Case {
        QString path;
        const char* message;
    };
    // A named pipe is refused at once, not waited on for a writer.
    const QString pipe = dir.filePath("pipe.twg");
    // mkfifo creates a named pipe. Opening one for reading blocks until a writer appears, so
    // LoadGridFile has to refuse it by its type before reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each message must start with the quoted path and a fixed sentence, then give the reason.
    // /dev/null reads as empty and /dev/zero never ends; both must be refused as not regular
    // files.
    const Case cases[] = {
        {dir.filePath("missing.twg"), "It does not exist."},
        {dir.path(), "It is a folder."},
        {damaged, "not a grid file or is damaged"},
        {pipe, "It is not a regular file"},
        {QStringLiteral("/dev/null"), "It is not a regular file"},
        {QStringLiteral("/dev/zero"), "It is not a regular file"},
    };
    for (const Case& c : cases) {
        GridModel grid = Untouched();
        const GridFileResult result = LoadGridFile(c.path, grid);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("The file \"%1\" cannot be loaded.").arg(c.path)))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1StringView(c.message))) << result.message.toStdString();
        ExpectSameGrid(grid, Untouched());
    }
}

// Each test starts with an existing file holding a serialized SampleGrid, tries a save that fails,
// and then checks the old file with ExpectOldFileIntact.
class FailedSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Links.twg");
        ASSERT_TRUE(WriteAll(path, oldBytes));
    }

    // The old file is byte for byte as it was and no half-written file is left beside it.
    void ExpectOldFileIntact()
    {
        EXPECT_EQ(ReadAll(path), oldBytes);
        // QDir::Hidden is included so that a leftover temporary file whose name starts with a dot
        // is also found.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Links.twg"});
    }

    QTemporaryDir dir;
    QString path;
    const QByteArray oldBytes = SerializeGrid(SampleGrid());
};

TEST_F(FailedSaveTest, UnwritableFolder)
{
    // The owner may read and enter the folder but not write to it, so no new file can be created
    // there.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(dir.filePath("probe"));
    // If the probe file can still be created, folder permissions are not enforced for this user.
    // Write access is restored and the test is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not bind this user (root)";
    }
    const GridFileResult result = SaveGridFile(path, GridModel(3, 3));
    // Write access comes back at once, before any check, so the folder can be removed when the
    // fixture ends.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("The file \"%1\" cannot be saved.").arg(path)))
        << result.message.toStdString();
    ExpectOldFileIntact();
}

TEST_F(FailedSaveTest, DiskFullHalfWay)
{
    // A file size limit makes the write fail part-way, as a full disk would,
    // and binds root as well.
    GridFileResult result;
    {
        // Scoped so that the limit is lifted before the checks. At 64 bytes, the serialized
        // SampleGrid cannot be written whole.
        const FileSizeLimit limit(64);
        // If the limit could not be set, the save might succeed and the test would prove nothing.
        ASSERT_TRUE(limit.Active());
        result = SaveGridFile(path, SampleGrid());
    }

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("The file \"%1\" cannot be saved.").arg(path)))
        << result.message.toStdString();
    ExpectOldFileIntact();
}

TEST_F(FailedSaveTest, MissingFolder)
{
    // The Reports subfolder does not exist, so the save must fail and must not leave a file at
    // that path.
    const QString inMissing = dir.filePath("Reports/Report.twg");
    const GridFileResult result = SaveGridFile(inMissing, SampleGrid());
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(inMissing));
    EXPECT_FALSE(QFileInfo::exists(inMissing));
    ExpectOldFileIntact();
}

// The shipped data files, read from the source tree.
class ShippedGridFileTest : public ::testing::Test {
protected:
    // Reads a file from the source data folder. A failed load records a test failure but still
    // returns the grid, and the caller's ASSERTs on its size then stop the test.
    static GridModel Load(const QString& relativePath)
    {
        const QString dataDir = QStringLiteral(QUILLMARK_SOURCE_DATA);
        GridModel grid;
        const GridFileResult result = LoadGridFile(QDir(dataDir).filePath(relativePath), grid);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        return grid;
    }
};

TEST_F(ShippedGridFileTest, ReportTemplateHoldsTheRowCaptionsAndBands)
{
    const GridModel grid = Load("Reports/Report.twg");
    // One column of captions in 21 rows; the measure rows must sit at the listed indexes.
    ASSERT_EQ(grid.Rows(), 21);
    ASSERT_EQ(grid.Cols(), 1);
    // Measure rows carry the names the cross-case chart uses.
    const struct {
        int row;
        const char* caption;
    } measures[] = {
        {2, "Cash Flows"}, {4, "Sum"},       {5, "Discount Rate"}, {6, "NPV"},  {7, "FV"},
        {8, "IRR"},        {9, "Pay-back"},  {10, "PWC"},          {11, "PWR"}, {12, "B-C Ratio"},
        {13, "PV Ratio"},  {15, "ROR"},      {16, "MNPV"},         {17, "MFV"}, {18, "MIRR"},
    };
    for (const auto& m : measures)
        EXPECT_EQ(grid.Text(m.row, 0), m.caption) << "row " << m.row;
    EXPECT_FALSE(grid.Text(0, 0).isEmpty());
    EXPECT_FALSE(grid.Text(3, 0).isEmpty());
    // Rows 1, 14 and 19 are empty band rows in the band colour, between groups of measure rows.
    for (int band : {1, 14, 19}) {
        EXPECT_TRUE(grid.Text(band, 0).isEmpty()) << "row " << band;
        EXPECT_EQ(grid.Cell(band, 0).background, CellColor::FromRgb(128, 255, 128)) << "row " << band;
    }
    EXPECT_TRUE(grid.Cell(6, 0).bold);
    EXPECT_EQ(grid.Cell(6, 0).foreground, CellColor::FromRgb(0, 0, 255));
    EXPECT_TRUE(grid.Cell(8, 0).bold);
    EXPECT_EQ(grid.Cell(8, 0).foreground, CellColor::FromRgb(255, 0, 0));
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_GT(grid.ColumnWidth(0), 0);
}

TEST_F(ShippedGridFileTest, LinksListHoldsAHeadingAndSecureAddresses)
{
    const GridModel grid = Load("Links.twg");
    ASSERT_EQ(grid.Cols(), 2);
    ASSERT_GE(grid.Rows(), 8);
    EXPECT_EQ(grid.FixedRows(), 1);
    for (int c = 0; c < 2; ++c) {
        EXPECT_FALSE(grid.Text(0, c).isEmpty());
        EXPECT_TRUE(grid.Cell(0, c).bold);
        EXPECT_EQ(grid.Cell(0, c).align, CellAlign::Center);
        EXPECT_GT(grid.ColumnWidth(c), 0);
    }
    // All addresses are joined with line ends, so each expected site is found wherever it sits in
    // the list.
    QString addresses;
    for (int r = 1; r < grid.Rows(); ++r) {
        EXPECT_FALSE(grid.Text(r, 0).isEmpty()) << "row " << r;
        // Every address must use https, not only the ones listed below.
        EXPECT_TRUE(grid.Text(r, 1).startsWith("https://")) << grid.Text(r, 1).toStdString();
        addresses += grid.Text(r, 1) + u'\n';
    }
    for (const char* site : {"https://www.irs.gov", "https://www.investor.gov", "https://www.consumerfinance.gov",
                             "https://www.federalreserve.gov", "https://www.treasurydirect.gov",
                             "https://www.bls.gov/cpi", "https://www.fdic.gov"})
        EXPECT_TRUE(addresses.contains(QLatin1StringView(site))) << site;
}

} // namespace

// Outside the anonymous namespace. TearDown resets the default locale to C after each test, so
// later tests do not run under German or English.
class GridFileLocaleTest : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Figures saved in one locale read with the same values in another; the
// writer's own locale gets back exactly what it saved.
TEST_F(GridFileLocaleTest, FiguresKeepTheirValuesAcrossLocales)
{
    // German-formatted figures next to texts that are not figures. The expected English texts show
    // that only the figures change their marks: 7,5 becomes 7.5, while N/A, the date and 9001 stay
    // as they are.
    const QStringList written{"Case 1", "-1.000,00", "12,50%", "N/A", "1.2.2024", "7,5", "9001"};
    const QStringList inEnglish{"Case 1", "-1,000.00", "12.50%", "N/A", "1.2.2024", "7.5", "9001"};
    GridModel grid(1, int(written.size()));
    for (int c = 0; c < grid.Cols(); ++c)
        grid.SetText(0, c, written[c]);
    // The default locale in force when SerializeGrid runs decides which marks the file records.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray bytes = SerializeGrid(grid);

    GridModel same;
    ASSERT_TRUE(ParseGrid(bytes, same).ok);
    ExpectSameGrid(same, grid);

    // Read under English, each figure comes back in the reader's marks, so -1.000,00 becomes
    // -1,000.00.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    GridModel english;
    ASSERT_TRUE(ParseGrid(bytes, english).ok);
    for (int c = 0; c < grid.Cols(); ++c)
        EXPECT_EQ(english.Text(0, c), inEnglish[c]);

    // Saved again in English and read in German: the German texts come back.
    const QByteArray englishBytes = SerializeGrid(english);
    // English bytes read under German must give back exactly the first German texts.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GridModel backInGerman;
    ASSERT_TRUE(ParseGrid(englishBytes, backInGerman).ok);
    ExpectSameGrid(backInGerman, grid);
}

TEST_F(GridFileLocaleTest, FilesWithoutMarksReadAsBeforeAndBadMarksAreRefused)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A file without decimalPoint and groupSeparator is read as it stands, with no conversion,
    // even under a locale whose marks differ.
    const QByteArray old = R"({"format": "quillmark-grid", "version": 1, "rows": 1, "cols": 1, "cells": [["1.000,50"]]})";
    GridModel loaded;
    ASSERT_TRUE(ParseGrid(old, loaded).ok);
    EXPECT_EQ(loaded.Text(0, 0), "1.000,50");

    // Marks that are equal, empty, a digit, given alone, or not a string must each make the whole
    // file refused and leave the grid untouched.
    for (const char* marks : {R"("decimalPoint": ",", "groupSeparator": ",")", R"("decimalPoint": "", "groupSeparator": ".")",
                              R"("decimalPoint": "1", "groupSeparator": ".")", R"("decimalPoint": ",")",
                              R"("decimalPoint": 4, "groupSeparator": ".")"}) {
        GridModel kept = Untouched();
        const QByteArray bytes = QByteArray(R"({"format": "quillmark-grid", "version": 1, )") + marks
            + R"(, "rows": 1, "cols": 1, "cells": [["1"]]})";
        const GridFileResult result = ParseGrid(bytes, kept);
        EXPECT_FALSE(result.ok) << marks;
        ExpectSameGrid(kept, Untouched());
    }
}
