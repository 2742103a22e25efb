/*
 * Tests the data-folder setup. InitDataFolder records a folder in the settings store under the
 * root "INI" key on its first call and returns that recorded folder on later calls.
 * ShippedDataFolder maps a bin folder to share/quillmark beside it. CopyMissingDataFiles copies
 * the shipped tree into the user's folder, keeps files already there, and returns the relative
 * paths it could not copy. WriteFile and ReadFile build and inspect the fixture trees.
 */
#include "app/data_folder.h"

#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Parent folders are made first so that nested paths such as Reports/Report.twg can be written; a
// failed ASSERT here ends only this helper, not the calling test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unopenable or missing file reads as empty bytes, so a copy that never happened fails the
// content comparisons.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DataFolderTest, FirstRunRecordsThePerUserFolderAndLaterRunsKeepIt)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));
    // The folder is given with a trailing slash and comes back, and is stored, without it.
    EXPECT_EQ(InitDataFolder(store, dir.filePath(QStringLiteral("first/"))), dir.filePath(QStringLiteral("first")));
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"INI"), dir.filePath(QStringLiteral("first")));
    // Started later from elsewhere: the recorded folder still holds.
    EXPECT_EQ(InitDataFolder(store, dir.filePath(QStringLiteral("second"))), dir.filePath(QStringLiteral("first")));
}

TEST(DataFolderTest, ShippedDataSitsBesideTheBinFolder)
{
    EXPECT_EQ(ShippedDataFolder(QStringLiteral("/usr/bin")), QStringLiteral("/usr/share/quillmark"));
    EXPECT_EQ(ShippedDataFolder(QStringLiteral("/tmp/build/bin")), QStringLiteral("/tmp/build/share/quillmark"));
}

TEST(DataFolderTest, CopiesMissingFilesAndNeverReplacesTheUsersOwn)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    const QString user = dir.filePath(QStringLiteral("user"));
    WriteFile(shipped + QStringLiteral("/Links.twg"), "shipped links");
    WriteFile(shipped + QStringLiteral("/Reports/Report.twg"), "shipped report");
    WriteFile(shipped + QStringLiteral("/License.txt"), "licence");
    // Only the owner may read the shipped file, yet the check below expects the user's copy to be
    // writable.
    QFile::setPermissions(shipped + QStringLiteral("/License.txt"), QFileDevice::ReadOwner);
    WriteFile(user + QStringLiteral("/Links.twg"), "my own links");

    EXPECT_TRUE(CopyMissingDataFiles(shipped, user).isEmpty());

    EXPECT_EQ(ReadFile(user + QStringLiteral("/Links.twg")), QByteArray("my own links"));
    EXPECT_EQ(ReadFile(user + QStringLiteral("/Reports/Report.twg")), QByteArray("shipped report"));
    EXPECT_EQ(ReadFile(user + QStringLiteral("/License.txt")), QByteArray("licence"));
    // A read-only installed file becomes the user's writable copy.
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/License.txt")).isWritable());
    // No temporary ".part" file may be left beside the user's kept Links.twg.
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Links.twg.part")));

    // A second start copies nothing over the user's edits.
    WriteFile(user + QStringLiteral("/Reports/Report.twg"), "edited report");
    EXPECT_TRUE(CopyMissingDataFiles(shipped, user).isEmpty());
    EXPECT_EQ(ReadFile(user + QStringLiteral("/Reports/Report.twg")), QByteArray("edited report"));
}

// The data folder and its copies are made as the user's own new files: the
// umask decides who may read them, whatever mode the installed files have.
TEST(DataFolderTest, CopiesAndFoldersFollowTheUsersUmask)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    WriteFile(shipped + QStringLiteral("/Links.twg"), "links");
    WriteFile(shipped + QStringLiteral("/Reports/Report.twg"), "report");
    for (const QString& file : {QStringLiteral("/Links.twg"), QStringLiteral("/Reports/Report.twg")})
        ASSERT_EQ(::chmod(QFile::encodeName(shipped + file).constData(), 0644), 0);
    struct Case {
        mode_t umask;
        mode_t folder;
        mode_t file;
    };
    // Each case is the umask applied to 0777 for folders and 0666 for files; for example, 027
    // gives 0750 and 0640, even though the shipped files are 0644.
    for (const Case c : {Case{077, 0700, 0600}, Case{027, 0750, 0640}, Case{022, 0755, 0644}}) {
        // The folder name carries the umask as three octal digits, such as user027, so each case
        // copies into a new folder.
        const QString user = dir.filePath(QStringLiteral("user%1").arg(c.umask, 3, 8, QLatin1Char('0')));
        // The umask applies to the whole process, so it is restored right after the copy to keep
        // later checks and tests unaffected.
        const mode_t before = ::umask(c.umask);
        const QStringList failed = CopyMissingDataFiles(shipped, user);
        ::umask(before);
        EXPECT_TRUE(failed.isEmpty());
        const auto mode = [](const QString& path) {
            struct stat info {};
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            return info.st_mode & 0777;
        };
        EXPECT_EQ(mode(user), c.folder) << std::oct << c.umask;
        EXPECT_EQ(mode(user + QStringLiteral("/Reports")), c.folder) << std::oct << c.umask;
        EXPECT_EQ(mode(user + QStringLiteral("/Links.twg")), c.file) << std::oct << c.umask;
        EXPECT_EQ(mode(user + QStringLiteral("/Reports/Report.twg")), c.file) << std::oct << c.umask;
        EXPECT_EQ(ReadFile(user + QStringLiteral("/Reports/Report.twg")), QByteArray("report"));
    }
}

TEST(DataFolderTest, ReportsFilesThatCannotBeCopied)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    WriteFile(shipped + QStringLiteral("/Reports/Report.twg"), "report");
    // A plain file where the Reports folder should be.
    const QString user = dir.filePath(QStringLiteral("user"));
    // With a plain file named Reports, the subfolder cannot be made, and only Reports/Report.twg
    // is reported, relative to the user folder.
    WriteFile(user + QStringLiteral("/Reports"), "in the way");
    EXPECT_EQ(CopyMissingDataFiles(shipped, user), QStringList{QStringLiteral("Reports/Report.twg")});
    // A shipped folder that does not exist gives an empty failure list.
    EXPECT_TRUE(CopyMissingDataFiles(dir.filePath(QStringLiteral("none")), user).isEmpty());
}

}  // namespace
