#include "app/data_folder.h"

#include "settings/settings_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString InitDataFolder(SettingsStore& store, const QString& perUserFolder)
{
    QString folder = store.GetRegValue(SettingsStore::Root, u"INI");
    if (folder.isEmpty()) {
        folder = QDir::cleanPath(perUserFolder);
        store.SetRegValue(SettingsStore::Root, u"INI", folder);
    }
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString ShippedDataFolder(const QString& executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/quillmark"));
}

QStringList CopyMissingDataFiles(const QString& shippedFolder, const QString& dataFolder)
{
    QStringList failed;
    const QDir shipped(shippedFolder);
    if (!shipped.exists())
        return failed;
    QDirIterator it(shippedFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = shipped.relativeFilePath(source);
        const QString target = dataFolder + QLatin1Char('/') + relative;
        if (QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            failed.append(relative);
            continue;
        }
        // Copy beside the target and rename, so an interrupted copy never
        // leaves a half file that later starts would take for the user's own.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(source, partial)) {
            failed.append(relative);
            continue;
        }
        // Installed files are read-only; the user's copies must be writable.
        QFile::setPermissions(partial, QFile::permissions(partial) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
        if (!QFile::rename(partial, target)) {
            QFile::remove(partial);
            failed.append(relative);
        }
    }
    return failed;
}
