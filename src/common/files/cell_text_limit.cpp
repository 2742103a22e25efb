/*
 * Keeps cell texts within kMaxCellChars: cuts one text, finds an overlong cell in pasted text, and
 * words the message about the cut.
 */
#include "common/files/cell_text_limit.h"

#include <QLocale>

QStringView CapCellText(QStringView text)
{
    if (text.size() <= kMaxCellChars)
        return text;
    qsizetype length = kMaxCellChars;
    // A high surrogate at the cut would lose its pair, so one unit fewer is kept.
    if (text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

bool HasOverlongCell(QStringView clipboard)
{
    qsizetype start = 0;
    while (start <= clipboard.size()) {
        qsizetype end = start;
        while (end < clipboard.size() && clipboard[end] != u'\t' && clipboard[end] != u'\r' && clipboard[end] != u'\n')
            ++end;
        // The raw length is checked first, so only long cells pay for trimming; blanks around a
        // cell do not count.
        if (end - start > kMaxCellChars && clipboard.mid(start, end - start).trimmed().size() > kMaxCellChars)
            return true;
        start = end + 1;
    }
    return false;
}

QString CellTextCutMessage()
{
    QLocale english = QLocale::c();
    english.setNumberOptions({});  // "32,767"
    const QString most = english.toString(kMaxCellChars);
    return QStringLiteral("Some cells held more than %1 characters; only their first %1 characters were kept.")
        .arg(most);
}
