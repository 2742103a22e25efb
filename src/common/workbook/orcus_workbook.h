#pragma once

#include "common/workbook/workbook_format.h"
#include "common/workbook/workbook_reader.h"

#include <QByteArray>

// Reads an xlsx, ods or csv file through liborcus into its spreadsheet
// model. Only cell values are kept: a formula cell holds the result the
// file saved with it, so nothing is recalculated. csvSheetName names the
// single sheet of a csv file.
WorkbookOpenResult ReadOrcusWorkbook(const QByteArray& bytes, WorkbookFormat format, const QString& csvSheetName,
                                     const WorkbookProgress& progress);
