#include "app/data_folder.h"

#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DataFolderTest, FirstRunRecordsThePerUserFolderAndLaterRunsKeepIt)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("s.conf")));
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
    QFile::setPermissions(shipped + QStringLiteral("/License.txt"), QFileDevice::ReadOwner);
    WriteFile(user + QStringLiteral("/Links.twg"), "my own links");

    EXPECT_TRUE(CopyMissingDataFiles(shipped, user).isEmpty());

    EXPECT_EQ(ReadFile(user + QStringLiteral("/Links.twg")), QByteArray("my own links"));
    EXPECT_EQ(ReadFile(user + QStringLiteral("/Reports/Report.twg")), QByteArray("shipped report"));
    EXPECT_EQ(ReadFile(user + QStringLiteral("/License.txt")), QByteArray("licence"));
    // A read-only installed file becomes the user's writable copy.
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/License.txt")).isWritable());
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/Links.twg.part")));

    // A second start copies nothing over the user's edits.
    WriteFile(user + QStringLiteral("/Reports/Report.twg"), "edited report");
    EXPECT_TRUE(CopyMissingDataFiles(shipped, user).isEmpty());
    EXPECT_EQ(ReadFile(user + QStringLiteral("/Reports/Report.twg")), QByteArray("edited report"));
}

TEST(DataFolderTest, ReportsFilesThatCannotBeCopied)
{
    QTemporaryDir dir;
    const QString shipped = dir.filePath(QStringLiteral("shipped"));
    WriteFile(shipped + QStringLiteral("/Reports/Report.twg"), "report");
    // A plain file where the Reports folder should be.
    const QString user = dir.filePath(QStringLiteral("user"));
    WriteFile(user + QStringLiteral("/Reports"), "in the way");
    EXPECT_EQ(CopyMissingDataFiles(shipped, user), QStringList{QStringLiteral("Reports/Report.twg")});
    EXPECT_TRUE(CopyMissingDataFiles(dir.filePath(QStringLiteral("none")), user).isEmpty());
}

}  // namespace
