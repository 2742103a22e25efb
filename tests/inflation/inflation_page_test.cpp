#include "inflation/inflation_page.h"

#include "common/numbers/typed_field.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "support/shell_harness.h"
#include "support/undo_steps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Answer = DesktopServices::Answer;

const QColor kYellow(255, 255, 0);

QByteArray Table(const QList<std::pair<int, const char*>>& years)
{
    QByteArray bytes = "Year,Inf %\n";
    for (const auto& [year, rate] : years)
        bytes += QByteArray::number(year) + ',' + rate + '\n';
    return bytes;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class InflationPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        harness = std::make_unique<ShellHarness>();
        QDir().mkpath(harness->context->dataFolder);
        harness->context->showLinksWindow = [this] { ++harness->linksShown; };
        exitChecks.clear();
        harness->context->addExitCheck = [this](std::function<bool()> check) {
            exitChecks.push_back(std::move(check));
        };
    }

    // Starts the tab with the table file the shell remembers (none: a path that does not exist).
    void Start(const QByteArray& tableFile = {})
    {
        harness->inflationFile = Data(QStringLiteral("Default.inf"));
        if (!tableFile.isNull()) {
            ASSERT_TRUE(Write(harness->inflationFile, tableFile));
        }
        page = new InflationPage(*harness->context, harness->tabs.inflationPage);
        page->Load();
        harness->tabs.tabMain->setCurrentIndex(3);
        harness->window->show();
        QApplication::setActiveWindow(harness->window.get());
    }

    QString Data(const QString& name) const { return harness->context->dataFolder + u'/' + name; }
    static bool Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    template <class T>
    T* Find(const char* name) const
    {
        T* widget = harness->window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Field(const char* name) const { return Find<QLineEdit>(name); }
    QString Text(const char* name) const { return Field(name)->text(); }
    void Type(const char* name, const QString& text)
    {
        QLineEdit* field = Field(name);
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    void Replace(const char* name, const QString& text)
    {
        Field(name)->selectAll();
        Type(name, text);
    }
    void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
    void Convert(int button) { QTest::mouseClick(harness->buttons->Button(button), Qt::LeftButton); }
    void Choose(const char* list, const char* year)
    {
        auto* box = Find<QComboBox>(list);
        const int index = box->findText(QString::fromLatin1(year));
        ASSERT_GE(index, 0) << year;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    bool Yellow(const char* name) const { return Field(name)->palette().color(QPalette::Base) == kYellow; }
    QStringList Years(const char* list) const
    {
        QStringList years;
        auto* box = Find<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            years << box->itemText(i);
        return years;
    }
    SheetView* View() const { return harness->sheets.value(8); }
    Sheet& TableSheet() const { return View()->GetSheet(); }
    // Types text into the rate cell of row as the user does.
    void EditRate(int row, const QString& text)
    {
        SheetModel& model = View()->Model();
        model.setData(model.index(row - 1, 0), text, Qt::EditRole);
    }
    void Apply(const QString& start, const QString& end)
    {
        Click("cmdNewInfFile");
        Replace("txtStartYear", start);
        Replace("txtEndYear", end);
        Click("cmdApply");
    }

    // The question asked last, when it is the Save / Discard / Cancel one.
    QString LastSaveQuestion() const
    {
        const auto& messages = harness->services.messages;
        if (messages.isEmpty() || messages.back().buttons != DesktopServices::Buttons::SaveDiscardCancel)
            return {};
        return messages.back().text;
    }
    QString LastDialogTitle() const
    {
        return harness->services.fileDialogs.isEmpty() ? QString() : harness->services.fileDialogs.back().title;
    }

    std::unique_ptr<ShellHarness> harness;
    InflationPage* page = nullptr;
    std::vector<std::function<bool()>> exitChecks;  // as the shell would run them at exit
};

// The worked example: 2 % in 1990 and 4 % in 1991. The beginning-year method
// applies 1990's full rate (102); the mid-year method half of each year's
// (100 x 1.01 x 1.02), whether or not 1990 opens the table.
TEST_F(InflationPageTest, TwoAndFourPercentUnderBothConventions)
{
    const QByteArray tables[] = {
        Table({{1990, "2"}, {1991, "4"}}),
        Table({{1988, "9"}, {1989, "5"}, {1990, "2"}, {1991, "4"}, {1992, "7"}}),
    };
    for (const QByteArray& table : tables) {
        SetUp();
        Start(table);
        Choose("cmboYear1", "1990");
        Choose("cmboYear2", "1991");
        Type("txtYear1", "100");
        Convert(10);
        EXPECT_EQ(Text("txtYear2"), QStringLiteral("102"));
        Click("optMidYr");  // a method change computes the result again
        EXPECT_EQ(Text("txtYear2"), QStringLiteral("103.02"));
        // Backward divides by the same factor.
        Convert(9);
        EXPECT_EQ(Text("txtYear1"), QStringLiteral("100"));
    }
}

TEST_F(InflationPageTest, BuiltInTableWhenNoFileExists)
{
    Start();
    EXPECT_TRUE(harness->services.messages.isEmpty());
    QStringList years;
    for (int year = 1988; year <= 2000; ++year)
        years << QString::number(year);
    EXPECT_EQ(Years("cmboYear1"), years);
    EXPECT_EQ(Years("cmboYear2"), years);
    EXPECT_EQ(Find<QComboBox>("cmboYear1")->currentText(), QStringLiteral("1988"));
    EXPECT_EQ(Find<QComboBox>("cmboYear2")->currentText(), QStringLiteral("2000"));
    EXPECT_TRUE(Find<QRadioButton>("optBeginYr")->isChecked());

    // Twelve years at 3 %; mid-year: 1988 and 2000 at 1.5 %, the eleven between at 3 %.
    Type("txtYear1", "100");
    Convert(10);
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("142.58"));
    Click("optMidYr");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("142.61"));
    // And back: the starting amount, up to the two shown decimals.
    Replace("txtYear2", "142.61");
    Convert(9);
    EXPECT_EQ(Text("txtYear1"), QStringLiteral("100"));
    // The same year on both sides copies the amount, reformatted.
    Choose("cmboYear2", "1988");
    EXPECT_EQ(Text("txtYear1"), QStringLiteral("142.61"));
    Replace("txtYear2", "1234567.891");
    Convert(9);
    EXPECT_EQ(Text("txtYear1"), QStringLiteral("1,234,567.89"));
}

TEST_F(InflationPageTest, YellowMarksTheResultThatFollowsEveryChange)
{
    Start();
    Type("txtYear1", "1,000");
    Convert(10);
    EXPECT_TRUE(Yellow("txtYear2"));
    EXPECT_FALSE(Yellow("txtYear1"));
    EXPECT_TRUE(page->HoldsResult(Field("txtYear2")));
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,425.76"));

    // A year, a rate and an amount change: the marked field is computed again.
    Choose("cmboYear2", "1989");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,030"));
    EditRate(1, QStringLiteral("10"));
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,100"));
    EXPECT_EQ(View()->SelectedRange(), (CellRange{{1, 1}, {1, 1}}));
    Replace("txtYear1", "2000");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,100"));  // typing does not convert
    Convert(10);
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("2,200"));

    // Typing into the result gives it the normal background: nothing is computed again.
    Type("txtYear2", "0");
    EXPECT_FALSE(Yellow("txtYear2"));
    Choose("cmboYear2", "2000");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("2,2000"));

    // The other way round.
    Convert(9);
    EXPECT_TRUE(Yellow("txtYear1"));
    EXPECT_FALSE(Yellow("txtYear2"));
}

// A rate cell that holds no number cannot be read: the conversion through
// it shows no figure instead of the previous one in yellow.
TEST_F(InflationPageTest, UnreadableRateLeavesNoOldResult)
{
    Start();
    Type("txtYear1", "1,000");
    Convert(10);
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,425.76"));
    TableSheet().SetText(3, 1, QStringLiteral("three"));  // a rate cell holding a text
    Choose("cmboYear2", "2000");
    EXPECT_EQ(Text("txtYear2"), QString());
    EXPECT_TRUE(Yellow("txtYear2"));
    // Years that do not pass that row still convert.
    Choose("cmboYear2", "1989");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,030"));
    EditRate(3, QStringLiteral("3"));
    Choose("cmboYear2", "2000");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("1,425.76"));
}

TEST_F(InflationPageTest, AmountsThatAreNoNumberConvertNothing)
{
    Start();
    Type("txtYear1", "100");
    Convert(10);
    const QString result = Text("txtYear2");
    // An amount that cannot be read converts to nothing (no stale result)
    // and its field says why; one typed with a currency sign converts.
    for (const char* amount : {"", "1.2.3", "abc"}) {
        Field("txtYear1")->setText(QString::fromLatin1(amount));  // pasted text passes the key filter
        Convert(10);
        EXPECT_EQ(Text("txtYear2"), QString()) << amount;
        EXPECT_EQ(IsMarkedUnreadable(Field("txtYear1")), amount[0] != 0) << amount;
    }
    Field("txtYear1")->setText(QStringLiteral("$100"));
    Convert(10);
    EXPECT_EQ(Text("txtYear2"), result);
    EXPECT_FALSE(IsMarkedUnreadable(Field("txtYear1")));
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // Key filters: a refused key beeps and leaves the field as it was.
    struct Case {
        const char* field;
        const char* keys;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"txtYear1", "1,2a.5-", "1,2.5", 2},
        {"txtStartYear", "19x9.9", "1999", 2},
        {"txtInfRate", "-2,5%x", "-2,5%", 1},
    };
    Click("cmdNewInfFile");
    for (const Case& c : cases) {
        Field(c.field)->clear();
        const int before = harness->services.beeps;
        Type(c.field, QString::fromLatin1(c.keys));
        EXPECT_EQ(Text(c.field), QString::fromLatin1(c.text)) << c.field;
        EXPECT_EQ(harness->services.beeps - before, c.beeps) << c.field;
    }
}

// Rates typed into the table as people write them: "2.5%" and "2,5" are
// 2.5 %, not 0.025 % or a text counted as 0; a text that is no rate is
// refused with a message and the cell keeps its rate.
TEST_F(InflationPageTest, RatesTypedIntoTheTableReadAsMeant)
{
    Start();
    for (const char* typed : {"2.5%", "2,5", " 2.5 "}) {
        EditRate(1, QString::fromLatin1(typed));
        EXPECT_DOUBLE_EQ(TableSheet().Number(1, 1), 2.5) << typed;
    }
    EXPECT_TRUE(harness->services.messages.isEmpty());
    EditRate(1, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(TableSheet().Number(1, 1), 2.5);
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_TRUE(harness->services.messages[0].text.contains(QStringLiteral("\"abc\"")));
}

TEST_F(InflationPageTest, ApplyMakesANewTableOrSaysWhyNot)
{
    Start();
    Click("cmdNewInfFile");
    EXPECT_TRUE(Find<QGroupBox>("Frame1(0)")->isVisible());

    struct Refused {
        const char* start;
        const char* end;
        const char* message;
    };
    const Refused refused[] = {
        {"2001", "2000", "Invalid Start Year or End Year data input."},
        {"", "2000", "Invalid Start Year or End Year data input."},
        {"1", "9999", "Invalid Start Year or End Year data input."},
        {"1000", "1200", "Invalid Start Year or End Year data input.\nA table holds at most 200 years."},
    };
    const QStringList before = Years("cmboYear1");
    for (const Refused& r : refused) {
        harness->services.messages.clear();
        Apply(QString::fromLatin1(r.start), QString::fromLatin1(r.end));
        ASSERT_EQ(harness->services.messages.size(), 1) << r.start << "-" << r.end;
        const auto& shown = harness->services.messages.front();
        EXPECT_EQ(shown.text, QString::fromLatin1(r.message));
        EXPECT_EQ(shown.title, QStringLiteral("Error Input"));
        EXPECT_EQ(shown.icon, DesktopServices::Icon::Warning);
        EXPECT_EQ(Years("cmboYear1"), before);
        EXPECT_EQ(TableSheet().MaxRow(), 13);
    }

    // One year, then 200 at a default rate; the result field is emptied.
    Type("txtYear1", "100");
    Convert(10);
    Apply(QStringLiteral("2000"), QStringLiteral("2000"));
    EXPECT_EQ(Years("cmboYear1"), QStringList{"2000"});
    EXPECT_EQ(TableSheet().MaxRow(), 1);
    EXPECT_EQ(Text("txtYear2"), QString());
    EXPECT_EQ(Text("txtYear1"), QStringLiteral("100"));  // typed by the user: it stays
    Replace("txtInfRate", "2.5");
    Type("txtYear2", "50");  // no result is marked: no amount goes
    // A new table that is not saved is asked about before the next replaces it.
    harness->services.answers.enqueue(Answer::Discard);
    Apply(QStringLiteral("1801"), QStringLiteral("2000"));
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("50"));
    EXPECT_EQ(TableSheet().MaxRow(), 200);
    EXPECT_EQ(Years("cmboYear2").size(), 200);
    EXPECT_EQ(Find<QComboBox>("cmboYear1")->currentText(), QStringLiteral("1801"));
    EXPECT_EQ(Find<QComboBox>("cmboYear2")->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(TableSheet().Number(200, 1), 2.5);
    EXPECT_TRUE(Find<QGroupBox>("Frame1(0)")->isVisible());  // Cancel closes it

    // Without the default the rows are relabelled and keep their rates.
    EditRate(1, QStringLiteral("7"));
    Click("chkDefault");
    EXPECT_FALSE(Field("txtInfRate")->isEnabled());
    EXPECT_EQ(Field("txtInfRate")->palette().color(QPalette::Base), QColor(192, 192, 192));
    harness->services.answers.enqueue(Answer::Discard);
    Apply(QStringLiteral("1990"), QStringLiteral("1992"));
    EXPECT_EQ(Years("cmboYear1"), (QStringList{"1990", "1991", "1992"}));
    EXPECT_EQ(TableSheet().Number(1, 1), 7.0);
    EXPECT_EQ(TableSheet().Number(3, 1), 2.5);

    // A default that is no number is refused; an empty one empties the rates.
    Click("chkDefault");
    Replace("txtInfRate", "1.2.3");
    harness->services.messages.clear();
    Click("cmdApply");
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages.front().text, QStringLiteral("Invalid Default Inf Value data input."));
    EXPECT_TRUE(IsMarkedUnreadable(Field("txtInfRate")));
    EXPECT_EQ(TableSheet().Number(1, 1), 7.0);
    // "3,5%" as a comma locale writes it is 3.5 %.
    Replace("txtInfRate", "3,5%");
    harness->services.answers.enqueue(Answer::Discard);
    Click("cmdApply");
    EXPECT_EQ(TableSheet().Number(1, 1), 3.5);
    Field("txtInfRate")->clear();
    harness->services.answers.enqueue(Answer::Discard);
    Click("cmdApply");
    EXPECT_TRUE(TableSheet().Value(1, 1).IsEmpty());

    Click("cmdCancel");
    EXPECT_FALSE(Find<QGroupBox>("Frame1(0)")->isVisible());
}

TEST_F(InflationPageTest, OpenReadsATableAndRefusesDamagedOnes)
{
    Start();
    Type("txtYear1", "100");
    Convert(10);

    // Cancelled dialogs change nothing.
    for (const char* answer : {"", "/home/me/*.inf"}) {
        harness->services.openFileNames.enqueue(QString::fromLatin1(answer));
        Click("cmdOpenInfFile");
    }
    EXPECT_EQ(harness->inflationFile, Data(QStringLiteral("Default.inf")));
    ASSERT_EQ(harness->services.fileDialogs.size(), 2);
    EXPECT_EQ(harness->services.fileDialogs.front().title, QStringLiteral("Open"));
    EXPECT_EQ(harness->services.fileDialogs.front().folder, harness->context->dataFolder);
    EXPECT_EQ(harness->services.fileDialogs.front().filter, QStringLiteral("Inflation Data file (*.inf)"));

    // Damaged files: a message, and the table, years and file in use stay.
    const QByteArray damaged[] = {
        Table({{1990, "2"}, {1992, "4"}}),            // a missing year
        Table({{1991, "2"}, {1990, "4"}}),            // out of order
        Table({{1990, "two"}}),                       // a rate that is no number
        QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10),  // binary garbage
    };
    for (const QByteArray& bytes : damaged) {
        const QString path = Data(QStringLiteral("Damaged.inf"));
        ASSERT_TRUE(Write(path, bytes));
        harness->services.messages.clear();
        harness->services.openFileNames.enqueue(path);
        Click("cmdOpenInfFile");
        ASSERT_EQ(harness->services.messages.size(), 1);
        EXPECT_TRUE(harness->services.messages.front().text.startsWith(
            QStringLiteral("The file \"%1\" cannot be opened as an inflation table.").arg(path)));
        EXPECT_EQ(TableSheet().MaxRow(), 13);
        EXPECT_EQ(harness->inflationFile, Data(QStringLiteral("Default.inf")));
        EXPECT_EQ(Text("txtYear2"), QStringLiteral("142.58"));
    }

    // More than 200 years: the first 200 are read, and the user is told.
    const QString large = Data(QStringLiteral("Long.inf"));
    QList<std::pair<int, const char*>> years;
    for (int year = 1750; year < 2000; ++year)
        years.append({year, "1.5"});
    ASSERT_TRUE(Write(large, Table(years)));
    harness->services.messages.clear();
    harness->services.openFileNames.enqueue(large);
    Click("cmdOpenInfFile");
    EXPECT_EQ(TableSheet().MaxRow(), 200);
    EXPECT_EQ(Years("cmboYear2").size(), 200);
    EXPECT_EQ(Find<QComboBox>("cmboYear1")->currentText(), QStringLiteral("1750"));
    EXPECT_EQ(Find<QComboBox>("cmboYear2")->currentText(), QStringLiteral("1949"));
    EXPECT_EQ(harness->inflationFile, large);
    EXPECT_EQ(Text("txtYear2"), QString());  // the old result is gone
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages.front().text,
              QStringLiteral("The file \"Long.inf\" holds more than 200 years; only 1750 to 1949 were read. Save asks "
                             "for a file name, so the later years stay in the file."));
    // Save does not write the 200 years over the 250 unasked.
    const int dialogs = harness->services.fileDialogs.size();
    Click("cmdSaveInf");
    ASSERT_EQ(harness->services.fileDialogs.size(), dialogs + 1);
    EXPECT_EQ(LastDialogTitle(), QStringLiteral("Save As"));
    EXPECT_EQ(ReadAll(large), Table(years));
}

// A table file that start-up refuses or cuts is never the silent target of
// Save: start-up says what happened, Save asks for a name (cancelled here:
// the file stays as it was), and only a file the user then chooses, and
// agrees to replace, is written. A refused file is not named in the caption.
TEST_F(InflationPageTest, StartUpNeverSavesOverARefusedOrCutFile)
{
    QList<std::pair<int, const char*>> centuries;
    for (int year = 1800; year < 2100; ++year)
        centuries.append({year, year < 2000 ? "1" : "2"});
    struct Case {
        const char* what;
        QByteArray file;
        int years;             // in the table shown
        const char* told;      // the start of what start-up says
        DesktopServices::Icon icon;
        const char* name;      // as the caption shows it
    };
    const Case cases[] = {
        {"a rate with a decimal comma", Table({{1990, "2"}, {1991, "2,5"}}), 13, "The file \"",
         DesktopServices::Icon::Warning, "Untitled"},
        {"300 years", Table(centuries), 200,
         "The file \"Default.inf\" holds more than 200 years; only 1800 to 1999 were read.",
         DesktopServices::Icon::Information, "Default.inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Start(c.file);
        const QString path = harness->inflationFile;
        EXPECT_EQ(Years("cmboYear1").size(), c.years);
        ASSERT_EQ(harness->services.messages.size(), 1);
        EXPECT_TRUE(harness->services.messages[0].text.startsWith(QString::fromUtf8(c.told)))
            << harness->services.messages[0].text.toStdString();
        EXPECT_TRUE(harness->services.messages[0].text.contains(QStringLiteral("Save asks for a file name")))
            << harness->services.messages[0].text.toStdString();
        EXPECT_EQ(harness->services.messages[0].icon, c.icon);
        EXPECT_EQ(page->DocumentName(), QString::fromUtf8(c.name));
        EXPECT_FALSE(page->IsModified());

        // Save asks for a name; cancelled, nothing is written.
        EditRate(1, QStringLiteral("5"));
        Click("cmdSaveInf");
        EXPECT_EQ(LastDialogTitle(), QStringLiteral("Save As"));
        EXPECT_EQ(ReadAll(path), c.file);
        EXPECT_TRUE(page->IsModified());
        // The shell keeps the path, so a mended file is read at the next start.
        EXPECT_EQ(harness->inflationFile, path);

        // The user may choose that very file, and must agree to replace it.
        harness->services.saveFileNames.enqueue(path);
        harness->services.answers.enqueue(Answer::No);
        Click("cmdSaveInf");
        EXPECT_EQ(ReadAll(path), c.file);
        harness->services.saveFileNames.enqueue(path);
        harness->services.answers.enqueue(Answer::Yes);
        Click("cmdSaveInf");
        EXPECT_EQ(ReadAll(path).count('\n'), c.years + 1);
        EXPECT_EQ(page->DocumentName(), QStringLiteral("Default.inf"));
        EXPECT_FALSE(page->IsModified());
        // From then on Save writes the file it chose.
        const int dialogs = harness->services.fileDialogs.size();
        EditRate(1, QStringLiteral("6"));
        Click("cmdSaveInf");
        EXPECT_EQ(harness->services.fileDialogs.size(), dialogs);
        EXPECT_TRUE(ReadAll(path).contains(",6\n"));
    }
}

// Without a file at start-up Save creates it; a file put there since is
// someone else's and is replaced only on Yes.
TEST_F(InflationPageTest, SaveAsksAboutAFileThatAppearedSinceStartUp)
{
    Start();
    const QString path = harness->inflationFile;
    EditRate(1, QStringLiteral("4"));
    const QByteArray theirs = Table({{1990, "1"}});
    ASSERT_TRUE(Write(path, theirs));
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        harness->services.answers.enqueue(answer);
        Click("cmdSaveInf");
        EXPECT_EQ(ReadAll(path), theirs);
        EXPECT_TRUE(page->IsModified());
    }
    ASSERT_FALSE(harness->services.messages.isEmpty());
    EXPECT_EQ(harness->services.messages.back().text, QStringLiteral("File already exists. Overwrite anyway?"));
    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdSaveInf");
    EXPECT_TRUE(ReadAll(path).startsWith("Year,Inf %\n1988,4\n"));
    // Then it is the table's file: Save writes it as it is.
    const int shown = harness->services.messages.size();
    EditRate(1, QStringLiteral("5"));
    Click("cmdSaveInf");
    EXPECT_TRUE(ReadAll(path).startsWith("Year,Inf %\n1988,5\n"));
    EXPECT_EQ(harness->services.messages.size(), shown);
}

// An edited table carries the mark and is asked about before the program
// ends, Open replaces it or Apply makes a new one: Cancel keeps it as it is,
// Discard lets it go, Save writes it first. Saving or opening clears the mark.
TEST_F(InflationPageTest, EditedTableIsAskedAboutBeforeItGoes)
{
    const QByteArray original = Table({{2000, "3"}, {2001, "2.5"}});
    Start(original);
    const QString path = harness->inflationFile;
    const QString other = Data(QStringLiteral("Other.inf"));
    ASSERT_TRUE(Write(other, Table({{1990, "1"}})));
    ASSERT_EQ(exitChecks.size(), 1u);
    EXPECT_FALSE(page->IsModified());
    EXPECT_TRUE(exitChecks[0]());
    EXPECT_TRUE(harness->services.messages.isEmpty());

    QSignalSpy changes(page, &InflationPage::DocumentChanged);
    EditRate(2, QStringLiteral("4.25"));
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(changes.size(), 1);
    // Typing the saved rate back leaves nothing to save.
    EditRate(2, QStringLiteral("2.5"));
    EXPECT_FALSE(page->IsModified());
    EditRate(2, QStringLiteral("4.25"));
    EXPECT_TRUE(page->IsModified());

    // Cancel: the program goes on, nothing is opened or made, the edit stays.
    const std::function<void()> discards[] = {
        [&] { EXPECT_FALSE(exitChecks[0]()); },
        [&] { Click("cmdOpenInfFile"); },
        [&] { Apply(QStringLiteral("1990"), QStringLiteral("1992")); },
    };
    for (const auto& discard : discards) {
        harness->services.messages.clear();
        harness->services.fileDialogs.clear();
        harness->services.answers.enqueue(Answer::Cancel);
        harness->services.openFileNames.enqueue(other);
        discard();
        EXPECT_EQ(LastSaveQuestion(), QStringLiteral("Do you want to save the changes to the inflation table "
                                                     "\"Default.inf\"?"));
        EXPECT_TRUE(harness->services.fileDialogs.isEmpty());
        harness->services.openFileNames.clear();
        EXPECT_EQ(Years("cmboYear1"), (QStringList{"2000", "2001"}));
        EXPECT_EQ(TableSheet().Number(2, 1), 4.25);
        EXPECT_TRUE(page->IsModified());
        EXPECT_EQ(ReadAll(path), original);
    }
    Click("cmdCancel");

    // Discard: Open goes on; the file keeps its old rates.
    harness->services.answers.enqueue(Answer::Discard);
    harness->services.openFileNames.enqueue(other);
    Click("cmdOpenInfFile");
    EXPECT_EQ(Years("cmboYear1"), QStringList{"1990"});
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(ReadAll(path), original);

    // Save: written first, then the program may end.
    EditRate(1, QStringLiteral("7"));
    harness->services.answers.enqueue(Answer::Save);
    EXPECT_TRUE(exitChecks[0]());
    EXPECT_EQ(ReadAll(other), QByteArray("Year,Inf %\n1990,7\n"));
    EXPECT_FALSE(page->IsModified());

    // Save, then a new table: the new one carries the mark until it is saved.
    EditRate(1, QStringLiteral("8"));
    harness->services.answers.enqueue(Answer::Save);
    Apply(QStringLiteral("1995"), QStringLiteral("1996"));
    EXPECT_EQ(ReadAll(other), QByteArray("Year,Inf %\n1990,8\n"));
    EXPECT_EQ(Years("cmboYear1"), (QStringList{"1995", "1996"}));
    EXPECT_TRUE(page->IsModified());
    Click("cmdSaveInf");
    EXPECT_FALSE(page->IsModified());
    EXPECT_EQ(ReadAll(other), QByteArray("Year,Inf %\n1995,3\n1996,3\n"));
}

TEST_F(InflationPageTest, SaveAndSaveAsWriteTheTable)
{
    Start(Table({{2000, "3"}, {2001, "2.5"}}));
    EditRate(2, QStringLiteral("4.25"));
    Click("cmdSaveInf");
    EXPECT_EQ(ReadAll(harness->inflationFile), QByteArray("Year,Inf %\n2000,3\n2001,4.25\n"));
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // An existing file is overwritten only on Yes.
    const QString other = Data(QStringLiteral("Local.inf"));
    ASSERT_TRUE(Write(other, "keep me"));
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        harness->services.saveFileNames.enqueue(other);
        harness->services.answers.enqueue(answer);
        Click("cmdSaveAsInf");
        EXPECT_EQ(ReadAll(other), QByteArray("keep me"));
    }
    ASSERT_FALSE(harness->services.messages.isEmpty());
    const auto& question = harness->services.messages.back();
    EXPECT_EQ(question.text, QStringLiteral("File already exists. Overwrite anyway?"));
    EXPECT_EQ(question.title, QStringLiteral("File Save"));
    EXPECT_EQ(question.icon, DesktopServices::Icon::Question);
    EXPECT_EQ(question.buttons, DesktopServices::Buttons::YesNoCancel);
    EXPECT_EQ(harness->services.fileDialogs.back().filter, QStringLiteral("Inflation file (*.inf)"));
    harness->services.saveFileNames.enqueue(other);
    harness->services.answers.enqueue(Answer::Yes);
    Click("cmdSaveAsInf");
    EXPECT_EQ(ReadAll(other), QByteArray("Year,Inf %\n2000,3\n2001,4.25\n"));
    EXPECT_EQ(harness->inflationFile, other);

    // A save that fails says so, and the table stays tied to its file.
    const QString nowhere = Data(QStringLiteral("missing/Euro.inf"));
    harness->services.messages.clear();
    harness->services.saveFileNames.enqueue(nowhere);
    Click("cmdSaveAsInf");
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_TRUE(harness->services.messages.front().text.startsWith(
        QStringLiteral("The file \"%1\" cannot be saved.").arg(nowhere)));
    EXPECT_EQ(harness->inflationFile, other);
}

TEST_F(InflationPageTest, StartWithTheShippedHistoryOrADamagedFile)
{
    QFile shipped(QStringLiteral(QUILLMARK_SOURCE_DATA "/Default.inf"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    Start(shipped.readAll());
    EXPECT_EQ(Years("cmboYear1").size(), 112);
    EXPECT_EQ(Find<QComboBox>("cmboYear2")->currentText(), QStringLiteral("2024"));
    // Both conventions give the published index ratio: CPI-U 2024 / 1990 =
    // 313.689 / 130.7 = 2.4001, 2024 / 1980 = 313.689 / 82.4 = 3.8069.
    Choose("cmboYear1", "1990");
    Type("txtYear1", "100");
    Convert(10);
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("240.01"));
    Click("optMidYr");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("240.01"));
    Choose("cmboYear1", "1980");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("380.69"));
    Click("optBeginYr");
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("380.69"));
    EXPECT_EQ(TableSheet().ColumnCaption(2), QStringLiteral("Index"));

    SetUp();
    Start(Table({{1990, "2"}, {1990, "3"}}));
    EXPECT_EQ(Years("cmboYear1").size(), 13);  // the built-in table
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_TRUE(harness->services.messages.front().text.contains(QStringLiteral("does not follow")));
}

TEST_F(InflationPageTest, TableJoinsTheShellAndTheTipsFollowTheYears)
{
    Start();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->objectName(), QStringLiteral("F1Book(8)"));
    EXPECT_EQ(TableSheet().ColumnCaption(1), QStringLiteral("Inf %"));
    EXPECT_EQ(TableSheet().RowHeading(1), QStringLiteral("1988"));
    EXPECT_EQ(View()->statusTip(),
              QStringLiteral("Current Inflation Data Table. Edit the cell data then press Enter key."));

    // The pop-up menu copies and pastes the table's own selection; a paste computes the result again.
    QMenu* menu = harness->menus.popups.value(QStringLiteral("PopupF1Book7"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    Type("txtYear1", "100");
    Convert(10);
    View()->SelectRange({{1, 1}, {2, 1}});
    menu->actions().at(0)->trigger();
    EXPECT_EQ(harness->services.clipboard, QStringLiteral("3.0\r\n3.0\r\n"));
    harness->services.clipboard = QStringLiteral("0\r\n0\r\n");
    menu->actions().at(1)->trigger();
    EXPECT_EQ(TableSheet().Number(2, 1), 0.0);
    EXPECT_EQ(Text("txtYear2"), QStringLiteral("134.39"));  // ten years at 3 %

    EXPECT_EQ(Field("txtYear1")->statusTip(), QStringLiteral("Dollar Value in Year 1988"));
    Choose("cmboYear2", "1995");
    EXPECT_EQ(Field("txtYear2")->statusTip(), QStringLiteral("Dollar Value in Year 1995"));
    EXPECT_EQ(harness->buttons->Button(9)->statusTip(), QStringLiteral("Convert Value from Right to Left"));
    EXPECT_EQ(Find<QPushButton>("cmdSaveAsInf")->statusTip(), QStringLiteral("Save data to a new file name"));

    Click("cmdDpr(2)");
    EXPECT_EQ(harness->linksShown, 1);
}

}  // namespace

namespace {

// A new table is a step: undo brings back the years, their rates, the
// years chosen and the result; redo the new table.
TEST_F(InflationPageTest, ANewTableIsTakenBackWithItsYearsAndResult)
{
    Start();
    Type("txtYear1", "100");
    Convert(10);
    const QString result = Text("txtYear2");
    ASSERT_FALSE(result.isEmpty());
    const QStringList years = Years("cmboYear1");
    const double firstRate = TableSheet().Number(1, 1);
    const QString chosen = Years("cmboYear2")[5];
    Choose("cmboYear2", chosen.toLatin1().constData());
    const QString chosenResult = Text("txtYear2");
    ASSERT_NE(chosenResult, result);

    Click("cmdNewInfFile");
    Replace("txtInfRate", "2.5");
    Apply(QStringLiteral("1801"), QStringLiteral("2000"));
    ASSERT_EQ(TableSheet().MaxRow(), 200);
    EXPECT_EQ(View()->Undo().Stack()->undoText(), QStringLiteral("New Table"));

    View()->Undo().Stack()->undo();
    EXPECT_EQ(TableSheet().MaxRow(), 13);
    EXPECT_EQ(Years("cmboYear1"), years);
    EXPECT_EQ(TableSheet().Number(1, 1), firstRate);
    EXPECT_EQ(Find<QComboBox>("cmboYear2")->currentText(), chosen);
    EXPECT_EQ(Text("txtYear2"), chosenResult);
    EXPECT_FALSE(page->IsModified());

    View()->Undo().Stack()->redo();
    EXPECT_EQ(TableSheet().MaxRow(), 200);
    EXPECT_EQ(TableSheet().Number(200, 1), 2.5);
    EXPECT_EQ(Text("txtYear2"), QString());
}

// The arrows, the years and the convention are steps of the conversion's
// own history: undo leaves the amounts, the result mark, the years and the
// convention as before, redo as after; none of them touches the table's.
TEST_F(InflationPageTest, ConversionsAreTakenBackWithoutTouchingTheTable)
{
    Start();
    auto state = [this] {
        QString text;
        for (const char* name : {"txtYear1", "txtYear2"})
            text += QStringLiteral("%1=%2 %3 %4 %5\n")
                        .arg(QString::fromLatin1(name), Text(name))
                        .arg(Yellow(name))
                        .arg(page->HoldsResult(Field(name)))
                        .arg(IsMarkedUnreadable(Field(name)));
        for (const char* name : {"cmboYear1", "cmboYear2"})
            text += QString::fromLatin1(name) + u'=' + Find<QComboBox>(name)->currentText() + u' '
                  + Field(name[8] == '1' ? "txtYear1" : "txtYear2")->statusTip() + u'\n';
        text += QStringLiteral("mid %1\n").arg(Find<QRadioButton>("optMidYr")->isChecked());
        return text.toStdString();
    };
    const UndoStep steps[] = {
        {"Convert", [&] { Type("txtYear1", "1,000"); }, [&] { Convert(10); }},
        {"Year", {}, [&] { Choose("cmboYear2", "1995"); }},
        {"Convention", {}, [&] { Click("optMidYr"); }},
        {"Year", {}, [&] { Choose("cmboYear1", "1990"); }},
        {"Convert", [&] { Replace("txtYear2", "5000"); }, [&] { Convert(9); }},
        {"Convert", [&] { Field("txtYear2")->setText(QStringLiteral("abc")); }, [&] { Convert(9); }},
    };
    const int tableSteps = View()->Undo().Stack()->count();
    ExpectEachStepTakenBack(page->ConversionHistory(), steps, state);
    EXPECT_EQ(View()->Undo().Stack()->count(), tableSteps);
    EXPECT_FALSE(page->IsModified());
}

}  // namespace
