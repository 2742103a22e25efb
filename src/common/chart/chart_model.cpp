/*
 * Holds a chart's table as one vector of doubles per series, with NaN for a missing value, and
 * keeps the row labels, axis format patterns and chart settings beside it. Each setter that
 * accepts its input ends in Changed, which bumps the revision and then either calls the changed
 * handler at once or, inside a Batch, sets a flag that the outermost Batch's destructor turns into
 * one call. Text and tick output comes from the axis patterns: ForEachCode walks a pattern's
 * unquoted codes, and the helpers rewrite or measure the pattern before FormatNumber or NiceTicks
 * use it.
 */
#include "common/chart/chart_model.h"

#include "common/format/number_format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN marks a missing cell so the table stays plain doubles; every reader tests it with isnan and
// reports nothing.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

int AxisIndex(ChartAxis axis)
{
    return axis == ChartAxis::Secondary ? 1 : 0;
}

// Calls f(index, character) for the characters of the pattern's first
// section that are not quoted or escaped literals.
template <typename F> void ForEachCode(QStringView pattern, F f)
{
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            // The escaped character is skipped as well, so an escaped quote or semicolon neither
            // toggles quoting nor ends the scan.
            ++i;
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        // An unquoted semicolon ends the first section, so the later sections of the pattern are
        // never visited.
        if (c == u';')
            return;
        f(i, c);
    }
}

// The pattern with its last integer "#" turned into "0" when its integer
// part has no "0": "#,###" -> "#,##0", "###%" -> "##0%".
QString WithLeadingZero(const QString& pattern)
{
    qsizetype lastHash = -1;
    bool hasZero = false;
    bool afterPoint = false;
    ForEachCode(pattern, [&](qsizetype i, QChar c) {
        if (c == u'.')
            afterPoint = true;
        else if (!afterPoint && c == u'0')
            hasZero = true;
        else if (!afterPoint && c == u'#')
            lastHash = i;
    });
    // The pattern is kept when its integer part already shows a zero or has no "#" at all; "#.##"
    // has no zero and becomes "0.##", while "0.00" and the empty pattern come back unchanged.
    if (hasZero || lastHash < 0)
        return pattern;
    QString fixed = pattern;
    fixed[lastHash] = u'0';
    return fixed;
}

// The pattern with ".00" after its last digit placeholder ("##0%" -> "##0.00%").
QString WithTwoDecimals(const QString& pattern)
{
    qsizetype lastDigit = -1;
    ForEachCode(pattern, [&](qsizetype i, QChar c) {
        if (c == u'0' || c == u'#')
            lastDigit = i;
    });
    QString fixed = pattern;
    // With no digit placeholder, lastDigit stays -1 and ".00" goes at the very start of the
    // pattern.
    fixed.insert(lastDigit + 1, QStringLiteral(".00"));
    return fixed;
}

}  // namespace

ChartModel::ChartModel(int rows, int series)
{
    Resize(rows, series);
    // Resize ran through Changed and bumped the revision, so it is set back and a new model starts
    // at 0; no handler is set yet, so nothing was notified.
    revision_ = 0;
}

ChartModel::Batch::~Batch()
{
    // Nested batches only count down; the outermost one calls the handler, and only when a write
    // happened inside. The flag is cleared first so the next batch starts clean.
    if (--model_.batchDepth_ == 0 && model_.batchChanged_) {
        model_.batchChanged_ = false;
        if (model_.changed_)
            model_.changed_();
    }
}

void ChartModel::Changed()
{
    // The revision grows on every write, even inside a batch, although the handler then runs only
    // once.
    ++revision_;
    if (batchDepth_ > 0)
        batchChanged_ = true;
    else if (changed_)
        changed_();
}

bool ChartModel::HasCell(int row, int series) const
{
    return row >= 0 && row < rows_ && series >= 0 && series < SeriesCount();
}

void ChartModel::Resize(int rows, int series)
{
    // Negative counts give an empty table, and larger requests stop at kMaxRows and kMaxSeries.
    rows = std::clamp(rows, 0, kMaxRows);
    series = std::clamp(series, 0, kMaxSeries);
    // An unchanged size returns before Changed, so neither the revision nor the handler moves.
    if (rows == rows_ && series == SeriesCount())
        return;
    series_.resize(size_t(series));
    // Each series, new or kept, is padded with kMissing up to the row count; new series start with
    // an empty label and default axis and drawing.
    for (Series& s : series_)
        s.values.resize(size_t(rows), kMissing);
    rowLabels_.resize(size_t(rows));
    rows_ = rows;
    Changed();
}

std::optional<double> ChartModel::Value(int row, int series) const
{
    if (!HasCell(row, series))
        return std::nullopt;
    const double value = series_[size_t(series)].values[size_t(row)];
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

void ChartModel::SetValue(int row, int series, std::optional<double> value)
{
    if (!HasCell(row, series))
        return;
    // NaN and both infinities are stored as kMissing, so SetValue(0, 0, inf) reads back as
    // nothing; Changed runs even when the value is the same.
    series_[size_t(series)].values[size_t(row)] = value && std::isfinite(*value) ? *value : kMissing;
    Changed();
}

QString ChartModel::RowLabel(int row) const
{
    return row >= 0 && row < rows_ ? rowLabels_[size_t(row)] : QString();
}

void ChartModel::SetRowLabel(int row, const QString& label)
{
    // An out-of-range index returns without calling Changed, as in every setter here.
    if (row < 0 || row >= rows_)
        return;
    rowLabels_[size_t(row)] = label;
    Changed();
}

QString ChartModel::SeriesLabel(int series) const
{
    return series >= 0 && series < SeriesCount() ? series_[size_t(series)].label : QString();
}

void ChartModel::SetSeriesLabel(int series, const QString& label)
{
    if (series < 0 || series >= SeriesCount())
        return;
    series_[size_t(series)].label = label;
    Changed();
}

ChartAxis ChartModel::SeriesAxis(int series) const
{
    return series >= 0 && series < SeriesCount() ? series_[size_t(series)].axis : ChartAxis::Primary;
}

void ChartModel::SetSeriesAxis(int series, ChartAxis axis)
{
    if (series < 0 || series >= SeriesCount())
        return;
    series_[size_t(series)].axis = axis;
    Changed();
}

SeriesDrawing ChartModel::SeriesDraw(int series) const
{
    return series >= 0 && series < SeriesCount() ? series_[size_t(series)].drawing : SeriesDrawing::AsChart;
}

void ChartModel::SetSeriesDraw(int series, SeriesDrawing drawing)
{
    if (series < 0 || series >= SeriesCount())
        return;
    series_[size_t(series)].drawing = drawing;
    Changed();
}

void ChartModel::SetTitle(const QString& title)
{
    title_ = title;
    Changed();
}

void ChartModel::SetType(ChartType type)
{
    type_ = type;
    Changed();
}

void ChartModel::SetLegend(bool shown)
{
    legend_ = shown;
    Changed();
}

QString ChartModel::AxisFormat(ChartAxis axis) const
{
    // AxisIndex puts the primary pattern in formats_[0] and the secondary one in formats_[1].
    return formats_[AxisIndex(axis)];
}

void ChartModel::SetAxisFormat(ChartAxis axis, const QString& pattern)
{
    formats_[AxisIndex(axis)] = pattern;
    Changed();
}

bool ChartModel::UsesSecondaryAxis() const
{
    return std::any_of(series_.begin(), series_.end(), [](const Series& s) { return s.axis == ChartAxis::Secondary; });
}

QString ChartModel::AxisText(ChartAxis axis, double value) const
{
    // For "#,###" and 0 the pattern becomes "#,##0" and the label reads "0".
    return FormatNumber(value, WithLeadingZero(AxisFormat(axis)));
}

QString ChartModel::ValueText(int row, int series) const
{
    const std::optional<double> value = Value(row, series);
    if (!value)
        return QString();
    // "#,###" becomes "#,##0", which has no point and is widened to "#,##0.00"; "###%" goes "##0%"
    // and then "##0.00%". An empty pattern, or one that has its own point, is used as it is.
    const QString pattern = WithLeadingZero(AxisFormat(SeriesAxis(series)));
    bool hasPoint = false;
    ForEachCode(pattern, [&](qsizetype, QChar c) { hasPoint = hasPoint || c == u'.'; });
    if (pattern.isEmpty() || hasPoint)
        return FormatNumber(*value, pattern);
    return FormatNumber(*value, WithTwoDecimals(pattern));
}

std::vector<double> ChartModel::AxisTicks(ChartAxis axis, int maxTicks) const
{
    // The range starts at 0..0, so it always spans zero: values 5 to 20 on this axis give 0..20.
    double low = 0.0;
    double high = 0.0;
    for (const Series& s : series_) {
        if (s.axis != axis)
            continue;
        for (double v : s.values) {
            if (std::isnan(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    return NiceTicks(low, high, maxTicks, PatternResolution(AxisFormat(axis)));
}

QString ChartModel::DataText() const
{
    QString text;
    // Each label is preceded by a tab, so the heading line begins with an empty cell.
    for (const Series& s : series_)
        text += u'\t' + s.label;
    for (int row = 0; row < rows_; ++row) {
        text += u'\n';
        text += rowLabels_[size_t(row)];
        for (const Series& s : series_) {
            text += u'\t';
            const double v = s.values[size_t(row)];
            // A missing value adds nothing, but its tab has already been written, so the columns
            // stay aligned.
            if (!std::isnan(v))
                text += FormatNumber(v, u"");
        }
    }
    return text;
}

std::vector<double> NiceTicks(double low, double high, int maxTicks, double minStep)
{
    maxTicks = std::max(maxTicks, 1);
    // A non-finite or reversed range falls back to 0..0 and then takes the flat-range padding
    // below.
    if (!std::isfinite(low) || !std::isfinite(high) || high < low)
        low = high = 0.0;
    if (high == low) {
        // A flat range: one step of padding (0 itself runs to 1).
        const double pad = low == 0.0 ? 1.0 : std::abs(low) * 0.1;
        if (low != 0.0)
            low -= pad;
        high += pad;
    }
    // For 0..20 and maxTicks 8: raw 2.5, magnitude 1, and 1 and 2 fall short while 5 fits, so the
    // step is 5 and the ticks are 0, 5, 10, 15, 20.
    const double raw = (high - low) / maxTicks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10.0;
    for (double nice : {1.0, 2.0, 5.0}) {
        // The tolerance lets a raw value that equals a nice step, give or take rounding, pick that
        // step and not the next larger one.
        if (nice * magnitude >= raw * (1.0 - 1e-12)) {
            step = nice * magnitude;
            break;
        }
    }
    // For "#,###" the minimum step is 1, so a range of 0..2 at 8 ticks takes step 1 where 0.5
    // would have been chosen.
    if (minStep > 0.0 && step < minStep)
        step = minStep;
    // Whole multiples of the step, so the labels carry no rounding noise.
    const double first = std::floor(low / step + 1e-9);
    const double last = std::ceil(high / step - 1e-9);
    std::vector<double> ticks;
    // The size check stops the loop at 1001 ticks, however small the step is against the range.
    for (double k = first; k <= last && ticks.size() <= 1000; k += 1.0) {
        const double tick = k * step;
        // A product within a billionth of a step from zero is written as exactly 0, so no "-0" or
        // rounding residue reaches a label.
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

double PatternResolution(QStringView pattern)
{
    int fractionDigits = 0;
    int percents = 0;
    bool afterPoint = false;
    bool anyDigit = false;
    ForEachCode(pattern, [&](qsizetype, QChar c) {
        if (c == u'.')
            afterPoint = true;
        else if (c == u'%')
            ++percents;
        else if (c == u'0' || c == u'#') {
            anyDigit = true;
            if (afterPoint)
                ++fractionDigits;
        }
    });
    // Without a "0" or "#" the pattern sets no minimum, and NiceTicks ignores a step of 0.
    if (!anyDigit)
        return 0.0;
    // Each "%" counts as two extra decimals because it scales by 100: "###%" gives 10^-2 = 0.01
    // and "#,###.00" gives 0.01 as well.
    return std::pow(10.0, -(fractionDigits + 2 * percents));
}
