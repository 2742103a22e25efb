#pragma once

#include "common/focus/focus_table_view.h"
#include "common/sheet/sheet.h"

#include <QMenu>
#include <QPointer>

#include <functional>

class DesktopServices;
class QMenu;
class SheetModel;
class SheetUndo;

// A sheet on screen: column captions and row headings as headers, number
// formats, hidden columns, zoom, selection by mouse and keyboard, typing
// into the cells the page allows, and copy and paste through the desktop.
// The view's selection and current cell are mirrored into the sheet. Tab
// and Shift+Tab leave the sheet; the arrows and Enter move inside.
class SheetView : public FocusTableView {
    Q_OBJECT
public:
    SheetView(Sheet& sheet, DesktopServices& services, QWidget* parent = nullptr);

    Sheet& GetSheet() const { return sheet_; }
    SheetModel& Model() const { return *model_; }
    // The sheet's undo history: typing, Cut and Paste go into it.
    SheetUndo& Undo() const { return *undo_; }

    // Zoom in percent (100 = normal size).
    void SetZoom(int percent);
    int Zoom() const { return zoom_; }
    // Applies the sheet's column widths (0 hides the column) at the zoom.
    void ApplyColumnWidths();

    // Which cells take typing (1-based); none by default.
    void SetEditable(std::function<bool(int row, int col)> editable);
    // Characters a page refuses as they are typed (into the cell or its editor).
    void SetKeyFilter(std::function<bool(QChar)> accepts);
    // Menu shown on a right click; none by default.
    void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }

    // Selects range and makes its first cell current, in the view and the sheet.
    void SelectRange(const CellRange& range);
    // The selected rectangle (the bounding box of a multiple selection).
    CellRange SelectedRange() const;
    // Whether the selection is one rectangle (the user can make no other;
    // a page could).
    bool SelectionIsOneRange() const;

    // Clipboard commands on the selection. Cut and Copy refuse a selection
    // of several areas with a message and change nothing.
    void Copy();
    void Cut();
    // Pastes at the selection's first cell; returns the range written. Texts
    // longer than a cell holds are cut, and the user is told.
    CellRange Paste();

signals:
    // Typing into cell (row, col) ended and the sheet took the text.
    void EditEnded(int row, int col);
    // Enter was pressed on the cells (not in a cell's editor): the keyboard's
    // way to confirm a selection, as releasing the mouse button is.
    void SelectionEntered();
    // A mouse button was released over the cells at pos (viewport coordinates).
    void MouseReleased(QPoint pos, Qt::MouseButton button);
    void FocusEntered();
    void FocusLeft(Qt::FocusReason reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    void MirrorSelection();
    bool RefuseSeveralAreas();

    Sheet& sheet_;
    DesktopServices& services_;
    SheetModel* model_ = nullptr;
    SheetUndo* undo_ = nullptr;
    QPointer<QMenu> contextMenu_;
    std::function<bool(QChar)> keyFilter_;
    int zoom_ = 100;
    int baseFontSize_ = 0;
    int baseRowHeight_ = 0;
    int baseColumnWidth_ = 0;
};
