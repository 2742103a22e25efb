#pragma once

#include "common/chart/chart_model.h"

#include <QString>

class ChartView;
class QHBoxLayout;
class QWidget;

// A pair of option buttons that switch a chart between two types, captioned
// "Bar", "Line" or "Pie" and named name + "(0)" and name + "(1)"
// (optChartType(0), optChartType(1)). The first is on and the chart gets its
// type. The buttons are children of parent; the layout is for the caller.
QHBoxLayout* MakeChartTypeOptions(ChartView* chart, const QString& name, ChartType first, ChartType second,
                                  QWidget* parent);
