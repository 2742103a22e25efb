#include "common/chart/chart_view.h"

#include "common/chart/chart_accessible.h"
#include "common/focus/focus_mark.h"
#include "common/services/desktop_services.h"

#include <QAccessible>
#include <QBarSeries>
#include <QAreaSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QGraphicsLayout>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kFocusMark = 2;  // px: the frame that shows the keyboard focus

// Series colours; the first two are the blue and red the NPV-IRR chart's
// legend promises. Hatching, dashes and markers carry the difference too.
constexpr std::array<QRgb, 6> kColors{0x1f5fa8, 0xc0392b, 0x2e8b57, 0xe08e0b, 0x7d3c98, 0x5d6d7e};
constexpr std::array<Qt::PenStyle, 5> kDashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                              Qt::DashDotDotLine};
// Lines with more points than this draw no markers: they would merge.
constexpr int kMarkerRows = 60;
// Share of a row's width its group of bars takes.
constexpr double kBarWidth = 0.7;
// Bars narrower than this many pixels are drawn as one filled outline per
// series: thousands of bar items would take a second to lay out and show
// nothing more than the outline does.
constexpr double kThinnestBar = 3.0;

// The points of series s's line. A line of many more rows than the plot
// has pixel columns keeps, per column, its first, lowest, highest and last
// point in row order: they draw the same pixels as every point would, and
// Qt Charts strokes the whole path again for every change.
QList<QPointF> LinePoints(const ChartModel& model, int s, int columns)
{
    const int rows = model.Rows();
    QList<QPointF> points;
    const auto add = [&points, &model, s](int row) {
        if (const std::optional<double> value = model.Value(row, s))
            points.append(QPointF(row, *value));
    };
    if (rows <= 4 * columns) {
        points.reserve(rows);
        for (int row = 0; row < rows; ++row)
            add(row);
        return points;
    }
    points.reserve(4 * columns);
    for (int step = 0; step < columns; ++step) {
        const int first = int(qint64(step) * rows / columns);
        const int end = int(qint64(step + 1) * rows / columns);
        int firstRow = -1;
        int lastRow = -1;
        int lowRow = -1;
        int highRow = -1;
        double low = 0.0;
        double high = 0.0;
        for (int row = first; row < end; ++row) {
            const std::optional<double> value = model.Value(row, s);
            if (!value)
                continue;
            if (firstRow < 0 || *value < low) {
                low = *value;
                lowRow = row;
            }
            if (firstRow < 0 || *value > high) {
                high = *value;
                highRow = row;
            }
            if (firstRow < 0)
                firstRow = row;
            lastRow = row;
        }
        if (firstRow < 0)
            continue;
        std::array<int, 4> kept{firstRow, lowRow, highRow, lastRow};
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i == 0 || kept[i] != kept[i - 1])
                add(kept[i]);
        }
    }
    return points;
}

QColor SeriesColor(int series)
{
    return QColor::fromRgb(kColors[size_t(series) % kColors.size()]);
}

// A fill for series (or slice) i: plain for the first, hatched in the
// series colour's darker shade for the others.
QBrush SeriesBrush(int i, const QColor& color)
{
    if (i == 0)
        return QBrush(color);
    QPixmap tile(8, 8);
    tile.fill(color);
    QPainter p(&tile);
    p.setPen(QPen(color.darker(190), 1.4));
    p.setRenderHint(QPainter::Antialiasing);
    switch ((i - 1) % 5) {
    case 0: p.drawLine(0, 8, 8, 0); p.drawLine(-4, 4, 4, -4); p.drawLine(4, 12, 12, 4); break;  // "/"
    case 1: p.drawLine(0, 0, 8, 8); p.drawLine(-4, 4, 4, 12); p.drawLine(4, -4, 12, 4); break;  // "\"
    case 2: p.drawLine(0, 4, 8, 4); p.drawLine(4, 0, 4, 8); break;                             // "+"
    case 3: p.setBrush(color.darker(190)); p.drawEllipse(QPointF(4, 4), 1.6, 1.6); break;      // dots
    default: p.drawLine(0, 2, 8, 2); p.drawLine(0, 6, 8, 6); break;                            // "="
    }
    return QBrush(tile);
}

// The point marker of line series i: circle, square, triangle, diamond, cross.
QImage SeriesMarker(int i, const QColor& color)
{
    QImage image(11, 11, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color.darker(150), 1));
    p.setBrush(color);
    const QRectF box(1.5, 1.5, 8, 8);
    switch (i % 5) {
    case 0: p.drawEllipse(box); break;
    case 1: p.drawRect(box); break;
    case 2: p.drawPolygon(QPolygonF{{5.5, 1}, {10, 10}, {1, 10}}); break;
    case 3: p.drawPolygon(QPolygonF{{5.5, 0.5}, {10.5, 5.5}, {5.5, 10.5}, {0.5, 5.5}}); break;
    default: p.setPen(QPen(color, 2.2)); p.drawLine(box.topLeft(), box.bottomRight()); p.drawLine(box.topRight(), box.bottomLeft()); break;
    }
    return image;
}

// Labels of a category axis must differ; a repeated one ("Case 2" after a
// deletion) gets invisible zero-width spaces.
QString UniqueLabel(const QString& label, QSet<QString>& seen)
{
    QString text = label;
    while (seen.contains(text))
        text += QChar(0x200b);
    seen.insert(text);
    return text;
}

// Replaces the labels of a category axis.
void ClearLabels(QCategoryAxis* axis)
{
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
}

// A value axis labelled at the model's round ticks in the model's format.
void FillValueAxis(QCategoryAxis* values, const ChartModel& model, ChartAxis axis, int maxTicks)
{
    ClearLabels(values);
    const std::vector<double> ticks = model.AxisTicks(axis, maxTicks);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
    // The start lies a hair below the first tick so that tick gets a label too.
    const double start = ticks.front() - step * 1e-6;
    values->setStartValue(start);
    QSet<QString> seen;
    for (double tick : ticks)
        values->append(UniqueLabel(model.AxisText(axis, tick), seen), tick);
    values->setRange(start, ticks.back());
}

QCategoryAxis* MakeAxis()
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

}  // namespace

ChartView::ChartView(DesktopServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    InstallChartAccessibility([](const QWidget* view) -> const ChartModel& {
        return static_cast<const ChartView*>(view)->Model();
    });
    setFocusPolicy(Qt::StrongFocus);
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    // The axes live as long as the chart: removed axes would linger on
    // screen until the event loop deleted them.
    rowAxis_ = MakeAxis();
    rowAxis_->setGridLineVisible(false);
    valueAxes_[0] = MakeAxis();
    valueAxes_[1] = MakeAxis();
    valueAxes_[1]->setGridLineVisible(false);  // its ticks need not meet the left axis's
    chart_->addAxis(rowAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxes_[0], Qt::AlignLeft);
    chart_->addAxis(valueAxes_[1], Qt::AlignRight);
    chartView_ = new QChartView(chart_, this);
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setFocusPolicy(Qt::NoFocus);
    chartView_->setContextMenuPolicy(Qt::NoContextMenu);  // right clicks come to this widget
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chartView_);
    // Drawn over the chart, so the chart (and its copied picture) keeps the whole view.
    focusMark_ = new FocusMarkOverlay(this, kFocusMark);

    ownMenu_ = new QMenu(this);
    QAction* copy = ownMenu_->addAction(QStringLiteral("&Copy"));
    copy->setObjectName(QStringLiteral("mnuChartCopy"));
    connect(copy, &QAction::triggered, this, [this] { Copy(); });
    menu_ = ownMenu_;

    model_.SetChangedHandler([this] { ScheduleRebuild(); });
}

ChartView::~ChartView()
{
    model_.SetChangedHandler(nullptr);
}

void ChartView::SetContextMenu(QMenu* menu)
{
    menu_ = menu ? menu : ownMenu_;
}

void ChartView::ScheduleRebuild()
{
    if (!dirty_) {
        // Tell a screen reader once per redraw, not once per value.
        dirty_ = true;
        QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
    }
    if (rebuildPending_ || !isVisible())
        return;  // a hidden view draws when it is shown
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            rebuildPending_ = false;
            if (dirty_ && isVisible())
                Rebuild();
        },
        Qt::QueuedConnection);
}

void ChartView::Refresh()
{
    Rebuild();
}

void ChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (dirty_)
        Rebuild();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    focusMark_->setGeometry(rect());
    // Qt Charts keeps axis labels it once shortened to fit a small view:
    // a view that changed size since it was drawn draws again.
    if (size() != builtSize_)
        ScheduleRebuild();
}

int ChartView::RowLabelStep() const
{
    const int rows = model_.Rows();
    if (rows <= 1)
        return 1;
    const QFontMetrics metrics(chart_->font());
    int widest = 0;
    // Labels of one chart are alike in width; a sample measures them.
    const int stride = std::max(1, rows / 50);
    for (int row = 0; row < rows; row += stride)
        widest = std::max(widest, metrics.horizontalAdvance(model_.RowLabel(row)));
    const int room = PlotWidth();
    const int fitting = std::max(1, room / (widest + 14));
    const int step = (rows + fitting - 1) / fitting;
    // A round step: labels 1, 50, 100, 150 rather than 1, 42, 83.
    for (int nice = 1;; nice *= 10) {
        for (int factor : {1, 2, 5}) {
            if (nice * factor >= step)
                return nice * factor;
        }
    }
}

void ChartView::Rebuild()
{
    dirty_ = false;
    builtSize_ = size();
    chart_->removeAllSeries();
    for (QAbstractAxis* axis : {rowAxis_, valueAxes_[0], valueAxes_[1]})
        axis->setVisible(false);
    chart_->setTitle(model_.Title());
    chart_->legend()->setVisible(model_.Legend());
    if (model_.Rows() > 0 && model_.SeriesCount() > 0) {
        if (model_.Type() == ChartType::Pie)
            BuildPies();
        else
            BuildBarsAndLines();
    }
    setAccessibleDescription(QStringLiteral("%1 rows, %2 series").arg(model_.Rows()).arg(model_.SeriesCount()));
}

void ChartView::BuildPies()
{
    const int rows = model_.Rows();
    for (int row = 0; row < rows; ++row) {
        auto* pie = new QPieSeries;
        pie->setName(model_.RowLabel(row));
        double total = 0.0;
        for (int s = 0; s < model_.SeriesCount(); ++s)
            total += std::max(model_.Value(row, s).value_or(0.0), 0.0);
        for (int s = 0; s < model_.SeriesCount(); ++s) {
            // A pie cannot show a negative or missing share.
            const double value = std::max(model_.Value(row, s).value_or(0.0), 0.0);
            const double share = total > 0.0 ? value / total : 0.0;
            auto* slice = pie->append(QStringLiteral("%1: %2 (%3%)")
                                          .arg(model_.SeriesLabel(s), model_.AxisText(model_.SeriesAxis(s), value))
                                          .arg(std::lround(share * 100.0)),
                                      value);
            slice->setBrush(SeriesBrush(s, SeriesColor(s)));
            slice->setPen(QPen(Qt::white, 1));
            slice->setLabelVisible(true);
        }
        // Side by side, each in its own share of the width.
        pie->setHorizontalPosition((row + 0.5) / rows);
        pie->setPieSize(std::min(0.7, 0.9 / rows));
        chart_->addSeries(pie);
    }
}

void ChartView::BuildBarsAndLines()
{
    const int rows = model_.Rows();
    labelStep_ = RowLabelStep();
    ClearLabels(rowAxis_);
    rowAxis_->setStartValue(-0.5);
    QSet<QString> seen;
    // The first row, then every labelStep_-th: 1, 50, 100 ...
    for (int row = 0; row < rows; row = (row == 0 && labelStep_ >= 5) ? labelStep_ - 1 : row + labelStep_)
        rowAxis_->append(UniqueLabel(model_.RowLabel(row), seen), row);
    rowAxis_->setRange(-0.5, rows - 0.5);
    rowAxis_->setVisible(true);
    // Qt Charts shortens a value label to "..." when the ticks stand closer
    // than a line of text: as many ticks as the height holds, 2 to 8.
    const int lineHeight = QFontMetrics(rowAxis_->labelsFont()).height();
    const int maxTicks = std::clamp((height() - 110) / (lineHeight * 2), 2, 8);
    FillValueAxis(valueAxes_[0], model_, ChartAxis::Primary, maxTicks);
    valueAxes_[0]->setVisible(true);
    if (model_.UsesSecondaryAxis()) {
        FillValueAxis(valueAxes_[1], model_, ChartAxis::Secondary, maxTicks);
        valueAxes_[1]->setVisible(true);
    }

    // Bars first, so that lines are drawn over them.
    QList<int> barSeries;
    QList<int> lines;
    for (int s = 0; s < model_.SeriesCount(); ++s) {
        const SeriesDrawing drawing = model_.SeriesDraw(s);
        const bool asBar = drawing == SeriesDrawing::Bar
                           || (drawing == SeriesDrawing::AsChart && model_.Type() == ChartType::Bar);
        (asBar ? barSeries : lines).append(s);
    }
    const int plotWidth = PlotWidth();
    const bool dense = !barSeries.isEmpty() && plotWidth * kBarWidth / (double(rows) * barSeries.size()) < kThinnestBar;
    if (dense)
        BuildBarOutlines(barSeries, plotWidth);
    else
        BuildBars(barSeries);
    for (int s : lines) {
        const int side = ValueSide(s);
        const QColor color = SeriesColor(s);
        auto* line = new QLineSeries;
        line->setName(model_.SeriesLabel(s));
        line->replace(LinePoints(model_, s, plotWidth));
        QPen pen(color, 2.2);
        pen.setStyle(kDashes[size_t(s) % kDashes.size()]);
        line->setPen(pen);
        if (rows <= kMarkerRows) {
            line->setLightMarker(SeriesMarker(s, color));
            line->setMarkerSize(9);
        }
        AddOnAxes(line, side);
        // The legend shows a piece of the line with its dashes and marker.
        for (QLegendMarker* marker : chart_->legend()->markers(line))
            marker->setShape(QLegend::MarkerShapeFromSeries);
    }
}

int ChartView::ValueSide(int s) const
{
    return model_.SeriesAxis(s) == ChartAxis::Secondary ? 1 : 0;
}

void ChartView::AddOnAxes(QAbstractSeries* series, int side)
{
    chart_->addSeries(series);
    series->attachAxis(rowAxis_);
    series->attachAxis(valueAxes_[side]);
}

void ChartView::BuildBars(const QList<int>& series)
{
    const int rows = model_.Rows();
    QBarSeries* bars[2] = {nullptr, nullptr};
    for (int s : series) {
        const int side = ValueSide(s);
        if (!bars[side]) {
            bars[side] = new QBarSeries;
            bars[side]->setBarWidth(kBarWidth);
        }
        const QColor color = SeriesColor(s);
        auto* set = new QBarSet(model_.SeriesLabel(s));
        QList<qreal> values;
        values.reserve(rows);
        for (int row = 0; row < rows; ++row)
            values.append(model_.Value(row, s).value_or(0.0));
        set->append(values);
        set->setBrush(SeriesBrush(s, color));
        set->setPen(QPen(color.darker(150), 1));
        bars[side]->append(set);
    }
    for (int side = 0; side < 2; ++side) {
        if (!bars[side])
            continue;
        AddOnAxes(bars[side], side);
    }
}

// Each series' bars as one area, at most one step per pixel column: the
// step spans the rows that column covers, from the lowest to the highest
// value among them (and zero, where bars start). Fills go first, then each
// series' top and bottom edge as a line, so that a series hidden behind
// another's fill still shows its height.
void ChartView::BuildBarOutlines(const QList<int>& series, int columns)
{
    const int rows = model_.Rows();
    const int steps = std::clamp(columns, 1, rows);
    struct Edge {
        QLineSeries* line;
        int side;
        QList<QPointF> points;
    };
    std::vector<Edge> edges;
    for (int s : series) {
        const int side = ValueSide(s);
        QList<QPointF> top;
        QList<QPointF> bottom;
        top.reserve(steps * 2);
        bottom.reserve(steps * 2);
        for (int step = 0; step < steps; ++step) {
            const int first = int(qint64(step) * rows / steps);
            const int end = int(qint64(step + 1) * rows / steps);
            double high = 0.0;
            double low = 0.0;
            for (int row = first; row < end; ++row) {
                const double value = model_.Value(row, s).value_or(0.0);
                high = std::max(high, value);
                low = std::min(low, value);
            }
            top.append({QPointF(first - 0.5, high), QPointF(end - 0.5, high)});
            bottom.append({QPointF(first - 0.5, low), QPointF(end - 0.5, low)});
        }
        // Points go in once the series sit on their axes: Qt Charts strokes a
        // line's whole path again whenever its points or axes change.
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        auto* area = new QAreaSeries(upper, lower);
        upper->setParent(area);
        lower->setParent(area);
        area->setName(model_.SeriesLabel(s));
        const QColor color = SeriesColor(s);
        area->setBrush(SeriesBrush(s, color));
        area->setPen(Qt::NoPen);
        AddOnAxes(area, side);
        upper->replace(top);
        lower->replace(bottom);
        // A solid edge: the fill's hatching tells the series apart, and a
        // dashed stroke of a thousand steps costs more than the rest of the chart.
        const bool belowZero = std::any_of(bottom.cbegin(), bottom.cend(), [](const QPointF& p) { return p.y() < 0.0; });
        for (const QList<QPointF>* edge : {&top, &bottom}) {
            if (edge == &bottom && !belowZero)
                continue;
            auto* line = new QLineSeries;
            line->setPen(QPen(color.darker(150), 1.2));
            edges.push_back({line, side, *edge});
        }
    }
    for (const Edge& edge : edges) {
        AddOnAxes(edge.line, edge.side);
        for (QLegendMarker* marker : chart_->legend()->markers(edge.line))
            marker->setVisible(false);
        edge.line->replace(edge.points);
    }
}

QImage ChartView::Picture()
{
    if (dirty_)
        Rebuild();
    // The chart lays out its title, axes and legend in posted events.
    if (chart_->layout())
        chart_->layout()->activate();
    return chartView_->grab().toImage();
}

void ChartView::Copy()
{
    services_.SetClipboardImage(Picture(), model_.DataText());
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    emit RightClicked();
    if (menu_ && !menu_->isEmpty())
        menu_->exec(event->globalPos());
    event->accept();
}

void ChartView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
