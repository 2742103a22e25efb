#include "common/sheet/sheet_view.h"

#include "common/files/cell_text_limit.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_undo.h"
#include "support/fake_desktop_services.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        sheet.SetLocale(QLocale::c());
        view.resize(600, 400);
        view.show();
        QApplication::setActiveWindow(&view);
    }
    QString Shown(int row, int col) const
    {
        return view.model()->index(row - 1, col - 1).data(Qt::DisplayRole).toString();
    }
    // Types text into cell (row, col) the way a user does: select, type, Enter.
    void TypeInto(int row, int col, const QString& text)
    {
        view.setFocus();
        view.setCurrentIndex(view.model()->index(row - 1, col - 1));
        // Each key goes where the focus is: the view first, then its cell editor.
        for (QChar ch : text) {
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
            QTest::keyClick(target, ch.toLatin1());
        }
        if (QWidget* editor = QApplication::focusWidget(); editor && editor != &view)
            QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();  // the delegate commits through a queued call
    }

    Sheet sheet{20, 5};
    FakeDesktopServices services;
    SheetView view{sheet, services};
};

TEST_F(SheetViewTest, ShowsFormattedCellsCaptionsAndHeadings)
{
    {
        Sheet::Batch batch(sheet);
        sheet.SetNumber(1, 1, 1398.4345);
        sheet.SetColumnFormat(1, QStringLiteral("##,##0.00"));
        sheet.SetFormula(2, 1, QStringLiteral("A1*2"));
        sheet.SetNumber(1, 2, 0.23375);
        sheet.SetCellFormat(1, 2, QStringLiteral("0.00%"));
        sheet.SetText(1, 3, QStringLiteral("note"));
        sheet.SetColumnCaption(1, QStringLiteral("Payment"));
        sheet.SetRowHeading(1, QStringLiteral("1926"));
        sheet.SetColumnWidth(4, 0);
    }
    view.ApplyColumnWidths();
    EXPECT_EQ(Shown(1, 1), QStringLiteral("1,398.43"));
    EXPECT_EQ(Shown(2, 1), QStringLiteral("2,796.87"));
    EXPECT_EQ(Shown(1, 2), QStringLiteral("23.38%"));
    EXPECT_EQ(Shown(1, 3), QStringLiteral("note"));
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Payment"));
    EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    EXPECT_EQ(view.model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1926"));
    EXPECT_EQ(view.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    EXPECT_TRUE(view.isColumnHidden(3));
    EXPECT_FALSE(view.isColumnHidden(2));
    // Numbers line up on the right, texts on the left.
    EXPECT_TRUE(view.model()->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(view.model()->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);

    // A change the sheet makes later reaches the view, rows too.
    sheet.SetNumber(1, 1, 10);
    EXPECT_EQ(Shown(2, 1), QStringLiteral("20.00"));
    sheet.SetMaxRow(30);
    EXPECT_EQ(view.model()->rowCount(), 30);
}

TEST_F(SheetViewTest, ZoomScalesColumnWidths)
{
    sheet.SetColumnWidth(1, 200);
    view.ApplyColumnWidths();
    EXPECT_EQ(view.columnWidth(0), 200);
    view.SetZoom(50);
    EXPECT_EQ(view.Zoom(), 50);
    EXPECT_EQ(view.columnWidth(0), 100);
    view.SetZoom(90);
    EXPECT_EQ(view.columnWidth(0), 180);
}

TEST_F(SheetViewTest, TypingEntersOnlyWhereThePageAllowsAndThroughItsFilter)
{
    sheet.SetFormula(1, 2, QStringLiteral("A1*3"));
    view.SetEditable([](int, int col) { return col == 1; });
    view.SetKeyFilter([](QChar ch) { return ch.isDigit() || ch == QLatin1Char('.') || ch == QLatin1Char('-'); });
    QSignalSpy ended(&view, &SheetView::EditEnded);

    TypeInto(1, 1, QStringLiteral("1/2.5"));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 1), 12.5);  // "/" refused as typed
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 37.5);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(ended[0][0].toInt(), 1);
    EXPECT_EQ(ended[0][1].toInt(), 1);

    TypeInto(3, 2, QStringLiteral("99"));
    EXPECT_TRUE(sheet.Value(3, 2).IsEmpty());
    // A refused first character does not even open the editor.
    TypeInto(2, 1, QStringLiteral("/"));
    EXPECT_TRUE(sheet.Value(2, 1).IsEmpty());
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(SheetViewTest, SelectionIsMirroredIntoTheSheetAndCopiedAsText)
{
    {
        Sheet::Batch batch(sheet);
        sheet.SetNumber(1, 1, 1);
        sheet.SetNumber(1, 2, 2);
        sheet.SetNumber(2, 1, 3);
        sheet.SetText(2, 2, QStringLiteral("x"));
    }
    view.SelectRange({{1, 1}, {2, 2}});
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("A1:B2"));
    EXPECT_EQ(sheet.ActiveCell(), (CellAddress{1, 1}));
    view.Copy();
    EXPECT_EQ(services.clipboard, sheet.CopyText({{1, 1}, {2, 2}}));
    EXPECT_TRUE(services.clipboard.startsWith(QStringLiteral("1\t2")));

    // Ctrl+C in the sheet copies through the desktop as well.
    services.clipboard.clear();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(services.clipboard.isEmpty());

    view.Cut();
    EXPECT_TRUE(sheet.Value(1, 1).IsEmpty());
    EXPECT_TRUE(sheet.Value(2, 2).IsEmpty());

    services.clipboard = QStringLiteral("7\t8\r\n9\t10\r\n");
    view.SelectRange({{4, 2}, {4, 2}});
    const CellRange pasted = view.Paste();
    EXPECT_EQ(pasted, (CellRange{{4, 2}, {5, 3}}));
    EXPECT_DOUBLE_EQ(sheet.Number(5, 3), 10);
}

// A1 clicked, then A10 with Ctrl: Cut and Copy must never reach A2:A9.
TEST_F(SheetViewTest, CtrlClickStartsANewRangeInsteadOfAddingOne)
{
    for (int row = 1; row <= 10; ++row)
        sheet.SetNumber(row, 1, row);
    auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
        const QRect cell = view.visualRect(view.model()->index(row - 1, 0));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(1, Qt::NoModifier);
    click(10, Qt::ControlModifier);
    EXPECT_EQ(view.SelectedRange(), (CellRange{{10, 1}, {10, 1}}));
    EXPECT_EQ(sheet.SelectionText(), QStringLiteral("A10"));

    view.Cut();
    EXPECT_EQ(services.clipboard.trimmed(), QStringLiteral("10"));
    EXPECT_TRUE(sheet.Value(10, 1).IsEmpty());
    for (int row = 1; row <= 9; ++row)
        EXPECT_DOUBLE_EQ(sheet.Number(row, 1), row) << "A" << row;

    // Shift still stretches the one range.
    click(2, Qt::NoModifier);
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(view.SelectedRange(), (CellRange{{2, 1}, {4, 1}}));
}

// Should a page ever hand the view several areas, Cut and Copy refuse with a
// message and leave the cells and the clipboard alone.
TEST_F(SheetViewTest, CutAndCopyRefuseSeveralAreas)
{
    for (int row = 1; row <= 10; ++row)
        sheet.SetNumber(row, 1, row);
    view.SelectRange({{1, 1}, {1, 1}});
    view.selectionModel()->select(view.model()->index(9, 0), QItemSelectionModel::Select);
    services.clipboard = QStringLiteral("before");

    view.Cut();
    view.Copy();
    ASSERT_EQ(services.messages.size(), 2);
    for (const FakeDesktopServices::ShownMessage& message : services.messages) {
        EXPECT_EQ(message.text, QStringLiteral("Cut and Copy work on one rectangular range. "
                                               "Select a single range and try again."));
        EXPECT_EQ(message.icon, DesktopServices::Icon::Warning);
    }
    EXPECT_EQ(services.clipboard, QStringLiteral("before"));
    for (int row = 1; row <= 10; ++row)
        EXPECT_DOUBLE_EQ(sheet.Number(row, 1), row) << "A" << row;

    // Areas that together fill a rectangle are one range.
    view.SelectRange({{1, 1}, {2, 1}});
    view.selectionModel()->select(QItemSelection(view.model()->index(2, 0), view.model()->index(3, 0)),
                                  QItemSelectionModel::Select);
    view.Copy();
    EXPECT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.clipboard, sheet.CopyText({{1, 1}, {4, 1}}));
}

// A pasted cell holds at most kMaxCellChars characters: a longer one is cut,
// and the user is told; texts that fit once trimmed paste whole, silently.
TEST_F(SheetViewTest, PasteCutsOverlongTextsAndSaysSo)
{
    const QString fits(kMaxCellChars, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString clipboard;
        QString b2;  // what cell B2 then holds
        bool told;
    };
    const Case cases[] = {
        {"as long as a cell holds", QStringLiteral("a\t") + fits, fits, false},
        {"blanks around do not count", QStringLiteral("a\t  ") + fits + QStringLiteral("  \r\n"), fits, false},
        {"one character more", QStringLiteral("a\t") + fits + QLatin1Char('y'), fits, true},
        {"five million", QStringLiteral("a\t") + QString(5'000'000, QLatin1Char('x')) + QStringLiteral("\r\nb"), fits,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.Clear({{1, 1}, {20, 5}}, Sheet::ClearWhat::Contents);
        services.messages.clear();
        services.clipboard = c.clipboard;
        view.SelectRange({{2, 1}, {2, 1}});
        view.Paste();
        EXPECT_EQ(sheet.FormulaText(2, 1), QStringLiteral("a"));
        EXPECT_EQ(sheet.FormulaText(2, 2).size(), c.b2.size());
        EXPECT_EQ(sheet.FormulaText(2, 2) == c.b2, true);
        ASSERT_EQ(services.messages.size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(services.messages[0].text,
                      QStringLiteral("Some cells held more than 32,767 characters; only their first 32,767 "
                                     "characters were kept."));
            EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Information);
        }
    }
}

// Typing, Cut and Paste are steps of the sheet's history; an undo tells the
// page of the cells it wrote, and a write of the program's own ends the history.
TEST_F(SheetViewTest, TypingCutAndPasteAreStepsOfTheHistory)
{
    sheet.SetFormula(1, 2, QStringLiteral("A1*3"));
    view.SetEditable([](int, int col) { return col == 1; });
    QUndoStack* history = view.Undo().Stack();
    QSignalSpy ended(&view, &SheetView::EditEnded);

    TypeInto(1, 1, QStringLiteral("4"));
    EXPECT_EQ(history->undoText(), QStringLiteral("Typing in A1"));
    view.SelectRange({{1, 1}, {1, 2}});
    view.Cut();
    EXPECT_TRUE(sheet.Value(1, 2).IsEmpty());
    services.clipboard = QStringLiteral("7\t=A1+1");
    view.SelectRange({{2, 1}, {2, 1}});
    view.Paste();
    ASSERT_EQ(history->count(), 3);
    EXPECT_EQ(history->undoText(), QStringLiteral("Paste"));

    history->undo();  // Paste
    EXPECT_TRUE(sheet.Value(2, 1).IsEmpty());
    history->undo();  // Cut: the formula and what it computes come back
    EXPECT_EQ(sheet.FormulaText(1, 2), QStringLiteral("=A1*3"));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 12.0);
    history->undo();  // Typing
    EXPECT_TRUE(sheet.Value(1, 1).IsEmpty());
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 0.0);
    EXPECT_FALSE(history->canUndo());
    // The page heard of the cells each undo wrote.
    EXPECT_GE(ended.count(), 1 + 1 + 2 + 1);

    history->redo();
    history->redo();
    history->redo();
    EXPECT_DOUBLE_EQ(sheet.Number(2, 1), 7.0);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 2), 1.0);  // =A1+1, with A1 cut again
    EXPECT_TRUE(sheet.Value(1, 2).IsEmpty());

    // A recalculation writing into the sheet ends the history.
    sheet.SetNumber(9, 1, 1);
    EXPECT_EQ(history->count(), 0);
    EXPECT_DOUBLE_EQ(sheet.Number(2, 1), 7.0);
}

}  // namespace
