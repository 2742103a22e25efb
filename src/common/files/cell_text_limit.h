#pragma once

#include <QString>
#include <QStringView>

// Most characters (UTF-16 units) one cell holds, as common spreadsheets
// allow. Longer texts read from a file or pasted are cut to it, so no input
// can stall the window that shows it.
inline constexpr qsizetype kMaxCellChars = 32767;

// text cut to kMaxCellChars, without splitting a surrogate pair.
QStringView CapCellText(QStringView text);

// True when a cell of clipboard text (cells apart by tabs, rows by line
// ends; each cell trimmed, as a paste enters it) is longer than kMaxCellChars.
bool HasOverlongCell(QStringView clipboard);

// What the user is told when texts were cut to kMaxCellChars.
QString CellTextCutMessage();
