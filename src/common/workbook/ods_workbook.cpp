/*
 * Reads an OpenDocument spreadsheet by unpacking content.xml from its zip and streaming it once
 * with QXmlStreamReader into a StoredWorkbook. ReadOdsWorkbook drives OdsReader, which tracks the
 * current table, row and column as start and end elements pass; each table cell goes through
 * ReadCell, which takes the value attributes before CellText consumes the cell's contents. Repeat
 * attributes move the row and column counters and copy a cell into every stored position they
 * cover, while ReadPace counts the copies, reports progress and can stop the read. Only a table
 * met outside another table starts a sheet.
 */
#include "common/workbook/ods_workbook.h"

#include "common/workbook/stored_workbook.h"
#include "common/workbook/workbook_format.h"
#include "common/workbook/xml_reading.h"
#include "common/workbook/zip_parts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// Looks up a namespaced attribute of the current element; an absent attribute gives an empty view.
QStringView Attribute(const QXmlStreamReader& xml, const QString& space, QStringView name)
{
    return xml.attributes().value(space, name.toString());
}

// A repeat count: 1 when absent or unreadable; bounded so that row and
// column counting cannot overflow.
qint64 Repeats(const QXmlStreamReader& xml, QStringView name)
{
    bool ok = false;
    const qint64 count = Attribute(xml, kTable, name).toLongLong(&ok);
    // For example, a value of 3 gives 3; "0", "-2" or an unreadable value give 1; 10^12 gives
    // 2^31.
    return ok && count > 0 ? std::min<qint64>(count, 1LL << 31) : 1;
}

// The paragraphs of the current cell as text (blanks, tabs and line breaks
// as written), comments left out; the reader ends on the cell's end.
QString CellText(QXmlStreamReader& xml)
{
    // The text is capped at kWorkbookMaxCellChars: add keeps only the part of each piece that
    // still fits.
    QString text;
    int paragraphs = 0;
    const auto add = [&text](QStringView more) {
        if (text.size() < kWorkbookMaxCellChars)
            text += more.left(kWorkbookMaxCellChars - text.size());
    };
    // Depth 1 is the cell itself; the loop stops when its end element brings depth back to 0.
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // skipCurrentElement consumes the annotation's end element too, so depth is not raised
            // for it.
            if (xml.name() == u"annotation") {
                xml.skipCurrentElement();
                break;
            }
            ++depth;
            if (xml.namespaceUri() != kText)
                break;
            // Each paragraph after the first starts a new line, so two text:p elements "a" and "b"
            // give "a\nb".
            if (xml.name() == u"p" && paragraphs++ > 0)
                add(u"\n");
            else if (xml.name() == u"s") {
                bool ok = false;
                // text:s with c="3" adds three blanks; a missing or unreadable count adds one, and
                // the count is clamped to 1..1024.
                const int count = Attribute(xml, kText, u"c").toInt(&ok);
                add(QString(std::clamp(ok ? count : 1, 1, 1024), u' '));
            } else if (xml.name() == u"tab")
                add(u"\t");
            else if (xml.name() == u"line-break")
                add(u"\n");
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // Only text inside child elements counts; character data directly in the cell, at
            // depth 1, is dropped.
            if (depth > 1)
                add(xml.text());
            break;
        default:
            break;
        }
    }
    return text;
}

// The current table:table-cell as a workbook cell; the reader ends on its end.
WorkbookCell ReadCell(QXmlStreamReader& xml)
{
    using Kind = WorkbookCell::Kind;
    // All attributes are read before CellText, which moves the reader past the cell's start
    // element.
    const QString type = Attribute(xml, kOffice, u"value-type").toString();
    const bool formula = !Attribute(xml, kTable, u"formula").isEmpty();
    const QString value = Attribute(xml, kOffice, u"value").toString();
    const QString dateValue = Attribute(xml, kOffice, u"date-value").toString();
    const QString booleanValue = Attribute(xml, kOffice, u"boolean-value").toString();
    const std::optional<QString> stringValue =
        xml.attributes().hasAttribute(kOffice, QStringLiteral("string-value"))
            ? std::optional(Attribute(xml, kOffice, u"string-value").toString())
            : std::nullopt;
    // Matched by its prefixed name as written, not through a namespace.
    const bool error = xml.attributes().value(QStringLiteral("calcext:value-type")) == u"error";
    const QString text = CellText(xml);

    WorkbookCell cell;
    // A numeric value that does not parse or is not finite falls through to the text handling
    // below, with the number reset to 0.
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        cell.number = value.toDouble(&ok);
        if (ok && std::isfinite(cell.number)) {
            cell.kind = Kind::Number;
            return cell;
        }
        cell.number = 0.0;
    } else if (type == QLatin1String("date")) {
        cell.kind = Kind::Number;
        cell.date = true;
        // The date-value attribute becomes a day serial through SpreadsheetDaySerial.
        cell.number = SpreadsheetDaySerial(dateValue);
        return cell;
    } else if (type == QLatin1String("time")) {
        // A time cell is marked as a date and keeps the default number.
        cell.kind = Kind::Number;
        cell.date = true;
        return cell;
    } else if (type == QLatin1String("boolean")) {
        cell.kind = Kind::Text;
        cell.text = booleanValue == QLatin1String("true") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        return cell;
    } else if (type.isEmpty() && formula) {
        cell.kind = Kind::NoResult;
        return cell;
    }
    // An error result keeps its name in the shown text only.
    cell.text = (stringValue && !stringValue->isEmpty() ? *stringValue : text).left(kWorkbookMaxCellChars);
    if (!cell.text.isEmpty())
        cell.kind = error || IsWorkbookErrorName(cell.text) ? Kind::Error : Kind::Text;
    return cell;
}

// Streams content.xml into book_, keeping the position of the next cell: sheet_ is -1 outside a
// table, and row_ and col_ are 1-based.
class OdsReader {
public:
    explicit OdsReader(ReadPace& pace) : pace_(pace) {}

    // False when content.xml is damaged or the read stopped.
    bool Read(const QByteArray& content, int tableCount);
    StoredWorkbook& Book() { return book_; }

private:
    bool StartElement(QXmlStreamReader& xml, int tableCount);
    bool Cell(QXmlStreamReader& xml);

    ReadPace& pace_;
    StoredWorkbook book_;
    int sheet_ = -1;
    qint64 row_ = 1;
    // How many rows the current table-row stands for; it holds until the next table-row starts.
    qint64 rowRepeats_ = 1;
    qint64 col_ = 1;
};

bool OdsReader::Read(const QByteArray& content, int tableCount)
{
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.namespaceUri() == kTable && !StartElement(xml, tableCount))
            return false;
        // Closing a row moves row_ past all its repeats: a row at 2 repeated 5 times puts the next
        // row at 7.
        if (token == QXmlStreamReader::EndElement && xml.namespaceUri() == kTable) {
            if (xml.name() == u"table")
                sheet_ = -1;
            else if (xml.name() == u"table-row")
                row_ += rowRepeats_;
        }
    }
    return !xml.hasError();
}

bool OdsReader::StartElement(QXmlStreamReader& xml, int tableCount)
{
    if (xml.name() == u"table") {
        // A false return ends Read, which happens here only once the sheet limit is reached.
        if (sheet_ >= 0 || book_.SheetCount() >= kWorkbookMaxSheets) {
            xml.skipCurrentElement();  // a table inside a cell holds no flows
            return book_.SheetCount() < kWorkbookMaxSheets;
        }
        sheet_ = book_.AddSheet(Attribute(xml, kTable, u"name").toString());
        row_ = 1;
        // ReadPace may answer false to stop the read.
        return pace_.StartSheet(sheet_, tableCount);
    }
    if (sheet_ < 0)
        return true;
    if (xml.name() == u"table-row") {
        rowRepeats_ = Repeats(xml, u"number-rows-repeated");
        col_ = 1;
        return true;
    }
    // Covered cells go through Cell as well, so they move col_ like any other cell.
    if (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")
        return Cell(xml);
    return true;
}

bool OdsReader::Cell(QXmlStreamReader& xml)
{
    // The repeat count is taken before ReadCell moves the reader to the cell's end.
    const qint64 repeats = Repeats(xml, u"number-columns-repeated");
    const WorkbookCell cell = ReadCell(xml);
    const qint64 firstCol = col_;
    // Capped at 2^40 so that long runs of repeated cells cannot overflow the column counter.
    col_ = std::min<qint64>(col_ + repeats, 1LL << 40);
    // Empty cells move the column but neither count toward the limit nor get stored.
    if (cell.kind == WorkbookCell::Kind::Empty)
        return true;
    // A cell repeated over rows and columns counts as every copy of it.
    if (!pace_.AddCells(repeats * rowRepeats_))
        return false;
    const qint64 lastRow = std::min<qint64>(row_ + rowRepeats_ - 1, kWorkbookMaxRows);
    const qint64 lastCol = std::min<qint64>(firstCol + repeats - 1, kStoredCols);
    // When firstCol is already past kStoredCols, lastCol is smaller and nothing is stored.
    for (qint64 r = row_; r <= lastRow; ++r)
        for (qint64 c = firstCol; c <= lastCol; ++c)
            book_.SetCell(sheet_, int(r), int(c), cell);
    return true;
}

}  // namespace

WorkbookOpenResult ReadOdsWorkbook(const QByteArray& bytes, const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    try {
        const ZipDirectory directory = ReadZipDirectory(bytes);
        const ZipEntry* entry = FindZipEntry(directory, "content.xml");
        // A missing content.xml or one that does not unpack counts as damage.
        const std::optional<QByteArray> content = entry ? UnpackZipEntry(bytes, *entry) : std::nullopt;
        if (!content) {
            result.problem = WorkbookProblem::Damaged();
            return result;
        }
        ReadPace pace(progress);
        OdsReader reader(pace);
        // The count of tables only steers the progress bar.
        const int tables = int(std::min<qsizetype>(content->count("<table:table "), kWorkbookMaxSheets));
        if (!reader.Read(*content, std::max(tables, 1))) {
            // A read stopped by ReadPace is reported through it, not as damage.
            if (pace.Stopped())
                return pace.StoppedResult();
            result.problem = WorkbookProblem::Damaged();
            return result;
        }
        if (reader.Book().SheetCount() == 0) {
            result.problem = WorkbookProblem::NoSheets();
            return result;
        }
        result.reader = std::make_unique<StoredWorkbook>(std::move(reader.Book()));
    } catch (const std::bad_alloc&) {
        result.problem = WorkbookProblem::OutOfMemory();
    }
    return result;
}
