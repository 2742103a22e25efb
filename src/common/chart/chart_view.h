#pragma once

#include "common/chart/chart_model.h"

#include <QImage>
#include <QWidget>

#include <algorithm>

class DesktopServices;
class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QMenu;

// A chart on screen: draws the ChartModel it owns with Qt Charts.
//
//   ChartView* view = new ChartView(services, parent);
//   ChartModel& chart = view->Model();
//   const ChartModel::Batch batch(chart);
//   chart.Resize(30, 2);  ...fill...
//
// Bar and line charts put the row labels along the bottom (thinned out when
// they would not fit) and each value axis at its side, labelled through the
// model's axis formats; bars too thin to tell apart (thousands of payments)
// are drawn as one filled outline per series; a pie chart draws one pie per row with a slice per
// series. Series stay apart without colour: bars and slices carry their own
// hatching, lines their own dash pattern and point marker, and the legend
// shows the same. Changes to the model are drawn once, after the writes of
// the current event (or at once by Refresh), and only while the view is shown.
//
// The right mouse button opens a menu with "&Copy" (or the menu set by
// SetContextMenu); "&Copy" and Ctrl+C put the picture on the clipboard with
// the data as tab-separated text (ChartModel::DataText). To a screen reader
// the view is a table: a heading row with the series labels, then one row per
// chart row with its label and values. A frame in the highlight colour shows
// while the chart has the keyboard focus.
class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(DesktopServices& services, QWidget* parent = nullptr);
    ~ChartView() override;

    ChartModel& Model() { return model_; }
    const ChartModel& Model() const { return model_; }

    // Draws what the model holds now.
    void Refresh();
    // The chart as it shows now, at the view's size.
    QImage Picture();
    // Picture and data text to the clipboard.
    void Copy();
    // Replaces the right-button menu; nullptr restores the own "&Copy" menu.
    // The view does not own it.
    void SetContextMenu(QMenu* menu);

    // The drawing, for tests and for windows that style it further.
    QChart* Chart() const { return chart_; }

signals:
    // The right button went up over the chart (before its menu opens).
    void RightClicked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ScheduleRebuild();
    void Rebuild();
    void BuildPies();
    void BuildBarsAndLines();
    void BuildBars(const QList<int>& series);
    void BuildBarOutlines(const QList<int>& series, int columns);
    int RowLabelStep() const;
    // Width of the plot area, guessed from the view's (axes and margins take about 120 px).
    int PlotWidth() const { return std::max(width() - 120, 60); }
    // 1 when series s is on the secondary value axis, else 0.
    int ValueSide(int s) const;
    // Adds series to the chart on the row axis and value axis side.
    void AddOnAxes(QAbstractSeries* series, int side);

    DesktopServices& services_;
    ChartModel model_;
    QChartView* chartView_ = nullptr;
    QWidget* focusMark_ = nullptr;
    QChart* chart_ = nullptr;
    QCategoryAxis* rowAxis_ = nullptr;
    QCategoryAxis* valueAxes_[2] = {nullptr, nullptr};  // left, right
    QMenu* ownMenu_ = nullptr;
    QMenu* menu_ = nullptr;
    int labelStep_ = 1;
    QSize builtSize_;
    bool rebuildPending_ = false;
    bool dirty_ = true;
};
