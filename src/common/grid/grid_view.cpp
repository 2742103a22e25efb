#include "common/grid/grid_view.h"

#include "common/numbers/number_reading.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

// The grid as Qt's item model: model row r is grid row r + HeaderRows(),
// model column c is grid column c + HeaderCols(). Every answer is read from
// the grid when asked; nothing is copied.
class GridItemModel final : public QAbstractTableModel, public GridObserver {
public:
    GridItemModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
    {
        Sync();
        grid_.SetObserver(this);
    }
    ~GridItemModel() override { grid_.SetObserver(nullptr); }

    int HeaderRows() const { return headerRows_; }
    int HeaderCols() const { return headerCols_; }
    int GridRow(int modelRow) const { return modelRow + headerRows_; }
    int GridCol(int modelCol) const { return modelCol + headerCols_; }

    std::function<bool(int, int)> editRule;
    GridView::StepRecorder record;
    std::function<void()> onLayout;
    std::function<void(int, int)> onEdited;
    std::function<void()> onCorner;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int row = GridRow(index.row());
        const int col = GridCol(index.column());
        const GridCell& cell = grid_.Cell(row, col);
        if (role == Qt::BackgroundRole && !cell.background.IsSet() && IsFixed(row, col))
            return QBrush(QColor(0xe8, 0xe8, 0xe8));
        return CellData(cell, role, false);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            return headerRows_ ? CellData(grid_.Cell(0, GridCol(section)), role, true) : QVariant();
        return headerCols_ ? CellData(grid_.Cell(GridRow(section), 0), role, true) : QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        const int row = GridRow(index.row());
        const int col = GridCol(index.column());
        if (IsFixed(row, col))
            return Qt::ItemIsEnabled;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A cell with a check box is ticked, never typed into.
        if (editRule && editRule(row, col))
            flags |= grid_.Cell(row, col).check != CellCheck::None ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
            return false;
        const int row = GridRow(index.row());
        const int col = GridCol(index.column());
        std::function<void()> write;
        QString step;
        if (role == Qt::EditRole && (flags(index) & Qt::ItemIsEditable)) {
            step = QStringLiteral("Typing");
            write = [this, row, col, text = value.toString()] { grid_.SetText(row, col, text); };
        } else if (role == Qt::CheckStateRole && grid_.Cell(row, col).check != CellCheck::None) {
            step = QStringLiteral("Tick");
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
        if (record)
            record(step, edit);
        else
            edit();
        return true;
    }

    void GridCellsChanged(const GridRange& range) override
    {
        const int top = std::max(range.top - headerRows_, 0);
        const int left = std::max(range.left - headerCols_, 0);
        const int bottom = std::min(range.bottom - headerRows_, rows_ - 1);
        const int right = std::min(range.right - headerCols_, cols_ - 1);
        if (range.top < headerRows_ && range.left < headerCols_ && onCorner)
            onCorner();
        if (range.top < headerRows_ && left <= right)
            emit headerDataChanged(Qt::Horizontal, left, right);
        if (range.left < headerCols_ && top <= bottom)
            emit headerDataChanged(Qt::Vertical, top, bottom);
        if (top <= bottom && left <= right)
            emit dataChanged(index(top, left), index(bottom, right));
    }

    void GridLayoutChanged() override
    {
        Sync();
        if (onLayout)
            onLayout();
    }

private:
    bool IsFixed(int row, int col) const { return row < grid_.FixedRows() || col < grid_.FixedCols(); }

    static QVariant CellData(const GridCell& cell, int role, bool header)
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.text;
        case Qt::TextAlignmentRole:
            return Alignment(cell, header);
        case Qt::FontRole:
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
            if (header || cell.check == CellCheck::None)
                return {};
            return cell.check == CellCheck::Checked ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }

    static QVariant Alignment(const GridCell& cell, bool header)
    {
        switch (cell.align) {
        case CellAlign::Left: return int(Qt::AlignLeft | Qt::AlignVCenter);
        case CellAlign::Center: return int(Qt::AlignCenter);
        case CellAlign::Right: return int(Qt::AlignRight | Qt::AlignVCenter);
        case CellAlign::General: break;
        }
        if (header)
            return {};  // the header's own default
        const bool number = LocaleNumber(cell.text).has_value();
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }

    // Brings the announced counts to the grid's. Growing or shrinking at the
    // end keeps the view's highlight on the rows that remain; a change of the
    // header rows or columns shifts every index, so it resets.
    void Sync()
    {
        const int headerRows = std::min(grid_.FixedRows(), 1);
        const int headerCols = std::min(grid_.FixedCols(), 1);
        const int rows = std::max(grid_.Rows() - headerRows, 0);
        const int cols = std::max(grid_.Cols() - headerCols, 0);
        if (headerRows != headerRows_ || headerCols != headerCols_) {
            beginResetModel();
            headerRows_ = headerRows;
            headerCols_ = headerCols;
            rows_ = rows;
            cols_ = cols;
            endResetModel();
            return;
        }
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
        if (cols_ > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
        if (rows_ > 0)
            emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }

    GridModel& grid_;
    int headerRows_ = 0;
    int headerCols_ = 0;
    int rows_ = 0;
    int cols_ = 0;
};

namespace {

// A header that measures no more than it must. The view takes a row
// header's width from its size hint: one of fixed width needs no measure
// (measuring read the first and last hundred rows on every reset, only to be
// cut to that width). A column header's height comes from one section of
// each kind.
class GridHeaderView final : public QHeaderView {
public:
    explicit GridHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    // Gives the header this fixed width (a vertical header), or none (0).
    void SetFixedExtent(int width)
    {
        fixedWidth_ = width;
        if (width > 0)
            setFixedWidth(width);
    }

    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical && fixedWidth_ > 0)
            return {fixedWidth_, defaultSectionSize()};
        if (orientation() == Qt::Horizontal && model())
            return MeasuredByKind();
        return QHeaderView::sizeHint();
    }

private:
    // QHeaderView's hint (the largest of the first and last hundred visible
    // sections) measuring one section of each kind: a section's height
    // depends on its font, its number of lines and whether it has an icon,
    // and measuring texts is what costs. The width is that of the sections
    // measured; a view takes only a column header's height.
    QSize MeasuredByKind() const
    {
        struct Kind {
            QFont font;
            qsizetype lines;
            bool icon;
            bool operator==(const Kind&) const = default;
        };
        std::vector<Kind> measured;
        QSize hint(0, 0);
        const auto consider = [&](int section) {
            const QVariant font = model()->headerData(section, orientation(), Qt::FontRole);
            const QString text = model()->headerData(section, orientation(), Qt::DisplayRole).toString();
            const Kind kind{font.canConvert<QFont>() ? qvariant_cast<QFont>(font) : this->font(),
                            text.isEmpty() ? 0 : text.count(u'\n') + 1,
                            model()->headerData(section, orientation(), Qt::DecorationRole).isValid()};
            if (std::find(measured.begin(), measured.end(), kind) != measured.end())
                return;
            measured.push_back(kind);
            hint = hint.expandedTo(sectionSizeFromContents(section));
        };
        const int sections = count();
        int first = 0;
        for (int checked = 0; checked < 100 && first < sections; ++first) {
            if (!isSectionHidden(first)) {
                consider(first);
                ++checked;
            }
        }
        for (int last = sections - 1, checked = 0; last >= std::max(first, sections - 100) && checked < 100; --last) {
            if (!isSectionHidden(last)) {
                consider(last);
                ++checked;
            }
        }
        return hint;
    }

    int fixedWidth_ = 0;
};

// Draws plain one-line texts the way the style's item delegate does, from
// laid-out texts it keeps: the style lays a text out two or three times for
// every cell on every paint, which made a screenful of a report take
// milliseconds. Cells the style draws differently (check boxes with text,
// focus, editing, centred texts, texts cut off or on several lines) go to
// it, and so do texts that need another font than the cell's (a fallback
// font changes the line's height) or that run right to left; a check box
// alone in a centred or right-aligned cell is drawn where the alignment puts
// it.
class GridItemDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (LoneCheckBox(opt)) {
            PaintLoneCheckBox(painter, opt, style);
            return;
        }
        const auto special = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                           | QStyleOptionViewItem::WrapText;
        // Centred texts too: the style's half pixels round in ways a static
        // text does not always meet.
        if ((opt.features & special) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
            || opt.direction != Qt::LeftToRight || (opt.displayAlignment & Qt::AlignHCenter) || !Plain(opt.text)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const LaidText* text = nullptr;
        if (!opt.text.isEmpty()) {
            text = Laid(opt.text, opt.font);
            if (!text || text->width > textRect.width()) {  // or cut off with an ellipsis
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
        }

        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        if (text) {
            QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
                group = QPalette::Inactive;
            painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                           : QPalette::Text));
            painter->setFont(opt.font);
            // Placed as the style places a one-line layout of the cell's width.
            const QFontMetricsF metrics(opt.font);
            const int height = qRound(metrics.ascent() + metrics.descent());
            const QRect line = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                   QSize(textRect.width(), height), textRect);
            qreal x = line.left();
            if (opt.displayAlignment & Qt::AlignRight)
                x += textRect.width() - text->width;
            painter->drawStaticText(QPointF(x, line.top()), text->text);
        }
        painter->restore();
    }

    // Ticks and unticks a lone check box where it is drawn (the style's
    // delegate looks for it at the cell's left).
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!LoneCheckBox(opt))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const Qt::ItemFlags flags = model->flags(index);
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(opt.state & QStyle::State_Enabled))
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
            if (mouse->button() != Qt::LeftButton || !CheckRect(opt, style).contains(mouse->position().toPoint()))
                return false;
            if (event->type() != QEvent::MouseButtonRelease)
                return true;  // the release ticks; the press and double click are taken
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Select)
                return false;
            break;
        }
        default: return false;
        }
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // A check box without text in a cell aligned centre or right: drawn
    // where the alignment puts it (the style puts it at the left always).
    static bool LoneCheckBox(const QStyleOptionViewItem& opt)
    {
        return (opt.features & QStyleOptionViewItem::HasCheckIndicator) && opt.text.isEmpty()
            && !(opt.features & QStyleOptionViewItem::HasDecoration)
            && (opt.displayAlignment & (Qt::AlignHCenter | Qt::AlignRight));
    }

    static QRect CheckRect(const QStyleOptionViewItem& opt, const QStyle* style)
    {
        const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget).size();
        return QStyle::alignedRect(opt.direction, opt.displayAlignment, size, opt.rect);
    }

    // Background, box and focus frame as the style draws them, the box moved.
    static void PaintLoneCheckBox(QPainter* painter, const QStyleOptionViewItem& opt, const QStyle* style)
    {
        painter->save();
        painter->setClipRect(opt.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        QStyleOptionViewItem box(opt);
        box.rect = CheckRect(opt, style);
        box.state &= ~QStyle::State_HasFocus;
        box.state |= opt.checkState == Qt::Checked          ? QStyle::State_On
                     : opt.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                              : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, opt.widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            const QPalette::ColorGroup group =
                opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
            focus.backgroundColor =
                opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, opt.widget);
        }
        painter->restore();
    }

    // One line of printable characters: what a static text lays out as the
    // style would. (The delegate shows a line break as U+2028.)
    static bool Plain(const QString& text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
        });
    }

    // Whether the font itself has every character of the text, so no
    // fallback font is drawn from, and none runs right to left.
    static bool OwnGlyphs(const QString& text, const QRawFont& font)
    {
        for (auto it = text.cbegin(); it != text.cend(); ++it) {
            if (it->unicode() < 0x80)
                continue;
            char32_t ucs4 = it->unicode();
            if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
                ucs4 = QChar::surrogateToUcs4(*it, *(it + 1));
                ++it;
            }
            const QChar::Direction direction = QChar::direction(ucs4);
            if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE
                || direction == QChar::DirRLO || direction == QChar::DirRLI || !font.supportsCharacter(ucs4))
                return false;
        }
        return true;
    }

    // The laid-out text, kept per font; none for a text the style must
    // draw. The store is emptied when it grows large; a screenful holds a
    // few hundred texts.
    // A static text with its advance, kerning included, as the style's
    // layout measures it (the static text's own size can be a pixel off).
    struct LaidText {
        QStaticText text;
        qreal width = 0;
    };

    const LaidText* Laid(const QString& text, const QFont& font) const
    {
        Store* store = nullptr;
        for (Store& kept : stores_) {
            if (kept.font == font)
                store = &kept;
        }
        if (!store) {
            if (stores_.size() >= 4)
                stores_.clear();
            store = &stores_.emplace_back(Store{font, QRawFont::fromFont(font), {}});
        }
        if (store->texts.size() >= 4096)
            store->texts.clear();
        auto found = store->texts.find(text);
        if (found == store->texts.end()) {
            if (!OwnGlyphs(text, store->raw))
                return nullptr;
            LaidText laid{QStaticText(text), QFontMetricsF(font).horizontalAdvance(text)};
            laid.text.setTextFormat(Qt::PlainText);
            laid.text.prepare(QTransform(), font);
            found = store->texts.insert(text, laid);
        }
        return &found.value();
    }

    struct Store {
        QFont font;
        QRawFont raw;  // the font's own glyphs, without fallbacks
        QHash<QString, LaidText> texts;
    };
    mutable std::vector<Store> stores_;
};

} // namespace

GridView::GridView(QWidget* parent) : FocusTableView(parent)
{
    setHorizontalHeader(new GridHeaderView(Qt::Horizontal, this));
    setVerticalHeader(new GridHeaderView(Qt::Vertical, this));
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
        if (!applyingLayout_ && !(stretchLast_ && section == model_->columnCount() - 1))
            grid_.SetColumnWidth(section + HeaderCols(), size);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });

    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_)
        corner_->installEventFilter(this);
    ApplyLayout();
}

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

void GridView::SetSelectMode(GridSelection mode)
{
    mode_ = mode;
    switch (mode) {
    case GridSelection::Free:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::ByRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::ByColumn:
        setSelectionBehavior(QAbstractItemView::SelectColumns);
        setSelectionMode(QAbstractItemView::ContiguousSelection);
        break;
    case GridSelection::RowList:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
    clearSelection();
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
        updateGeometries();
    }
}

QModelIndex GridView::IndexOf(int row, int col) const
{
    if (row < grid_.FixedRows() || col < grid_.FixedCols() || !grid_.Contains(row, col))
        return {};
    return model_->index(row - HeaderRows(), col - HeaderCols());
}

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

std::vector<int> GridView::HighlightedRows() const
{
    std::vector<char> marked(size_t(model_->rowCount()), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection())
        std::fill(marked.begin() + range.top(), marked.begin() + range.bottom() + 1, 1);
    std::vector<int> rows;
    for (size_t r = 0; r < marked.size(); ++r) {
        if (marked[r])
            rows.push_back(model_->GridRow(int(r)));
    }
    return rows;
}

void GridView::SelectRows(std::span<const int> rows)
{
    std::vector<int> sorted;
    for (int row : rows) {
        if (row >= grid_.FixedRows() && row < grid_.Rows())
            sorted.push_back(row - HeaderRows());
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

    QItemSelection selection;
    const int lastCol = model_->columnCount() - 1;
    for (size_t i = 0; i < sorted.size();) {
        size_t j = i;
        while (j + 1 < sorted.size() && sorted[j + 1] == sorted[j] + 1)
            ++j;
        selection.select(model_->index(sorted[i], 0), model_->index(sorted[j], std::max(lastCol, 0)));
        i = j + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!sorted.empty())
        selectionModel()->setCurrentIndex(model_->index(sorted.back(), 0), QItemSelectionModel::NoUpdate);
}

void GridView::SelectRange(const GridRange& range)
{
    const int top = std::max(range.top, grid_.FixedRows()) - HeaderRows();
    const int left = std::max(range.left, grid_.FixedCols()) - HeaderCols();
    const int bottom = std::min(range.bottom, grid_.Rows() - 1) - HeaderRows();
    const int right = std::min(range.right, grid_.Cols() - 1) - HeaderCols();
    if (top > bottom || left > right) {
        clearSelection();
        return;
    }
    const QItemSelection selection(model_->index(top, left), model_->index(bottom, right));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(model_->index(top, left), QItemSelectionModel::NoUpdate);
}

QString GridView::SelectionClipText(QStringView rowSeparator) const
{
    std::vector<char> rows(size_t(model_->rowCount()), 0);
    std::vector<char> cols(size_t(model_->columnCount()), 0);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        std::fill(rows.begin() + range.top(), rows.begin() + range.bottom() + 1, 1);
        std::fill(cols.begin() + range.left(), cols.begin() + range.right() + 1, 1);
    }
    QString text;
    bool firstRow = true;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r] || isRowHidden(int(r)))
            continue;
        if (!firstRow)
            text += rowSeparator;
        firstRow = false;
        bool firstCol = true;
        for (size_t c = 0; c < cols.size(); ++c) {
            if (!cols[c] || isColumnHidden(int(c)))
                continue;
            if (!firstCol)
                text += u'\t';
            firstCol = false;
            text += grid_.Text(model_->GridRow(int(r)), model_->GridCol(int(c)));
        }
    }
    return text;
}

void GridView::ApplyLayout()
{
    applyingLayout_ = true;
    const int headerRows = HeaderRows();
    const int headerCols = HeaderCols();
    horizontalHeader()->setVisible(headerRows > 0 && !grid_.IsRowHidden(0));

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

void GridView::OnSelectionChanged()
{
    if (mouseDown_)
        highlightPending_ = true;
    else
        emit HighlightChanged();
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown_ = true;
    QTableView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        mouseDown_ = false;
        if (highlightPending_) {
            highlightPending_ = false;
            emit HighlightChanged();
        }
    }
}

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
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
