#pragma once

#include "common/sheet/sheet.h"

#include <QAbstractTableModel>
#include <QColor>

#include <functional>

class SheetUndo;

// Table-model adapter over a Sheet: model row r, column c is cell
// (r + 1, c + 1). Shows the formatted texts, edits as if typed, and follows
// every change of the sheet. Write many cells inside a Sheet::Batch so the
// view repaints once.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(Sheet& sheet, QObject* parent = nullptr);
    ~SheetModel() override;

    Sheet& GetSheet() const { return sheet_; }

    // Which cells the user may type into (1-based); none by default.
    void SetEditable(std::function<bool(int row, int col)> editable);
    // Background of a cell (1-based); an invalid colour keeps the default.
    void SetBackground(std::function<QColor(int row, int col)> background);
    // Reads what the user typed into a cell in the page's own way; returns
    // false to leave it to the sheet's entry (a number, percent, formula or
    // text). None by default.
    void SetEntryReader(std::function<bool(int row, int col, const QString& text)> reader);
    // For a view that hides its headers and shows its headings in cells: the
    // header texts (what a screen reader announces with each cell) come from
    // the first row's cells (columns) and the first column's cells (rows);
    // the letters and numbers, which are nowhere on screen, are not used.
    void SetHeadingsInCells(bool firstRow, bool firstCol);
    // The history typing goes into, and that hears of every change; none by default.
    void SetUndo(SheetUndo* undo) { undo_ = undo; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The user finished typing into cell (row, col), 1-based.
    void CellEdited(int row, int col);

private:
    void SheetChanged();

    Sheet& sheet_;
    std::function<bool(int row, int col, const QString& text)> entryReader_;
    int rows_ = 0;
    int cols_ = 0;
    quint64 headings_ = 0;  // the sheet's headings revision last shown
    std::function<bool(int, int)> editable_;
    std::function<QColor(int, int)> background_;
    SheetUndo* undo_ = nullptr;
    bool headingsInCells_ = false;
    bool headingRow_ = false;
    bool headingCol_ = false;
};
