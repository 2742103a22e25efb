#pragma once

#include <QString>

class GridModel;
struct ShellContext;

// Worksheet files (*.twg) in the "Depr" folder of the data folder, through
// the desktop's file dialogs.

// The Open dialog: the chosen path, or empty when the user cancelled.
QString AskDeprOpenPath(ShellContext& context);

// The Save As dialog, proposing the file name of currentPath; asks before an
// existing file is replaced. The chosen path, or empty when the user
// cancelled or would not replace the file.
QString AskDeprSavePath(ShellContext& context, const QString& currentPath);

// The question of Clear and Delete All while nothing is unsaved.
inline const QString kDeleteAllQuestion = QStringLiteral("Delete all depreciation data in this worksheet?");

// Saves sheet to path; a failure is told to the user and gives false.
bool SaveDeprWorksheetFile(ShellContext& context, const QString& path, const GridModel& sheet);
