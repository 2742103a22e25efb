/*
 * Presents a chart widget to assistive tools as a read-only table. The factory makes a table
 * interface for each "ChartView" widget. Cells are made on demand: row 0 holds the series labels,
 * column 0 the row labels, and the rest the values. Cells are cached by position in Qt's registry
 * and deleted whenever the model's revision moves or a table model change arrives. The model
 * lookup function is stored once, globally, by InstallChartAccessibility.
 */
#include "common/chart/chart_accessible.h"

#include "common/chart/chart_model.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

// Set once by InstallChartAccessibility; the factory Qt calls cannot carry it.
ChartModelOf viewModel = nullptr;

class ChartTableAccessible;

// One cell of the table: row 0 holds the series labels, column 0 the row labels.
class ChartCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The cell keeps a raw pointer to its table. The table deletes its cells in ClearCells and in
    // its destructor.
    ChartCellAccessible(ChartTableAccessible* table, int row, int col) : table_(table), row_(row), col_(col) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override
    {
        // The corner cell (0,0) counts as a column header, and its text is empty.
        return row_ == 0 ? QAccessible::ColumnHeader : col_ == 0 ? QAccessible::RowHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return col_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    ChartTableAccessible* table_;
    int row_;
    int col_;
};

class ChartTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ChartTableAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::Table) {}
    ~ChartTableAccessible() override { ClearCells(); }

    // Calls the installed lookup on every query, so each answer reflects the model at that moment.
    const ChartModel& Model() const { return viewModel(widget()); }

    QString CellText(int row, int col) const
    {
        if (row == 0)
            return col == 0 ? QString() : Model().SeriesLabel(col - 1);
        if (col == 0)
            return Model().RowLabel(row - 1);
        // Example: cell (2,3) is ValueText(1,2), because the header row and header column shift
        // every index by one.
        return Model().ValueText(row - 1, col - 1);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Model().Title();
        return QAccessibleWidget::text(t);
    }
    // Example: 3 series and 4 rows give 4 columns times 5 rows, which is 20 children. With 4
    // columns, index 7 is row 1, column 3.
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columnCount(), index % columnCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The const_cast is needed because tableCellInterface is not const. Only cells whose
        // parent is this table get an index.
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        return cell && child->parent() == this ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int col) const override
    {
        if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
            return nullptr;
        // Sync runs before the lookup, so no cell made under an older revision is handed out.
        Sync();
        const int key = row * columnCount() + col;
        if (const auto found = cells_.constFind(key); found != cells_.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new ChartCellAccessible(const_cast<ChartTableAccessible*>(this), row, col);
        // The cell is registered with Qt's accessibility registry. Only its id is kept, and
        // ClearCells deletes the cell through that id.
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int col) const override { return CellText(0, col); }
    QString rowDescription(int row) const override { return CellText(row, 0); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Model().SeriesCount() + 1; }
    int rowCount() const override { return Model().Rows() + 1; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A table model change drops every cached cell, so positions are rebuilt on the next request.
    void modelChange(QAccessibleTableModelChangeEvent*) override { ClearCells(); }

private:
    // Cells describe positions; after any change of the data they are made anew.
    void Sync() const
    {
        if (revision_ != Model().Revision()) {
            ClearCells();
            revision_ = Model().Revision();
        }
    }
    void ClearCells() const
    {
        for (QAccessible::Id id : std::as_const(cells_))
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    mutable QHash<int, QAccessible::Id> cells_;
    // Starts at the largest value, so the first Sync takes the model's revision unless the model
    // reports that same value.
    mutable quint64 revision_ = ~quint64(0);
};

bool ChartCellAccessible::isValid() const
{
    // A cell left past the end after the chart shrinks reports itself invalid, and its text
    // becomes empty.
    return table_->isValid() && row_ < table_->rowCount() && col_ < table_->columnCount();
}

QAccessibleInterface* ChartCellAccessible::parent() const
{
    return table_;
}

QAccessibleInterface* ChartCellAccessible::table() const
{
    return table_;
}

QString ChartCellAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name && isValid() ? table_->CellText(row_, col_) : QString();
}

QRect ChartCellAccessible::rect() const
{
    // The values have no place of their own on screen: the whole chart.
    return table_->rect();
}

QList<QAccessibleInterface*> ChartCellAccessible::columnHeaderCells() const
{
    // Cells of the header row have no column header above them.
    if (row_ == 0)
        return {};
    return {table_->cellAt(0, col_)};
}

QList<QAccessibleInterface*> ChartCellAccessible::rowHeaderCells() const
{
    if (col_ == 0)
        return {};
    return {table_->cellAt(row_, 0)};
}

QAccessibleInterface* ChartFactory(const QString& className, QObject* object)
{
    // Returns null for every other class, so Qt uses whatever other interface it has for those
    // objects.
    if (className == QLatin1String("ChartView") && object && object->isWidgetType())
        return new ChartTableAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallChartAccessibility(ChartModelOf modelOf)
{
    // The static lambda runs only on the first call. Later calls with a different lookup change
    // nothing.
    static const bool installed = [modelOf] {
        viewModel = modelOf;
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
}
