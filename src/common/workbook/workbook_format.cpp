#include "common/workbook/workbook_format.h"

#include "common/workbook/byte_reading.h"
#include "common/workbook/workbook_reader.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstdint>

namespace {

struct ZipContents {
    bool valid = false;
    bool xlsx = false;
    bool ods = false;
    qint64 unpacked = 0;
};

// Walks the zip's central directory without unpacking anything: the part
// names tell xlsx from ods, the declared sizes bound what unpacking costs.
ZipContents ScanZip(const QByteArray& bytes)
{
    ZipContents zip;
    constexpr qsizetype kEndRecord = 22;
    if (bytes.size() < kEndRecord)
        return zip;
    // The end record sits in the last 22 bytes plus a comment of up to 65,535.
    qsizetype end = -1;
    const qsizetype lowest = std::max<qsizetype>(0, bytes.size() - kEndRecord - 0xFFFF);
    for (qsizetype at = bytes.size() - kEndRecord; at >= lowest; --at) {
        if (ReadLe32(bytes, at) == 0x06054b50u) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return zip;
    const qsizetype entries = ReadLe16(bytes, end + 10);
    const qint64 dirSize = ReadLe32(bytes, end + 12);
    const qint64 dirOffset = ReadLe32(bytes, end + 16);
    if (dirOffset + dirSize > end || entries == 0xFFFF)
        return zip;  // zip64 or inconsistent: not something a workbook needs
    qsizetype at = qsizetype(dirOffset);
    for (qsizetype i = 0; i < entries; ++i) {
        if (at + 46 > end || ReadLe32(bytes, at) != 0x02014b50u)
            return zip;
        const std::uint32_t packed = ReadLe32(bytes, at + 20);
        const std::uint32_t unpacked = ReadLe32(bytes, at + 24);
        const qsizetype nameLength = ReadLe16(bytes, at + 28);
        const qsizetype extraLength = ReadLe16(bytes, at + 30);
        const qsizetype commentLength = ReadLe16(bytes, at + 32);
        if (at + 46 + nameLength > end)
            return zip;
        // The unpacker sizes its buffer from the part's own (local) header,
        // which may disagree with the directory: both count.
        const qsizetype local = qsizetype(ReadLe32(bytes, at + 42));
        if (local + 30 > bytes.size() || ReadLe32(bytes, local) != 0x04034b50u)
            return zip;
        const std::uint32_t localPacked = ReadLe32(bytes, local + 18);
        const std::uint32_t localUnpacked = ReadLe32(bytes, local + 22);
        if (unpacked == 0xFFFFFFFFu || localUnpacked == 0xFFFFFFFFu)
            zip.unpacked = kWorkbookMaxUnpackedBytes + 1;
        else if (qint64(localPacked) > bytes.size() || qint64(packed) > bytes.size())
            return zip;  // the unpacker would allocate what the file cannot hold
        else
            zip.unpacked += std::max(unpacked, localUnpacked);
        const QByteArray name = bytes.mid(at + 46, nameLength);
        if (name == "[Content_Types].xml")
            zip.xlsx = true;
        else if (name == "content.xml")
            zip.ods = true;
        at += 46 + nameLength + extraLength + commentLength;
    }
    zip.valid = true;
    return zip;
}

bool LooksLikeText(const QByteArray& bytes)
{
    return !bytes.left(64 * 1024).contains('\0');
}

}  // namespace

WorkbookFormat DetectWorkbookFormat(const QByteArray& bytes, const QString& fileName)
{
    if (bytes.isEmpty())
        return WorkbookFormat::Empty;
    if (bytes.size() > kWorkbookMaxFileBytes)
        return WorkbookFormat::TooLarge;
    if (bytes.startsWith("PK\x03\x04")) {
        const ZipContents zip = ScanZip(bytes);
        if (!zip.valid)
            return WorkbookFormat::Unknown;
        if (zip.unpacked > kWorkbookMaxUnpackedBytes)
            return WorkbookFormat::TooLarge;
        if (zip.xlsx)
            return WorkbookFormat::Xlsx;
        return zip.ods ? WorkbookFormat::Ods : WorkbookFormat::Unknown;
    }
    static const QByteArray kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.startsWith(kCompoundFile)) {
        // A password-protected xlsx or ods is a compound file holding the
        // encrypted package; its directory names the stream in UTF-16.
        static const QByteArray kEncrypted = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        return bytes.contains(kEncrypted) ? WorkbookFormat::EncryptedOffice : WorkbookFormat::Xls;
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if ((suffix == QLatin1String("csv") || suffix == QLatin1String("txt")) && LooksLikeText(bytes))
        return WorkbookFormat::Csv;
    return WorkbookFormat::Unknown;
}

namespace WorkbookProblem {

QString Empty()
{
    return QStringLiteral("The file is empty.");
}

QString TooLarge()
{
    return QStringLiteral("The file is too large to import: it holds more than %1 MB of data.")
        .arg(kWorkbookMaxUnpackedBytes / (1024 * 1024));
}

QString TooManyCells()
{
    return QStringLiteral("The workbook holds more than %1 cells, too many to import.")
        .arg(QLocale(QLocale::English).toString(kWorkbookMaxCells));
}

QString Encrypted()
{
    return QStringLiteral("The workbook is protected with a password. "
                          "Save a copy without a password and import that copy.");
}

QString Damaged()
{
    return QStringLiteral("The file is damaged or is not a workbook this program reads (xlsx, ods, xls or csv).");
}

QString NoSheets()
{
    return QStringLiteral("The workbook has no worksheets.");
}

QString Unreadable()
{
    return QStringLiteral("The file cannot be read.");
}

}  // namespace WorkbookProblem
