/*
 * Drives the depreciation Summary worksheet through the item dialog the way a user would, then
 * checks the grid texts, the messages shown and the stored dialog entries. Each test starts from
 * the fixture's fresh tab: a header row and a blank total row over fifteen year columns, 2001 to
 * 2015. Questions are answered ahead of time by queueing answers in the desktop-services stub, so
 * each queued answer must match a question the step really asks, in the order asked. Worksheet
 * rows are laid out as number, title, basis, then one column per year, and the last row holds the
 * totals.
 */
#include "depreciation/depr_summary_page.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "depr_summary_fixture.h"
#include "support/grid_dump.h"

#include <QRadioButton>
#include <QUndoStack>

namespace {

using DeprSummaryPageTest = DeprSummaryFixture;

// The General defaults as their grid shows them: ten years of double-declining balance.
const QStringList kGeneralYears{QStringLiteral("6,000.00"), QStringLiteral("4,800.00"), QStringLiteral("3,840.00"),
                                QStringLiteral("3,072.00"), QStringLiteral("2,457.60"), QStringLiteral("1,966.08"),
                                QStringLiteral("364.32"),   QStringLiteral("0.00"),     QStringLiteral("0.00"),
                                QStringLiteral("0.00")};

// Builds `count` empty strings, used to pad an expected row out to the worksheet's last year
// column when a schedule ends early.
QStringList Empty(int count)
{
    return QStringList(count, QString());
}

TEST_F(DeprSummaryPageTest, StartsEmptyOnTheStoredAxis)
{
    // Two rows on a fresh worksheet: the header and a total row with nothing in it yet.
    EXPECT_EQ(Sheet().Rows(), 2);
    // Three fixed columns plus fifteen years: 2001 in column 3 through 2015 in column 17.
    EXPECT_EQ(Sheet().Cols(), 18);
    EXPECT_EQ(RowTexts(Sheet(), 0, 1).mid(0, 3),
              QStringList({QStringLiteral("Property Title"), QStringLiteral("Basis"), QStringLiteral("2001")}));
    EXPECT_EQ(Sheet().Text(0, 17), QStringLiteral("2015"));
    EXPECT_EQ(RowTexts(Sheet(), 1).join(QString()), QString());
}

TEST_F(DeprSummaryPageTest, FirstItemFromTheGeneralDefaults)
{
    // With no assets yet, the dialog shows its own defaults: start and base year 2001 and fifteen
    // Maximum Years.
    DeprAddDialog* dialog = OpenDialog("cmdDpr(4)");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Depreciation Item Information"));
    EXPECT_EQ(Text("txtTitle"), QString());
    EXPECT_EQ(Text("txtStart"), QStringLiteral("2001"));
    EXPECT_EQ(Text("txtBase"), QStringLiteral("2001"));
    EXPECT_EQ(Text("txtLife"), QStringLiteral("15"));

    Type("txtTitle", QStringLiteral("Delivery van"));
    ClickOk();
    EXPECT_EQ(Dialog(), nullptr);
    // OK switches the tab control to index 2, where the Summary worksheet shows.
    EXPECT_EQ(tabs.tabDpr2->currentIndex(), 2);
    EXPECT_TRUE(services.messages.isEmpty());

    ASSERT_EQ(Sheet().Rows(), 3);
    ASSERT_EQ(Sheet().Cols(), 18);
    // Basis 22,500.00 is the sum of the ten amounts: 6,000 + 4,800 + 3,840 + 3,072 + 2,457.60 +
    // 1,966.08 + 364.32. The ten amounts fill 2001 to 2010, and five empty cells reach 2015.
    EXPECT_EQ(RowTexts(Sheet(), 1), QStringList({QStringLiteral("1"), QStringLiteral("Delivery van"),
                                                 QStringLiteral("22,500.00")})
                                        + kGeneralYears + Empty(5));
    // With one asset, the total row repeats its row and leaves the number column blank.
    EXPECT_EQ(RowTexts(Sheet(), 2),
              QStringList({QString(), QStringLiteral("Total"), QStringLiteral("22,500.00")}) + kGeneralYears + Empty(5));
    EXPECT_EQ(Sheet().Cell(2, 3).foreground, kDeprTotalColor);

    // Closing stores the entries and the position.
    for (const char* name : {"BASE", "START", "LIFE", "TOP", "LEFT"})
        EXPECT_FALSE(settings->GetRegValue(u"frmAddDepr", QString::fromLatin1(name)).isEmpty()) << name;
    // LIFE holds the Maximum Years that was shown, not the asset's ten-year life.
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"LIFE"), QStringLiteral("15"));
}

TEST_F(DeprSummaryPageTest, MacrsItemGoesInAsValues)
{
    // The MACRS option is not selected before the MACRS page's button is clicked.
    ASSERT_TRUE(Find<QRadioButton>("optDpr(0)")->isChecked());
    AddItem("cmdDpr(1)", QStringLiteral("Computers"), {}, QStringLiteral("2002"));
    // Adding from the MACRS page selects its option.
    EXPECT_TRUE(Find<QRadioButton>("optDpr(1)")->isChecked());
    // "5-Year Property", half-year: 20 %, 32 %, 19.2 %, 11.52 %, 11.52 %, 5.76 % of 30,000.
    EXPECT_EQ(RowTexts(Sheet(), 1),
              QStringList({QStringLiteral("1"), QStringLiteral("Computers"), QStringLiteral("30,000.00"), QString(),
                           QStringLiteral("6,000.00"), QStringLiteral("9,600.00"), QStringLiteral("5,760.00"),
                           QStringLiteral("3,456.00"), QStringLiteral("3,456.00"), QStringLiteral("1,728.00")})
                  + Empty(8));

    // A second asset: numbered 2, and the totals add both. These are the
    // figures of the user guide's worked example.
    AddItem("cmdDpr(4)", QStringLiteral("Delivery van"), {}, QStringLiteral("2001"));
    // Header, two assets and the total row.
    ASSERT_EQ(Sheet().Rows(), 4);
    EXPECT_EQ(Sheet().Text(2, 0), QStringLiteral("2"));
    // Each total adds the van's year to the computers' year one column later, for example 2002:
    // 4,800 + 6,000 = 10,800 and 2003: 3,840 + 9,600 = 13,440. The basis is 22,500 + 30,000.
    EXPECT_EQ(RowTexts(Sheet(), 3, 1),
              QStringList({QStringLiteral("Total"), QStringLiteral("52,500.00"), QStringLiteral("6,000.00"),
                           QStringLiteral("10,800.00"), QStringLiteral("13,440.00"), QStringLiteral("8,832.00"),
                           QStringLiteral("5,913.60"), QStringLiteral("5,422.08"), QStringLiteral("2,092.32"),
                           QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")})
                  + Empty(5));
}

TEST_F(DeprSummaryPageTest, BasisAndAmountsComeFromTheSameFields)
{
    // A new cost typed without Calc: the row still matches the fields.
    Type("txtCost", QStringLiteral("20,000"));
    // No base, start or life is typed, so the dialog's shown entries are kept.
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    // 12,500.00 is 7,500 below the typed 20,000, the same gap that puts 22,500.00 below the
    // default 30,000.
    EXPECT_EQ(Sheet().Text(1, 2), QStringLiteral("12,500.00"));
    EXPECT_EQ(Sheet().Text(1, 3), QStringLiteral("4,000.00"));  // 20,000 x 2 / 10
}

TEST_F(DeprSummaryPageTest, MonthAndDaySchedulesAddUpIntoYears)
{
    // Straight line over ten years: 187.50 a month, or 6.1644 a day (6.16 as
    // shown); the year adds the unrounded days, so it is 2,250.00 either way.
    struct Case {
        const char* type;
        const char* years;
        QString perYear;
        int filled;
    };
    // With life 15, all ten amounts fit the axis. With life 4, the axis ends at 2004, so six years
    // fall off and a question is asked.
    const Case cases[] = {
        {"Month", "15", QStringLiteral("2,250.00"), 10},
        {"Day", "15", QStringLiteral("2,250.00"), 10},
        {"Month", "4", QStringLiteral("2,250.00"), 4},  // Maximum Years limits the schedule
    };
    Choose("cboMethod", QStringLiteral("Straight-Line"));
    for (const Case& c : cases) {
        Choose("cboType", QString::fromLatin1(c.type));
        // A modified worksheet gets the Save/Discard/Cancel question on Clear, while an unmodified
        // one gets a plain Yes/No question. The queued answer must fit whichever comes.
        services.answers.enqueue(Summary().Modified() ? DesktopServices::Answer::Discard : DesktopServices::Answer::Yes);
        Trigger("mnuFtClear");
        ASSERT_EQ(Summary().ItemCount(), 0) << c.type;
        // Queued only when amounts fall off the axis; a stray answer would be taken by the next
        // question asked.
        if (c.filled < 10)
            services.answers.enqueue(DesktopServices::Answer::Yes);  // the years past the axis may go
        AddItem("cmdDpr(4)", QStringLiteral("Fence"), {}, {}, QString::fromLatin1(c.years));
        const int years = QString::fromLatin1(c.years).toInt();
        // The column count follows the Maximum Years typed, 15 + 3 = 18 or 4 + 3 = 7, because the
        // first asset lays out the axis.
        ASSERT_EQ(Sheet().Cols(), years + 3) << c.type;
        // 187.50 × 12 = 2,250.00, and the daily rate summed over the year gives the same figure.
        EXPECT_EQ(RowTexts(Sheet(), 1, 3), QStringList(c.filled, c.perYear) + Empty(years - c.filled)) << c.type;
    }
}

TEST_F(DeprSummaryPageTest, DialogEntriesAndTheTimeAxis)
{
    // A stored LIFE is what the dialog shows when it opens on a worksheet with no assets.
    settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("10"));
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("10"));
    // Opening the dialog leaves the worksheet's axis alone.
    EXPECT_EQ(Sheet().Cols(), 18) << "the worksheet changes on OK only";

    // Maximum Years stays from 1 to 50.
    auto* up = Dialog()->findChild<QToolButton*>(QStringLiteral("UpDown1Up"));
    auto* down = Dialog()->findChild<QToolButton*>(QStringLiteral("UpDown1Down"));
    ASSERT_TRUE(up && down);
    // One click on the up arrow raises 10 to 11; the arrows stop at 50 and at 1.
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("11"));
    Type("txtLife", QStringLiteral("50"));
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("50"));
    Type("txtLife", QStringLiteral("1"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("1"));
    EXPECT_EQ(Sheet().Cols(), 18);

    // An emptied base year turns into "0"; a base year above the starting
    // year takes the starting year with it.
    Type("txtBase", QString());
    // Clearing the base-year field gives "0", and the starting year 2001 stays since it is not
    // below 0.
    EXPECT_EQ(Text("txtBase"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtStart"), QStringLiteral("2001"));
    Type("txtBase", QStringLiteral("2005"));
    // 2005 is above the start of 2001, so the start moves up to 2005.
    EXPECT_EQ(Text("txtStart"), QStringLiteral("2005"));

    // Cancel adds nothing but keeps the entries for next time.
    Type("txtLife", QStringLiteral("12"));
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Sheet().Rows(), 2);
    // Cancel stores BASE, START and LIFE just as OK does.
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"BASE"), QStringLiteral("2005"));
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"START"), QStringLiteral("2005"));
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"LIFE"), QStringLiteral("12"));
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    // On an empty worksheet the stored base year of 2005 is shown, while the axis still begins at
    // 2001.
    EXPECT_EQ(Text("txtBase"), QStringLiteral("2005"));
    EXPECT_EQ(Sheet().Text(0, 3), QStringLiteral("2001"));
    EXPECT_EQ(Sheet().Cols(), 18);

    // OK lays out the axis the dialog shows.
    Type("txtTitle", QStringLiteral("Van"));
    ClickOk();
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(Sheet().Text(0, 3), QStringLiteral("2005"));
    // 12 Maximum Years give 12 + 3 = 15 columns, and the axis now starts at 2005.
    EXPECT_EQ(Sheet().Cols(), 15);
    // The van starts in 2005, the first column, so its ten amounts fill 2005 to 2014 and two
    // columns stay empty.
    EXPECT_EQ(RowTexts(Sheet(), 1, 3), kGeneralYears + Empty(2));
}

TEST_F(DeprSummaryPageTest, CancelLeavesTheWorksheetAsItWas)
{
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    // Clipboard text of the whole grid; it serves as a snapshot to compare against after each
    // Cancel.
    const QString before = Sheet().ClipText(Sheet().All());
    // Clicks one of the dialog's spinner arrows `times` times. The ASSERT can only leave the
    // lambda, so a missing arrow fails the test without clicking.
    auto click = [this](const char* button, int times) {
        auto* arrow = Dialog()->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(arrow, nullptr);
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(arrow, Qt::LeftButton);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        QString life;  // what the dialog shows then
    };
    // Life values: 15 lowered by ten clicks gives 5, and 15 raised by three gives 18. Typed years
    // and a new base year leave the worksheet alone until OK.
    const Case cases[] = {
        {"Maximum Years lowered with the spinner", [&] { click("UpDown1Down", 10); }, QStringLiteral("5")},
        {"Maximum Years raised with the spinner", [&] { click("UpDown1Up", 3); }, QStringLiteral("18")},
        {"Maximum Years typed", [this] { Type("txtLife", QStringLiteral("2")); }, QStringLiteral("2")},
        {"a new base year", [this] { Type("txtBase", QStringLiteral("2005")); }, QStringLiteral("15")},
        // A smaller stored value does not reach a worksheet that has assets.
        {"a smaller Maximum Years stored", [this] { settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("4")); },
         QStringLiteral("15")},
    };
    for (const Case& c : cases) {
        ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr) << c.what;
        c.change();
        EXPECT_EQ(Text("txtLife"), c.life) << c.what;
        EXPECT_EQ(Sheet().ClipText(Sheet().All()), before) << c.what << ": before Cancel";
        QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Dialog(), nullptr) << c.what;
        EXPECT_EQ(Sheet().ClipText(Sheet().All()), before) << c.what << ": after Cancel";
        // After every case the axis is still fifteen years wide.
        EXPECT_EQ(Sheet().Cols(), 18) << c.what;
    }
}

TEST_F(DeprSummaryPageTest, AmountsOffTheAxisAreNamedBeforeTheyGo)
{
    // The fixed tail of the off-axis question. Each expected message ends with it.
    const QString question = QStringLiteral("\n\nAdd the item anyway? Choose No to change the Base Year or Maximum Years.");
    struct Case {
        const char* what;
        bool withVan;  // Van from 2001 on the axis 2001, 15 years
        const char* button;
        QString base, start, years;
        QString message;
        QStringList row;  // the new row's years once added, from column 3
    };
    // Amounts in the messages are sums of the years lost. Truck from 2012 loses 2016 and 2017
    // (3,456 + 1,728 = 5,184). Van loses 2001 and 2002 to the base year 2003 (6,000 + 4,800). With
    // 5 years, each asset loses 2006 to 2010 (1,966.08 + 364.32 + three zeros = 2,330.40).
    const Case cases[] = {
        // "5-Year Property" of 30,000: 6,000, 9,600, 5,760, 3,456, 3,456, 1,728.
        {"years past the last column", false, "cmdDpr(1)", QStringLiteral("2001"), QStringLiteral("2012"),
         QStringLiteral("15"),
         QStringLiteral("These depreciation amounts fall outside the worksheet's years 2001 to 2015 and would be left "
                        "out:\n\nNew item \"Truck\": 2016 to 2017, 5,184.00")
             + question,
         Empty(11) + QStringList({QStringLiteral("6,000.00"), QStringLiteral("9,600.00"), QStringLiteral("5,760.00"),
                                  QStringLiteral("3,456.00")})},
        {"a later base year", true, "cmdDpr(4)", QStringLiteral("2003"), QStringLiteral("2003"), QStringLiteral("15"),
         QStringLiteral("These depreciation amounts fall outside the worksheet's years 2003 to 2017 and would be left "
                        "out:\n\nItem 1 \"Van\": 2001 to 2002, 10,800.00")
             + question,
         kGeneralYears + Empty(5)},
        {"fewer years", true, "cmdDpr(4)", QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("5"),
         QStringLiteral("These depreciation amounts fall outside the worksheet's years 2001 to 2005 and would be left "
                        "out:\n\nItem 1 \"Van\": 2006 to 2007, 2,330.40\nNew item \"Truck\": 2006 to 2007, 2,330.40")
             + question,
         kGeneralYears.mid(0, 5)},
    };
    for (const Case& c : cases) {
        // Clear runs only when there are assets; otherwise no question would take the queued
        // Discard, and it would answer the next question asked.
        if (Summary().ItemCount() > 0) {
            services.answers.enqueue(DesktopServices::Answer::Discard);
            Trigger("mnuFtClear");
        }
        if (c.withVan)
            AddItem("cmdDpr(4)", QStringLiteral("Van"), QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("15"));
        const QString before = Sheet().ClipText(Sheet().All());
        const int cols = Sheet().Cols();
        services.messages.clear();
        ASSERT_NE(OpenDialog(c.button), nullptr) << c.what;
        Type("txtTitle", QStringLiteral("Truck"));
        Type("txtBase", c.base);
        Type("txtStart", c.start);
        Type("txtLife", c.years);

        // No: the dialog stays open and the worksheet as it was.
        services.answers.enqueue(DesktopServices::Answer::No);
        ClickOk();
        // Exactly one question is shown, listing every asset that loses amounts, the new one
        // included.
        ASSERT_EQ(services.messages.size(), 1) << c.what;
        EXPECT_EQ(services.messages[0].text, c.message) << c.what;
        EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Question);
        EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNo);
        ASSERT_NE(Dialog(), nullptr) << c.what;
        EXPECT_EQ(Sheet().ClipText(Sheet().All()), before) << c.what;
        EXPECT_EQ(Sheet().Cols(), cols) << c.what;

        // Yes: added on the new axis, without what falls off it.
        services.answers.enqueue(DesktopServices::Answer::Yes);
        ClickOk();
        EXPECT_EQ(Dialog(), nullptr) << c.what;
        // The newest asset sits in the last item row. Row 0 is the header, so its row equals the
        // item count.
        const int row = Summary().ItemCount();
        EXPECT_EQ(Sheet().Text(row, 1), QStringLiteral("Truck")) << c.what;
        // Truck from 2012 takes columns 11 to 14 (2012 to 2015). With a later base year, Truck
        // fills from the first column. With five years, only the first five amounts stay.
        EXPECT_EQ(RowTexts(Sheet(), row, 3), c.row) << c.what;
    }

    // Zeros left out ask nothing: 2008 to 2010 of the General defaults are 0.00.
    services.answers.enqueue(DesktopServices::Answer::Discard);
    Trigger("mnuFtClear");
    services.messages.clear();
    // Seven years keep 2001 to 2007. The years dropped, 2008 to 2010, hold only 0.00, so no
    // question is asked.
    AddItem("cmdDpr(4)", QStringLiteral("Van"), QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("7"));
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(RowTexts(Sheet(), 1, 3), kGeneralYears.mid(0, 7));
}

TEST_F(DeprSummaryPageTest, ALongListOfAmountsOffTheAxisIsCutShort)
{
    // A 100-character title; the message shows only its first 60 characters.
    const QString longTitle(100, u'T');
    AddItem("cmdDpr(4)", longTitle);
    for (int i = 2; i <= 12; ++i)
        AddItem("cmdDpr(4)", QStringLiteral("Asset %1").arg(i));
    ASSERT_EQ(Summary().ItemCount(), 12);
    services.messages.clear();
    // Five Maximum Years make each of the thirteen assets lose 2,330.40. No answer is queued, and
    // the item count check below expects the item to stay out.
    AddItem("cmdDpr(4)", QStringLiteral("Truck"), QStringLiteral("2001"), QStringLiteral("2001"), QStringLiteral("5"));
    ASSERT_EQ(services.messages.size(), 1);
    const QString text = services.messages[0].text;
    // Each asset loses 1,966.08 and 364.32 in 2006 and 2007 (and zeros after).
    EXPECT_TRUE(text.contains(QStringLiteral("\nItem 1 \"") + longTitle.left(60) + QStringLiteral("\": 2006 to 2007, 2,330.40\n")))
        << text.toStdString();
    // Nine items are listed by name, and the other four (items 10 to 12 and the new Truck) are
    // summed: 4 × 2,330.40 = 9,321.60.
    EXPECT_TRUE(text.contains(QStringLiteral("\nItem 9 \"Asset 9\": 2006 to 2007, 2,330.40\nand 4 more items: 9,321.60\n\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Item 10")));
    EXPECT_EQ(Summary().ItemCount(), 12);  // not answered Yes: nothing added
}

TEST_F(DeprSummaryPageTest, UnsavedWorksheetIsNotDroppedUnasked)
{
    const QString question =
        QStringLiteral("Do you want to save the changes to the depreciation worksheet on the Summary page?");
    using Answer = DesktopServices::Answer;
    struct Case {
        const char* what;
        // Runs Clear or the end-of-session check and reports whether the worksheet may be dropped.
        std::function<bool()> discard;  // true when the worksheet may go
        Answer answer;
        bool goesOn;
    };
    auto clear = [this] {
        Trigger("mnuFtClear");
        return Summary().ItemCount() == 0;
    };
    auto end = [this] { return MayEnd(); };
    // The order matters. A Cancel case keeps the worksheet modified for the next case. Discard on
    // Clear empties it, and Save clears the modified flag, so the next case adds Van again.
    const Case cases[] = {
        {"Clear, Cancel", clear, Answer::Cancel, false}, {"Clear, Discard", clear, Answer::Discard, true},
        {"end, Cancel", end, Answer::Cancel, false},     {"end, Save", end, Answer::Save, true},
        {"Clear, Save", clear, Answer::Save, true},      {"end, Discard", end, Answer::Discard, true},
    };
    int saves = 0;
    for (const Case& c : cases) {
        if (!Summary().Modified())
            AddItem("cmdDpr(4)", QStringLiteral("Van"));
        ASSERT_TRUE(Summary().Modified()) << c.what;
        const QString before = Sheet().ClipText(Sheet().All());
        // Each case gets its own file name, so a file can only load if that case's Save wrote it.
        const QString path = DeprFolder() + QStringLiteral("/saved %1.twg").arg(++saves);
        services.messages.clear();
        services.answers.enqueue(c.answer);
        if (c.answer == Answer::Save)
            services.saveFileNames.enqueue(path);
        EXPECT_EQ(c.discard(), c.goesOn) << c.what;
        ASSERT_EQ(services.messages.size(), 1) << c.what;
        EXPECT_EQ(services.messages[0].text, question);
        EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::SaveDiscardCancel);
        if (c.answer == Answer::Cancel) {
            EXPECT_EQ(Sheet().ClipText(Sheet().All()), before) << c.what;
            EXPECT_TRUE(Summary().Modified()) << c.what;
        }
        GridModel saved;
        // The file loads only for a Save answer; Cancel and Discard write nothing.
        EXPECT_EQ(bool(LoadGridFile(path, saved)), c.answer == Answer::Save) << c.what;
        if (c.answer == Answer::Save) {
            // The file holds the worksheet as it was before Clear emptied it.
            EXPECT_EQ(saved.ClipText(saved.All()), before) << c.what;
            EXPECT_EQ(services.fileDialogs.back().title, QStringLiteral("Save As"));
            EXPECT_FALSE(Summary().Modified()) << c.what;
        }
    }

    // Saved: the end asks nothing; every later change marks it again.
    services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/saved.twg"));
    // The file does not exist yet, so Save asks nothing to replace it.
    ASSERT_TRUE(Summary().Save());
    services.messages.clear();
    // An unmodified worksheet may end without a question.
    EXPECT_TRUE(MayEnd());
    EXPECT_TRUE(services.messages.isEmpty());
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"an item added", [this] { AddItem("cmdDpr(4)", QStringLiteral("Desk")); }},
        {"a title edited",
         [this] {
             GridView* ft = Summary().Grid();
             ASSERT_TRUE(ft->model()->setData(ft->IndexOf(1, 1), QStringLiteral("Oak desk"), Qt::EditRole));
         }},
    };
    for (const Change& change : changes) {
        // The same path each time, so every Save after the first asks whether to replace the file,
        // and the queued Yes answers that.
        services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/saved.twg"));
        services.answers.enqueue(Answer::Yes);  // replace the file
        ASSERT_TRUE(Summary().Save()) << change.what;
        change.make();
        // Both an added item and a title typed into the grid mark the worksheet modified again
        // after a Save.
        EXPECT_TRUE(Summary().Modified()) << change.what;
    }
}

TEST_F(DeprSummaryPageTest, BadEntriesKeepTheDialogOpen)
{
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    const QString before = Sheet().ClipText(Sheet().All());
    struct Case {
        const char* field;
        const char* text;
        QString message;
    };
    const QString startRule = QStringLiteral("Depreciation starting Year must be a whole year from 0 to 9999.");
    // Each bad entry gives its own warning. 2100 with the default ten-year life runs 2100 to 2109,
    // and all of it falls outside the 2001 to 2015 axis.
    const Case cases[] = {
        {"txtBase", "abc", QStringLiteral("Base Year must be a whole year from 0 to 9999.")},
        {"txtBase", "-2001", QStringLiteral("Base Year must be a whole year from 0 to 9999.")},
        {"txtStart", "", startRule},
        {"txtStart", "-5", startRule},
        {"txtStart", "2001.5", startRule},
        {"txtLife", "0", QStringLiteral("Maximum Years must be a whole number from 1 to 50.")},
        {"txtLife", "51", QStringLiteral("Maximum Years must be a whole number from 1 to 50.")},
        {"txtStart", "2100",
         QStringLiteral("None of the depreciation years 2100 to 2109 falls within the worksheet's years 2001 to 2015. "
                        "Change the starting year, Base Year or Maximum Years.")},
    };
    for (const Case& c : cases) {
        // START and LIFE are reset before each open because closing the dialog can store the
        // entries. A bad value from one case would otherwise show up in the next.
        settings->SetRegValue(u"frmAddDepr", u"START", QStringLiteral("2001"));
        settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("15"));
        ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
        services.messages.clear();
        Type(c.field, QString::fromLatin1(c.text));
        ClickOk();
        ASSERT_EQ(services.messages.size(), 1) << c.field << " " << c.text;
        EXPECT_EQ(services.messages.front().text, c.message);
        EXPECT_EQ(services.messages.front().icon, DesktopServices::Icon::Warning);
        ASSERT_NE(Dialog(), nullptr) << c.field << " " << c.text;
        EXPECT_EQ(Sheet().ClipText(Sheet().All()), before) << c.field << " " << c.text;
        // Closing through reject instead of Cancel, so the dialog is gone before the next case
        // opens it.
        Dialog()->reject();
        QApplication::processEvents();
    }
}

TEST_F(DeprSummaryPageTest, NothingToAddOrNoRoomLeft)
{
    // A negative cost leaves nothing to add: the page says why and no dialog opens.
    struct Case {
        const char* page;
        const char* cost;
        const char* button;
        QString message;
    };
    // The two pages give different messages for a negative cost, and no dialog opens from either.
    const Case cases[] = {
        {"txtCost", "-100", "cmdDpr(4)", QStringLiteral("Cost of asset and salvage value cannot be negative.")},
        {"txtCost2", "-100", "cmdDpr(1)", QStringLiteral("Cost of asset cannot be negative.")},
    };
    for (const Case& c : cases) {
        Type(c.page, QString::fromLatin1(c.cost));
        services.messages.clear();
        // The button's page must be current before clicking it, as OpenDialog does.
        tabs.tabDpr2->setCurrentIndex(QByteArray(c.button) == "cmdDpr(4)" ? 0 : 1);
        Click(c.button);
        EXPECT_EQ(Dialog(), nullptr) << c.button;
        ASSERT_EQ(services.messages.size(), 1) << c.button;
        EXPECT_EQ(services.messages[0].text, c.message);
        EXPECT_EQ(Sheet().Rows(), 2);
        // Puts the cost back so later steps see a valid page.
        Type(c.page, QStringLiteral("30,000"));
    }

    // The rows are the header, kDeprMaxItems items and the total, so the worksheet is already full
    // before OK.
    Summary().Grid()->Grid().SetRows(kDeprMaxItems + 2);
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    services.messages.clear();
    ClickOk();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.startsWith(QStringLiteral("The worksheet is full: it holds at most 999 items.")));
    // OK on a full worksheet refuses the new item, and the count stays at the maximum.
    EXPECT_EQ(Summary().ItemCount(), kDeprMaxItems);
}

TEST_F(DeprSummaryPageTest, StartBeforeTheBaseYearLeavesTheFirstYearOut)
{
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    Type("txtTitle", QStringLiteral("Van"));
    Type("txtBase", QStringLiteral("2001"));
    // Typed after the base year, so the start is not raised to the base. Its first year, 2000,
    // lies before the axis.
    Type("txtStart", QStringLiteral("2000"));  // typed after the base year, so it stays
    services.answers.enqueue(DesktopServices::Answer::Yes);  // 2000 may be left out
    ClickOk();
    ASSERT_EQ(services.messages.size(), 1);
    // The message names the lone lost year without a range: 6,000.00 for 2000.
    EXPECT_TRUE(services.messages[0].text.contains(QStringLiteral("New item \"Van\": 2000, 6,000.00")));
    // The row starts with 4,800.00 in 2001: nine amounts and six empty columns.
    EXPECT_EQ(RowTexts(Sheet(), 1),
              QStringList({QStringLiteral("1"), QStringLiteral("Van"), QStringLiteral("22,500.00")})
                  + kGeneralYears.mid(1) + Empty(6));
}

TEST_F(DeprSummaryPageTest, NewBaseYearKeepsAmountsUnderTheirYears)
{
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    // Opening the dialog shows the worksheet's own base year, whatever was stored.
    settings->SetRegValue(u"frmAddDepr", u"BASE", QStringLiteral("1990"));
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    // With assets present, the dialog's base year comes from the worksheet, not from the stored
    // 1990.
    EXPECT_EQ(Text("txtBase"), QStringLiteral("2001"));
    Dialog()->reject();
    QApplication::processEvents();

    services.answers.enqueue(DesktopServices::Answer::Yes);  // 2001 and 2002 of Van may go
    AddItem("cmdDpr(4)", QStringLiteral("Truck"), QStringLiteral("2003"), QStringLiteral("2003"));
    EXPECT_EQ(Sheet().Text(0, 3), QStringLiteral("2003"));
    // The van's amounts keep their years: the axis now starts in 2003, so its row begins with
    // 3,840.00 (2003) and drops 2001 and 2002.
    EXPECT_EQ(RowTexts(Sheet(), 1, 3), kGeneralYears.mid(2) + Empty(7));
    EXPECT_EQ(RowTexts(Sheet(), 2, 3), kGeneralYears + Empty(5));
    // The 2003 total adds the van's 2003 amount and the truck's first year.
    EXPECT_EQ(Sheet().Text(3, 3), QStringLiteral("9,840.00"));  // 3,840.00 + 6,000.00
}

TEST_F(DeprSummaryPageTest, ClearAsksFirst)
{
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/Van.twg"));
    // Saved, so Clear asks its plain Yes/No/Cancel question instead of the save question.
    ASSERT_TRUE(Summary().Save());
    // No for the first Clear, Yes for the second.
    services.answers << DesktopServices::Answer::No << DesktopServices::Answer::Yes;
    Trigger("mnuFtClear");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Delete all depreciation data in this worksheet?"));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Question);
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);
    // After No, the van and the total rows remain.
    EXPECT_EQ(Sheet().Rows(), 3);
    Trigger("mnuFtClear");
    EXPECT_EQ(Sheet().Rows(), 2);
    // Clear also brings the axis back to fifteen columns.
    EXPECT_EQ(Sheet().Cols(), 18);
    EXPECT_EQ(RowTexts(Sheet(), 1).join(QString()), QString());
}

TEST_F(DeprSummaryPageTest, CopyAllTakesTheWholeWorksheet)
{
    // With two Maximum Years the axis covers only 2001 and 2002, so 2003 onward asks and is
    // answered Yes.
    settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("2"));
    services.answers.enqueue(DesktopServices::Answer::Yes);  // 2003 onward may go
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    Trigger("mnuFtCopyAll");
    // Tabs between cells and a carriage return between rows, with no return after the last row;
    // the header's number cell is empty.
    EXPECT_EQ(services.clipboard, QStringLiteral("\tProperty Title\tBasis\t2001\t2002\r"
                                                 "1\tVan\t22,500.00\t6,000.00\t4,800.00\r"
                                                 "\tTotal\t22,500.00\t6,000.00\t4,800.00"));
}

}  // namespace

namespace {

// Adds, the axis, typed titles and Clear are steps of the worksheet's
// history: undo brings back the worksheet and its base year, redo the
// change; an undo back to the worksheet as saved leaves nothing to save.
TEST_F(DeprSummaryPageTest, AssetsTheAxisAndTitlesAreTakenBackAndDoneAgain)
{
    struct Change {
        const char* step;
        std::function<void()> make;
    };
    // Each change starts from a freshly saved worksheet holding Van, so that an undo returns to
    // the saved state.
    const std::vector<Change> changes{
        {"Add Asset", [this] { AddItem("cmdDpr(4)", QStringLiteral("Truck")); }},
        // A later base year moves every amount along the new axis.
        {"Add Asset", [this] { AddItem("cmdDpr(4)", QStringLiteral("Truck"), QStringLiteral("1998"),
                                       QStringLiteral("1999"), QStringLiteral("20")); }},
        {"Typing", [this] {
             GridView* ft = Summary().Grid();
             ASSERT_TRUE(ft->model()->setData(ft->IndexOf(1, 1), QStringLiteral("Oak desk"), Qt::EditRole));
         }},
        {"Clear", [this] {
             // The worksheet was just saved, so Clear asks a Yes/No question, which this answer
             // takes.
             services.answers.enqueue(DesktopServices::Answer::Yes);  // saved: a plain question
             Trigger("mnuFtClear");
         }},
    };
    int round = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.step);
        // Resets the page so each round starts with no assets and the default axis.
        Summary().LoadDefaults();
        AddItem("cmdDpr(4)", QStringLiteral("Van"));
        // A new file each round, so Save never asks to replace one.
        services.saveFileNames.enqueue(DeprFolder() + QStringLiteral("/undo %1.twg").arg(++round));
        ASSERT_TRUE(Summary().Save());
        // GridDump also covers what the clipboard text leaves out, so undo and redo are compared
        // in full.
        const std::string before = GridDump(Sheet());
        const int baseBefore = Summary().BaseYear();

        change.make();
        const std::string after = GridDump(Sheet());
        const int baseAfter = Summary().BaseYear();
        ASSERT_NE(after, before);
        // The top undo step bears the change's name.
        EXPECT_EQ(Summary().History().Stack()->undoText(), QString::fromLatin1(change.step));

        Summary().History().Stack()->undo();
        EXPECT_EQ(GridDump(Sheet()), before);
        EXPECT_EQ(Summary().BaseYear(), baseBefore);
        // Undo back to the saved state clears the modified flag.
        EXPECT_FALSE(Summary().Modified());

        Summary().History().Stack()->redo();
        EXPECT_EQ(GridDump(Sheet()), after);
        EXPECT_EQ(Summary().BaseYear(), baseAfter);
        // A cleared worksheet holds nothing to lose; the others differ from the file.
        EXPECT_EQ(Summary().Modified(), QByteArray(change.step) != "Clear");
    }
}

}  // namespace
