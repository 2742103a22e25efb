#include "investment/report_files.h"

#include "common/grid/grid_file.h"
#include "common/services/desktop_services.h"
#include "investment/summary_report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Whether JSON text may hold a string of more than 32,767 characters. Such
// a string has more than 32,767 bytes between its quotes (a character takes
// at least one byte) and so covers a whole aligned block of 16,384 bytes in
// which every quote is escaped. A block with a quote that is not escaped
// (after an even run of backslashes) is passed at its first such quote, so
// an ordinary report costs a few bytes per block and its cells, decoded only
// when first read, stay unread.
bool MayHoldLongString(const char* data, qsizetype size)
{
    static_assert(kReportCellMaxChars + 1 >= 2 * 16384);
    constexpr qsizetype kBlock = 16384;
    for (qsizetype block = 0; block + kBlock <= size; block += kBlock) {
        const char* at = data + block;
        const char* const blockEnd = at + kBlock;
        bool ends = false;
        while (!ends && (at = static_cast<const char*>(std::memchr(at, '"', size_t(blockEnd - at))))) {
            const char* back = at;
            while (back > data && back[-1] == '\\')
                --back;
            ends = (at - back) % 2 == 0;
            ++at;
        }
        if (!ends)
            return true;
    }
    return false;
}

// Whether the report file at path may hold a cell too long for the report.
bool MayHoldLongCells(const QString& path)
{
    const QFileInfo info(path);
    if (info.size() <= kReportCellMaxChars)
        return false;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    // Mapped, only the pages the blocks' first quotes lie on are read.
    if (const uchar* mapped = file.map(0, file.size()))
        return MayHoldLongString(reinterpret_cast<const char*>(mapped), file.size());
    const QByteArray bytes = file.read(kGridFileMaxBytes);
    return MayHoldLongString(bytes.constData(), bytes.size());
}

}  // namespace

QString ReportsFolder(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("/Reports");
}

std::optional<QString> ChooseReportToOpen(DesktopServices& services, const QString& dataFolder)
{
    const QString path = services.OpenFileName({QStringLiteral("Open"), ReportsFolder(dataFolder), QString(),
                                                QStringLiteral("Summary Report Grid File (*.twg)"),
                                                QStringLiteral("twg")});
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
    if (QFileInfo::exists(path)
        && !services.AskYes(QStringLiteral("File already exists. Overwrite anyway?"), QStringLiteral("File Save")))
        return std::nullopt;
    return path;
}

ReportRead ReadReport(DesktopServices& services, const QString& path, GridModel& grid)
{
    GridModel read;
    const GridFileResult result = LoadGridFile(path, read);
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
    const bool cut = MayHoldLongCells(path) && CapReportCells(read);
    grid = std::move(read);
    if (!cut)
        return ReportRead::Whole;
    services.Warn(QStringLiteral("Some cells of the report \"%1\" hold more than %L2 characters; they are shown "
                                 "cut to that length. The file is left as it is: saving asks for a file name.")
                      .arg(QDir::toNativeSeparators(path))
                      .arg(kReportCellMaxChars),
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
