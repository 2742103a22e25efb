#pragma once

#include "inflation/inflation_table.h"

#include <QByteArray>
#include <QString>

// Inflation table files (*.inf): CSV text that any spreadsheet opens.
//
//   Year,Inf %,Index
//   1995,2.8,152.4
//   1996,3,156.9
//   2024,,313.689
//
// The heading line comes first; then one line per year, each year the one
// after the year above, with its rate in percent ("." as the decimal point)
// or nothing, and its price index or nothing. Tables without any index are
// written, and may be read, without the third column ("Year,Inf %"). Read leniently: a UTF-8 byte-order mark, CR LF line ends,
// blanks around fields, quoted fields, empty trailing fields and blank lines
// are accepted. Reading stops after kInflationMaxYears years.

// The most bytes read from a file; far more than 200 years need.
inline constexpr qint64 kInflationFileMaxBytes = 1024 * 1024;

// Outcome of reading a table: the rows, or a message saying what is wrong.
struct InflationFileResult {
    bool ok = false;
    QString message;
    InflationRows rows;
    bool cut = false;  // the file goes on after the last year read
    explicit operator bool() const { return ok; }
};

// Reads a table from the bytes of a file.
InflationFileResult ParseInflationTable(const QByteArray& bytes);

// The bytes of the file that holds rows.
QByteArray SerializeInflationTable(const InflationRows& rows);

// Reads the table file at path; the message names the file.
InflationFileResult LoadInflationFile(const QString& path);

// Saves rows to path; a failed save leaves an existing file as it was.
// Returns an empty text on success, else a message that names the file.
QString SaveInflationFile(const QString& path, const InflationRows& rows);
