#pragma once

class ChartModel;
class QWidget;

// The model a ChartView widget draws.
using ChartModelOf = const ChartModel& (*)(const QWidget* view);

// Makes every ChartView a table to assistive technology (a heading row with
// the series labels, then a row per chart row: its label and its values),
// read from the model modelOf gives. Safe to call more than once; the first
// modelOf stays.
void InstallChartAccessibility(ChartModelOf modelOf);
