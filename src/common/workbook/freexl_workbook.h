#pragma once

#include "common/workbook/workbook_reader.h"

// Reads a legacy Excel workbook (.xls, BIFF 2 to 8) through FreeXL, which
// reads from a file on disk. A formula cell holds the result the file saved.
WorkbookOpenResult ReadFreeXlWorkbook(const QString& path, const WorkbookProgress& progress);
