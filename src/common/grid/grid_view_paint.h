// The grid view's painters: a header that measures little, a delegate that draws plain texts fast.
#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QRawFont>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <vector>

// A header that measures no more than it must. The view takes a row
// header's width from its size hint: one of fixed width needs no measure
// (measuring read the first and last hundred rows on every reset, only to be
// cut to that width). A column header's height comes from one section of
// each kind.
class GridHeaderView final : public QHeaderView {
public:
    explicit GridHeaderView(Qt::Orientation orientation, QWidget* parent);

    // Gives the header this fixed width (a vertical header), or none (0).
    void SetFixedExtent(int width);

    QSize sizeHint() const override;

private:
    // QHeaderView's hint (the largest of the first and last hundred visible
    // sections) measuring one section of each kind: a section's height
    // depends on its font, its number of lines and whether it has an icon,
    // and measuring texts is what costs. The width is that of the sections
    // measured; a view takes only a column header's height.
    QSize MeasuredByKind() const;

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Ticks and unticks a lone check box where it is drawn (the style's
    // delegate looks for it at the cell's left).
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // A check box without text in a cell aligned centre or right: drawn
    // where the alignment puts it (the style puts it at the left always).
    static bool LoneCheckBox(const QStyleOptionViewItem& opt);

    static QRect CheckRect(const QStyleOptionViewItem& opt, const QStyle* style);

    // Background, box and focus frame as the style draws them, the box moved.
    static void PaintLoneCheckBox(QPainter* painter, const QStyleOptionViewItem& opt, const QStyle* style);

    // One line of printable characters: what a static text lays out as the
    // style would. (The delegate shows a line break as U+2028.)
    static bool Plain(const QString& text);

    // Whether the font itself has every character of the text, so no
    // fallback font is drawn from, and none runs right to left.
    static bool OwnGlyphs(const QString& text, const QRawFont& font);

    // The laid-out text, kept per font; none for a text the style must
    // draw. The store is emptied when it grows large; a screenful holds a
    // few hundred texts.
    // A static text with its advance, kerning included, as the style's
    // layout measures it (the static text's own size can be a pixel off).
    struct LaidText {
        QStaticText text;
        qreal width = 0;
    };

    const LaidText* Laid(const QString& text, const QFont& font) const;

    struct Store {
        QFont font;
        QRawFont raw;  // the font's own glyphs, without fallbacks
        QHash<QString, LaidText> texts;
    };
    mutable std::vector<Store> stores_;
};
