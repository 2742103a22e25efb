/*
 * Tells a workbook's format from its bytes and holds the sentences the user reads when a file
 * cannot be opened. DetectWorkbookFormat checks for an empty file and the byte limit first, then
 * the zip signature, then the compound-file signature, and looks at the file name only for text.
 * For a zip, ScanZip reads the directory for the part names and the declared unpacked size. The
 * WorkbookProblem functions return fixed English sentences, some filled in with the limits.
 */
#include "common/workbook/workbook_format.h"

#include "common/workbook/workbook_types.h"
#include "common/workbook/zip_parts.h"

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

// The part names tell xlsx from ods, the declared sizes bound what unpacking costs.
ZipContents ScanZip(const QByteArray& bytes)
{
    ZipContents zip;
    const ZipDirectory directory = ReadZipDirectory(bytes);
    zip.valid = directory.valid;
    zip.unpacked = directory.unpacked;
    // A zip may hold both parts; DetectWorkbookFormat then picks xlsx.
    zip.xlsx = FindZipEntry(directory, "[Content_Types].xml") != nullptr;
    zip.ods = FindZipEntry(directory, "content.xml") != nullptr;
    return zip;
}

bool LooksLikeText(const QByteArray& bytes)
{
    // Only the first 64 KiB are checked: a NUL byte there means binary data, not text.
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
        // The unpack bound is checked before the parts, so an oversized xlsx or ods is TooLarge
        // rather than its format.
        if (zip.unpacked > kWorkbookMaxUnpackedBytes)
            return WorkbookFormat::TooLarge;
        if (zip.xlsx)
            return WorkbookFormat::Xlsx;
        // A zip with neither part, such as a plain archive, is Unknown.
        return zip.ods ? WorkbookFormat::Ods : WorkbookFormat::Unknown;
    }
    static const QByteArray kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.startsWith(kCompoundFile)) {
        // A password-protected xlsx or ods is a compound file holding the
        // encrypted package; its directory names the stream in UTF-16.
        static const QByteArray kEncrypted = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
        // The name is searched for in the whole file; any compound file without it is taken as
        // xls.
        return bytes.contains(kEncrypted) ? WorkbookFormat::EncryptedOffice : WorkbookFormat::Xls;
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The suffix is lower-cased, so DATA.CSV counts; a .csv with a NUL in its first 64 KiB is
    // Unknown.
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
    // Integer division gives the limit in whole MB: 256.
    return QStringLiteral("The file is too large to import: its contents unpack to more than %1 MB, the most "
                          "the import reads.")
        .arg(kWorkbookMaxUnpackedBytes / (1024 * 1024));
}

QString FileTooLarge(qint64 bytes)
{
    const QLocale english(QLocale::English);
    // The English locale gives a point and digit grouping whatever the system locale is; a
    // 70,254,592-byte file reads "67.0 MB" against "64 MB".
    return QStringLiteral("The file is too large to import: it is %1 MB, and the import reads files of up to %2 MB.")
        .arg(english.toString(double(bytes) / (1024 * 1024), 'f', 1), english.toString(kWorkbookMaxFileBytes / (1024 * 1024)));
}

QString OutOfMemory()
{
    return QStringLiteral("The workbook is too large to read in the memory available.");
}

QString SheetUnreadable(const QString& sheet)
{
    return QStringLiteral("The worksheet \"%1\" is listed in the workbook, but its cells are missing from the "
                          "file: the file is damaged.")
        .arg(sheet);
}

QString TooManyCells()
{
    // Grouped in English, the figure reads 4,000,000.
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
