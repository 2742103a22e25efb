#pragma once

#include "common/workbook/workbook_types.h"

#include <QByteArray>

// Reads an xlsx workbook as its producers write it: part targets absolute
// ("/xl/worksheets/sheet1.xml") or relative, shared and inline strings, the
// saved results of formulas (a formula saved without one is Kind::NoResult),
// numbers shown as dates marked as such. Chart sheets are left out with a
// note; a listed worksheet whose part is missing is a problem naming it.
WorkbookOpenResult ReadXlsxWorkbook(const QByteArray& bytes, const WorkbookProgress& progress);
