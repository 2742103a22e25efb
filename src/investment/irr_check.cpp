#include "investment/irr_check.h"

#include "common/numbers/number_reading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <utility>

namespace {

constexpr double kDaysPerYear = 365.0;
// Points of the scan over ln(1 + r); neighbours are about 0.7 % apart in 1 + r.
constexpr int kScanPoints = 2000;
// Brent stops when the bracket is this narrow in r (plus a few ulps of r).
constexpr double kRateTolerance = 1e-13;
constexpr int kMaxIterations = 200;
// A shown IRR further than this (annual, as a fraction) from every root is none of them.
constexpr double kShownMatch = 0.01;

// NPV(r) times a positive factor, evaluated in x = ln(1 + r) so that no term
// overflows anywhere in the range: for r >= 0, sum a_k u^(t_k - t_first) with
// u = (1 + r)^-scale <= 1; for r < 0, sum a_k w^(t_last - t_k) with w = (1 +
// r)^scale < 1. Both are NPV times a power of 1 + r, so they have its roots
// and its sign, and they meet at r = 0. Zero amounts are dropped, so the
// leading term is never one that underflows to 0.
class ScaledNpv {
public:
    ScaledNpv(const std::vector<double>& amounts, const std::vector<double>& offsets, double scale)
    {
        std::vector<std::pair<double, double>> terms;
        for (std::size_t k = 0; k < amounts.size() && k < offsets.size(); ++k) {
            if (amounts[k] != 0.0 && std::isfinite(amounts[k]))
                terms.emplace_back(offsets[k] * scale, amounts[k]);
        }
        std::sort(terms.begin(), terms.end());
        std::map<double, std::size_t> known;
        for (std::size_t k = 0; k < terms.size(); ++k) {
            amounts_.push_back(terms[k].second);
            magnitude_ += std::fabs(terms[k].second);
            if (k == 0)
                continue;
            // Terms at one time share a running power: a gap of 0 costs nothing.
            const double gap = terms[k].first - terms[k - 1].first;
            const auto [it, added] = known.try_emplace(gap, gaps_.size());
            if (added)
                gaps_.push_back(gap);
            gapOf_.push_back(it->second);
        }
    }

    bool Empty() const { return amounts_.empty(); }
    // Sum of |a_k|: what "numerically zero" is measured against.
    double Magnitude() const { return magnitude_; }

    double operator()(double rate) const
    {
        const double x = std::log1p(rate);
        const double sign = x >= 0.0 ? -1.0 : 1.0;
        thread_local std::vector<double> factors;
        factors.resize(gaps_.size());
        for (std::size_t g = 0; g < gaps_.size(); ++g)
            factors[g] = std::exp(sign * x * gaps_[g]);
        double power = 1.0;
        const std::size_t n = amounts_.size();
        if (x >= 0.0) {
            double sum = amounts_[0];
            for (std::size_t k = 1; k < n; ++k) {
                power *= factors[gapOf_[k - 1]];
                sum += amounts_[k] * power;
            }
            return sum;
        }
        double sum = amounts_[n - 1];
        for (std::size_t k = n - 1; k > 0; --k) {
            power *= factors[gapOf_[k - 1]];
            sum += amounts_[k - 1] * power;
        }
        return sum;
    }

private:
    std::vector<double> amounts_;      // non-zero amounts by ascending time
    std::vector<double> gaps_;         // distinct time steps between neighbours, in rate periods
    std::vector<std::size_t> gapOf_;   // step k-1 -> k as an index into gaps_
    double magnitude_ = 0.0;
};

// Brent's method on [a, b] with f(a) and f(b) of opposite signs (or one 0):
// inverse quadratic interpolation and secant steps, bisection when they do
// not shrink the bracket fast enough. Stops on the width of the bracket.
template <typename F>
double Brent(const F& f, double a, double b, double fa, double fb)
{
    if (fa == 0.0)
        return a;
    if (fb == 0.0)
        return b;
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        if ((fb > 0.0) == (fc > 0.0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol = 2.0 * std::numeric_limits<double>::epsilon() * std::fabs(b) + 0.5 * kRateTolerance;
        const double m = 0.5 * (c - b);
        if (std::fabs(m) <= tol || fb == 0.0)
            return b;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p = 0.0;
            double q = 0.0;
            if (a == c) {
                p = 2.0 * m * s;
                q = 1.0 - s;
            } else {
                const double qa = fa / fc;
                const double r = fb / fc;
                p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0)
                q = -q;
            else
                p = -p;
            if (2.0 * p < std::min(3.0 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = m;
                e = m;
            }
        } else {
            d = m;
            e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0.0 ? tol : -tol);
        fb = f(b);
    }
    return b;
}

// Golden-section search for the x in [a, b] where sign * f is least: where a
// pair of close roots between two scan points would dip through zero.
template <typename F>
std::pair<double, double> Dip(const F& f, double a, double b, double sign)
{
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = b - ratio * (b - a);
    double x2 = a + ratio * (b - a);
    double f1 = sign * f(x1);
    double f2 = sign * f(x2);
    for (int i = 0; i < 80 && b - a > kRateTolerance; ++i) {
        if (f1 <= 0.0 || f2 <= 0.0)
            break;
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - ratio * (b - a);
            f1 = sign * f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + ratio * (b - a);
            f2 = sign * f(x2);
        }
    }
    return f1 < f2 ? std::pair(x1, f1 * sign) : std::pair(x2, f2 * sign);
}

double Sign(double value)
{
    return value > 0.0 ? 1.0 : (value < 0.0 ? -1.0 : 0.0);
}

// Day offsets from the first flow's date; empty when a date is missing.
std::vector<double> DayOffsets(const std::vector<QDate>& dates, std::size_t count)
{
    if (dates.size() < count || count == 0)
        return {};
    std::vector<double> days;
    days.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!dates[i].isValid())
            return {};
        days.push_back(double(dates[0].daysTo(dates[i])));
    }
    return days;
}

std::vector<double> CleanFlows(const std::vector<double>& flows)
{
    std::vector<double> clean;
    clean.reserve(flows.size());
    for (const double flow : flows)
        clean.push_back(std::isfinite(flow) ? flow : 0.0);
    return clean;
}

std::optional<std::size_t> Nearest(const std::vector<double>& values, double target)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!best || std::fabs(values[i] - target) < std::fabs(values[*best] - target))
            best = i;
    }
    return best;
}

Measure Finite(double value)
{
    return std::isfinite(value) ? Measure(value) : std::nullopt;
}

}  // namespace

int SignChanges(const std::vector<double>& flows)
{
    int changes = 0;
    double last = 0.0;
    for (const double flow : flows) {
        const double sign = std::isfinite(flow) ? Sign(flow) : 0.0;
        if (sign == 0.0)
            continue;
        if (last != 0.0 && sign != last)
            ++changes;
        last = sign;
    }
    return changes;
}

std::vector<double> NpvRoots(const std::vector<double>& amounts, const std::vector<double>& offsets, double scale)
{
    std::vector<double> roots;
    const ScaledNpv npv(amounts, offsets, scale);
    if (npv.Empty())
        return roots;

    // Scan evenly in ln(1 + r), where the terms are plain exponentials.
    const double low = std::log1p(kRootLowRate);
    const double high = std::log1p(kRootHighRate);
    std::vector<double> rates(kScanPoints + 1);
    std::vector<double> values(kScanPoints + 1);
    for (int j = 0; j <= kScanPoints; ++j) {
        rates[size_t(j)] = std::expm1(low + (high - low) * j / kScanPoints);
        values[size_t(j)] = npv(rates[size_t(j)]);
    }
    // Rounding noise: a dip this close to zero is a double root.
    const double noise = 1e-12 * npv.Magnitude();
    for (int j = 0; j <= kScanPoints; ++j) {
        const std::size_t i = size_t(j);
        const double here = values[i];
        if (here == 0.0) {
            if (j > 0 && j < kScanPoints)
                roots.push_back(rates[i]);
            continue;
        }
        if (j == kScanPoints)
            break;
        const double next = values[i + 1];
        if (next != 0.0 && Sign(here) != Sign(next)) {
            roots.push_back(Brent(npv, rates[i], rates[i + 1], here, next));
            continue;
        }
        // Same sign at three points with the middle nearest zero: two close
        // roots (or a touching one) may sit between the outer two.
        if (j == 0 || next == 0.0 || Sign(values[i - 1]) != Sign(here))
            continue;
        if (std::fabs(here) > std::fabs(values[i - 1]) || std::fabs(here) > std::fabs(next))
            continue;
        const double sign = Sign(here);
        const auto [at, least] = Dip(npv, rates[i - 1], rates[i + 1], sign);
        if (Sign(least) == -sign) {
            roots.push_back(Brent(npv, rates[i - 1], at, values[i - 1], least));
            roots.push_back(Brent(npv, at, rates[i + 1], least, next));
        } else if (std::fabs(least) <= noise) {
            roots.push_back(at);
        }
    }
    std::sort(roots.begin(), roots.end());
    // A root on a scan point or found twice around a dip counts once.
    roots.erase(std::unique(roots.begin(), roots.end(),
                            [](double a, double b) { return std::fabs(a - b) <= 1e-10 * (1.0 + std::fabs(a)); }),
                roots.end());
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [](double r) { return !(r > kRootLowRate && r < kRootHighRate); }),
                roots.end());
    return roots;
}

double EffectiveAnnualRate(double nominal, double periodsPerYear)
{
    // (1 + r/m)^m - 1 through log1p/expm1, exact for small rates too.
    return std::expm1(periodsPerYear * std::log1p(nominal / periodsPerYear));
}

double PeriodsPerYear(InvestmentPeriod period)
{
    return IsPeriodic(period) ? kDaysPerYear / DaysPerPeriod(period) : 1.0;
}

Measure Xnpv(const std::vector<double>& flows, const std::vector<QDate>& dates, double rate)
{
    const std::vector<double> days = DayOffsets(dates, flows.size());
    if (days.empty() || dates.size() != flows.size())
        return std::nullopt;
    const double logGrowth = std::log1p(rate);
    double sum = 0.0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        if (std::isfinite(flows[i]))
            sum += flows[i] * std::exp(-days[i] / kDaysPerYear * logGrowth);
    }
    return Finite(sum);
}

Measure Xirr(const std::vector<double>& flows, const std::vector<QDate>& dates)
{
    const std::vector<double> days = DayOffsets(dates, flows.size());
    if (days.empty() || dates.size() != flows.size())
        return std::nullopt;
    const std::vector<double> roots = NpvRoots(CleanFlows(flows), days, 1.0 / kDaysPerYear);
    if (const std::optional<std::size_t> nearest = Nearest(roots, kRootGuess))
        return roots[*nearest];
    return std::nullopt;
}

Measure SimplePayback(const CashFlowSet& set)
{
    const std::vector<double> flows = CleanFlows(set.flows);
    const bool periodic = IsPeriodic(set.period);
    const std::vector<double> days = periodic ? std::vector<double>() : DayOffsets(set.dates, flows.size());
    if (!periodic && days.empty())
        return std::nullopt;
    double running = 0.0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const double before = running;
        running += flows[i];
        if (before < 0.0 && running >= 0.0) {
            // The part of flow i needed to bring the running sum to 0.
            const double fraction = -before / flows[i];
            if (periodic)
                return Finite(double(i) - 1.0 + fraction);
            return Finite(days[i - 1] + (days[i] - days[i - 1]) * fraction);
        }
    }
    return std::nullopt;
}

IrrCheck CheckIrr(const CashFlowSet& set, const CashFlowResults& results, const std::vector<double>* knownRoots)
{
    IrrCheck check;
    const std::vector<double> flows = CleanFlows(set.flows);
    check.signChanges = SignChanges(flows);
    check.simplePayback = SimplePayback(set);

    const bool periodic = IsPeriodic(set.period);
    const double perYear = PeriodsPerYear(set.period);
    std::vector<double> offsets;
    if (periodic) {
        offsets.resize(flows.size());
        std::iota(offsets.begin(), offsets.end(), 0.0);
    } else {
        offsets = DayOffsets(set.dates, flows.size());
    }
    if (knownRoots) {
        check.roots = *knownRoots;
    } else if (!offsets.empty()) {
        // A periodic root is per period; it is shown as the IRR is, times 365 / D.
        for (const double root : NpvRoots(flows, offsets, periodic ? 1.0 : 1.0 / kDaysPerYear))
            check.roots.push_back(root * perYear);
    }
    for (const double root : check.roots)
        check.effectiveRoots.push_back(EffectiveAnnualRate(root, perYear));
    if (results.irr) {
        const std::optional<std::size_t> nearest = Nearest(check.roots, *results.irr);
        if (nearest && std::fabs(check.roots[*nearest] - *results.irr) <= kShownMatch)
            check.shownRoot = nearest;
    }
    check.usedRoot = check.shownRoot ? check.shownRoot : Nearest(check.roots, kRootGuess);
    if (check.usedRoot)
        check.irrEffective = check.effectiveRoots[*check.usedRoot];
    if (results.mirr)
        check.mirrEffective = Finite(EffectiveAnnualRate(*results.mirr, perYear));

    if (!periodic && !offsets.empty()) {
        const TypedReading reading = TypedNumber(set.discountRate, NumberKind::Rate, set.locale);
        if (reading.empty || reading.value)
            check.xnpv = Xnpv(flows, set.dates, reading.value.value_or(0.0) / 100.0);
        if (const std::optional<std::size_t> nearest = Nearest(check.roots, kRootGuess))
            check.xirr = check.roots[*nearest];
    }
    return check;
}

bool SameRoots(const CashFlowSet& a, const CashFlowSet& b)
{
    if (a.period != b.period || a.flows.size() != b.flows.size())
        return false;
    // Bitwise, so that NaN entries (counted as 0) compare equal to themselves.
    for (std::size_t i = 0; i < a.flows.size(); ++i) {
        if (std::memcmp(&a.flows[i], &b.flows[i], sizeof(double)) != 0)
            return false;
    }
    return IsPeriodic(a.period) || a.dates == b.dates;
}

std::vector<NpvProfilePoint> NpvProfile(const CashFlowSet& set, const IrrCheck& check)
{
    constexpr int kSteps = 20;
    const std::vector<double> flows = CleanFlows(set.flows);
    const bool periodic = IsPeriodic(set.period);
    const double perYear = PeriodsPerYear(set.period);
    if (flows.empty() || (!periodic && DayOffsets(set.dates, flows.size()).empty()))
        return {};
    const auto npvAt = [&](double rate) {
        if (!periodic)
            return Xnpv(flows, set.dates, rate).value_or(0.0);
        const double logGrowth = std::log1p(rate / perYear);
        double sum = 0.0;
        for (std::size_t i = 0; i < flows.size(); ++i)
            sum += flows[i] * std::exp(-double(i) * logGrowth);
        return sum;
    };

    double low = 0.0;
    double high = check.roots.empty() ? 0.5 : 0.0;
    for (const double root : check.roots) {
        low = std::min(low, root);
        high = std::max(high, root);
    }
    const double spare = (high - low) / 4.0;
    // Never down to -100 % per period, where the NPV has no value.
    low = std::max(low - (low < 0.0 ? spare : 0.0), (kRootLowRate + 0.05) * perYear);
    high += spare;

    // Roots first, so that a step falling on a root gives way to it below.
    std::vector<NpvProfilePoint> points;
    for (const double root : check.roots)
        points.push_back({root, 0.0, true});
    for (int step = 0; step <= kSteps; ++step) {
        const double rate = low + (high - low) * step / kSteps;
        points.push_back({rate, npvAt(rate), false});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const NpvProfilePoint& a, const NpvProfilePoint& b) { return a.rate < b.rate; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const NpvProfilePoint& a, const NpvProfilePoint& b) {
                                 return std::fabs(a.rate - b.rate) <= 1e-12 * (1.0 + std::fabs(a.rate));
                             }),
                 points.end());
    return points;
}
