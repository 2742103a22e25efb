/*
 * Shows the worksheet's Open and Save As dialogs in the Depr folder under the data folder, and
 * saves grids there. Both dialogs start from DeprFileDialog. Save As also proposes the current
 * file name and asks before replacing an existing file. A failed save is shown to the user as a
 * warning.
 */
#include "depreciation/depr_worksheet_files.h"

#include "common/grid/grid_file.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "shell/shell_context.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds the settings both dialogs share. mkpath runs on every call, so the folder exists before a
// dialog opens in it, even the first time.
DesktopServices::FileDialog DeprFileDialog(ShellContext& context, const QString& title)
{
    const QString folder = context.dataFolder + QStringLiteral("/Depr");
    QDir().mkpath(folder);
    DesktopServices::FileDialog dialog;
    dialog.title = title;
    dialog.folder = folder;
    dialog.filter = QStringLiteral("Depreciations Grid File (*.twg)");
    dialog.defaultSuffix = QStringLiteral("twg");
    return dialog;
}

}  // namespace

QString AskDeprOpenPath(ShellContext& context)
{
    return context.services.OpenFileName(DeprFileDialog(context, QStringLiteral("Open")));
}

QString AskDeprSavePath(ShellContext& context, const QString& currentPath)
{
    DesktopServices::FileDialog dialog = DeprFileDialog(context, QStringLiteral("Save As"));
    dialog.fileName = QFileInfo(currentPath).fileName();
    const QString path = context.services.SaveFileName(dialog);
    // A cancelled dialog returns here, so MayReplaceFile is only ever asked about a real path.
    if (path.isEmpty())
        return {};
    if (!MayReplaceFile(context.services, path))
        return {};
    return path;
}

bool SaveDeprWorksheetFile(ShellContext& context, const QString& path, const GridModel& sheet)
{
    if (const GridFileResult result = SaveGridFile(path, sheet); !result) {
        context.services.Warn(result.message);
        return false;
    }
    return true;
}
