// The grid file's scanner: one strict pass over a file that checks it and finds its cells and styles.
#include "common/grid/grid_file_detail.h"

#include "common/files/cell_text_limit.h"
#include "common/grid/grid_model.h"
#include "common/grid/json_scan.h"

namespace grid_file_detail {

QByteArrayView TextView(const char* quote, const char* after, QByteArray& storage)
{
    const QByteArrayView raw(quote + 1, after - quote - 2);
    if (!raw.contains('\\'))
        return raw;
    storage = DecodeJsonText(quote).toUtf8();
    return storage;
}

namespace {

// Checks the value of "cells" at the scan's position: a list of lists of
// texts, each row's start noted; any other valid value marks it misshapen.
bool ScanCells(JsonScanner& scan, qsizetype from, Scanned& out)
{
    out.hasCells = true;
    out.cellsShaped = scan.Peek() == '[';
    out.rowStarts.clear();
    out.textsPerRow = -1;
    if (!out.cellsShaped)
        return scan.Value();
    scan.Consume('[');
    scan.SkipSpace();
    if (scan.Consume(']'))
        return true;
    // After an element: 1 at the list's end, 0 before the next, -1 when neither.
    const auto separator = [&] {
        scan.SkipSpace();
        if (scan.Consume(']'))
            return 1;
        if (scan.Consume(','))
            return 0;
        scan.Fail(scan.AtEnd() ? "unexpected end of file" : "',' or ']' expected");
        return -1;
    };
    for (;;) {
        scan.SkipSpace();
        // Rows past the most a grid holds are only checked: the shape is wrong anyway.
        if (scan.Peek() == '[' && out.cellsShaped && std::ssize(out.rowStarts) < kGridMaxRows) {
            const qsizetype start = from + scan.Offset();
            scan.Consume('[');
            scan.SkipSpace();
            int texts = 0;
            for (int end = scan.Consume(']') ? 1 : 0; end == 0;) {
                scan.SkipSpace();
                if (scan.Peek() == '"') {
                    const char* quote = scan.Position();
                    if (!scan.Text())
                        return false;
                    // A text takes at least one byte per character: only
                    // longer ones are decoded to be measured.
                    if (!out.overlong && scan.Position() - quote - 2 > kMaxCellChars)
                        out.overlong = DecodeJsonText(quote).size() > kMaxCellChars;
                    ++texts;
                } else {
                    out.cellsShaped = false;
                    if (!scan.Value())
                        return false;
                }
                end = separator();
                if (end < 0)
                    return false;
            }
            out.rowStarts.push_back(start);
            out.textsPerRow = out.textsPerRow == -1 || out.textsPerRow == texts ? texts : -2;
        } else {
            out.cellsShaped = false;
            if (!scan.Value())
                return false;
        }
        const int end = separator();
        if (end != 0)
            return end > 0;
    }
}

} // namespace

std::optional<Problem> Scan(const QByteArray& bytes, qsizetype from, Scanned& out)
{
    JsonScanner scan(QByteArrayView(bytes).sliced(from));
    const auto damaged = [&] {
        return Problem{QStringLiteral("The file is not a grid file or is damaged (%1 at byte %2).")
                           .arg(scan.Error())
                           .arg(from + scan.ErrorOffset())};
    };
    const auto fail = [&](const char* what) {
        scan.Fail(scan.AtEnd() ? "unexpected end of file" : what);
        return damaged();
    };
    scan.SkipSpace();
    if (scan.Peek() != '{') {
        if (!scan.Value())
            return damaged();
        scan.SkipSpace();
        if (!scan.AtEnd())
            return fail("text after the end");
        return Problem{QStringLiteral("The file is not a grid file.")};
    }
    const auto copy = [&](qsizetype begin, qsizetype end) {
        out.rest.append(bytes.constData() + from + begin, end - begin);
    };
    qsizetype copied = scan.Offset();
    scan.Consume('{');
    scan.SkipSpace();
    if (!scan.Consume('}')) {
        for (;;) {
            scan.SkipSpace();
            if (scan.Peek() != '"')
                return fail("a name in quotes expected");
            const char* key = scan.Position();
            if (!scan.Text())
                return damaged();
            QByteArray decoded;
            const QByteArrayView name = TextView(key, scan.Position(), decoded);
            scan.SkipSpace();
            if (!scan.Consume(':'))
                return fail("':' expected");
            scan.SkipSpace();
            // The two bulky members are read from the file's bytes, not
            // through a JSON tree.
            if (name == "cells" || name == "styles") {
                copy(copied, scan.Offset());
                out.rest.append("null");
                const char* value = scan.Position();
                if (!(name == "cells" ? ScanCells(scan, from, out) : scan.Value()))
                    return damaged();
                if (name == "styles")
                    out.styles = QByteArrayView(value, scan.Position());
                copied = scan.Offset();
            } else if (!scan.Value()) {
                return damaged();
            }
            scan.SkipSpace();
            if (scan.Consume('}'))
                break;
            if (!scan.Consume(','))
                return fail("',' or '}' expected");
        }
    }
    copy(copied, scan.Offset());
    scan.SkipSpace();
    if (!scan.AtEnd())
        return fail("text after the end");
    return std::nullopt;
}

} // namespace grid_file_detail
