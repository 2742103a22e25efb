/*
 * Presents a Sheet as a Qt table model whose 0-based indexes map to 1-based cells. The sheet's
 * change handler is installed in the constructor and removed in the destructor, and it drives
 * SheetChanged. SheetChanged tells the undo history first, then either resets the model on a size
 * change or emits dataChanged, plus headerDataChanged when the headings revision moved. Typing
 * passes through flags, which asks the editable callback, and setData, which tries the entry
 * reader before the sheet's own entry, inside an undo record when a history is set.
 */
#include "common/sheet/sheet_model.h"

#include "common/sheet/sheet_undo.h"

#include <QBrush>

#include <algorithm>

SheetModel::SheetModel(Sheet& sheet, QObject* parent)
    : QAbstractTableModel(parent), sheet_(sheet), rows_(sheet.MaxRow()), cols_(sheet.MaxCol()),
      headings_(sheet.HeadingsRevision())
{
    sheet_.SetChangedHandler([this] { SheetChanged(); });
}

SheetModel::~SheetModel()
{
    // The handler is cleared so the sheet no longer calls into this model once it is destroyed.
    sheet_.SetChangedHandler({});
}

void SheetModel::SetEditable(std::function<bool(int, int)> editable)
{
    editable_ = std::move(editable);
}

void SheetModel::SetBackground(std::function<QColor(int, int)> background)
{
    background_ = std::move(background);
    // Only the background role changes, so the whole sheet is signalled for that role alone. An
    // empty sheet has no valid index to name, so it gets no signal.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1), {Qt::BackgroundRole});
}

void SheetModel::SheetChanged()
{
    if (undo_)
        undo_->SheetChanged();
    // dataChanged cannot tell the view about a new size, so the model is reset. The reset also
    // takes the current headings revision, so no header signal follows it.
    if (sheet_.MaxRow() != rows_ || sheet_.MaxCol() != cols_) {
        beginResetModel();
        rows_ = sheet_.MaxRow();
        cols_ = sheet_.MaxCol();
        headings_ = sheet_.HeadingsRevision();
        endResetModel();
        return;
    }
    // The view repaints only what it shows, so one signal for the whole sheet is cheap.
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
    // A header measures its sections again on every change of their texts:
    // tell it only when they changed.
    if (sheet_.HeadingsRevision() == headings_)
        return;
    headings_ = sheet_.HeadingsRevision();
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
}

int SheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int SheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant SheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
        return sheet_.ShownText(row, col);
    case Qt::EditRole:
        return sheet_.FormulaText(row, col);
    case Qt::TextAlignmentRole:
        // Only text is left-aligned; numbers, errors and empty cells are right-aligned.
        return QVariant::fromValue(Qt::AlignVCenter
                                   | (sheet_.Value(row, col).IsText() ? Qt::AlignLeft : Qt::AlignRight));
    case Qt::BackgroundRole:
        if (background_) {
            const QColor color = background_(row, col);
            if (color.isValid())
                return QBrush(color);
        }
        return {};
    case Qt::AccessibleTextRole:
        return sheet_.ShownText(row, col);
    default:
        return {};
    }
}

void SheetModel::SetHeadingsInCells(bool firstRow, bool firstCol)
{
    // Once set, headings in cells stay on; later calls only choose whether the first row and the
    // first column supply texts. std::max below keeps the last section at 0 for an empty sheet.
    headingsInCells_ = true;
    headingRow_ = firstRow;
    headingCol_ = firstCol;
    emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
    emit headerDataChanged(Qt::Vertical, 0, std::max(rows_ - 1, 0));
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the display text is replaced; every other role comes from the base class.
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (headingsInCells_) {
        if (orientation == Qt::Horizontal)
            return headingRow_ ? sheet_.ShownText(1, section + 1).trimmed() : QString();
        return headingCol_ ? sheet_.ShownText(section + 1, 1).trimmed() : QString();
    }
    if (orientation == Qt::Horizontal) {
        const QString caption = sheet_.ColumnCaption(section + 1);
        // Without a caption, section 0 shows "A"; without a row heading, it shows "1".
        return caption.isEmpty() ? ColumnName(section + 1) : caption;
    }
    const QString heading = sheet_.RowHeading(section + 1);
    return heading.isEmpty() ? QString::number(section + 1) : heading;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without an editable callback, no cell is editable.
    if (index.isValid() && editable_ && editable_(index.row() + 1, index.column() + 1))
        flags |= Qt::ItemIsEditable;
    return flags;
}

void SheetModel::SetEntryReader(std::function<bool(int row, int col, const QString& text)> reader)
{
    entryReader_ = std::move(reader);
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags means setData cannot write a cell the editable callback refuses.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row() + 1;
    const int col = index.column() + 1;
    // The page's reaction to the typing belongs to the same step.
    const auto enter = [&] {
        // A reader that returns true has handled the text; otherwise the sheet reads it as typed.
        // CellEdited fires either way, inside the same undo step.
        if (!entryReader_ || !entryReader_(row, col, value.toString()))
            sheet_.EnterTyped(row, col, value.toString());
        emit CellEdited(row, col);
    };
    if (undo_)
        undo_->Record(QStringLiteral("Typing in %1").arg(AddressText({row, col})), enter);
    else
        enter();
    return true;
}
