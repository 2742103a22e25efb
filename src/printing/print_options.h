#pragma once

#include <QString>

class SettingsStore;

// Which way the paper turns: Automatic takes landscape when the printed
// columns do not fit across a portrait page.
enum class PaperOrientation { Portrait, Landscape, Automatic };

// The choices of the print setup window that the settings store keeps
// between runs ("\frmPrintSetup" values as "True"/"False"), in their design
// state. "Column Title" is always printed and not stored.
struct PrintOptions {
    bool title = true;       // "PRINTTITLE": the bold title in the header's centre
    bool summary = true;     // "SUMMARY": the loan summary in the header's left section
    bool pageNumber = true;  // "PAGENUM": "Page n" in the footer
    bool rowNumbers = true;  // "RECNUM": the sheet's row numbers
    bool center = true;      // "CENTER": the area centred across the page
    bool gridLines = false;  // "GRIDLINE"
    bool date = false;       // "DATE": the date of printing on the header's right
    bool color = false;      // "COLOR": the case report in colour
    bool all = false;        // "ALL": the range option All
    bool specify = false;    // "SPECIFY": the range option Specify
    PaperOrientation orientation = PaperOrientation::Automatic;  // "ORIENTATION"
    bool fitWidth = true;      // "FITWIDTH": the area scaled down to fit across the page
    bool repeatLabels = true;  // "REPEATLABELS": row headings and label column on every page across
    bool operator==(const PrintOptions&) const = default;
};

// The default title of printed reports.
QString DefaultPrintTitle();

// Applies the stored states over options; a value never stored keeps the
// state options had.
void ReadPrintOptions(const SettingsStore& store, PrintOptions& options);
// Stores every state; the orientation as "Portrait", "Landscape" or "Automatic".
void WritePrintOptions(SettingsStore& store, const PrintOptions& options);

// The stored title ("PRINT_TITLE" of the settings root); when it is empty
// the default title is stored and returned.
QString ReadPrintTitle(SettingsStore& store);
void WritePrintTitle(SettingsStore& store, const QString& title);
