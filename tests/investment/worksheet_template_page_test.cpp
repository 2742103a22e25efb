/*
 * Drives the worksheet template tab of the investment page through its grid view and buttons, with
 * the fixture's desktop services recording messages, file dialogs, opened URLs and busy depth in
 * place of real ones. Edits go through real mouse and key events on the view's viewport, so each
 * test meets the page as a user would. Checks then read the grid model, the view's hidden rows,
 * the exported file on disk or the recorded services. Export and load tests change the fixture's
 * data folder or template file and read the outcome back.
 */
#include "investment_fixture.h"

#include "common/grid/grid_view.h"
#include "investment/project_worksheet.h"
#include "investment/worksheet_template_page.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

class WorksheetTemplatePageTest : public InvestmentFixture {
protected:
    void SetUp() override
    {
        InvestmentFixture::SetUp();
        // Index 2 is the template page; letting queued events run shows and lays out the grid
        // before any test clicks into it.
        tabs.tabInvst->setCurrentIndex(2);
        QApplication::processEvents();
    }
    WorksheetTemplatePage& Page() const { return tab->Template(); }
    GridView* Fx() const { return Find<GridView>("fx"); }
    GridModel& Grid() const { return Fx()->Grid(); }
    // The export target inside the data folder current at the call, so it follows any change a
    // test makes to context->dataFolder.
    QString Workbook() const { return context->dataFolder + QStringLiteral("/worksheet.xlsx"); }

    // A double click on a cell, then the text typed into the editor it opened (if any).
    void DoubleClickAndType(int row, int col, const QString& text)
    {
        // Scrolling first puts the cell's rectangle inside the viewport, so the clicks land on its
        // centre.
        Fx()->scrollTo(Fx()->IndexOf(row, col));
        const QPoint at = Fx()->CellRect(row, col).center();
        // The single click selects the cell before the double click asks for its editor.
        QTest::mouseClick(Fx()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Fx()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QWidget* editor = QApplication::focusWidget();
        // A cell that opens no line editor is read-only here; returning leaves its text as it was,
        // which the first test relies on.
        if (!qobject_cast<QLineEdit*>(editor))
            return;
        // Selecting everything makes the typed text replace the cell's content; Return then
        // commits the edit.
        static_cast<QLineEdit*>(editor)->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    void Tick(int row, bool on)
    {
        // Sets the check state through the model, not a click, so the hide-unchecked box is not
        // applied again; the tests rely on this to see that hiding follows only clicks of the box.
        Fx()->model()->setData(Fx()->IndexOf(row, kFxCheckCol), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    void ClickHideUnchecked() { QTest::mouseClick(Find<QCheckBox>("Check1(2)"), Qt::LeftButton); }
    std::vector<int> HiddenRows() const
    {
        // Holds grid row numbers. Grid row r is view row r - 1, so the header row 0 is asked about
        // as view row -1.
        std::vector<int> hidden;
        for (int row = 0; row < Grid().Rows(); ++row)
            if (Fx()->isRowHidden(row - 1))  // the view's rows start below the header row
                hidden.push_back(row);
        return hidden;
    }
};

TEST_F(WorksheetTemplatePageTest, DoubleClickEditsOnlyTheParameters)
{
    // The cell positions below assume the shipped template's 18 grid rows.
    ASSERT_EQ(Grid().Rows(), 18);
    struct Case {
        int row;
        int col;
        bool edits;
    };
    // Rows 1, 3 and 4 of column 3 are parameters; row 5 of column 3 and the label cells in column
    // 1 must refuse the edit.
    const Case cases[] = {{1, 3, true}, {3, 3, true}, {4, 3, true}, {5, 3, false}, {7, 1, false}, {1, 1, false}};
    for (const Case& c : cases) {
        const QString before = Grid().Text(c.row, c.col);
        DoubleClickAndType(c.row, c.col, QStringLiteral("8"));
        // An edited cell shows the typed 8, any other keeps the text read before the double click;
        // the streamed row and column name the failing case.
        EXPECT_EQ(Grid().Text(c.row, c.col), c.edits ? QStringLiteral("8") : before) << c.row << ',' << c.col;
    }
}

TEST_F(WorksheetTemplatePageTest, ANewTaxRateRelabelsTheTaxLine)
{
    DoubleClickAndType(kFxTaxRateRow, kFxValueCol, QStringLiteral("28"));
    EXPECT_EQ(Grid().Text(kFxTaxLineRow, kFxLabelCol), QStringLiteral("-Tax @28"));
    // A second edit checks that the label follows each change, not only the first.
    DoubleClickAndType(kFxTaxRateRow, kFxValueCol, QStringLiteral("35"));
    EXPECT_EQ(Grid().Text(kFxTaxLineRow, kFxLabelCol), QStringLiteral("-Tax @35"));
}

TEST_F(WorksheetTemplatePageTest, HideUncheckedHidesTheLinesUncheckedWhenItIsTicked)
{
    EXPECT_TRUE(HiddenRows().empty());
    ClickHideUnchecked();
    // Rows 8 and 10 are the lines the shipped template leaves unchecked.
    EXPECT_EQ(HiddenRows(), (std::vector<int>{8, 10}));
    // A line unchecked meanwhile stays in view until the box is ticked again.
    Tick(9, false);
    EXPECT_EQ(HiddenRows(), (std::vector<int>{8, 10}));
    // Unticking the box shows every row again; ticking it anew picks up row 9 as well.
    ClickHideUnchecked();
    EXPECT_TRUE(HiddenRows().empty());
    ClickHideUnchecked();
    EXPECT_EQ(HiddenRows(), (std::vector<int>{8, 9, 10}));
    ClickHideUnchecked();
    Tick(9, true);
    // Row 9, ticked again while the box was off, stays in view once the box is ticked.
    ClickHideUnchecked();
    EXPECT_EQ(HiddenRows(), (std::vector<int>{8, 10}));
}

TEST_F(WorksheetTemplatePageTest, ExportWritesTheWorkbookAndOpensIt)
{
    // cmdBtn(0) exports. No message is expected, and a busy depth back at 0 shows each busy state
    // entered was left.
    QTest::mouseClick(Find<QPushButton>("cmdBtn(0)"), Qt::LeftButton);
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(services.busyDepth, 0);
    ASSERT_EQ(services.openedUrls.size(), 1);
    EXPECT_EQ(services.openedUrls[0], QUrl::fromLocalFile(Workbook()));

    // The shipped ticks, read back from the file: taxable income in row 8.
    QProcess unzip;
    // unzip -p prints the sheet part of the xlsx package to standard output; the test needs an
    // unzip program on the PATH and allows it ten seconds.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), Workbook(), QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(10'000));
    const QByteArray xml = unzip.readAllStandardOutput();
    // On failure the first 2000 bytes of the sheet are printed to show what was written.
    EXPECT_TRUE(xml.contains("<c r=\"B8\" s=\"")) << xml.left(2000).toStdString();
    // The formula text is XML-escaped, so the < of the clamp appears as &lt;; taxable income is
    // never below 0.
    EXPECT_TRUE(xml.contains("<f>IF(B5-B6-B7&lt;0,0,B5-B6-B7)</f>"));
    EXPECT_TRUE(xml.contains("<f>K8*0.35</f>"));
    // The total row sums columns B to K of row 13.
    EXPECT_TRUE(xml.contains("<f>SUM(B13:K13)</f>"));
}

// The user fills in the exported workbook: a later export replaces it only
// on Yes, and No offers another name.
TEST_F(WorksheetTemplatePageTest, ExportAsksBeforeReplacingTheWorkbook)
{
    const QString other = context->dataFolder + QStringLiteral("/second.xlsx");
    const QByteArray filledIn("the user's figures");
    struct Case {
        const char* name;
        DesktopServices::Answer answer;
        QString saveAs;         // the name given in the Save As dialog (empty: cancelled)
        bool otherExists;       // that name exists, and its overwrite question is answered Yes
        const char* writtenTo;  // "worksheet", "other" or nothing
    };
    const Case cases[] = {
        {"yes replaces it", DesktopServices::Answer::Yes, QString(), false, "worksheet"},
        {"no saves under another name", DesktopServices::Answer::No, other, false, "other"},
        {"no, then an existing name, yes", DesktopServices::Answer::No, other, true, "other"},
        {"no, then the dialog cancelled", DesktopServices::Answer::No, QString(), false, nullptr},
        {"cancel", DesktopServices::Answer::Cancel, QString(), false, nullptr},
    };
    // A file that cannot be opened reads as an empty array, so a removed or never-written file
    // compares unequal to filledIn.
    auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same files: no other file unless the case asks for one, and
        // the workbook holding the user's bytes, so the export must ask before replacing it.
        QFile::remove(other);
        write(Workbook(), filledIn);
        if (c.otherExists)
            write(other, filledIn);
        services.messages.clear();
        services.fileDialogs.clear();
        services.openedUrls.clear();
        // Answers are taken in the order the questions come: the workbook's overwrite question
        // first, then on No the Save As name, then a Yes for the other name's own overwrite
        // question when that file exists.
        services.answers.enqueue(c.answer);
        if (c.answer == DesktopServices::Answer::No)
            services.saveFileNames.enqueue(c.saveAs);
        if (c.otherExists)
            services.answers.enqueue(DesktopServices::Answer::Yes);

        QTest::mouseClick(Find<QPushButton>("cmdBtn(0)"), Qt::LeftButton);
        ASSERT_GE(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].text, QStringLiteral("File already exists. Overwrite anyway?"));
        EXPECT_EQ(services.messages[0].title, QStringLiteral("File Save"));
        EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);
        // A second message comes only when the Save As name already exists.
        EXPECT_EQ(services.messages.size(), c.otherExists ? 2 : 1);
        EXPECT_EQ(services.fileDialogs.size(), c.answer == DesktopServices::Answer::No ? 1 : 0);
        if (!services.fileDialogs.isEmpty()) {
            EXPECT_EQ(services.fileDialogs[0].defaultSuffix, QStringLiteral("xlsx"));
        }

        // Maps the writtenTo tag to a path; a null tag gives an empty path, meaning nothing is
        // written, as in the cancel case.
        const QString written = !c.writtenTo ? QString()
                                : QByteArray(c.writtenTo) == "other" ? other
                                                                    : Workbook();
        // The workbook keeps the user's bytes exactly when the export wrote elsewhere or nothing;
        // for "no saves under another name" written is other, so both sides are true.
        EXPECT_EQ(read(Workbook()) == filledIn, written != Workbook());
        if (!written.isEmpty()) {
            // An xlsx file is a zip package, whose bytes begin with PK.
            EXPECT_TRUE(read(written).startsWith("PK")) << "a workbook";
            ASSERT_EQ(services.openedUrls.size(), 1);
            EXPECT_EQ(services.openedUrls[0], QUrl::fromLocalFile(written));
        } else {
            EXPECT_TRUE(services.openedUrls.isEmpty());
        }
        EXPECT_EQ(services.busyDepth, 0);
    }
}

TEST_F(WorksheetTemplatePageTest, ExportFailuresSayWhyAndWriteNothing)
{
    // A data folder that cannot be written (below a plain file: this holds
    // even for the super-user).
    const QString plainFile = dir.filePath(QStringLiteral("plain-file"));
    // An empty plain file; a folder path below it cannot be created or written.
    ASSERT_TRUE(QFile(plainFile).open(QIODevice::WriteOnly));
    const QString dataFolder = context->dataFolder;
    context->dataFolder = plainFile + QStringLiteral("/data");
    QTest::mouseClick(Find<QPushButton>("cmdBtn(0)"), Qt::LeftButton);
    ASSERT_EQ(services.messages.size(), 1);
    // Workbook() now names the unwritable path, so the message quotes it; the reason text is the
    // operating system's error for a path that runs through a file.
    EXPECT_EQ(services.messages[0].text, QStringLiteral("The workbook could not be saved: Not a directory. Check if "
                                                        "the file ")
                                             + Workbook() + QStringLiteral(" remained open."));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Critical);
    // The failure message carries no title.
    EXPECT_EQ(services.messages[0].title, QString());

    // A count that is not a number: its own message, no file.
    context->dataFolder = dataFolder;
    // Set straight in the model, not through the editor, so the export meets the non-numeric text.
    Grid().SetText(kFxYearsRow, kFxValueCol, QStringLiteral("ten"));
    QTest::mouseClick(Find<QPushButton>("cmdBtn(0)"), Qt::LeftButton);
    // Messages are not cleared between the two steps, so the new one is the second.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[1].text, QStringLiteral("The number of years \"ten\" is not a number."));
    EXPECT_EQ(services.messages[1].icon, DesktopServices::Icon::Critical);
    // Back in the real data folder, no workbook appears.
    EXPECT_FALSE(QFileInfo::exists(Workbook()));
    EXPECT_TRUE(services.openedUrls.isEmpty());
    EXPECT_EQ(services.busyDepth, 0);
}

TEST_F(WorksheetTemplatePageTest, ATemplateThatCannotBeReadIsReported)
{
    const QString path = context->dataFolder + QStringLiteral("/ProjectEval.twg");
    // Removing the template makes the next Load find nothing.
    ASSERT_TRUE(QFile::remove(path));
    services.messages.clear();
    Page().Load();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("File 'ProjectEval.twg' not found in the application directory. You may not view the "
                             "Investment Summary Report. You need to restore the file or reinstall the program."));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);

    // A damaged file says so and leaves the grid as it was.
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"format\": \"quillmark-grid\", \"rows\": ");
    damaged.close();
    Page().Load();
    ASSERT_EQ(services.messages.size(), 2);
    // Only the start is compared; the rest of the message comes from the parser's report.
    EXPECT_TRUE(services.messages[1].text.startsWith(QStringLiteral("The worksheet template ") + path
                                                     + QStringLiteral(" could not be read.")))
        << services.messages[1].text.toStdString();
    // The years cell still reads 10, its value before the failed loads, so the grid was left as it
    // was.
    EXPECT_EQ(Grid().Text(kFxYearsRow, kFxValueCol), QStringLiteral("10"));
}

}  // namespace
