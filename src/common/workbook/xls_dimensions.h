#pragma once

#include <QByteArray>

#include <optional>

// The cells the worksheets of a legacy Excel file (.xls) declare in their
// DIMENSIONS records, summed, read straight from the compound file: FreeXL
// allocates every declared cell when it opens a file, so a few bytes could
// otherwise ask for gigabytes. Nothing when the compound file or its
// workbook stream cannot be read.
std::optional<qint64> XlsDeclaredCells(const QByteArray& file);
