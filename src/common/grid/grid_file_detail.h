// What the grid file's scanner, reader and writer share (internal to common/grid).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>
#include <vector>

namespace grid_file_detail {

inline constexpr QLatin1StringView kFormatName("quillmark-grid");
inline constexpr int kVersion = 1;

inline constexpr const char* kAlignNames[] = {"general", "left", "center", "right"};
inline constexpr const char* kCheckNames[] = {"none", "unchecked", "checked"};

// A load stops at the first problem; the text becomes part of the message.
struct Problem {
    QString text;
};

// The text (checked already) whose opening quote is at quote and which ends
// just before after, as UTF-8: the file's own bytes, or decoded (into
// storage) where the text has escapes.
QByteArrayView TextView(const char* quote, const char* after, QByteArray& storage);

// What one pass over a file found: the document without its two bulky
// members, where the cells' texts lie and the styles' entries.
struct Scanned {
    QByteArray rest;  // the document with null in place of "cells" and "styles"
    QByteArrayView styles;  // the value of "styles", empty when left out
    bool hasCells = false;
    bool cellsShaped = false;            // a list of lists of texts
    std::vector<qsizetype> rowStarts;    // each row's '[' in the file
    int textsPerRow = -1;                // -2 when the rows differ
    bool overlong = false;               // a text is longer than kMaxCellChars
};

// One strict pass over the whole document from byte `from`. Every text of
// the cells is checked here, so decoding them later cannot fail.
std::optional<Problem> Scan(const QByteArray& bytes, qsizetype from, Scanned& out);

} // namespace grid_file_detail
