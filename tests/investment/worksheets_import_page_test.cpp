/*
 * Drives the worksheets import tab, which reads cash-flow sets from the chosen sheets of a
 * spreadsheet file and replaces the cases of the Summary Report with them. Each test fills the
 * page's numbered boxes and options, presses the import button and checks the report grid, the
 * entry page and the fixture's desktop services. Those services record messages, file dialogs,
 * progress steps and opened URLs, and play back queued answers. SetUp gives each test one case
 * already in the report, so a replacing import can be told from one that left the report as it
 * was. Workbooks are written on the fly as xlsx or csv, or read from shipped xls, ods and xlsx
 * files.
 */
#include "investment_fixture.h"

#include "common/workbook/workbook_format.h"
#include "investment/cash_flow_import.h"
#include "investment/report_grid_panel.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"
#include "investment/worksheets_import_page.h"
#include "common/numbers/typed_field.h"
#include "support/test_workbooks.h"

#include <QFile>
#include <QGroupBox>
#include <gmock/gmock.h>
#include <QRadioButton>

namespace {

class WorksheetsImportPageTest : public InvestmentFixture {
protected:
    void SetUp() override
    {
        InvestmentFixture::SetUp();
        // Index 3 is the import page; a successful import switches to index 1, the report.
        tabs.tabInvst->setCurrentIndex(3);
        // One case already in the report: the import replaces it, a failed import keeps it.
        Sheet& sheet = View(0)->GetSheet();
        // Three flows go into rows 1 to 3 of the entry sheet's first column, are taken as a set
        // and added to the summary. This gives the report one case before any import.
        const double flows[] = {-500, 200, 400};
        for (int k = 0; k < 3; ++k)
            sheet.SetNumber(k + 1, 1, flows[k]);
        Page().TakeRows(1, 3);
        tab->Report().AddToSummary();
    }

    GridModel& Grid() const { return tab->Report().Panel().Report(); }
    // Controls are found by object name. From the tests: box 0 is the path, 1 and 2 the first and
    // last sheet, 3 the rate cell, 4 the flow range, 5 the fixed rate and 6 the title cell.
    QLineEdit* Box(int index) const { return Find<QLineEdit>(QStringLiteral("txt(%1)").arg(index).toLatin1()); }
    // Options pair up by group: 0 and 1 the row-wise or column-wise layout, 2 and 3 all sheets or
    // a sheet range, 4 and 5 a fixed rate or a rate cell, and 6 to 8 the title source, with 7 the
    // tab names and 8 a title cell.
    QRadioButton* Option(int index) const
    {
        return Find<QRadioButton>(QStringLiteral("Option1(%1)").arg(index).toLatin1());
    }
    // Button 1 imports, 2 browses for a file and 3 views it.
    QPushButton* Button(int index) const
    {
        return Find<QPushButton>(QStringLiteral("cmdBtn(%1)").arg(index).toLatin1());
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Every text of the report grid, to tell whether an import touched it.
    QStringList ReportTexts() const
    {
        QStringList texts;
        for (int row = 0; row < Grid().Rows(); ++row)
            for (int col = 0; col < Grid().Cols(); ++col)
                texts << Grid().Text(row, col);
        return texts;
    }
    // Skips column 0, so the list holds one text per case, such as three titles after a
    // three-sheet import.
    QStringList Row(int row) const
    {
        QStringList texts;
        for (int col = 1; col < Grid().Cols(); ++col)
            texts << Grid().Text(row, col);
        return texts;
    }
    // Reads as many rows from FirstFlow on as the column's Count row says: a count of "5" gives
    // five texts, and a count that is not a number gives none.
    QStringList Flows(int col) const
    {
        QStringList texts;
        for (int row = ReportRow::FirstFlow; row < ReportRow::FirstFlow + Grid().Text(ReportRow::Count, col).toInt();
             ++row)
            texts << Grid().Text(row, col);
        return texts;
    }
    // The user saves the report before importing over it (the question an
    // edited report raises is tested on its own).
    void Import()
    {
        if (tab->Report().IsModified())
            tab->Report().SaveReport();
        Button(1)->click();
    }
    // Three sheets "North", "South", "East": flows -1000*s, 300, 350, 400, 450 in B3:F3.
    QString RowWiseWorkbook()
    {
        const QString path = Path(QStringLiteral("regions.xlsx"));
        std::vector<TestSheet> sheets;
        const char* names[] = {"North", "South", "East"};
        for (int s = 1; s <= 3; ++s) {
            TestSheet sheet{QString::fromLatin1(names[s - 1]), {}};
            // Row 3, columns 2 to 6 (B to F): sheet s gets -1000 * s first, then 300, 350, 400 and
            // 450. Only the first flow differs between sheets, so their NPVs differ by exactly
            // 1000 per sheet.
            for (int k = 0; k < 5; ++k)
                sheet.cells.push_back({3, 2 + k, k == 0 ? -1000.0 * s : 300.0 + 50 * (k - 1), {}, {}});
            sheets.push_back(sheet);
        }
        EXPECT_TRUE(WriteTestXlsx(path, sheets));
        return path;
    }
};

TEST_F(WorksheetsImportPageTest, ControlsStartAsDesignedAndFollowTheirOptions)
{
    // Before a path is typed, View is disabled, as are the first-sheet box and the rate and title
    // cell boxes.
    EXPECT_FALSE(Button(3)->isEnabled());
    EXPECT_FALSE(Box(1)->isEnabled());
    EXPECT_FALSE(Box(3)->isEnabled());
    EXPECT_FALSE(Box(6)->isEnabled());
    EXPECT_EQ(Box(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(Box(2)->text(), QStringLiteral("3"));
    EXPECT_EQ(Box(5)->text(), QStringLiteral("0"));
    // Options 0, 2, 4 and 6 are each group's first choice and start checked.
    for (int checked : {0, 2, 4, 6})
        EXPECT_TRUE(Option(checked)->isChecked()) << checked;
    // The example follows the layout: row-wise ranges span columns of one row, column-wise ranges
    // span rows of one column.
    QLabel* example = Find<QLabel>("lbName(7)");
    EXPECT_EQ(example->text(), QStringLiteral("(e.g. A2:D2 )"));

    Option(1)->click();
    EXPECT_EQ(example->text(), QStringLiteral("(e.g. A2:A8 )"));
    Option(0)->click();
    EXPECT_EQ(example->text(), QStringLiteral("(e.g. A2:D2 )"));

    Option(3)->click();
    EXPECT_TRUE(Box(1)->isEnabled());
    EXPECT_TRUE(Box(2)->isEnabled());
    Option(2)->click();  // "All Sheets" leaves them as they are
    EXPECT_TRUE(Box(1)->isEnabled());

    // The rate options switch which box is live: a rate cell disables the fixed rate and enables
    // the cell box, and the fixed rate does the reverse.
    Option(5)->click();
    EXPECT_FALSE(Box(5)->isEnabled());
    EXPECT_TRUE(Box(3)->isEnabled());
    Option(4)->click();
    EXPECT_TRUE(Box(5)->isEnabled());
    EXPECT_FALSE(Box(3)->isEnabled());

    // Only a title cell needs box 6; tab names disable it again.
    Option(8)->click();
    EXPECT_TRUE(Box(6)->isEnabled());
    Option(7)->click();
    EXPECT_FALSE(Box(6)->isEnabled());

    // Typing a path, not only choosing one, enables View.
    QTest::keyClicks(Box(0), QStringLiteral("/tmp/a.xlsx"));
    EXPECT_TRUE(Button(3)->isEnabled());

    const std::pair<const char*, const char*> tips[] = {
        {"cmdBtn(2)", "Select an Excel file that contains cash flows data"},
        {"cmdBtn(3)", "Open and view the Excel file"},
        {"cmdBtn(1)", "Read cash flows data from an Excel file, calculate, and output results to the Summary tab"},
        {"Frame1(5)", "Define the cell range that contains cash flows for each sheet"},
        {"Frame1(6)", "Define the sheet tabs range for the Excel file"},
        {"Frame1(7)", "Define the discount rate for each cash flows set"},
        {"Frame1(8)", "Define the case title for each cash flows set"},
    };
    // Each button and frame carries its own status tip; the import button also has a tool tip.
    for (auto [name, tip] : tips)
        EXPECT_EQ(Find<QWidget>(name)->statusTip(), QString::fromLatin1(tip)) << name;
    EXPECT_EQ(Button(1)->toolTip(), QStringLiteral("Import Excel worksheets to Summary"));
}

TEST_F(WorksheetsImportPageTest, RowWiseSheetsAtAFixedRateReplaceTheReport)
{
    // The same three sheets as xlsx and as legacy xls.
    for (const QString& path : {RowWiseWorkbook(), QStringLiteral(QUILLMARK_TEST_DATA "/row_wise_3_sheets.xls")}) {
        SCOPED_TRACE(path.toStdString());
        // Row-wise layout and all sheets are the defaults, so only the path, the range and a fixed
        // rate of 8 are set.
        Box(0)->setText(path);
        Box(4)->setText(QStringLiteral("B3:F3"));
        Box(5)->setText(QStringLiteral("8"));
        Import();

        // A clean import records no message.
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_EQ(tabs.tabInvst->currentIndex(), 1);
        EXPECT_EQ(Row(ReportRow::Title), (QStringList{"Case 1", "Case 2", "Case 3"}));
        // Five flows per case, from B to F.
        EXPECT_EQ(Row(ReportRow::Count), (QStringList{"5", "5", "5"}));
        EXPECT_EQ(Row(ReportRow::DiscountRate), (QStringList{"8.00%", "8.00%", "8.00%"}));
        // Case 2 is the South sheet. Its four later flows discount at 8 % to 1,226.14, so first
        // flows of -1000, -2000 and -3000 give the NPVs 226.14, -773.86 and -1,773.86.
        EXPECT_EQ(Flows(2), (QStringList{"-2,000.00", "300.00", "350.00", "400.00", "450.00"}));
        // NPV at 8 % of -3000, 300, 350, 400, 450 with the first flow undiscounted.
        EXPECT_EQ(Row(ReportRow::Npv), (QStringList{"226.14", "-773.86", "-1,773.86"}));
        // The entry page holds the last sheet's set and rate.
        EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("8"));
        // The third sheet's set fills the entry page: five flows, the first -1000 * 3.
        EXPECT_EQ(Page().Taken().count, 5);
        EXPECT_DOUBLE_EQ(View(0)->GetSheet().Number(1, 1), -3000);
        // A busy depth of 0 shows each busy state entered was left.
        EXPECT_EQ(services.busyDepth, 0);
    }
}

TEST_F(WorksheetsImportPageTest, RatesAndTitlesComeFromEachSheetWhenAsked)
{
    const struct {
        const char* name;
        int titleOption;
        const char* titleCell;
        QStringList titles;
    } cases[] = {
        {"sheet tab names", 7, "", {"Alpha", "Beta", "Gamma"}},
        {"title cells", 8, "A1", {"Plant A", "Plant B", "Plant C"}},
        {"empty title cells keep numbers", 8, "Z9", {"Case 1", "Case 2", "Case 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A column-wise ods file whose sheets each hold a rate in B1.
        Box(0)->setText(QStringLiteral(QUILLMARK_TEST_DATA "/column_wise_3_sheets.ods"));
        // Column-wise flows down C2:C13 give 12 per set, and option 5 reads each sheet's rate from
        // B1.
        Option(1)->click();
        Box(4)->setText(QStringLiteral("C2:C13"));
        Option(5)->click();
        Box(3)->setText(QStringLiteral("B1"));
        Option(c.titleOption)->click();
        // The box is empty for tab names, which do not use it; the other cases name the title
        // cell.
        Box(6)->setText(QString::fromLatin1(c.titleCell));
        Import();
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_EQ(Row(ReportRow::Title), c.titles);
        EXPECT_EQ(Row(ReportRow::Count), (QStringList{"12", "12", "12"}));
        // The rate cells hold 7.5: shown as a percent in the report and as 7.5 on the entry page.
        EXPECT_EQ(Row(ReportRow::DiscountRate), (QStringList{"7.50%", "7.50%", "7.50%"}));
        EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("7.5"));
    }
}

TEST_F(WorksheetsImportPageTest, CellsWithoutNumbersAreShownBeforeTheyReadZero)
{
    const QString path = Path(QStringLiteral("mixed.xlsx"));
    std::vector<TestSheet> sheets = RowWiseSheets(4, 4);
    // Sheet3 gets text that looks like a number in C2 and an error result in D2; neither is read
    // as a number.
    sheets[2].cells.push_back({2, 3, 0, QStringLiteral("1,000"), {}});
    sheets[2].cells.push_back({2, 4, 0, QStringLiteral("#DIV/0!"), QStringLiteral("=1/0")});
    // Sheet4's E2 is a formula with a cached 777, which is read as a number and not listed.
    sheets[3].cells.push_back({2, 5, 777, {}, QStringLiteral("=700+77")});
    ASSERT_TRUE(WriteTestXlsx(path, sheets));
    Box(0)->setText(path);
    // Flows from B2:E2 of sheets 3 and 4 only, at a fixed 8 %.
    Box(4)->setText(QStringLiteral("B2:E2"));
    Option(3)->click();
    Box(1)->setText(QStringLiteral("3"));
    Box(2)->setText(QStringLiteral("4"));
    Box(5)->setText(QStringLiteral("8"));
    // The preview gives each set's sheet, flow count and rate, and lists the cells taken as 0 with
    // the reason for each.
    const QString preview = QStringLiteral(
        "These cash-flow sets will replace the cases in the Summary Report. Cells that hold no number are taken "
        "as 0; they are listed with their sets. Import them?\n\n"
        "Case 1 (sheet \"Sheet3\"): 4 flows, rate 8.00%; taken as 0: C2 (text \"1,000\"), D2 (the error #DIV/0!)\n"
        "Case 2 (sheet \"Sheet4\"): 4 flows, rate 8.00%");

    // Cancel leaves the report as it was.
    const QStringList before = ReportTexts();
    // No to the preview cancels the import.
    services.answers.enqueue(DesktopServices::Answer::No);
    Import();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, preview);
    // The preview is not shown over a progress window.
    EXPECT_FALSE(services.messages[0].overProgress);
    EXPECT_EQ(ReportTexts(), before);
    EXPECT_EQ(tabs.tabInvst->currentIndex(), 3);

    services.answers.enqueue(DesktopServices::Answer::Yes);
    Import();
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[1].text, preview);
    ASSERT_EQ(Grid().Cols(), 3);
    // The two cells taken as 0 show as .00; the formula's 777 arrives as a flow.
    EXPECT_EQ(Flows(1), (QStringList{"-3,000.00", ".00", ".00", "103.00"}));
    EXPECT_EQ(Flows(2), (QStringList{"-4,000.00", "101.00", "102.00", "777.00"}));
    EXPECT_EQ(services.busyDepth, 0);
    // No progress window is left open.
    EXPECT_EQ(services.openProgressWindows, 0);
}

// An openpyxl workbook: absolute part targets, titles as inline strings,
// a chart sheet between the data sheets; the rate typed with its sign.
TEST_F(WorksheetsImportPageTest, AnOpenpyxlWorkbookImportsItsFlowsAndTitles)
{
    HandXlsx book;
    const char* titles[] = {"Plant North", "Plant South", "Plant East"};
    for (int s = 1; s <= 3; ++s) {
        // Each title is an inline string cell in A1.
        QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + QByteArray(titles[s - 1])
                          + "</t></is></c></row><row r=\"3\">";
        const char cols[] = "BCDEF";
        // Flows as in RowWiseWorkbook: -1000 * s in B3, then 300 to 450 in C3 to F3.
        for (int k = 0; k < 5; ++k)
            rows += "<c r=\"" + QByteArray(1, cols[k]) + "3\" t=\"n\"><v>"
                    + QByteArray::number(k == 0 ? -1000 * s : 300 + 50 * (k - 1)) + "</v></c>";
        book.sheets.push_back({QStringLiteral("Sheet%1").arg(s), rows + "</row>"});
    }
    // The chart sheet goes second in the workbook, between the first and second data sheets.
    book.sheets.insert(book.sheets.begin() + 1, HandSheet{QStringLiteral("Chart"), {}, "chartsheet"});
    const QString path = Path(QStringLiteral("openpyxl.xlsx"));
    ASSERT_TRUE(WriteTestFile(path, HandWrittenXlsx(book)));
    Box(0)->setText(path);
    Box(4)->setText(QStringLiteral("B3:F3"));
    // A rate typed with its percent sign still reads as 8.
    Box(5)->setText(QStringLiteral("8%"));
    Option(8)->click();
    Box(6)->setText(QStringLiteral("A1"));
    // One Yes answers the preview, which also names the left-out sheet.
    services.answers.enqueue(DesktopServices::Answer::Yes);
    Import();

    // The chart sheet is left out and said so before the report changes.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_THAT(services.messages[0].text.toStdString(),
                testing::HasSubstr("\"Chart\" is a chart sheet and was left out."));
    EXPECT_THAT(services.messages[0].text.toStdString(),
                testing::HasSubstr("Plant South (sheet \"Sheet2\"): 5 flows, rate 8.00%\n"));
    EXPECT_EQ(Row(ReportRow::Title), (QStringList{"Plant North", "Plant South", "Plant East"}));
    EXPECT_EQ(Row(ReportRow::DiscountRate), (QStringList{"8.00%", "8.00%", "8.00%"}));
    // NPV at 8 % of -1000*s, 300, 350, 400, 450 with the first flow undiscounted.
    EXPECT_EQ(Row(ReportRow::Npv), (QStringList{"226.14", "-773.86", "-1,773.86"}));
    // The entry page shows the rate without the sign.
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("8"));
    EXPECT_EQ(tabs.tabInvst->currentIndex(), 1);
}

TEST_F(WorksheetsImportPageTest, BadInputGivesItsMessageAndLeavesTheReport)
{
    const QString good = RowWiseWorkbook();
    const QString damaged = Path(QStringLiteral("damaged.xlsx"));
    // The first 700 bytes of a good xlsx: a zip package cut short.
    ASSERT_TRUE(WriteTestFile(damaged, ReadTestFile(good).left(700)));
    const QString empty = Path(QStringLiteral("empty.csv"));
    ASSERT_TRUE(WriteTestFile(empty, {}));
    // A damaged sheet part that made the former xml parser abort the program.
    const QString aborting = QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xlsx_sax_assert.xlsx");
    // Sheets whose records end early, which FreeXL would size from another sheet's cells.
    const QString cutSheets = QStringLiteral(QUILLMARK_WORKBOOK_DATA "/xls_freexl_leak.xls");
    HandXlsx lacking;
    lacking.sheets = {{QStringLiteral("North"), {}}, {QStringLiteral("South"), {}}};
    // The workbook lists South but leaves its sheet part out, so reading that sheet fails by name.
    lacking.missingPart = "xl/worksheets/sheet2.xml";
    const QString missingSheet = Path(QStringLiteral("missing-sheet.xlsx"));
    ASSERT_TRUE(WriteTestFile(missingSheet, HandWrittenXlsx(lacking)));
    // 100 MB without writing them: a sparse file.
    const QString huge = Path(QStringLiteral("huge.xlsx"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(100LL * 1024 * 1024));
    }
    const QString hugeMessage =
        QStringLiteral("The file is too large to import: it is 100.0 MB, and the import reads files of up to 64 MB.");

    // Cases that fail on the file itself set focused to -1 and leave focus alone. The others name
    // the box that must receive focus with its text selected.
    const struct {
        const char* name;
        QString path;
        const char* range;
        int layout;           // option 0 or 1
        const char* rateCell; // non-null: rate from this cell
        const char* titleCell;
        const char* from;     // non-null: "From Sheet" from .. to
        const char* to;
        QString message;
        int focused;          // box index, -1 none
    } cases[] = {
        {"no path", QString(), "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, ImportMessage::InvalidPath(), -1},
        {"missing file", Path(QStringLiteral("gone.xlsx")), "B3:F3", 0, nullptr, nullptr, nullptr, nullptr,
         ImportMessage::InvalidPath(), -1},
        {"rate cell", good, "B3:F3", 0, "1A", nullptr, nullptr, nullptr, ImportMessage::RateCell(), 3},
        {"title cell", good, "B3:F3", 0, nullptr, "", nullptr, nullptr, ImportMessage::TitleCell(), 6},
        {"no colon", good, "B3F3", 0, nullptr, nullptr, nullptr, nullptr, ImportMessage::FlowRangeMissingColon(), 4},
        {"two-letter columns", good, "AA2:AB2", 0, nullptr, nullptr, nullptr, nullptr,
         ImportMessage::FlowRangeRowWise(), 4},
        {"rows differ", good, "A2:B3", 0, nullptr, nullptr, nullptr, nullptr, ImportMessage::FlowRangeRowWise(), 4},
        {"same rows", good, "A2:A2", 1, nullptr, nullptr, nullptr, nullptr, ImportMessage::FlowRangeColumnWise(), 4},
        {"from 0", good, "B3:F3", 0, nullptr, nullptr, "0", "3", ImportMessage::SheetRange(), 1},
        {"to not a number", good, "B3:F3", 0, nullptr, nullptr, "1", "x", ImportMessage::SheetRange(), 1},
        {"to before from", good, "B3:F3", 0, nullptr, nullptr, "3", "2", ImportMessage::SheetRange(), 1},
        {"beyond the last sheet", good, "B3:F3", 0, nullptr, nullptr, "2", "5",
         ImportMessage::SheetRange() + QStringLiteral("\r\n\r\nThe workbook has 3 worksheets."), 2},
        {"damaged", damaged, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, WorkbookProblem::Damaged(), -1},
        {"empty", empty, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, WorkbookProblem::Empty(), -1},
        {"damaged sheet xml", aborting, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, WorkbookProblem::Damaged(),
         -1},
        {"xls sheets cut short", cutSheets, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, WorkbookProblem::Damaged(),
         -1},
        {"listed sheet missing", missingSheet, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr,
         WorkbookProblem::SheetUnreadable(QStringLiteral("South")), -1},
        {"too large", huge, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr, hugeMessage, -1},
        {"fixed rate not a number", good, "B3:F3", 0, nullptr, nullptr, nullptr, nullptr,
         TypedNumber(u"abc", NumberKind::Rate).problem, 5},
    };
    const QStringList before = ReportTexts();
    // Each case sets every box and option, so nothing carries over from the case before. The sheet
    // range defaults to 1 to 3 and the fixed rate to 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        services.fileDialogs.clear();
        Box(0)->setText(c.path);
        Box(4)->setText(QString::fromLatin1(c.range));
        Option(c.layout)->click();
        Option(c.rateCell ? 5 : 4)->click();
        Box(3)->setText(QString::fromLatin1(c.rateCell ? c.rateCell : ""));
        Option(c.titleCell ? 8 : 6)->click();
        Box(6)->setText(QString::fromLatin1(c.titleCell ? c.titleCell : ""));
        Option(c.from ? 3 : 2)->click();
        Box(1)->setText(QString::fromLatin1(c.from ? c.from : "1"));
        Box(2)->setText(QString::fromLatin1(c.to ? c.to : "3"));
        // Only the fixed-rate case types text that is not a number; every other case types 8, so
        // the rate passes.
        Box(5)->setText(c.focused == 5 ? QStringLiteral("abc") : QStringLiteral("8"));
        Import();

        // Exactly one warning, titled Import Cash Flows, and none over a progress window.
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].text, c.message);
        EXPECT_EQ(services.messages[0].title, QStringLiteral("Import Cash Flows"));
        EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
        EXPECT_FALSE(services.messages[0].overProgress);
        // The offending box has focus with its whole text selected, so the user can retype it at
        // once.
        if (c.focused >= 0) {
            EXPECT_EQ(QApplication::focusWidget(), Box(c.focused));
            EXPECT_EQ(Box(c.focused)->selectedText(), Box(c.focused)->text());
        }
        // A bad path is followed by the file dialog.
        EXPECT_EQ(services.fileDialogs.size(), c.message == ImportMessage::InvalidPath() ? 1 : 0);
        // A failed import leaves the report, the tab and the busy depth as they were.
        EXPECT_EQ(ReportTexts(), before);
        EXPECT_EQ(tabs.tabInvst->currentIndex(), 3);
        EXPECT_EQ(services.busyDepth, 0);
        // Only the non-numeric fixed rate marks box 5 as unreadable.
        EXPECT_EQ(IsMarkedUnreadable(Box(5)), c.focused == 5);
    }
}

TEST_F(WorksheetsImportPageTest, NonPeriodicSetsAreRefused)
{
    // With Non-Periodic chosen, the import refuses, and its message names that choice.
    Choose(QStringLiteral("Non-Periodic"));
    Box(0)->setText(RowWiseWorkbook());
    Box(4)->setText(QStringLiteral("B3:F3"));
    const QStringList before = ReportTexts();
    Import();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_THAT(services.messages[0].text.toStdString(), testing::HasSubstr("Non-Periodic"));
    EXPECT_EQ(ReportTexts(), before);
}

TEST_F(WorksheetsImportPageTest, CancelWhileReadingLeavesReportAndEntryPage)
{
    Box(0)->setText(RowWiseWorkbook());
    Box(4)->setText(QStringLiteral("B3:F3"));
    Box(5)->setText(QStringLiteral("8"));
    const QStringList before = ReportTexts();
    const QString rateBefore = Find<QLineEdit>("txtDiscRate")->text();
    // Steps 1-3 are the workbook's sheets being read, later ones the sets taken from them.
    for (int cancelAt : {1, 2, 4}) {
        SCOPED_TRACE(cancelAt);
        // The services cancel when progress reaches step cancelAt, so the steps recorded equal it.
        services.progressSteps.clear();
        services.cancelAtProgressStep = cancelAt;
        Import();
        EXPECT_EQ(services.progressSteps.size(), cancelAt);
        EXPECT_TRUE(services.messages.isEmpty());
        EXPECT_EQ(ReportTexts(), before);
        // Even a cancel at step 4, after all sheets are read, leaves the entry page's rate as it
        // was.
        EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), rateBefore);
        EXPECT_EQ(tabs.tabInvst->currentIndex(), 3);
    }
    // Once the report changes, the import runs to its end.
    services.cancelAtProgressStep = 0;
    // A cancel step of 0 lets the import run through.
    services.progressSteps.clear();
    Import();
    EXPECT_EQ(Row(ReportRow::Title), (QStringList{"Case 1", "Case 2", "Case 3"}));
    // One final stage is reported; its last three steps count the three sets written to the
    // report, 1 to 3 of 3.
    EXPECT_EQ(services.progressFinalStages.size(), 1);
    EXPECT_EQ(services.progressSteps.mid(services.progressSteps.size() - 3),
              (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

TEST_F(WorksheetsImportPageTest, AnEditedReportIsAskedAboutBeforeTheImportReplacesIt)
{
    // Button 1 is clicked directly, not through Import(), so the report edited by SetUp raises the
    // save question.
    Box(0)->setText(RowWiseWorkbook());
    Box(4)->setText(QStringLiteral("B3:F3"));
    Box(5)->setText(QStringLiteral("8"));
    const QStringList before = ReportTexts();
    const QString question = QStringLiteral("Do you want to save the changes to the summary report \"Report.twg\"?");

    // Cancel stops before any file is read and keeps the edits.
    services.answers.enqueue(DesktopServices::Answer::Cancel);
    Button(1)->click();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, question);
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);
    EXPECT_EQ(ReportTexts(), before);
    EXPECT_TRUE(services.progressLabels.isEmpty()) << "nothing read";
    EXPECT_TRUE(tab->Report().IsModified());

    // Discard goes on without saving: the import replaces the cases, and the report stays
    // modified, its name marked with *.
    services.answers.enqueue(DesktopServices::Answer::Discard);
    Button(1)->click();
    // Only the save question is recorded; the clean import asks nothing more.
    EXPECT_EQ(services.messages.size(), 2);
    EXPECT_EQ(Row(ReportRow::Title), (QStringList{"Case 1", "Case 2", "Case 3"}));
    EXPECT_TRUE(tab->Report().IsModified());
    EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
}

TEST_F(WorksheetsImportPageTest, ATitleLongerThanACellHoldsIsCutWithAMessage)
{
    // A csv sheet: the title in A1, the flows in B3:F3.
    const QString path = Path(QStringLiteral("long-title.csv"));
    // The first line holds a title 10 characters over the cell limit, the second is blank, and the
    // third holds flows from column B, so B3:F3 reads them.
    const QByteArray title(kMaxCellChars + 10, 'T');
    ASSERT_TRUE(WriteTestFile(path, title + "\n\n,-1000,300,350,400,450\n"));
    Box(0)->setText(path);
    Box(4)->setText(QStringLiteral("B3:F3"));
    Option(8)->click();
    Box(6)->setText(QStringLiteral("A1"));
    Import();
    // The label column plus one case.
    ASSERT_EQ(Grid().Cols(), 2);
    EXPECT_EQ(Grid().Text(ReportRow::Title, 1), QString(kMaxCellChars, u'T'));
    ASSERT_EQ(services.messages.size(), 1);
    // The message gives the limit, 32,767 characters.
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Some case titles were longer than 32,767 characters and were cut to that length."));
}

TEST_F(WorksheetsImportPageTest, BrowseAndViewUseTheDesktop)
{
    // An empty name means the dialog was cancelled; focus then returns to the path box.
    services.openFileNames.enqueue(QString());
    Button(2)->click();
    ASSERT_EQ(services.fileDialogs.size(), 1);
    EXPECT_EQ(services.fileDialogs[0].title, QStringLiteral("Select File"));
    // The filter offers each readable format.
    for (const char* pattern : {"*.xlsx", "*.ods", "*.xls", "*.csv"})
        EXPECT_TRUE(services.fileDialogs[0].filter.contains(QString::fromLatin1(pattern))) << pattern;
    EXPECT_EQ(QApplication::focusWidget(), Box(0));

    const QString path = RowWiseWorkbook();
    services.openFileNames.enqueue(path);
    Button(2)->click();
    EXPECT_EQ(Box(0)->text(), path);
    // View opens the chosen file through the desktop.
    Button(3)->click();
    ASSERT_EQ(services.openedUrls.size(), 1);
    EXPECT_EQ(services.openedUrls[0], QUrl::fromLocalFile(path));

    // "View" with no path asks for one.
    Box(0)->clear();
    // The empty name answers the file dialog that follows the prompt.
    services.openFileNames.enqueue(QString());
    Button(3)->click();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Select an Excel file to open."));
    // The prompt carries no icon and is followed by a file dialog, the third of the test.
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::None);
    EXPECT_EQ(services.fileDialogs.size(), 3);

    // A path that names no file says so, not that the file may be open elsewhere.
    Box(0)->setText(Path(QStringLiteral("gone.xlsx")));
    Button(3)->click();
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_EQ(services.messages[1].text, ImportMessage::InvalidPath());
    // The URL count stays at 1: nothing new is opened.
    EXPECT_EQ(services.openedUrls.size(), 1);
}

}  // namespace
