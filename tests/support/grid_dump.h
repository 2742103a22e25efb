#pragma once

#include "common/grid/grid_model.h"

#include <QString>

#include <string>

// Every count, width, flag and cell of a grid as one text, for comparing
// the states an edit and its undo leave (a std::string, which a failed
// comparison prints).
inline std::string GridDump(const GridModel& grid)
{
    QString text = QStringLiteral("%1x%2 fixed %3/%4\n")
                       .arg(grid.Rows())
                       .arg(grid.Cols())
                       .arg(grid.FixedRows())
                       .arg(grid.FixedCols());
    for (int col = 0; col < grid.Cols(); ++col)
        text += QString::number(grid.ColumnWidth(col)) + u' ';
    text += u'\n';
    for (int row = 0; row < grid.Rows(); ++row) {
        text += grid.IsRowHidden(row) ? u'h' : u'-';
        for (int col = 0; col < grid.Cols(); ++col) {
            const GridCell& cell = grid.Cell(row, col);
            text += QStringLiteral("|%1 %2 %3 %4 %5 %6")
                        .arg(cell.text)
                        .arg(cell.background.IsSet() ? qint64(cell.background.Rgb()) : -1)
                        .arg(cell.foreground.IsSet() ? qint64(cell.foreground.Rgb()) : -1)
                        .arg(cell.bold)
                        .arg(int(cell.align))
                        .arg(int(cell.check));
        }
        text += u'\n';
    }
    return text.toStdString();
}
