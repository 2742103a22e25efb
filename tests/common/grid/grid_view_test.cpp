/*
 * Tests GridView, a Qt item view over a GridModel. The grid's first fixed row and column become
 * the horizontal and vertical headers, and the remaining cells form the model body. IndexOf,
 * CellRect, SelectRows, SelectRange and the CellEdited signal all take grid coordinates, while the
 * Qt model and the view's own row and column calls use body coordinates, one less. The fixture
 * shows an 8 x 3 lettered grid, and the tests cover selection modes, clipboard text, hidden rows
 * and columns, header sizes, editing, check boxes, styling roles, painting and very long grids.
 */
#include "common/grid/grid_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A grid of rows x cols whose cell (r, c) reads "r,c"; row 0 and column 0 fixed.
GridModel Lettered(int rows, int cols)
{
    // Each cell reads "row,col", so every result below names the grid cells it came from.
    GridModel grid(rows, cols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            grid.SetText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    }
    return grid;
}

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the default locale to C so results that depend on the locale do not vary with the
        // machine.
        QLocale::setDefault(QLocale::c());
        view = std::make_unique<GridView>();
        view->resize(400, 400);
        view->Grid() = Lettered(8, 3);
        view->show();
        QApplication::processEvents();
    }

    void Click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // An invalid rect means the cell is not on screen, and the click would land nowhere.
        const QRect rect = view->CellRect(row, col);
        ASSERT_TRUE(rect.isValid()) << row << "," << col;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    std::unique_ptr<GridView> view;
};

TEST_F(GridViewTest, FixedRowAndColumnAreTheHeaders)
{
    QAbstractItemModel* model = view->model();
    // 8 grid rows minus the fixed row give 7 body rows, and 3 columns minus the fixed one give 2.
    // Horizontal section 0 is grid cell (0,1), and vertical section 2 is grid cell (3,0).
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("0,1"));
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3,0"));
    EXPECT_EQ(model->data(view->IndexOf(3, 2)).toString(), QStringLiteral("3,2"));
    // IndexOf gives an invalid index for header cells and for rows past the end (row 8).
    EXPECT_FALSE(view->IndexOf(0, 1).isValid());
    EXPECT_FALSE(view->IndexOf(2, 0).isValid());
    EXPECT_FALSE(view->IndexOf(8, 1).isValid());

    // Further fixed rows show as cells that cannot be highlighted.
    view->Grid().SetFixedRows(2);
    EXPECT_EQ(model->rowCount(), 7);
    EXPECT_FALSE(view->IndexOf(1, 1).isValid());
    EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->flags(model->index(1, 0)) & Qt::ItemIsSelectable);
}

TEST_F(GridViewTest, RowListHighlightsRowsThatNeedNotTouch)
{
    view->SetSelectMode(GridSelection::RowList);
    QSignalSpy highlight(view.get(), &GridView::HighlightChanged);
    // In RowList mode a Ctrl click adds a row without dropping the others.
    Click(2, 1);
    Click(5, 2, Qt::ControlModifier);
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{2, 5}));
    EXPECT_GE(highlight.count(), 2);
    // Cells in a row are joined by a tab and rows by "\r" unless another row separator is passed.
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("2,1\t2,2\r5,1\t5,2"));
    EXPECT_EQ(view->SelectionClipText(u"\n"), QStringLiteral("2,1\t2,2\n5,1\t5,2"));

    Click(2, 1, Qt::ControlModifier);  // a second Ctrl click takes a row out again
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{5}));
    Click(5, 1);
    // Shift extends from the last plain click on row 5 to row 7.
    Click(7, 1, Qt::ShiftModifier);
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{5, 6, 7}));
}

TEST_F(GridViewTest, ByRowByColumnAndFreeSelections)
{
    view->SetSelectMode(GridSelection::ByRow);
    Click(2, 2);
    // ByRow extends over rows 2..4 and takes every body column of each row.
    Click(4, 1, Qt::ShiftModifier);
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("2,1\t2,2\r3,1\t3,2\r4,1\t4,2"));

    view->SetSelectMode(GridSelection::ByColumn);
    // Switching mode clears the earlier row highlight.
    EXPECT_TRUE(view->HighlightedRows().empty());
    Click(3, 2);
    // ByColumn takes the whole body column, rows 1..7, and each cell counts as its own row, so "|"
    // separates them.
    EXPECT_EQ(view->SelectionClipText(u"|"), QStringLiteral("1,2|2,2|3,2|4,2|5,2|6,2|7,2"));

    view->SetSelectMode(GridSelection::Free);
    Click(2, 1);
    Click(3, 2, Qt::ShiftModifier);
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("2,1\t2,2\r3,1\t3,2"));
    // The range reads as rows 6..9 and columns 0..1. Column 0 and rows 8 and 9 fall outside the
    // body, which leaves cells (6,1) and (7,1).
    view->SelectRange({6, 0, 9, 1});  // cut to the body: fixed column and rows past the end drop out
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("6,1\r7,1"));
}

TEST_F(GridViewTest, HiddenColumnsAndRowsStayOutOfViewAndClipboard)
{
    view->SetSelectMode(GridSelection::ByRow);
    // Width 0 on grid column 1 hides body column 0, and hiding grid row 3 hides body row 2.
    view->Grid().SetColumnWidth(1, 0);
    view->Grid().SetRowHidden(3, true);
    EXPECT_TRUE(view->isColumnHidden(0));
    EXPECT_TRUE(view->isRowHidden(2));
    view->SelectRows(std::vector<int>{2, 3, 4});
    // Of rows 2..4, row 3 is hidden and column 1 has width 0, so only column 2 of rows 2 and 4 is
    // copied.
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("2,2\r4,2"));

    view->Grid().SetColumnWidth(1, 80);
    view->Grid().SetRowHidden(3, false);
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_EQ(view->columnWidth(0), 80);
    EXPECT_FALSE(view->isRowHidden(2));

    // The fixed column is the row header: width 0 hides it.
    view->Grid().SetColumnWidth(0, 0);
    EXPECT_TRUE(view->verticalHeader()->isHidden());
    view->Grid().SetColumnWidth(0, 40);
    EXPECT_FALSE(view->verticalHeader()->isHidden());
    EXPECT_EQ(view->verticalHeader()->width(), 40);
}

// A row header may be drawn wider than the grid's column 0, never narrower,
// and never shown where column 0 is hidden; the grid's width stays its own.
TEST_F(GridViewTest, RowHeaderTakesItsMinimumWidth)
{
    const struct {
        int gridWidth;
        int minimum;
        int shown;  // 0: hidden
    } cases[] = {{40, 120, 120}, {150, 120, 150}, {40, 0, 40}, {0, 120, 0}};
    for (const auto& c : cases) {
        view->Grid().SetColumnWidth(0, c.gridWidth);
        view->SetMinRowHeaderWidth(c.minimum);
        QApplication::processEvents();
        EXPECT_EQ(view->verticalHeader()->isHidden(), c.shown == 0) << c.gridWidth << " " << c.minimum;
        if (c.shown > 0) {
            EXPECT_EQ(view->verticalHeader()->width(), c.shown) << c.gridWidth << " " << c.minimum;
            // The viewport starts right after the header plus the frame.
            EXPECT_EQ(view->viewport()->geometry().left(), c.shown + view->frameWidth());
        }
        EXPECT_EQ(view->Grid().ColumnWidth(0), c.gridWidth);
    }
}

TEST_F(GridViewTest, HighlightSurvivesARebuildOfTheGrid)
{
    view->SetSelectMode(GridSelection::RowList);
    view->SelectRows(std::vector<int>{2, 5});
    // The highlight is kept by grid row number across assigning a new grid, and 20 rows give 19
    // body rows.
    view->Grid() = Lettered(20, 3);  // a longer schedule
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{2, 5}));
    EXPECT_EQ(view->model()->rowCount(), 19);
    // The 4-row grid ends at row 3, so row 5 drops out and row 2 stays.
    view->Grid() = Lettered(4, 3);  // a shorter one drops the rows past its end
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{2}));
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("2,1\t2,2"));
}

TEST_F(GridViewTest, EditsOnlyWhereTheRuleAllows)
{
    QSignalSpy edited(view.get(), &GridView::CellEdited);
    view->setCurrentIndex(view->IndexOf(2, 1));
    // With no edit rule set, edit() opens no line editor.
    view->edit(view->IndexOf(2, 1));
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);

    // The rule gets grid row and column, and here it allows only column 1.
    view->SetEditRule([](int, int col) { return col == 1; });
    view->setFocus();
    view->setCurrentIndex(view->IndexOf(2, 1));
    QTest::keyClick(view.get(), Qt::Key_F2);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Title"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit happens only after events are processed, so the text is checked after
    // processEvents.
    QApplication::processEvents();  // the delegate commits after the key
    EXPECT_EQ(view->Grid().Text(2, 1), QStringLiteral("Title"));
    ASSERT_EQ(edited.count(), 1);
    // CellEdited reports grid coordinates (2,1), not body ones.
    EXPECT_EQ(edited.at(0).at(0).toInt(), 2);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 1);
    // The rule refuses column 2, so setData fails and the text stays as it was.
    EXPECT_FALSE(view->model()->setData(view->IndexOf(2, 2), QStringLiteral("x")));
    EXPECT_EQ(view->Grid().Text(2, 2), QStringLiteral("2,2"));
}

TEST_F(GridViewTest, CheckBoxesTickOnlyWhereEditable)
{
    GridModel& grid = view->Grid();
    grid.SetCheck(3, 1, CellCheck::Checked);
    grid.SetCheck(3, 2, CellCheck::Unchecked);
    QAbstractItemModel* model = view->model();
    const QModelIndex ticked = view->IndexOf(3, 1);
    EXPECT_EQ(model->data(ticked, Qt::CheckStateRole).toInt(), Qt::Checked);
    // A cell with no check set reports no check state at all.
    EXPECT_FALSE(model->data(view->IndexOf(4, 1), Qt::CheckStateRole).isValid());
    // Without an edit rule, even a check box cannot be toggled through the model.
    EXPECT_FALSE(model->setData(ticked, Qt::Unchecked, Qt::CheckStateRole));

    view->SetEditRule([](int, int) { return true; });
    EXPECT_TRUE(model->flags(ticked) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(model->setData(ticked, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(3, 1).check, CellCheck::Unchecked);
    // A check box cell opens no text editor on a double click.
    EXPECT_FALSE(model->flags(ticked) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->setData(ticked, QStringLiteral("x"), Qt::EditRole));
    EXPECT_TRUE(model->flags(view->IndexOf(4, 1)) & Qt::ItemIsEditable);
}

TEST_F(GridViewTest, ACentredCheckBoxIsDrawnAndTickedInTheMiddle)
{
    GridModel& grid = view->Grid();
    grid.SetText(3, 1, QString());
    grid.SetCheck(3, 1, CellCheck::Checked);
    grid.SetAlign(3, 1, CellAlign::Center);
    grid.SetBackground(3, 1, CellColor::FromRgb(0xcf, 0xe2, 0xf3));
    view->SetEditRule([](int row, int col) { return row == 3 && col == 1; });
    // Body column 0 is grid column 1, widened so the box sits well away from the left edge.
    view->setColumnWidth(0, 120);
    QApplication::processEvents();
    const QRect cell = view->CellRect(3, 1);

    // The box's pixels lie around the cell's middle.
    const QImage image = view->viewport()->grab().toImage();
    // The pixel two in from the top left corner is taken as the cell background. The loops find
    // the leftmost and rightmost pixels that differ from it.
    const QRgb background = image.pixel(cell.left() + 2, cell.top() + 2);
    int left = cell.right();
    int right = cell.left();
    for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
        for (int x = cell.left() + 1; x < cell.right(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_LT(left, right) << "no box drawn";
    // The box's horizontal middle must lie within 2 pixels of the cell centre.
    EXPECT_NEAR((left + right) / 2.0, cell.center().x(), 2.0);

    // A click at the left, where a box normally sits, ticks nothing; one in the middle does.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.left() + 6, cell.center().y()));
    EXPECT_EQ(grid.Cell(3, 1).check, CellCheck::Checked);
    QSignalSpy edited(view.get(), &GridView::CellEdited);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(grid.Cell(3, 1).check, CellCheck::Unchecked);
    EXPECT_EQ(edited.count(), 1);
    // Space toggles the current cell's box, which the centre click made current.
    QTest::keyClick(view->viewport(), Qt::Key_Space);
    EXPECT_EQ(grid.Cell(3, 1).check, CellCheck::Checked);
}

TEST_F(GridViewTest, StylesReachThePainter)
{
    GridModel& grid = view->Grid();
    grid.SetBackground(2, 1, CellColor::FromRgb(255, 255, 0));
    grid.SetForeground(2, 1, CellColor::FromRgb(0, 0, 160));
    grid.SetBold(2, 1, true);
    grid.SetAlign(2, 1, CellAlign::Center);
    grid.SetText(4, 1, QStringLiteral("1,234.50"));
    grid.SetBold(0, 2, true);
    grid.SetAlign(5, 0, CellAlign::Left);

    QAbstractItemModel* model = view->model();
    const QModelIndex styled = view->IndexOf(2, 1);
    EXPECT_EQ(model->data(styled, Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_EQ(model->data(styled, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 160));
    EXPECT_TRUE(model->data(styled, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->data(styled, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // General alignment: numbers right, texts left.
    EXPECT_EQ(model->data(view->IndexOf(4, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    EXPECT_EQ(model->data(view->IndexOf(4, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignLeft));
    // An unstyled cell gives no font, so the view's default applies.
    EXPECT_FALSE(model->data(view->IndexOf(4, 2), Qt::FontRole).isValid());
    // Header cells keep their style too.
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model->headerData(4, Qt::Vertical, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignLeft));
}

// The view draws plain texts itself; every cell must look as the style's own
// item delegate draws it: alignments, bold, colours, numbers, highlighted
// cells, the current cell, texts cut off, several lines, check boxes, and
// texts drawn partly from a fallback font (CJK from fonts-droid-fallback, an
// emoji no installed font has) or right to left.
TEST(GridViewPaintTest, CellsLookAsTheStyleDrawsThem)
{
    // The CJK text below needs a font that has its glyphs.
    ASSERT_TRUE(QFontDatabase::families(QFontDatabase::SimplifiedChinese).size() > 0)
        << "a CJK font is needed (fonts-droid-fallback, installed by test.sh)";
    GridModel grid(11, 5);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    const char* texts[] = {"Case 1", "-1,234.56", "12.50%", "N/A", "", "a rather long text that is cut off",
                           "two\nlines", "tab\there", "€ ü 日本", "0.00", "Yearly", "(1,000.00)",
                           "Zins 日本 5", "שלום 12", "مرحبا", "cafe\u0301", "😀 1", "Ünïcödé"};
    int next = 0;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetText(r, c, QString::fromUtf8(texts[next++ % std::size(texts)]));
    }
    // Ranges are written as first row, first column, last row, last column.
    grid.SetAlign(GridRange{1, 1, 8, 1}, CellAlign::Right);
    grid.SetAlign(GridRange{1, 2, 8, 2}, CellAlign::Center);
    grid.SetAlign(GridRange{1, 3, 4, 3}, CellAlign::Left);
    grid.SetBold(grid.RowRange(2), true);
    grid.SetBackground(GridRange{1, 2, 8, 2}, CellColor::FromRgb(0xf9, 0xfd, 0xbd));
    grid.SetForeground(GridRange{3, 1, 5, 4}, CellColor::FromRgb(0, 0, 255));
    grid.SetCheck(7, 4, CellCheck::Checked);

    // One view painted with its own delegate, then with the style's.
    GridView view;
    view.resize(420, 330);
    view.Grid() = grid;
    view.setColumnWidth(1, 90);
    view.setColumnWidth(2, 70);
    view.SelectRange(GridRange{5, 1, 6, 3});
    view.show();
    QApplication::processEvents();
    // The same view is grabbed first with a QStyledItemDelegate as the expected image, then with
    // its own delegate restored. Any differing pixel fails.
    QAbstractItemDelegate* own = view.itemDelegate();
    QStyledItemDelegate styled;
    view.setItemDelegate(&styled);
    const QImage expected = view.grab().toImage();
    view.setItemDelegate(own);
    const QImage actual = view.grab().toImage();
    ASSERT_EQ(actual.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x)
            differing += actual.pixel(x, y) != expected.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST(GridViewHeaderTest, ColumnHeaderIsAsTallAsQtMakesIt)
{
    // Header texts of one, two and no lines, some bold: the view's header
    // measures one of each kind; Qt's own measures them all.
    struct Case {
        const char* what;
        std::function<void(GridModel&)> set;
    };
    // Each case changes header row 0 of a 220-column grid before both heights are measured.
    const Case cases[] = {
        {"one line", [](GridModel&) {}},
        {"bold", [](GridModel& grid) { grid.SetBold(0, 7, true); }},
        {"two lines", [](GridModel& grid) { grid.SetText(0, 150, "Case\n150"); }},
        {"empty", [](GridModel& grid) {
             for (int c = 0; c < grid.Cols(); ++c)
                 grid.SetText(0, c, QString());
         }},
    };
    for (const Case& c : cases) {
        GridView view;
        view.Grid() = Lettered(3, 220);
        c.set(view.Grid());
        // A plain QHeaderView on the same model gives the height Qt itself computes.
        QHeaderView qts(Qt::Horizontal);
        qts.setModel(view.model());
        EXPECT_EQ(view.horizontalHeader()->sizeHint().height(), qts.sizeHint().height()) << c.what;
    }
}

TEST_F(GridViewTest, DragReportsTheHighlightOnceTheButtonIsUp)
{
    view->SetSelectMode(GridSelection::RowList);
    QSignalSpy highlight(view.get(), &GridView::HighlightChanged);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(1, 1).center());
    // The move is sent with the left button held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(view->CellRect(4, 1).center()),
                     view->viewport()->mapToGlobal(QPointF(view->CellRect(4, 1).center())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    // No HighlightChanged is emitted during the drag, only one on release, covering rows 1..4.
    EXPECT_EQ(highlight.count(), 0);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->CellRect(4, 1).center());
    EXPECT_EQ(highlight.count(), 1);
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(GridViewTest, ManyThousandRowsAreSelectableAtBothEnds)
{
    view->SetSelectMode(GridSelection::RowList);
    // 18,252 grid rows give rows 1..18,251 in the body.
    GridModel big(18'252, 2);
    big.SetFixedRows(1);
    big.SetFixedCols(1);
    for (int r = 1; r < big.Rows(); ++r)
        big.SetText(r, 1, QString::number(r));
    view->Grid() = std::move(big);
    view->SelectRows(std::vector<int>{1, 18'251});
    EXPECT_EQ(view->HighlightedRows(), (std::vector<int>{1, 18'251}));
    // Only body column 1 exists, so each row copies one cell.
    EXPECT_EQ(view->SelectionClipText(), QStringLiteral("1\r18251"));
    view->scrollToBottom();
    QApplication::processEvents();
    EXPECT_TRUE(view->CellRect(18'251, 1).isValid());
    // After scrolling to the bottom, the last row has a real rect inside the viewport.
    EXPECT_TRUE(view->viewport()->rect().intersects(view->CellRect(18'251, 1)));
}

}  // namespace
