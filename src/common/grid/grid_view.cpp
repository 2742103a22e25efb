/*
 * Shows a GridModel in a table view through a GridItemModel that keeps the grid's header rows and
 * columns out of the cells. The view's headers stand for them, cell (0, 0) is painted on the
 * corner button, and IndexOf, CurrentRow and CurrentCol map between grid and model positions.
 * Widths and hidden flags live in the grid: ApplyLayout copies them into the view whenever the
 * model reports a layout change, and a user's resize writes its width back. applyingLayout_ keeps
 * these two directions from feeding each other.
 */
#include "common/grid/grid_view.h"

#include "common/grid/grid_item_model.h"
#include "common/grid/grid_view_paint.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

GridView::GridView(QWidget* parent) : FocusTableView(parent)
{
    setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new GridHeaderView(Qt::Vertical, this));
    // The model works on grid_ and calls back into the view: a layout change reapplies the layout,
    // an edit is passed on as CellEdited, and a change to the corner cell repaints the corner
    // button.
    model_ = std::make_unique<GridItemModel>(grid_, nullptr);
    model_->onLayout = [this] { ApplyLayout(); };
    model_->onEdited = [this](int row, int col) { emit CellEdited(row, col); };
    model_->onCorner = [this] {
        if (corner_)
            corner_->update();
    };
    setModel(model_.get());
    setItemDelegate(new GridItemDelegate(this));

    // Fixed row heights: no row is ever measured, whatever the row count.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    SetSelectMode(GridSelection::Free);

    // A column the user widens keeps its width in the grid (and in its file).
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Widths that ApplyLayout sets itself and the stretched last column, whose width follows
        // the viewport, are skipped; section is a model column, so the header columns are added
        // back to reach the grid column.
        if (!applyingLayout_ && !(stretchLast_ && section == model_->columnCount() - 1))
            grid_.SetColumnWidth(section + HeaderCols(), size);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });

    // The table's corner button is taken as the first direct child button; the event filter paints
    // it.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_)
        corner_->installEventFilter(this);
    ApplyLayout();
}

// Detaches the model first: model_ is destroyed before the base view, which would otherwise still
// point at it.
GridView::~GridView()
{
    setModel(nullptr);
}

int GridView::HeaderRows() const
{
    return model_->HeaderRows();
}

int GridView::HeaderCols() const
{
    return model_->HeaderCols();
}

void GridView::SetStepRecorder(StepRecorder record)
{
    model_->record = std::move(record);
}

void GridView::SetEditRule(std::function<bool(int, int)> rule)
{
    model_->editRule = std::move(rule);
}

void GridView::SetStretchLastColumn(bool stretch)
{
    stretchLast_ = stretch;
    horizontalHeader()->setStretchLastSection(stretch);
    ApplyLayout();
}

void GridView::SetMinRowHeaderWidth(int width)
{
    if (width != minRowHeaderWidth_) {
        minRowHeaderWidth_ = width;
        ApplyLayout();
        // updateGeometries makes the viewport follow the new row header width at once.
        updateGeometries();
    }
}

// Cells in fixed rows or columns, and cells outside the grid, have no model index.
QModelIndex GridView::IndexOf(int row, int col) const
{
    if (row < grid_.FixedRows() || col < grid_.FixedCols() || !grid_.Contains(row, col))
        return {};
    return model_->index(row - HeaderRows(), col - HeaderCols());
}

// -1 when no cell is current; otherwise the model turns its row back into a grid row.
int GridView::CurrentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->GridRow(index.row()) : -1;
}

int GridView::CurrentCol() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? model_->GridCol(index.column()) : -1;
}

QRect GridView::CellRect(int row, int col) const
{
    const QModelIndex index = IndexOf(row, col);
    return index.isValid() ? visualRect(index) : QRect();
}

// applyingLayout_ stays set throughout, so the sectionResized handler does not write the widths
// set here back into the grid.
void GridView::ApplyLayout()
{
    applyingLayout_ = true;
    const int headerRows = HeaderRows();
    const int headerCols = HeaderCols();
    horizontalHeader()->setVisible(headerRows > 0 && !grid_.IsRowHidden(0));

    // Grid column 0 sets the row header's width, widened to minRowHeaderWidth_: width 40 with a
    // minimum of 60 gives 60, while width 0 or no header column hides the header.
    const int rowHeaderWidth = headerCols > 0 && grid_.ColumnWidth(0) > 0
                                   ? std::max(grid_.ColumnWidth(0), minRowHeaderWidth_)
                                   : 0;
    verticalHeader()->setVisible(rowHeaderWidth > 0);
    if (auto* rowHeader = dynamic_cast<GridHeaderView*>(verticalHeader()))
        rowHeader->SetFixedExtent(rowHeaderWidth);
    else if (rowHeaderWidth > 0)
        verticalHeader()->setFixedWidth(rowHeaderWidth);

    const int cols = model_->columnCount();
    for (int c = 0; c < cols; ++c) {
        // Only what differs: a header section costs a relayout per change,
        // which adds up over a few hundred columns.
        const int width = grid_.ColumnWidth(c + headerCols);
        if (isColumnHidden(c) != (width == 0))
            setColumnHidden(c, width == 0);
        // The stretched last column is left to the header, which sizes it.
        if (width > 0 && !(stretchLast_ && c == cols - 1) && columnWidth(c) != width)
            setColumnWidth(c, width);
    }
    const int rows = model_->rowCount();
    for (int r = 0; r < rows; ++r) {
        const bool hidden = grid_.IsRowHidden(r + headerRows);
        if (isRowHidden(r) != hidden)
            setRowHidden(r, hidden);
    }
    if (corner_)
        corner_->update();
    applyingLayout_ = false;
}

// Falls back to the table's default handling when there is no menu or it holds no action.
void GridView::contextMenuEvent(QContextMenuEvent* event)
{
    if (contextMenu_ && !contextMenu_->isEmpty()) {
        contextMenu_->exec(event->globalPos());
        event->accept();
    } else {
        QTableView::contextMenuEvent(event);
    }
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    // The corner button has no text of its own: draw cell (0, 0) on it.
    if (watched == corner_ && event->type() == QEvent::Paint && HeaderRows() > 0 && HeaderCols() > 0) {
        const GridCell& cell = grid_.Cell(0, 0);
        QStyleOptionHeader option;
        option.initFrom(corner_);
        option.rect = corner_->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = cell.text;
        // General and Center both center the text.
        option.textAlignment = cell.align == CellAlign::Left    ? Qt::AlignLeft | Qt::AlignVCenter
                               : cell.align == CellAlign::Right ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignCenter;
        QPainter painter(corner_);
        if (cell.bold) {
            QFont font = painter.font();
            font.setBold(true);
            painter.setFont(font);
        }
        corner_->style()->drawControl(QStyle::CE_Header, &option, &painter, corner_);
        // Returning true keeps the button from painting itself over this.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
