/*
 * Wraps the file dialogs and the grid-file load and save for summary reports, turning each failure
 * into a warning through DesktopServices. The Choose functions only return a path, and ReadReport
 * and WriteReport do the file work. ReadReport replaces the caller's grid only after the file has
 * loaded and passed ReportGridProblem.
 */
#include "investment/report_files.h"

#include "common/files/cell_text_limit.h"
#include "common/grid/grid_file.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "investment/summary_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


// A plain join with a forward slash; whether the folder exists is not checked here.
QString ReportsFolder(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/Reports");
}

std::optional<QString> ChooseReportToOpen(DesktopServices& services, const QString& dataFolder)
{
    const QString path = services.OpenFileName({QStringLiteral("Open"), ReportsFolder(dataFolder), QString(),
                                                QStringLiteral("Summary Report Grid File (*.twg)"),
                                                QStringLiteral("twg")});
    // A typed name of a missing file gives nothing and no warning.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QString> ChooseReportToSaveAs(DesktopServices& services, const QString& dataFolder)
{
    const QString path = services.SaveFileName({QStringLiteral("Save As"), ReportsFolder(dataFolder), QString(),
                                                QStringLiteral("Portfolios Report File (*.twg)"),
                                                QStringLiteral("twg")});
    if (path.isEmpty())
        return std::nullopt;
    // The path is returned only when MayReplaceFile agrees.
    if (!MayReplaceFile(services, path))
        return std::nullopt;
    return path;
}

ReportRead ReadReport(DesktopServices& services, const QString& path, GridModel& grid)
{
    GridModel read;
    const GridFileResult result = LoadGridFile(path, read);
    // A load failure's message is shown as it stands, while a content problem is prefixed with the
    // file's name.
    QString problem = result.ok ? ReportGridProblem(read) : result.message;
    if (result.ok && !problem.isEmpty())
        problem = QStringLiteral("The file \"%1\" cannot be opened. %2").arg(QDir::toNativeSeparators(path), problem);
    if (!problem.isEmpty()) {
        services.Warn(problem, QStringLiteral("Open"));
        return ReportRead::Refused;
    }
    // Captions and case titles are the headers, whatever the file says.
    read.SetFixedRows(1);
    read.SetFixedCols(1);
    // The grid is replaced only here, after every check has passed.
    grid = std::move(read);
    // A cut file is still loaded. Returning Cut lets the caller require a new file name before
    // saving.
    if (!result.cut)
        return ReportRead::Whole;
    services.Warn(QStringLiteral("The report \"%1\" was cut when read. %2 The file is left as it is: saving asks for "
                                 "a file name.")
                      .arg(QDir::toNativeSeparators(path), CellTextCutMessage()),
                  QStringLiteral("Open"));
    return ReportRead::Cut;
}

bool WriteReport(DesktopServices& services, const QString& path, const GridModel& grid)
{
    const GridFileResult result = SaveGridFile(path, grid);
    if (!result.ok)
        services.Warn(result.message, QStringLiteral("Save"));
    return result.ok;
}
