#include "common/grid/grid_file.h"

#include "common/files/cell_text_limit.h"
#include "common/files/regular_file.h"
#include "common/format/number_format.h"
#include "common/grid/grid_file_detail.h"
#include "common/grid/json_scan.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

using grid_file_detail::kAlignNames;
using grid_file_detail::kCheckNames;
using grid_file_detail::kFormatName;
using grid_file_detail::kVersion;
using grid_file_detail::Problem;
using grid_file_detail::Scan;
using grid_file_detail::Scanned;
using grid_file_detail::TextView;

namespace {

Problem Damaged(const QString& detail)
{
    return {QStringLiteral("The grid file is damaged: %1.").arg(detail)};
}

// number when it is a whole number in [min, max], or nothing.
std::optional<int> WholeNumber(double number, int min, int max)
{
    if (!std::isfinite(number) || number != std::floor(number) || number < min || number > max)
        return std::nullopt;
    return int(number);
}

std::optional<int> WholeNumber(const QJsonValue& value, int min, int max)
{
    return value.isDouble() ? WholeNumber(value.toDouble(), min, max) : std::nullopt;
}

// The whole number under key, fallback when the key is missing; a problem
// when it is present but not a whole number in [min, max].
int ReadCount(const QJsonObject& root, QLatin1StringView key, int min, int max, std::optional<int> fallback,
              std::optional<Problem>& problem)
{
    if (problem)
        return 0;
    const QJsonValue value = root.value(key);
    if (value.isUndefined() && fallback)
        return *fallback;
    const std::optional<int> number = WholeNumber(value, min, max);
    if (!number) {
        problem = Damaged(QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(min).arg(max));
        return 0;
    }
    return *number;
}

// A member of a style entry as the file gives it.
struct StyleValue {
    enum class Kind : quint8 { LeftOut, Number, Text, True, False, Other };
    Kind kind = Kind::LeftOut;
    double number = 0;  // a Number
    QByteArray text;    // a Text, UTF-8 with its escapes decoded
};

// The members of one style entry that mean something (others are ignored).
struct StyleFields {
    StyleValue row, col, rows, cols, background, foreground, bold, align, check;
};

// "#rrggbb" (either case), or nothing.
std::optional<CellColor> ParseColor(const StyleValue& value)
{
    const QByteArray& text = value.text;
    if (value.kind != StyleValue::Kind::Text || text.size() != 7 || text[0] != '#')
        return std::nullopt;
    quint32 rgb = 0;
    for (int i = 1; i < 7; ++i) {
        const auto digit = QByteArrayView("0123456789abcdef").indexOf(char(std::tolower(uchar(text[i]))));
        if (digit < 0)
            return std::nullopt;
        rgb = rgb * 16 + quint32(digit);
    }
    return CellColor::FromRgb(rgb);
}

template <std::size_t N> std::optional<int> ParseName(const StyleValue& value, const char* const (&names)[N])
{
    if (value.kind != StyleValue::Kind::Text)
        return std::nullopt;
    for (std::size_t i = 0; i < N; ++i) {
        if (value.text == names[i])
            return int(i);
    }
    return std::nullopt;
}

std::optional<int> WholeNumber(const StyleValue& value, int min, int max)
{
    return value.kind == StyleValue::Kind::Number ? WholeNumber(value.number, min, max) : std::nullopt;
}

// Reads the value at the scan's position (checked already) into value.
void ReadValue(JsonScanner& scan, StyleValue& value)
{
    const char* start = scan.Position();
    const char first = scan.Peek();
    scan.Value();
    using Kind = StyleValue::Kind;
    value.kind = Kind::Other;
    if (first == '"') {
        value.kind = Kind::Text;
        QByteArray decoded;
        value.text = TextView(start, scan.Position(), decoded).toByteArray();
    } else if (first == 't' || first == 'f') {
        value.kind = first == 't' ? Kind::True : Kind::False;
    } else if (first == '-' || (first >= '0' && first <= '9')) {
        // Beyond a double's range is no whole number that fits: Other.
        if (std::from_chars(start, scan.Position(), value.number).ec == std::errc())
            value.kind = Kind::Number;
    }
}

// Reads the style entry (an object, checked already) at the scan's position.
StyleFields ReadStyleFields(JsonScanner& scan)
{
    StyleFields fields;
    const std::pair<QByteArrayView, StyleValue StyleFields::*> members[] = {
        {"row", &StyleFields::row},
        {"col", &StyleFields::col},
        {"rows", &StyleFields::rows},
        {"cols", &StyleFields::cols},
        {"background", &StyleFields::background},
        {"foreground", &StyleFields::foreground},
        {"bold", &StyleFields::bold},
        {"align", &StyleFields::align},
        {"check", &StyleFields::check},
    };
    scan.Consume('{');
    scan.SkipSpace();
    if (scan.Consume('}'))
        return fields;
    for (;;) {
        scan.SkipSpace();
        const char* quote = scan.Position();
        scan.Text();
        const char* after = scan.Position();
        QByteArray decoded;
        const QByteArrayView name = TextView(quote, after, decoded);
        scan.SkipSpace();
        scan.Consume(':');
        scan.SkipSpace();
        StyleValue StyleFields::*member = nullptr;
        for (const auto& [key, field] : members) {
            if (name == key)
                member = field;
        }
        if (member)
            ReadValue(scan, fields.*member);
        else
            scan.Value();
        scan.SkipSpace();
        if (scan.Consume('}'))
            return fields;
        scan.Consume(',');
    }
}

// Applies one style entry to grid. styled marks the cells (row-major) that
// earlier entries styled; a cell may be styled once, which also bounds the
// work by the number of cells. As cells start plain, a style is given whole
// (what the entry leaves out stays plain).
std::optional<Problem> ApplyStyle(const StyleFields& style, std::vector<bool>& styled, GridModel& grid)
{
    const auto bad = [](const QString& what) { return Damaged(QStringLiteral("a style entry has %1").arg(what)); };
    const std::optional<int> row = WholeNumber(style.row, 0, grid.Rows() - 1);
    const std::optional<int> col = WholeNumber(style.col, 0, grid.Cols() - 1);
    if (!row || !col)
        return bad(QStringLiteral("a cell outside the grid"));
    const auto span = [](const StyleValue& value, int most) {
        return value.kind == StyleValue::Kind::LeftOut ? 1 : WholeNumber(value, 1, most);
    };
    const std::optional<int> rows = span(style.rows, grid.Rows() - *row);
    const std::optional<int> cols = span(style.cols, grid.Cols() - *col);
    if (!rows || !cols)
        return bad(QStringLiteral("a block that leaves the grid"));
    for (int r = *row; r < *row + *rows; ++r) {
        for (int c = *col; c < *col + *cols; ++c) {
            const std::size_t index = std::size_t(r) * std::size_t(grid.Cols()) + std::size_t(c);
            if (styled[index])
                return bad(QStringLiteral("cells styled twice"));
            styled[index] = true;
        }
    }

    GridCell cell;
    const std::pair<const StyleValue*, CellColor*> colors[] = {{&style.background, &cell.background},
                                                                {&style.foreground, &cell.foreground}};
    for (const auto& [value, color] : colors) {
        if (value->kind == StyleValue::Kind::LeftOut)
            continue;
        const std::optional<CellColor> parsed = ParseColor(*value);
        if (!parsed)
            return bad(QStringLiteral("a colour that is not \"#rrggbb\""));
        *color = *parsed;
    }
    using Kind = StyleValue::Kind;
    if (style.bold.kind != Kind::LeftOut) {
        if (style.bold.kind != Kind::True && style.bold.kind != Kind::False)
            return bad(QStringLiteral("a \"bold\" that is not true or false"));
        cell.bold = style.bold.kind == Kind::True;
    }
    if (style.align.kind != Kind::LeftOut) {
        const std::optional<int> index = ParseName(style.align, kAlignNames);
        if (!index)
            return bad(QStringLiteral("an unknown alignment"));
        cell.align = CellAlign(*index);
    }
    if (style.check.kind != Kind::LeftOut) {
        const std::optional<int> index = ParseName(style.check, kCheckNames);
        if (!index)
            return bad(QStringLiteral("an unknown check state"));
        cell.check = CellCheck(*index);
    }
    grid.SetStyle(GridRange{*row, *col, *row + *rows - 1, *col + *cols - 1}, cell);
    return std::nullopt;
}

// Applies the entries of "styles" (checked already) in file order.
std::optional<Problem> ApplyStyles(QByteArrayView styles, GridModel& grid)
{
    if (styles.isEmpty())
        return std::nullopt;  // the file leaves "styles" out
    JsonScanner scan(styles);
    scan.Consume('[');
    scan.SkipSpace();
    if (scan.Consume(']'))
        return std::nullopt;
    std::vector<bool> styled(std::size_t(grid.Rows()) * std::size_t(grid.Cols()));
    for (;;) {
        scan.SkipSpace();
        if (scan.Peek() != '{')
            return Damaged(QStringLiteral("a style entry has the wrong type"));
        if (std::optional<Problem> problem = ApplyStyle(ReadStyleFields(scan), styled, grid))
            return problem;
        scan.SkipSpace();
        if (scan.Consume(']'))
            return std::nullopt;
        scan.Consume(',');
    }
}

// The texts of a file's cells, decoded row by row when first wanted.
struct CellTexts {
    QByteArray bytes;
    std::vector<qsizetype> rowStarts;
};

// Reads the grid from bytes, which the grid keeps for the texts of its
// cells (they are decoded row by row as the rows are wanted). Texts longer
// than kMaxCellChars are cut to it, and cut says so.
std::optional<Problem> Parse(QByteArray bytes, GridModel& grid, bool& cut)
{
    if (bytes.size() > kGridFileMaxBytes)
        return Problem{QStringLiteral("The file is larger than %1 MiB.").arg(kGridFileMaxBytes / (1024 * 1024))};
    Scanned scanned;
    if (std::optional<Problem> problem = Scan(bytes, bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, scanned))
        return problem;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(scanned.rest, &error);
    if (error.error != QJsonParseError::NoError)
        return Problem{QStringLiteral("The file is not a grid file or is damaged (%1 at byte %2).")
                           .arg(error.errorString())
                           .arg(error.offset)};
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1StringView("format")).toString() != kFormatName)
        return Problem{QStringLiteral("The file is not a grid file.")};

    const QJsonValue versionValue = root.value(QLatin1StringView("version"));
    if (versionValue.isDouble() && versionValue.toDouble() > kVersion)
        return Problem{QStringLiteral("The grid file was written by a newer version of the program (file version %1).")
                           .arg(versionValue.toDouble(), 0, 'g', 15)};
    if (WholeNumber(versionValue, kVersion, kVersion) != kVersion)
        return Damaged(QStringLiteral("\"version\" is not a version number"));
    std::optional<Problem> problem;

    const QJsonValue rowsValue = root.value(QLatin1StringView("rows"));
    const QJsonValue colsValue = root.value(QLatin1StringView("cols"));
    if ((rowsValue.isDouble() && rowsValue.toDouble() > kGridMaxRows)
        || (colsValue.isDouble() && colsValue.toDouble() > kGridMaxCols))
        return Problem{QStringLiteral("The grid is too large: at most %1 rows and %2 columns can be loaded.")
                           .arg(kGridMaxRows)
                           .arg(kGridMaxCols)};
    const int rows = ReadCount(root, QLatin1StringView("rows"), 0, kGridMaxRows, std::nullopt, problem);
    const int cols = ReadCount(root, QLatin1StringView("cols"), 0, kGridMaxCols, std::nullopt, problem);
    if (!problem && qint64(rows) * cols > kGridFileMaxCells)
        return Problem{
            QStringLiteral("The grid is too large: at most %1 cells can be loaded.").arg(kGridFileMaxCells)};
    const int fixedRows = ReadCount(root, QLatin1StringView("fixedRows"), 0, rows, 0, problem);
    const int fixedCols = ReadCount(root, QLatin1StringView("fixedCols"), 0, cols, 0, problem);
    if (problem)
        return problem;

    const QJsonValue widthsValue = root.value(QLatin1StringView("columnWidths"));
    if (!widthsValue.isUndefined() && (!widthsValue.isArray() || widthsValue.toArray().size() != cols))
        return Damaged(QStringLiteral("\"columnWidths\" must hold %1 widths").arg(cols));
    const QJsonValue hiddenValue = root.value(QLatin1StringView("hiddenRows"));
    if (!hiddenValue.isUndefined() && !hiddenValue.isArray())
        return Damaged(QStringLiteral("\"hiddenRows\" must be a list of rows"));
    if (!scanned.styles.isEmpty() && scanned.styles.front() != '[')
        return Damaged(QStringLiteral("\"styles\" must be a list"));
    if (!scanned.hasCells || !scanned.cellsShaped || std::ssize(scanned.rowStarts) != rows
        || (rows > 0 && scanned.textsPerRow != cols))
        return Damaged(QStringLiteral("\"cells\" must hold %1 rows of %2 texts").arg(rows).arg(cols));

    // Everything is read into a grid of its own, so a problem found half-way
    // leaves the caller's grid untouched.
    GridModel loaded(rows, cols);
    loaded.SetFixedRows(fixedRows);
    loaded.SetFixedCols(fixedCols);
    const QJsonArray widths = widthsValue.toArray();
    for (int c = 0; c < widths.size(); ++c) {
        const std::optional<int> width = WholeNumber(widths.at(c), 0, kGridMaxColumnWidth);
        if (!width)
            return Damaged(QStringLiteral("column widths must be whole numbers from 0 to %1").arg(kGridMaxColumnWidth));
        loaded.SetColumnWidth(c, *width);
    }
    for (const QJsonValue& rowValue : hiddenValue.toArray()) {
        const std::optional<int> row = WholeNumber(rowValue, 0, rows - 1);
        if (!row)
            return Damaged(QStringLiteral("a hidden row lies outside the grid"));
        loaded.SetRowHidden(*row, true);
    }
    if (std::optional<Problem> styleProblem = ApplyStyles(scanned.styles, loaded))
        return styleProblem;
    // Figures are written with the marks of the writer's locale; a file from
    // another locale shows them with this one's, so "-1.000,00" written in
    // Germany reads -1,000.00 here rather than -1.00. Older files name no marks.
    const QJsonValue pointValue = root.value(QLatin1StringView("decimalPoint"));
    const QJsonValue groupValue = root.value(QLatin1StringView("groupSeparator"));
    std::optional<NumberMarks> remark;
    if (pointValue.isString() && groupValue.isString()) {
        const NumberMarks written{pointValue.toString(), groupValue.toString()};
        if (written.decimalPoint.size() != 1 || written.groupSeparator.size() > 1
            || written.decimalPoint == written.groupSeparator || written.decimalPoint.front().isDigit()
            || (!written.groupSeparator.isEmpty() && written.groupSeparator.front().isDigit()))
            return Damaged(QStringLiteral("\"decimalPoint\" and \"groupSeparator\" must be two different marks"));
        if (written != NumberMarks::Of(QLocale()))
            remark = written;
    } else if (!pointValue.isUndefined() || !groupValue.isUndefined()) {
        return Damaged(QStringLiteral("\"decimalPoint\" and \"groupSeparator\" must be given together as texts"));
    }
    // Set last: a style applied after it would fill the rows it touches.
    if (rows > 0 && cols > 0) {
        auto texts = std::make_shared<const CellTexts>(CellTexts{std::move(bytes), std::move(scanned.rowStarts)});
        const NumberMarks here = NumberMarks::Of(QLocale());
        loaded.SetRowFiller(0, rows - 1, [texts, remark, here](int row, std::span<GridCell> cells) {
            // The row was checked: its texts lie between '[' and ']', apart
            // only by spaces and commas.
            const char* p = texts->bytes.constData() + texts->rowStarts[std::size_t(row)] + 1;
            for (GridCell& cell : cells) {
                while (*p != '"')
                    ++p;
                cell.text = DecodeJsonText(p, &p);
                if (cell.text.size() > kMaxCellChars)
                    cell.text = CapCellText(cell.text).toString();
                else if (remark)
                    cell.text = RemarkFigure(cell.text, *remark, here);
            }
        });
    }
    grid = std::move(loaded);
    cut = scanned.overlong;
    return std::nullopt;
}

} // namespace

GridFileResult ParseGrid(const QByteArray& bytes, GridModel& grid)
{
    // A copy of its own: the caller's bytes may be raw data it frees.
    bool cut = false;
    if (std::optional<Problem> problem = Parse(QByteArray(bytes.constData(), bytes.size()), grid, cut))
        return {false, problem->text};
    return {true, {}, cut};
}

GridFileResult LoadGridFile(const QString& path, GridModel& grid)
{
    const auto fail = [&](const QString& why) {
        return GridFileResult{false, QStringLiteral("The file \"%1\" cannot be loaded. %2").arg(path, why)};
    };
    QFile file;
    if (const QString refusal = OpenRegularFile(file, path); !refusal.isEmpty())
        return fail(refusal);
    const qint64 size = file.size();
    if (size > kGridFileMaxBytes)
        return fail(QStringLiteral("The file is larger than %1 MiB.").arg(kGridFileMaxBytes / (1024 * 1024)));
    // What the file holds and one byte more: read() allocates all it is asked
    // for. A file that grew since is read on, up to one byte more than allowed,
    // so that it is still refused when too large.
    QByteArray bytes = file.read(std::min<qint64>(size, kGridFileMaxBytes) + 1);
    if (bytes.size() > size && bytes.size() <= kGridFileMaxBytes)
        bytes += file.read(kGridFileMaxBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString() + u'.');
    bool cut = false;
    if (std::optional<Problem> problem = Parse(std::move(bytes), grid, cut))
        return fail(problem->text);
    return {true, {}, cut};
}
