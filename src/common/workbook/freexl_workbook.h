#pragma once

#include "common/workbook/workbook_reader.h"

// Reads a legacy Excel workbook (.xls, BIFF 2 to 8) through FreeXL, which
// reads from the file on disk at path; bytes are that file's contents, whose
// declared sheet sizes are checked first. A formula cell holds the result
// the file saved.
WorkbookOpenResult ReadFreeXlWorkbook(const QByteArray& bytes, const QString& path,
                                      const WorkbookProgress& progress);
