#include "shell/paste_transpose.h"

QStringList PasteTransposePieces(const QString& clipboard)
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
    qsizetype start = 0;
    while (pieces.size() < kMaxPieces) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'), start);
        if (tab < 0) {
            pieces << line.mid(start).trimmed().toString();
            break;
        }
        pieces << line.mid(start, tab - start).trimmed().toString();
        start = tab + 1;
    }
    return pieces;
}
