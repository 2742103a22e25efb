// Typed entry and clipboard text of a Sheet.
#include "common/sheet/sheet.h"

#include "common/files/cell_text_limit.h"
#include "common/numbers/number_reading.h"
#include "common/sheet/sheet_engine.h"

#include <algorithm>

// Checks run in order: a blank entry clears the contents, a leading "=" makes a formula, then a
// locale number, then a number with "%", then a "+" formula, and anything else becomes text.
// Formulas and text get the untrimmed input, while numbers are read from the trimmed one. For
// example, "12%" stores 0.12.
void Sheet::EnterTyped(int row, int col, const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) {
        Clear({{row, col}, {row, col}}, ClearWhat::Contents);
        return;
    }
    if (trimmed.startsWith(u'=')) {
        SetFormula(row, col, text);
        return;
    }
    if (const auto number = LocaleNumber(trimmed, locale)) {
        SetNumber(row, col, *number);
        return;
    }
    if (trimmed.endsWith(u'%')) {
        if (const auto number = LocaleNumber(trimmed.chopped(1), locale)) {
            SetNumber(row, col, *number / 100.0);
            return;
        }
    }
    // "+A1" is a formula where it reads as one, as in older spreadsheets.
    if (trimmed.startsWith(u'+')) {
        Note(row, col);
        // The trimmed text is passed with its "+" still on it.
        if (engine->SetFormulaWhereItReads(row, col, trimmed.toString())) {
            Wrote();
            return;
        }
    }
    SetText(row, col, text);
}

QString Sheet::CopyText(const CellRange& range) const
{
    // The copy stops at the used area and at the sheet limits.
    const int lastRow = std::min({range.last.row, maxRow, kSheetMaxRows});
    const int lastCol = std::min({range.last.col, maxCol, kSheetMaxCols});
    QString text;
    for (int row = std::max(range.first.row, 1); row <= lastRow; ++row) {
        for (int col = std::max(range.first.col, 1); col <= lastCol; ++col) {
            // A tab goes between the cells of a row, and every row, the last one included, ends
            // with CRLF.
            if (col > std::max(range.first.col, 1))
                text += u'\t';
            text += ShownText(row, col);
        }
        text += u"\r\n";
    }
    return text;
}

CellRange Sheet::PasteText(QStringView text, CellAddress at)
{
    // The range starts empty (last before first) and is returned unchanged when at is off the
    // sheet.
    CellRange written{at, {at.row - 1, at.col - 1}};
    if (at.row < 1 || at.col < 1 || at.row > maxRow || at.col > maxCol)
        return written;
    Batch batch(*this);
    int row = at.row;
    qsizetype start = 0;
    while (start < text.size() && row <= maxRow) {
        qsizetype end = start;
        // A line ends at CR or LF.
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.mid(start, end - start);
        int col = at.col;
        qsizetype pieceStart = 0;
        for (;;) {
            const qsizetype tab = line.indexOf(u'\t', pieceStart);
            const QStringView piece = line.mid(pieceStart, (tab < 0 ? line.size() : tab) - pieceStart);
            // Each piece is trimmed and capped, then entered as if typed, so an empty piece clears
            // its cell.
            EnterTyped(row, col, CapCellText(piece.trimmed()).toString());
            written.last.col = std::max(written.last.col, col);
            // Pieces past maxCol are dropped.
            if (tab < 0 || ++col > maxCol)
                break;
            pieceStart = tab + 1;
        }
        written.last.row = row;
        ++row;
        // CRLF counts as one line break. A final line break adds no row: for "1\t2\r\n3", rows
        // at.row and at.row + 1 are written.
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return written;
}
