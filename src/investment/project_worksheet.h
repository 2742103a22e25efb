#pragma once

#include "common/xlsx/export_sheet.h"

#include <QString>

#include <vector>

class GridModel;

// The project-evaluation worksheet built from the definition grid fx of the
// "Worksheet &Template" page: a header of N year columns and a total, one
// row per ticked model line, and the formulas that link the lines.

// Positions in fx (rows and columns from 0, as the grid counts them).
inline constexpr int kFxLabelCol = 1;
inline constexpr int kFxCheckCol = 2;
inline constexpr int kFxValueCol = 3;
inline constexpr int kFxYearsRow = 1;        // N, the number of year columns
inline constexpr int kFxYearCaptionRow = 2;  // text of cell A2
inline constexpr int kFxTitleRow = 3;        // text of cell B1
inline constexpr int kFxTaxRateRow = 4;      // tax rate in percent ("35" or "35%")
inline constexpr int kFxLastParameterRow = 4;
inline constexpr int kFxFirstLineRow = 5;
inline constexpr int kFxTaxLineRow = 13;

// Most year columns. Far beyond any project's life, and an export of that
// size still takes only a blink (a worksheet itself would take 16,382).
inline constexpr int kProjectMaxYears = 1000;

// The label of the tax line for the rate as typed: "-Tax @" + rate.
QString TaxLineLabel(const QString& rateText);

// One model line: its fx row (which decides its formula), label and tick.
struct ProjectLine {
    int fxRow = 0;
    QString label;
    bool ticked = false;
};

// The texts of fx as the export reads them.
struct ProjectDefinition {
    QString years;
    QString yearCaption;
    QString title;
    QString taxRate;
    std::vector<ProjectLine> lines;  // fx rows from kFxFirstLineRow on, in order
};

ProjectDefinition ReadProjectDefinition(const GridModel& fx);

// The worksheet, or why none can be built (a sentence for the user).
struct ProjectWorksheet {
    ExportSheet sheet;
    QString error;
    explicit operator bool() const { return error.isEmpty(); }
};

// Builds the worksheet. N is read with the locale and rounded half to even;
// below 1 it counts as 1, above kProjectMaxYears or not a number it is an
// error, as is a tax rate that is not a number. The rate, rounded to two
// decimals of a percent, enters the tax formulas as a fraction (35 -> 0.35).
ProjectWorksheet BuildProjectWorksheet(const ProjectDefinition& definition);
