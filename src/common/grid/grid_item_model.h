// The grid as Qt's item model, through which the view reads and edits cells.
#pragma once

#include "common/grid/grid_model.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>

// The grid as Qt's item model: model row r is grid row r + HeaderRows(),
// model column c is grid column c + HeaderCols(). Every answer is read from
// the grid when asked; nothing is copied.
class GridItemModel final : public QAbstractTableModel, public GridObserver {
public:
    GridItemModel(GridModel& grid, QObject* parent);
    ~GridItemModel() override;

    int HeaderRows() const { return headerRows_; }
    int HeaderCols() const { return headerCols_; }
    int GridRow(int modelRow) const { return modelRow + headerRows_; }
    int GridCol(int modelCol) const { return modelCol + headerCols_; }

    std::function<bool(int, int)> editRule;
    // Runs an edit as one step of the history (GridView::StepRecorder).
    std::function<void(const QString& name, const std::function<void()>& edit)> record;
    std::function<void()> onLayout;
    std::function<void(int, int)> onEdited;
    std::function<void()> onCorner;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void GridCellsChanged(const GridRange& range) override;
    void GridLayoutChanged() override;

private:
    bool IsFixed(int row, int col) const { return row < grid_.FixedRows() || col < grid_.FixedCols(); }

    static QVariant CellData(const GridCell& cell, int role, bool header);
    static QVariant Alignment(const GridCell& cell, bool header);

    // Brings the announced counts to the grid's. Growing or shrinking at the
    // end keeps the view's highlight on the rows that remain; a change of the
    // header rows or columns shifts every index, so it resets.
    void Sync();

    GridModel& grid_;
    int headerRows_ = 0;
    int headerCols_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};
