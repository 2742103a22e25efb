/*
 * Drives the summary report page and the IRR check rows that its ReportGridPanel can show under
 * the report. The helpers reach the panel, its report grid, the grid of check rows and the cache's
 * count of checks run. AddCase enters flows as a user would and presses "Add to Summary". The
 * tests check that the rows start hidden and unchecked, follow adds, deletes, undo and an opened
 * file, line up and scroll with the report, are shared with the zoom window without being checked
 * again, and format figures in the default locale.
 */
#include "investment_fixture.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "investment/report_grid_panel.h"
#include "investment/report_irr_check.h"
#include "investment/report_zoom_window.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"

#include <QScrollBar>
#include <QUndoStack>

namespace {

// The IRR check rows under the summary report, on the real page.
class ReportIrrRowsTest : public InvestmentFixture {
protected:
    ReportGridPanel& Panel() const { return tab->Report().Panel(); }
    GridModel& Report() const { return Panel().Report(); }
    const GridModel& Rows() const { return Panel().IrrChecks()->Grid(); }
    // The count of checks the shared cache has run; tests compare it before and after an action to
    // see whether any case was checked again.
    int ChecksRun() const { return Panel().IrrCheckCache().ChecksRun(); }

    // Flows typed into the entry sheet (dates in column B for a dated set),
    // taken and added with "Add to Summary".
    void AddCase(const std::vector<double>& flows, const QString& period, const QString& rate,
                 const std::vector<QString>& dates = {})
    {
        Sheet& sheet = View(0)->GetSheet();
        // Columns A and B are cleared down to kMaxFlowRow, so flows or dates from a longer earlier
        // case do not stay behind.
        sheet.Clear({{1, 1}, {CashFlowEntryPage::kMaxFlowRow, 2}}, Sheet::ClearWhat::All);
        for (size_t k = 0; k < flows.size(); ++k) {
            sheet.SetNumber(int(k) + 1, 1, flows[k]);
            if (k < dates.size())
                sheet.SetText(int(k) + 1, 2, dates[k]);
        }
        Choose(period);
        Find<QLineEdit>("txtDiscRate")->setText(rate);
        // Rows 1 to n are taken, then Button(2) adds the case. processEvents gives the event loop
        // a turn, so that work left pending by the click is done before the grids are read.
        Page().TakeRows(1, int(flows.size()));
        buttons->Button(2)->click();
        QApplication::processEvents();
    }
    // The three cases: one root, two roots (10 % and 20 %), and the dated
    // example of the spreadsheets' XIRR documentation at 9 %.
    void AddThreeCases()
    {
        AddCase({-1000, 500, 500, 500}, QStringLiteral("Yearly"), QStringLiteral("10"));
        AddCase({-100, 230, -132}, QStringLiteral("Yearly"), QStringLiteral("10"));
        AddCase({-10000, 2750, 4250, 3250, 2750}, QStringLiteral("Non-Periodic"), QStringLiteral("9"),
                {"1/1/2008", "3/1/2008", "10/30/2008", "2/15/2009", "4/1/2009"});
    }
    // Rows are found by caption, not by index, because the "(2)" root row appears only while some
    // case has two roots, which shifts the rows after it.
    QString RowText(const QString& caption, int col) const
    {
        for (int row = 0; row < Rows().Rows(); ++row) {
            if (Rows().Text(row, 0) == caption)
                return Rows().Text(row, col);
        }
        ADD_FAILURE() << "no row " << caption.toStdString();
        return QString();
    }
    void ShowReportPage()
    {
        // Index 1 is the report page; the page is shown first so the panel's rows can become
        // visible.
        tabs.tabInvst->setCurrentIndex(1);
        QApplication::processEvents();
    }
};

TEST_F(ReportIrrRowsTest, HiddenAtFirstAndCopyIsTheReportAlone)
{
    ShowReportPage();
    AddThreeCases();
    GridView* checks = Find<GridView>("faIrrCheck");
    ASSERT_EQ(checks, Panel().IrrChecks());
    EXPECT_EQ(checks->accessibleName(), QStringLiteral("IRR Check"));
    EXPECT_FALSE(checks->isVisible());
    EXPECT_FALSE(Panel().irrChecksItem->isChecked());
    EXPECT_EQ(Panel().irrChecksItem->text(), QStringLiteral("Show IRR Check Rows"));
    EXPECT_EQ(ChecksRun(), 0) << "nothing is checked while the rows are hidden";
    Panel().copyItem->trigger();
    EXPECT_EQ(services.clipboard, Report().ClipText(Report().All()));
}

TEST_F(ReportIrrRowsTest, ShownRowsFollowAddsDeletesUndoAndOpen)
{
    ShowReportPage();
    Panel().irrChecksItem->trigger();
    ASSERT_TRUE(Panel().IrrChecks()->isVisible());
    AddThreeCases();
    ASSERT_EQ(Rows().Cols(), Report().Cols());
    EXPECT_EQ(ChecksRun(), 3);
    EXPECT_EQ(RowText("NPV = 0 at", 1), QStringLiteral("23.3752%"));
    EXPECT_EQ(RowText("NPV = 0 at", 2), QStringLiteral("10.0000%"));
    EXPECT_EQ(RowText("NPV = 0 at (2)", 2), QStringLiteral("20.0000%"));
    EXPECT_EQ(RowText("XNPV (Actual/365)", 3), QStringLiteral("2,086.65"));
    EXPECT_EQ(RowText("XIRR (Actual/365)", 3), QStringLiteral("37.34%"));

    // Copy: the report's rows, then the check rows in the same columns.
    Panel().copyItem->trigger();
    const QString report = Report().ClipText(Report().All());
    EXPECT_EQ(services.clipboard, report + QLatin1Char('\n') + Rows().ClipText(Rows().All()));
    EXPECT_TRUE(services.clipboard.contains(QStringLiteral("\nSign Changes\t1\t2\t1\t\n")));

    // Deleting the first case moves the others left; no case is checked again.
    Panel().Grid()->setCurrentIndex(Panel().Grid()->IndexOf(5, 1));
    Panel().deleteItem->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Rows().Cols(), 4);
    EXPECT_EQ(RowText("NPV = 0 at", 1), QStringLiteral("10.0000%"));
    EXPECT_EQ(RowText("XIRR (Actual/365)", 2), QStringLiteral("37.34%"));
    tab->Report().History().Stack()->undo();
    QApplication::processEvents();
    ASSERT_EQ(Rows().Cols(), 5);
    EXPECT_EQ(RowText("NPV = 0 at", 1), QStringLiteral("23.3752%"));
    EXPECT_EQ(RowText("NPV = 0 at", 2), QStringLiteral("10.0000%"));
    EXPECT_EQ(ChecksRun(), 3);

    // An opened report: its own cases.
    GridModel other = EmptyReport();
    const ReportCaseInput input = Page().ReportInput();
    AddCaseToReport(other, input);
    const QString path = context->dataFolder + QStringLiteral("/Reports/Dated.twg");
    ASSERT_TRUE(SaveGridFile(path, other).ok);
    services.openFileNames.enqueue(path);
    services.answers.enqueue(DesktopServices::Answer::Discard);
    Panel().openItem->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Rows().Cols(), 3);
    EXPECT_EQ(RowText("XIRR (Actual/365)", 1), QStringLiteral("37.34%"));
    EXPECT_EQ(RowText("NPV = 0 at", 2), QString()) << "the date column";

    // Hidden again: Copy is the report's alone.
    Panel().irrChecksItem->trigger();
    EXPECT_FALSE(Panel().IrrChecks()->isVisible());
    Panel().copyItem->trigger();
    EXPECT_EQ(services.clipboard, Report().ClipText(Report().All()));
}

TEST_F(ReportIrrRowsTest, RowsLineUpWithTheReportAndScrollWithIt)
{
    ShowReportPage();
    // Twelve cases make the report wider than its view, so the horizontal scroll bar can move.
    for (int k = 0; k < 12; ++k)
        AddCase({-1000, 500, 500, 500.0 + k}, QStringLiteral("Yearly"), QStringLiteral("10"));
    Panel().irrChecksItem->trigger();
    QApplication::processEvents();
    GridView* fa = Panel().Grid();
    GridView* checks = Panel().IrrChecks();
    // Every caption shows whole in a caption column as wide as the report's.
    const QFontMetrics metrics(checks->font());
    for (int row = 0; row < Rows().Rows(); ++row)
        EXPECT_LT(metrics.horizontalAdvance(Rows().Text(row, 0)), checks->verticalHeader()->width()) << row;
    EXPECT_EQ(checks->verticalHeader()->width(), fa->verticalHeader()->width());
    EXPECT_EQ(checks->viewport()->width(), fa->viewport()->width());
    // Every row in view, none cut.
    EXPECT_GE(checks->viewport()->height(), checks->verticalHeader()->length());

    fa->horizontalScrollBar()->setValue(fa->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(fa->horizontalScrollBar()->value(), 0);
    // Check row column col - 1 must sit at the same viewport position and width as the report's,
    // after scrolling as well.
    for (int col = 1; col < Report().Cols(); ++col) {
        EXPECT_EQ(checks->columnViewportPosition(col - 1), fa->columnViewportPosition(col - 1)) << col;
        EXPECT_EQ(checks->columnWidth(col - 1), fa->columnWidth(col - 1)) << col;
    }
    // Hidden: the report's caption column is its own width again.
    Panel().irrChecksItem->trigger();
    // While the rows are shown both vertical headers share one width that fits the captions. Once
    // hidden, the report's header falls back to its column 0 width.
    EXPECT_EQ(fa->verticalHeader()->width(), Report().ColumnWidth(0));
}

TEST_F(ReportIrrRowsTest, ZoomWindowShowsTheSameRowsWithoutCheckingAgain)
{
    ShowReportPage();
    Panel().irrChecksItem->trigger();
    AddThreeCases();
    ASSERT_EQ(ChecksRun(), 3);
    tab->Report().ZoomReport();
    ReportGridPanel& zoom = tab->Report().Zoom()->Panel();
    // The toggle belongs to each panel, while the checked figures come from the cache, so showing
    // the zoom's rows runs no new check.
    EXPECT_FALSE(zoom.IrrChecksShown()) << "each window has its own choice";
    zoom.irrChecksItem->trigger();
    QApplication::processEvents();
    const GridModel& zoomRows = zoom.IrrChecks()->Grid();
    ASSERT_EQ(zoomRows.Cols(), Rows().Cols());
    for (int col = 0; col < Rows().Cols(); ++col)
        for (int row = 0; row < Rows().Rows(); ++row)
            EXPECT_EQ(zoomRows.Text(row, col), Rows().Text(row, col)) << row << ", " << col;
    EXPECT_EQ(ChecksRun(), 3);
    // A rename from the zoom window reaches both; no case is checked again.
    zoom.Grid()->setCurrentIndex(zoom.Grid()->IndexOf(5, 2));
    services.inputs.enqueue(QStringLiteral("Two roots"));
    zoom.renameItem->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ChecksRun(), 3);
    EXPECT_EQ(zoomRows.Text(1, 2), QStringLiteral("10.0000%"));
}

TEST_F(ReportIrrRowsTest, FiguresInAGermanLocale)
{
    // A German default locale gives a decimal comma and dot grouping, e.g. 2.086,65.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ShowReportPage();
    Panel().irrChecksItem->trigger();
    AddThreeCases();
    EXPECT_EQ(RowText("NPV = 0 at", 2), QStringLiteral("10,0000%"));
    EXPECT_EQ(RowText("XNPV (Actual/365)", 3), QStringLiteral("2.086,65"));
    EXPECT_EQ(RowText("XIRR (Actual/365)", 3), QStringLiteral("37,34%"));
    EXPECT_EQ(RowText("Simple Payback", 1), QStringLiteral("2,00"));
}

}  // namespace
