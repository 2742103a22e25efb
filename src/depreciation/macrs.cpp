#include "depreciation/macrs.h"

#include "common/format/number_format.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

// Mid-quarter: the part of the first year before the asset's mid-quarter,
// in twelfths (quarter 1 to 4).
constexpr std::array<double, 5> kQuarterStart{0.5, 1.5 / 12, 4.5 / 12, 7.5 / 12, 10.5 / 12};

double StraightLineRate(int y, int wholeYears, int c, int h, double recovery)
{
    const double r = 1 / recovery;
    const int years = wholeYears;
    if (c > kMacrsMidMonth) {
        const int m = c - kMacrsMidMonth;
        if (y == 1)
            return r * (12 - m + 0.5) / 12;
        if (y <= years)
            return r;
        if (y == years + 1) {
            if (h == 1)
                return m < 7 ? r * (m + 5.5) / 12 : r;
            return r * (m - 0.5) / 12;
        }
        if (y == years + 2 && m >= 7)
            return r * (m - 6.5) / 12;
        return 0;
    }
    const double q = c >= 0 && c <= 4 ? kQuarterStart[size_t(c)] : 0;
    if (y == 1)
        return r * (1 - q);
    if (y <= years)
        return r;
    if (y == years + 1) {
        if (h == 0)
            return r * q;
        return c == 1 || c == 2 ? r * (q + 0.5) : r;
    }
    if (y == years + 2 && c >= 3 && h == 1)
        return r * (q - 0.5);
    return 0;
}

double DecliningBalanceRate(double k, int y, int wholeYears, int c, int h, double recovery)
{
    if (c < 0 || c > 4)
        return 0;
    const double d = k / recovery;
    // First-year rate and the fraction of a year left at the end.
    static constexpr std::array<double, 5> kFirstYear{0.5, 10.5 / 12, 7.5 / 12, 4.5 / 12, 1.5 / 12};
    const double f1 = d * kFirstYear[size_t(c)];
    // The part of a year the recovery runs past the last whole year; the
    // straight-line share of year j spreads over (wholeYears - j + 1) + p
    // years. A half period adds half a year under every convention: with the
    // half-year convention it makes the last year a full one.
    const double p = kQuarterStart[size_t(c)] + (h == 1 ? 0.5 : 0);
    if (y == 1)
        return f1;

    // Declining balance until straight line over the rest gives at least as
    // much; from then on the amount stays.
    double accumulated = f1;
    double amount = 0;
    bool straight = false;
    for (int j = 2; j <= y; ++j) {
        if (straight)
            continue;
        const double rest = (wholeYears - j + 1) + p;
        if (1 / rest >= d) {
            straight = true;
            amount = (1 - accumulated) / rest;
        } else {
            amount = (1 - accumulated) * d;
            accumulated += amount;
        }
    }
    if (y <= wholeYears)
        return amount;
    if (y == wholeYears + 1) {
        if (h == 0)
            return amount * kQuarterStart[size_t(c)];
        return c <= 2 ? amount * p : amount;
    }
    if (y == wholeYears + 2 && c >= 3 && h == 1)
        return amount * (p - 1);
    return 0;
}

}  // namespace

double MACRSRate(double factor, int wholeYears, int year, int convention, int halfPeriod)
{
    if (wholeYears <= 0 || year < 1)
        return 0;
    const double recovery = halfPeriod == 1 ? wholeYears + 0.5 : wholeYears;
    if (factor == 0)
        return StraightLineRate(year, wholeYears, convention, halfPeriod, recovery);
    return DecliningBalanceRate(factor, year, wholeYears, convention, halfPeriod, recovery);
}

int MACRSConventionCode(QStringView convention, QStringView service)
{
    if (convention == u"Mid-Quarter") {
        if (service == u"1Q")
            return 1;
        if (service == u"2Q")
            return 2;
        if (service == u"3Q")
            return 3;
        return 4;
    }
    if (convention == u"Mid-Month") {
        for (int month = 1; month <= 12; ++month) {
            if (service == QString::number(month))
                return kMacrsMidMonth + month;
        }
    }
    return kMacrsHalfYear;
}

int MACRSGridRows(const MacrsInputs& in)
{
    const int c = in.convention;
    const bool spills = in.page == MacrsPage::ByMethod
                            ? in.halfPeriod == 1 && (c >= kMacrsMidMonth + 7 || c == 3 || c == 4)
                            : (in.wholeYears == 27 || in.wholeYears == 31) && c >= kMacrsMidMonth + 7;
    return in.wholeYears + (spills ? 3 : 2);
}

std::vector<double> MACRSSchedule(const MacrsInputs& in)
{
    std::vector<double> rates;
    const int years = MACRSGridRows(in) - 1;
    rates.reserve(size_t(std::max(years, 0)));
    for (int y = 1; y <= years; ++y)
        rates.push_back(RoundAsShown(MACRSRate(in.factor, in.wholeYears, y, in.convention, in.halfPeriod), 10));
    return rates;
}

double RoundAsShown(double value, int places)
{
    const QString pattern = places > 0 ? QStringLiteral("0.") + QString(places, u'0') : QStringLiteral("0");
    const std::string shown = FormatNumber(value, pattern, QLocale::c()).toStdString();
    double rounded = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), rounded);
    return error == std::errc() ? rounded : value;
}

std::span<const MacrsClass> MacrsClasses()
{
    static const QString db200 = QStringLiteral(" 200% Declining Balance -> SL");
    static const QString db150 = QStringLiteral(" 150% Declining Balance -> SL");
    static const QString sl = QStringLiteral(" Straight Line");
    static const std::array<MacrsClass, 10> classes{{
        {QStringLiteral("3-Year Property"), 3, 2, 0, QStringLiteral("3"), db200},
        {QStringLiteral("5-Year Property"), 5, 2, 0, QStringLiteral("5"), db200},
        {QStringLiteral("7-Year Property"), 7, 2, 0, QStringLiteral("7"), db200},
        {QStringLiteral("10-Year Property"), 10, 2, 0, QStringLiteral("10"), db200},
        {QStringLiteral("15-Year Property"), 15, 1.5, 0, QStringLiteral("15"), db150},
        {QStringLiteral("20-Year Property"), 20, 1.5, 0, QStringLiteral("20"), db150},
        {QStringLiteral("27.5-Year Residential Rental Property"), 27, 0, 1, QStringLiteral("27.5"), sl},
        {QStringLiteral("31.5-Year Nonresidential Real Property"), 31, 0, 1, QStringLiteral("31.5"), sl},
        {QStringLiteral("39-Year Nonresidential Real Property"), 39, 0, 0, QStringLiteral("39"), sl},
        {QStringLiteral("40-Year Resi Rental and Nonresi Real"), 40, 0, 0, QStringLiteral("40"), sl},
    }};
    return classes;
}

QStringList MacrsRecoveryPeriods()
{
    QStringList periods{QStringLiteral("2.5")};
    for (int i = 3; i <= 49; ++i) {
        periods << QString::number(i);
        periods << QString::number(i) + QStringLiteral(".5");
    }
    periods << QStringLiteral("50");
    return periods;
}

QStringList MacrsMethodNames()
{
    return {QStringLiteral("200% Declining Balance"), QStringLiteral("150% Declining Balance"),
            QStringLiteral("Straight Line")};
}

double MacrsMethodFactor(int index)
{
    switch (index) {
    case 0: return 2;
    case 1: return 1.5;
    default: return 0;
    }
}
