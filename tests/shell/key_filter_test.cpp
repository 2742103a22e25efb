/*
 * Checks the key filters that limit line edits to digits plus a few symbols. DigitsAnd turns
 * symbol letters into a per-character test whose point, grouping and minus follow the default
 * locale. InstallKeyFilter attaches such a test to one field, together with the desktop services
 * used for beeps and an optional Enter action. ApplyKeyFilters fills a whole window from a table
 * keyed by object name. Each test sets the process-wide default locale first, and the fixture's
 * FakeDesktopServices counts the beeps a refused key makes.
 */
#include "shell/key_filter.h"

#include "support/fake_desktop_services.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class KeyFilterTest : public ::testing::Test {
protected:
    // QLocale::setDefault is process-wide, so each test's locale is put back to C here to keep it
    // from leaking into the next test.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Counts beeps; InstallKeyFilter and ApplyKeyFilters are given it as the desktop to beep on.
    FakeDesktopServices services;
};

TEST_F(KeyFilterTest, SymbolsAreTheLocalesOwn)
{
    // "." is the decimal point, "," the grouping separator, "-" the minus sign
    // of the locale at the time of the key.
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* extra;
        QChar key;
        bool accepted;
    };
    // Each row is one locale, the symbol letters passed to DigitsAnd, one key, and whether that
    // key passes. Digits pass even with no letters at all, as the "7" row shows, and a letter or
    // slash not asked for is refused.
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, ".,", u'.', true},
        {QLocale::English, QLocale::UnitedStates, ".,", u',', true},
        {QLocale::English, QLocale::UnitedStates, ".", u',', false},
        {QLocale::English, QLocale::UnitedStates, "", u'7', true},
        {QLocale::English, QLocale::UnitedStates, ".,", u'a', false},
        {QLocale::English, QLocale::UnitedStates, ".,", u'/', false},
        // A locale that writes 1.000,5: the comma is its point.
        {QLocale::German, QLocale::Germany, ".", u',', true},
        {QLocale::German, QLocale::Germany, ".", u'.', false},
        {QLocale::German, QLocale::Germany, ".,", u'.', true},
        // Grouping by a narrow or no-break blank takes a typed blank as well.
        {QLocale::French, QLocale::France, ".,", u',', true},
        {QLocale::French, QLocale::France, ".,", u' ', true},
        {QLocale::French, QLocale::France, ".,", u'.', false},
        {QLocale::French, QLocale::France, ".", u' ', false},
        {QLocale::German, QLocale::Switzerland, ".,", u'\u2019', true},
        // Minus: the hyphen always, the locale's own sign too.
        {QLocale::Swedish, QLocale::Sweden, ".-", u'-', true},
        {QLocale::Swedish, QLocale::Sweden, ".-", u'\u2212', true},
        {QLocale::Swedish, QLocale::Sweden, ".", u'-', false},
        {QLocale::English, QLocale::UnitedStates, ".,%", u'%', true},
    };
    for (const Case& c : cases) {
        // The default is set before DigitsAnd is called, so each row builds its filter under its
        // own locale.
        QLocale::setDefault(QLocale(c.language, c.territory));
        EXPECT_EQ(DigitsAnd(QString::fromLatin1(c.extra))(c.key), c.accepted)
            << QLocale().name().toStdString() << " \"" << c.extra << "\" " << QString(c.key).toStdString();
    }
}

TEST_F(KeyFilterTest, RefusedKeysBeepAndEnterFollowsTheField)
{
    // In German "." is the grouping separator and "," the point, so every filter built on "." here
    // takes "," and refuses ".".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QWidget window;
    auto* rate = new QLineEdit(&window);
    auto* pass = new QLineEdit(&window);
    auto* act = new QLineEdit(&window);
    InstallKeyFilter(rate, DigitsAnd(QStringLiteral(".")), services);
    InstallKeyFilter(pass, DigitsAnd(QStringLiteral(".")), services)->SetEnterPasses(true);
    int entered = 0;
    InstallKeyFilter(act, DigitsAnd(QStringLiteral(".")), services, [&entered] { ++entered; });

    // '1', '0', ',' and '5' pass and the '.' is refused, giving one beep and the text 10,5.
    QTest::keyClicks(rate, QStringLiteral("10.,5"));
    EXPECT_EQ(rate->text(), QStringLiteral("10,5"));
    EXPECT_EQ(services.beeps, 1);
    // Backspace and shortcuts pass.
    QTest::keyClick(rate, Qt::Key_Backspace);
    // Backspace drops the 5. Ctrl+A is a shortcut, so it neither types an a nor beeps, and "10,"
    // remains.
    QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(rate->text(), QStringLiteral("10,"));
    EXPECT_EQ(services.beeps, 1);

    QSignalSpy refused(rate, &QLineEdit::returnPressed);
    QSignalSpy passed(pass, &QLineEdit::returnPressed);
    QSignalSpy taken(act, &QLineEdit::returnPressed);
    // rate has neither SetEnterPasses nor an Enter action, so Enter is refused like any other key:
    // no returnPressed and a second beep.
    QTest::keyClick(rate, Qt::Key_Return);
    QTest::keyClick(pass, Qt::Key_Return);
    // act was given an Enter action, so keypad Enter runs it once and the field never sees the
    // key; returnPressed therefore stays at zero.
    QTest::keyClick(act, Qt::Key_Enter);
    EXPECT_EQ(refused.count(), 0);
    EXPECT_EQ(services.beeps, 2);
    EXPECT_EQ(passed.count(), 1);
    EXPECT_EQ(taken.count(), 0);
    EXPECT_EQ(entered, 1);
}

TEST_F(KeyFilterTest, TableFillsNamedFieldsTheirPagesLeftUnfiltered)
{
    // C locale, so "." is the point and "," the grouping separator for every table filter below.
    QLocale::setDefault(QLocale::c());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    const auto field = [&](const char* name) {
        auto* edit = new QLineEdit(&window);
        edit->setObjectName(QString::fromLatin1(name));
        layout->addWidget(edit);
        return edit;
    };
    // Fields are matched by object name; a name absent from the table stays unfiltered, as
    // txtNotInTheTable shows.
    QLineEdit* reinvest = field("txtReinvRate");
    QLineEdit* inflation = field("txtInfRate");
    QLineEdit* apr = field("Entry(3)");
    QLineEdit* term = field("txtN2");
    QLineEdit* own = field("txtP");
    QLineEdit* other = field("txtNotInTheTable");
    auto* unit = new QComboBox(&window);
    // The term field's accepted keys depend on this unit box; index 0, Months, is current at
    // first.
    unit->setObjectName(QStringLiteral("cboPeri2(1)"));
    unit->addItems({QStringLiteral("Months"), QStringLiteral("Years")});
    auto* steps = new QComboBox(&window);
    steps->setObjectName(QStringLiteral("cboPeriIncr"));
    // An editable box is filtered through its lineEdit(), which the last case types into.
    steps->setEditable(true);
    steps->clearEditText();
    // A page's own filter stays the only one.
    InstallKeyFilter(own, DigitsAnd(QStringLiteral("x")), services);

    // The second call must leave each field with the same results a single call gives, which the
    // cases below check.
    ApplyKeyFilters(&window, services);
    ApplyKeyFilters(&window, services);  // a second pass adds nothing

    struct Case {
        QLineEdit* edit;
        const char* typed;
        const char* kept;
    };
    // Each row gives what is typed and what is left: reinvest refuses x, inflation refuses %, apr
    // takes %, and the term refuses "." while Months is selected.
    const Case cases[] = {
        {reinvest, "12,5.5%x", "12,5.5%"}, {inflation, "-2.5%", "-2.5"},     {apr, "8.125%", "8.125%"},
        {term, "7.5", "75"},           {own, "1x.5", "1x5"},             {other, "anything", "anything"},
        {steps->lineEdit(), "1,0.5", "1,05"},
    };
    for (const Case& c : cases) {
        // Cleared first so each row starts from an empty field.
        c.edit->clear();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.kept)) << c.edit->objectName().toStdString();
    }
    // A term takes "." while its unit reads "Years".
    unit->setCurrentIndex(1);
    term->clear();
    QTest::keyClicks(term, QStringLiteral("7.5"));
    EXPECT_EQ(term->text(), QStringLiteral("7.5"));

    // Enter passes on where the table says so.
    QSignalSpy reinvestEnter(reinvest, &QLineEdit::returnPressed);
    QSignalSpy inflationEnter(inflation, &QLineEdit::returnPressed);
    // The table lets Enter through on reinvest, so returnPressed fires once there; on inflation
    // the key is refused and nothing fires.
    QTest::keyClick(reinvest, Qt::Key_Return);
    QTest::keyClick(inflation, Qt::Key_Return);
    EXPECT_EQ(reinvestEnter.count(), 1);
    EXPECT_EQ(inflationEnter.count(), 0);
}

}  // namespace
