#pragma once

#include "common/workbook/workbook_types.h"

// Reads a legacy Excel workbook (.xls, BIFF 5 or 8 in a compound file) from
// its bytes through FreeXL. The workbook stream is checked first for what
// FreeXL would mishandle, then handed to FreeXL in a compound file of our own.
// A formula cell holds the result the file saved.
WorkbookOpenResult ReadFreeXlWorkbook(const QByteArray& bytes, const WorkbookProgress& progress);
