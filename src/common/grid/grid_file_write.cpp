// The grid file's writer: a grid as the JSON text of its file, and the save.
#include "common/grid/grid_file.h"

#include "common/files/safe_save.h"
#include "common/format/number_format.h"
#include "common/grid/grid_file_detail.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <vector>

using grid_file_detail::kAlignNames;
using grid_file_detail::kCheckNames;
using grid_file_detail::kFormatName;
using grid_file_detail::kVersion;

namespace {

// Compact form has no spaces or line breaks, so each row of cells takes a single line of the file.
QByteArray CompactJson(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Writes a quoted "#rrggbb" text; e.g. 0x00ff00 becomes 0x100ff00, "100ff00" in hex, and "00ff00"
// once the first digit is cut.
QByteArray ColorJson(CellColor color)
{
    // The bit above the colour keeps the leading zeros; it is cut off again.
    return "\"#" + QByteArray::number(color.Rgb() | 0x1000000, 16).mid(1) + '"';
}

// Everything but the text counts as style, so cells with different texts but the same look share
// one style entry.
bool SameStyle(const GridCell& a, const GridCell& b)
{
    return a.background == b.background && a.foreground == b.foreground && a.bold == b.bold && a.align == b.align
        && a.check == b.check;
}

// "rows" and "cols" appear only when the block spans more than one, e.g. top 2 and bottom 4 give
// "rows": 3. Only attributes that differ from a plain cell follow; the name tables are indexed by
// the enum's value, so their order must match CellAlign and CellCheck.
QByteArray StyleEntry(const GridRange& block, const GridCell& cell)
{
    QByteArray entry = "{\"row\": " + QByteArray::number(block.top) + ", \"col\": " + QByteArray::number(block.left);
    if (block.bottom > block.top)
        entry += ", \"rows\": " + QByteArray::number(block.bottom - block.top + 1);
    if (block.right > block.left)
        entry += ", \"cols\": " + QByteArray::number(block.right - block.left + 1);
    if (cell.background.IsSet())
        entry += ", \"background\": " + ColorJson(cell.background);
    if (cell.foreground.IsSet())
        entry += ", \"foreground\": " + ColorJson(cell.foreground);
    if (cell.bold)
        entry += ", \"bold\": true";
    if (cell.align != CellAlign::General)
        entry += QByteArray(", \"align\": \"") + kAlignNames[int(cell.align)] + '"';
    if (cell.check != CellCheck::None)
        entry += QByteArray(", \"check\": \"") + kCheckNames[int(cell.check)] + '"';
    return entry + '}';
}

// One style entry per block of equally styled cells. Blocks grow to the
// right first, then down while the whole row segment matches, so a styled
// column or a banded row costs one entry.
QByteArrayList StyleEntries(const GridModel& grid)
{
    // Cells styled like a default cell need no entry.
    static const GridCell plain;
    const int cols = grid.Cols();
    // Marks cells already covered by an entry, so blocks never overlap and each styled cell is
    // written once.
    std::vector<bool> done(std::size_t(grid.Rows()) * std::size_t(cols));
    const auto isFree = [&](int r, int c) { return !done[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; };
    QByteArrayList entries;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < cols; ++c) {
            const GridCell& cell = grid.Cell(r, c);
            // E.g. column 2 bold in rows 0 to 9 of a five-column grid: at (0, 2) the block cannot
            // grow right, grows down to row 9 and becomes one entry with "rows": 10; its cells are
            // then skipped.
            if (!isFree(r, c) || SameStyle(cell, plain))
                continue;
            GridRange block = GridRange::Cell(r, c);
            while (block.right + 1 < cols && isFree(r, block.right + 1) && SameStyle(grid.Cell(r, block.right + 1), cell))
                ++block.right;
            // A row below joins only when every cell across the block's width is uncovered and
            // styled the same.
            const auto rowMatches = [&](int below) {
                for (int k = block.left; k <= block.right; ++k) {
                    if (!isFree(below, k) || !SameStyle(grid.Cell(below, k), cell))
                        return false;
                }
                return true;
            };
            while (block.bottom + 1 < grid.Rows() && rowMatches(block.bottom + 1))
                ++block.bottom;
            for (int br = block.top; br <= block.bottom; ++br) {
                for (int bc = block.left; bc <= block.right; ++bc)
                    done[std::size_t(br) * std::size_t(cols) + std::size_t(bc)] = true;
            }
            entries.append(StyleEntry(block, cell));
        }
    }
    return entries;
}

// A JSON list written one item per line, indented under its key.
QByteArray ListJson(const QByteArrayList& items)
{
    if (items.isEmpty())
        return "[]";
    // Items are indented four spaces and the closing bracket two, matching the members' own
    // indentation.
    return "[\n    " + items.join(",\n    ") + "\n  ]";
}

} // namespace

// Members are written in a fixed order, one per line, with hidden rows as their indices and each
// row of cells as a compact list of texts.
QByteArray SerializeGrid(const GridModel& grid)
{
    QJsonArray widths;
    for (int c = 0; c < grid.Cols(); ++c)
        widths.append(grid.ColumnWidth(c));
    QJsonArray hidden;
    QByteArrayList rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        if (grid.IsRowHidden(r))
            hidden.append(r);
        QJsonArray texts;
        for (int c = 0; c < grid.Cols(); ++c)
            texts.append(grid.Text(r, c));
        rows.append(CompactJson(texts));
    }
    const auto number = [](int value) { return QByteArray::number(value); };
    // The current locale's decimal point and group separator are stored with the grid.
    const NumberMarks marks = NumberMarks::Of(QLocale());
    // Wraps the value in a one-element list and cuts the brackets, leaving the text quoted and
    // escaped by Qt's JSON writer.
    const auto text = [](const QString& value) { return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1); };
    return "{\n  \"format\": \"" + QByteArray(kFormatName.data(), kFormatName.size()) + "\",\n  \"version\": "
        + number(kVersion) + ",\n  \"decimalPoint\": " + text(marks.decimalPoint) + ",\n  \"groupSeparator\": "
        + text(marks.groupSeparator) + ",\n  \"rows\": " + number(grid.Rows()) + ",\n  \"cols\": " + number(grid.Cols())
        + ",\n  \"fixedRows\": " + number(grid.FixedRows()) + ",\n  \"fixedCols\": " + number(grid.FixedCols())
        + ",\n  \"columnWidths\": " + CompactJson(widths) + ",\n  \"hiddenRows\": " + CompactJson(hidden)
        + ",\n  \"cells\": " + ListJson(rows) + ",\n  \"styles\": " + ListJson(StyleEntries(grid)) + "\n}\n";
}

GridFileResult SaveGridFile(const QString& path, const GridModel& grid)
{
    // An empty result means success; otherwise the problem is appended to a message naming the
    // path.
    const QString problem = WriteFileSafely(path, SerializeGrid(grid));
    if (!problem.isEmpty())
        return {false, QStringLiteral("The file \"%1\" cannot be saved. %2").arg(path, problem)};
    return {true, {}};
}
