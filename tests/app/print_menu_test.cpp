#include "main_window_fixture.h"

#include "printing/print_setup_window.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// What a poppler tool (pdftotext, pdfinfo) reads from a PDF file.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.errorString().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A text the view shows that few other sheets would: its longest cell text among the first rows.
QString TellingText(const QTableView& view)
{
    const QAbstractItemModel& model = *view.model();
    QString telling;
    for (int row = 0; row < std::min(model.rowCount(), 20); ++row)
        for (int col = 0; col < model.columnCount(); ++col) {
            const QString text = model.index(row, col).data().toString().trimmed();
            if (!view.isColumnHidden(col) && text.size() > telling.size() && text.size() < 30)
                telling = text;
        }
    return telling;
}

class PrintMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MainWindow& w = Start();
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Brings the page of strip to the front, with the pages it lies on.
    void ShowPage(QTabWidget* strip, int index)
    {
        QList<QPair<QTabWidget*, int>> chain{{strip, index}};
        for (QWidget* parent = strip->parentWidget(); parent; parent = parent->parentWidget())
            if (auto* outer = qobject_cast<QTabWidget*>(parent))
                for (int k = 0; k < outer->count(); ++k)
                    if (outer->widget(k)->isAncestorOf(strip))
                        chain.prepend({outer, k});
        for (auto [tabs, k] : chain)
            tabs->setCurrentIndex(k);
    }
    // Runs keys on the main window; the print setup window that opens is
    // answered with All (where it offers it) and OK into pdf.
    void PrintWithKeys(const QKeySequence& keys, const QString& pdf)
    {
        services.printToFile = pdf;
        QTimer::singleShot(0, window.get(), [] {
            auto* setup = qobject_cast<PrintSetupWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            if (auto* all = setup->findChild<QRadioButton*>(QStringLiteral("optAll")); all && all->isVisibleTo(setup))
                all->setChecked(true);
            setup->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        QTest::keySequence(window.get(), keys);
    }
};

// Ctrl+P on every page with a sheet or grid prints that sheet or grid
// through the print setup window: the PDF carries the page's name and the
// sheet's texts.
TEST_F(PrintMenuTest, CtrlPPrintsTheSheetOfEveryPage)
{
    const MainTabs& t = window->Tabs();
    // The loan schedule needs a loan.
    ShowPage(t.tabLoan, 0);
    window->findChild<QLineEdit*>(QStringLiteral("txtP"))->setText(QStringLiteral("200,000.00"));
    window->findChild<QLineEdit*>(QStringLiteral("txtI"))->setText(QStringLiteral("7.5"));
    window->findChild<QLineEdit*>(QStringLiteral("txtN"))->setText(QStringLiteral("30"));
    window->DispatchButton(8);

    struct Case {
        QTabWidget* strip;
        int page;
        const char* focus;  // a sheet given the focus first, or none
        const char* sheet;  // the sheet printed
        const char* title;  // the PDF's title
    };
    const Case cases[] = {
        {t.tabInvst, 0, nullptr, "F1Book(0)", "Investment - Entry Form"},
        {t.tabInvstOut, 1, "F1Book(2)", "F1Book(2)", "Investment - Entry Form - Advanced"},
        {t.tabInvst, 1, nullptr, "fa", "Investment - Summary Report"},
        {t.tabDpr2, 0, nullptr, "fd", "Depreciation - General"},
        {t.tabDpr2, 1, nullptr, "fd2(0)", "Depreciation - MACRS"},
        {t.tabDpr2, 2, nullptr, "ft", "Depreciation - Summary"},
        {t.tabLoan, 1, nullptr, "F1Book(4)", "Loan Schedule"},
        {t.tabLoan, 2, nullptr, "F1Book(5)", "Loan - Regular - Fixed Term"},
        {t.tabLoan, 3, nullptr, "F1Book(6)", "Loan - Regular - Fixed Loan"},
        {t.tabLoan, 4, nullptr, "F1Book(7)", "Loan - Regular - Fixed Rate"},
        {t.tabBalloon, 1, nullptr, "F1Book(9)", "Loan - Balloon - Payment Schedule"},
        {t.tabAPR, 1, nullptr, "F1Book(10)", "APR Payment Schedule"},
        {t.tabAPR, 2, nullptr, "F1Book(11)", "APR Summary"},
        {t.tabMain, MainTabs::Inflation, nullptr, "F1Book(8)", "Inflation"},
        {t.tabAnn, 2, nullptr, "vsFlexGrid1", "Annuity - Schedule"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The closed print window hands the activation back.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ShowPage(c.strip, c.page);
        if (c.focus)
            window->findChild<QTableView*>(QString::fromLatin1(c.focus))->setFocus();
        else
            window->Tabs().tabMain->tabBar()->setFocus();
        QTableView* sheet = window->findChild<QTableView*>(QString::fromLatin1(c.sheet));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(window->Printing().ActiveView(), sheet);

        const QString pdf = dir.filePath(QStringLiteral("page%1.pdf").arg(++n));
        PrintWithKeys(QKeySequence(Qt::CTRL | Qt::Key_P), pdf);
        ASSERT_TRUE(QFile::exists(pdf));
        const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+%1\\n")
                                                         .arg(QRegularExpression::escape(QString::fromLatin1(c.title))))))
            << info.toStdString();
        const QString telling = TellingText(*sheet);
        const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of")));
        if (!telling.isEmpty()) {
            EXPECT_TRUE(text.contains(telling)) << telling.toStdString() << "\n" << text.left(1500).toStdString();
        }
    }
    EXPECT_EQ(services.printDialogs.size(), n);
}

// Print Preview opens the same window with the preview in front; a page
// without a sheet says so.
TEST_F(PrintMenuTest, PreviewAndPagesWithoutASheet)
{
    const MainTabs& t = window->Tabs();
    ShowPage(t.tabMain, MainTabs::Inflation);
    services.previewToFile = dir.filePath(QStringLiteral("preview.pdf"));
    QTimer::singleShot(50, window.get(), [] {
        if (auto* setup = qobject_cast<PrintSetupWindow*>(QApplication::activeModalWidget()))
            setup->reject();
    });
    window->findChild<QAction*>(QStringLiteral("mnuFilePreview"))->trigger();
    EXPECT_EQ(services.previews, 1);
    const QString text = Poppler(QStringLiteral("pdftotext"), {services.previewToFile, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Inf %"))) << text.toStdString();
    EXPECT_TRUE(services.printDialogs.isEmpty());

    ShowPage(t.tabAnn, 0);
    window->Tabs().tabMain->tabBar()->setFocus();
    services.messages.clear();
    window->findChild<QAction*>(QStringLiteral("mnuFilePrint"))->trigger();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("This page has no sheet to print."));
}

}  // namespace
