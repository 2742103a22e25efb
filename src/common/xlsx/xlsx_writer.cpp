/*
 * Builds an .xlsx workbook from an ExportSheet with libxlsxwriter in a scratch folder, reads the
 * finished file back and hands its bytes to WriteFileSafely for the real path. WriteXlsxFile sets
 * column widths first, then writes each cell with a format from FormatTable, then sets the
 * selection and closes the workbook. FormatTable makes one library format per distinct
 * ExportFormat and reuses it for later cells. The first library error stops the remaining widths
 * and cells, but the workbook is still closed, and Sentence turns that error into the returned
 * message.
 */
#include "common/xlsx/xlsx_writer.h"

#include "common/files/safe_save.h"
#include "common/xlsx/export_sheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <utility>
#include <vector>

namespace {

// Maps the export's border kinds to library styles; the return after the switch covers a value
// outside the enum.
quint8 BorderStyle(ExportBorder border)
{
    switch (border) {
    case ExportBorder::None: return LXW_BORDER_NONE;
    case ExportBorder::Medium: return LXW_BORDER_MEDIUM;
    case ExportBorder::Double: return LXW_BORDER_DOUBLE;
    }
    return LXW_BORDER_NONE;
}

// One lxw_format per distinct ExportFormat: the workbook keeps a table of
// formats, and an export uses only a handful.
class FormatTable {
public:
    explicit FormatTable(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* For(const ExportFormat& format)
    {
        // A default ExportFormat gets no library format, so plain cells are written with a null
        // format. Otherwise a linear search compares whole ExportFormat values, and a match
        // returns the lxw_format made earlier instead of adding a duplicate to the workbook.
        if (format == ExportFormat{})
            return nullptr;
        for (const auto& [known, made] : formats_)
            if (known == format)
                return made;
        lxw_format* made = workbook_add_format(workbook_);
        if (format.bold)
            format_set_bold(made);
        if (format.fontSize > 0)
            format_set_font_size(made, format.fontSize);
        if (format.fill) {
            format_set_pattern(made, LXW_PATTERN_SOLID);
            format_set_bg_color(made, *format.fill);
        }
        if (format.centered)
            format_set_align(made, LXW_ALIGN_CENTER);
        if (format.top != ExportBorder::None)
            format_set_top(made, BorderStyle(format.top));
        if (format.bottom != ExportBorder::None)
            format_set_bottom(made, BorderStyle(format.bottom));
        if (!format.numberFormat.isEmpty())
            format_set_num_format(made, format.numberFormat.toUtf8().constData());
        formats_.emplace_back(format, made);
        return made;
    }

private:
    lxw_workbook* workbook_;
    std::vector<std::pair<ExportFormat, lxw_format*>> formats_;
};

lxw_error WriteCell(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const ExportCell& cell, lxw_format* format)
{
    switch (cell.kind) {
    // A blank cell without a format is skipped, since it has nothing to show; with a format it is
    // written so its fill or borders appear.
    case ExportCell::Kind::Blank: return format ? worksheet_write_blank(worksheet, row, col, format) : LXW_NO_ERROR;
    case ExportCell::Kind::Text:
        return worksheet_write_string(worksheet, row, col, cell.text.toUtf8().constData(), format);
    case ExportCell::Kind::Number: return worksheet_write_number(worksheet, row, col, cell.number, format);
    case ExportCell::Kind::Formula:
        return worksheet_write_formula(worksheet, row, col, cell.text.toUtf8().constData(), format);
    }
    return LXW_NO_ERROR;
}

QString Sentence(lxw_error error)
{
    // The library's error text gets a capital first letter, so "some reason" becomes "The workbook
    // could not be built: Some reason."; the empty check keeps text[0] in range.
    QString text = QString::fromUtf8(lxw_strerror(error));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return QStringLiteral("The workbook could not be built: %1.").arg(text);
}

}  // namespace

XlsxWriteResult WriteXlsxFile(const ExportSheet& sheet, const QString& path)
{
    using Status = XlsxWriteResult::Status;
    // The scratch folder is removed when scratch goes out of scope, which is after the built file
    // has been read back.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return {Status::Workbook, QStringLiteral("No temporary folder could be made for the workbook.")};
    const QString built = scratch.filePath(QStringLiteral("workbook.xlsx"));

    // QFile::encodeName gives the path in the file-system encoding that the C library opens.
    lxw_workbook* workbook = workbook_new(QFile::encodeName(built).constData());
    if (!workbook)
        return {Status::Workbook, QStringLiteral("The workbook could not be started.")};
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, nullptr);
    if (!worksheet) {
        workbook_close(workbook);
        return {Status::Workbook, QStringLiteral("The workbook could not be started.")};
    }
    FormatTable formats(workbook);

    lxw_error failure = LXW_NO_ERROR;
    for (const auto& [col, width] : sheet.ColumnWidths()) {
        // The sheet counts rows and columns from 1 and the library from 0, so column 1 becomes
        // index 0. A width of 0 or less leaves the column at its default width.
        const auto index = lxw_col_t(col - 1);
        if (width > 0 && failure == LXW_NO_ERROR)
            failure = worksheet_set_column(worksheet, index, index, width, nullptr);
    }
    for (const auto& [at, cell] : sheet.Cells()) {
        if (failure != LXW_NO_ERROR)
            break;
        const auto [row, col] = at;
        failure = WriteCell(worksheet, lxw_row_t(row - 1), lxw_col_t(col - 1), cell, formats.For(cell.format));
    }
    const auto [selRow, selCol] = sheet.Selected();
    // The selection is only set for a cell that Contains accepts, and its result is not checked.
    if (ExportSheet::Contains(selRow, selCol)) {
        const auto row = lxw_row_t(selRow - 1);
        const auto col = lxw_col_t(selCol - 1);
        worksheet_set_selection(worksheet, row, col, row, col);
    }
    // Closing writes the file and frees the workbook, also after a failure.
    const lxw_error closed = workbook_close(workbook);
    // The write error is reported before the close error, so the message names the first thing
    // that went wrong.
    if (failure != LXW_NO_ERROR)
        return {Status::Workbook, Sentence(failure)};
    if (closed != LXW_NO_ERROR)
        return {Status::Workbook, Sentence(closed)};

    QFile file(built);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Workbook,
                QStringLiteral("The built workbook could not be read back: %1.").arg(file.errorString())};
    const QByteArray bytes = file.readAll();
    // A read error after a successful open shows up only in file.error().
    if (file.error() != QFileDevice::NoError)
        return {Status::Workbook,
                QStringLiteral("The built workbook could not be read back: %1.").arg(file.errorString())};
    const QString saveFailure = WriteFileSafely(path, bytes);
    // WriteFileSafely returns an empty string on success; Status::File separates saving faults
    // from building faults.
    if (!saveFailure.isEmpty())
        return {Status::File, QStringLiteral("The workbook could not be saved: ") + saveFailure};
    // A default XlsxWriteResult is Status::Ok with an empty message.
    return {};
}
