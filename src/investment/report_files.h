#pragma once

#include <QString>

#include <optional>

class DesktopServices;
class GridModel;

// The dialogs and checks around summary report files (*.twg in the data
// folder's "Reports" folder), shared by the report page and its zoom window.

// The Reports folder of the data folder.
QString ReportsFolder(const QString& dataFolder);

// The "Open" dialog; the chosen file when it exists, nothing when the user
// cancelled or chose a file that is not there.
std::optional<QString> ChooseReportToOpen(DesktopServices& services, const QString& dataFolder);
// The "Save As" dialog with its overwrite question; nothing when cancelled or refused.
std::optional<QString> ChooseReportToSaveAs(DesktopServices& services, const QString& dataFolder);

// How a report file was read.
enum class ReportRead {
    Refused,  // unreadable, damaged, from a newer version or no report: grid unchanged
    Whole,
    Cut,      // read, but cells longer than kMaxCellChars were cut
};
// Reads the report at path into grid. A file that cannot be read or is no
// report gives a message and leaves grid as it was; cut cells give a
// message too. After either, the file must not be saved over unasked.
ReportRead ReadReport(DesktopServices& services, const QString& path, GridModel& grid);
// Writes grid to path; a failure gives a message and leaves the file as it was.
bool WriteReport(DesktopServices& services, const QString& path, const GridModel& grid);
