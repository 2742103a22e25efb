/*
 * Tests reading, writing and using inflation tables: ParseInflationTable and
 * SerializeInflationTable turn rows into bytes and back in memory, while LoadInflationFile and
 * SaveInflationFile do the same through real files in a temporary folder. The first 200 years of a
 * table are read, and any later ones only set the result's cut flag. Malformed input instead gives
 * ok false and a message naming the line and the value. The last test reads the shipped table and
 * checks InflationConvert against published index ratios under both conventions.
 */
#include "inflation/inflation_file.h"

#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>


namespace {

// Builds count lines of consecutive years with one rate, e.g. YearLines(1999, 3) gives
// "1999,3\n2000,3\n2001,3\n"; each year follows the one before, so the output always passes the
// parser's order check.
QByteArray YearLines(int first, int count, const char* rate = "3")
{
    QByteArray bytes;
    for (int year = first; year < first + count; ++year)
        bytes += QByteArray::number(year) + ',' + rate + '\n';
    return bytes;
}

// True only when the file opens and every byte is written, so a short write fails the ASSERT that
// plants a file.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array, which the save tests compare against.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(InflationFileTest, SavedTableReadsBackTheSame)
{
    const InflationRows rows{{"1913", 1.0}, {"1914", std::nullopt}, {"1915", -10.5},
                             {"1916", 0.1 + 0.2}, {"1917", 1e-7}, {"1918", -0.0}};
    const QByteArray bytes = SerializeInflationTable(rows);
    EXPECT_TRUE(bytes.startsWith("Year,Inf %\n1913,1\n1914,\n1915,-10.5\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("\n1918,0\n")) << bytes.toStdString();
    const InflationFileResult read = ParseInflationTable(bytes);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_FALSE(read.cut);
    ASSERT_EQ(read.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].year, rows[i].year);
        EXPECT_EQ(read.rows[i].ratePercent, rows[i].ratePercent) << i;  // bit for bit
    }
}

// A table with an index writes a third column and reads back whole; one
// without keeps the two columns older tables have.
TEST(InflationFileTest, IndexColumnReadsBack)
{
    // A missing rate leaves the middle field empty and a missing index the last one, as the
    // expected bytes below show.
    const InflationRows rows{{"2022", 4.1, 292.655}, {"2023", 2.9, 304.702}, {"2024", std::nullopt, 313.689},
                             {"2025", 3.0, std::nullopt}};
    const QByteArray bytes = SerializeInflationTable(rows);
    EXPECT_EQ(bytes, QByteArray("Year,Inf %,Index\n2022,4.1,292.655\n2023,2.9,304.702\n2024,,313.689\n2025,3,\n"));
    const InflationFileResult read = ParseInflationTable(bytes);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_EQ(read.rows, rows);

    // An index must be above zero; the message names the value and its year.
    const InflationFileResult refused = ParseInflationTable("Year,Inf %,Index\n2022,4.1,-3\n");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("the index \"-3\" of 2022 is not a number above 0")))
        << refused.message.toStdString();
    EXPECT_FALSE(ParseInflationTable("Year,Inf %\n2022,4.1,292.655\n").ok);  // an index needs its heading
}

// What spreadsheets write when they save the file again.
TEST(InflationFileTest, ReadsWhatSpreadsheetsWrite)
{
    // All four inputs must give the same two years at 2 % and 4 %; the last has no final line end
    // and writes the rates as "2.0" and "+4".
    const QByteArray cases[] = {
        "\xEF\xBB\xBFYear,Inf %\r\n1990,2\r\n1991,4\r\n",              // byte-order mark, CR LF
        "\"Year\",\"Inf %\"\n\"1990\",\"2\"\n\"1991\",\"4\"\n",        // everything quoted
        "Year,Inf %,,\n1990,2,,\n1991,4,\n,,\n\n",                     // unused columns and rows
        "year , INF % \n\n 1990 , 2.0 \n1991,+4",                      // blanks, case, no last line end
    };
    for (const QByteArray& bytes : cases) {
        const InflationFileResult read = ParseInflationTable(bytes);
        ASSERT_TRUE(read.ok) << bytes.toStdString() << ": " << read.message.toStdString();
        EXPECT_EQ(read.rows, (InflationRows{{"1990", 2.0}, {"1991", 4.0}})) << bytes.toStdString();
    }
}

TEST(InflationFileTest, DamagedFilesSayWhatIsWrong)
{
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "its first line is not \"Year,Inf %\" or \"Year,Inf %,Index\""},
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "its first line is not \"Year,Inf %\""},
        {"1990,2\n1991,4\n", "its first line is not \"Year,Inf %\""},
        {"Year,Inf %\n", "It holds no years."},
        {"Year,Inf %\n1990,2\n1992,4\n", "Line 3: the year 1992 does not follow 1990"},
        {"Year,Inf %\n1991,2\n1990,4\n", "Line 3: the year 1990 does not follow 1991"},
        {"Year,Inf %\n1990,2\n1990,4\n", "Line 3: the year 1990 does not follow 1990"},
        {"Year,Inf %\n1990,abc\n", "Line 2: the rate \"abc\" of 1990 is not a number."},
        {"Year,Inf %\n1990,3%\n", "Line 2: the rate \"3%\" of 1990 is not a number."},
        {"Year,Inf %\n1990,nan\n", "is not a number"},
        {"Year,Inf %\n1990,inf\n", "is not a number"},
        {"Year,Inf %\n1990,1e999\n", "is not a number"},
        {"Year,Inf %\n90,2\n", "Line 2: \"90\" is not a year of four digits."},
        {"Year,Inf %\n19900,2\n", "\"19900\" is not a year of four digits."},
        {"Year,Inf %\n,2\n", "\"\" is not a year of four digits."},
        {"Year,Inf %\n1990,2,7\n", "Line 2: it holds more than a year and a rate."},
    };
    for (const auto& [bytes, message] : cases) {
        const InflationFileResult read = ParseInflationTable(bytes);
        EXPECT_FALSE(read.ok) << bytes.toStdString();
        EXPECT_TRUE(read.message.contains(QLatin1StringView(message))) << read.message.toStdString();
    }
}

TEST(InflationFileTest, ReadingStopsAfter200Years)
{
    // years is how many valid years are written, after is the text placed behind them, and ok and
    // cut are the expected result flags.
    struct Case {
        int years;
        const char* after;
        bool ok;
        bool cut;
    };
    const Case cases[] = {
        {200, "", true, false},
        {199, "garbage\n", false, false},
        // What follows the 200th year is not read, so it cannot spoil the table.
        {200, "garbage\n", true, true},
        {201, "", true, true},
        {5000, "garbage\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.years << " years, then " << c.after);
        // Years start at 1800, so the 200th is 1999, the last row checked below.
        const InflationFileResult read = ParseInflationTable("Year,Inf %\n" + YearLines(1800, c.years) + c.after);
        ASSERT_EQ(read.ok, c.ok) << read.message.toStdString();
        // A refused table has no rows to check.
        if (!c.ok)
            continue;
        EXPECT_EQ(read.rows.size(), 200u);
        EXPECT_EQ(read.rows.back().year, QStringLiteral("1999"));
        EXPECT_EQ(read.cut, c.cut);
    }
}

// Each disk test gets its own temporary folder, which QTemporaryDir removes when the fixture is
// destroyed; SetUp fails the test if the folder cannot be made.
class InflationFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_F(InflationFileOnDiskTest, LoadsTablesAndRefusesWhatIsNone)
{
    const QString table = dir.filePath("Euro.inf");
    ASSERT_TRUE(WriteAll(table, "Year,Inf %\n" + YearLines(1999, 3)));
    const InflationFileResult read = LoadInflationFile(table);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_EQ(read.rows.size(), 3u);

    // A huge file of valid years opens with its first 200; a huge line is refused.
    const QString large = dir.filePath("Large.inf");
    // 9000 valid years followed by a run of 'x' twice the byte limit: the first 200 years come
    // long before the limit, so the load succeeds and is cut.
    QByteArray many = "Year,Inf %\n" + YearLines(1000, 9000) + QByteArray(2 * kInflationFileMaxBytes, 'x');
    ASSERT_TRUE(WriteAll(large, many));
    const InflationFileResult cut = LoadInflationFile(large);
    ASSERT_TRUE(cut.ok) << cut.message.toStdString();
    EXPECT_EQ(cut.rows.size(), 200u);
    EXPECT_TRUE(cut.cut);
    // A single rate line longer than the byte limit is refused rather than cut.
    ASSERT_TRUE(WriteAll(large, "Year,Inf %\n1990," + QByteArray(2 * kInflationFileMaxBytes, '1')));
    EXPECT_FALSE(LoadInflationFile(large).ok);
    // The limit cuts a line in two: its first half is not taken for a rate.
    ASSERT_TRUE(WriteAll(large, "Year,Inf %\n" + YearLines(1000, 150)
                                    + QByteArray(kInflationFileMaxBytes, ' ') + "\n" + YearLines(1150, 60)));
    // Only 150 years come before the limit, too few for the 200-year stop, so the cut line is
    // reached and the load fails.
    EXPECT_FALSE(LoadInflationFile(large).ok);

    // Only regular files are read: a named pipe is refused at once, not
    // waited on for a writer.
    const QString pipe = dir.filePath("Pipe.inf");
    // mkfifo returns 0 once the named pipe exists; 0600 gives only the owner read and write
    // access.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Each path is paired with the reason its message must contain, after the common prefix
    // checked below.
    const std::pair<QString, const char*> refused[] = {
        {dir.filePath("Missing.inf"), "It does not exist."},
        {dir.path(), "It is a folder."},
        {pipe, "It is not a regular file"},
        {QStringLiteral("/dev/null"), "It is not a regular file"},
    };
    for (const auto& [path, why] : refused) {
        const InflationFileResult none = LoadInflationFile(path);
        EXPECT_FALSE(none.ok);
        EXPECT_TRUE(none.message.startsWith(QStringLiteral("The file \"%1\" cannot be opened").arg(path)))
            << none.message.toStdString();
        EXPECT_TRUE(none.message.contains(QLatin1StringView(why))) << none.message.toStdString();
    }
}

TEST_F(InflationFileOnDiskTest, SaveReplacesTheFileOnlyWhenAllOfItIsWritten)
{
    const QString path = dir.filePath("Default.inf");
    const InflationRows rows{{"2000", 3.0}, {"2001", 2.5}};
    // An empty string means the save succeeded; otherwise it holds the message.
    ASSERT_TRUE(SaveInflationFile(path, rows).isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("Year,Inf %\n2000,3\n2001,2.5\n"));

    // A file size limit makes the write fail part-way, as a full disk would.
    QString problem;
    {
        // The limit lives only inside this block, so the reads below run without it; the built-in
        // table is meant not to fit in 64 bytes, so the save fails part-way.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        problem = SaveInflationFile(path, BuiltInInflationTable());
    }

    EXPECT_TRUE(problem.startsWith(QStringLiteral("The file \"%1\" cannot be saved.").arg(path)))
        << problem.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("Year,Inf %\n2000,3\n2001,2.5\n"));
    // Hidden files are listed too, so no temporary or partial file may remain beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Default.inf"});
}

// The shipped table: US CPI-U history with its index. A conversion under
// either convention gives the ratio of the published annual average index
// values (BLS, CPI-U, US city average, all items, 1982-84 = 100) to the
// cent; a table of the rates alone would drift from it (by 14 % under the
// mid-year formula, which reads a year's rate as the rise within that year).
TEST(ShippedInflationTableTest, HoldsTheConsumerPriceHistory)
{
    // The path is the string literal that QUILLMARK_SOURCE_DATA expands to, joined with
    // "/Default.inf" at compile time.
    const InflationFileResult read = LoadInflationFile(QStringLiteral(QUILLMARK_SOURCE_DATA "/Default.inf"));
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_FALSE(read.cut);
    // 1913 to 2024 inclusive is 112 years.
    ASSERT_EQ(read.rows.size(), 112u);
    EXPECT_EQ(read.rows.front().year, QStringLiteral("1913"));
    EXPECT_EQ(read.rows.back().year, QStringLiteral("2024"));
    EXPECT_FALSE(read.rows.back().ratePercent.has_value());  // 2024 to 2025 is not published yet

    // A missing rate is passed as 0 and a missing index as NaN, so the two vectors stay one entry
    // per row.
    std::vector<double> rates;
    std::vector<double> indexes;
    for (const InflationYear& row : read.rows) {
        rates.push_back(row.ratePercent.value_or(0.0));
        indexes.push_back(row.index.value_or(std::nan("")));
    }
    // Maps a year to its 1-based row: 1913 gives 1, 2024 gives 112.
    auto row = [](int year) { return year - 1913 + 1; };
    struct Case {
        int from;
        double fromIndex;
        int to;
        double toIndex;
    };
    // Published index values for two years each; e.g. 1990 to 2024 expects 100 × 313.689 / 130.7 ≈
    // 240.01, within half a cent.
    const Case cases[] = {
        {1913, 9.9, 2024, 313.689},  {1990, 130.7, 2024, 313.689}, {1950, 24.1, 2000, 172.2},
        {1980, 82.4, 1990, 130.7},   {1929, 17.1, 1933, 13.0},     {2020, 258.811, 2023, 304.702},
        {1980, 82.4, 2024, 313.689},
    };
    for (const InflationConvention convention : {InflationConvention::BeginningYear, InflationConvention::MidYear}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " convention " << int(convention));
            const auto forward = InflationConvert(100.0, rates, indexes, row(c.from), row(c.to),
                                                  InflationDirection::LeftToRight, convention);
            ASSERT_TRUE(forward.has_value());
            EXPECT_NEAR(*forward, 100.0 * c.toIndex / c.fromIndex, 0.005);
            // Right to left divides by the same ratio, e.g. 100 × 130.7 / 313.689 for 1990 to
            // 2024.
            const auto backward = InflationConvert(100.0, rates, indexes, row(c.from), row(c.to),
                                                   InflationDirection::RightToLeft, convention);
            ASSERT_TRUE(backward.has_value());
            EXPECT_NEAR(*backward, 100.0 * c.fromIndex / c.toIndex, 0.005);
        }
    }
    // The rates alone still follow the index within their rounding.
    const auto fromRates = InflationConvert(100.0, rates, {}, row(1980), row(2024), InflationDirection::LeftToRight,
                                            InflationConvention::BeginningYear);
    ASSERT_TRUE(fromRates.has_value());
    EXPECT_NEAR(*fromRates / 380.69, 1.0, 0.0035);
}

}  // namespace
