#pragma once

#include <QTableView>

// A table view that the keyboard can pass through: Tab and Shift+Tab go to
// the next or previous control of the window (from the cells and from a
// cell's editor, whose text is taken first), while the arrows, Enter and
// Shift+arrows move and select inside, as in common spreadsheets. A frame in
// the highlight colour shows when the view has the focus.
class FocusTableView : public QTableView {
    Q_OBJECT
public:
    explicit FocusTableView(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
};
