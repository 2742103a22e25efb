// Formula reading and evaluation: precedence, references, functions, errors
// and hostile input. Expected values are worked by hand under the rules of
// common spreadsheets (unary minus before "^", "^" from the left).
#include "common/sheet/sheet.h"

#include <gtest/gtest.h>

#include <variant>

namespace {

using Expected = std::variant<double, CellError, const char*>;

// expected holds a number, an error, or the text the cell must show.
struct FormulaCase {
    const char* formula;
    Expected expected;
};

// A1 = 2, A2 = 3, A3 = "abc", A4 empty, A5 = "4" (a text), B1 = 10.
class FormulaTest : public testing::Test {
protected:
    // A4 is never set, so it stays empty.
    void SetUp() override
    {
        sheet.SetNumber(1, 1, 2);
        sheet.SetNumber(2, 1, 3);
        sheet.SetText(3, 1, QStringLiteral("abc"));
        sheet.SetText(5, 1, QStringLiteral("4"));
        sheet.SetNumber(1, 2, 10);
    }

    // Every formula goes into row 10, column 10, away from the inputs, so no case reads its own
    // cell, and each case overwrites the one before.
    void Check(const FormulaCase& c)
    {
        SCOPED_TRACE(c.formula);
        sheet.SetFormula(10, 10, QString::fromUtf8(c.formula));
        const CellValue value = sheet.Value(10, 10);
        if (const double* number = std::get_if<double>(&c.expected)) {
            ASSERT_TRUE(value.IsNumber()) << ErrorText(value.error).toStdString() << value.text.toStdString();
            EXPECT_DOUBLE_EQ(value.number, *number);
        } else if (const CellError* error = std::get_if<CellError>(&c.expected)) {
            ASSERT_TRUE(value.IsError()) << value.number;
            // Compared through ErrorText, so a mismatch prints error names rather than enum
            // values.
            EXPECT_EQ(ErrorText(value.error), ErrorText(*error));
        } else {
            ASSERT_TRUE(value.IsText());
            EXPECT_EQ(value.text, QString::fromUtf8(std::get<const char*>(c.expected)));
        }
    }

    Sheet sheet;
};

// "-2^2" is (-2)^2 = 4; "2^3^2" is (2^3)^2 = 64; "1=1=1" is (1=1)=1, so 1. Text compares without
// case and above any number ("A3>100"), and the empty A4 equals both 0 and "".
TEST_F(FormulaTest, OperatorsAndPrecedence)
{
    const FormulaCase cases[] = {
        {"1+2*3", 7.0},
        {"=(1+2)*3", 9.0},
        {"10-4-3", 3.0},
        {"12/4/3", 1.0},
        {"2^3^2", 64.0},
        {"-2^2", 4.0},
        {"2^-1", 0.5},
        {"--3", 3.0},
        {"+-+3", -3.0},
        {"50%", 0.5},
        {"200*8%", 16.0},
        {"1+2=3", 1.0},
        {"1<2", 1.0},
        {"2<=1", 0.0},
        {"3>=3", 1.0},
        {"3<>3", 0.0},
        {"1=1=1", 1.0},
        {" 1 +\t2 ", 3.0},
        {"1.5e3+.5", 1500.5},
        {"\"a\"=\"A\"", 1.0},
        {"A3>100", 1.0},
        {"A4=0", 1.0},
        {"A4=\"\"", 1.0},
        {"TRUE+true", 2.0},
    };
    for (const FormulaCase& c : cases)
        Check(c);
}

TEST_F(FormulaTest, ReferencesAndValues)
{
    // "$a$1+$B1+A$2" is 2 + 10 + 3 = 15. The text "4" in A5 counts as 4 in arithmetic but "abc"
    // gives #VALUE!. Row 0, column IW and row 16385 lie off the sheet and give #REF!, and a range
    // outside a function gives #VALUE!.
    const FormulaCase cases[] = {
        {"A1*A2+B1", 16.0},
        {"-a1", -2.0},
        {"$a$1+$B1+A$2", 15.0},
        {"A4+1", 1.0},
        {"A4", 0.0},
        {"A5+1", 5.0},
        {"A3", "abc"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"A3+1", CellError::Value},
        {"-A3", CellError::Value},
        {"A0", CellError::Ref},
        {"$A$0", CellError::Ref},
        {"IW1", CellError::Ref},
        {"A16385", CellError::Ref},
        {"A1:A2", CellError::Value},
        {"A1:A2+1", CellError::Value},
    };
    for (const FormulaCase& c : cases)
        Check(c);
}

TEST_F(FormulaTest, Functions)
{
    // SUM(A1:A5) is 2 + 3 because cell texts are skipped, yet a literal "4" inside SUM is added.
    // ROUND goes half away from zero, MOD takes the sign of the divisor (-1 mod 3 = 2), and an IF
    // branch that is not taken may hold an error. NPV(0.1,110,121) is 110/1.1 + 121/1.21 = 100 +
    // 100.
    const FormulaCase cases[] = {
        {"SUM(A1:A5)", 5.0},  // the texts in A3 and A5 are skipped
        {"sum(B5:A1)", 15.0},  // backwards range read as A1:B5
        {"SUM(A1,A2,5)", 10.0},
        {"SUM(A3)", 0.0},
        {"SUM(\"4\",1)", 5.0},
        {"SUM(\"x\")", CellError::Value},
        {"MIN(A1:B2)", 2.0},
        {"MAX(A1:B2)", 10.0},
        {"MAX(A3:A4)", 0.0},
        {"AVERAGE(A1:A2)", 2.5},
        {"AVERAGE(A4)", CellError::DivZero},
        {"ABS(-3)", 3.0},
        {"ROUND(2.675,2)", 2.68},
        {"ROUND(-2.5)", -3.0},
        {"ROUND(1234,-2)", 1200.0},
        {"INT(-1.5)", -2.0},
        {"MOD(-1,3)", 2.0},
        {"MOD(1,0)", CellError::DivZero},
        {"SQRT(16)", 4.0},
        {"SQRT(-1)", CellError::Num},
        {"IF(A1>1,10,20)", 10.0},
        {"IF(A1>5,10,20)", 20.0},
        {"IF(0,1)", 0.0},
        {"if(a1=2,\"yes\",\"no\")", "yes"},
        {"IF(1,5,1/0)", 5.0},
        {"IF(1/0,1,2)", CellError::DivZero},
        {"IF(A3,1,2)", CellError::Value},
        {"IF(1,IF(0,1,IF(1,3,4)),5)+1", 4.0},
        {"SUM(IF(1,A1:A2,B1))", 5.0},
        {"AND(1,A1>1)", 1.0},
        {"OR(0,0)", 0.0},
        {"NOT(A4)", 1.0},
        {"NPV(0.1,110,121)", 200.0},
        {"NPV(B1/100,A1:A2)", 2 / 1.1 + 3 / 1.21},
        {"ABS(A1:A2)", CellError::Value},
    };
    for (const FormulaCase& c : cases)
        Check(c);
}

TEST_F(FormulaTest, Errors)
{
    // Overflow to infinity is #NUM! and passes through a comparison. The first error from the left
    // wins. An unknown function or a bare word is #NAME?, while a literal out of range, too few IF
    // arguments or "&" cannot be read and give #SYNTAX.
    const FormulaCase cases[] = {
        {"1/0", CellError::DivZero},
        {"0^-1", CellError::DivZero},
        {"(-8)^(1/3)", CellError::Num},
        {"1e308*10", CellError::Num},
        {"1e308*10>1", CellError::Num},
        {"(1/0)+A3", CellError::DivZero},  // the first error from the left wins
        {"A3+(1/0)", CellError::Value},
        {"FOO(1)", CellError::Name},
        {"abc", CellError::Name},
        {"SUM()", CellError::Syntax},
        {"ROUND(1,2,3)", CellError::Syntax},
        {"1+", CellError::Syntax},
        {"(1", CellError::Syntax},
        {"1)", CellError::Syntax},
        {"", CellError::Syntax},
        {"=", CellError::Syntax},
        {"$", CellError::Syntax},
        {"A1:", CellError::Syntax},
        {":A1", CellError::Syntax},
        {"1 2", CellError::Syntax},
        {"\"open", CellError::Syntax},
        {"@#!", CellError::Syntax},
        {"1e999", CellError::Syntax},
        {"IF(1)", CellError::Syntax},
        {"A1&B1", CellError::Syntax},
    };
    for (const FormulaCase& c : cases)
        Check(c);
}

TEST(FormulaReferenceTest, RelativeAndAbsoluteReferencesFollowTheirCell)
{
    // Rows 1-50 share one relative form: C(r) = A(r) * $B$1 + A(r-1) (0 above row 1).
    Sheet sheet;
    // B1 = 3 is the absolute factor for every row.
    sheet.SetNumber(1, 2, 3);
    for (int r = 1; r <= 50; ++r) {
        sheet.SetNumber(r, 1, r);
        sheet.SetFormula(r, 3, QStringLiteral("A%1*$B$1+A%2").arg(r).arg(r - 1));
    }
    // Mixed: D(r) = $A(r) * B$1 at two positions.
    sheet.SetFormula(4, 4, QStringLiteral("$A4*B$1"));
    sheet.SetFormula(7, 4, QStringLiteral("$A7*B$1"));
    sheet.SetNumber(1, 5, 100);
    sheet.SetFormula(4, 5, QStringLiteral("$A4*E$1"));
    // Row 1's formula reads A0, off the sheet.
    EXPECT_EQ(sheet.Value(1, 3).error, CellError::Ref);  // A0
    for (int r = 2; r <= 50; ++r)
        EXPECT_DOUBLE_EQ(sheet.Number(r, 3), r * 3.0 + (r - 1)) << r;
    // D4 = 4 * 3 = 12, D7 = 7 * 3 = 21 and E4 = 4 * 100 = 400.
    EXPECT_DOUBLE_EQ(sheet.Number(4, 4), 12.0);
    EXPECT_DOUBLE_EQ(sheet.Number(7, 4), 21.0);
    EXPECT_DOUBLE_EQ(sheet.Number(4, 5), 400.0);
    EXPECT_EQ(sheet.FormulaText(9, 3), QStringLiteral("=A9*$B$1+A8"));

    sheet.SetNumber(1, 2, 4);
    // Changing B1 recalculates the whole column: C50 = 50 * 4 + 49.
    EXPECT_DOUBLE_EQ(sheet.Number(50, 3), 50 * 4.0 + 49);
}

TEST(FormulaBadInputTest, HostileTextsGiveValuesOrErrors)
{
    Sheet sheet;
    sheet.SetNumber(1, 1, 1);
    // Text without "=" stays text, however long.
    const QString longText(10000, QLatin1Char('x'));
    const QString sum = QStringLiteral("=") + QStringLiteral("1+").repeated(5000) + QStringLiteral("1");
    // A flat chain of 5001 terms reads. Parentheses read at 200 levels but not at 5000, and 300
    // nested SUM or IF calls give #SYNTAX.
    const QString deep = QStringLiteral("=") + QString(5000, u'(') + u'1' + QString(5000, u')');
    const QString nested = QStringLiteral("=") + QString(200, u'(') + u'1' + QString(200, u')');
    const QString deepCalls = QStringLiteral("=") + QStringLiteral("SUM(").repeated(300) + u'1' + QString(300, u')');
    const QString deepIf = QStringLiteral("=") + QStringLiteral("IF(1,").repeated(300) + u'1' + QString(300, u')');
    // Five thousand minus signs cancel in pairs, so the result is A1 = 1.
    const QString minus = QStringLiteral("=") + QString(5000, u'-') + QStringLiteral("A1");
    const QString tooLong = QStringLiteral("=") + QStringLiteral("1+").repeated(40000) + u'1';

    sheet.EnterTyped(2, 1, longText);
    EXPECT_EQ(sheet.Value(2, 1).text, longText);
    sheet.EnterTyped(3, 1, sum);
    EXPECT_DOUBLE_EQ(sheet.Number(3, 1), 5001.0);
    sheet.EnterTyped(4, 1, deep);
    EXPECT_EQ(sheet.Value(4, 1).error, CellError::Syntax);
    sheet.EnterTyped(5, 1, nested);
    EXPECT_DOUBLE_EQ(sheet.Number(5, 1), 1.0);
    sheet.EnterTyped(6, 1, deepCalls);
    EXPECT_EQ(sheet.Value(6, 1).error, CellError::Syntax);
    sheet.EnterTyped(7, 1, deepIf);
    EXPECT_EQ(sheet.Value(7, 1).error, CellError::Syntax);
    sheet.EnterTyped(8, 1, minus);
    EXPECT_DOUBLE_EQ(sheet.Number(8, 1), 1.0);
    sheet.EnterTyped(9, 1, tooLong);
    EXPECT_EQ(sheet.Value(9, 1).error, CellError::Syntax);
    // IV16384 is the last cell of the sheet, so the range takes in A10 itself.
    sheet.EnterTyped(10, 1, QStringLiteral("=SUM(A1:IV16384)"));
    EXPECT_EQ(sheet.Value(10, 1).error, CellError::Circular);  // the range holds the cell itself
    // B1 = 1 + 5001 + 1 + 1 plus the empty B2 read as 0.
    sheet.EnterTyped(1, 2, QStringLiteral("=SUM(A1,A3,A5,A8)+B2"));
    EXPECT_DOUBLE_EQ(sheet.Number(1, 2), 1.0 + 5001.0 + 1.0 + 1.0);
}

} // namespace
