#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

// The data behind a chart: a table of rows x series, each row with a label
// (a period, a date, a case) and each series with a label ("Principal"),
// plus the title, the chart type, the number formats of the value axes and
// the legend switch. ChartView (chart_view.h) draws it.
//
//   ChartModel chart(3, 2);                      // 3 rows, 2 series
//   const ChartModel::Batch batch(chart);        // one redraw for all writes
//   chart.SetSeriesLabel(0, "Principal");
//   chart.SetRowLabel(0, "1");
//   chart.SetValue(0, 0, 1200.0);
//   chart.SetAxisFormat(ChartAxis::Primary, "#,###");
//
// Rows and series count from 0. A value may be missing (nothing): a bar is
// then left out and a line skips the point. Writes outside the table are
// ignored; reads outside it give nothing or an empty text.

enum class ChartType { Bar, Line, Pie };

// The value axis a series is measured on: the left one or the right one.
enum class ChartAxis { Primary, Secondary };

// How one series is drawn in a bar or line chart: as the chart's type says,
// or always as bars or as a line (NPV as bars and IRR as a line in one chart).
enum class SeriesDrawing { AsChart, Bar, Line };

class ChartModel {
public:
    // Largest table the model takes; larger requests are cut to these.
    static constexpr int kMaxRows = 100'000;
    static constexpr int kMaxSeries = 64;

    ChartModel() = default;
    ChartModel(int rows, int series);

    // Counts. Growing adds rows or series without values, labels or
    // settings; shrinking drops them from the end.
    int Rows() const { return rows_; }
    int SeriesCount() const { return int(series_.size()); }
    void Resize(int rows, int series);
    void SetRows(int rows) { Resize(rows, SeriesCount()); }
    void SetSeriesCount(int series) { Resize(rows_, series); }

    std::optional<double> Value(int row, int series) const;
    // A value that is not finite is stored as missing.
    void SetValue(int row, int series, std::optional<double> value);

    QString RowLabel(int row) const;
    void SetRowLabel(int row, const QString& label);
    QString SeriesLabel(int series) const;
    void SetSeriesLabel(int series, const QString& label);
    ChartAxis SeriesAxis(int series) const;
    void SetSeriesAxis(int series, ChartAxis axis);
    SeriesDrawing SeriesDraw(int series) const;
    void SetSeriesDraw(int series, SeriesDrawing drawing);

    QString Title() const { return title_; }
    void SetTitle(const QString& title);
    ChartType Type() const { return type_; }
    void SetType(ChartType type);
    bool Legend() const { return legend_; }
    void SetLegend(bool shown);

    // Number format pattern of a value axis's labels (common/format), "#,###"
    // or "###%"; empty shows up to 15 significant digits.
    QString AxisFormat(ChartAxis axis) const;
    void SetAxisFormat(ChartAxis axis, const QString& pattern);
    // True when some series is measured on the secondary axis.
    bool UsesSecondaryAxis() const;

    // The label of value on an axis. A pattern that would show nothing for
    // zero ("#,###") shows "0" there, so the axis never has a blank tick.
    QString AxisText(ChartAxis axis, double value) const;
    // A value as a reader of the data reads it: its axis format with two
    // decimals when the format shows none ("#,###" gives "243.43", "###%"
    // gives "23.38%"); empty when missing.
    QString ValueText(int row, int series) const;
    // The tick values of an axis over its series' values (0 always included):
    // at most maxTicks + 1 round values, never finer than the axis format
    // shows, so no two ticks read alike.
    std::vector<double> AxisTicks(ChartAxis axis, int maxTicks = 8) const;

    // The table as the clipboard carries it: a heading line (empty cell, then
    // the series labels), then per row its label and its values in full
    // precision; cells separated by tabs, lines by "\n", none after the last.
    // A missing value is an empty cell.
    QString DataText() const;

    // Increases with every change.
    quint64 Revision() const { return revision_; }
    // Called after every change, or once at the end of an outermost Batch.
    void SetChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // Holds back the changed handler while it lives: a refill notifies once.
    class Batch {
    public:
        explicit Batch(ChartModel& model) : model_(model) { ++model_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ChartModel& model_;
    };

private:
    struct Series {
        QString label;
        ChartAxis axis = ChartAxis::Primary;
        SeriesDrawing drawing = SeriesDrawing::AsChart;
        std::vector<double> values;  // one per row; NaN = missing
    };

    bool HasCell(int row, int series) const;
    void Changed();

    int rows_ = 0;
    std::vector<Series> series_;
    std::vector<QString> rowLabels_;
    QString title_;
    ChartType type_ = ChartType::Bar;
    bool legend_ = false;
    QString formats_[2];
    quint64 revision_ = 0;
    int batchDepth_ = 0;
    bool batchChanged_ = false;
    std::function<void()> changed_;
};

// Round tick values from low to high (low <= high): at most maxTicks steps of
// 1, 2 or 5 times a power of ten, and no step below minStep; the first tick
// is at or below low and the last at or above high.
std::vector<double> NiceTicks(double low, double high, int maxTicks, double minStep = 0.0);

// The smallest step between two values that the pattern tells apart
// (1 for "#,###", 0.01 for "#,###.00", 0.01 for "###%"); 0 for the empty pattern.
double PatternResolution(QStringView pattern);
