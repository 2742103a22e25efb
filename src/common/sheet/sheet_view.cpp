/*
 * Shows a Sheet in a table view through a SheetModel and keeps a SheetUndo that typing, Cut and
 * Paste record into. Selection changes are mirrored into the sheet as cells, whole rows or whole
 * columns. Zoom scales the font, the default section sizes and the sheet's column widths from base
 * sizes captured once. A delegate and keyPressEvent both apply the page's key filter, so refused
 * characters neither start an edit nor reach an open editor. Clipboard text goes through
 * DesktopServices.
 */
#include "common/sheet/sheet_view.h"

#include "common/files/cell_text_limit.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_undo.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Refuses the characters the page's key filter rejects while a cell is edited.
class FilteringDelegate : public QStyledItemDelegate {
public:
    // The delegate holds a reference to the view's keyFilter_ member, so a filter set later
    // through SetKeyFilter applies to editors without replacing the delegate.
    FilteringDelegate(const std::function<bool(QChar)>& filter, QObject* parent)
        : QStyledItemDelegate(parent), filter_(filter)
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The delegate watches its own editor's keys; the const_cast is needed because
        // createEditor is const.
        editor->installEventFilter(const_cast<FilteringDelegate*>(this));
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Each printable character of the key's text is checked, and one refused character
        // swallows the whole key press. Keys with no printable text, such as Backspace or the
        // arrows, pass.
        if (event->type() == QEvent::KeyPress && filter_) {
            const auto* key = static_cast<QKeyEvent*>(event);
            for (QChar ch : key->text())
                if (ch.isPrint() && !filter_(ch))
                    return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const std::function<bool(QChar)>& filter_;
};

}  // namespace

SheetView::SheetView(Sheet& sheet, DesktopServices& services, QWidget* parent)
    : FocusTableView(parent), sheet_(sheet), services_(services)
{
    // The model is created first and handed the undo history before setModel, so that edits made
    // through the model have a history to go into.
    model_ = new SheetModel(sheet_, this);
    undo_ = new SheetUndo(sheet_, this);
    model_->SetUndo(undo_);
    setModel(model_);
    setItemDelegate(new FilteringDelegate(keyFilter_, this));
    // One rectangle at a time, as the sheet keeps it: Ctrl+click starts a new
    // range instead of adding one, so Cut, Copy, the taken flows and the
    // selection totals never reach the cells between two areas.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(true);

    // pointSize is -1 for a pixel-sized font, so 10 points is used instead. Base sizes are kept so
    // that each zoom scales from the original rather than from the previous zoom.
    baseFontSize_ = font().pointSize() > 0 ? font().pointSize() : 10;
    baseRowHeight_ = verticalHeader()->defaultSectionSize();
    baseColumnWidth_ = horizontalHeader()->defaultSectionSize();

    connect(model_, &SheetModel::CellEdited, this, &SheetView::EditEnded);
    // The page hears of cells an undo wrote as of typed ones.
    connect(undo_, &SheetUndo::CellsRestored, this, [this](const std::vector<CellAddress>& cells) {
        for (const CellAddress& cell : cells)
            emit EditEnded(cell.row, cell.col);
    });
    // After a model reset, the columns are laid out again from the sheet's widths.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { MirrorSelection(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { MirrorSelection(); });
    ApplyColumnWidths();
}

void SheetView::SetZoom(int percent)
{
    // Example: at 150 a 10-point font becomes 15 points; at 25 a 30-pixel row height becomes 7 and
    // is raised to 8.
    zoom_ = std::clamp(percent, 10, 400);
    QFont scaled = font();
    scaled.setPointSizeF(baseFontSize_ * zoom_ / 100.0);
    setFont(scaled);
    horizontalHeader()->setFont(scaled);
    verticalHeader()->setFont(scaled);
    verticalHeader()->setDefaultSectionSize(std::max(8, baseRowHeight_ * zoom_ / 100));
    horizontalHeader()->setDefaultSectionSize(std::max(8, baseColumnWidth_ * zoom_ / 100));
    ApplyColumnWidths();
}

void SheetView::ApplyColumnWidths()
{
    // Sheet columns are 1-based and view columns 0-based. A width of 0 hides the column. A
    // positive width is scaled, so 80 at 150% gives 120, and the floor of 1 keeps a 1-wide column
    // from vanishing at 50%. A negative width takes the zoomed default.
    for (int col = 1; col <= model_->columnCount(); ++col) {
        const int width = sheet_.ColumnWidth(col);
        setColumnHidden(col - 1, width == 0);
        if (width > 0)
            setColumnWidth(col - 1, std::max(1, width * zoom_ / 100));
        else if (width < 0)
            setColumnWidth(col - 1, horizontalHeader()->defaultSectionSize());
    }
}

void SheetView::SetEditable(std::function<bool(int, int)> editable)
{
    model_->SetEditable(std::move(editable));
}

void SheetView::SetKeyFilter(std::function<bool(QChar)> accepts)
{
    keyFilter_ = std::move(accepts);
}

void SheetView::SelectRange(const CellRange& range)
{
    // An empty range or an empty model selects nothing. Otherwise the bounds are clamped into the
    // model, so rows 5 to 1000 on a 100-row model become view rows 4 to 99.
    if (range.Rows() == 0 || range.Cols() == 0 || model_->rowCount() == 0 || model_->columnCount() == 0)
        return;
    const int top = std::clamp(range.first.row, 1, model_->rowCount()) - 1;
    const int bottom = std::clamp(range.last.row, 1, model_->rowCount()) - 1;
    const int left = std::clamp(range.first.col, 1, model_->columnCount()) - 1;
    const int right = std::clamp(range.last.col, 1, model_->columnCount()) - 1;
    const QItemSelection selection(model_->index(top, left), model_->index(bottom, right));
    // The current index is set with NoUpdate so it does not alter the selection; the following
    // select then replaces the whole selection.
    selectionModel()->setCurrentIndex(model_->index(top, left), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

CellRange SheetView::SelectedRange() const
{
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    // With nothing selected, the current cell alone is the range; with no current cell either, an
    // empty range is returned.
    if (indexes.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            return {};
        const CellAddress cell{current.row() + 1, current.column() + 1};
        return {cell, cell};
    }
    // The bounding box of all selected cells: B2 and D5 give B2:D5.
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    for (const QModelIndex& index : indexes) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    return {{top + 1, left + 1}, {bottom + 1, right + 1}};
}

QItemSelectionModel::SelectionFlags SheetView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // Qt's one-range mode stretches the range on Ctrl+click as on Shift+click;
    // the user meant to pick that cell, so it starts a new range there.
    const bool press = !event || event->type() == QEvent::MouseButtonPress;
    // For a mouse press the modifiers come from the event; when there is no event, they come from
    // the application's current key state.
    const Qt::KeyboardModifiers modifiers =
        event && press ? static_cast<const QInputEvent*>(event)->modifiers() : QGuiApplication::keyboardModifiers();
    // Only a press with Ctrl held and Shift not held is turned into a fresh single-cell selection;
    // Ctrl+Shift still extends the range.
    if (press && modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::ShiftModifier)
        && flags.testFlag(QItemSelectionModel::Select))
        flags = (flags & ~QItemSelectionModel::Current) | QItemSelectionModel::ClearAndSelect;
    return flags;
}

bool SheetView::SelectionIsOneRange() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() <= 1)
        return true;
    // Several areas are one range only when they tile their bounding box.
    int top = INT_MAX, left = INT_MAX, bottom = 0, right = 0;
    qint64 cells = 0;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const QItemSelectionRange& area = selection[i];
        // Overlapping areas would count shared cells twice and could fake a full box, so any
        // overlap fails at once.
        for (qsizetype j = 0; j < i; ++j)
            if (area.intersects(selection[j]))
                return false;
        // The products are taken in 64 bits because large selections could overflow int.
        cells += qint64(area.height()) * area.width();
        top = std::min(top, area.top());
        bottom = std::max(bottom, area.bottom());
        left = std::min(left, area.left());
        right = std::max(right, area.right());
    }
    return cells == qint64(bottom - top + 1) * (right - left + 1);
}

bool SheetView::RefuseSeveralAreas()
{
    if (SelectionIsOneRange())
        return false;
    services_.Warn(QStringLiteral("Cut and Copy work on one rectangular range. Select a single range and try again."));
    return true;
}

void SheetView::MirrorSelection()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        sheet_.SetActiveCell(current.row() + 1, current.column() + 1);
    const CellRange range = SelectedRange();
    if (range.Rows() == 0)
        return;
    // A selection counts as whole rows only when it spans every column of a model with more than
    // one column; whole columns work the same way. A selection that is both, the entire sheet, is
    // sent as a plain range.
    const bool wholeRows = range.first.col == 1 && range.last.col == model_->columnCount() && model_->columnCount() > 1;
    const bool wholeCols = range.first.row == 1 && range.last.row == model_->rowCount() && model_->rowCount() > 1;
    if (wholeRows && !wholeCols)
        sheet_.SelectRows(range.first.row, range.last.row);
    else if (wholeCols && !wholeRows)
        sheet_.SelectCols(range.first.col, range.last.col);
    else
        sheet_.Select(range);
}

void SheetView::Copy()
{
    if (RefuseSeveralAreas())
        return;
    const CellRange range = SelectedRange();
    if (range.Rows() > 0)
        services_.SetClipboardText(sheet_.CopyText(range));
}

void SheetView::Cut()
{
    if (RefuseSeveralAreas())
        return;
    const CellRange range = SelectedRange();
    if (range.Rows() == 0)
        return;
    // The text is copied before the cells are cleared. The clear runs inside Record, so an undo
    // puts the contents back.
    services_.SetClipboardText(sheet_.CopyText(range));
    undo_->Record(QStringLiteral("Cut"), [&] { sheet_.Clear(range, Sheet::ClearWhat::Contents); });
}

CellRange SheetView::Paste()
{
    const QString text = services_.ClipboardText();
    const CellRange selected = SelectedRange();
    if (text.isEmpty() || selected.Rows() == 0)
        return {};
    CellRange written;
    // Record runs the action at once, so capturing by reference lets the pasted range be read back
    // out of it.
    undo_->Record(QStringLiteral("Paste"), [&] { written = sheet_.PasteText(text, selected.first); });
    if (HasOverlongCell(text))
        services_.Inform(CellTextCutMessage());
    return written;
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter outside an editor still goes on to the base class after the signal.
    if (enter && state() != QAbstractItemView::EditingState)
        emit SelectionEntered();
    // A typed character that starts an edit passes the page's filter first.
    if (keyFilter_ && state() != QAbstractItemView::EditingState && !event->text().isEmpty()
        && event->text().at(0).isPrint() && !keyFilter_(event->text().at(0))) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class runs first, so the selection is up to date when the release is reported.
    QTableView::mouseReleaseEvent(event);
    emit MouseReleased(event->position().toPoint(), event->button());
}

void SheetView::focusInEvent(QFocusEvent* event)
{
    FocusTableView::focusInEvent(event);
    emit FocusEntered();
}

void SheetView::focusOutEvent(QFocusEvent* event)
{
    FocusTableView::focusOutEvent(event);
    emit FocusLeft(event->reason());
}

void SheetView::contextMenuEvent(QContextMenuEvent* event)
{
    // The QPointer is null once the menu is deleted, and an empty menu is not shown.
    if (contextMenu_ && !contextMenu_->isEmpty())
        contextMenu_->popup(event->globalPos());
}
