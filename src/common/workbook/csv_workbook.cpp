/*
 * Reads CSV bytes into a one-sheet StoredWorkbook. The text is decoded as UTF-8 with any
 * byte-order mark dropped, and the separator is guessed from the first line. A character loop then
 * tracks quoting and writes each finished field as a number, error or text cell. Every field is
 * reported to ReadPace, which can stop the read. An unclosed quote at the end marks the file
 * damaged, and running out of memory is reported rather than thrown.
 */
#include "common/workbook/csv_workbook.h"

#include "common/workbook/stored_workbook.h"
#include "common/workbook/workbook_format.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

// The separator the first line uses most, quoted fields aside.
QChar Separator(QStringView text)
{
    // Counts commas, semicolons and tabs up to the first line break outside quotes; a doubled
    // quote toggles twice and so leaves the state unchanged.
    std::array<qsizetype, 3> counts{};
    constexpr std::array<char16_t, 3> kSeparators{u',', u';', u'\t'};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted) {
            for (size_t i = 0; i < kSeparators.size(); ++i)
                counts[i] += c == kSeparators[i];
        }
    }
    // Ties keep the earlier separator, so a line with no separator at all gives a comma.
    size_t best = 0;
    for (size_t i = 1; i < counts.size(); ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return kSeparators[best];
}

// A field as a cell: a plain number ("-1000", "1.5e3"; with ";" as the
// separator "-1234,5" and "1.234,5" too) is a number, anything else text.
WorkbookCell FieldCell(const QString& field, QChar separator)
{
    WorkbookCell cell;
    if (field.isEmpty())
        return cell;
    static const QRegularExpression kPlain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression kDecimalComma(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})*(,\\d+)?$|^[+-]?\\d+(,\\d+)?$"));
    QString number;
    // The plain pattern is tried first, so even with ";" as the separator "1.234" reads as 1.234.
    // "1.234,5" fails the plain pattern and becomes "1234.5".
    if (kPlain.match(field).hasMatch())
        number = field;
    else if (separator == u';' && kDecimalComma.match(field).hasMatch())
        number = QString(field).remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok && std::isfinite(value)) {
        cell.kind = WorkbookCell::Kind::Number;
        cell.number = value;
        return cell;
    }
    // A field that is not a number becomes an error cell when it names a workbook error, otherwise
    // text.
    cell.kind = IsWorkbookErrorName(field) ? WorkbookCell::Kind::Error : WorkbookCell::Kind::Text;
    cell.text = field.left(kWorkbookMaxCellChars);
    return cell;
}

}  // namespace

WorkbookOpenResult ReadCsvWorkbook(const QByteArray& bytes, const QString& sheetName, const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    try {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        const QChar separator = Separator(text);
        ReadPace pace(progress);
        auto book = std::make_unique<StoredWorkbook>();
        const int sheet = book->AddSheet(sheetName);
        if (!pace.StartSheet(0, 1))
            return pace.StoppedResult();

        int row = 1;
        int col = 1;
        QString field;
        bool quoted = false;
        // Writes the field, clears it and moves to the next column. It returns false when the pace
        // asks to stop.
        const auto endField = [&] {
            book->SetCell(sheet, row, col, FieldCell(field, separator));
            field.clear();
            ++col;
            return pace.AddCells(1);
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                // A quote closes the field only when it is the last character or not followed by
                // another quote. Characters after the closing quote are kept as plain text, so
                // "ab"c gives abc.
                if (c == u'"' && (i + 1 >= text.size() || text[i + 1] != u'"'))
                    quoted = false;
                else if (field.size() < kWorkbookMaxCellChars)
                    field += c;
                // For a doubled quote inside quotes, one quote was added above and the second is
                // skipped here.
                i += c == u'"' && quoted;
            } else if (c == u'"' && field.isEmpty()) {
                quoted = true;
            } else if (c == separator) {
                if (!endField())
                    return pace.StoppedResult();
            } else if (c == u'\n' || c == u'\r') {
                if (!endField())
                    return pace.StoppedResult();
                // CR LF counts as one line break.
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                // Rows past the limit all go to the one row just beyond kWorkbookMaxRows.
                row = std::min(row + 1, kWorkbookMaxRows + 1);
                col = 1;
            } else if (field.size() < kWorkbookMaxCellChars) {
                field += c;
            }
        }
        if (quoted) {
            result.problem = WorkbookProblem::Damaged();
            return result;
        }
        // A last line with no line break is written here. An empty final field is skipped, and a
        // text ending in a newline adds no extra row.
        if (!field.isEmpty() && !endField())
            return pace.StoppedResult();
        result.reader = std::move(book);
    } catch (const std::bad_alloc&) {
        result.problem = WorkbookProblem::OutOfMemory();
    }
    return result;
}
