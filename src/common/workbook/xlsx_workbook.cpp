/*
 * Reads an xlsx package into a StoredWorkbook. XlsxReader::Read follows the root relationships to
 * the workbook part and lists its sheets. It then reads the shared strings and the styles before
 * any sheet, because cells refer to both by index. Each worksheet part is then read element by
 * element, every cell going through ReadCell into book_ while ReadPace counts cells and may stop
 * the read. Package answers part lookups from the zip directory it reads once; ReadRelations and
 * ResolveTarget turn relationship targets into the part names Package uses.
 */
#include "common/workbook/xlsx_workbook.h"

#include "common/workbook/stored_workbook.h"
#include "common/workbook/workbook_format.h"
#include "common/workbook/xml_reading.h"
#include "common/workbook/zip_parts.h"

#include <QHash>
#include <QUrl>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// The parts of the package by their names inside the zip ("xl/workbook.xml").
class Package {
public:
    // The zip directory is read once here, and every Has and Read afterwards searches it by name.
    explicit Package(const QByteArray& bytes) : bytes_(bytes), directory_(ReadZipDirectory(bytes)) {}

    // Has lets callers tell a missing part from a damaged one, which Read alone reports the same
    // way.
    bool Has(const QString& part) const { return FindZipEntry(directory_, part.toUtf8()) != nullptr; }
    // The part's bytes; nothing when it is missing or damaged.
    std::optional<QByteArray> Read(const QString& part) const
    {
        const ZipEntry* entry = FindZipEntry(directory_, part.toUtf8());
        return entry ? UnpackZipEntry(bytes_, *entry) : std::nullopt;
    }

private:
    // A reference, not a copy: the bytes given to the constructor must outlive the Package, as
    // they do in ReadXlsxWorkbook, where the reader lives only for the call.
    const QByteArray& bytes_;
    ZipDirectory directory_;
};

// A relationship target as a part name: absolute targets start at the
// package root, relative ones at the folder of the part that names them.
QString ResolveTarget(const QString& source, const QString& target)
{
    // Decoding first lets a target like "my%20sheet.xml" match the zip entry "my sheet.xml". From
    // source "xl/workbook.xml", the target "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml". The target "/xl/styles.xml" becomes "xl/styles.xml", because
    // SkipEmptyParts drops the leading empty segment.
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString path =
        decoded.startsWith(u'/') ? decoded : source.left(source.lastIndexOf(u'/') + 1) + decoded;
    QStringList parts;
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        // A ".." with nothing left to remove is dropped, so no result climbs above the package
        // root: "../../a.xml" from "xl/workbook.xml" gives "a.xml".
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        }
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(u'/');
}

struct Relation {
    QString type;
    QString part;
};
using Relations = QHash<QString, Relation>;

// The relationships of source by id; none when it has no relationship part,
// nothing when that part is damaged.
std::optional<Relations> ReadRelations(const Package& package, const QString& source)
{
    const qsizetype slash = source.lastIndexOf(u'/');
    // For source "xl/workbook.xml" the slash is at 2, giving "xl/_rels/workbook.xml.rels". For the
    // empty source, lastIndexOf gives -1, giving "_rels/.rels", the package's own relationships.
    const QString relsPart = source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1)
                             + QStringLiteral(".rels");
    Relations relations;
    if (!package.Has(relsPart))
        return relations;
    const std::optional<QByteArray> bytes = package.Read(relsPart);
    if (!bytes)
        return std::nullopt;
    const bool read = ReadXmlElements(*bytes, [&](QXmlStreamReader& xml) {
        // External targets are addresses outside the package, not parts, so they are left out. A
        // repeated Id replaces the earlier one in the hash.
        if (xml.name() == u"Relationship" && XmlAttribute(xml, u"TargetMode") != QLatin1String("External"))
            relations.insert(XmlAttribute(xml, u"Id"),
                             {XmlAttribute(xml, u"Type"), ResolveTarget(source, XmlAttribute(xml, u"Target"))});
        return true;
    });
    if (!read)
        return std::nullopt;
    return relations;
}

// The first relation of a type (its last path segment: "worksheet", "styles").
const Relation* RelationOfType(const Relations& relations, QStringView type)
{
    // QHash iterates in no set order, so when several relations share a type, which one is
    // returned is not fixed.
    for (const Relation& relation : relations) {
        // Matching "/" + type keeps "worksheet" from matching a type that merely ends in those
        // letters.
        if (relation.type.endsWith(u'/' + type.toString()))
            return &relation;
    }
    return nullptr;
}

// Whether a number format shows a date or time: the built-in date formats,
// or a format code with day, month, year, hour or second letters outside
// quoted text, escapes and colours.
bool IsDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[') {
            // The bracket's content decides: "[h]" gives "h", which consists only of one of h, m
            // or s, so it is elapsed time. "[Red]" starts with "r" and is skipped up to its
            // closing bracket.
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time; other brackets are colours and conditions.
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() && QStringLiteral("hms").contains(inside[0]))
                return true;
            if (close < 0)
                return false;
            i = close;
        } else if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm') {
            // The first day, month, year, hour or second letter outside quotes, escapes and
            // brackets settles the answer: "0.00" has none, while "dd/mm/yyyy" decides at its
            // first "d".
            return !code.mid(i, 7).toLower().startsWith(QLatin1String("general"));
        }
    }
    return false;
}

// Which cell styles (by index) show dates.
std::optional<std::vector<bool>> ReadDateStyles(const QByteArray& bytes)
{
    // Custom codes are looked up as each xf is read, so only numFmt elements that come earlier in
    // the part are known to it.
    QHash<int, QString> codes;
    std::vector<bool> dates;
    // Only xf elements inside cellXfs count; those in cellStyleXfs would shift the indexes that
    // cells' s attributes refer to.
    bool inCellXfs = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"numFmt")
            codes.insert(XmlAttribute(xml, u"numFmtId").toInt(), XmlAttribute(xml, u"formatCode"));
        else if (xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && xml.name() == u"xf" && dates.size() < 65'536) {
            const int id = XmlAttribute(xml, u"numFmtId").toInt();
            // For built-in formats, codes has no entry and value() gives an empty code, so only
            // the id ranges in IsDateFormat decide.
            dates.push_back(IsDateFormat(id, codes.value(id)));
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return dates;
}

// "AB12" as a row and column from 1; false when it is no such address.
bool ParseCellAddress(QStringView address, int& row, int& col)
{
    // Up to three ASCII letters form the column in base 26 with A as 1: "AB12" gives 1*26+2 = 28
    // and row 12; "XFD" gives 16,384, the largest column allowed.
    qsizetype i = 0;
    int c = 0;
    for (; i < address.size() && i < 3 && address[i].isLetter() && address[i].unicode() < 128; ++i)
        c = c * 26 + (address[i].toUpper().unicode() - u'A' + 1);
    bool ok = false;
    // toInt on the rest rejects trailing characters and an empty rest, so "A" alone or "B5x" fail.
    const int r = address.mid(i).toInt(&ok);
    // i == 0 rejects an address that is only digits.
    if (i == 0 || !ok || c > 16'384 || r < 1 || r > kWorkbookMaxRows)
        return false;
    row = r;
    col = c;
    return true;
}

// Read moves book_ into its result, so a reader serves a single Read.
class XlsxReader {
public:
    XlsxReader(const QByteArray& bytes, ReadPace& pace) : package_(bytes), pace_(pace) {}

    WorkbookOpenResult Read();

private:
    bool ReadSharedStrings(const QByteArray& bytes);
    // False when the part is damaged or the read stopped.
    bool ReadSheet(const QByteArray& bytes, int sheet);
    // The cell at the current <c> element; the reader ends on its end.
    std::optional<WorkbookCell> ReadCell(QXmlStreamReader& xml);

    Package package_;
    ReadPace& pace_;
    StoredWorkbook book_;
    // Filled before any sheet is read; a cell of type "s" indexes it.
    std::vector<QString> strings_;
    // Indexed by a cell's s attribute; empty when the workbook has no styles part.
    std::vector<bool> dateStyles_;
};

WorkbookOpenResult XlsxReader::Read()
{
    WorkbookOpenResult result;
    // The result starts out as Damaged so each early return reports damage; only a full read
    // clears it.
    result.problem = WorkbookProblem::Damaged();
    // The empty source names the package root, whose relationships lead to the workbook part.
    const std::optional<Relations> root = ReadRelations(package_, QString());
    if (!root)
        return result;
    const Relation* office = RelationOfType(*root, u"officeDocument");
    // Without an officeDocument relation, the usual workbook part name is tried.
    const QString workbookPart = office ? office->part : QStringLiteral("xl/workbook.xml");
    const std::optional<QByteArray> workbookXml = package_.Read(workbookPart);
    const std::optional<Relations> relations = ReadRelations(package_, workbookPart);
    if (!workbookXml || !relations)
        return result;

    struct Listed {
        QString name;
        QString id;
    };
    std::vector<Listed> listed;
    const bool workbookRead = ReadXmlElements(*workbookXml, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"sheet")
            listed.push_back({XmlAttribute(xml, u"name"), XmlAttribute(xml, u"id")});
        // Returning false once more than kWorkbookMaxSheets sheets are listed makes
        // ReadXmlElements fail, so such a workbook counts as damaged.
        return listed.size() <= size_t(kWorkbookMaxSheets);
    });
    if (!workbookRead)
        return result;

    if (const Relation* strings = RelationOfType(*relations, u"sharedStrings")) {
        const std::optional<QByteArray> bytes = package_.Read(strings->part);
        if (!bytes || !ReadSharedStrings(*bytes))
            return pace_.Stopped() ? pace_.StoppedResult() : std::move(result);
    }
    // Styles only tell dates from numbers: a workbook without them still reads.
    if (const Relation* styles = RelationOfType(*relations, u"styles"); styles && package_.Has(styles->part)) {
        const std::optional<QByteArray> bytes = package_.Read(styles->part);
        std::optional<std::vector<bool>> dates = bytes ? ReadDateStyles(*bytes) : std::nullopt;
        if (!dates)
            return result;
        dateStyles_ = std::move(*dates);
    }

    for (size_t i = 0; i < listed.size(); ++i) {
        const Listed& sheet = listed[i];
        // StartSheet gets the position and count for progress; false means the read was stopped.
        if (!pace_.StartSheet(int(i), int(listed.size())))
            return pace_.StoppedResult();
        // sheet.id is the relationship id (the local name "id", not "sheetId").
        const auto found = relations->constFind(sheet.id);
        if (found != relations->constEnd() && !found->type.endsWith(QLatin1String("/worksheet"))) {
            // Chart, dialog and macro sheets hold no cells to import.
            result.notes << (found->type.endsWith(QLatin1String("/chartsheet"))
                                 ? QStringLiteral("\"%1\" is a chart sheet and was left out.").arg(sheet.name)
                                 : QStringLiteral("\"%1\" is not a worksheet and was left out.").arg(sheet.name));
            continue;
        }
        // A sheet with no relation, or whose part is absent, stops the read with a problem naming
        // that sheet.
        if (found == relations->constEnd() || !package_.Has(found->part)) {
            result.problem = WorkbookProblem::SheetUnreadable(sheet.name);
            return result;
        }
        const std::optional<QByteArray> bytes = package_.Read(found->part);
        // The sheet is added before its cells are read, so cells land under the book's own index.
        // Any failure that follows returns at once without using the book.
        const int index = book_.AddSheet(sheet.name);
        if (!bytes || !ReadSheet(*bytes, index))
            return pace_.Stopped() ? pace_.StoppedResult() : std::move(result);
    }
    // Reached when every listed sheet was a chart or other non-worksheet, or none was listed.
    if (book_.SheetCount() == 0) {
        result.problem = WorkbookProblem::NoSheets();
        return result;
    }
    result.problem.clear();
    // book_ is moved out here.
    result.reader = std::make_unique<StoredWorkbook>(std::move(book_));
    return result;
}

bool XlsxReader::ReadSharedStrings(const QByteArray& bytes)
{
    return ReadXmlElements(bytes, [this](QXmlStreamReader& xml) {
        if (xml.name() != u"si")
            return true;
        // Phonetic guides (rPh) are not part of the text.
        strings_.push_back(XmlInnerText(xml, u"t", {u"rPh"}));
        // Each string counts as a cell toward ReadPace, whose false return stops the read. Strings
        // are kept in document order, which is the order cells' indexes count in.
        return pace_.AddCells(1);
    });
}

bool XlsxReader::ReadSheet(const QByteArray& bytes, int sheet)
{
    // row and col hold the last placed position, for cells and rows that give no address.
    int row = 0;
    int col = 0;
    return ReadXmlElements(bytes, [&](QXmlStreamReader& xml) {
        if (xml.name() == u"row") {
            bool ok = false;
            const int number = XmlAttribute(xml, u"r").toInt(&ok);
            // A row without a valid r follows the previous one: r="3" then a row without r gives
            // 4.
            row = ok && number > 0 ? number : row + 1;
            col = 0;
            return true;
        }
        if (xml.name() != u"c")
            return true;
        int cellRow = row;
        int cellCol = col + 1;
        // Cells without an address follow the one before.
        if (!ParseCellAddress(XmlAttribute(xml, u"r"), cellRow, cellCol))
            cellRow = std::max(row, 1);
        row = cellRow;
        col = cellCol;
        const std::optional<WorkbookCell> cell = ReadCell(xml);
        // A cell that cannot be read, or a stop from ReadPace, ends the whole sheet read.
        if (!cell || !pace_.AddCells(1))
            return false;
        book_.SetCell(sheet, cellRow, cellCol, *cell);
        return true;
    });
}

std::optional<WorkbookCell> XlsxReader::ReadCell(QXmlStreamReader& xml)
{
    // A missing t gives an empty type, which falls through to the number branch.
    const QString type = XmlAttribute(xml, u"t");
    // A missing or unreadable s gives 0 from toInt.
    const int style = XmlAttribute(xml, u"s").toInt();
    bool hasFormula = false;
    std::optional<QString> value;
    QString inlineText;
    // Reads the cell's children up to its end element, so the caller's reader resumes after the
    // cell.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"v")
            value = xml.readElementText().left(kWorkbookMaxCellChars);
        else if (xml.name() == u"is")
            inlineText = XmlInnerText(xml, u"t", {u"rPh"});
        else {
            // Only the presence of a formula is kept, not its text; it tells a formula with no
            // saved result from an empty cell.
            hasFormula = hasFormula || xml.name() == u"f";
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return std::nullopt;

    using Kind = WorkbookCell::Kind;
    WorkbookCell cell;
    // An inline string takes its text from is, whether or not a v is present.
    if (type == QLatin1String("inlineStr")) {
        cell.kind = Kind::Text;
        cell.text = inlineText;
    } else if (!value) {
        cell.kind = hasFormula ? Kind::NoResult : Kind::Empty;
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value->trimmed().toInt(&ok);
        // A shared string index that does not parse or lies outside the table makes the sheet
        // damaged.
        if (!ok || index < 0 || size_t(index) >= strings_.size())
            return std::nullopt;
        cell.kind = Kind::Text;
        cell.text = strings_[size_t(index)];
    } else if (type == QLatin1String("b")) {
        cell.kind = Kind::Text;
        // "1" is TRUE; any other value, such as "0" or "true", gives FALSE.
        cell.text = value->trimmed() == u'1' ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (type == QLatin1String("e") || type == QLatin1String("str")) {
        // A formula's text result that reads as an error name is kept as an error.
        cell.kind = type == u'e' || IsWorkbookErrorName(*value) ? Kind::Error : Kind::Text;
        cell.text = *value;
    } else if (type == QLatin1String("d")) {
        cell.kind = Kind::Number;
        cell.date = true;
        // A date saved as text is converted by SpreadsheetDaySerial and marked as a date.
        cell.number = SpreadsheetDaySerial(*value);
    } else {
        bool ok = false;
        cell.number = value->trimmed().toDouble(&ok);
        // A value that does not parse, or parses to infinity or NaN, is kept as text with number
        // reset to 0.
        cell.kind = ok && std::isfinite(cell.number) ? Kind::Number : Kind::Text;
        if (cell.kind == Kind::Text) {
            cell.text = *value;
            cell.number = 0.0;
        }
        // Only numbers whose style index falls within the table and is marked there are dates.
        cell.date = cell.kind == Kind::Number && style >= 0 && size_t(style) < dateStyles_.size()
                    && dateStyles_[size_t(style)];
    }
    return cell;
}

}  // namespace

WorkbookOpenResult ReadXlsxWorkbook(const QByteArray& bytes, const WorkbookProgress& progress)
{
    // Sizes taken from the file can still ask for more memory than there is; that is reported as
    // its own problem rather than ending the program.
    try {
        ReadPace pace(progress);
        return XlsxReader(bytes, pace).Read();
    } catch (const std::bad_alloc&) {
        WorkbookOpenResult result;
        result.problem = WorkbookProblem::OutOfMemory();
        return result;
    }
}
