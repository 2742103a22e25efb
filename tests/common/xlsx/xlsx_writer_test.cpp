/*
 * Tests the xlsx writer end to end by writing a small ExportSheet into a temporary folder and then
 * pulling single members out of the zip with the external unzip program to search them for
 * expected XML fragments. Sheet positions are one-based (row, column), as the expected references
 * show: row 5, column 2 is B5 and row 5, column 28 is AB5. The second test covers failures: a
 * refused workbook and an unwritable target must both leave an existing file untouched and create
 * no other files.
 */
#include "common/xlsx/xlsx_writer.h"

#include "common/xlsx/export_sheet.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One member of a zip file, read with the unzip program.
QByteArray ZipMember(const QString& zip, const QString& member)
{
    // With -p, unzip writes the member to standard output and creates no files, so the member's
    // bytes come back through the pipe.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    // A run that takes longer than ten seconds or exits nonzero is a non-fatal test failure and
    // returns an empty array, so the later contains() checks fail instead of crashing.
    if (!unzip.waitForFinished(10'000) || unzip.exitCode() != 0) {
        ADD_FAILURE() << "unzip failed: " << unzip.readAllStandardError().toStdString();
        return {};
    }
    return unzip.readAllStandardOutput();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, which never equals the expected old
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a sheet that exercises every feature checked below: XML escaping in shared strings, bold,
// a fill colour, borders, a number format on a cell with no value, formulas, a column width and
// the active cell.
ExportSheet SmallSheet()
{
    ExportSheet sheet;
    sheet.SetText(1, 2, QStringLiteral("Title & <more>"));
    sheet.Format(1, 2).bold = true;
    sheet.SetText(2, 1, QStringLiteral("Year"));
    sheet.SetNumber(2, 2, 1);
    sheet.Format(2, 2).fill = 0xCCFFCC;
    sheet.Format(2, 2).top = ExportBorder::Medium;
    sheet.SetFormula(5, 2, QStringLiteral("=B3*B4"));
    // Column 28 lies past Z, so its reference needs two letters (AA is 27, AB is 28).
    sheet.SetFormula(5, 28, QStringLiteral("=SUM(B5:AA5)"));
    // C5 gets a format but no content, and the test expects it to be written anyway.
    sheet.Format(5, 3).numberFormat = QStringLiteral("#,##0.00");
    sheet.Format(5, 3).bottom = ExportBorder::Double;
    sheet.SetColumnWidth(1, 20);
    sheet.Select(5, 2);
    return sheet;
}

TEST(XlsxWriterTest, TheWorkbookHoldsTheCellsFormulasAndFormats)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("worksheet.xlsx"));
    const XlsxWriteResult result = WriteXlsxFile(SmallSheet(), path);
    ASSERT_TRUE(result) << result.message.toStdString();

    const QByteArray xml = ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Formulas are expected without their leading '='.
    EXPECT_TRUE(xml.contains("<c r=\"B5\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<f>B3*B4</f>"));
    EXPECT_TRUE(xml.contains("<c r=\"AB5\""));
    EXPECT_TRUE(xml.contains("<f>SUM(B5:AA5)</f>"));
    EXPECT_TRUE(xml.contains("<c r=\"B2\" s=\"")) << "number with its format";
    EXPECT_TRUE(xml.contains("<v>1</v>"));
    EXPECT_TRUE(xml.contains("<c r=\"C5\" s=\"")) << "a blank cell keeps its format";
    EXPECT_TRUE(xml.contains("activeCell=\"B5\""));
    EXPECT_TRUE(xml.contains("width=\"20.7"));  // 20 characters plus the cell padding

    const QByteArray strings = ZipMember(path, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(strings.contains("<t>Title &amp; &lt;more&gt;</t>"));
    EXPECT_TRUE(strings.contains("<t>Year</t>"));

    const QByteArray styles = ZipMember(path, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.00\""));
    EXPECT_TRUE(styles.contains("<top style=\"medium\">"));
    EXPECT_TRUE(styles.contains("<bottom style=\"double\">"));
    // The fill 0xCCFFCC is expected as ARGB, with an opaque FF alpha in front.
    EXPECT_TRUE(styles.contains("rgb=\"FFCCFFCC\""));
    EXPECT_TRUE(styles.contains("<b/>"));
}

TEST(XlsxWriterTest, FailuresLeaveNothingHalfWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("worksheet.xlsx"));
    // This earlier file at the target path is the content that both failures must leave intact.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the workbook of last time");
    old.close();

    // A text longer than a cell takes: the workbook is not built, the old file stays.
    ExportSheet tooLong;
    tooLong.SetText(1, 1, QString(40'000, u'x'));
    const XlsxWriteResult refused = WriteXlsxFile(tooLong, path);
    // Status Workbook means the refusal happened while the workbook was being built, before
    // anything reached the target path.
    EXPECT_EQ(refused.status, XlsxWriteResult::Status::Workbook);
    EXPECT_FALSE(refused.message.isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("the workbook of last time"));

    // A folder that cannot be written (here: below a plain file, which
    // holds even for the super-user): a file error, nothing written.
    const QString blocked = dir.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(QFile(blocked).open(QIODevice::WriteOnly));
    const XlsxWriteResult failed = WriteXlsxFile(SmallSheet(), blocked + QStringLiteral("/worksheet.xlsx"));
    EXPECT_EQ(failed.status, XlsxWriteResult::Status::File);
    EXPECT_FALSE(failed.message.isEmpty());
    // Hidden is included so that a leftover dot-file would also show up, and only the two files
    // created by the test may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"plain-file", "worksheet.xlsx"}));
}

}  // namespace
