/*
 * Drives the MACRS page through the shared fixture: SetUp selects it on the outer tab, and
 * tabs.tabByClass switches between the By Class page and the By Depreciation Method page. The grid
 * "fd2(0)" shows percentages until Calc or the value option turns it into amounts of the cost, and
 * it has a header row like the General grid. The tests check the percentage tables for each class,
 * convention and placed-in-service choice, how the convention and service lists follow the class
 * or method, totals and book value of highlighted years, decimal places kept per display mode,
 * reading of the cost in value mode, copying, and undo and redo of every step.
 */
#include "depreciation/depr_macrs_page.h"
#include "common/numbers/typed_field.h"

#include "depreciation/depreciation_tab.h"
#include "support/grid_dump.h"
#include "support/undo_steps.h"

#include "depreciation_fixture.h"

#include <QRadioButton>

#include <string>

namespace {

class MacrsPageTest : public DepreciationFixture {
protected:
    void SetUp() override
    {
        DepreciationFixture::SetUp();
        tabs.tabDpr2->setCurrentIndex(1);
        // Events are processed so that the work triggered by the tab change has run before a test
        // reads any widget.
        QApplication::processEvents();
    }
    void ByMethodPage()
    {
        tabs.tabByClass->setCurrentIndex(1);
        QApplication::processEvents();
    }
    // Returns all of a combo box's entries in order, so that whole lists can be compared.
    QStringList Items(const char* name)
    {
        QStringList items;
        QComboBox* box = Find<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
};

// Repeats text count times, like the helper in the General page tests; each file keeps its own
// copy in its anonymous namespace.
QStringList Repeat(const QString& text, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << text;
    return list;
}

TEST_F(MacrsPageTest, DefaultsShowTheFiveYearHalfYearPercentages)
{
    EXPECT_EQ(Find<QComboBox>("cboClass")->currentText(), QStringLiteral("5-Year Property"));
    EXPECT_EQ(Find<QComboBox>("cboClass")->count(), 10);
    EXPECT_EQ(Items("cboConvention"), (QStringList{"Half-Year", "Mid-Quarter"}));
    EXPECT_EQ(Find<QComboBox>("cboConvention")->currentText(), QStringLiteral("Half-Year"));
    EXPECT_TRUE(Find<QComboBox>("cboService")->isHidden());
    EXPECT_TRUE(Find<QLabel>("lbDepr(10)")->isHidden());
    EXPECT_EQ(Text("lbMethod"), QStringLiteral(" 200% Declining Balance -> SL"));
    EXPECT_EQ(Find<QComboBox>("cboRecovery")->count(), 96);
    EXPECT_EQ(Find<QComboBox>("cboRecovery")->currentText(), QStringLiteral("2.5"));
    EXPECT_EQ(Find<QComboBox>("cboMethod2")->currentText(), QStringLiteral("150% Declining Balance"));
    EXPECT_EQ(Items("cboConvention2"), (QStringList{"Half-Year", "Mid-Quarter"}));
    EXPECT_TRUE(Find<QComboBox>("cboService2")->isHidden());
    EXPECT_EQ(Text("txtCost2"), QStringLiteral("30,000"));
    EXPECT_TRUE(Find<QRadioButton>("optDpr(0)")->isChecked());
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("2"));

    EXPECT_EQ(Text("lbDepr(8)"), QStringLiteral("Depreciation over 5 years:"));
    EXPECT_EQ(Cell("fd2(0)", 0, 0), QStringLiteral("Yr"));
    EXPECT_EQ(Cell("fd2(0)", 0, 1), QStringLiteral("Value"));
    // Half-year spreads five years over six entries, because the first and last years each take
    // half a year; the six add up to 100%.
    EXPECT_EQ(Values("fd2(0)"), (QStringList{"20.00%", "32.00%", "19.20%", "11.52%", "11.52%", "5.76%"}));
    EXPECT_EQ(Text("txtSUM(4)"), QString());
}

// The published MACRS percentage tables, chosen through the page's lists.
TEST_F(MacrsPageTest, ByClassSchedules)
{
    struct Case {
        const char* item;
        const char* convention;
        const char* service;  // nullptr: no selector
        const char* caption;
        QStringList expected;
    };
    const Case cases[] = {
        {"7-Year Property", "Half-Year", nullptr, "Depreciation over 7 years:",
         {"14.29%", "24.49%", "17.49%", "12.49%", "8.92%", "8.92%", "8.92%", "4.46%"}},
        {"15-Year Property", "Half-Year", nullptr, "Depreciation over 15 years:",
         QStringList{"5.00%", "9.50%", "8.55%", "7.70%", "6.93%", "6.23%"} + Repeat("5.90%", 9) + QStringList{"2.95%"}},
        {"5-Year Property", "Mid-Quarter", "1Q", "Depreciation over 5 years:",
         {"35.00%", "26.00%", "15.60%", "11.01%", "11.01%", "1.38%"}},
        {"5-Year Property", "Mid-Quarter", "4Q", "Depreciation over 5 years:",
         {"5.00%", "38.00%", "22.80%", "13.68%", "10.94%", "9.58%"}},
        {"27.5-Year Residential Rental Property", "Mid-Month", "1", "Depreciation over 27.5 years:",
         QStringList{"3.48%"} + Repeat("3.64%", 26) + QStringList{"1.97%"}},
        {"27.5-Year Residential Rental Property", "Mid-Month", "12", "Depreciation over 27.5 years:",
         QStringList{"0.15%"} + Repeat("3.64%", 27) + QStringList{"1.67%"}},
        {"39-Year Nonresidential Real Property", "Mid-Month", "1", "Depreciation over 39 years:",
         QStringList{"2.46%"} + Repeat("2.56%", 38) + QStringList{"0.11%"}},
        {"39-Year Nonresidential Real Property", "Mid-Month", "7", "Depreciation over 39 years:",
         QStringList{"1.18%"} + Repeat("2.56%", 38) + QStringList{"1.39%"}},
    };
    for (const Case& c : cases) {
        Choose("cboClass", QString::fromLatin1(c.item));
        Choose("cboConvention", QString::fromLatin1(c.convention));
        if (c.service)
            Choose("cboService", QString::fromLatin1(c.service));
        // Each case changes the class, convention and service, so it also checks that those
        // choices take effect in sequence.
        EXPECT_EQ(Values("fd2(0)"), c.expected) << c.item << " " << c.convention;
        EXPECT_EQ(Text("lbDepr(8)"), QString::fromLatin1(c.caption)) << c.item;
    }
}

TEST_F(MacrsPageTest, ByDeprMethodSchedules)
{
    ByMethodPage();
    // The method page starts at a 2.5-year recovery period with 150% declining balance.
    EXPECT_EQ(Text("lbDepr(8)"), QStringLiteral("Depreciation over 2.5 years:"));

    Choose("cboMethod2", QStringLiteral("200% Declining Balance"));
    EXPECT_EQ(Values("fd2(0)"), (QStringList{"40.00%", "48.00%", "12.00%"}));

    Choose("cboMethod2", QStringLiteral("Straight Line"));
    EXPECT_EQ(Items("cboConvention2"), (QStringList{"Half-Year", "Mid-Quarter", "Mid-Month"}));
    Choose("cboConvention2", QStringLiteral("Mid-Quarter"));
    Choose("cboService2", QStringLiteral("3Q"));
    // Straight line over 2.5 years is 40% a year, and mid-quarter in 3Q gives the first year 1.5
    // of 4 quarters: 40% x 0.375 = 15%, with the remaining 5% in the last year.
    EXPECT_EQ(Values("fd2(0)"), (QStringList{"15.00%", "40.00%", "40.00%", "5.00%"}));

    Choose("cboRecovery", QStringLiteral("10"));
    Choose("cboConvention2", QStringLiteral("Mid-Month"));
    EXPECT_EQ(Text("lbDepr(18)"), QStringLiteral("Placed in Service Month:"));
    Choose("cboService2", QStringLiteral("7"));
    // 10% a year, with the first year taking 5.5 of 12 months (4.58%) and the last year the rest,
    // 10% - 4.58% = 5.42%.
    EXPECT_EQ(Values("fd2(0)"), QStringList{"4.58%"} + Repeat("10.00%", 9) + QStringList{"5.42%"});
    EXPECT_EQ(Text("lbDepr(8)"), QStringLiteral("Depreciation over 10 years:"));

    // Back to "By Class": its own choices come back.
    tabs.tabByClass->setCurrentIndex(0);
    // By Class shows its own 5-year half-year 20% again, so each page keeps its own choices.
    EXPECT_EQ(Values("fd2(0)").first(), QStringLiteral("20.00%"));
}

TEST_F(MacrsPageTest, ConventionListFollowsTheClass)
{
    Choose("cboConvention", QStringLiteral("Mid-Quarter"));
    EXPECT_FALSE(Find<QComboBox>("cboService")->isHidden());
    EXPECT_EQ(Text("lbDepr(10)"), QStringLiteral("Placed in Service Quarter:"));
    EXPECT_EQ(Items("cboService"), (QStringList{"1Q", "2Q", "3Q", "4Q"}));
    EXPECT_EQ(Find<QComboBox>("cboService")->currentText(), QStringLiteral("1Q"));

    // Another class of the first six keeps "Mid-Quarter" and its selector.
    Choose("cboService", QStringLiteral("3Q"));
    Choose("cboClass", QStringLiteral("10-Year Property"));
    EXPECT_EQ(Find<QComboBox>("cboConvention")->currentText(), QStringLiteral("Mid-Quarter"));
    EXPECT_FALSE(Find<QComboBox>("cboService")->isHidden());
    EXPECT_EQ(Find<QComboBox>("cboService")->currentText(), QStringLiteral("3Q"));

    Choose("cboClass", QStringLiteral("31.5-Year Nonresidential Real Property"));
    // The real-property classes offer only mid-month, with a selector of 12 months and straight
    // line.
    EXPECT_EQ(Items("cboConvention"), QStringList{"Mid-Month"});
    EXPECT_EQ(Text("lbDepr(10)"), QStringLiteral("Placed in Service Month:"));
    EXPECT_EQ(Find<QComboBox>("cboService")->count(), 12);
    EXPECT_EQ(Text("lbMethod"), QStringLiteral(" Straight Line"));
    Choose("cboService", QStringLiteral("9"));
    Choose("cboClass", QStringLiteral("40-Year Resi Rental and Nonresi Real"));
    EXPECT_EQ(Find<QComboBox>("cboService")->currentText(), QStringLiteral("9")) << "mid-month stays as it was";

    Choose("cboClass", QStringLiteral("3-Year Property"));
    EXPECT_EQ(Items("cboConvention"), (QStringList{"Half-Year", "Mid-Quarter"}));
    EXPECT_EQ(Find<QComboBox>("cboConvention")->currentText(), QStringLiteral("Half-Year"));
    EXPECT_TRUE(Find<QComboBox>("cboService")->isHidden());
    EXPECT_TRUE(Find<QLabel>("lbDepr(10)")->isHidden());
    // Three years under half-year give four entries plus the header.
    EXPECT_EQ(Rows("fd2(0)"), 5);
}

TEST_F(MacrsPageTest, HighlightedYearsInPercentageAndValue)
{
    Highlight("fd2(0)", {2, 5});
    EXPECT_EQ(Text("txtSUM(4)"), QStringLiteral("43.52%"));  // 32 % + 11.52 %
    // The book value is 100% minus rows 1 to 5: 100 - (20 + 32 + 19.2 + 11.52 + 11.52).
    EXPECT_EQ(Text("txtWO2"), QStringLiteral("5.76%"));      // what year 6 still takes
    EXPECT_EQ(Text("lbDepr(14)"), QStringLiteral("Book value % after Year 5:"));

    ClickCalc(5);  // Calc shows values
    EXPECT_TRUE(Find<QRadioButton>("optDpr(1)")->isChecked());
    // With the default cost of 30,000: 20% is 6,000, 43.52% is 13,056 and 5.76% is 1,728, and the
    // caption drops its %.
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000.00"));
    EXPECT_EQ(Text("txtSUM(4)"), QStringLiteral("13,056.00"));
    EXPECT_EQ(Text("txtWO2"), QStringLiteral("1,728.00"));
    EXPECT_EQ(Text("lbDepr(14)"), QStringLiteral("Book value after Year 5:"));

    Grid("fd2(0)")->clearSelection();
    EXPECT_EQ(Text("txtSUM(4)"), QString());
    EXPECT_EQ(Text("txtWO2"), QString());
}

TEST_F(MacrsPageTest, TotalsTakeRatesToSixDecimals)
{
    // 27.5 years from January: years 2 to 27 are 1/27.5 = 0.0363636..., which
    // the total takes as 0.036364, so 26 of them show 94.5464 %, not 94.5455 %.
    Choose("cboClass", QStringLiteral("27.5-Year Residential Rental Property"));
    for (int i = 0; i < 2; ++i)
        Click("UpDownDeciUp");
    // Two clicks raise the places from the default 2 to 4.
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("4"));
    std::vector<int> rows;
    for (int row = 2; row <= 27; ++row)
        rows.push_back(row);
    // SelectRows picks rows 2 to 27 at once rather than by mouse.
    Grid("fd2(0)")->SelectRows(rows);
    EXPECT_EQ(Text("txtSUM(4)"), QStringLiteral("94.5464%"));
    // 1 - (0.034848 + 0.945464); the stored year 28 is 1.9697 %.
    EXPECT_EQ(Text("txtWO2"), QStringLiteral("1.9688%"));
    EXPECT_EQ(Cell("fd2(0)", 28, 1), QStringLiteral("1.9697%"));
}

TEST_F(MacrsPageTest, DecimalPlacesPerDisplayMode)
{
    // In percentage mode the places belong to this page and never touch the shared decimal
    // command.
    Click("UpDownDeciUp");
    Click("UpDownDeciUp");
    Click("UpDownDeciUp");  // percentages stop at 4
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("4"));
    EXPECT_EQ(tab->Macrs().PctFormat(), QStringLiteral("0.0000%"));
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("20.0000%"));
    EXPECT_TRUE(decimalCommands.empty()) << "percentages keep the shared places";

    Click("optDpr(1)");  // Value: the label shows the shared places
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("2"));
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000.00"));
    // In value mode a click does run the shared command; row 4 is 11.52% x 30,000 = 3,456.0 at one
    // place.
    Click("UpDownDeciDown");
    EXPECT_EQ(decimalCommands, (std::vector<int>{1}));
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("1"));
    EXPECT_EQ(Cell("fd2(0)", 4, 1), QStringLiteral("3,456.0"));
    EXPECT_EQ(Cell("fd", 1, 1), QStringLiteral("6,000.0")) << "the General grid follows";
    Click("UpDownDeciUp");
    Click("UpDownDeciUp");  // values stop at 2
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("2"));

    Click("optDpr(0)");  // back to percentages with their own places
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("4"));
    // Six clicks down from 4 stop at 0, so 11.52% shows as 12%.
    for (int i = 0; i < 6; ++i)
        Click("UpDownDeciDown");
    EXPECT_EQ(Text("lbDecimal"), QStringLiteral("0"));
    EXPECT_EQ(Cell("fd2(0)", 4, 1), QStringLiteral("12%"));
}

TEST_F(MacrsPageTest, CostTextsInValueMode)
{
    // A cost that cannot be read shows no amounts, never amounts of 0.
    Type("txtCost2", QStringLiteral("abc"));
    ClickCalc(5);
    // The cell stays blank; it does not show an amount of 0.
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QString());
    EXPECT_TRUE(IsMarkedUnreadable(Find<QLineEdit>("txtCost2")));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Cost of asset: \"abc\" is not an amount."));
    services.messages.clear();
    // A currency sign in front is accepted and removes the mark.
    Type("txtCost2", QStringLiteral("$30,000"));
    ClickCalc(5);
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("6,000.00"));
    EXPECT_FALSE(IsMarkedUnreadable(Find<QLineEdit>("txtCost2")));

    Type("txtCost2", QStringLiteral("-30,000"));
    // Row 1 is highlighted first so that the refused Calc is also seen to blank the total.
    Highlight("fd2(0)", {1});
    ClickCalc(5);
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0].text, QStringLiteral("Cost of asset cannot be negative."));
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QString()) << "no amounts for a negative cost";
    EXPECT_EQ(Text("txtSUM(4)"), QString());

    Click("optDpr(0)");  // percentages do not need the cost
    EXPECT_EQ(Cell("fd2(0)", 1, 1), QStringLiteral("20.00%"));
    // Row 1 alone gives a total equal to its 20%.
    EXPECT_EQ(Text("txtSUM(4)"), QStringLiteral("20.00%"));

    // 1e308 times the rates must still print every amount, the total and the book value, none of
    // them blank or N/A.
    Type("txtCost2", QStringLiteral("1e308"));
    ClickCalc(5);
    for (const QString& text : Values("fd2(0)") + QStringList{Text("txtSUM(4)"), Text("txtWO2")})
        EXPECT_FALSE(text.isEmpty() || text.contains(QStringLiteral("N/A"))) << text.toStdString();
}

TEST_F(MacrsPageTest, PopupCopiesTheHighlightedYears)
{
    Highlight("fd2(0)", {1, 3});
    Trigger("mnuFd2Copy");
    // Rows 1 and 3 are copied as shown, one per line, separated by carriage returns; the
    // transposed copy separates them with tabs.
    EXPECT_EQ(services.clipboard, QStringLiteral("20.00%\r19.20%"));
    Trigger("mnuFd2CopyTranspose");
    EXPECT_EQ(services.clipboard, QStringLiteral("20.00%\t19.20%"));
}

// Calc, every list, the display and its places are steps: undo leaves the
// lists with their entries, captions, cost, rates and highlight as before the
// step, redo as after it.
TEST_F(MacrsPageTest, EveryStepIsTakenBackWithTheRates)
{
    // Gathers every list with its entries, choice and visibility, the captions, the cost and
    // totals with their marks, the display option, the sub-page and the grid into one string, so
    // that equal strings mean equal state.
    auto state = [this] {
        QString text;
        for (const char* name : {"cboClass", "cboConvention", "cboService", "cboRecovery", "cboMethod2",
                                 "cboConvention2", "cboService2"})
            text += QStringLiteral("%1=%2 %3 %4\n")
                        .arg(QString::fromLatin1(name), Items(name).join(u','), Find<QComboBox>(name)->currentText())
                        .arg(Find<QComboBox>(name)->isVisibleTo(window.get()));
        for (const char* name : {"lbDepr(10)", "lbDepr(18)", "lbMethod", "lbDepr(8)", "lbDepr(14)", "lbDecimal"})
            text += QString::fromLatin1(name) + u'=' + Text(name) + u'\n';
        for (const char* name : {"txtCost2", "txtSUM(4)", "txtWO2"})
            text += QStringLiteral("%1=%2 %3\n")
                        .arg(QString::fromLatin1(name), Text(name))
                        .arg(IsMarkedUnreadable(Find<QLineEdit>(name)));
        // The value option and the sub-page index are part of the state because steps such as Calc
        // and Method change them.
        text += QStringLiteral("value %1 page %2\n")
                    .arg(Find<QRadioButton>("optDpr(1)")->isChecked())
                    .arg(tabs.tabByClass->currentIndex());
        for (int row : Grid("fd2(0)")->HighlightedRows())
            text += QString::number(row) + u' ';
        return text.toStdString() + GridDump(Grid("fd2(0)")->Grid());
    };
    const UndoStep steps[] = {
        {"Property Class", {}, [&] { Choose("cboClass", QStringLiteral("15-Year Property")); }},
        {"Convention", {}, [&] { Choose("cboConvention", QStringLiteral("Mid-Quarter")); }},
        {"Placed in Service", {}, [&] { Choose("cboService", QStringLiteral("3Q")); }},
        {"Property Class", [&] { Highlight("fd2(0)", {2, 3}); },
         [&] { Choose("cboClass", QStringLiteral("39-Year Nonresidential Real Property")); }},
        {"Decimal", {}, [&] { Click("UpDownDeciUp"); }},
        {"Calc", [&] { Find<QLineEdit>("txtCost2")->setText(QStringLiteral("50000")); }, [&] { ClickCalc(5); }},
        {"Display", {}, [&] { Find<QRadioButton>("optDpr(0)")->click(); }},
        {"Method", [&] { ByMethodPage(); }, [&] { Choose("cboMethod2", QStringLiteral("Straight Line")); }},
        {"Convention", {}, [&] { Choose("cboConvention2", QStringLiteral("Mid-Month")); }},
        {"Recovery Period", {}, [&] { Choose("cboRecovery", QStringLiteral("10")); }},
        {"Calc", [&] { Find<QLineEdit>("txtCost2")->setText(QStringLiteral("abc")); }, [&] { ClickCalc(5); }},
    };
    ExpectEachStepTakenBack(tab->Macrs().History(), steps, state);
}

}  // namespace
