#pragma once

#include <QByteArray>
#include <QString>

// What a file's first bytes (and, for zip files, its list of parts) say it is.
enum class WorkbookFormat { Unknown, Xlsx, Ods, Xls, Csv, EncryptedOffice, Empty, TooLarge };

// Tells the format from the content; a file that is plain text is csv only
// when its name ends in .csv or .txt. A zip file whose parts would unpack to
// more than kWorkbookMaxUnpackedBytes (or that is larger than
// kWorkbookMaxFileBytes) is TooLarge.
WorkbookFormat DetectWorkbookFormat(const QByteArray& bytes, const QString& fileName);

// The sentence the user reads when a file cannot be opened as a workbook.
namespace WorkbookProblem {
QString Empty();
// Parts that unpack past kWorkbookMaxUnpackedBytes.
QString TooLarge();
// A file of bytes past kWorkbookMaxFileBytes; says both sizes.
QString FileTooLarge(qint64 bytes);
QString OutOfMemory();
// A worksheet the workbook lists whose cells cannot be found.
QString SheetUnreadable(const QString& sheet);
QString TooManyCells();
QString Encrypted();
QString Damaged();
QString NoSheets();
QString Unreadable();
}  // namespace WorkbookProblem
