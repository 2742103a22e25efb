#pragma once

#include "common/workbook/workbook_types.h"

#include <QByteArray>

// Reads a csv file as one sheet named sheetName. The separator is told from
// the first line, as spreadsheet programs do: ";" where it has more of them
// than of "," (such files write the decimal comma: "-1234,5"), tab likewise,
// "," otherwise. Fields may be quoted ("" inside is a quote, line ends
// allowed); a field that is a plain number is a number, any other text is
// text. A quoted field left open is a damaged file.
WorkbookOpenResult ReadCsvWorkbook(const QByteArray& bytes, const QString& sheetName, const WorkbookProgress& progress);
