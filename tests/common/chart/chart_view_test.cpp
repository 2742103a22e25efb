/*
 * Drives ChartView, a widget that draws its ChartModel with Qt Charts, and inspects the QChart
 * series and axes it builds. The fixture shows a 480 by 360 view wired to fake desktop services
 * that record what is put on the clipboard. Tests fill the model, usually inside a Batch, then run
 * pending events so the view redraws. They check bar, line, area and pie series, axis labels, the
 * thinning of long data to the view's width, the copy action and its key, and the table a screen
 * reader is given.
 */
#include "common/chart/chart_view.h"

#include "support/fake_desktop_services.h"

#include <QAccessible>
#include <QApplication>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // services is declared before view, so it is built first and destroyed last; the view is
        // handed it at construction.
        view = std::make_unique<ChartView>(services);
        // The thinning tests measure their point counts against this 480-pixel width through
        // view->width().
        view->resize(480, 360);
        view->show();
    }
    void TearDown() override
    {
        view.reset();
        QLocale::setDefault(QLocale::c());
    }

    // NPV as bars on the left axis, IRR as a line on the right one.
    void FillNpvIrr()
    {
        ChartModel& chart = view->Model();
        // The batch makes the whole fill a single change, so the view redraws once rather than
        // after every setter.
        const ChartModel::Batch batch(chart);
        chart.Resize(3, 2);
        chart.SetTitle(QStringLiteral("NPV-IRR"));
        chart.SetSeriesLabel(0, QStringLiteral("IRR"));
        chart.SetSeriesLabel(1, QStringLiteral("NPV"));
        chart.SetSeriesAxis(0, ChartAxis::Secondary);
        chart.SetSeriesDraw(0, SeriesDrawing::Line);
        chart.SetSeriesDraw(1, SeriesDrawing::Bar);
        chart.SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###"));
        chart.SetAxisFormat(ChartAxis::Secondary, QStringLiteral("###%"));
        // IRR is stored as fractions and shown through "###%". The third NPV is negative, so one
        // bar goes below zero.
        const double irr[] = {0.2338, 0.125, 0.05};
        const double npv[] = {243.43, 1500, -21.04};
        for (int row = 0; row < 3; ++row) {
            chart.SetRowLabel(row, QStringLiteral("Case %1").arg(row + 1));
            chart.SetValue(row, 0, irr[row]);
            chart.SetValue(row, 1, npv[row]);
        }
    }

    // Events of the current turn run: the view draws what changed.
    static void Settle() { QApplication::processEvents(); }

    // Collects the chart's series of type T in the chart's own order. qobject_cast gives null for
    // other kinds, which are skipped.
    template <typename T> QList<T*> SeriesOf() const
    {
        QList<T*> found;
        for (QAbstractSeries* series : view->Chart()->series()) {
            if (auto* s = qobject_cast<T*>(series))
                found.append(s);
        }
        return found;
    }
    QCategoryAxis* Axis(Qt::Alignment side) const
    {
        // The bottom side is searched among horizontal axes, left and right among vertical ones.
        // The result is null when no axis is on that side, or when the axis there is not a
        // QCategoryAxis.
        const QList<QAbstractAxis*> axes = view->Chart()->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
        for (QAbstractAxis* axis : axes) {
            if (axis->alignment() == side)
                return qobject_cast<QCategoryAxis*>(axis);
        }
        return nullptr;
    }

    FakeDesktopServices services;
    std::unique_ptr<ChartView> view;
};

TEST_F(ChartViewTest, DrawsBarsAndLinesOnTheirOwnAxesWithFormattedLabels)
{
    FillNpvIrr();
    Settle();
    EXPECT_EQ(view->Chart()->title(), QStringLiteral("NPV-IRR"));

    const QList<QBarSeries*> bars = SeriesOf<QBarSeries>();
    ASSERT_EQ(bars.size(), 1);
    // All bar-drawn series share one QBarSeries as bar sets; here only NPV is a bar, so there is
    // one set. Index 2 is the third row.
    ASSERT_EQ(bars[0]->count(), 1);
    EXPECT_EQ(bars[0]->barSets()[0]->label(), QStringLiteral("NPV"));
    EXPECT_EQ(bars[0]->barSets()[0]->at(2), -21.04);
    const QList<QLineSeries*> lines = SeriesOf<QLineSeries>();
    ASSERT_EQ(lines.size(), 1);
    // The IRR line has one point per row.
    EXPECT_EQ(lines[0]->points().size(), 3);

    QCategoryAxis* left = Axis(Qt::AlignLeft);
    QCategoryAxis* right = Axis(Qt::AlignRight);
    QCategoryAxis* bottom = Axis(Qt::AlignBottom);
    ASSERT_TRUE(left && right && bottom);
    // The axis labels are the model's ticks formatted with the axis pattern: "1,600" is the top of
    // the NPV range and "25%" the top of the IRR range.
    EXPECT_TRUE(left->categoriesLabels().contains(QStringLiteral("1,600")));
    EXPECT_TRUE(left->categoriesLabels().contains(QStringLiteral("0")));
    EXPECT_TRUE(right->categoriesLabels().contains(QStringLiteral("25%")));
    // The bottom axis shows the row labels in row order.
    EXPECT_EQ(bottom->categoriesLabels(), (QStringList{"Case 1", "Case 2", "Case 3"}));
    EXPECT_TRUE(lines[0]->attachedAxes().contains(right));
    EXPECT_TRUE(bars[0]->attachedAxes().contains(left));
}

TEST_F(ChartViewTest, BarsTooThinToSeeBecomeOneOutlinePerSeriesKeepingEveryPeak)
{
    // 6,000 payments in a 480-pixel view: a bar item each would take a
    // second to show; an outline per series keeps every bar's height.
    constexpr int rows = 6000;
    {
        ChartModel& chart = view->Model();
        const ChartModel::Batch batch(chart);
        chart.Resize(rows, 2);
        chart.SetLegend(true);
        chart.SetSeriesLabel(0, QStringLiteral("Principal"));
        chart.SetSeriesLabel(1, QStringLiteral("Interest"));
        for (int row = 0; row < rows; ++row) {
            chart.SetRowLabel(row, QString::number(row + 1));
            chart.SetValue(row, 0, 100.0 + row * 0.01);
            chart.SetValue(row, 1, 900.0 - row * 0.01);
        }
        chart.SetValue(4321, 0, 5000.0);  // one payment's spike
        chart.SetValue(17, 1, -250.0);    // and one below zero
    }
    Settle();
    // Once bars are too thin to see, no bar series is built at all.
    EXPECT_TRUE(SeriesOf<QBarSeries>().isEmpty());
    const QList<QAreaSeries*> areas = SeriesOf<QAreaSeries>();
    // One area series per model series, in series order.
    ASSERT_EQ(areas.size(), 2);
    // Finds the highest or lowest y. It starts from the first point; value(0) gives a default
    // point on an empty list.
    auto extreme = [](const QList<QPointF>& points, bool highest) {
        double found = points.value(0).y();
        for (const QPointF& p : points)
            found = highest ? std::max(found, p.y()) : std::min(found, p.y());
        return found;
    };
    const struct {
        const char* label;
        double top;
        double bottom;
    } cases[] = {{"Principal", 5000.0, 0.0}, {"Interest", 900.0, -250.0}};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(cases[s].label);
        EXPECT_EQ(areas[s]->name(), QString::fromLatin1(cases[s].label));
        const QList<QPointF> top = areas[s]->upperSeries()->points();
        // At most two upper points per pixel column.
        EXPECT_LE(top.size(), 2 * view->width());
        // The 5000 spike at row 4321 must survive, so each column keeps its extremes rather than a
        // sample. Principal's lower edge is 0 because bars rise from zero; Interest's reaches the
        // -250 at row 17.
        EXPECT_DOUBLE_EQ(extreme(top, true), cases[s].top);
        EXPECT_DOUBLE_EQ(extreme(areas[s]->lowerSeries()->points(), false), cases[s].bottom);
        // The outline spans every row.
        EXPECT_DOUBLE_EQ(top.front().x(), -0.5);
        // Bar i spans i-0.5 to i+0.5, so the outline runs from -0.5 to rows-0.5.
        EXPECT_DOUBLE_EQ(top.back().x(), rows - 0.5);
    }
    // The legend names the two series once each (it lays itself out when drawn).
    view->Picture();
    QStringList legend;
    // Hidden markers are skipped, so the check covers only what the legend shows.
    for (QLegendMarker* marker : view->Chart()->legend()->markers()) {
        if (marker->isVisible())
            legend.append(marker->label());
    }
    EXPECT_EQ(legend, (QStringList{"Principal", "Interest"}));
}

TEST_F(ChartViewTest, SeriesDifferInPatternNotOnlyInColour)
{
    ChartModel& chart = view->Model();
    chart.Resize(4, 3);
    for (int s = 0; s < 3; ++s)
        for (int row = 0; row < 4; ++row)
            chart.SetValue(row, s, row * (s + 1));
    Settle();
    const QList<QBarSet*> sets = SeriesOf<QBarSeries>().value(0)->barSets();
    ASSERT_EQ(sets.size(), 3);
    // The first bar set is solid, the others use textures that differ from each other, so the
    // series can be told apart without colour.
    EXPECT_EQ(sets[0]->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(sets[1]->brush().style(), Qt::TexturePattern);
    EXPECT_NE(sets[1]->brush().texture().toImage(), sets[2]->brush().texture().toImage());

    chart.SetType(ChartType::Line);
    Settle();
    const QList<QLineSeries*> lines = SeriesOf<QLineSeries>();
    ASSERT_EQ(lines.size(), 3);
    // Each pair of neighbouring lines differs in pen style, and the first two also differ in point
    // marker.
    EXPECT_NE(lines[0]->pen().style(), lines[1]->pen().style());
    EXPECT_NE(lines[1]->pen().style(), lines[2]->pen().style());
    EXPECT_NE(lines[0]->lightMarker(), lines[1]->lightMarker());
}

TEST_F(ChartViewTest, LinesSkipMissingValuesAndLongAxesThinTheirLabels)
{
    ChartModel& chart = view->Model();
    {
        const ChartModel::Batch batch(chart);
        chart.SetType(ChartType::Line);
        chart.Resize(361, 1);
        for (int row = 0; row < 361; ++row) {
            chart.SetRowLabel(row, QString::number(row + 1));
            // Row 100 gets no value.
            if (row != 100)
                chart.SetValue(row, 0, row * 10.0);
        }
    }
    Settle();
    ASSERT_EQ(SeriesOf<QLineSeries>().size(), 1);
    // 361 rows less the missing one give 360 points: the line skips the gap instead of dropping to
    // zero.
    EXPECT_EQ(SeriesOf<QLineSeries>()[0]->points().size(), 360);
    const QStringList labels = Axis(Qt::AlignBottom)->categoriesLabels();
    // Labels are thinned to between 4 and 39. The first row's label is kept and the next is a
    // multiple of 10.
    EXPECT_LT(labels.size(), 40) << "361 labels cannot fit 480 pixels";
    EXPECT_GT(labels.size(), 3);
    EXPECT_EQ(labels.first(), QStringLiteral("1"));
    EXPECT_EQ(labels[1].toInt() % 10, 0) << "then round period numbers";
}

TEST_F(ChartViewTest, LongLinesKeepTheirEndsAndExtremesWithinTheWidth)
{
    constexpr int kRows = 6000;
    // Row 4321 is a peak of 1e6 and row 1234 a trough of -1e6. Other rows give (row*37 mod 101) -
    // 50, which lies in -50..50.
    const auto valueAt = [](int row) { return row == 4321 ? 1e6 : row == 1234 ? -1e6 : (row * 37 % 101) - 50.0; };
    ChartModel& chart = view->Model();
    {
        const ChartModel::Batch batch(chart);
        chart.SetType(ChartType::Line);
        chart.Resize(kRows, 1);
        for (int row = 0; row < kRows; ++row) {
            if (row < 2000 || row > 2100)  // a gap the line passes over
                chart.SetValue(row, 0, valueAt(row));
        }
    }
    Settle();
    ASSERT_EQ(SeriesOf<QLineSeries>().size(), 1);
    const QList<QPointF> points = SeriesOf<QLineSeries>()[0]->points();
    // At most four points per pixel column of the 480-pixel view.
    EXPECT_LE(points.size(), 4 * view->width());
    for (qsizetype i = 0; i < points.size(); ++i) {
        // x is a row index, so the int conversion is exact.
        const int row = int(points[i].x());
        // Each kept point carries its row's own value, so points are picked from the data, never
        // averaged.
        EXPECT_EQ(points[i].y(), valueAt(row)) << "row " << row;
        EXPECT_FALSE(row >= 2000 && row <= 2100) << "row " << row << " has no value";
        if (i > 0) {
            EXPECT_GT(points[i].x(), points[i - 1].x());
        }
    }
    // The first and last rows are kept so the line spans the whole range.
    EXPECT_EQ(points.first().x(), 0);
    EXPECT_EQ(points.last().x(), kRows - 1);
    EXPECT_TRUE(points.contains(QPointF(4321, 1e6)));
    EXPECT_TRUE(points.contains(QPointF(1234, -1e6)));
}

TEST_F(ChartViewTest, PieHasASlicePerSeriesWithItsShare)
{
    ChartModel& chart = view->Model();
    chart.SetType(ChartType::Pie);
    // A pie uses one row, with each series as a slice.
    chart.Resize(1, 2);
    chart.SetAxisFormat(ChartAxis::Primary, QStringLiteral("#,###"));
    chart.SetSeriesLabel(0, QStringLiteral("Principal"));
    chart.SetSeriesLabel(1, QStringLiteral("Interest"));
    chart.SetValue(0, 0, 200000);
    chart.SetValue(0, 1, 303434.45);
    Settle();
    const QList<QPieSeries*> pies = SeriesOf<QPieSeries>();
    ASSERT_EQ(pies.size(), 1);
    ASSERT_EQ(pies[0]->count(), 2);
    // Labels read "label: value (share)", with the value in the primary format. The shares are
    // 200000 / 503434.45 ≈ 0.397, shown as 40%, and ≈ 0.603, shown as 60%; 303434.45 under "#,###"
    // rounds to "303,434".
    EXPECT_EQ(pies[0]->slices()[0]->label(), QStringLiteral("Principal: 200,000 (40%)"));
    EXPECT_EQ(pies[0]->slices()[1]->label(), QStringLiteral("Interest: 303,434 (60%)"));
    // A pie shows no axes.
    for (QAbstractAxis* axis : view->Chart()->axes())
        EXPECT_FALSE(axis->isVisible());
}

TEST_F(ChartViewTest, HiddenViewDrawsOnlyWhenShown)
{
    view->hide();
    FillNpvIrr();
    Settle();
    // While hidden, model changes build no series even after events run.
    EXPECT_TRUE(view->Chart()->series().isEmpty());
    view->show();
    // Showing the view draws at once, with no further Settle.
    EXPECT_EQ(view->Chart()->series().size(), 2);
}

TEST_F(ChartViewTest, CopyPutsPictureAndDataOnTheClipboard)
{
    FillNpvIrr();
    // The spy shows the keyboard copy goes straight to copying, not through the right-click
    // signal.
    QSignalSpy rightClicks(view.get(), &ChartView::RightClicked);
    // The own menu: one "&Copy" item.
    auto* copy = view->findChild<QAction*>(QStringLiteral("mnuChartCopy"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("&Copy"));
    copy->trigger();
    EXPECT_FALSE(services.clipboardImage.isNull());
    // The picture is the size of the whole view.
    EXPECT_EQ(services.clipboardImage.size(), view->size());
    // The clipboard text has the DataText layout with raw values: 0.2338, not "23.38%".
    EXPECT_TRUE(services.clipboard.startsWith(QStringLiteral("\tIRR\tNPV\nCase 1\t0.2338\t243.43")));

    // Clearing first proves the Ctrl+C below copied anew.
    services.clipboard.clear();
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(services.clipboard.isEmpty());
    EXPECT_EQ(rightClicks.count(), 0);
}

TEST_F(ChartViewTest, ScreenReaderReadsTheDataAsATable)
{
    FillNpvIrr();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("NPV-IRR"));
    QAccessibleTableInterface* table = iface->tableInterface();
    ASSERT_NE(table, nullptr);
    // Row 0 holds the series headers and column 0 the row labels, so 3 rows and 2 series give 4 by
    // 3.
    EXPECT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->columnCount(), 3);
    const auto cell = [&](int row, int col) { return table->cellAt(row, col)->text(QAccessible::Name); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("IRR"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Case 1"));
    // Cells read through ValueText, so IRR shows "23.38%" and NPV shows "-21.04" under "#,###".
    EXPECT_EQ(cell(1, 1), QStringLiteral("23.38%"));
    EXPECT_EQ(cell(3, 2), QStringLiteral("-21.04"));
    QAccessibleTableCellInterface* npv = table->cellAt(1, 2)->tableCellInterface();
    ASSERT_NE(npv, nullptr);
    // Each value cell links to its series header and its row label.
    ASSERT_EQ(npv->columnHeaderCells().size(), 1);
    EXPECT_EQ(npv->columnHeaderCells()[0]->text(QAccessible::Name), QStringLiteral("NPV"));
    EXPECT_EQ(npv->rowHeaderCells()[0]->text(QAccessible::Name), QStringLiteral("Case 1"));

    // A refill is read afresh.
    view->Model().SetValue(0, 1, 99.5);
    // After the model is changed, the same table interface reports the new size and values, so it
    // reads the model live.
    view->Model().SetRows(1);
    EXPECT_EQ(table->rowCount(), 2);
    // The primary pattern "#,###" with two decimals turns 99.5 into "99.50".
    EXPECT_EQ(table->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("99.50"));
    EXPECT_EQ(table->cellAt(2, 2), nullptr);
}

}  // namespace
