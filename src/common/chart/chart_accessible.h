#pragma once

// Makes every ChartView a table to assistive technology (a heading row with
// the series labels, then a row per chart row: its label and its values).
// Safe to call more than once.
void InstallChartAccessibility();
