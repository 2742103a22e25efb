// The grid view's painters: a header that measures little, a delegate that draws plain texts fast.
#include "common/grid/grid_view_paint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Clickable sections let a click on a header section select its row or column. Highlighted
// sections mark the rows and columns that hold the selection.
GridHeaderView::GridHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

// A positive width fixes the widget's width, and sizeHint then reports it for a vertical header
// without reading the model. Passing 0 only makes sizeHint measure again.
void GridHeaderView::SetFixedExtent(int width)
{
    fixedWidth_ = width;
    if (width > 0)
        setFixedWidth(width);
}

// There are three cases. A vertical header with a fixed width answers at once, with the default
// section size as its height. A horizontal header with a model is measured one section per kind.
// Anything else gets QHeaderView's own measure.
QSize GridHeaderView::sizeHint() const
{
    if (orientation() == Qt::Vertical && fixedWidth_ > 0)
        return {fixedWidth_, defaultSectionSize()};
    if (orientation() == Qt::Horizontal && model())
        return MeasuredByKind();
    return QHeaderView::sizeHint();
}

QSize GridHeaderView::MeasuredByKind() const
{
    // These three values decide a section's height. The defaulted == lets std::find tell a kind
    // already measured from a new one.
    struct Kind {
        QFont font;
        qsizetype lines;
        bool icon;
        bool operator==(const Kind&) const = default;
    };
    // Few kinds are expected, so a linear search over a vector is enough.
    std::vector<Kind> measured;
    QSize hint(0, 0);
    // This reads the section's font, text and icon from the model. Only a new kind pays for
    // sectionSizeFromContents. Lines count as newlines plus one, and empty text as 0: "Total\nnet"
    // has 2 lines, "" has 0.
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
    // This walks from the front until 100 visible sections are checked. It leaves first one past
    // the last index it visited, so the backward walk never revisits them.
    for (int checked = 0; checked < 100 && first < sections; ++first) {
        if (!isSectionHidden(first)) {
            consider(first);
            ++checked;
        }
    }
    // This walks back from the end, stopping at first or at the last 100 indices. With 150
    // sections and none hidden, the front walk takes 0–99 and this one takes 149 down to 100. With
    // 30 sections, this loop does not run. The hint stays (0, 0) when every section is hidden.
    for (int last = sections - 1, checked = 0; last >= std::max(first, sections - 100) && checked < 100; --last) {
        if (!isSectionHidden(last)) {
            consider(last);
            ++checked;
        }
    }
    return hint;
}

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (LoneCheckBox(opt)) {
        PaintLoneCheckBox(painter, opt, style);
        return;
    }
    // Check boxes with text, icons and wrapped text are laid out by the style's own geometry,
    // which this path does not reproduce.
    const auto special = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                       | QStyleOptionViewItem::WrapText;
    // Centred texts too: the style's half pixels round in ways a static
    // text does not always meet.
    if ((opt.features & special) || (opt.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        || opt.direction != Qt::LeftToRight || (opt.displayAlignment & Qt::AlignHCenter) || !Plain(opt.text)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text is inset on each side by the focus frame margin plus one pixel. The text must fit
    // this narrower rect, otherwise the style draws it and elides it.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    // Empty text leaves text null, so only the cell's background is drawn.
    const LaidText* text = nullptr;
    if (!opt.text.isEmpty()) {
        text = Laid(opt.text, opt.font);
        // A null result means the font lacks a glyph or the text runs right to left. Either way
        // the style must lay the text out.
        if (!text || text->width > textRect.width()) {  // or cut off with an ellipsis
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
    }

    // Save, clip and restore keep the pen, the font and any overflow from reaching neighbouring
    // cells.
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (text) {
        // A disabled cell uses Disabled. An enabled cell in an inactive window uses Inactive. Only
        // an enabled cell in an active window stays Normal. A selected cell takes HighlightedText
        // from that group.
        QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        painter->setFont(opt.font);
        // Placed as the style places a one-line layout of the cell's width.
        const QFontMetricsF metrics(opt.font);
        const int height = qRound(metrics.ascent() + metrics.descent());
        // The box spans the whole text width, so its left edge is textRect's left edge, and only
        // the vertical alignment moves its top.
        const QRect line = QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                               QSize(textRect.width(), height), textRect);
        qreal x = line.left();
        // Right alignment shifts the text by the spare width. With a width of 100 and a text of
        // 37.5, x becomes left + 62.5. Centred texts never get here, and the direction here is
        // always left to right.
        if (opt.displayAlignment & Qt::AlignRight)
            x += textRect.width() - text->width;
        painter->drawStaticText(QPointF(x, line.top()), text->text);
    }
    painter->restore();
}

// Only lone check boxes are handled here, because the base class would look for the box at the
// cell's left.
bool GridItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!LoneCheckBox(opt))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const Qt::ItemFlags flags = model->flags(index);
    // Returning false leaves the event to the view when the cell cannot be ticked.
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !(opt.state & QStyle::State_Enabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        // A press outside the drawn box, or with another button, is not taken. For example, a
        // click elsewhere in the cell still selects it.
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
    // A checked box becomes unchecked. An unchecked or partly checked box becomes checked. The
    // result is whatever setData reports.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool GridItemDelegate::LoneCheckBox(const QStyleOptionViewItem& opt)
{
    // Left-aligned lone boxes are left to the style, which already draws them at the left.
    return (opt.features & QStyleOptionViewItem::HasCheckIndicator) && opt.text.isEmpty()
        && !(opt.features & QStyleOptionViewItem::HasDecoration)
        && (opt.displayAlignment & (Qt::AlignHCenter | Qt::AlignRight));
}

QRect GridItemDelegate::CheckRect(const QStyleOptionViewItem& opt, const QStyle* style)
{
    // Only the indicator's size is taken from the style. Its position comes from aligning it in
    // the whole cell rect, with no text margin.
    const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget).size();
    return QStyle::alignedRect(opt.direction, opt.displayAlignment, size, opt.rect);
}

void GridItemDelegate::PaintLoneCheckBox(QPainter* painter, const QStyleOptionViewItem& opt, const QStyle* style)
{
    painter->save();
    painter->setClipRect(opt.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
    QStyleOptionViewItem box(opt);
    box.rect = CheckRect(opt, style);
    // Focus is dropped from the box so the indicator is not drawn focused. The focus frame is
    // drawn separately below.
    box.state &= ~QStyle::State_HasFocus;
    // The indicator primitive reads the tick from these state flags, not from checkState.
    box.state |= opt.checkState == Qt::Checked          ? QStyle::State_On
                 : opt.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                          : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // This copies the base QStyleOption part of opt (state, palette, direction) into the focus
        // option.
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

bool GridItemDelegate::Plain(const QString& text)
{
    // Tabs, newlines and the line and paragraph separators all fail, so those texts go to the
    // style. An empty text counts as plain.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
    });
}

bool GridItemDelegate::OwnGlyphs(const QString& text, const QRawFont& font)
{
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        // ASCII is skipped without asking the font.
        if (it->unicode() < 0x80)
            continue;
        char32_t ucs4 = it->unicode();
        // A surrogate pair is tested as one character. A lone surrogate is tested as its own code
        // unit.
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

const GridItemDelegate::LaidText* GridItemDelegate::Laid(const QString& text, const QFont& font) const
{
    Store* store = nullptr;
    // There is at most one store per font, because a store is added only when none matches.
    for (Store& kept : stores_) {
        if (kept.font == font)
            store = &kept;
    }
    if (!store) {
        // A fifth font clears every store. This, and emplace_back's reallocation, mean a returned
        // pointer is valid only until the next call.
        if (stores_.size() >= 4)
            stores_.clear();
        store = &stores_.emplace_back(Store{font, QRawFont::fromFont(font), {}});
    }
    // At 4096 texts the store for this font is emptied whole, rather than evicting entries one by
    // one.
    if (store->texts.size() >= 4096)
        store->texts.clear();
    auto found = store->texts.find(text);
    if (found == store->texts.end()) {
        // A text that fails is not remembered, so it is checked again on each paint.
        if (!OwnGlyphs(text, store->raw))
            return nullptr;
        // The width comes from horizontalAdvance, so the fit test and right alignment use the
        // layout's measure.
        LaidText laid{QStaticText(text), QFontMetricsF(font).horizontalAdvance(text)};
        laid.text.setTextFormat(Qt::PlainText);
        // Preparing the text with the font and an identity transform lays it out once here, not at
        // its first draw.
        laid.text.prepare(QTransform(), font);
        found = store->texts.insert(text, laid);
    }
    return &found.value();
}
