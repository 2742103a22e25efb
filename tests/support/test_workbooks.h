#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Workbooks written by the tests themselves: xlsx through libxlsxwriter,
// csv as plain text, and byte-level damage for the readers' error paths.

struct TestCell {
    int row = 1;  // from 1
    int col = 1;  // 1 = A
    double number = 0.0;
    QString text;         // a text cell when not empty (and no formula)
    QString formula;      // "=B3*2": written with number (or text) as its saved result
};

struct TestSheet {
    QString name;
    std::vector<TestCell> cells;
};

// Writes an xlsx file; false when libxlsxwriter refused.
bool WriteTestXlsx(const QString& path, const std::vector<TestSheet>& sheets);

// Writes bytes to path; false on failure.
bool WriteTestFile(const QString& path, const QByteArray& bytes);
QByteArray ReadTestFile(const QString& path);

// A zip of the given parts (name, bytes), stored without compression.
QByteArray TestZip(const std::vector<std::pair<QByteArray, QByteArray>>& parts);

// A sheet of an xlsx written part by part, as other producers write them.
struct HandSheet {
    QString name;
    QByteArray rows;                   // the <sheetData> content: <row r="1"><c r="A1">...</c></row>
    QByteArray kind = "worksheet";     // or "chartsheet"
};

struct HandXlsx {
    std::vector<HandSheet> sheets;
    bool absoluteTargets = true;       // "/xl/worksheets/sheet1.xml", as openpyxl writes them
    QByteArray sharedStrings;          // the <si> items; no part when empty
    QByteArray styles;                 // the styleSheet content; no part when empty
    QByteArray missingPart;            // a listed part left out of the zip
};

// The xlsx zip of book.
QByteArray HandWrittenXlsx(const HandXlsx& book);

// An ods zip whose content.xml holds tables (the table:table elements).
QByteArray HandWrittenOds(const QByteArray& tables);

// A zip whose central directory declares every part as unpacking to almost 4 GB.
QByteArray WithHugeDeclaredSizes(QByteArray zip);

// n sheets "Sheet1" ... with flows in row 2 from column B (row-wise) and
// a rate fraction in A1: the shape the benchmark and large tests use.
std::vector<TestSheet> RowWiseSheets(int sheets, int flows);
