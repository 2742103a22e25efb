#include "annuity/annuity_math.h"

#include <QString>

#include <array>
#include <cmath>

namespace {

std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool PeriodsInRange(int n)
{
    return n >= 0 && n <= kAnnuityMaxPeriods;
}

// (1+x)^n - 1, without losing the small rates to the leading 1.
double PowMinus1(double x, int n)
{
    if (x > -1.0)
        return std::expm1(double(n) * std::log1p(x));
    return std::pow(1.0 + x, n) - 1.0;
}

// ((1+i)^n - (1+g)^n) / (i - g), the end-of-period sum of n deposits growing
// by g; its limit n (1+g)^(n-1) when i = g. Written as
// (1+g)^n expm1(n ln(1 + (i-g)/(1+g))) / (i-g) it stays exact when i and g
// differ in the last digits only, where the plain difference of powers
// would be noise.
double GrowingDepositSum(double i, double g, int n)
{
    if (n == 0)
        return 0.0;
    const double d = i - g;
    const double w = 1.0 + g;
    if (d == 0.0)
        return double(n) * std::pow(w, n - 1);
    if (w > 0.0 && 1.0 + i > 0.0) {
        const double stable = std::pow(w, n) * std::expm1(double(n) * std::log1p(d / w)) / d;
        if (std::isfinite(stable))
            return stable;
    }
    return (std::pow(1.0 + i, n) - std::pow(w, n)) / d;
}

// ((1+i)^n - 1 - n i) / i^2, the sum k (1+i)^(n-1-k) over the deposits k of
// the money increase. For small n i the difference loses its digits, so
// there the binomial series C(n,2) + C(n,3) i + C(n,4) i^2 + ... is summed.
double IncreaseSum(double i, int n)
{
    if (std::abs(double(n) * i) < 1e-2) {
        double sum = 0.0;
        double term = double(n) * double(n - 1) / 2.0;
        for (int k = 2; k <= n && term != 0.0; ++k) {
            sum += term;
            if (std::abs(term) < 1e-18 * std::abs(sum))
                break;
            term *= double(n - k) / double(k + 1) * i;
        }
        return sum;
    }
    return (PowMinus1(i, n) - double(n) * i) / (i * i);
}

}  // namespace

std::optional<double> FutureValue(double P, double A, double iRate, int nPeriod, double rRate, double aInc,
                                  DepositTiming iMode)
{
    if (!PeriodsInRange(nPeriod))
        return std::nullopt;
    const int n = nPeriod;
    const double i = iRate;
    const double g = rRate;
    const double a = aInc;
    // Terms with a zero factor are left out: their other factor may overflow.
    double value = P;
    if (i == 0.0) {
        // The balance plus the plain sum of the deposits.
        if (A != 0.0)
            value += g == 0.0 ? double(n) * A : A * (PowMinus1(g, n) / g);
        if (a != 0.0)
            value += a * double(n) * double(n - 1) / 2.0;
        return Finite(value);
    }
    const double v = 1.0 + i;
    const double start = iMode == DepositTiming::Beginning ? v : 1.0;
    // P v^n
    if (P != 0.0)
        value = P * std::pow(v, n);
    // A (v^n - w^n) / (i - g), times v for deposits at the beginning
    if (A != 0.0)
        value += A * start * GrowingDepositSum(i, g, n);
    // a (v^n - 1 - n i) / i^2, times v for deposits at the beginning
    if (a != 0.0)
        value += a * start * IncreaseSum(i, n);
    return Finite(value);
}

std::optional<double> FutureValue2(double P, double A, double iRate, int nPeriod, int mPays, double rRate,
                                   double aInc, DepositTiming iMode)
{
    if (!PeriodsInRange(nPeriod) || mPays < 1)
        return std::nullopt;
    const double v = 1.0 + iRate;
    const int m = mPays;
    const int b = nPeriod / m;  // whole years
    const int shift = iMode == DepositTiming::Beginning ? 1 : 0;
    double value = P != 0.0 ? P * std::pow(v, nPeriod) : 0.0;
    for (int y = 1; y <= b; ++y) {
        const double deposit = A * std::pow(1.0 + rRate, y - 1) + double(y - 1) * aInc;
        if (deposit == 0.0)
            continue;
        for (int j = 1; j <= m; ++j)
            value += deposit * std::pow(v, m * (b - y + 1) - j + shift);
    }
    return Finite(value);
}

std::optional<double> DepositFor(double FV, double PV, double i, int n, DepositTiming t)
{
    if (!PeriodsInRange(n) || n == 0)
        return std::nullopt;
    if (i == 0.0)
        return Finite((FV - PV) / double(n));
    const double growth = PowMinus1(i, n);  // v^n - 1
    const double v = 1.0 + i;
    // (FV - PV v^n) i / (v^n - 1), divided by v more for the beginning
    const double denominator = t == DepositTiming::Beginning ? v * growth : growth;
    if (denominator == 0.0)
        return std::nullopt;
    return Finite((FV - PV - PV * growth) * i / denominator);
}

std::optional<double> PeriodsFor(double FV, double i, double PV, double A, DepositTiming t)
{
    if (i == 0.0) {
        if (A == 0.0) {
            // Nothing moves the balance: the target is there already or never.
            if (FV == PV)
                return 0.0;
            return std::nullopt;
        }
        const double periods = FV != 0.0 ? (FV - PV) / std::abs(A) : PV / std::abs(A);
        return Finite(std::floor(periods));
    }
    if (i <= -1.0)
        return std::nullopt;
    // ln((A' + i FV) / (A' + i PV)) / ln v with A' = A, or A v at the beginning;
    // the ratio is 1 + i (FV - PV) / (A' + i PV).
    const double deposit = t == DepositTiming::Beginning ? A * (1.0 + i) : A;
    const double denominator = deposit + i * PV;
    // A deposit that only just matches the interest, up to rounding, never
    // moves the balance.
    if (std::abs(denominator) <= 1e-12 * (std::abs(deposit) + std::abs(i * PV)))
        return std::nullopt;
    const double change = i * (FV - PV) / denominator;
    if (!(change > -1.0) || !std::isfinite(change))
        return std::nullopt;
    return Finite(std::log1p(change) / std::log1p(i));
}

TargetTime PeriodsToTarget(double FV, double i, double PV, double A, DepositTiming t)
{
    using Outcome = TargetTime::Outcome;
    if (FV == PV)
        return {Outcome::AlreadyReached, 0.0};
    if (!(i > -1.0) || !std::isfinite(i) || !std::isfinite(FV) || !std::isfinite(PV) || !std::isfinite(A))
        return {Outcome::Stays, 0.0};
    const bool upwards = FV > PV;
    // Which way the balance moves: the sign of B'(k).
    double slope = A;
    if (i != 0.0) {
        const double deposit = t == DepositTiming::Beginning ? A * (1.0 + i) : A;
        const double level = deposit + i * PV;  // (PV + A'/i) i
        // A deposit that only just matches the interest, up to rounding,
        // never moves the balance.
        slope = std::abs(level) <= 1e-12 * (std::abs(deposit) + std::abs(i * PV)) ? 0.0 : level;
    }
    if (slope == 0.0)
        return {Outcome::Stays, 0.0};
    if ((slope > 0.0) != upwards)
        return {upwards ? Outcome::Falls : Outcome::AlreadyReached, 0.0};
    if (i == 0.0) {
        const std::optional<double> periods = Finite(std::floor((FV - PV) / A));
        return periods ? TargetTime{Outcome::Periods, *periods} : TargetTime{Outcome::Limit, 0.0};
    }
    const double change = i * (FV - PV) / slope;
    const std::optional<double> periods = change > -1.0 ? Finite(std::log1p(change) / std::log1p(i)) : std::nullopt;
    if (!periods || *periods < 0.0)
        return {Outcome::Limit, 0.0};
    return {Outcome::Periods, *periods};
}

QStringList AnnuityFrequencyList()
{
    return {QStringLiteral("Monthly (12)"), QStringLiteral("Twice a Month (24)"), QStringLiteral("Bi-weekly (26)"),
            QStringLiteral("Weekly (52)"),  QStringLiteral("Quarterly (4)"),      QStringLiteral("Annually (1)")};
}

std::optional<int> AnnuityFrequencyFromText(QStringView entry)
{
    static constexpr std::array<std::pair<const char16_t*, int>, 6> kMarks{
        {{u"(12)", 12}, {u"(24)", 24}, {u"(26)", 26}, {u"(4)", 4}, {u"(52)", 52}, {u"(1)", 1}}};
    for (const auto& [mark, perYear] : kMarks)
        if (entry.contains(QStringView(mark)))
            return perYear;
    return std::nullopt;
}
