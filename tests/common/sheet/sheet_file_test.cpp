// Save and Load: a round trip keeps everything a table file needs; damaged
// input leaves the sheet as it was and says why.
#include "common/sheet/sheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The built-in inflation table: years 1988-2000 as row headings, 3 % each.
void FillInflationTable(Sheet& sheet)
{
    // The extent is set to 13 rows by 1 column, one row per year.
    sheet.SetMaxRow(13);
    sheet.SetMaxCol(1);
    for (int r = 1; r <= 13; ++r) {
        // Row r gets heading 1987 + r, so rows 1 to 13 are headed 1988 to 2000.
        sheet.SetRowHeading(r, QString::number(1987 + r));
        sheet.SetNumber(r, 1, 3);
    }
}

TEST(SheetFileTest, RoundTripKeepsCellsFormatsAndHeadings)
{
    Sheet sheet(13, 1);
    sheet.SetLocale(QLocale::c());
    FillInflationTable(sheet);
    // The sum is 0.30000000000000004, which needs seventeen significant digits; it is later
    // compared with EXPECT_EQ, so saving must keep every bit.
    sheet.SetNumber(2, 1, 0.1 + 0.2);  // not a short decimal
    sheet.SetText(3, 2, QStringLiteral("Tab\there \"quoted\" é"));
    sheet.SetFormula(4, 2, QStringLiteral("SUM(A1:A13)"));
    sheet.SetFormula(5, 2, QStringLiteral("1/0"));
    // A NaN number is expected back as a #NUM! error after the load.
    sheet.SetNumber(6, 2, std::nan(""));
    sheet.SetCellFormat(4, 2, QStringLiteral("0.00%"));
    sheet.SetCellFormat(7, 3, QStringLiteral("0.0"));  // a format on an empty cell
    sheet.SetColumnFormat(1, QStringLiteral("0.0"));
    sheet.SetColumnCaption(1, QStringLiteral("Inf %"));
    sheet.SetColumnWidth(2, 0);

    const QByteArray saved = sheet.Save();
    Sheet loaded;
    const SheetLoadResult result = loaded.Load(saved);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(loaded.MaxRow(), 13);
    // The extent stays 1 column although cells were set in columns 2 and 3, so the saved extent
    // does not follow the cells.
    EXPECT_EQ(loaded.MaxCol(), 1);
    for (int r = 1; r <= 13; ++r)
        EXPECT_EQ(loaded.RowHeading(r), QString::number(1987 + r));
    EXPECT_EQ(loaded.Number(2, 1), 0.1 + 0.2);
    EXPECT_EQ(loaded.Value(3, 2).text, QStringLiteral("Tab\there \"quoted\" é"));
    // The formula was set without "=" but its text is read back with one.
    EXPECT_EQ(loaded.FormulaText(4, 2), QStringLiteral("=SUM(A1:A13)"));
    // A2 now holds 0.3 and the other twelve rows hold 3.
    EXPECT_DOUBLE_EQ(loaded.Number(4, 2), 12 * 3 + 0.1 + 0.2);
    EXPECT_EQ(loaded.Value(5, 2).error, CellError::DivZero);
    EXPECT_EQ(loaded.Value(6, 2).error, CellError::Num);
    EXPECT_EQ(loaded.CellFormat(4, 2), QStringLiteral("0.00%"));
    EXPECT_EQ(loaded.CellFormat(7, 3), QStringLiteral("0.0"));
    // Row 9 has no format of its own, so it shows column 1's format.
    EXPECT_EQ(loaded.CellFormat(9, 1), QStringLiteral("0.0"));
    EXPECT_EQ(loaded.ColumnCaption(1), QStringLiteral("Inf %"));
    EXPECT_EQ(loaded.ColumnWidth(2), 0);
    // Saving the loaded sheet must give the same bytes, so loading loses nothing and saving gives
    // the same output each time.
    EXPECT_EQ(loaded.Save(), saved);

    // Editing after a load recalculates as before.
    loaded.SetNumber(1, 1, 10);
    // A1 is now 10, A2 still 0.3 and the other eleven rows 3.
    EXPECT_DOUBLE_EQ(loaded.Number(4, 2), 10 + 11 * 3 + 0.1 + 0.2);
}

TEST(SheetFileTest, DamagedInputLeavesTheSheetUnchanged)
{
    Sheet good;
    FillInflationTable(good);
    const QByteArray valid = good.Save();
    // Parses the valid file, replaces one top-level key and writes the JSON out again, so each
    // case damages a single field.
    auto edited = [&](const char* key, const QJsonValue& value) {
        QJsonObject root = QJsonDocument::fromJson(valid).object();
        root.insert(QLatin1String(key), value);
        return QJsonDocument(root).toJson();
    };
    // Wraps one entry as the whole cells array.
    auto cell = [](QJsonObject entry) {
        return QJsonArray{entry};
    };
    // The cases are: no bytes, non-JSON, an array root, a file cut in half, a wrong format or
    // version, an extent out of range or fractional, and cells, headings or columns with a wrong
    // type, an out-of-range position or conflicting contents.
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("not json"),
        QByteArray("[]"),
        valid.left(valid.size() / 2),
        edited("format", QStringLiteral("quillmark-grid")),
        edited("version", 2),
        edited("version", QStringLiteral("1")),
        edited("maxRow", -1),
        edited("maxRow", kSheetMaxRows + 1),
        edited("maxCol", 1.5),
        edited("cells", QStringLiteral("none")),
        edited("cells", cell({{"row", 0}, {"col", 1}, {"number", 1}})),
        edited("cells", cell({{"row", 1}, {"col", kSheetMaxCols + 1}, {"number", 1}})),
        edited("cells", cell({{"row", 1}, {"col", 1}, {"number", 1}, {"text", "x"}})),
        edited("cells", cell({{"row", 1}, {"col", 1}, {"number", "1"}})),
        edited("cells", cell({{"row", 1}, {"col", 1}, {"format", 5}})),
        edited("cells", QJsonArray{1}),
        edited("rowHeadings", QJsonArray{QJsonObject{{"row", 1}}}),
        edited("columns", QJsonArray{QJsonObject{{"col", 1}, {"width", -5}}}),
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.left(200).toStdString());
        Sheet sheet;
        sheet.SetNumber(1, 1, 42);
        sheet.SetRowHeading(1, QStringLiteral("keep"));
        // The state set up before the load, which a failed load must leave as it was.
        sheet.SetMaxRow(7);
        const SheetLoadResult result = sheet.Load(bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 42.0);
        EXPECT_EQ(sheet.RowHeading(1), QStringLiteral("keep"));
        EXPECT_EQ(sheet.MaxRow(), 7);
    }
}

TEST(SheetFileTest, FormulaTextsLoadAsFormulasWhateverTheyHold)
{
    // A saved formula is not trusted: it gives its value or an error value.
    Sheet sheet;
    // A1 reads itself and "(((" cannot be read, yet the file loads; A3 sums A4 = 2 and an empty
    // A5.
    const QByteArray bytes = R"json({"format":"quillmark-sheet","version":1,"maxRow":5,"maxCol":2,
        "cells":[{"row":1,"col":1,"formula":"A1+1"},{"row":2,"col":1,"formula":"((("},
                 {"row":3,"col":1,"formula":"SUM(A4:A5)"},{"row":4,"col":1,"number":2}]})json";
    // 80001 characters, over the length a formula may be read at.
    const QString longFormula = QStringLiteral("1+").repeated(40000) + u'1';
    ASSERT_TRUE(sheet.Load(bytes).ok);
    EXPECT_EQ(sheet.Value(1, 1).error, CellError::Circular);
    sheet.SetFormula(5, 2, longFormula);  // too long to read: kept, and saved as it is
    Sheet copy;
    ASSERT_TRUE(copy.Load(sheet.Save()).ok);
    // The text comes back whole after a round trip, even though it only evaluates to #SYNTAX.
    EXPECT_EQ(copy.FormulaText(5, 2), u'=' + longFormula);
    EXPECT_EQ(copy.Value(5, 2).error, CellError::Syntax);
    EXPECT_EQ(sheet.Value(2, 1).error, CellError::Syntax);
    EXPECT_DOUBLE_EQ(sheet.Number(3, 1), 2.0);
}

} // namespace
