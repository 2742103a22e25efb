/*
 * Tests the investment tab's summary report page. Adding a taken set from the entry sheet builds
 * one report column of measures, rates and flows, and a dated (Non-Periodic) case adds a second
 * column for its dates. The fixture's helpers fill the entry sheet, pick a period and rate, take
 * the rows and click the add button, then read the grid model back cell by cell. Desktop services
 * are faked: file names, answers and inputs are queued before a menu item is triggered, and the
 * messages, dialogs and clipboard it produces are recorded for the checks. The zoom window shows
 * the same report and the page's undo history, and the tests check that edits made in either place
 * reach the other.
 */
#include "investment_fixture.h"
#include "support/grid_dump.h"

#include "common/chart/chart_view.h"
#include "common/format/number_format.h"
#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/sheet/sheet_undo.h"
#include "investment/cross_case_chart_window.h"
#include "investment/report_grid_panel.h"
#include "investment/report_zoom_window.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"

#include <QFile>
#include <QMenu>
#include <QRadioButton>
#include <QUndoStack>

namespace {

// Fixture whose accessors reach the page, its grid model and its grid view, and whose helpers add
// cases and read report columns; gtest builds a new fixture for each test.
class SummaryReportPageTest : public InvestmentFixture {
protected:
    SummaryReportPage& Report() const { return tab->Report(); }
    // The model behind the report panel; tests read its texts and sometimes assign a whole report
    // to it directly.
    GridModel& Grid() const { return Report().Panel().Report(); }
    // The view that shows that model on the report tab; selection mode, current cell and cell
    // rectangles come from it.
    GridView* Fa() const { return Report().Panel().Grid(); }
    // The report file the page uses until Open or Save As picks another; several tests expect
    // CurrentFilePath to stay equal to it.
    QString Template() const { return context->dataFolder + QStringLiteral("/Reports/Report.twg"); }

    // A set put straight into the entry sheet and taken, then added.
    void AddSet(const std::vector<double>& flows, const char* period = "Yearly")
    {
        // Flows go into column 1 and dates into column 2, from row 1, so row k+1 holds flow k.
        Sheet& sheet = View(0)->GetSheet();
        for (size_t k = 0; k < flows.size(); ++k) {
            sheet.SetNumber(int(k) + 1, 1, flows[k]);
            // The month cycles through 1 to 12 and the year moves on every twelve flows from 2002,
            // so k = 13 writes "2/15/2003".
            sheet.SetText(int(k) + 1, 2, QStringLiteral("%1/15/%2").arg(k % 12 + 1).arg(2002 + k / 12));
        }
        // The period is chosen before the rows are taken, so the taken set carries it; a dated
        // case comes from passing "Non-Periodic".
        Choose(QString::fromLatin1(period));
        Find<QLineEdit>("txtDiscRate")->setText(QStringLiteral("10"));
        // Takes rows 1 to n, so only these flows make up the case; without this step the add is
        // refused, as AddWithoutTakenFlowsAddsNothingAndSaysWhy shows.
        Page().TakeRows(1, int(flows.size()));
        // Button 2 is the add button; the messages it shows in the tests carry the title "Add to
        // Summary".
        buttons->Button(2)->click();
    }
    // Case titles from column 1 on, date columns shown as "|".
    QString Layout(const GridModel& grid) const
    {
        QStringList cols;
        // Starts at column 1 because column 0 holds the row captions. A yearly case, a dated case
        // and another yearly case read "Case 1 Case 2 | Case 3".
        for (int col = 1; col < grid.Cols(); ++col)
            cols << (IsReportDateColumn(grid, col) ? QStringLiteral("|") : grid.Text(0, col));
        return cols.join(u' ');
    }
    QStringList Column(int col) const
    {
        QStringList texts;
        // Reads every row from the top, so an index into the result is a report row; the first
        // test uses this to compare a whole column.
        for (int row = 0; row < Grid().Rows(); ++row)
            texts << Grid().Text(row, col);
        return texts;
    }
    void DoubleClickCell(int row)
    {
        // Tab 1 shows the report grid; the view has to be visible for the mouse events to reach
        // it.
        tabs.tabInvst->setCurrentIndex(1);
        // Scrolls first, so the rectangle of the cell lies inside the viewport and the clicks land
        // on it.
        Fa()->scrollTo(Fa()->IndexOf(row, 1));
        // A double click as the desktop delivers it: a click, then a press that is a double click.
        const QPoint at = Fa()->CellRect(row, 1).center();
        QTest::mouseClick(Fa()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(Fa()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty array, so a missing file compares equal
        // to empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // ASSERT_TRUE in a void helper only returns from the helper; the calling test continues,
        // although gtest still records the failure.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Makes (row, col) the current cell of a report grid, as a click does.
    static void MakeCurrent(ReportGridPanel& panel, int row, int col)
    {
        // IndexOf gives the model index of the report cell; column 0 would be the captions.
        panel.Grid()->setCurrentIndex(panel.Grid()->IndexOf(row, col));
        // The menu items are refreshed after the current cell moves, because the tests then
        // trigger items that act on the current column.
        panel.UpdateItems();
    }
};

TEST_F(SummaryReportPageTest, AddingTheYearlySetReproducesTheReportColumn)
{
    // TypeFlows and Mark enter four flows and take rows 1 to 4, instead of going through AddSet's
    // direct sheet writes.
    TypeFlows({"-1000", "500", "500", "500"});
    Mark(1, 4);
    TypeRate("txtDiscRate", QStringLiteral("10"));
    TypeRate("txtReinvRate", QStringLiteral("10"));
    QTest::mouseClick(buttons->Button(2), Qt::LeftButton);

    // Checks the full column from top to bottom. At 10%, 500/1.1 + 500/1.21 + 500/1.331 =
    // 1,243.43; less the cost of 1,000 this gives 243.43, and 1,243.43 / 1,000 gives 1.24. The
    // figure 324.00 equals 500*1.21 + 500*1.1 + 500 = 1,655 less 1,000*1.331. Index 14 is blank
    // and index 15 holds the reinvestment rate.
    EXPECT_EQ(Column(1),
              (QStringList{"Case 1", "", "4", "Yearly", "500.00", "10.00%", "243.43", "324.00", "23.38%", "3.35",
                           "1,000.00", "1,243.43", "1.24", ".24", "", "10.00%", "243.43", "324.00", "18.29%", "",
                           "-1,000.00", "500.00", "500.00", "500.00"}));
    // This label counts the cases added so far: "+1" here, "+2" after the second add.
    EXPECT_EQ(Find<QLabel>("lbFix(36)")->text(), QStringLiteral("+1"));
    // "Col" on and the new case highlighted.
    EXPECT_TRUE(Find<QRadioButton>("optRC(1)")->isChecked());
    // After an add, the grid selects by column and its current column is the new case.
    EXPECT_EQ(Fa()->SelectMode(), GridSelection::ByColumn);
    EXPECT_EQ(Fa()->CurrentCol(), 1);
    // "&Copy" puts the whole report on the clipboard, captions included.
    Report().Panel().copyItem->trigger();
    // The clipboard text is tab separated with one report row per line, and the caption column
    // comes first.
    EXPECT_TRUE(services.clipboard.startsWith(QStringLiteral("Case\tCase 1\n\t\nCash Flows\t4\n")));
    EXPECT_TRUE(services.clipboard.contains(QStringLiteral("\nNPV\t243.43\n")));

    // Adding the same taken set again gives a second column with the next title.
    buttons->Button(2)->click();
    EXPECT_EQ(Grid().Text(0, 2), QStringLiteral("Case 2"));
    EXPECT_EQ(Find<QLabel>("lbFix(36)")->text(), QStringLiteral("+2"));
    EXPECT_EQ(Report().ReportCols(), 2);
}

// The report's rate rows hold the rates the results were computed at, as
// typed: "10%" and, in a comma locale, "12,5" (not the 12 % a leading-number
// reading gave); a rate that cannot be read is "N/A", as its results are.
TEST_F(SummaryReportPageTest, RateRowsHoldTheRatesTheResultsUsed)
{
    // One add per entry: the locale and the two typed rates, with the texts the report's rate rows
    // should show.
    struct Case {
        QLocale locale;
        const char* discount;
        const char* reinvest;
        const char* discountRow;
        const char* reinvestRow;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "10%", "7,5", "10.00%", "7.50%"},
        {QLocale(QLocale::German, QLocale::Germany), "12,5", "7.5 %", "12,50%", "7,50%"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "ten", "8", "N/A", "8.00%"},
    };
    TypeFlows({"-1000", "500", "500", "500"});
    Mark(1, 4);
    int col = 0;
    // Each pass adds a new case, so col follows the column that pass created.
    for (const Case& c : cases) {
        // QLocale::setDefault is process wide; it is set before typing so the page reads the rates
        // in that locale.
        QLocale::setDefault(c.locale);
        Find<QLineEdit>("txtDiscRate")->setText(QString::fromUtf8(c.discount));
        Find<QLineEdit>("txtReinvRate")->setText(QString::fromUtf8(c.reinvest));
        QTest::mouseClick(buttons->Button(2), Qt::LeftButton);
        ++col;
        EXPECT_EQ(Grid().Text(ReportRow::DiscountRate, col), QString::fromUtf8(c.discountRow)) << c.discount;
        // Index 15 of a column is the reinvestment rate row, as the first test's column shows.
        EXPECT_EQ(Column(col)[15], QString::fromUtf8(c.reinvestRow)) << c.reinvest;
    }
    // Puts the process default back to the C locale for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(SummaryReportPageTest, MeasuresWithoutValueShowTheirReportForms)
{
    // Both flows are positive: there is no cost, so IRR and the benefit-cost ratio have no value.
    AddSet({100, 200});  // no cost: no IRR, no benefit-cost ratio
    // The result sheet shows N/A first; the report has to show the same and not a zero rate.
    ASSERT_EQ(Cell(1, 4, 2), QStringLiteral("N/A"));
    EXPECT_EQ(Grid().Text(ReportRow::Irr, 1), QStringLiteral("N/A")) << "no IRR is never 0.00%";
    EXPECT_EQ(Grid().Text(ReportRow::BcRatio, 1), QStringLiteral("N/A"));
    // At 10%, 300/1.1 + 400/1.21 + 500/1.331 = 978.96. That is less than 1,000, so the NPV is
    // -21.04 and the case never pays back.
    AddSet({-1000, 300, 400, 500});  // never paid back
    EXPECT_EQ(Grid().Text(ReportRow::Payback, 2), QStringLiteral("N/A"));
    EXPECT_EQ(Grid().Text(ReportRow::Npv, 2), QStringLiteral("-21.04"));
}

// The report holds the measures as calculated: at 0 decimals the result
// sheets show 1,389, the report 1,388.77 (not 1,389.00).
TEST_F(SummaryReportPageTest, TheReportHoldsTheMeasuresNotTheirRoundedDisplay)
{
    // Sets the displayed decimals to zero for the result sheets only.
    context->setDecimalPlaces(0);
    // 300/1.1 + 400/1.21 + 500/1.331 + 600/1.4641 = 1,388.77, which the result sheet rounds to
    // 1,389.
    AddSet({-1000, 300, 400, 500, 600});
    ASSERT_EQ(Cell(2, 3, 2), QStringLiteral("1,389"));
    EXPECT_EQ(Grid().Text(ReportRow::Pwr, 1), QStringLiteral("1,388.77"));
    EXPECT_EQ(Grid().Text(ReportRow::Npv, 1), QStringLiteral("388.77"));
}

TEST_F(SummaryReportPageTest, AddWithoutTakenFlowsAddsNothingAndSaysWhy)
{
    // The flows are typed but no rows are marked, so there is no taken set to add.
    TypeFlows({"-1000", "500"});
    buttons->Button(2)->click();
    // The grid keeps only its caption column.
    EXPECT_EQ(Grid().Cols(), 1) << "no empty case";
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Add to Summary"));
    EXPECT_TRUE(services.messages[0].text.startsWith(QStringLiteral("There is no case to add")));
}

// A report saved on a German machine opens on an American one with the same
// figures, and its cases load back at the same rates and flows.
TEST_F(SummaryReportPageTest, AReportKeepsItsFiguresAcrossLocales)
{
    // The report is built and saved under German formatting, with comma decimals and dot grouping.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TypeFlows({"-1000", "500", "600"});
    Mark(1, 3);
    TypeRate("txtDiscRate", QStringLiteral("12,5"));
    TypeRate("txtReinvRate", QStringLiteral("7,5"));
    buttons->Button(2)->click();
    const QStringList german = Column(1);
    ASSERT_EQ(german[ReportRow::FirstFlow], QStringLiteral("-1.000,00"));
    ASSERT_EQ(german[ReportRow::DiscountRate], QStringLiteral("12,50%"));
    const QString path = context->dataFolder + QStringLiteral("/Reports/Deutsch.twg");
    // The name is queued before Save As is triggered, so its dialog returns this path.
    services.saveFileNames.enqueue(path);
    Report().Panel().saveAsItem->trigger();

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The report is cleared before opening; the Discard answer below replies to the prompt about
    // these unsaved changes.
    Report().Panel().deleteAllItem->trigger();
    services.openFileNames.enqueue(path);
    services.answers.enqueue(DesktopServices::Answer::Discard);
    Report().Panel().openItem->trigger();
    const QStringList english = Column(1);
    ASSERT_EQ(english.size(), german.size());
    EXPECT_EQ(english[ReportRow::FirstFlow], QStringLiteral("-1,000.00"));
    EXPECT_EQ(english[ReportRow::DiscountRate], QStringLiteral("12.50%"));
    // From the Sum row down, each text is parsed in the locale it was written in, so only the
    // numbers are compared and not their formatting.
    for (int row = ReportRow::Sum; row < english.size(); ++row) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const std::optional<double> was = ReportCellNumber(german[row]);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(ReportCellNumber(english[row]), was) << row << ": " << english[row].toStdString();
    }

    // Loaded back, the case computes what it computed in Germany.
    const QString npv = english[ReportRow::Npv];
    // Loading the case back has to rebuild the entry sheet and rates from the English texts.
    Report().LoadCaseColumn(Grid(), 1);
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), QStringLiteral("12.50"));
    EXPECT_EQ(View(0)->GetSheet().Number(1, 1), -1000.0);
    // The NPV the result sheet computes, formatted the way the report formats it, must match the
    // saved figure.
    EXPECT_EQ(FormatNumber(View(1)->GetSheet().Number(2, 2), u"#,###.00"), npv);
}

TEST_F(SummaryReportPageTest, DatedCaseTakesTwoColumnsAndLoadsBackFromEither)
{
    // A dated case takes a value column and a date column. The yearly case after it takes one.
    AddSet({-1000, 400, 700}, "Non-Periodic");
    AddSet({-50, 60});
    ASSERT_EQ(Layout(Grid()), QStringLiteral("Case 1 | Case 2"));
    // The second flow's date, written by AddSet as 2/15/2002, appears with a two-digit year.
    EXPECT_EQ(Grid().Text(ReportRow::FirstFlow + 1, 2), QStringLiteral("2/15/02"));
    const QString npv = Grid().Text(ReportRow::Npv, 1);

    // Loads from the date column first and then from the value column; both have to give the same
    // case.
    for (int col : {2, 1}) {
        SCOPED_TRACE(col);
        // Changes a flow and the period first, so the checks below show the load replaced them.
        View(0)->GetSheet().SetNumber(2, 1, 9999);
        Choose(QStringLiteral("Yearly"));
        tabs.tabInvst->setCurrentIndex(1);
        MakeCurrent(Report().Panel(), 5, col);
        Report().Panel().loadItem->trigger();
        // Loading switches back to the entry tab.
        EXPECT_EQ(tabs.tabInvst->currentIndex(), 0);
        EXPECT_EQ(Find<QComboBox>("cmboPeriod")->currentText(), QStringLiteral("Non-Periodic"));
        EXPECT_EQ(Cell(0, 2, 1), QStringLiteral("400.00"));
        EXPECT_EQ(Cell(0, 3, 2), QStringLiteral("3/15/02"));
        EXPECT_EQ(Page().Taken().count, 3);
        // From 1/15 to 3/15 of 2002 is 31 + 28 = 59 days.
        EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("59"));  // days from 1/15 to 3/15
        EXPECT_EQ(FormatNumber(View(1)->GetSheet().Number(2, 2), u"#,###.00"), npv);
        EXPECT_TRUE(Report().Panel().loadItem->isChecked());
    }

    // Deleting the date column takes its value column along, and nothing else.
    MakeCurrent(Report().Panel(), 5, 2);
    Report().Panel().deleteItem->trigger();
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 2"));
}

TEST_F(SummaryReportPageTest, FullReportRefusesUntilCasesAreCleared)
{
    GridModel full = EmptyReport();
    full.SetCols(kReportLastColumnLimit + 1);
    for (int col = 1; col < full.Cols(); ++col) {
        full.SetText(0, col, QStringLiteral("Case %1").arg(col));
        full.SetText(ReportRow::Period, col, QStringLiteral("Yearly"));
    }
    Grid() = full;
    // Resets the history after the direct assignment, as opening a report does, so the assignment
    // is not an undoable step.
    Report().History().Reset();  // as opening the report does
    // The report is full, so this add is refused with a warning and the grid stays at 256 columns.
    AddSet({-1, 2});
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."));
    EXPECT_EQ(services.messages[0].title, QStringLiteral("Add to Summary"));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
    EXPECT_EQ(Grid().Cols(), 256);

    // No answer is queued, and the message count still holds at one at the end, so Delete All
    // asked nothing here.
    Report().Panel().deleteAllItem->trigger();
    EXPECT_EQ(Grid().Cols(), 1);
    // The add button reuses the set AddSet took, and now that the report is empty it gives Case 1.
    buttons->Button(2)->click();
    EXPECT_EQ(Grid().Text(0, 1), QStringLiteral("Case 1"));
    EXPECT_EQ(services.messages.size(), 1);
}

TEST_F(SummaryReportPageTest, SaveBeforeAnyOpenWritesTheTemplate)
{
    AddSet({-1000, 500, 600});
    // No Open or Save As has come first, so Save writes the template path with no dialog and no
    // message.
    Report().Panel().saveItem->trigger();
    GridModel saved;
    ASSERT_TRUE(LoadGridFile(Template(), saved).ok);
    EXPECT_EQ(saved.Text(0, 1), QStringLiteral("Case 1"));
    // FirstFlow + 2 is the row of the third flow, 600.
    EXPECT_EQ(saved.Text(ReportRow::FirstFlow + 2, 1), QStringLiteral("600.00"));
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_TRUE(services.fileDialogs.isEmpty()) << "Save asks nothing";
}

TEST_F(SummaryReportPageTest, SaveAsAndOpenRoundTrip)
{
    AddSet({-1000, 500, 600});
    // A dated case is included, so its date column has to survive the round trip too.
    AddSet({-10, 20}, "Non-Periodic");
    const GridModel before = Grid();
    const QString path = context->dataFolder + QStringLiteral("/Reports/Cases.twg");
    services.saveFileNames.enqueue(path);
    Report().Panel().saveAsItem->trigger();
    ASSERT_EQ(services.fileDialogs.size(), 1);
    EXPECT_EQ(services.fileDialogs[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(services.fileDialogs[0].folder, context->dataFolder + QStringLiteral("/Reports"));
    // After saving, the caption drops its change mark.
    EXPECT_EQ(reportFileName, QStringLiteral("Cases.twg"));
    EXPECT_EQ(Report().CurrentFilePath(), path);

    Report().Panel().deleteAllItem->trigger();
    services.openFileNames.enqueue(path);
    services.answers.enqueue(DesktopServices::Answer::Discard);  // the cleared report
    Report().Panel().openItem->trigger();
    // Clears the prompt message so the later count checks start from zero.
    services.messages.clear();
    EXPECT_EQ(Grid().ClipText(Grid().All()), before.ClipText(before.All()));
    // Cell shading is part of the file as well as the texts.
    EXPECT_EQ(Grid().Cell(ReportRow::Count, 1).background, before.Cell(ReportRow::Count, 1).background);
    EXPECT_EQ(Fa()->CurrentCol(), Grid().Cols() - 1) << "the last column highlighted";

    // Saving over an existing file asks first; No keeps the file.
    Report().Panel().deleteAllItem->trigger();
    // The path exists now, so Save As asks before writing and the queued No keeps the file.
    services.saveFileNames.enqueue(path);
    services.answers.enqueue(DesktopServices::Answer::No);
    Report().Panel().saveAsItem->trigger();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("File already exists. Overwrite anyway?"));
    EXPECT_EQ(services.messages[0].title, QStringLiteral("File Save"));
    GridModel kept;
    ASSERT_TRUE(LoadGridFile(path, kept).ok);
    EXPECT_EQ(kept.Cols(), before.Cols());

    // Cancelled dialogs and files that are not there change nothing.
    services.openFileNames.enqueue(QString());
    // An empty name stands for a cancelled dialog, followed by a file that does not exist.
    services.openFileNames.enqueue(context->dataFolder + QStringLiteral("/Reports/Missing.twg"));
    Report().Panel().openItem->trigger();
    Report().Panel().openItem->trigger();
    EXPECT_EQ(Grid().Cols(), 1);
    // Neither Open adds a message; the one counted is the overwrite question.
    EXPECT_EQ(services.messages.size(), 1);
}

TEST_F(SummaryReportPageTest, BadReportFilesLeaveTheReportAsItWas)
{
    AddSet({-1000, 500, 600});
    const QString before = Grid().ClipText(Grid().All());
    struct BadFile {
        const char* name;
        QByteArray bytes;
    };
    // Each file is refused: empty, cut off, of a newer version, short of cells, or a grid that is
    // not a report.
    const BadFile files[] = {
        {"empty", QByteArray()},
        {"damaged", QByteArray("{\"format\": \"quillmark-grid\", \"version\": 1, \"rows\": 2")},
        {"newer version", QByteArray(R"({"format": "quillmark-grid", "version": 7, "rows": 21, "cols": 1})")},
        {"missing cells", QByteArray(R"({"format": "quillmark-grid", "version": 1, "rows": 21, "cols": 2,
                                        "cells": [["Case", "Case 1"], ["", ""]]})")},
        {"no report", QByteArray(R"({"format": "quillmark-grid", "version": 1, "rows": 2, "cols": 2,
                                    "cells": [["Name", "Address"], ["Bank", "https://example.org"]]})")},
    };
    for (const BadFile& file : files) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QString::fromLatin1(file.name) + QStringLiteral(".twg"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        out.close();
        // Cleared each pass, so exactly one warning is expected per file.
        services.messages.clear();
        services.openFileNames.enqueue(path);
        Report().Panel().openItem->trigger();
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
        EXPECT_FALSE(services.messages[0].text.isEmpty());
        EXPECT_EQ(Grid().ClipText(Grid().All()), before);
        // A refused file does not become the current file; the template stays in use and the
        // report stays marked as changed.
        EXPECT_EQ(Report().CurrentFilePath(), Template());
        EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
    }
}

// A report file that was refused or cut when read, at start-up or by Open,
// is never what the next Save silently writes over.
TEST_F(SummaryReportPageTest, AFileRefusedOrCutWhenReadIsNotSavedOverUnasked)
{
    GridModel longTitle = EmptyReport();
    longTitle.SetCols(2);
    // A title one character longer than a cell holds, so reading the file cuts it.
    longTitle.SetText(0, 1, QString(kMaxCellChars + 1, u'x'));
    longTitle.SetText(ReportRow::Period, 1, QStringLiteral("Yearly"));
    const QByteArray newer(R"({"format": "quillmark-grid", "version": 99, "rows": 21, "cols": 1})");
    const QByteArray damaged("{\"format\": \"quillmark-grid\", \"version\": 1, \"rows\": 2");
    const QByteArray cut = SerializeGrid(longTitle);
    // Every character written escaped, as \" in the file.
    longTitle.SetText(0, 1, QString(kMaxCellChars + 1, u'"'));
    const QByteArray cutQuotes = SerializeGrid(longTitle);
    struct Case {
        const char* name;
        bool atStart;         // the template read at start-up, else a file opened
        QByteArray bytes;
        bool saveAsks;        // Save shows the Save As dialog
        const char* message;  // a part of the message shown when read
    };
    // Each case gives whether the bad file is the template read at start-up or a file opened
    // later, whether Save must then ask for a name, and a part of the read message.
    const Case cases[] = {
        {"newer version at start-up", true, newer, true, "version"},
        {"damaged at start-up", true, damaged, true, ""},
        {"cut at start-up", true, cut, true, "32,767 characters"},
        {"cut at start-up, a title of quotes", true, cutQuotes, true, "32,767 characters"},
        {"cut by Open", false, cut, true, "32,767 characters"},
        // A refused Open leaves the template in use, which Save may write.
        {"newer version by Open", false, newer, false, "version"},
    };
    // The template bytes kept from the start, used to restore it before each Open case.
    const QByteArray shipped = ReadFile(Template());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start-up cases spoil the template itself; Open cases write a separate file.
        const QString path = c.atStart ? Template() : dir.filePath(QStringLiteral("Read.twg"));
        WriteFile(path, c.bytes);
        services.messages.clear();
        services.fileDialogs.clear();
        if (c.atStart) {
            // Load reads the template again, as at start-up.
            Report().Load();
        } else {
            // Restores a readable template first, so only the opened file is bad.
            WriteFile(Template(), shipped);
            Report().Load();
            services.openFileNames.enqueue(path);
            Report().Panel().openItem->trigger();
            // Forgets the Open dialog so the count below only sees what Save does.
            services.fileDialogs.clear();
        }
        ASSERT_EQ(services.messages.size(), 1);
        EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
        EXPECT_TRUE(services.messages[0].text.contains(QString::fromLatin1(c.message)))
            << services.messages[0].text.toStdString();

        AddSet({-1000, 500, 600});
        // No save name is queued, so a Save As dialog, if shown, comes back cancelled.
        Report().Panel().saveItem->trigger();  // the dialog is cancelled
        EXPECT_EQ(services.fileDialogs.size(), c.saveAsks ? 1 : 0);
        if (c.saveAsks && !services.fileDialogs.isEmpty()) {
            EXPECT_EQ(services.fileDialogs[0].title, QStringLiteral("Save As"));
        }
        // The bad file must be byte for byte as written: nothing silently overwrote it.
        EXPECT_EQ(ReadFile(path), c.bytes);
        // A cancelled dialog leaves the report changed. Where Save wrote the template directly,
        // nothing is left to save.
        EXPECT_EQ(Report().IsModified(), c.saveAsks);
    }

    // Saved under a name the user chose, the report is saved there from then on.
    const QString chosen = dir.filePath(QStringLiteral("Chosen.twg"));
    // Starts again from a template that is cut when read.
    WriteFile(Template(), cut);
    Report().Load();
    AddSet({-1, 2});
    services.saveFileNames.enqueue(chosen);
    // Save asks for a name because of the cut read, and the queued name answers it.
    Report().Panel().saveItem->trigger();
    EXPECT_EQ(Report().CurrentFilePath(), chosen);
    services.fileDialogs.clear();
    AddSet({-3, 4});
    Report().Panel().saveItem->trigger();
    // From then on Save writes the chosen file without asking.
    EXPECT_TRUE(services.fileDialogs.isEmpty());
    GridModel saved;
    ASSERT_TRUE(LoadGridFile(chosen, saved).ok);
    // The saved title has the cut length, and the template keeps its bytes.
    EXPECT_EQ(saved.Text(0, 1).size(), kMaxCellChars);
    EXPECT_EQ(ReadFile(Template()), cut);
}

// The caption marks an edited report; every way of discarding it asks
// Save / Discard / Cancel, and Cancel leaves everything as it was.
TEST_F(SummaryReportPageTest, AnEditedReportIsMarkedAndAskedAboutBeforeItIsDiscarded)
{
    // Before any edit the caption is empty.
    EXPECT_EQ(reportFileName, QString());
    AddSet({-1000, 500, 600});
    EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
    EXPECT_TRUE(Report().IsModified());
    Report().Panel().saveItem->trigger();
    EXPECT_EQ(reportFileName, QStringLiteral("Report.twg"));
    const QByteArray saved = ReadFile(Template());
    const QString other = dir.filePath(QStringLiteral("Other.twg"));
    // A report file to open in the discard cases.
    ASSERT_TRUE(SaveGridFile(other, EmptyReport()).ok);

    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // Each edit makes the saved report changed; the move first adds and saves, so the move itself
    // is the only unsaved change.
    const Edit edits[] = {
        {"add", [this] { AddSet({-7, 8}); }},
        {"rename", [this] {
             services.inputs.enqueue(QStringLiteral("Plan B"));
             MakeCurrent(Report().Panel(), 3, 1);
             Report().Panel().renameItem->trigger();
         }},
        {"move", [this] {
             AddSet({-7, 8});
             Report().Panel().saveItem->trigger();
             Report().ZoomReport();
             MakeCurrent(Report().Zoom()->Panel(), 3, 1);
             Report().Zoom()->MoveColumn(1);
         }},
        {"delete", [this] {
             MakeCurrent(Report().Panel(), 3, 1);
             Report().Panel().deleteItem->trigger();
         }},
    };
    struct Discarding {
        const char* name;
        std::function<bool()> run;  // true when the report was discarded
    };
    // Each way of discarding returns true when the report really was replaced or cleared.
    const Discarding discardings[] = {
        {"exit", [this] { return MayExit(); }},
        {"open", [this, other] {
             services.openFileNames.enqueue(other);
             Report().Panel().openItem->trigger();
             return Report().CurrentFilePath() == other;
         }},
        {"open in the zoom window", [this, other] {
             Report().ZoomReport();
             services.openFileNames.enqueue(other);
             Report().Zoom()->Panel().openItem->trigger();
             return Report().CurrentFilePath() == other;
         }},
        {"delete all", [this] {
             Report().Panel().deleteAllItem->trigger();
             return Grid().Cols() == 1;
         }},
        {"delete all in the zoom window", [this] {
             Report().ZoomReport();
             Report().Zoom()->Panel().deleteAllItem->trigger();
             return Grid().Cols() == 1;
         }},
    };
    // Every edit is paired with every discard path and every answer.
    const DesktopServices::Answer answers[] = {DesktopServices::Answer::Cancel, DesktopServices::Answer::Discard,
                                               DesktopServices::Answer::Save};
    for (const Edit& edit : edits) {
        for (const Discarding& discarding : discardings) {
            for (DesktopServices::Answer answer : answers) {
                SCOPED_TRACE(testing::Message() << edit.name << ", then " << discarding.name << ", answer "
                                                << int(answer));
                // Each round starts from the same saved template, one added case, and a report
                // with no unsaved changes.
                WriteFile(Template(), saved);
                Report().Load();
                AddSet({-3, 4});
                Report().Panel().saveItem->trigger();
                ASSERT_FALSE(Report().IsModified());
                edit.run();
                ASSERT_TRUE(Report().IsModified());
                EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
                const QString edited = Grid().ClipText(Grid().All());
                const QByteArray file = ReadFile(Template());
                services.messages.clear();
                // Queued before the discard, so it answers the Save / Discard / Cancel prompt.
                services.answers.enqueue(answer);

                const bool discarded = discarding.run();
                ASSERT_EQ(services.messages.size(), 1);
                EXPECT_EQ(services.messages[0].text,
                          QStringLiteral("Do you want to save the changes to the summary report \"Report.twg\"?"));
                EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);
                // Only Cancel stops the discard.
                EXPECT_EQ(discarded, answer != DesktopServices::Answer::Cancel);
                if (answer == DesktopServices::Answer::Cancel) {
                    EXPECT_EQ(Grid().ClipText(Grid().All()), edited);
                    EXPECT_TRUE(Report().IsModified());
                    EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
                }
                GridModel onDisk;
                ASSERT_TRUE(LoadGridFile(Template(), onDisk).ok);
                // Save writes the edited report to the template; Discard and Cancel leave the
                // file's bytes as they were.
                if (answer == DesktopServices::Answer::Save)
                    EXPECT_EQ(onDisk.ClipText(onDisk.All()), edited);
                else
                    EXPECT_EQ(ReadFile(Template()), file);
                // The zoom window is closed and events are run, so it is gone before the next
                // round opens it again.
                if (Report().Zoom())
                    Report().Zoom()->close();
                QApplication::processEvents();
            }
        }
    }

    // A report saved or just opened asks nothing.
    Report().Panel().saveItem->trigger();
    EXPECT_TRUE(MayExit());
    services.messages.clear();
    services.openFileNames.enqueue(other);
    // Opening a file with no edits pending asks nothing, and the caption shows the new name
    // without a change mark.
    Report().Panel().openItem->trigger();
    EXPECT_EQ(reportFileName, QStringLiteral("Other.twg"));
    EXPECT_TRUE(MayExit());
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(SummaryReportPageTest, ATitleLongerThanACellHoldsIsCutWithAMessage)
{
    AddSet({-1, 2});
    // Two characters more than a cell holds.
    services.inputs.enqueue(QString(kMaxCellChars, u'a') + QStringLiteral("bc"));
    MakeCurrent(Report().Panel(), 3, 1);
    Report().Panel().renameItem->trigger();
    EXPECT_EQ(Grid().Text(0, 1), QString(kMaxCellChars, u'a'));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("The title was cut to its first 32,767 characters."));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
}

// Open refuses more than 256 columns: a dated case that would make 257 is
// refused with the full report's message, so the saved report opens.
TEST_F(SummaryReportPageTest, ADatedCaseThatWouldNotFitIsRefused)
{
    GridModel nearlyFull = EmptyReport();
    // kReportLastColumnLimit columns leave room for exactly one more column.
    nearlyFull.SetCols(kReportLastColumnLimit);
    for (int col = 1; col < nearlyFull.Cols(); ++col) {
        nearlyFull.SetText(0, col, QStringLiteral("Case %1").arg(col));
        nearlyFull.SetText(ReportRow::Period, col, QStringLiteral("Yearly"));
    }
    Grid() = nearlyFull;
    // A dated case needs two columns, so it is refused and the grid stays at 255.
    AddSet({-1, 2}, "Non-Periodic");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text,
              QStringLiteral("Exceed the maximum number. Please clear the Cases on the Summary tab."));
    EXPECT_EQ(Grid().Cols(), 255);
    // A yearly case needs one column and fills the report to 256.
    AddSet({-1, 2});
    EXPECT_EQ(Grid().Cols(), 256);

    const QString path = dir.filePath(QStringLiteral("Full.twg"));
    services.saveFileNames.enqueue(path);
    Report().Panel().saveAsItem->trigger();
    Report().Panel().deleteAllItem->trigger();
    services.openFileNames.enqueue(path);
    services.answers.enqueue(DesktopServices::Answer::Discard);
    // The full report opens again at 256 columns.
    Report().Panel().openItem->trigger();
    EXPECT_EQ(Grid().Cols(), 256);
}

TEST_F(SummaryReportPageTest, SaveAsIntoAFolderThatCannotBeWrittenLosesNothing)
{
    AddSet({-1000, 500, 600});
    const QString before = Grid().ClipText(Grid().All());
    // A file where the folder should be: no rights let anyone write there.
    const QString notAFolder = dir.filePath(QStringLiteral("notAFolder"));
    // A plain file takes the place of the folder, so nothing can be written beneath it.
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    services.saveFileNames.enqueue(notAFolder + QStringLiteral("/Cases.twg"));
    Report().Panel().saveAsItem->trigger();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Warning);
    EXPECT_EQ(Grid().ClipText(Grid().All()), before);
    // The failed save leaves the current file and the change mark as they were.
    EXPECT_EQ(Report().CurrentFilePath(), Template());
    EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));
}

TEST_F(SummaryReportPageTest, ZoomShowsTheReportAndActsOnTheSameCases)
{
    AddSet({-1, 2});
    AddSet({-3, 4});
    AddSet({-5, 6});
    // Opens the zoom window on the same report.
    QTest::mouseClick(Find<QPushButton>("cmdZoom(0)"), Qt::LeftButton);
    ReportZoomWindow* zoom = Report().Zoom();
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Summary Report [Report.twg*]"));
    ReportGridPanel& panel = zoom->Panel();
    EXPECT_EQ(panel.Report().ClipText(panel.Report().All()), Grid().ClipText(Grid().All()));
    // The zoom window highlights the last case, column 3.
    EXPECT_EQ(panel.CurrentCol(), 3) << "the last column highlighted";

    // A move reaches the report, and the case keeps its shading in turn.
    MakeCurrent(panel, 3, 1);
    // The move buttons act on the zoom panel's current column.
    auto* right = zoom->findChild<QPushButton*>(QStringLiteral("cmdR"));
    ASSERT_TRUE(right->isEnabled());
    right->click();
    EXPECT_EQ(Layout(panel.Report()), QStringLiteral("Case 2 Case 1 Case 3"));
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 2 Case 1 Case 3"));
    // The current column follows the moved case to column 2.
    EXPECT_EQ(panel.CurrentCol(), 2);
    EXPECT_EQ(panel.Report().Cell(ReportRow::Count, 1).background, Grid().Cell(ReportRow::Count, 1).background);

    // Rename and delete act on the case the zoom window shows.
    services.inputs.enqueue(QStringLiteral("Plan B"));
    // Column 3 is Case 3, so the rename reaches the zoom window and the page alike.
    MakeCurrent(panel, 3, 3);
    panel.renameItem->trigger();
    EXPECT_EQ(panel.Report().Text(0, 3), QStringLiteral("Plan B"));
    EXPECT_EQ(Grid().Text(0, 3), QStringLiteral("Plan B"));
    // Column 1 is now Case 2, and deleting it leaves Case 1 and Plan B.
    MakeCurrent(panel, 3, 1);
    panel.deleteItem->trigger();
    EXPECT_EQ(Layout(panel.Report()), QStringLiteral("Case 1 Plan B"));
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 1 Plan B"));
    // So do the page's own edits.
    AddSet({-7, 8});
    EXPECT_EQ(Layout(panel.Report()), QStringLiteral("Case 1 Plan B Case 3"));

    // Row mode: no moves, the hint shows.
    zoom->findChild<QRadioButton*>(QStringLiteral("optRC(0)"))->click();
    // Row mode hides the move buttons and leaves the chart item enabled.
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(zoom->findChild<QLabel*>(QStringLiteral("lbFix(13)"))->isVisible());
    EXPECT_TRUE(panel.chartItem->isEnabled());

    // Open in the zoom window opens the report (after asking about the changes).
    const QString path = dir.filePath(QStringLiteral("Other.twg"));
    ASSERT_TRUE(SaveGridFile(path, EmptyReport()).ok);
    services.openFileNames.enqueue(path);
    // The report has unsaved changes, so opening from the zoom window prompts first; Discard
    // answers it.
    services.answers.enqueue(DesktopServices::Answer::Discard);
    panel.openItem->trigger();
    EXPECT_EQ(zoom->windowTitle(), QStringLiteral("Summary Report [Other.twg]"));
    EXPECT_EQ(panel.Report().Cols(), 1);
    EXPECT_EQ(Grid().Cols(), 1);
    EXPECT_EQ(Report().CurrentFilePath(), path);
    EXPECT_EQ(reportFileName, QStringLiteral("Other.twg"));

    zoom->close();
    QApplication::processEvents();
    // After close and one event pass, the page no longer holds a zoom window.
    EXPECT_EQ(Report().Zoom(), nullptr);
    EXPECT_FALSE(Report().IsModified()) << "closing the window loses nothing";
}

// A case is one unit: moved in the zoom window past a dated case, a dated
// case keeps its dates, and loads back with its days and figures.
TEST_F(SummaryReportPageTest, MovingPastADatedCaseKeepsEveryCaseWhole)
{
    AddSet({-50, 60});
    AddSet({-1000, 400, 700}, "Non-Periodic");
    AddSet({-5, 6});
    ASSERT_EQ(Layout(Grid()), QStringLiteral("Case 1 Case 2 | Case 3"));
    // Case 2 is the dated case here, at columns 2 and 3.
    const QString npv = Grid().Text(ReportRow::Npv, 2);
    Report().ZoomReport();
    ReportGridPanel& panel = Report().Zoom()->Panel();
    auto* left = Report().Zoom()->findChild<QPushButton*>(QStringLiteral("cmdL"));
    auto* right = Report().Zoom()->findChild<QPushButton*>(QStringLiteral("cmdR"));

    MakeCurrent(panel, 3, 1);
    // Case 1 moves past both columns of Case 2, not just its value column.
    right->click();  // Case 1 past the dated case
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 2 | Case 1 Case 3"));
    // Column 2 is now Case 2's date column, and moving from it moves the whole case.
    MakeCurrent(panel, 3, 2);  // the dates of Case 2
    right->click();
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 1 Case 2 | Case 3"));
    right->click();
    // Case 2 passes Case 3; the current column follows its value column to 3.
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 1 Case 3 Case 2 |"));
    EXPECT_EQ(panel.CurrentCol(), 3);
    // Column 2 is Case 3. One move right past Case 2, then two moves left, leave it first.
    MakeCurrent(panel, 3, 2);  // Case 3 back past the dated case
    right->click();
    left->click();
    left->click();
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 3 Case 1 Case 2 |"));
    EXPECT_EQ(Layout(panel.Report()), Layout(Grid()));

    // Columns 3 and 4 are Case 2's value and date columns, and either one loads the dated case.
    for (int col : {3, 4}) {
        SCOPED_TRACE(col);
        MakeCurrent(panel, 5, col);
        panel.loadItem->trigger();
        EXPECT_EQ(Find<QComboBox>("cmboPeriod")->currentText(), QStringLiteral("Non-Periodic"));
        EXPECT_EQ(Cell(0, 3, 2), QStringLiteral("3/15/02"));
        EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("59"));  // days from 1/15 to 3/15
        EXPECT_EQ(FormatNumber(View(1)->GetSheet().Number(2, 2), u"#,###.00"), npv);
    }

    // "Delete this Column" in the zoom window deletes the case it shows, in both.
    MakeCurrent(panel, 5, 4);
    panel.deleteItem->trigger();
    EXPECT_EQ(Layout(Grid()), QStringLiteral("Case 3 Case 1"));
    EXPECT_EQ(Layout(panel.Report()), QStringLiteral("Case 3 Case 1"));
}

TEST_F(SummaryReportPageTest, DoubleClickInRowModeChartsTheRowAcrossCases)
{
    AddSet({-1000, 500, 600});
    AddSet({-1000, 700, 800});
    AddSet({-1000, 900, 1000});
    // Case 2's NPV is blanked, so the NPV chart should have a row only for Cases 1 and 3.
    Grid().SetText(ReportRow::Npv, 2, QString());
    tabs.tabInvst->setCurrentIndex(1);
    // Row mode is needed for a double click to chart a row.
    Find<QRadioButton>("optRC(0)")->click();
    EXPECT_EQ(Fa()->SelectMode(), GridSelection::ByRow);

    // Rows that are no measure do nothing.
    for (int row : {ReportRow::Period, 14, ReportRow::FirstFlow}) {
        DoubleClickCell(row);
        EXPECT_EQ(Fa()->CurrentRow(), row);
        // Either there is no chart window or it stays hidden.
        EXPECT_FALSE(tab->CrossCaseChart() && tab->CrossCaseChart()->isVisible()) << row;
    }
    DoubleClickCell(ReportRow::Npv);
    CrossCaseChartWindow* chart = tab->CrossCaseChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    // Chart 1's tab is NPV, with one row per case that has an NPV.
    const ChartModel& npv = chart->Chart(1)->Model();
    ASSERT_EQ(npv.Rows(), 2);
    EXPECT_EQ(npv.RowLabel(0), QStringLiteral("Case 1"));
    EXPECT_EQ(npv.RowLabel(1), QStringLiteral("Case 3"));
    EXPECT_EQ(chart->findChild<QTabWidget*>()->tabText(0), QStringLiteral("NPV"));
    const ChartModel& npvIrr = chart->Chart(2)->Model();
    ASSERT_EQ(npvIrr.Rows(), 2);
    // Chart 2 takes its first value from Case 1's IRR, parsed from the report text.
    EXPECT_NEAR(*npvIrr.Value(0, 0), *ReportRateNumber(Grid().Text(ReportRow::Irr, 1)), 1e-12);
}

}  // namespace

// Each edit of the report is one step: undo brings back the report and the
// column last added as they were, redo the edit; the step is named after
// it, the zoom window follows, and the change mark follows the file.
TEST_F(SummaryReportPageTest, EveryEditOfTheReportIsTakenBackAndDoneAgain)
{
    // Each edit is named by the undo text it should leave on the history.
    struct Edit {
        const char* step;
        std::function<void()> run;
    };
    const std::vector<Edit> edits{
        {"Add to Summary", [this] { AddSet({-50, 20, 40}); }},
        {"Rename Case 2", [this] {
             services.inputs.enqueue(QStringLiteral("Plan B"));
             MakeCurrent(Report().Panel(), 3, 2);
             Report().Panel().renameItem->trigger();
         }},
        {"Delete Case 1", [this] {
             MakeCurrent(Report().Panel(), 3, 1);
             Report().Panel().deleteItem->trigger();
         }},
        {"Move Case 1 Right", [this] {
             MakeCurrent(Report().Zoom()->Panel(), 3, 1);
             Report().Zoom()->MoveColumn(1);
         }},
        {"Delete Case 3", [this] {
             // The dated case: its date column goes with it.
             MakeCurrent(Report().Zoom()->Panel(), 3, 4);
             Report().Zoom()->Panel().deleteItem->trigger();
         }},
        {"Delete All Cases", [this] {
             services.answers.enqueue(DesktopServices::Answer::Discard);
             Report().Panel().deleteAllItem->trigger();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.step);
        // Three cases, the last with dates; the report saved as it stands.
        Grid() = EmptyReport();
        Report().History().Reset();
        AddSet({-1000, 500, 600});
        AddSet({-2000, 900, 1500});
        AddSet({-300, 100, 250}, "Non-Periodic");
        // Saved so that undoing the edit comes back to what the file holds.
        Report().Panel().saveItem->trigger();
        // The zoom window is opened because some edits go through it and its grid is compared too.
        Report().ZoomReport();
        QUndoStack* history = Report().History().Stack();
        // GridDump captures the whole grid, so undo and redo are compared against full before and
        // after states.
        const std::string before = GridDump(Grid());
        const std::string zoomBefore = GridDump(Report().Zoom()->Panel().Report());
        const int colsBefore = Report().ReportCols();

        edit.run();
        const std::string after = GridDump(Grid());
        ASSERT_NE(after, before);
        const std::string zoomAfter = GridDump(Report().Zoom()->Panel().Report());
        const int colsAfter = Report().ReportCols();
        // The history names the step after the edit, such as "Rename Case 2".
        EXPECT_EQ(history->undoText(), QString::fromLatin1(edit.step));
        EXPECT_EQ(reportFileName, QStringLiteral("Report.twg*"));

        // One undo has to restore the report, the zoom grid and the case column count together.
        history->undo();
        EXPECT_EQ(GridDump(Grid()), before);
        EXPECT_EQ(GridDump(Report().Zoom()->Panel().Report()), zoomBefore);
        EXPECT_EQ(Report().ReportCols(), colsBefore);
        // Back at what the file holds: nothing to save.
        EXPECT_FALSE(Report().IsModified());
        EXPECT_EQ(reportFileName, QStringLiteral("Report.twg"));

        // Redo reapplies the edit in both grids and marks the report changed again.
        history->redo();
        EXPECT_EQ(GridDump(Grid()), after);
        EXPECT_EQ(GridDump(Report().Zoom()->Panel().Report()), zoomAfter);
        EXPECT_EQ(Report().ReportCols(), colsAfter);
        EXPECT_TRUE(Report().IsModified());
    }
}

// Loading a case back replaces the entry page's flows; one undo brings
// back the flows, the rates and the results that were there.
TEST_F(SummaryReportPageTest, LoadingACaseBackIsOneUndoAway)
{
    AddSet({-1000, 500, 600});
    // New flows and a four-row taken set, so the entry page differs from the case being loaded.
    TypeFlows({QStringLiteral("-10"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("9")});
    Mark(1, 4);
    const QString rate = Find<QLineEdit>("txtDiscRate")->text();
    // -1 stands in when there is no NPV, so the comparison below still runs.
    const double npvBefore = Page().LastResults().npv.value_or(-1);
    const Sheet& sheet = View(0)->GetSheet();

    // Loading the case replaces the entry sheet as one step named "Load Case" on the entry sheet's
    // history, not the report's.
    Report().LoadCaseColumn(Grid(), 1);
    EXPECT_EQ(sheet.Number(1, 1), -1000);
    EXPECT_EQ(View(0)->Undo().Stack()->undoText(), QStringLiteral("Load Case"));

    // One undo brings back the typed flows, the rate, the four taken rows and the earlier NPV.
    View(0)->Undo().Stack()->undo();
    EXPECT_EQ(sheet.Number(1, 1), -10);
    EXPECT_EQ(sheet.Number(4, 1), 9);
    EXPECT_EQ(Find<QLineEdit>("txtDiscRate")->text(), rate);
    EXPECT_EQ(Page().Taken().count, 4);
    EXPECT_DOUBLE_EQ(Page().LastResults().npv.value_or(-1), npvBefore);

    // Redo loads the case again, with its three taken rows.
    View(0)->Undo().Stack()->redo();
    EXPECT_EQ(sheet.Number(1, 1), -1000);
    EXPECT_EQ(Page().Taken().count, 3);
}
