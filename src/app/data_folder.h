#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// DataFolder: the stored "INI" folder, or, on the first run, perUserFolder,
// which is then recorded as "INI". No trailing separator.
QString InitDataFolder(SettingsStore& store, const QString& perUserFolder);

// Where the installed program keeps its shipped data: share/quillmark beside
// the bin folder (the build tree has the same shape).
QString ShippedDataFolder(const QString& executableFolder);

// Copies every shipped file that dataFolder lacks (sub-folders included);
// a file already there is never replaced. Returns the relative paths that
// could not be copied.
QStringList CopyMissingDataFiles(const QString& shippedFolder, const QString& dataFolder);
