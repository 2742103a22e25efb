/*
 * Builds spreadsheet files for tests. WriteTestXlsx writes real workbooks through libxlsxwriter.
 * TestZip assembles an uncompressed ZIP by hand, so HandWrittenXlsx and HandWrittenOds can produce
 * packages with chosen oddities such as absolute targets, a missing sheet part or chart sheets.
 * WithHugeDeclaredSizes rewrites an existing ZIP's declared sizes, RowWiseSheets gives a
 * ready-made cell layout for WriteTestXlsx, and WriteTestFile and ReadTestFile move raw bytes to
 * and from disk.
 */
#include "support/test_workbooks.h"

#include <QFile>

#include <xlsxwriter.h>
#include <zlib.h>

bool WriteTestXlsx(const QString& path, const std::vector<TestSheet>& sheets)
{
    // The path in the file-system encoding, as the C library expects it.
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        return false;
    bool ok = true;
    for (const TestSheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        // An empty name passes null, leaving the sheet's name to libxlsxwriter.
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
        // A sheet that cannot be added is skipped, but the result becomes false.
        if (!worksheet) {
            ok = false;
            continue;
        }
        for (const TestCell& cell : sheet.cells) {
            // TestCell positions are 1-based and the library counts from 0, so row 1 column 1
            // becomes A1.
            const auto row = lxw_row_t(cell.row - 1);
            const auto col = lxw_col_t(cell.col - 1);
            const QByteArray text = cell.text.toUtf8();
            const QByteArray formula = cell.formula.toUtf8();
            lxw_error error = LXW_NO_ERROR;
            // A formula with text becomes a formula with a string result, and a formula alone
            // takes number as its result. Text alone is written as a string, and otherwise the
            // number is written.
            if (!cell.formula.isEmpty() && !cell.text.isEmpty())
                error = worksheet_write_formula_str(worksheet, row, col, formula.constData(), nullptr, text.constData());
            else if (!cell.formula.isEmpty())
                error = worksheet_write_formula_num(worksheet, row, col, formula.constData(), nullptr, cell.number);
            else if (!cell.text.isEmpty())
                error = worksheet_write_string(worksheet, row, col, text.constData(), nullptr);
            else
                error = worksheet_write_number(worksheet, row, col, cell.number, nullptr);
            // Any failed write makes the result false, but the remaining cells are still written.
            ok = ok && error == LXW_NO_ERROR;
        }
    }
    // The workbook is closed, which writes the file, even when a sheet or cell failed.
    return workbook_close(workbook) == LXW_NO_ERROR && ok;
}

bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the ZIP by value and returns the patched copy. Only central directory entries change, so
// local headers, data and CRCs still carry the true sizes.
QByteArray WithHugeDeclaredSizes(QByteArray zip)
{
    static const QByteArray kEntry("PK\x01\x02", 4);
    // The bound at + 28 keeps all four size bytes inside the array, and searching again from at +
    // 4 skips the signature just found.
    for (qsizetype at = zip.indexOf(kEntry); at >= 0 && at + 28 <= zip.size(); at = zip.indexOf(kEntry, at + 4)) {
        // Uncompressed size, little-endian, at offset 24 of a central directory entry.
        zip[at + 24] = char(0x00);
        zip[at + 25] = char(0x00);
        zip[at + 26] = char(0x00);
        // The four bytes read as 0xF0000000, that is 4026531840 bytes, whatever the entry's real
        // size.
        zip[at + 27] = char(0xF0);
    }
    return zip;
}

// Each sheet s is named Sheet<s>, holds 0.08 in A1 and has its flows along row 2 from column B.
// With sheets 2 and flows 3, Sheet2 gets B2 -2000, C2 101 and D2 102.
std::vector<TestSheet> RowWiseSheets(int sheets, int flows)
{
    std::vector<TestSheet> result;
    for (int s = 1; s <= sheets; ++s) {
        TestSheet sheet{QStringLiteral("Sheet%1").arg(s), {}};
        sheet.cells.push_back({1, 1, 0.08, {}, {}});
        for (int k = 0; k < flows; ++k)
            sheet.cells.push_back({2, 2 + k, k == 0 ? -1000.0 * s : 100.0 + k, {}, {}});
        result.push_back(std::move(sheet));
    }
    return result;
}

QByteArray TestZip(const std::vector<std::pair<QByteArray, QByteArray>>& parts)
{
    // Appends the low `bytes` bytes of value, least significant first, since ZIP fields are
    // little-endian.
    const auto le = [](QByteArray& out, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xFF);
    };
    QByteArray zip;
    QByteArray directory;
    for (const auto& [name, data] : parts) {
        // The zlib CRC-32 of the stored data, written into both headers.
        const quint32 crc = quint32(crc32(0L, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        // Where this part's local header starts; the central entry points back to it.
        const auto offset = quint32(zip.size());
        // Writes the local header (central false) or the central directory entry (true). Both
        // share the field order, and the central one adds the made-by field, plus the comment,
        // disk, attribute and offset fields after the extra length.
        const auto header = [&](QByteArray& out, bool central) {
            le(out, central ? 0x02014b50u : 0x04034b50u, 4);
            if (central)
                le(out, 20, 2);  // made by
            le(out, 20, 2);      // version needed
            le(out, 0, 2);       // flags
            le(out, 0, 2);       // stored
            le(out, 0, 4);       // time and date
            le(out, crc, 4);
            // Method 0 stores data as is, so the compressed and uncompressed sizes both equal
            // data.size().
            le(out, quint32(data.size()), 4);
            le(out, quint32(data.size()), 4);
            le(out, quint32(name.size()), 2);
            le(out, 0, 2);  // extra
            if (central) {
                le(out, 0, 2);  // comment
                le(out, 0, 2);  // disk
                le(out, 0, 2);  // internal attributes
                le(out, 0, 4);  // external attributes
                le(out, offset, 4);
            }
            out += name;
        };
        header(zip, false);
        zip += data;
        header(directory, true);
    }
    const auto dirOffset = quint32(zip.size());
    zip += directory;
    // End-of-central-directory record: disk number fields, entries on this disk and in total,
    // directory size, directory offset and an empty comment.
    le(zip, 0x06054b50u, 4);
    le(zip, 0, 4);
    le(zip, quint32(parts.size()), 2);
    le(zip, quint32(parts.size()), 2);
    le(zip, quint32(directory.size()), 4);
    le(zip, dirOffset, 4);
    le(zip, 0, 2);
    return zip;
}

QByteArray HandWrittenXlsx(const HandXlsx& book)
{
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // With absoluteTargets every target is rooted at /xl/; otherwise it is relative to the
    // workbook's folder, xl/.
    const QByteArray prefix = book.absoluteTargets ? "/xl/" : "";
    QByteArray sheetList;
    QByteArray relations;
    std::vector<std::pair<QByteArray, QByteArray>> parts;
    parts.push_back({"[Content_Types].xml",
                     "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "content-types\"/>"});
    parts.push_back({"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                    "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" + rel
                                        + "/officeDocument\" Target=\"" + (book.absoluteTargets ? "/" : "")
                                        + "xl/workbook.xml\"/></Relationships>"});
    for (size_t i = 0; i < book.sheets.size(); ++i) {
        const HandSheet& sheet = book.sheets[i];
        // Sheet i gets sheetId i+1 and relationship rId(i+1), and its part is sheet(i+1).xml in
        // its folder.
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        // Any kind other than "chartsheet" is filed under worksheets, but the relation's type
        // still uses kind as given.
        const QByteArray folder = sheet.kind == "chartsheet" ? "chartsheets" : "worksheets";
        // toHtmlEscaped keeps quotes, ampersands and angle brackets in a name from breaking the
        // attribute.
        sheetList += "<sheet name=\"" + sheet.name.toHtmlEscaped().toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n
                     + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/" + sheet.kind + "\" Target=\"" + prefix
                     + folder + "/sheet" + n + ".xml\"/>";
        const QByteArray part = "xl/" + folder + "/sheet" + n + ".xml";
        // The sheet stays listed and related, but its part is left out of the package, so its
        // relation points at nothing.
        if (part == book.missingPart)
            continue;
        parts.push_back({part, sheet.kind == "chartsheet"
                                   ? "<chartsheet xmlns=\"" + main + "\"/>"
                                   : "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheet.rows
                                         + "</sheetData></worksheet>"});
    }
    // Shared strings and styles get a part and a relation only when given; rIdS and rIdT cannot
    // clash with the numbered ids.
    if (!book.sharedStrings.isEmpty()) {
        relations += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"" + prefix
                     + "sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + book.sharedStrings + "</sst>"});
    }
    if (!book.styles.isEmpty()) {
        relations += "<Relationship Id=\"rIdT\" Type=\"" + rel + "/styles\" Target=\"" + prefix + "styles.xml\"/>";
        parts.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + book.styles + "</styleSheet>"});
    }
    parts.push_back({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
                                            + "\"><sheets>" + sheetList + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
                                                   "openxmlformats.org/package/2006/relationships\">"
                                                       + relations + "</Relationships>"});
    return TestZip(parts);
}

QByteArray HandWrittenOds(const QByteArray& tables)
{
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:body><office:spreadsheet>"
        + tables + "</office:spreadsheet></office:body></office:document-content>";
    // mimetype is the first entry, and like every TestZip part it is stored uncompressed.
    return TestZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                    {"content.xml", content},
                    {"META-INF/manifest.xml", "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:"
                                              "xmlns:manifest:1.0\"/>"}});
}
