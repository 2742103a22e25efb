#pragma once

#include "common/grid/grid_model.h"

#include <QByteArray>
#include <QString>

// Grid files (*.twg): UTF-8 JSON holding the whole grid.
//
//   {
//     "format": "quillmark-grid", "version": 1,
//     "decimalPoint": ".", "groupSeparator": ",",
//     "rows": R, "cols": C, "fixedRows": 1, "fixedCols": 0,
//     "columnWidths": [C widths in device-independent pixels],
//     "hiddenRows": [row numbers],
//     "cells": [R arrays of C texts],
//     "styles": [{"row": r, "col": c, "rows": 1, "cols": 1,
//                 "background": "#rrggbb", "foreground": "#rrggbb",
//                 "bold": true, "align": "center", "check": "checked"}, ...]
//   }
//
// A style entry gives a block of cells (rows x cols from row r, column c;
// 1 x 1 when left out) the same style; only properties that differ from the
// default are written. A cell is styled by at most one entry.
// "decimalPoint" and "groupSeparator" are the marks of the locale the file
// was written in; a file read in a locale with other marks shows its figures
// with this locale's (RemarkFigure). "fixedRows", "fixedCols",
// "columnWidths", "hiddenRows", "styles" and the two marks may be left out;
// unknown keys are ignored.

// Largest file the loader reads, in bytes (64 MiB).
inline constexpr qint64 kGridFileMaxBytes = 64 * 1024 * 1024;
// Most cells (rows x columns) a file may hold: a full summary report of
// 256 cases of 9,001 flows fits.
inline constexpr qint64 kGridFileMaxCells = 4'000'000;

// Outcome of a load or save: ok, or a message that says what went wrong.
struct GridFileResult {
    bool ok = false;
    QString message;
    // Loaded, but texts longer than kMaxCellChars were cut to it
    // (common/files/cell_text_limit.h): the caller tells the user
    // (CellTextCutMessage) and must not save over the file unasked.
    bool cut = false;
    explicit operator bool() const { return ok; }
};

// Reads a grid from the bytes of a file. On any failure grid is left as it was.
// A cell's text longer than kMaxCellChars is cut to it (result.cut).
// The whole file is checked first; the cells' texts are then decoded row by
// row as the rows are first read, from a copy of the bytes the grid keeps
// until every row has been read.
GridFileResult ParseGrid(const QByteArray& bytes, GridModel& grid);

// The bytes of the file that holds grid (UTF-8 JSON, one line per grid row).
QByteArray SerializeGrid(const GridModel& grid);

// Loads the file at path into grid as ParseGrid does; on any failure grid is
// left as it was. Only a regular file is read (OpenRegularFile).
GridFileResult LoadGridFile(const QString& path, GridModel& grid);

// Saves grid to path atomically: a failed save leaves an existing file as it was.
GridFileResult SaveGridFile(const QString& path, const GridModel& grid);
