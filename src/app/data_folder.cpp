#include "app/data_folder.h"

#include "common/files/regular_file.h"
#include "common/files/safe_save.h"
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
        // Folders and files are made as any new file of the user's, so
        // the umask decides who may read them (a copy would keep the
        // installed file's mode). The save is atomic: an interrupted copy
        // never leaves a half file that later starts would take for the
        // user's own.
        QFile file;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !OpenRegularFile(file, source).isEmpty()) {
            failed.append(relative);
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError || !WriteFileSafely(target, bytes).isEmpty())
            failed.append(relative);
    }
    return failed;
}
