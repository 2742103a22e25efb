#pragma once

#include <QByteArray>

#include <optional>

// What the workbook stream of a legacy Excel file (.xls, BIFF 5 or 8) says
// about its sheets, read straight from the compound file before FreeXL sees
// it: FreeXL allocates every cell a DIMENSIONS record declares when it opens
// a file, so a few bytes could otherwise ask for gigabytes.
struct XlsOutline {
    qint64 declaredCells = 0;  // summed over the DIMENSIONS records FreeXL reads
    bool obfuscated = false;   // a FILEPASS record: the cells are encrypted
    // Every sheet the workbook lists has exactly one DIMENSIONS record, as
    // FreeXL needs to read it (otherwise it mixes up the sheets' cells), and
    // every text FreeXL reads lies within its record (otherwise it reads
    // past its buffers).
    bool sound = false;
    QByteArray workbookStream;  // the stream the above was read from
};

// Nothing when the compound file or its workbook stream cannot be read, or
// the stream does not start with a BIFF 5 or 8 BOF record.
std::optional<XlsOutline> ReadXlsOutline(const QByteArray& file);

// A compound file holding stream as its workbook stream, laid out plainly:
// what FreeXL reads instead of the file itself, so its compound file
// reading, which trusts the directory's name lengths and the allocation
// table's chains, never sees outside bytes. Empty for a stream past 457 MB.
QByteArray XlsCompoundFile(const QByteArray& stream);
