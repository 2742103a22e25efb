// The grid as Qt's item model: what each cell shows, and the edits made in place.
#include "common/grid/grid_item_model.h"

#include "common/numbers/number_reading.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

// Sync runs first so the counts match the grid before registering as its observer; from then on
// grid changes reach GridCellsChanged or GridLayoutChanged.
GridItemModel::GridItemModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
    Sync();
    grid_.SetObserver(this);
}

GridItemModel::~GridItemModel()
{
    // Unregisters so the grid does not call back into a destroyed model.
    grid_.SetObserver(nullptr);
}

QVariant GridItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = GridRow(index.row());
    const int col = GridCol(index.column());
    const GridCell& cell = grid_.Cell(row, col);
    // Fixed cells without a background of their own are painted light grey; every other role, or a
    // set background, comes from the cell.
    if (role == Qt::BackgroundRole && !cell.background.IsSet() && IsFixed(row, col))
        return QBrush(QColor(0xe8, 0xe8, 0xe8));
    return CellData(cell, role, false);
}

QVariant GridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // At most one fixed row serves as the horizontal header, its sections showing grid row 0; the
    // vertical header likewise shows grid column 0. Further fixed rows or columns remain model
    // rows and columns.
    if (orientation == Qt::Horizontal)
        return headerRows_ ? CellData(grid_.Cell(0, GridCol(section)), role, true) : QVariant();
    return headerCols_ ? CellData(grid_.Cell(GridRow(section), 0), role, true) : QVariant();
}

Qt::ItemFlags GridItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int row = GridRow(index.row());
    const int col = GridCol(index.column());
    // Fixed cells can be neither selected nor changed.
    if (IsFixed(row, col))
        return Qt::ItemIsEnabled;
    // Without an editRule no cell can be changed; the rule decides per grid row and column.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell with a check box is ticked, never typed into.
    if (editRule && editRule(row, col))
        flags |= grid_.Cell(row, col).check != CellCheck::None ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool GridItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int row = GridRow(index.row());
    const int col = GridCol(index.column());
    std::function<void()> write;
    QString step;
    // Text comes only with EditRole on an editable cell, a tick only with CheckStateRole on a cell
    // with a check box; any other role is refused.
    if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable)) {
        step = QStringLiteral("Typing");
        write = [this, row, col, text = value.toString()] { grid_.SetText(row, col, text); };
    } else if (role == Qt::CheckStateRole && grid_.Cell(row, col).check != CellCheck::None) {
        step = QStringLiteral("Tick");
        // Any value other than Qt::Checked, a partial check included, becomes Unchecked.
        const CellCheck check = value.toInt() == Qt::Checked ? CellCheck::Checked : CellCheck::Unchecked;
        write = [this, row, col, check] { grid_.SetCheck(row, col, check); };
    } else {
        return false;
    }
    // What the page does about the edit belongs to the same step.
    const auto edit = [&] {
        write();
        if (onEdited)
            onEdited(row, col);
    };
    // With a recorder the edit becomes one history step named "Typing" or "Tick"; without one it
    // runs at once. True is returned either way.
    if (record)
        record(step, edit);
    else
        edit();
    return true;
}

// Converts and clips grid rows and columns to model ones. E.g. with one header row and column,
// grid rows 0 to 3 and columns 0 to 2 give model rows 0 to 2 and columns 0 to 1; the range touches
// the corner, so onCorner runs, and both headers and the body are announced.
void GridItemModel::GridCellsChanged(const GridRange& range)
{
    const int top = std::max(range.top - headerRows_, 0);
    const int left = std::max(range.left - headerCols_, 0);
    const int bottom = std::min(range.bottom - headerRows_, rows_ - 1);
    const int right = std::min(range.right - headerCols_, cols_ - 1);
    // With both headers, grid cell (0, 0) belongs to neither header, so it is reported through
    // onCorner.
    if (range.top < headerRows_ && range.left < headerCols_ && onCorner)
        onCorner();
    if (range.top < headerRows_ && left <= right)
        emit headerDataChanged(Qt::Horizontal, left, right);
    if (range.left < headerCols_ && top <= bottom)
        emit headerDataChanged(Qt::Vertical, top, bottom);
    if (top <= bottom && left <= right)
        emit dataChanged(index(top, left), index(bottom, right));
}

void GridItemModel::GridLayoutChanged()
{
    Sync();
    // Counts are brought up to date before onLayout runs, so its handler sees the new shape.
    if (onLayout)
        onLayout();
}

QVariant GridItemModel::CellData(const GridCell& cell, int role, bool header)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return Alignment(cell, header);
    case Qt::FontRole:
        // Bold gives a default font made bold; otherwise no font, and the view keeps its own.
        if (cell.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::BackgroundRole:
        return cell.background.IsSet() ? QVariant(QBrush(QColor::fromRgb(cell.background.Rgb()))) : QVariant();
    case Qt::ForegroundRole:
        return cell.foreground.IsSet() ? QVariant(QBrush(QColor::fromRgb(cell.foreground.Rgb()))) : QVariant();
    case Qt::CheckStateRole:
        // Headers never show a check box.
        if (header || cell.check == CellCheck::None)
            return {};
        return cell.check == CellCheck::Checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant GridItemModel::Alignment(const GridCell& cell, bool header)
{
    switch (cell.align) {
    case CellAlign::Left: return int(Qt::AlignLeft | Qt::AlignVCenter);
    case CellAlign::Center: return int(Qt::AlignCenter);
    case CellAlign::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
    case CellAlign::General: break;
    }
    // Only General alignment depends on the text; explicit alignments apply to headers and cells
    // alike.
    if (header)
        return {};  // the header's own default
    // Texts that LocaleNumber reads as a number lean right, others left, both vertically centred.
    const bool number = LocaleNumber(cell.text).has_value();
    return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void GridItemModel::Sync()
{
    // Header counts are 0 or 1.
    const int headerRows = std::min(grid_.FixedRows(), 1);
    const int headerCols = std::min(grid_.FixedCols(), 1);
    const int rows = std::max(grid_.Rows() - headerRows, 0);
    const int cols = std::max(grid_.Cols() - headerCols, 0);
    // A header change shifts every index between model and grid, so the model resets.
    if (headerRows != headerRows_ || headerCols != headerCols_) {
        beginResetModel();
        headerRows_ = headerRows;
        headerCols_ = headerCols;
        rows_ = rows;
        cols_ = cols;
        endResetModel();
        return;
    }
    // Rows and columns are added or removed at the end only.
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    } else if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        cols_ = cols;
        endRemoveColumns();
    }
    // Rows may have moved or been rewritten wholesale.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    // Headers show grid row 0 and column 0, whose contents may have changed too.
    if (cols_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (rows_ > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}
