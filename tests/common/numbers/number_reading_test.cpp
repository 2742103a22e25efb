/*
 * Checks the number readers by tables of text and expected value, one SCOPED_TRACE per row so a
 * failure names its input. LocaleNumber must convert the whole text in one locale or give nothing,
 * and LocaleNumberOr0 turns every refusal into 0. LeadingNumber reads the longest number at the
 * start of a text or view, giving 0 when there is none or it is not finite. DeprNumber prefers a
 * whole-text locale reading rounded to cents and otherwise falls back to a leading number.
 * TypedNumber reads what users type by NumberKind in four locales, and tells empty input, a value
 * and a refusal with its reason apart.
 */
#include "common/numbers/number_reading.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The C locale groups with commas as the US one does, which is why "1,000" reads 1000 under kC
// too.
const QLocale kC = QLocale::c();
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QLocale kDe(QLocale::German, QLocale::Germany);

// An empty expected means the text must be refused.
struct LocaleCase {
    const char* text;
    // Points at one of the file-level locales, which outlive every case table.
    const QLocale* locale;
    std::optional<double> expected;
};

// What QLocale::toDouble of Qt 6.4 accepts, less the non-finite values: the
// grouping must sit every three digits, so "1,2,3" does not convert.
TEST(LocaleNumberTest, ConvertsWholeTextOnly)
{
    // In German the comma and the dot swap roles, so "12,5" reads 12.5 there but is refused in the
    // US, and "1,000.5" is refused in German. Spaces around digits are accepted but spaces alone
    // are not, and 1e309 is refused like inf and nan while 1e308 still reads.
    const LocaleCase cases[] = {
        {"1,000", &kUs, 1000.0},
        {"200,000.00", &kUs, 200000.0},
        {"1,000", &kC, 1000.0},
        {" 42 ", &kUs, 42.0},
        {"-7.5", &kUs, -7.5},
        {"1e308", &kUs, 1e308},
        {"1e5", &kUs, 1e5},
        {"12,5", &kDe, 12.5},
        {"1.234,5", &kDe, 1234.5},
        {"1,2,3", &kUs, std::nullopt},
        {"12,5", &kUs, std::nullopt},
        {"1,000.5", &kDe, std::nullopt},
        {"12abc", &kUs, std::nullopt},
        {"1e5x", &kUs, std::nullopt},
        {"N/A", &kUs, std::nullopt},
        {"", &kUs, std::nullopt},
        {"   ", &kUs, std::nullopt},
        {"inf", &kUs, std::nullopt},
        {"nan", &kUs, std::nullopt},
        {"1e309", &kUs, std::nullopt},
        {"-1e309", &kUs, std::nullopt},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.locale->name().toStdString());
        const std::optional<double> value = LocaleNumber(QString::fromUtf8(c.text), *c.locale);
        // Presence is asserted first, so the expected value is dereferenced only when both sides
        // hold one; a mismatch ends the whole loop.
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected);
        }
    }
}

// A refused text, inf included, cannot be told apart from a real zero here.
TEST(LocaleNumberTest, Or0ReadsZeroForBadText)
{
    EXPECT_DOUBLE_EQ(LocaleNumberOr0(u"7.5", kUs), 7.5);
    EXPECT_DOUBLE_EQ(LocaleNumberOr0(u"1,2,3", kUs), 0.0);
    EXPECT_DOUBLE_EQ(LocaleNumberOr0(u"inf", kUs), 0.0);
    EXPECT_DOUBLE_EQ(LocaleNumberOr0(u"", kUs), 0.0);
}

struct ReadCase {
    const char* text;
    double expected;
};

// A reading is an optional sign, digits with at most one point, then an exponent only if digits
// follow "e" and its sign: "-0.5e-1x" reads -0.05, while "1e-" stops before the "e" and reads 1.
// Commas, a second point and a space all end the number.
TEST(LeadingNumberTest, ReadsTheLongestLeadingNumber)
{
    const ReadCase cases[] = {
        {"1,560", 1.0},
        {"N/A", 0.0},
        {"", 0.0},
        {"  12.5abc", 12.5},
        {"\t7", 7.0},
        {"-3", -3.0},
        {"+.5", 0.5},
        {"-.25x", -0.25},
        {"1e3", 1000.0},
        {"1E+2", 100.0},
        {"-0.5e-1x", -0.05},
        {"1e", 1.0},
        {"1e-", 1.0},
        {"1ex", 1.0},
        {"1.2.3", 1.2},
        {"12 34", 12.0},
        {".", 0.0},
        {"-", 0.0},
        {"+e5", 0.0},
        {"$5", 0.0},
        {"0x10", 0.0},
        // Overflow to infinity has no usable value: it reads 0.
        {"1e400", 0.0},
        {"-1e400", 0.0},
        {"1e-400", 0.0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.expected);
    }
    // Four hundred nines overflow the double range, so the result is 0, as for "1e400".
    EXPECT_DOUBLE_EQ(LeadingNumber(QString(400, QLatin1Char('9'))), 0.0);
}

// A view into a longer text ends where the view ends.
TEST(LeadingNumberTest, StopsAtTheEndOfTheView)
{
    const QString text = QStringLiteral("1.55e3");
    // "1.5" is all the view holds; at five characters the view ends at "1.55e", whose exponent has
    // no digits inside the view, so it reads 1.55 although the text goes on with "3".
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(text).left(3)), 1.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(text).left(5)), 1.55);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringView(text).left(0)), 0.0);
}

TEST(DeprNumberTest, WholeNumberRoundedElseLeadingNumber)
{
    // Both 2.675 and 1.005 are stored as doubles just below the half, yet they read 2.68 and 1.01,
    // and -0.004 rounds to 0. "1e5x" and "1,2,3" fail as whole numbers and fall back to the
    // leading number, which stops at the "e" or the comma and gives 1.
    const ReadCase cases[] = {
        // Whole-text locale numbers, rounded half away from zero to cents.
        {"30,000", 30000.0},
        {"7,500.456", 7500.46},
        {"2.675", 2.68},
        {"-2.675", -2.68},
        {"1.005", 1.01},
        {"-0.004", 0.0},
        {"1e5", 100000.0},
        // Otherwise the leading number, without exponent and unrounded.
        {"12abc", 12.0},
        {"-5.5x", -5.5},
        {"1e5x", 1.0},
        {"12.345.6", 12.345},
        {"1,2,3", 1.0},
        {"N/A", 0.0},
        {"", 0.0},
        {"inf", 0.0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        EXPECT_DOUBLE_EQ(DeprNumber(QString::fromUtf8(c.text), kUs), c.expected);
    }
    EXPECT_DOUBLE_EQ(DeprNumber(u"1.234,567", kDe), 1234.57);
    // A value near the top of the double range comes back unchanged, so the rounding to cents
    // keeps it finite.
    EXPECT_DOUBLE_EQ(DeprNumber(u"1e308", kUs), 1e308);
}

// Texts the grids show (grouped, at most two decimals) are read directly;
// near-miss shapes still go the locale's way. Exact values: the nearest
// double of the decimal shown.
TEST(DeprNumberTest, ShownMoneyReadsExactly)
{
    // These are compared with EXPECT_EQ, bit for bit. "1,23" and "12,34,567" break the three-digit
    // grouping and fall back to their leading number, and "1,234.5678" takes the locale reading,
    // rounded to 1234.57.
    const ReadCase cases[] = {
        {"12,345.67", 12345.67}, {"-1,000.5", -1000.5},     {"0.00", 0.0},   {"999", 999.0},
        {"123,456,789.01", 123456789.01}, {"1,23", 1.0},    {"1,234.5678", 1234.57}, {"12,34,567", 12.0},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(DeprNumber(QString::fromUtf8(c.text), kUs), c.expected) << c.text;
    EXPECT_EQ(DeprNumber(u"1.234,5", kDe), 1234.5);
}

}  // namespace

namespace {

const QLocale kFr(QLocale::French, QLocale::France);
const QLocale kCh(QLocale::German, QLocale::Switzerland);

struct TypedCase {
    const char* text;
    NumberKind kind;
    // One expected value for each of the four locales, in the order us, de, fr, ch.
    std::optional<double> us, de, fr, ch;  // nothing: refused with a reason
};

}  // namespace

// The one reader of typed numbers over the locales users type in, with the
// habits of the other ones: "%" after a rate, a currency sign with money,
// the grouping typed as a plain space or apostrophe.
TEST(TypedNumberTest, ReadsWhatUsersTypeInEveryLocale)
{
    using K = NumberKind;
    // A short name, so the table's columns stay aligned.
    const std::nullopt_t no = std::nullopt;
    // A dot before exactly three digits is a decimal point only in the US and Swiss locales, so
    // "7.125" as a rate reads there and is refused in German and French. Space grouping reads only
    // in French and apostrophe grouping only in Swiss German, while "1.000,50" reads 1000.5 as
    // money in all four. A "%" with money or a "$" with a rate is refused.
    const TypedCase cases[] = {
        {"7.5", K::Rate, 7.5, 7.5, 7.5, 7.5},
        {"7,5", K::Rate, 7.5, 7.5, 7.5, 7.5},
        {"6%", K::Rate, 6.0, 6.0, 6.0, 6.0},
        {" 6.25 % ", K::Rate, 6.25, 6.25, 6.25, 6.25},
        {"7.125", K::Rate, 7.125, no, no, 7.125},
        {"7,125", K::Rate, no, 7.125, 7.125, no},
        {"$1,000", K::Money, 1000.0, no, no, no},
        {"-$1,000.50", K::Money, -1000.5, -1000.5, -1000.5, -1000.5},
        {"1.000,50", K::Money, 1000.5, 1000.5, 1000.5, 1000.5},
        {"1.000,50 €", K::Money, 1000.5, 1000.5, 1000.5, 1000.5},
        {"200,000", K::Money, 200000.0, no, no, no},
        {"1,234", K::Money, 1234.0, no, no, no},
        {"200.000", K::Money, no, 200000.0, no, no},
        {"1 000,50", K::Money, no, no, 1000.5, no},
        {"1'000.50", K::Money, no, no, no, 1000.5},
        {"1000", K::Plain, 1000.0, 1000.0, 1000.0, 1000.0},
        {"abc", K::Plain, no, no, no, no},
        {"6%", K::Money, no, no, no, no},
        {"$6", K::Rate, no, no, no, no},
        {"%", K::Rate, no, no, no, no},
    };
    // Pointers to members pick each locale's expected column, so one loop checks every case in
    // every locale.
    const std::pair<const QLocale*, std::optional<double> TypedCase::*> locales[] = {
        {&kUs, &TypedCase::us}, {&kDe, &TypedCase::de}, {&kFr, &TypedCase::fr}, {&kCh, &TypedCase::ch}};
    for (const TypedCase& c : cases) {
        for (const auto& [locale, expected] : locales) {
            SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << locale->name().toStdString());
            const TypedReading reading = TypedNumber(QString::fromUtf8(c.text), c.kind, *locale);
            EXPECT_FALSE(reading.empty);
            // On a mismatch the message prints the reason that was given.
            ASSERT_EQ(reading.value.has_value(), (c.*expected).has_value()) << reading.problem.toStdString();
            if (reading.value) {
                EXPECT_DOUBLE_EQ(*reading.value, *(c.*expected));
                EXPECT_TRUE(reading.problem.isEmpty());
            } else {
                // A refusal must quote the trimmed input, so the reason shows what was refused.
                EXPECT_TRUE(reading.problem.contains(QString::fromUtf8(c.text).trimmed()))
                    << reading.problem.toStdString();
            }
        }
    }
}

// Blank input is marked empty, with no value and no reason, so it is never mistaken for 0 or for
// an error.
TEST(TypedNumberTest, EmptyTextIsEmptyNotZero)
{
    for (const char* text : {"", "   ", "\t"}) {
        const TypedReading reading = TypedNumber(QString::fromUtf8(text), NumberKind::Money, kUs);
        EXPECT_TRUE(reading.empty) << text;
        EXPECT_FALSE(reading.value.has_value()) << text;
        EXPECT_TRUE(reading.problem.isEmpty()) << text;
    }
}
