/*
 * Tests SettingsStore, which keeps text values under a root and under named sub-keys in one
 * settings file, and the helpers that turn those texts into numbers and flags and back. The
 * fixture gives each test a fresh temporary folder and the C locale, so number texts parse the
 * same on every machine. Most checks read back through a second store over the same path, so a
 * value has to survive the file itself and not only the first store's object. Hand-written files
 * check how existing or damaged contents read, both before and after the store rewrites them.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unusable temporary folder ends the test here, before any store is given a path inside
        // it.
        ASSERT_TRUE(dir.isValid());
        // TextToInt follows the default locale, so fixing it to C keeps "12.5" a decimal and
        // "1,000" a grouped thousand.
        QLocale::setDefault(QLocale::c());
    }
    // Every store in a test is opened on this one path, so a store opened later sees what earlier
    // ones wrote.
    QString Path() const { return dir.filePath(QStringLiteral("settings.conf")); }

    struct Key {
        QStringView subKey;
        QStringView name;
    };
    // Each value reads as expected from the file as found and again from a
    // copy after storing another value has rewritten the whole file.
    void ExpectSameBeforeAndAfterAWrite(const QByteArray& bytes, const QList<Key>& keys, const QStringList& expected)
    {
        // The bytes go to disk exactly as given, so embedded NULs and odd section names reach the
        // store unaltered; the size check catches a short write.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // Texts are collected in the order of keys, so the whole list compares against expected
        // one position at a time.
        const auto readAll = [&keys](const SettingsStore& store) {
            QStringList texts;
            for (const Key& key : keys)
                texts.append(store.GetRegValue(key.subKey, key.name));
            return texts;
        };
        SettingsStore store(Path());
        EXPECT_EQ(readAll(store), expected);
        // Storing one unrelated key makes the settings library write the whole file back, with
        // every value it loaded encoded anew.
        store.SetRegValue(u"frmLinks", u"WRITTEN", QStringLiteral("120"));
        // A copy under another path makes the second store start from the rewritten bytes on disk.
        const QString copy = dir.filePath(QStringLiteral("copy.conf"));
        ASSERT_TRUE(QFile::copy(Path(), copy));
        SettingsStore reread(copy);
        EXPECT_EQ(readAll(reread), expected);
        // Finding the new key in the copy shows the rewrite really reached the file.
        EXPECT_EQ(reread.GetRegValue(u"frmLinks", u"WRITTEN"), QStringLiteral("120"));
    }

    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, WrittenTextsReadBackUnchangedAndMissingReadsEmpty)
{
    SettingsStore store(Path());
    // With no file on disk yet, the root and a sub-key both read as an empty QString rather than
    // failing.
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"TOP"), QString());
    EXPECT_EQ(store.GetRegValue(u"frmLinks", u"WIDTH"), QString());

    // The texts cover a negative number, a flag word, a path with comma, semicolon and equals
    // sign, surrounding spaces, quotes and a backslash, non-ASCII letters, and 2047 characters,
    // which still read back whole.
    const QStringList texts{QStringLiteral("-60"), QStringLiteral("True"),
                            QStringLiteral("/home/u/My Tables/a, b; c=d.inf"), QStringLiteral("  spaced  "),
                            QStringLiteral("\"quoted\" \\ back"), QStringLiteral("ünïcødé €"),
                            QString(2047, QLatin1Char('x'))};
    for (const QString& text : texts) {
        // Only the first 40 characters go into the trace, so the long text does not flood a
        // failure message.
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_TRUE(store.SetRegValue(SettingsStore::Root, u"INFLATION_FILE", text));
        EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"INFLATION_FILE"), text);
        // A new store over the same file sees what the last one wrote.
        SettingsStore reopened(Path());
        EXPECT_EQ(reopened.GetRegValue(SettingsStore::Root, u"INFLATION_FILE"), text);
    }
}

TEST_F(SettingsStoreTest, SubKeysAreSeparateFromTheRoot)
{
    SettingsStore store(Path());
    store.SetRegValue(SettingsStore::Root, u"TOP", QStringLiteral("10"));
    store.SetRegValue(u"frmChart", u"TOP", QStringLiteral("20"));
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"TOP"), QStringLiteral("10"));
    EXPECT_EQ(store.GetRegValue(u"frmChart", u"TOP"), QStringLiteral("20"));
    // frmChartCF begins like frmChart but shares none of its values.
    EXPECT_EQ(store.GetRegValue(u"frmChartCF", u"TOP"), QString());
}

TEST_F(SettingsStoreTest, TextsTooLongForTheValueBufferReadAsEmpty)
{
    SettingsStore store(Path());
    store.SetRegValue(SettingsStore::Root, u"PRINT_TITLE", QString(5000, QLatin1Char('y')));
    // The 5000-character text is passed to SetRegValue, but reading it gives an empty text, the
    // same as a missing value.
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"PRINT_TITLE"), QString());
}

TEST_F(SettingsStoreTest, HandEditedFileWithCommasReadsAsText)
{
    // A section of its own before [frmMain] whose name, "frmMain/0", sorts
    // before the keys "frmMain/TOP" and "frmMain/TAB" hides none of them.
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[frmMain\\0]\nK=1\n[frmMain]\nTOP=12, 5\nLEFT=\nTAB=@Invalid()\nINI=/home/a\n");
    file.close();
    // The root's values sit in the [frmMain] section.
    SettingsStore store(Path());
    // The comma-separated value, which the settings library reads as a list, comes back joined by
    // bare commas, without the space that followed each comma in the file.
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"TOP"), QStringLiteral("12,5"));
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"LEFT"), QString());
    // The "@Invalid()" entry is checked only by what it converts to: 0.
    EXPECT_EQ(TextToInt(store.GetRegValue(SettingsStore::Root, u"TAB")), 0);
    EXPECT_EQ(store.GetRegValue(SettingsStore::Root, u"INI"), QStringLiteral("/home/a"));
}

TEST_F(SettingsStoreTest, DamagedValuesReadTheSameBeforeAndAfterAWrite)
{
    // The settings library writes a value with a NUL back otherwise than it
    // read it, so such a value reads as missing from the start; it reads a
    // list with an item beginning with "@" as variants until it writes it
    // back escaped.
    static const char kDamaged[] = "[frmMain]\nTOP=4\0\0\x30\x30\nfrmLinks\\HEIGHT=400, \0 20\nTAB=2\n"
                                   "PRINT_TITLE=Ann, Bob\nINI=/home/a, @b\n";
    // Subtracting one drops only the array's terminating NUL and keeps the NULs inside the data.
    ExpectSameBeforeAndAfterAWrite(QByteArray(kDamaged, sizeof kDamaged - 1),
                                   {{SettingsStore::Root, u"TOP"},
                                    {u"frmLinks", u"HEIGHT"},
                                    {SettingsStore::Root, u"TAB"},
                                    {SettingsStore::Root, u"PRINT_TITLE"},
                                    {SettingsStore::Root, u"INI"}},
                                   {QString(), QString(), QStringLiteral("2"), QStringLiteral("Ann,Bob"),
                                    QStringLiteral("/home/a,@b")});
}

TEST_F(SettingsStoreTest, KeysNoLookupReachesStayUnreadAfterAWrite)
{
    // The settings library keeps [/frmMain] and "a//b" under names no lookup
    // reaches, and its writer would move them to names that are looked up.
    ExpectSameBeforeAndAfterAWrite("[/frmMain]\nTAB=3\n[frmMain]\nINI=/home/a\n/LOAN=1\n[frmMain//frmLinks]\nTOP=7\n"
                                   "[frmMain/frmLinks]\nLEFT=9\n",
                                   {{SettingsStore::Root, u"TAB"},
                                    {SettingsStore::Root, u"INI"},
                                    {SettingsStore::Root, u"LOAN"},
                                    {u"frmLinks", u"TOP"},
                                    {u"frmLinks", u"LEFT"}},
                                   {QString(), QStringLiteral("/home/a"), QString(), QString(), QStringLiteral("9")});
}

TEST_F(SettingsStoreTest, UnchangedTextCostsNoWrite)
{
    SettingsStore store(Path());
    ASSERT_TRUE(store.SetRegValue(u"frmAddDepr", u"BASE", QStringLiteral("2001")));
    // With the file deleted, any further write would make it reappear.
    ASSERT_TRUE(QFile::remove(Path()));
    // Storing the same text again still reports success, though no file is written.
    EXPECT_TRUE(store.SetRegValue(u"frmAddDepr", u"BASE", QStringLiteral("2001")));
    EXPECT_FALSE(QFile::exists(Path()));
    // A new text is written.
    EXPECT_TRUE(store.SetRegValue(u"frmAddDepr", u"BASE", QStringLiteral("2003")));
    // A temporary store over the path reads what is actually on disk.
    EXPECT_EQ(SettingsStore(Path()).GetRegValue(u"frmAddDepr", u"BASE"), QStringLiteral("2003"));
}

TEST_F(SettingsStoreTest, UnwritableFileReportsFailureAndKeepsWorking)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("blocked.conf")));
    // The path names a folder, so the store cannot create its file there.
    SettingsStore store(dir.filePath(QStringLiteral("blocked.conf")));
    // A failed write is reported as false.
    EXPECT_FALSE(store.SetRegValue(SettingsStore::Root, u"TAB", QStringLiteral("2")));
    // Reads still work after the failed write; the missing value converts to 0.
    EXPECT_EQ(TextToInt(store.GetRegValue(SettingsStore::Root, u"TOP")), 0);
}

TEST(TextToIntTest, ConvertsStoredNumbers)
{
    QLocale::setDefault(QLocale::c());
    struct Case {
        const char* text;
        int expected;
    };
    // Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14, 0.5 gives 0 and -13.5
    // gives -14. A result outside -32768 to 32767 gives 0, and so does 32767.5, which rounds to
    // 32768. Letters, a lone sign, nan, inf and "True" also give 0, while spaces around a number
    // and the locale's group separator are accepted.
    const Case cases[] = {
        {"", 0},          {"0", 0},           {"1215", 1215},    {"-60", -60},     {"  42  ", 42},
        {"12.5", 12},     {"13.5", 14},       {"12.6", 13},      {"-12.5", -12},   {"-13.5", -14},
        {"0.5", 0},       {"1.5", 2},         {"32767", 32767},  {"-32768", -32768},
        {"32768", 0},     {"-32769", 0},      {"32767.5", 0},    {"1e308", 0},     {"1e4", 10000},
        {"1,000", 1000},  {"abc", 0},         {"12abc", 0},      {"-", 0},         {"nan", 0},
        {"inf", 0},       {"True", 0},        {"-1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt(QString::fromLatin1(c.text)), c.expected);
    }
    // 5000 nines give 0, with no wrap-around.
    EXPECT_EQ(TextToInt(QString(5000, QLatin1Char('9'))), 0);
}

TEST(TextToIntTest, FollowsTheUserLocale)
{
    // German uses a comma as the decimal mark and a period between thousands.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TextToInt(u"12,5"), 12);
    EXPECT_EQ(TextToInt(u"13,5"), 14);
    EXPECT_EQ(TextToInt(u"1.000"), 1000);
    // The default locale is shared across the whole test run, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST(TextFormsTest, WriteTheStoredForms)
{
    EXPECT_EQ(IntText(-3), QStringLiteral("-3"));
    // FlagText writes true as "-1", whereas CheckText writes words; for empty text CheckFromText
    // returns the fallback it is given.
    EXPECT_EQ(FlagText(true), QStringLiteral("-1"));
    EXPECT_EQ(FlagText(false), QStringLiteral("0"));
    EXPECT_EQ(CheckText(true), QStringLiteral("True"));
    EXPECT_EQ(CheckText(false), QStringLiteral("False"));
    EXPECT_TRUE(CheckFromText(u"True", false));
    EXPECT_FALSE(CheckFromText(u"False", true));
    EXPECT_TRUE(CheckFromText(u"", true));
    EXPECT_FALSE(CheckFromText(u"garbage", false));

    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers are written without a decimal part or exponent, even 16777216, and 0.1 comes
    // out as "0.1".
    const Case coordinates[] = {{1215, "1215"}, {-60, "-60"}, {12.5, "12.5"}, {0, "0"}, {0.1, "0.1"},
                                {16777216, "16777216"}};
    for (const Case& c : coordinates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CoordinateText(c.value), QString::fromLatin1(c.text));
        // A coordinate that fits reads back through TextToInt.
        if (c.value == std::round(c.value) && std::abs(c.value) < 32768) {
            EXPECT_EQ(TextToInt(CoordinateText(c.value)), int(c.value));
        }
    }
}

}  // namespace
