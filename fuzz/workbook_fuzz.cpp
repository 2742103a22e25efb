#include "common/workbook/workbook_reader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include <algorithm>

// One target per workbook reader, chosen by the file name ending the build
// gives (xlsx, ods, csv, xls). Any bytes give either a workbook within the
// limits or a message, never a crash or a hang; every cell of a workbook
// that opens reads back without trouble.
#ifndef QUILLMARK_WORKBOOK_SUFFIX
#error "QUILLMARK_WORKBOOK_SUFFIX names the format under test"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only the name's ending counts: every reader is fed from memory.
    static const QString path = QStringLiteral("fuzz." QUILLMARK_WORKBOOK_SUFFIX);
    const WorkbookOpenResult opened = OpenWorkbookBytes(bytes, path);
    if (!opened.reader) {
        if (opened.problem.isEmpty() || opened.cancelled)
            __builtin_trap();
        return 0;
    }
    const WorkbookReader& book = *opened.reader;
    if (book.SheetCount() < 1 || book.SheetCount() > kWorkbookMaxSheets)
        __builtin_trap();
    for (int sheet = 0; sheet < std::min(book.SheetCount(), 4); ++sheet) {
        (void)book.SheetName(sheet);
        for (int row = 1; row <= 40; ++row)
            for (int col = 1; col <= 26; ++col) {
                const WorkbookCell cell = book.Cell(sheet, row, col);
                if (cell.kind == WorkbookCell::Kind::Empty && (cell.number != 0.0 || !cell.text.isEmpty()))
                    __builtin_trap();
            }
    }
    if (book.Cell(book.SheetCount(), 1, 1).kind != WorkbookCell::Kind::Empty)
        __builtin_trap();
    return 0;
}
