#include "shell/paste_transpose.h"

#include "common/files/cell_text_limit.h"

QStringList PasteTransposePieces(const QString& clipboard, bool* cut)
{
    constexpr int kMaxPieces = 9001;
    // An empty clipboard, or one holding no text, has nothing to paste: no
    // piece at all, not one empty piece that would clear the active cell.
    if (clipboard.isEmpty())
        return {};
    qsizetype end = clipboard.size();
    for (qsizetype i = 0; i < clipboard.size(); ++i) {
        if (clipboard[i] == QLatin1Char('\r') || clipboard[i] == QLatin1Char('\n')) {
            end = i;
            break;
        }
    }
    const QStringView line = QStringView(clipboard).left(end);
    QStringList pieces;
    const auto add = [&](QStringView piece) {
        piece = piece.trimmed();
        if (piece.size() > kMaxCellChars && cut)
            *cut = true;
        pieces << CapCellText(piece).toString();
    };
    qsizetype start = 0;
    while (pieces.size() < kMaxPieces) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            add(line.mid(start));
            break;
        }
        add(line.mid(start, tab - start));
        start = tab + 1;
    }
    return pieces;
}
