#pragma once

// Opening a workbook file: the format is told from the content and handed to its reader.

#include "common/workbook/workbook_types.h"

#include <QByteArray>
#include <QString>

// Opens an xlsx, ods, xls or csv file, told apart by its content (csv by
// its name ending in .csv or .txt). Chart sheets are left out (a note says
// so); a listed worksheet that cannot be read is a problem naming it. Never throws.
WorkbookOpenResult OpenWorkbook(const QString& path, const WorkbookProgress& progress = {});

// The same for a file already in memory; xls needs a file on disk, so
// `path` is used for it (and for the csv sheet's name).
WorkbookOpenResult OpenWorkbookBytes(const QByteArray& bytes, const QString& path,
                                     const WorkbookProgress& progress = {});

// The open-file filter of the formats read here.
QString WorkbookFileFilter();
