#pragma once

#include <QString>
#include <QStringList>

// The pieces "Paste Transpose" enters downwards from the active cell: the
// clipboard's first line split at tabs, blanks around each piece removed,
// at most 9001 pieces. A line ends at CR or LF, so clipboards from any
// desktop paste the same. An empty clipboard (or one without text) gives none.
// A piece longer than a cell holds is cut to kMaxCellChars, and *cut (when
// given) is set.
QStringList PasteTransposePieces(const QString& clipboard, bool* cut = nullptr);
