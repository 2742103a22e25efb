/*
 * Opens a legacy .xls workbook through FreeXL after screening its bytes with ReadXlsOutline, then
 * serves cells on demand from the open FreeXL handle. ReadFreeXlWorkbook refuses damaged,
 * encrypted, oversized or unsound streams before FreeXL sees them, writes the workbook stream into
 * a new compound file in a temporary file, opens that, and collects each sheet's name and
 * dimensions while reporting progress. FreeXlWorkbook owns the handle through FreeXlHandle and
 * keeps those names and sizes. FreeXL reads cells from one selected worksheet at a time, so Cell
 * selects a sheet only when it differs from the last one it selected.
 */
#include "common/workbook/freexl_workbook.h"

#include "common/workbook/xls_dimensions.h"

#include "common/workbook/workbook_format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <freexl.h>

#include <optional>
#include <vector>

namespace {

// Closes the handle on every path (FreeXL asks for a close even after a failed open).
class FreeXlHandle {
public:
    FreeXlHandle() = default;
    FreeXlHandle(const FreeXlHandle&) = delete;
    FreeXlHandle& operator=(const FreeXlHandle&) = delete;
    ~FreeXlHandle()
    {
        // A handle that freexl_open never filled stays null and is not passed to freexl_close.
        if (handle_)
            freexl_close(handle_);
    }
    // FreeXL writes its handle through this address; ownership stays with this object, which
    // closes it.
    const void** Out() { return &handle_; }
    const void* Get() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

class FreeXlWorkbook final : public WorkbookReader {
public:
    // names and sizes are parallel, one entry per sheet in FreeXL's sheet order, so a sheet index
    // selects both.
    FreeXlWorkbook(std::unique_ptr<FreeXlHandle> handle, std::vector<QString> names,
                   std::vector<std::pair<unsigned, unsigned>> sizes)
        : handle_(std::move(handle)), names_(std::move(names)), sizes_(std::move(sizes))
    {
    }

    int SheetCount() const override { return int(names_.size()); }
    QString SheetName(int sheet) const override
    {
        return sheet >= 0 && sheet < SheetCount() ? names_[size_t(sheet)] : QString();
    }
    // Rows and columns are 1-based here and 0-based in FreeXL, so row 1, column 1 reads FreeXL
    // cell (0, 0); a request outside the recorded sheet returns the default cell without calling
    // FreeXL.
    WorkbookCell Cell(int sheet, int row, int col) const override
    {
        WorkbookCell cell;
        if (sheet < 0 || sheet >= SheetCount() || row < 1 || col < 1)
            return cell;
        // Sizes are the dimensions FreeXL reported at open time: on a 10 by 3 sheet, row 10,
        // column 3 is read and row 11 returns the default cell.
        const auto [rows, cols] = sizes_[size_t(sheet)];
        if (unsigned(row) > rows || unsigned(col) > cols)
            return cell;
        // A failed selection leaves active_ unchanged, so the next call tries to select again
        // instead of reading from the wrong sheet.
        if (active_ != sheet) {
            if (freexl_select_active_worksheet(handle_->Get(), (unsigned short)sheet) != FREEXL_OK)
                return cell;
            active_ = sheet;
        }
        FreeXL_CellValue value{};
        if (freexl_get_cell_value(handle_->Get(), unsigned(row - 1), (unsigned short)(col - 1), &value) != FREEXL_OK)
            return cell;
        // Integers and doubles become numbers; dates, datetimes and times keep the text FreeXL
        // gives for them; any other type leaves the default cell.
        switch (value.type) {
        case FREEXL_CELL_INT:
            cell.kind = WorkbookCell::Kind::Number;
            cell.number = value.value.int_value;
            break;
        case FREEXL_CELL_DOUBLE:
            cell.kind = WorkbookCell::Kind::Number;
            cell.number = value.value.double_value;
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            cell.kind = WorkbookCell::Kind::Text;
            cell.text = value.value.text_value ? QString::fromUtf8(value.value.text_value) : QString();
            break;
        default:
            break;
        }
        return cell;
    }

private:
    std::unique_ptr<FreeXlHandle> handle_;
    std::vector<QString> names_;
    std::vector<std::pair<unsigned, unsigned>> sizes_;  // rows, columns
    // Mutable because the const Cell must record which sheet FreeXL has selected; -1 means none
    // yet.
    mutable int active_ = -1;
};

// Maps a failed freexl_open code to a problem; every code other than the two listed counts as a
// damaged file.
QString ProblemOf(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return WorkbookProblem::OutOfMemory();
    case FREEXL_FILE_NOT_FOUND:
        return WorkbookProblem::Unreadable();
    default:
        return WorkbookProblem::Damaged();
    }
}

}  // namespace

WorkbookOpenResult ReadFreeXlWorkbook(const QByteArray& bytes, const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    // FreeXL allocates every cell a sheet declares when it opens a file: a
    // few bytes could ask for gigabytes.
    const std::optional<XlsOutline> outline = ReadXlsOutline(bytes);
    if (!outline) {
        result.problem = WorkbookProblem::Damaged();
        return result;
    }
    // Told apart before FreeXL reads it: its cells would read as garbage.
    if (outline->obfuscated) {
        result.problem = WorkbookProblem::Encrypted();
        return result;
    }
    if (outline->declaredCells > kWorkbookMaxCells) {
        result.problem = WorkbookProblem::TooManyCells();
        return result;
    }
    // FreeXL would mix up the sheets' cells or read past its buffers.
    if (!outline->sound) {
        result.problem = WorkbookProblem::Damaged();
        return result;
    }
    // FreeXL reads only from a file: a plainly laid out copy holding the
    // stream checked above. FreeXL has read it all once it is open.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/quillmark-xls-XXXXXX.xls"));
    // An empty compound file is reported as the stream being too large to lay out.
    const QByteArray compound = XlsCompoundFile(outline->workbookStream);
    if (compound.isEmpty()) {
        result.problem = WorkbookProblem::TooLarge();
        return result;
    }
    // The temporary file is removed when copy goes out of scope, so it exists only while this
    // function runs.
    if (!copy.open() || copy.write(compound) != compound.size() || !copy.flush()) {
        result.problem = WorkbookProblem::Unreadable();
        return result;
    }
    auto handle = std::make_unique<FreeXlHandle>();
    const int code = freexl_open(QFile::encodeName(copy.fileName()).constData(), handle->Out());
    if (code != FREEXL_OK) {
        result.problem = ProblemOf(code);
        return result;
    }
    unsigned count = 0;
    if (freexl_get_info(handle->Get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        result.problem = WorkbookProblem::Damaged();
        return result;
    }
    if (count == 0) {
        result.problem = WorkbookProblem::NoSheets();
        return result;
    }
    // More sheets than allowed is reported with the same problem as too many cells.
    if (count > unsigned(kWorkbookMaxSheets)) {
        result.problem = WorkbookProblem::TooManyCells();
        return result;
    }
    std::vector<QString> names;
    std::vector<std::pair<unsigned, unsigned>> sizes;
    qint64 cells = 0;
    // Selecting each sheet to read its dimensions leaves FreeXL on the last one; the reader starts
    // with active_ at -1, so its first Cell call selects again.
    for (unsigned sheet = 0; sheet < count; ++sheet) {
        // The callback gets the sheet index and the total before each sheet; a false return
        // cancels the open.
        if (progress && !progress(int(sheet), int(count))) {
            result.cancelled = true;
            return result;
        }
        const char* name = nullptr;
        unsigned rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle->Get(), (unsigned short)sheet, &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle->Get(), (unsigned short)sheet) != FREEXL_OK
            || freexl_worksheet_dimensions(handle->Get(), &rows, &cols) != FREEXL_OK) {
            result.problem = WorkbookProblem::Damaged();
            return result;
        }
        // Summed as qint64 so large dimensions cannot overflow: three sheets of 1000 rows by 20
        // columns give 60000, checked against the limit after the loop.
        cells += qint64(rows) * cols;
        names.push_back(name ? QString::fromUtf8(name) : QString());
        sizes.emplace_back(rows, cols);
    }
    if (cells > kWorkbookMaxCells) {
        result.problem = WorkbookProblem::TooManyCells();
        return result;
    }
    // The handle moves into the reader, keeping FreeXL's workbook open for as long as the reader
    // lives.
    result.reader = std::make_unique<FreeXlWorkbook>(std::move(handle), std::move(names), std::move(sizes));
    return result;
}
