/*
 * Drives the print setup window end to end through a test shell harness. Each fixture test builds
 * a loan tab, fills the loan fields and presses the harness button that fills the schedule, raises
 * a print request from a schedule button or popup menu, and opens the window on that request. The
 * harness stands in for desktop services: it records messages, beeps, dialogs, previews and print
 * requests, and it hands out queued answers and file names, so tests can check what the window
 * asked and what it stored. Printed output goes to PDF files in the harness directory, and the
 * pdftotext tool turns them back into page text for checks on headers, page numbers and rows.
 */
#include "printing/print_setup_window.h"

#include "common/format/number_format.h"
#include "common/sheet/sheet_view.h"
#include "loan/loan_tab.h"
#include "shell/active_sheet.h"
#include "support/shell_harness.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QComboBox>
#include <QBuffer>
#include <QPdfWriter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Icon = DesktopServices::Icon;

// The text of a PDF file as pdftotext reads it (poppler-utils).
QString PdfText(const QString& path)
{
    // "-layout" keeps printed columns at their horizontal places and "-" sends the text to
    // standard output. That lets a row's period, date and amounts be matched on one line, as
    // DatedLines does.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // waitForFinished also returns false when the tool cannot start at all. A timeout, a start
    // failure or a nonzero exit records a non-fatal failure and returns empty text, so the
    // caller's contains checks fail but the test still runs to its end.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext could not read " << path.toStdString() << ": "
                      << process.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The pages of a PDF file as pdftotext reads them.
QStringList PdfPages(const QString& path)
{
    // Each page ends in a form feed, so the text "p1\fp2\f" splits into "p1", "p2" and "". The
    // blank last piece is dropped so the list holds one entry per page. Empty text gives a single
    // "" that is dropped too, leaving no pages.
    QStringList pages = PdfText(path).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lines that begin with a payment date, as the schedule's Date column prints them.
int DatedLines(const QString& page)
{
    // The pattern is a line that starts with optional spaces, a row number, spaces and an
    // mm/dd/yyyy date. MultilineOption makes ^ match at each line start, so count gives one match
    // per dated line. It is static so it is compiled once for all calls.
    static const QRegularExpression dated(QStringLiteral("^\\s*\\d+\\s+\\d\\d/\\d\\d/\\d{4}"),
                                          QRegularExpression::MultilineOption);
    return int(page.count(dated));
}

// Each test gets a fresh harness, so settings, recorded messages and queued answers never carry
// over between tests.
class PrintSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default locale is set to C so that text formatted or parsed through the default
        // locale reads the same on every machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        harness = std::make_unique<ShellHarness>();
        // The tab is parented to the harness window, which deletes it when the harness goes, so
        // the raw pointer is never freed here. Load must run before any test clicks its buttons.
        tab = new LoanTab(harness->tabs, *harness->context, harness->window.get());
        tab->Load();
    }

    // The monthly loan of 200,000 at 7.5 % over 30 years: 360 rows, 1,398.43 a month.
    void Calc200k()
    {
        // The fields are filled by object name, and then harness button 8 is clicked. Every later
        // check on 360 rows and a payment of 1,398.43 depends on these three texts.
        const std::pair<const char*, const char*> fields[] = {{"txtP", "200,000.00"}, {"txtI", "7.5"}, {"txtN", "30"}};
        for (auto [name, text] : fields)
            harness->window->findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(text));
        harness->buttons->Button(8)->click();
    }
    // value() returns null when the harness has no sheet 4, so the tests that use this helper
    // expect the schedule to sit at that index.
    SheetView* Schedule() const { return harness->sheets.value(4); }
    // cmdBtn(7) of the schedule, as the user clicks it.
    PrintRequest PrintCommand()
    {
        // Each click adds one request to the harness list. Returning the last one means repeated
        // clicks always yield the newest request. The empty-request fallback keeps the function
        // from indexing an empty list after the failure has been recorded.
        harness->window->findChild<QPushButton*>(QStringLiteral("cmdBtn(7)"))->click();
        EXPECT_FALSE(harness->printRequests.isEmpty());
        return harness->printRequests.isEmpty() ? PrintRequest{} : harness->printRequests.last();
    }
    std::unique_ptr<PrintSetupWindow> Open(const PrintRequest& request)
    {
        // The window is built on the harness settings and services, so what it stores and shows is
        // visible to the tests. The unique_ptr lets a test end a window before opening the next,
        // as reset() does.
        return std::make_unique<PrintSetupWindow>(request, *harness->settings, harness->services,
                                                  harness->window.get());
    }
    template <class T>
    static T* Find(const QWidget& window, const char* name)
    {
        // The expectation is non-fatal and logs the widget name, so a missing object name is
        // reported before the caller uses the pointer.
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static bool Ticked(const QWidget& window, const char* name) { return Find<QCheckBox>(window, name)->isChecked(); }
    // Values come back as text, so booleans are compared as "True" and "False".
    QString Stored(QStringView subKey, QStringView name) const { return harness->settings->GetRegValue(subKey, name); }
    // The print command of an APR popup ("PopupF1Book_R2", "mnuPopupF1Book_R2Print").
    PrintRequest PopupPrint(const char* popup, const char* item)
    {
        // When the popup or the item is missing, nothing is triggered and the last earlier
        // request, or an empty one, is returned. The failure has already been recorded by the
        // EXPECT.
        QMenu* menu = harness->menus.popups.value(QString::fromLatin1(popup));
        QAction* action = menu ? menu->findChild<QAction*>(QString::fromLatin1(item)) : nullptr;
        EXPECT_NE(action, nullptr) << item;
        if (action)
            action->trigger();
        return harness->printRequests.isEmpty() ? PrintRequest{} : harness->printRequests.last();
    }
    // Sets the page layout of the window's new options.
    static void Layout(QWidget& window, PaperOrientation orientation, bool fit, bool repeat)
    {
        // The combo index is the enum's integer value, so the item order in the combo must follow
        // PaperOrientation's order.
        Find<QComboBox>(window, "cboOrientation")->setCurrentIndex(int(orientation));
        Find<QCheckBox>(window, "chkFitWidth")->setChecked(fit);
        Find<QCheckBox>(window, "chkRepeatLabels")->setChecked(repeat);
    }
    // OK with the print dialog printing to a PDF file; its pages as text.
    QStringList PrintPages(PrintSetupWindow& window, const QString& name)
    {
        // Setting printToFile makes the harness print dialog write into that PDF, so clicking OK
        // prints a file that can then be read back page by page.
        const QString pdf = harness->dir.filePath(name);
        harness->services.printToFile = pdf;
        Find<QPushButton>(window, "cmdOK")->click();
        return PdfPages(pdf);
    }

    std::unique_ptr<ShellHarness> harness;
    LoanTab* tab = nullptr;
};

TEST_F(PrintSetupTest, PrintCommandsOpenTheWindowForTheSchedule)
{
    Calc200k();
    const PrintRequest request = PrintCommand();
    // The request carries its sheet code, the schedule view and the loan texts that the header
    // summary is built from.
    EXPECT_EQ(request.code, ActiveSheetCode::LoanSchedule);
    EXPECT_EQ(harness->activeSheet, ActiveSheetCode::LoanSchedule);
    EXPECT_EQ(request.view, Schedule());
    EXPECT_EQ(request.loan.termCaption, QStringLiteral("360  Months"));
    EXPECT_EQ(request.loan.payment, QStringLiteral("1,398.43"));

    QAction* print = harness->menus.popups.value(QStringLiteral("PopupSched"))
                         ->findChild<QAction*>(QStringLiteral("mnuPopupSchedPrint"));
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    // Two requests: one from the cmdBtn(7) click and one from the popup's print item.
    EXPECT_EQ(harness->printRequests.size(), 2);

    // The year summary cannot be printed; back on the schedule it can.
    auto* year = harness->window->findChild<QPushButton*>(QStringLiteral("cmdBtn(8)"));
    auto* button = harness->window->findChild<QPushButton*>(QStringLiteral("cmdBtn(7)"));
    // cmdBtn(8) switches to the year summary and back, and the print button follows it: disabled
    // on the summary, enabled again on the schedule.
    year->click();
    EXPECT_FALSE(button->isEnabled());
    year->click();
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(PrintSetupTest, FirstUseStateAndOkWithoutARange)
{
    Calc200k();
    auto window = Open(PrintCommand());
    const QWidget& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Print Setup"));
    for (const char* ticked : {"chkTitle", "chkSummary", "chkCenter", "chkPageNum", "chkRecNum", "chkColHeader"})
        EXPECT_TRUE(Ticked(w, ticked)) << ticked;
    for (const char* unticked : {"chkGridLine", "chkDate", "chkColor", "chkAddPrincipal"})
        EXPECT_FALSE(Ticked(w, unticked)) << unticked;
    // The colour option is hidden for the schedule. The case report shows it.
    EXPECT_FALSE(Find<QCheckBox>(w, "chkColor")->isVisibleTo(&w));
    EXPECT_EQ(Find<QLineEdit>(w, "Text1")->text(), QStringLiteral("Quillmark Financial Services Company"));
    // Opening the window writes the default title back to settings when none is stored yet.
    EXPECT_EQ(Stored(SettingsStore::Root, u"PRINT_TITLE"), QStringLiteral("Quillmark Financial Services Company"));
    EXPECT_EQ(Find<QLineEdit>(w, "txtToRowMax")->text(), QStringLiteral("360"));
    // On first use no range is chosen. Selected is disabled with no multi-cell selection, and the
    // From box stays hidden until Specify is picked.
    EXPECT_EQ(window->Range(), PrintRange::None);
    EXPECT_FALSE(Find<QRadioButton>(w, "optSelected")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(w, "txtFromRow")->isVisibleTo(&w));

    // OK asks for a range first and prints nothing.
    Find<QPushButton>(w, "cmdOK")->click();
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages[0].text, QStringLiteral("Please select print range."));
    EXPECT_TRUE(harness->services.printDialogs.isEmpty());
    // A result of 0 means the window was not accepted and stays open for the user to pick a range.
    EXPECT_EQ(window->result(), 0);

    Find<QRadioButton>(w, "optSpecify")->setChecked(true);
    EXPECT_TRUE(Find<QLineEdit>(w, "txtFromRow")->isVisibleTo(&w));
    // Specify starts on rows 1 to 12 across the eight schedule columns A to H. That matches A1:H12
    // when the extra principal column is off.
    EXPECT_EQ(window->Area(), (CellRange{{1, 1}, {12, 8}}));
}

TEST_F(PrintSetupTest, HighlightedAreasChooseSelected)
{
    Calc200k();
    // Several cells: Selected, as they are.
    Schedule()->SelectRange({{3, 2}, {20, 4}});
    auto several = Open(PrintCommand());
    EXPECT_TRUE(Find<QRadioButton>(*several, "optSelected")->isEnabled());
    EXPECT_EQ(several->Range(), PrintRange::Selected);
    EXPECT_EQ(several->Area(), (CellRange{{3, 2}, {20, 4}}));
    several.reset();

    // One cell: Selected stays off.
    Schedule()->SelectRange({{5, 2}, {5, 2}});
    // A single highlighted cell does not count as a selection to print, so Selected stays
    // disabled.
    EXPECT_FALSE(Find<QRadioButton>(*Open(PrintCommand()), "optSelected")->isEnabled());

    // Whole rows: the first seven columns of every row, A1:G360.
    Schedule()->selectRow(4);
    // selectRow(4) gives a whole-row selection. SelectedRange then reports all 360 rows and the
    // first seven columns, not only row 4.
    ASSERT_TRUE(Schedule()->GetSheet().Selection().wholeRows);
    auto rows = Open(PrintCommand());
    EXPECT_EQ(Schedule()->SelectedRange(), (CellRange{{1, 1}, {360, 7}}));
    EXPECT_EQ(rows->Range(), PrintRange::Selected);
    EXPECT_EQ(rows->Area(), (CellRange{{1, 1}, {360, 7}}));
}

TEST_F(PrintSetupTest, SpecifyRowsAndTheirChecks)
{
    Calc200k();
    auto window = Open(PrintCommand());
    const QWidget& w = *window;
    Find<QRadioButton>(w, "optSpecify")->setChecked(true);
    auto* from = Find<QLineEdit>(w, "txtFromRow");
    auto* to = Find<QLineEdit>(w, "txtToRow");

    // Only digits go into the row boxes.
    window->show();
    to->clear();
    to->setFocus();
    // "x" and "-" are both refused, and each refusal beeps once: two beeps, leaving "9999".
    QTest::keyClicks(to, QStringLiteral("99x9-9"));
    EXPECT_EQ(to->text(), QStringLiteral("9999"));
    EXPECT_EQ(harness->services.beeps, 2);
    from->setText(QStringLiteral("5"));
    // From 5 with To 9999 is not an error, because To is cut to the last row. The area is rows 5
    // to 360 over columns 1 to 8.
    EXPECT_EQ(window->Area(), (CellRange{{5, 1}, {360, 8}}));
    EXPECT_TRUE(harness->services.messages.isEmpty());

    // From beyond To: said as it is typed.
    to->setText(QStringLiteral("12"));
    // setText raises the change check at once, so From 15 against To 12 is reported without
    // leaving the box, under the schedule's print title.
    from->setText(QStringLiteral("15"));
    ASSERT_EQ(harness->services.messages.size(), 1);
    EXPECT_EQ(harness->services.messages[0].text, QStringLiteral("Cannot be greater than To row."));
    EXPECT_EQ(harness->services.messages[0].title, QStringLiteral("Print Payment Schedule"));

    // Leaving From at 0 or beyond the last row.
    from->setText(QStringLiteral("0"));
    // FromRowLeft is called directly as the step that leaving the From box would take.
    window->FromRowLeft();
    EXPECT_EQ(harness->services.messages.last().text, QStringLiteral("Cannot be zero "));
    from->setText(QStringLiteral("400"));
    window->FromRowLeft();
    EXPECT_EQ(harness->services.messages.last().text, QStringLiteral("Cannot be greater than 360"));

    // OK refuses reversed rows and prints nothing.
    const qsizetype shown = harness->services.messages.size();
    // From is set first while To is still 12, so the change check stays quiet. The one new message
    // after OK therefore comes from OK's own check of From 10 against To 3.
    from->setText(QStringLiteral("10"));  // To is 12
    to->setText(QStringLiteral("3"));
    Find<QPushButton>(w, "cmdOK")->click();
    EXPECT_EQ(harness->services.messages.size(), shown + 1);
    EXPECT_TRUE(harness->services.printDialogs.isEmpty());
}

TEST_F(PrintSetupTest, ChoicesAreStoredHoweverTheWindowCloses)
{
    Calc200k();
    {
        auto window = Open(PrintCommand());
        Find<QCheckBox>(*window, "chkGridLine")->setChecked(true);
        Find<QCheckBox>(*window, "chkPageNum")->setChecked(false);
        Find<QRadioButton>(*window, "optAll")->setChecked(true);
        // Cancel still stores every choice under the frmPrintSetup key.
        Find<QPushButton>(*window, "cmdCancel")->click();
    }
    EXPECT_EQ(Stored(u"frmPrintSetup", u"GRIDLINE"), QStringLiteral("True"));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"PAGENUM"), QStringLiteral("False"));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"ALL"), QStringLiteral("True"));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"SPECIFY"), QStringLiteral("False"));
    EXPECT_TRUE(harness->services.printDialogs.isEmpty());

    // The next opening starts from them; the title field stores on leaving.
    auto again = Open(PrintCommand());
    EXPECT_TRUE(Ticked(*again, "chkGridLine"));
    EXPECT_FALSE(Ticked(*again, "chkPageNum"));
    EXPECT_EQ(again->Range(), PrintRange::All);
    // Page numbers were stored unticked, so the reopened window has an empty footer.
    EXPECT_EQ(again->FooterText(), QString());
    auto* title = Find<QLineEdit>(*again, "Text1");
    title->setText(QStringLiteral("Harbor & Finch"));
    // Emitting editingFinished stands for the user leaving the title box, which is when the title
    // is stored.
    emit title->editingFinished();
    EXPECT_EQ(Stored(SettingsStore::Root, u"PRINT_TITLE"), QStringLiteral("Harbor & Finch"));
    EXPECT_EQ(title->maxLength(), 50);
    Find<QCheckBox>(*again, "chkTitle")->setChecked(false);
    // Unticking the title option disables the title box.
    EXPECT_FALSE(title->isEnabled());
}

TEST_F(PrintSetupTest, HeaderSumsUpTheLoan)
{
    Calc200k();
    auto window = Open(PrintCommand());
    Find<QCheckBox>(*window, "chkDate")->setChecked(true);
    // With the date ticked, the header holds the loan summary in the left section, the bold title
    // in the centre and the date code on the right.
    EXPECT_EQ(window->HeaderText(), QStringLiteral("&L \r\n\r\nAmount of Loan = $200,000\r\nTerm = 360  Months\r\n"
                                                   "Annual Interest Rate = 7.5 %\r\nMonthly Payment = $1,398.43"
                                                   "&C&BQuillmark Financial Services Company&R\r\n\r\n&D"));
    EXPECT_EQ(window->FooterText(), QStringLiteral("Page &P of &N"));
}

TEST_F(PrintSetupTest, PrintToAPdfFileReadsBack)
{
    Calc200k();
    auto window = Open(PrintCommand());
    Find<QRadioButton>(*window, "optAll")->setChecked(true);
    Find<QCheckBox>(*window, "chkDate")->setChecked(true);
    const QString pdf = harness->dir.filePath(QStringLiteral("schedule.pdf"));
    harness->services.printToFile = pdf;
    Find<QPushButton>(*window, "cmdOK")->click();
    // After printing, the window is accepted. printDialogs records the title of each print dialog
    // shown.
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    EXPECT_EQ(harness->services.printDialogs, QStringList{QStringLiteral("Print")});

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Quillmark Financial Services Company")));
    EXPECT_TRUE(text.contains(QStringLiteral("Amount of Loan = $200,000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Monthly Payment = $1,398.43")));
    EXPECT_TRUE(text.contains(FormatDate(QDate::currentDate(), u"mm/dd/yyyy")));
    EXPECT_TRUE(text.contains(QStringLiteral("Balance")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,398.43")));
    // Every page numbered: 360 rows take several pages.
    const int pages = text.count(QChar(u'\f')) + (text.endsWith(QChar(u'\f')) ? 0 : 1);
    ASSERT_GT(pages, 5);
    for (int page = 1; page <= pages; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page))) << page;
    // No page number beyond the count shows that the footer's total matches the printed pages.
    EXPECT_FALSE(text.contains(QStringLiteral("Page %1").arg(pages + 1)));
}

TEST_F(PrintSetupTest, CancelledPrintDialogPrintsNothingAndCloses)
{
    Calc200k();
    auto window = Open(PrintCommand());
    Find<QRadioButton>(*window, "optAll")->setChecked(true);
    // printAccepted false makes the harness print dialog return as cancelled, so no file may
    // appear at printToFile.
    harness->services.printAccepted = false;
    harness->services.printToFile = harness->dir.filePath(QStringLiteral("never.pdf"));
    Find<QPushButton>(*window, "cmdOK")->click();
    EXPECT_EQ(harness->services.printDialogs.size(), 1);
    EXPECT_FALSE(QFile::exists(harness->services.printToFile));
    // The window still closes as accepted and stores the choices even though nothing was printed.
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"ALL"), QStringLiteral("True"));
}

TEST_F(PrintSetupTest, SaveAsPdfAndPreview)
{
    Calc200k();
    auto window = Open(PrintCommand());
    Find<QRadioButton>(*window, "optSpecify")->setChecked(true);
    Find<QLineEdit>(*window, "txtToRow")->setText(QStringLiteral("24"));
    Find<QCheckBox>(*window, "chkRecNum")->setChecked(false);

    // Preview draws the same pages; the window stays open.
    harness->services.previewToFile = harness->dir.filePath(QStringLiteral("preview.pdf"));
    // Preview writes to previewToFile and counts previews. The window stays open with result 0.
    Find<QPushButton>(*window, "cmdPreview")->click();
    EXPECT_EQ(harness->services.previews, 1);
    EXPECT_TRUE(PdfText(harness->services.previewToFile).contains(QStringLiteral("Page 1")));
    EXPECT_EQ(window->result(), 0);

    // A cancelled file name keeps the window open; a chosen one is written.
    Find<QPushButton>(*window, "cmdPDF")->click();
    ASSERT_EQ(harness->services.fileDialogs.size(), 1);
    EXPECT_EQ(harness->services.fileDialogs[0].fileName, QStringLiteral("Loan Schedule.pdf"));
    EXPECT_EQ(window->result(), 0);
    const QString pdf = harness->dir.filePath(QStringLiteral("Loan Schedule.pdf"));
    harness->services.saveFileNames.enqueue(pdf);
    Find<QPushButton>(*window, "cmdPDF")->click();
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    // Rows 1 to 24 only: the 24th payment's balance, not the 25th's.
    const QString balance24 = Schedule()->GetSheet().ShownText(24, 8);
    const QString balance25 = Schedule()->GetSheet().ShownText(25, 8);
    EXPECT_TRUE(text.contains(balance24)) << balance24.toStdString();
    EXPECT_FALSE(text.contains(balance25)) << balance25.toStdString();

    // A file that cannot be written is said so and the window stays.
    auto again = Open(PrintCommand());
    Find<QRadioButton>(*again, "optAll")->setChecked(true);
    // A path inside a folder that does not exist makes the write fail. The user gets a warning and
    // the window stays open.
    harness->services.saveFileNames.enqueue(harness->dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
    Find<QPushButton>(*again, "cmdPDF")->click();
    EXPECT_EQ(harness->services.messages.last().icon, Icon::Warning);
    EXPECT_TRUE(harness->services.messages.last().text.contains(QStringLiteral("cannot be saved")));
    EXPECT_EQ(again->result(), 0);
}

// An existing file is replaced only on Yes, as every other save asks; No and
// Cancel write nothing and keep the window open for another name.
TEST_F(PrintSetupTest, SaveAsPdfAsksBeforeReplacingAFile)
{
    Calc200k();
    const QString pdf = harness->dir.filePath(QStringLiteral("Statement.pdf"));
    {
        // The file starts with text that is not a PDF, so a replaced file shows up by its "%PDF"
        // start.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my statement");
    }
    using Answer = DesktopServices::Answer;
    struct Case {
        Answer answer;
        bool replaced;
    };
    // Each answer gets a fresh window. The messages are cleared so the overwrite question is the
    // only message, and the save name and the answer are queued.
    for (const Case c : {Case{Answer::No, false}, Case{Answer::Cancel, false}, Case{Answer::Yes, true}}) {
        auto window = Open(PrintCommand());
        Find<QRadioButton>(*window, "optAll")->setChecked(true);
        harness->services.messages.clear();
        harness->services.saveFileNames.enqueue(pdf);
        harness->services.answers.enqueue(c.answer);
        Find<QPushButton>(*window, "cmdPDF")->click();
        ASSERT_EQ(harness->services.messages.size(), 1);
        const auto& question = harness->services.messages.front();
        EXPECT_EQ(question.text, QStringLiteral("File already exists. Overwrite anyway?"));
        EXPECT_EQ(question.title, QStringLiteral("File Save"));
        EXPECT_EQ(question.icon, Icon::Question);
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Only Yes writes the new PDF. No and Cancel leave "my statement" in place and keep the
        // window open with result 0.
        EXPECT_EQ(file.readAll().startsWith("%PDF"), c.replaced) << int(c.answer);
        EXPECT_EQ(window->result(), c.replaced ? int(QDialog::Accepted) : 0) << int(c.answer);
    }
}

TEST_F(PrintSetupTest, CaseReportPrintsItsColumnsWithoutSummary)
{
    // The APR report sheet itself belongs to its page; any sheet stands in for it here.
    Sheet report(31, 4);
    report.SetText(1, 1, QStringLiteral("Entry"));
    report.SetText(27, 1, QStringLiteral("    Effective APR"));
    report.SetText(27, 4, QStringLiteral("11.041%"));
    report.SetText(26, 1, QStringLiteral("    Nominal Interest Rate"));
    report.SetColumnWidth(1, 40);  // the labels run over the empty case cells beside them
    SheetView view(report, harness->services, harness->window.get());
    // The request is built directly with the last case column at 4, which by the area rules gives
    // rows 1 to 27 across columns 1 to 4.
    const PrintRequest request{.code = ActiveSheetCode::AprSummary, .view = &view, .lastCaseColumn = 4};

    auto window = Open(request);
    const QWidget& w = *window;
    // The case report hides the print area frame and shows its report label instead. Summary
    // starts unticked and colour is offered but off.
    EXPECT_FALSE(Find<QWidget>(w, "fmePrintArea")->isVisibleTo(&w));
    EXPECT_TRUE(Find<QLabel>(w, "lbPrintReport")->isVisibleTo(&w));
    EXPECT_EQ(Find<QLabel>(w, "lbPrintReport")->text(), QStringLiteral("Print APR Analysis Summary Report"));
    EXPECT_FALSE(Ticked(w, "chkSummary"));
    EXPECT_TRUE(Find<QCheckBox>(w, "chkColor")->isVisibleTo(&w));
    EXPECT_EQ(window->Area(), (CellRange{{1, 1}, {27, 4}}));
    EXPECT_FALSE(window->Job().color);

    const QString pdf = harness->dir.filePath(QStringLiteral("report.pdf"));
    harness->services.printToFile = pdf;
    Find<QPushButton>(w, "cmdOK")->click();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Effective APR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("11.041%")));
    // The report's header carries no loan summary.
    EXPECT_FALSE(text.contains(QStringLiteral("Amount of Loan")));

    // The report's print stores Summary unticked for the next schedule print.
    EXPECT_EQ(Stored(u"frmPrintSetup", u"SUMMARY"), QStringLiteral("False"));
    Calc200k();
    // The stored SUMMARY False is what the next schedule window starts from.
    EXPECT_FALSE(Ticked(*Open(PrintCommand()), "chkSummary"));
}

TEST_F(PrintSetupTest, EmptyStoredTitleFallsBackToTheDefault)
{
    harness->settings->SetRegValue(SettingsStore::Root, u"PRINT_TITLE", QString());
    harness->settings->SetRegValue(u"frmPrintSetup", u"DATE", QStringLiteral("True"));
    // No calculation has been made here, so the schedule has no rows.
    auto window = Open(PrintCommand());
    EXPECT_EQ(Find<QLineEdit>(*window, "Text1")->text(), QStringLiteral("Quillmark Financial Services Company"));
    EXPECT_EQ(Stored(SettingsStore::Root, u"PRINT_TITLE"), QStringLiteral("Quillmark Financial Services Company"));
    EXPECT_TRUE(Ticked(*window, "chkDate"));
    // No loan yet: All prints the header on an empty page.
    Find<QRadioButton>(*window, "optAll")->setChecked(true);
    // With no rows, All gives no area, yet OK still prints a page that carries the header.
    EXPECT_EQ(window->Area(), std::nullopt);
    const QString pdf = harness->dir.filePath(QStringLiteral("empty.pdf"));
    harness->services.printToFile = pdf;
    Find<QPushButton>(*window, "cmdOK")->click();
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Quillmark Financial Services Company")));
}

TEST_F(PrintSetupTest, NewLayoutChoicesStartAutomaticAndAreStored)
{
    // The orientation, fit and repeat choices start as Automatic with both boxes ticked when
    // nothing is stored.
    auto first = Open(PrintCommand());
    EXPECT_EQ(Find<QComboBox>(*first, "cboOrientation")->currentText(), QStringLiteral("Automatic"));
    EXPECT_TRUE(Ticked(*first, "chkFitWidth"));
    EXPECT_TRUE(Ticked(*first, "chkRepeatLabels"));
    Layout(*first, PaperOrientation::Landscape, false, false);
    // reject() also stores the layout choices, as text: the orientation's name and "True" or
    // "False".
    first->reject();
    EXPECT_EQ(Stored(u"frmPrintSetup", u"ORIENTATION"), QStringLiteral("Landscape"));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"FITWIDTH"), QStringLiteral("False"));
    EXPECT_EQ(Stored(u"frmPrintSetup", u"REPEATLABELS"), QStringLiteral("False"));

    auto again = Open(PrintCommand());
    EXPECT_EQ(Find<QComboBox>(*again, "cboOrientation")->currentText(), QStringLiteral("Landscape"));
    EXPECT_FALSE(Ticked(*again, "chkFitWidth"));
    EXPECT_FALSE(Ticked(*again, "chkRepeatLabels"));
    const SheetPrintJob job = again->Job();
    EXPECT_EQ(job.orientation, PaperOrientation::Landscape);
    EXPECT_FALSE(job.fitWidth);
    EXPECT_EQ(job.labelColumns, 0);
    Find<QCheckBox>(*again, "chkRepeatLabels")->setChecked(true);
    // Repeating labels gives one label column in the job and no repeat gives none, so Job reads
    // the box each time it is called.
    EXPECT_EQ(again->Job().labelColumns, 1);
}

// Automatic turns the paper for a sheet too wide for portrait, and only then.
TEST_F(PrintSetupTest, AutomaticOrientationFollowsTheWidth)
{
    struct Case {
        int columns;
        PaperOrientation chosen;
        QPageLayout::Orientation printed;
    };
    // 75 points a column: 8 are too wide for portrait Letter and fit landscape.
    const Case cases[] = {{3, PaperOrientation::Automatic, QPageLayout::Portrait},
                          {8, PaperOrientation::Automatic, QPageLayout::Landscape},
                          {6, PaperOrientation::Portrait, QPageLayout::Portrait},
                          {3, PaperOrientation::Landscape, QPageLayout::Landscape}};
    // Each case draws its sheet with columns 100 wide and one text cell per column, giving a sheet
    // wider or narrower than portrait Letter.
    for (const Case& c : cases) {
        Sheet sheet(20, c.columns);
        for (int col = 1; col <= c.columns; ++col) {
            sheet.SetColumnWidth(col, 100);
            sheet.SetText(1, col, QStringLiteral("x"));
        }
        SheetView view(sheet, harness->services, harness->window.get());
        SheetPrintJob job;
        job.area = {{1, 1}, {20, c.columns}};
        job.orientation = c.chosen;
        // The PDF goes into an in-memory buffer, so no file is written.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        SheetPrinter printer(view, job);
        // PageCount lays the job out against the writer and sets the writer's page orientation
        // along the way. That orientation is checked on the next line.
        EXPECT_EQ(printer.PageCount(writer), 1) << c.columns;
        EXPECT_EQ(writer.pageLayout().orientation(), c.printed) << c.columns << int(c.chosen);
    }
}

// The loan schedule with its cumulative columns is wider than a portrait
// page: every page across starts with the Date column, and every page says
// which of how many it is.
TEST_F(PrintSetupTest, ScheduleWithCumulativesHasItsDateOnEveryPage)
{
    Calc200k();
    // Ticking the cumulative box on the main window adds cumulative columns to the schedule,
    // making it wider than one portrait page.
    Find<QCheckBox>(*harness->window, "chkCumulative(0)")->setChecked(true);
    auto window = Open(PrintCommand());
    Find<QRadioButton>(*window, "optAll")->setChecked(true);
    Layout(*window, PaperOrientation::Portrait, false, true);
    const QStringList pages = PrintPages(*window, QStringLiteral("cumulative.pdf"));
    ASSERT_GE(pages.size(), 3);
    // The upper bound catches a layout that splits into very many pages, such as one row per page.
    EXPECT_LT(pages.size(), 30);
    for (int k = 0; k < pages.size(); ++k) {
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Date"))) << k + 1;
        EXPECT_GT(DatedLines(pages[k]), 0) << k + 1;
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Page %1 of %2").arg(k + 1).arg(pages.size()))) << k + 1;
    }
    // Pages across hold the cumulative and balance columns.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Balance")));

    // Without repeated labels the later pages across lose their dates.
    auto plain = Open(PrintCommand());
    Layout(*plain, PaperOrientation::Portrait, false, false);
    // The same rows and columns without repeated labels give the same page count, and the last
    // page across has no date column left.
    const QStringList bare = PrintPages(*plain, QStringLiteral("bare.pdf"));
    ASSERT_EQ(bare.size(), pages.size());
    EXPECT_EQ(DatedLines(bare.last()), 0);

    // Fit to width on automatic paper: one page across, so each page goes on
    // from the previous one's last row; rows 1 to two pages and one row take three.
    auto fitted = Open(PrintCommand());
    Layout(*fitted, PaperOrientation::Automatic, true, true);
    const QStringList all = PrintPages(*fitted, QStringLiteral("fitted.pdf"));
    ASSERT_GE(all.size(), 3);
    // With one page across, every full page holds the same number of rows. For example, 45 on page
    // one means 45 on page two.
    const int perPage = DatedLines(all[0]);
    EXPECT_EQ(DatedLines(all[1]), perPage);
    EXPECT_TRUE(all[0].contains(QStringLiteral("Balance")));
    auto rows = Open(PrintCommand());
    Find<QRadioButton>(*rows, "optSpecify")->setChecked(true);
    // To row 2 × perPage + 1 fills two pages and leaves one row for a third. With 45 per page,
    // rows 1 to 91 print as 45, 45 and 1.
    Find<QLineEdit>(*rows, "txtToRow")->setText(QString::number(2 * perPage + 1));
    const QStringList three = PrintPages(*rows, QStringLiteral("three.pdf"));
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(three[1].contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(three[2].contains(QStringLiteral("Page 3 of 3")));
    EXPECT_EQ(DatedLines(three[2]), 1);
}

// Six cases of the APR summary: one page across with fit to width; without
// it, every page across starts with the item labels.
TEST_F(PrintSetupTest, AprSummaryOfSixCases)
{
    tab->LoadAprAnalysis();
    // Five clicks of harness button 20 bring the summary to six cases. The request reports that as
    // last case column 7.
    for (int k = 0; k < 5; ++k)
        harness->buttons->Button(20)->click();
    const PrintRequest request = PopupPrint("PopupF1Book_R2", "mnuPopupF1Book_R2Print");
    ASSERT_EQ(request.lastCaseColumn, 7);

    auto fitted = Open(request);
    Layout(*fitted, PaperOrientation::Automatic, true, true);
    const QStringList one = PrintPages(*fitted, QStringLiteral("six.pdf"));
    // With fit to width on automatic paper, all six cases and the labels fit on one page.
    ASSERT_EQ(one.size(), 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_TRUE(one[0].contains(QStringLiteral("Case %1").arg(k))) << k;
    EXPECT_TRUE(one[0].contains(QStringLiteral("Effective APR")));
    EXPECT_TRUE(one[0].contains(QStringLiteral("Page 1 of 1")));

    auto across = Open(request);
    Layout(*across, PaperOrientation::Portrait, false, true);
    // Portrait without fit splits the cases across pages, and each page repeats the item label
    // column.
    const QStringList pages = PrintPages(*across, QStringLiteral("across.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (int k = 0; k < pages.size(); ++k) {
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Item"))) << k + 1;
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Effective APR"))) << k + 1;
        EXPECT_TRUE(pages[k].contains(QStringLiteral("Loan Amount"))) << k + 1;
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Case 6")));
}

// The APR schedule's row numbers are its periods: they print without Row Number too.
TEST_F(PrintSetupTest, AprScheduleKeepsItsPeriods)
{
    tab->LoadAprAnalysis();
    auto window = Open(PopupPrint("PopupF1Book_R", "mnuPopupF1Book_RPrint"));
    Find<QRadioButton>(*window, "optAll")->setChecked(true);
    // Row Number is unticked, yet the period column must still print.
    Find<QCheckBox>(*window, "chkRecNum")->setChecked(false);
    const QStringList pages = PrintPages(*window, QStringLiteral("apr.pdf"));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Period"))) << pages[0].left(600).toStdString();
    // A line that starts with 84 followed by more text shows the period numbers still print on the
    // last page.
    static const QRegularExpression last(QStringLiteral("^\\s*84\\s+\\S"), QRegularExpression::MultilineOption);
    EXPECT_TRUE(pages.last().contains(last)) << pages.last().toStdString();
}

}  // namespace
