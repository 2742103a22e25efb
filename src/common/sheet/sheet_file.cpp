// Save and Load of a Sheet: UTF-8 JSON
//
//   {
//     "format": "quillmark-sheet", "version": 1, "maxRow": R, "maxCol": C,
//     "columns": [{"col": 1, "caption": "Year", "width": 60, "format": "0.0"}, ...],
//     "rowHeadings": [{"row": 1, "text": "1995"}, ...],
//     "cells": [{"row": 1, "col": 1, "number": 3.5, "format": "0.00%"},
//               {"row": 1, "col": 2, "text": "abc"},
//               {"row": 1, "col": 3, "formula": "A1*2"},
//               {"row": 1, "col": 4, "error": true}, ...]
//   }
//
// A cell entry holds at most one of number, text, formula and error (a stored
// #NUM!), and may hold only a format. Optional keys may be left out; unknown
// keys are ignored.
#include "common/sheet/sheet.h"

#include "common/sheet/sheet_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

// The only size limit: whatever a sheet holds must load back, so texts and
// formulas have no length limit of their own.
constexpr qsizetype kMaxFileBytes = 64 * 1024 * 1024;

// Builds a message from a Latin-1 template and turns a zero-based array index into a one-based
// entry number, so index 0 is reported as entry 1.
QString Fmt(const char* text, qsizetype index)
{
    return QString::fromLatin1(text).arg(index + 1);
}

// Accepts only a JSON number with a whole value inside [low, high], and leaves out untouched on
// failure. For example, 7.0 with range 1..10 gives 7, while 2.5, 11.0, the string "7" or a missing
// key all return false.
bool ReadInt(const QJsonValue& value, int low, int high, int& out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    if (d != std::floor(d) || d < low || d > high)
        return false;
    out = int(d);
    return true;
}

// Accepts only a JSON string. An empty string passes, but null, a number or a missing key fails
// and leaves out unchanged.
bool ReadString(const QJsonValue& value, QString& out)
{
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

} // namespace

// Walks the columns once, writing each column's settings and then its stored cells, so cell
// entries come out column by column and top to bottom within a column. Row headings follow in the
// iteration order of rowHeadings.
QByteArray Sheet::Save() const
{
    QJsonObject root;
    root.insert(u"format", QStringLiteral("quillmark-sheet"));
    root.insert(u"version", 1);
    root.insert(u"maxRow", maxRow);
    root.insert(u"maxCol", maxCol);

    QJsonArray columns;
    QJsonArray cells;
    for (int col = 1; col <= engine->ColumnCount(); ++col) {
        QJsonObject column;
        if (!engine->ColumnCaption(col).isEmpty())
            column.insert(u"caption", engine->ColumnCaption(col));
        // A width of -1 counts as unset and is left out. Load reads a missing width back as -1, so
        // the round trip keeps it.
        if (engine->ColumnWidth(col) != -1)
            column.insert(u"width", engine->ColumnWidth(col));
        // The file holds the pattern text rather than the format id, and Load turns each pattern
        // back into an id through FormatId.
        if (engine->ColumnFormat(col) >= 0)
            column.insert(u"format", engine->FormatPattern(engine->ColumnFormat(col)));
        // "col" is added only after this check, so a column with no caption, width or format
        // writes no entry at all.
        if (!column.isEmpty()) {
            column.insert(u"col", col);
            columns.append(column);
        }
        for (int row = 1; row <= engine->StoredRows(col); ++row) {
            const SheetCell* cell = engine->Find(row, col);
            // A cell with no contents is still written when it carries a format, giving an entry
            // with only row, col and format.
            if (!cell->HasContents() && cell->format < 0)
                continue;
            QJsonObject entry;
            entry.insert(u"row", row);
            entry.insert(u"col", col);
            // Checked before the kind, so for a formula cell only the formula text is written,
            // whatever its kind holds.
            if (cell->formula)
                entry.insert(u"formula", engine->FormulaOf(*cell));
            else if (cell->kind == CellValue::Kind::Number)
                entry.insert(u"number", cell->number == 0.0 ? 0.0 : cell->number);  // no "-0"
            else if (cell->kind == CellValue::Kind::Text)
                entry.insert(u"text", cell->text);
            else if (cell->kind == CellValue::Kind::Error)
                entry.insert(u"error", true);
            // The format is written after and beside any content key, matching the
            // one-content-plus-format rule that Load enforces.
            if (cell->format >= 0)
                entry.insert(u"format", engine->FormatPattern(cell->format));
            cells.append(entry);
        }
    }
    QJsonArray headings;
    for (const auto& [row, text] : engine->rowHeadings)
        {
        QJsonObject heading;
        heading.insert(u"row", row);
        heading.insert(u"text", text);
        headings.append(heading);
    }
    root.insert(u"columns", columns);
    root.insert(u"rowHeadings", headings);
    root.insert(u"cells", cells);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Builds everything into a fresh engine and replaces this sheet's state only after every entry has
// passed. Any failure returns a message and leaves the current sheet untouched. The checks run in
// a fixed order: size, JSON, format marker, version, limits, columns, headings, cells.
SheetLoadResult Sheet::Load(const QByteArray& bytes)
{
    auto fail = [](const QString& message) { return SheetLoadResult{false, message}; };
    // Checked before parsing, so an oversized input never reaches the JSON parser.
    if (bytes.size() > kMaxFileBytes)
        return fail(QStringLiteral("The sheet file is too large."));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return fail(QStringLiteral("The sheet file is damaged: it is not readable JSON."));
    const QJsonObject root = document.object();
    // A missing or non-string "format" reads as an empty string and also fails here.
    if (root.value(u"format").toString() != u"quillmark-sheet")
        return fail(QStringLiteral("The file is not a sheet file."));
    int version = 0;
    // A missing, fractional or non-number version, or any value other than 1, all get the same
    // version message.
    if (!ReadInt(root.value(u"version"), 1, 1000, version) || version != 1)
        return fail(QStringLiteral("The sheet file has a version this program cannot read."));
    int rows = 0, cols = 0;
    // Zero is allowed for both limits, while the row and col of individual entries must start at
    // 1.
    if (!ReadInt(root.value(u"maxRow"), 0, kSheetMaxRows, rows) || !ReadInt(root.value(u"maxCol"), 0, kSheetMaxCols, cols))
        return fail(QStringLiteral("The sheet file is damaged: the row or column count is missing or out of range."));

    auto loaded = std::make_unique<SheetEngine>();
    const QJsonValue columnsValue = root.value(u"columns");
    // Each list may be absent, because toArray of an undefined value gives an empty array. A list
    // key that is present with another type is an error.
    if (!columnsValue.isUndefined() && !columnsValue.isArray())
        return fail(QStringLiteral("The sheet file is damaged: \"columns\" is not a list."));
    const QJsonArray columns = columnsValue.toArray();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // toObject of a non-object gives an empty object. The isObject test below is what rejects
        // such entries.
        const QJsonObject column = columns[i].toObject();
        int col = 0, width = -1;
        QString caption, format;
        if (!columns[i].isObject() || !ReadInt(column.value(u"col"), 1, kSheetMaxCols, col)
            || (column.contains(u"caption") && !ReadString(column.value(u"caption"), caption))
            || (column.contains(u"width") && !ReadInt(column.value(u"width"), -1, 100000, width))
            || (column.contains(u"format") && !ReadString(column.value(u"format"), format)))
            return fail(Fmt("The sheet file is damaged: column entry %1 is not valid.", i));
        loaded->SetColumnCaption(col, caption);
        loaded->SetColumnWidth(col, width);
        // Absent keys apply their defaults: empty caption, width -1 and the id for an empty
        // pattern. A later entry for the same col overwrites an earlier one.
        loaded->SetColumnFormat(col, loaded->FormatId(format));
    }

    const QJsonValue headingsValue = root.value(u"rowHeadings");
    if (!headingsValue.isUndefined() && !headingsValue.isArray())
        return fail(QStringLiteral("The sheet file is damaged: \"rowHeadings\" is not a list."));
    const QJsonArray headings = headingsValue.toArray();
    for (qsizetype i = 0; i < headings.size(); ++i) {
        const QJsonObject heading = headings[i].toObject();
        int row = 0;
        QString text;
        if (!headings[i].isObject() || !ReadInt(heading.value(u"row"), 1, kSheetMaxRows, row)
            || !ReadString(heading.value(u"text"), text))
            return fail(Fmt("The sheet file is damaged: row heading %1 is not valid.", i));
        // An empty heading text passes validation but is not stored, so it loads as no heading.
        if (!text.isEmpty())
            loaded->rowHeadings[row] = text;
    }

    const QJsonValue cellsValue = root.value(u"cells");
    if (!cellsValue.isUndefined() && !cellsValue.isArray())
        return fail(QStringLiteral("The sheet file is damaged: \"cells\" is not a list."));
    const QJsonArray cells = cellsValue.toArray();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QJsonObject cell = cells[i].toObject();
        int row = 0, col = 0;
        if (!cells[i].isObject() || !ReadInt(cell.value(u"row"), 1, kSheetMaxRows, row)
            || !ReadInt(cell.value(u"col"), 1, kSheetMaxCols, col))
            return fail(Fmt("The sheet file is damaged: cell entry %1 has no valid row and column.", i));
        // This counts keys, not valid values, so a key holding null still counts. For example,
        // {"number": 1, "text": null} is rejected.
        const int kinds = int(cell.contains(u"number")) + int(cell.contains(u"text")) + int(cell.contains(u"formula"))
            + int(cell.contains(u"error"));
        QString text, format;
        // Zero kinds is valid: an entry with only row and col, plus an optional format.
        bool ok = kinds <= 1;
        if (ok && cell.contains(u"number")) {
            const QJsonValue number = cell.value(u"number");
            // Only finite numbers are accepted, so a number entry never produces the NaN that
            // marks an error cell below.
            ok = number.isDouble() && std::isfinite(number.toDouble());
            if (ok)
                loaded->SetNumber(row, col, number.toDouble());
        } else if (ok && cell.contains(u"text")) {
            ok = ReadString(cell.value(u"text"), text);
            if (ok)
                loaded->SetText(row, col, text);
        } else if (ok && cell.contains(u"formula")) {
            ok = ReadString(cell.value(u"formula"), text);
            if (ok)
                loaded->SetFormula(row, col, text);
        } else if (ok && cell.contains(u"error")) {
            // Only the type is checked, so "error": false loads as an error cell just like true.
            // The error is stored as a NaN number.
            ok = cell.value(u"error").isBool();
            if (ok)
                loaded->SetNumber(row, col, std::nan(""));
        }
        // The format is applied after the contents, and also to entries that have no contents.
        if (ok && cell.contains(u"format")) {
            ok = ReadString(cell.value(u"format"), format);
            if (ok)
                loaded->SetCellFormat(row, col, loaded->FormatId(format));
        }
        // One bad entry aborts the whole load. Entries applied before it touched only loaded,
        // which is discarded here.
        if (!ok)
            return fail(Fmt("The sheet file is damaged: cell entry %1 is not valid.", i));
    }

    // Commit point: nothing above this line has changed the sheet.
    engine = std::move(loaded);
    // Bumped because the headings were replaced as a whole.
    ++headingsRevision;
    maxRow = rows;
    maxCol = cols;
    // The selection and active cell are reset to the first cell rather than kept from the previous
    // sheet.
    selection = {{{1, 1}, {1, 1}}, false, false};
    activeCell = {1, 1};
    record.reset();  // a loaded sheet is a new document: no run spans it
    Wrote();
    return {true, {}};
}
