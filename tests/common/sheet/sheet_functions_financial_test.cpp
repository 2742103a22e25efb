// IRR on the sheet: known closed-form rates, roots checked by their NPV,
// Newton's fallback and the cases without a rate.
#include "common/sheet/sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct IrrCase {
    std::vector<double> flows;
    const char* guess;       // formula text of the guess argument, or nullptr
    double expected;         // NaN: any root, checked by its NPV
};

double Npv(const std::vector<double>& flows, double rate)
{
    double sum = 0.0;
    for (size_t k = 0; k < flows.size(); ++k)
        sum += flows[k] / std::pow(1.0 + rate, double(k));
    return sum;
}

TEST(IrrTest, FindsTheRate)
{
    const double any = std::nan("");
    const IrrCase cases[] = {
        {{-100, 110}, nullptr, 0.1},
        {{-100, 0, 121}, "0.01", 0.1},
        {{-100, 60, 60}, nullptr, any},       // about 13.07 %
        {{100, -110}, nullptr, 0.1},          // signs reversed: the same rate
        {{-1000, 3000, -2200}, "0.5", any},   // two rates, 27.6 % and 72.4 %; Newton starts between them
        {{-100, 110}, "-0.999", 0.1},         // Newton crawls from the edge; the fallback brackets it
        {{-100, 110}, "50", 0.1},
        {{-100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 200}, "0.01", any},
        {{-500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr, any},  // a rate near -40 %
    };
    for (const IrrCase& c : cases) {
        Sheet sheet;
        QString trace;
        for (size_t k = 0; k < c.flows.size(); ++k) {
            sheet.SetNumber(int(k) + 1, 1, c.flows[k]);
            trace += QString::number(c.flows[k]) + u' ';
        }
        SCOPED_TRACE(trace.toStdString() + (c.guess ? c.guess : ""));
        const QString range = QStringLiteral("A1:A%1").arg(c.flows.size());
        sheet.SetFormula(1, 2, c.guess ? QStringLiteral("IRR(%1, %2)").arg(range, QString::fromLatin1(c.guess))
                                       : QStringLiteral("IRR(%1)").arg(range));
        const CellValue value = sheet.Value(1, 2);
        ASSERT_TRUE(value.IsNumber()) << ErrorText(value.error).toStdString();
        double scale = 0.0;
        for (double x : c.flows)
            scale += std::fabs(x);
        EXPECT_NEAR(Npv(c.flows, value.number), 0.0, 1e-9 * scale) << value.number;
        if (!std::isnan(c.expected)) {
            EXPECT_NEAR(value.number, c.expected, 1e-12);
        }
    }
}

TEST(IrrTest, NoRateGivesNum)
{
    Sheet sheet;
    sheet.SetNumber(1, 1, 100);
    sheet.SetNumber(2, 1, 50);
    sheet.SetText(3, 1, QStringLiteral("note"));  // texts in the range are skipped
    sheet.SetFormula(1, 2, QStringLiteral("IRR(A1:A3)"));
    EXPECT_EQ(sheet.Value(1, 2).error, CellError::Num);
    sheet.SetNumber(1, 1, -100);
    EXPECT_NEAR(sheet.Number(1, 2), -0.5, 1e-12);  // -100 + 50/(1+r) = 0
    sheet.SetFormula(2, 1, QStringLiteral("1/0"));
    EXPECT_EQ(sheet.Value(1, 2).error, CellError::DivZero);
    sheet.SetFormula(1, 3, QStringLiteral("IRR(A1:A3, \"x\")"));
    EXPECT_EQ(sheet.Value(1, 3).error, CellError::DivZero);
    sheet.SetNumber(2, 1, 50);
    EXPECT_EQ(sheet.Value(1, 3).error, CellError::Value);
}

} // namespace
