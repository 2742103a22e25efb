#include "loan/balloon.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using F = BalloonField;

class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // Monthly reading: annual percent, n periods.
    static BalloonReading Monthly(double amount, double annualPercent, double periods, double payment, double balloon)
    {
        return {amount, annualPercent / 1200.0, periods, payment, balloon};
    }
};

// Every combination of empty ("") and zero ("0") amount, payment and balloon
// besides given values, with the rate and the term given unless stated.
TEST_F(BalloonTest, ChoosesTheFieldFromEmptyAndZeroFields)
{
    struct Case {
        BalloonFieldTexts texts;  // amount, rate, term, payment, balloon
        F previous;
        F expected;
        const char* balloonAfter;  // the balloon text after the choice
    };
    const Case cases[] = {
        // All five hold text: the previous choice stays, even a zero one.
        {{"100,000", "6", "5", "1,216.64", "50,000"}, F::Amount, F::Amount, "50,000"},
        {{"0", "0", "0", "0", "0"}, F::None, F::None, "0"},
        // Amount zero, payment zero.
        {{"", "6", "5", "", ""}, F::Payment, F::Payment, ""},         // balloon zero too: kept
        {{"0", "6", "5", "0", "0"}, F::Balloon, F::Balloon, "0"},     // (all five hold text)
        {{"", "6", "5", "0", "0"}, F::None, F::None, "0"},
        {{"", "6", "5", "", "50,000"}, F::None, F::Amount, "50,000"},  // amount field empty
        {{"0", "6", "5", "", "50,000"}, F::None, F::Payment, "50,000"},  // amount field holds 0
        {{"0", "6", "5", "0", "50,000"}, F::Amount, F::Amount, "50,000"},  // (all five hold text)
        // Amount zero, payment given.
        {{"", "6", "5", "1,000", ""}, F::None, F::Amount, "0"},       // empty balloon becomes 0
        {{"", "6", "5", "1,000", "20,000"}, F::None, F::Amount, "20,000"},
        {{"0", "6", "5", "1,000", ""}, F::None, F::Balloon, ""},
        // Amount given.
        {{"100,000", "6", "5", "", "50,000"}, F::None, F::Payment, "50,000"},
        {{"100,000", "6", "5", "", "0"}, F::None, F::Payment, "0"},
        {{"100,000", "6", "5", "1,000", ""}, F::None, F::Balloon, ""},
        {{"100,000", "6", "5", "", ""}, F::None, F::Payment, "0"},    // both empty: balloon 0, payment
        {{"100,000", "6", "5", "0", ""}, F::Amount, F::Balloon, ""},
    };
    for (const Case& c : cases) {
        const BalloonChoice choice = ChooseBalloonField(c.texts, c.previous);
        const std::string what = (c.texts.amount + " | " + c.texts.payment + " | " + c.texts.balloon).toStdString();
        EXPECT_EQ(choice.field, c.expected) << what;
        EXPECT_EQ(choice.texts.balloon, QString::fromLatin1(c.balloonAfter)) << what;
        EXPECT_FALSE(choice.termMissing) << what;
    }
}

TEST_F(BalloonTest, EmptyRateBecomesZeroAndEmptyTermKeepsThePreviousChoice)
{
    BalloonChoice choice = ChooseBalloonField({"100,000", "", "5", "", "50,000"}, F::None);
    EXPECT_EQ(choice.texts.rate, QStringLiteral("0"));
    EXPECT_EQ(choice.field, F::Payment);

    choice = ChooseBalloonField({"100,000", "", "", "", "50,000"}, F::Amount);
    EXPECT_TRUE(choice.termMissing);
    EXPECT_EQ(choice.field, F::Amount);
    EXPECT_EQ(choice.texts.rate, QStringLiteral("0"));
    EXPECT_TRUE(choice.texts.term.isEmpty());
}

TEST_F(BalloonTest, InputsIncompleteOnlyWithoutTermAndRate)
{
    EXPECT_TRUE(BalloonInputsIncomplete({"1", "", "", "2", "3"}));
    EXPECT_FALSE(BalloonInputsIncomplete({"", "6", "", "", ""}));
    EXPECT_FALSE(BalloonInputsIncomplete({"", "", "5", "", ""}));
}

TEST_F(BalloonTest, ReadsTheFieldsWithTheLoanRules)
{
    const BalloonReading in = ReadBalloonFields({"100,000.00", "6", "10", "1,216.64", "abc"}, true, 2);
    EXPECT_DOUBLE_EQ(in.amount, 100000.0);
    EXPECT_DOUBLE_EQ(in.ratePerPeriod, 0.03);  // semi-annual: 6 / 2 / 100
    EXPECT_DOUBLE_EQ(in.periods, 20.0);        // 10 years, 2 a year
    EXPECT_DOUBLE_EQ(in.payment, 1216.64);
    EXPECT_DOUBLE_EQ(in.balloon, 0.0);         // not a number reads 0
    EXPECT_DOUBLE_EQ(ReadBalloonFields({"", "", "7.9", "", ""}, false, 12).periods, 7.0);
}

// Expected values from the closed forms with v = 1.005^60 (Python, double).
TEST_F(BalloonTest, SolvesEachFieldAndTheOthersBack)
{
    struct Case {
        F field;
        BalloonReading in;
        double expected;
        const char* text;
    };
    const Case cases[] = {
        {F::Payment, Monthly(100000, 6, 60, 0, 50000), 1216.6400764714133, "1,216.64"},
        {F::Amount, Monthly(0, 6, 60, 1216.6400764714133, 50000), 100000.0, "100,000.00"},
        {F::Balloon, Monthly(100000, 6, 60, 1216.6400764714133, 0), 50000.0, "50,000.00"},
        {F::Amount, Monthly(0, 6, 60, 1000, 20000), 66553.00467601788, "66,553.00"},
        {F::Balloon, Monthly(100000, 6, 60, 1000, 0), 65114.98474506925, "65,114.98"},
        // Semi-annual over 10 years at 8 %: 20 periods at 4 %.
        {F::Payment, {100000, 0.04, 20, 0, 50000}, 5679.087516431442, "5,679.09"},
        // Rate 0: A = (P - B) / n, P = n A + B, B = P - n A.
        {F::Payment, Monthly(100000, 0, 60, 0, 40000), 1000.0, "1,000.00"},
        {F::Amount, Monthly(0, 0, 60, 1000, 40000), 100000.0, "100,000.00"},
        {F::Balloon, Monthly(100000, 0, 60, 1000, 0), 40000.0, "40,000.00"},
        // No periods: the amount and the balloon are each other.
        {F::Amount, Monthly(0, 6, 0, 1000, 20000), 20000.0, "20,000.00"},
    };
    for (const Case& c : cases) {
        const BalloonSolution s = SolveBalloon(c.field, c.in);
        const double got = c.field == F::Payment ? s.values.payment
                           : c.field == F::Amount ? s.values.amount
                                                  : s.values.balloon;
        EXPECT_TRUE(s.available) << c.text;
        EXPECT_NEAR(got, c.expected, 1e-7 * std::max(1.0, c.expected)) << c.text;
        EXPECT_EQ(s.fieldText, QString::fromLatin1(c.text));
    }
}

TEST_F(BalloonTest, ResultsWithoutValueShowNotAvailable)
{
    struct Case {
        F field;
        BalloonReading in;
    };
    const Case cases[] = {
        {F::Payment, Monthly(100000, 6, 0, 0, 0)},       // no period to pay in
        {F::Payment, Monthly(100000, 0, 0, 0, 0)},
        {F::Payment, {100000, -1.0, 60, 0, 0}},           // -100 % a period
        {F::Amount, Monthly(0, 6, -12, 1000, 0)},         // a negative term
        {F::Balloon, {100000, 2.0, 6000, 1000, 0}},       // (1+i)^n overflows
    };
    for (const Case& c : cases) {
        const BalloonSolution s = SolveBalloon(c.field, c.in);
        EXPECT_FALSE(s.available);
        EXPECT_EQ(s.fieldText, QStringLiteral("N/A"));
    }
    const BalloonSolution none = SolveBalloon(F::None, Monthly(1, 2, 3, 4, 5));
    EXPECT_TRUE(none.fieldText.isEmpty());
    EXPECT_DOUBLE_EQ(none.values.payment, 4.0);
}

TEST_F(BalloonTest, EffectivePrincipalAndLabels)
{
    const BalloonReading in = Monthly(100000, 6, 60, 1216.64, 50000);
    const double e = EffectivePrincipal(in);
    EXPECT_NEAR(e, 62931.390187782745, 1e-6);
    const BalloonLabels labels = ComposeBalloonLabels(in, e, QStringLiteral("Months"));
    EXPECT_EQ(labels.periods, QStringLiteral("60  Months"));
    EXPECT_EQ(labels.principal,
              QStringLiteral("Effective loan principal = $62,931; Additional final payment = $50,000"));
    EXPECT_DOUBLE_EQ(EffectivePrincipal(Monthly(100000, 0, 60, 0, 40000)), 60000.0);
    EXPECT_TRUE(std::isnan(EffectivePrincipal({100000, -2.0, 60, 0, 1})));
}

TEST_F(BalloonTest, SemiAnnualCaptionIsTheBalloonPagesOwn)
{
    for (const PaymentFrequency& row : PaymentFrequencies()) {
        const QString caption = BalloonPaymentCaption(row);
        if (row.periodsPerYear == 2)
            EXPECT_EQ(caption, QStringLiteral("Semi-annual Payment"));
        else
            EXPECT_EQ(caption, row.paymentCaption);
    }
}

}  // namespace
