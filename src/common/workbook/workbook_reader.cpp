/*
 * Opens a workbook file for the user. It reads the whole file into memory within the byte limit,
 * detects the format from the content and hands the bytes to that format's reader. Otherwise it
 * returns a sentence for the user. OpenWorkbook only checks and reads the file; OpenWorkbookBytes
 * does the detection and dispatch, so bytes already in memory take the same path.
 */
#include "common/workbook/workbook_reader.h"

#include "common/files/regular_file.h"
#include "common/workbook/freexl_workbook.h"
#include "common/workbook/csv_workbook.h"
#include "common/workbook/ods_workbook.h"
#include "common/workbook/xlsx_workbook.h"
#include "common/workbook/workbook_format.h"

#include <QFile>
#include <QFileInfo>

WorkbookOpenResult OpenWorkbook(const QString& path, const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    QFile file;
    // Any non-empty text from OpenRegularFile counts as failure; the user gets the general
    // Unreadable sentence, not that text.
    if (!OpenRegularFile(file, path).isEmpty()) {
        result.problem = WorkbookProblem::Unreadable();
        return result;
    }
    const qint64 size = file.size();
    // The size is checked before reading, so an oversized file is never loaded.
    if (size > kWorkbookMaxFileBytes) {
        result.problem = WorkbookProblem::FileTooLarge(size);
        return result;
    }
    // Qt sets aside the whole count asked for before reading: the file's size
    // and one byte more, to see it did not grow, rather than the largest file.
    const QByteArray bytes = file.read(size + 1);
    // Any mismatch between the bytes read and the file's current size, from a short read or a file
    // that changed, is treated as unreadable.
    if (bytes.size() != file.size()) {
        result.problem = WorkbookProblem::Unreadable();
        return result;
    }
    return OpenWorkbookBytes(bytes, path, progress);
}

WorkbookOpenResult OpenWorkbookBytes(const QByteArray& bytes, const QString& path, const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    const WorkbookFormat format = DetectWorkbookFormat(bytes, path);
    switch (format) {
    case WorkbookFormat::Empty:
        result.problem = WorkbookProblem::Empty();
        return result;
    case WorkbookFormat::TooLarge:
        // TooLarge covers both limits, and the byte count picks the sentence: a 70 MB file gets
        // its own size named, while a 10 MB zip that unpacks past the limit gets the unpack
        // sentence.
        result.problem = bytes.size() > kWorkbookMaxFileBytes ? WorkbookProblem::FileTooLarge(bytes.size())
                                                              : WorkbookProblem::TooLarge();
        return result;
    case WorkbookFormat::EncryptedOffice:
        result.problem = WorkbookProblem::Encrypted();
        return result;
    case WorkbookFormat::Unknown:
        result.problem = WorkbookProblem::Damaged();
        return result;
    case WorkbookFormat::Xls:
        return ReadFreeXlWorkbook(bytes, progress);
    case WorkbookFormat::Xlsx:
        return ReadXlsxWorkbook(bytes, progress);
    case WorkbookFormat::Ods:
        return ReadOdsWorkbook(bytes, progress);
    case WorkbookFormat::Csv:
        // Csv falls out of the switch so the read below can name its sheet after the file:
        // completeBaseName drops only the last suffix, so a.b.csv gives sheet a.b.
        break;
    }
    return ReadCsvWorkbook(bytes, QFileInfo(path).completeBaseName(), progress);
}

QString WorkbookFileFilter()
{
    // Entries are separated by ;; and each is a label with its wildcard patterns in parentheses;
    // the last lets any file be chosen, and DetectWorkbookFormat then decides its format from the
    // content.
    return QStringLiteral("Workbooks (*.xlsx *.ods *.xls *.csv);;Excel Workbooks (*.xlsx *.xls);;"
                          "OpenDocument Spreadsheets (*.ods);;Comma-Separated Values (*.csv);;All Files (*)");
}
