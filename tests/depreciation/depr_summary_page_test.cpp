#include "depreciation/depr_summary_page.h"

#include "depr_summary_fixture.h"

#include <QRadioButton>

namespace {

using DeprSummaryPageTest = DeprSummaryFixture;

// The General defaults as their grid shows them: ten years of double-declining balance.
const QStringList kGeneralYears{QStringLiteral("6,000.00"), QStringLiteral("4,800.00"), QStringLiteral("3,840.00"),
                                QStringLiteral("3,072.00"), QStringLiteral("2,457.60"), QStringLiteral("1,966.08"),
                                QStringLiteral("364.32"),   QStringLiteral("0.00"),     QStringLiteral("0.00"),
                                QStringLiteral("0.00")};

QStringList Empty(int count)
{
    return QStringList(count, QString());
}

TEST_F(DeprSummaryPageTest, StartsEmptyOnTheStoredAxis)
{
    EXPECT_EQ(Sheet().Rows(), 2);
    EXPECT_EQ(Sheet().Cols(), 18);
    EXPECT_EQ(RowTexts(Sheet(), 0, 1).mid(0, 3),
              QStringList({QStringLiteral("Property Title"), QStringLiteral("Basis"), QStringLiteral("2001")}));
    EXPECT_EQ(Sheet().Text(0, 17), QStringLiteral("2015"));
    EXPECT_EQ(RowTexts(Sheet(), 1).join(QString()), QString());
}

TEST_F(DeprSummaryPageTest, FirstItemFromTheGeneralDefaults)
{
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
    EXPECT_EQ(tabs.tabDpr2->currentIndex(), 2);
    EXPECT_TRUE(services.messages.isEmpty());

    ASSERT_EQ(Sheet().Rows(), 3);
    ASSERT_EQ(Sheet().Cols(), 18);
    EXPECT_EQ(RowTexts(Sheet(), 1), QStringList({QStringLiteral("1"), QStringLiteral("Delivery van"),
                                                 QStringLiteral("22,500.00")})
                                        + kGeneralYears + Empty(5));
    EXPECT_EQ(RowTexts(Sheet(), 2),
              QStringList({QString(), QStringLiteral("Total"), QStringLiteral("22,500.00")}) + kGeneralYears + Empty(5));
    EXPECT_EQ(Sheet().Cell(2, 3).foreground, kDeprTotalColor);

    // Closing stores the entries and the position.
    for (const char* name : {"BASE", "START", "LIFE", "TOP", "LEFT"})
        EXPECT_FALSE(settings->GetRegValue(u"frmAddDepr", QString::fromLatin1(name)).isEmpty()) << name;
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"LIFE"), QStringLiteral("15"));
}

TEST_F(DeprSummaryPageTest, MacrsItemGoesInAsValues)
{
    ASSERT_TRUE(Find<QRadioButton>("optDpr(0)")->isChecked());
    AddItem("cmdDpr(1)", QStringLiteral("Computers"), {}, QStringLiteral("2002"));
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
    ASSERT_EQ(Sheet().Rows(), 4);
    EXPECT_EQ(Sheet().Text(2, 0), QStringLiteral("2"));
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
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    EXPECT_EQ(Sheet().Text(1, 2), QStringLiteral("12,500.00"));
    EXPECT_EQ(Sheet().Text(1, 3), QStringLiteral("4,000.00"));  // 20,000 x 2 / 10
}

TEST_F(DeprSummaryPageTest, MonthAndDaySchedulesAddUpIntoYears)
{
    // Straight line over ten years: 187.50 a month, or 6.16 a day as shown.
    struct Case {
        const char* type;
        const char* years;
        QString perYear;
        int filled;
    };
    const Case cases[] = {
        {"Month", "15", QStringLiteral("2,250.00"), 10},
        {"Day", "15", QStringLiteral("2,248.40"), 10},
        {"Month", "4", QStringLiteral("2,250.00"), 4},  // Maximum Years limits the schedule
    };
    Choose("cboMethod", QStringLiteral("Straight-Line"));
    for (const Case& c : cases) {
        Choose("cboType", QString::fromLatin1(c.type));
        services.answers.enqueue(DesktopServices::Answer::Yes);
        Trigger("mnuFtClear");
        AddItem("cmdDpr(4)", QStringLiteral("Fence"), {}, {}, QString::fromLatin1(c.years));
        const int years = QString::fromLatin1(c.years).toInt();
        ASSERT_EQ(Sheet().Cols(), years + 3) << c.type;
        EXPECT_EQ(RowTexts(Sheet(), 1, 3), QStringList(c.filled, c.perYear) + Empty(years - c.filled)) << c.type;
    }
}

TEST_F(DeprSummaryPageTest, DialogEntriesAndTheTimeAxis)
{
    settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("10"));
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    EXPECT_EQ(Sheet().Cols(), 13) << "opening the dialog lays out the stored axis";

    // Maximum Years stays from 1 to 50 and re-lays the axis at once.
    auto* up = Dialog()->findChild<QToolButton*>(QStringLiteral("UpDown1Up"));
    auto* down = Dialog()->findChild<QToolButton*>(QStringLiteral("UpDown1Down"));
    ASSERT_TRUE(up && down);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("11"));
    EXPECT_EQ(Sheet().Cols(), 14);
    Type("txtLife", QStringLiteral("50"));
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("50"));
    EXPECT_EQ(Sheet().Cols(), 53);
    EXPECT_EQ(Sheet().Text(0, 52), QStringLiteral("2050"));
    Type("txtLife", QStringLiteral("1"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(Text("txtLife"), QStringLiteral("1"));
    EXPECT_EQ(Sheet().Cols(), 4);

    // An emptied base year turns into "0"; a base year above the starting
    // year takes the starting year with it.
    Type("txtBase", QString());
    EXPECT_EQ(Text("txtBase"), QStringLiteral("0"));
    EXPECT_EQ(Text("txtStart"), QStringLiteral("2001"));
    Type("txtBase", QStringLiteral("2005"));
    EXPECT_EQ(Text("txtStart"), QStringLiteral("2005"));

    // Cancel adds nothing but keeps the entries for next time.
    Type("txtLife", QStringLiteral("12"));
    QTest::mouseClick(Dialog()->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Sheet().Rows(), 2);
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"BASE"), QStringLiteral("2005"));
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"START"), QStringLiteral("2005"));
    EXPECT_EQ(settings->GetRegValue(u"frmAddDepr", u"LIFE"), QStringLiteral("12"));
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    EXPECT_EQ(Text("txtBase"), QStringLiteral("2005"));
    EXPECT_EQ(Sheet().Text(0, 3), QStringLiteral("2005"));
    EXPECT_EQ(Sheet().Cols(), 15);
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
    const Case cases[] = {
        {"txtCost", "-100", "cmdDpr(4)", QStringLiteral("Cost of asset and salvage value cannot be negative.")},
        {"txtCost2", "-100", "cmdDpr(1)", QStringLiteral("Cost of asset cannot be negative.")},
    };
    for (const Case& c : cases) {
        Type(c.page, QString::fromLatin1(c.cost));
        services.messages.clear();
        tabs.tabDpr2->setCurrentIndex(QByteArray(c.button) == "cmdDpr(4)" ? 0 : 1);
        Click(c.button);
        EXPECT_EQ(Dialog(), nullptr) << c.button;
        ASSERT_EQ(services.messages.size(), 1) << c.button;
        EXPECT_EQ(services.messages[0].text, c.message);
        EXPECT_EQ(Sheet().Rows(), 2);
        Type(c.page, QStringLiteral("30,000"));
    }

    Summary().Grid()->Grid().SetRows(kDeprMaxItems + 2);
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    services.messages.clear();
    ClickOk();
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].text.startsWith(QStringLiteral("The worksheet is full: it holds at most 999 items.")));
    EXPECT_EQ(Summary().ItemCount(), kDeprMaxItems);
}

TEST_F(DeprSummaryPageTest, StartBeforeTheBaseYearLeavesTheFirstYearOut)
{
    ASSERT_NE(OpenDialog("cmdDpr(4)"), nullptr);
    Type("txtTitle", QStringLiteral("Van"));
    Type("txtBase", QStringLiteral("2001"));
    Type("txtStart", QStringLiteral("2000"));  // typed after the base year, so it stays
    ClickOk();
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
    EXPECT_EQ(Text("txtBase"), QStringLiteral("2001"));
    Dialog()->reject();
    QApplication::processEvents();

    AddItem("cmdDpr(4)", QStringLiteral("Truck"), QStringLiteral("2003"), QStringLiteral("2003"));
    EXPECT_EQ(Sheet().Text(0, 3), QStringLiteral("2003"));
    EXPECT_EQ(RowTexts(Sheet(), 1, 3), kGeneralYears.mid(2) + Empty(7));
    EXPECT_EQ(RowTexts(Sheet(), 2, 3), kGeneralYears + Empty(5));
    EXPECT_EQ(Sheet().Text(3, 3), QStringLiteral("9,840.00"));  // 3,840.00 + 6,000.00
}

TEST_F(DeprSummaryPageTest, ClearAsksFirst)
{
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    services.answers << DesktopServices::Answer::No << DesktopServices::Answer::Yes;
    Trigger("mnuFtClear");
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Delete all depreciation data in this worksheet?"));
    EXPECT_EQ(services.messages[0].icon, DesktopServices::Icon::Question);
    EXPECT_EQ(services.messages[0].buttons, DesktopServices::Buttons::YesNoCancel);
    EXPECT_EQ(Sheet().Rows(), 3);
    Trigger("mnuFtClear");
    EXPECT_EQ(Sheet().Rows(), 2);
    EXPECT_EQ(Sheet().Cols(), 18);
    EXPECT_EQ(RowTexts(Sheet(), 1).join(QString()), QString());
}

TEST_F(DeprSummaryPageTest, CopyAllTakesTheWholeWorksheet)
{
    settings->SetRegValue(u"frmAddDepr", u"LIFE", QStringLiteral("2"));
    AddItem("cmdDpr(4)", QStringLiteral("Van"));
    Trigger("mnuFtCopyAll");
    EXPECT_EQ(services.clipboard, QStringLiteral("\tProperty Title\tBasis\t2001\t2002\r"
                                                 "1\tVan\t22,500.00\t6,000.00\t4,800.00\r"
                                                 "\tTotal\t22,500.00\t6,000.00\t4,800.00"));
}

}  // namespace
