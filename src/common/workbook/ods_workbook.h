#pragma once

#include "common/workbook/workbook_types.h"

#include <QByteArray>

// Reads an OpenDocument spreadsheet: every table a sheet, cells by their
// value type (float, percentage and currency by their office:value, dates
// marked as such, strings and booleans as text), repeated rows and cells
// counted against the cell limit as if written out.
WorkbookOpenResult ReadOdsWorkbook(const QByteArray& bytes, const WorkbookProgress& progress);
