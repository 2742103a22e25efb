#include "investment/cash_flow_engine.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

namespace {

constexpr double kDaysPerYear = 365.0;
constexpr int kMaxHalvings = 100;

// IRR search range and the results that mean "no root found".
constexpr double kIrrLow = -0.99999;
constexpr double kIrrHigh = 3.0;
constexpr double kIrrTolerance = 0.00001;
constexpr double kIrrFloor = -0.9999;

// MIRR search range; a rate at or below 0.001 % counts as none.
constexpr double kMirrLow = 0.000001;
constexpr double kMirrHigh = 3.0;
constexpr double kMirrTolerance = 0.0000001;
constexpr double kMirrFloor = 0.00001;

Measure Finite(double value)
{
    return std::isfinite(value) ? Measure(value) : std::nullopt;
}

// The flows of a set and when each falls, read once per step.
struct Timeline {
    bool usable = false;  // false: no flow, or a "Non-Periodic" date is missing
    bool periodic = true;
    std::vector<double> flows;
    std::vector<double> at;  // period i, or days d_i from the first flow's date
    double span = 0.0;       // n - 1 periods, or T days
};

bool DatesComplete(const CashFlowSet& set)
{
    if (set.dates.size() < set.flows.size())
        return false;
    for (std::size_t i = 0; i < set.flows.size(); ++i) {
        if (!set.dates[i].isValid())
            return false;
    }
    return true;
}

Timeline ReadTimeline(const CashFlowSet& set)
{
    Timeline line;
    line.periodic = IsPeriodic(set.period);
    const std::size_t n = set.flows.size();
    if (n == 0 || (!line.periodic && !DatesComplete(set)))
        return line;

    line.flows.reserve(n);
    line.at.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double flow = set.flows[i];
        line.flows.push_back(std::isfinite(flow) ? flow : 0.0);
        // Dated flows are not required to be in order: an offset may be negative.
        line.at.push_back(line.periodic ? double(i) : double(set.dates[0].daysTo(set.dates[i])));
    }
    line.span = line.at.back();
    line.usable = true;
    return line;
}

// Rate per period (per day for "Non-Periodic") from an annual percent text:
// percent / 100 * D / 365, a simple proportion, not a compound conversion.
// An empty text is 0 %; nothing when the text is not a rate as typed in the
// set's locale, and what the rate feeds is then "N/A", never a figure at 0 %.
std::optional<double> UnitRate(const QString& text, const CashFlowSet& set)
{
    const TypedReading reading = TypedNumber(text, NumberKind::Rate, set.locale);
    if (reading.empty)
        return 0.0;
    if (!reading.value)
        return std::nullopt;
    return *reading.value / 100.0 * DaysPerPeriod(set.period) / kDaysPerYear;
}

// x -> (1 + rate)^x as exp(x * ln(1 + rate)), the logarithm taken once: a
// third of the time of pow on a path that runs on every rate keystroke. A
// rate at or below -100 % gives NaN, shown as "N/A".
class Growth {
public:
    explicit Growth(double rate) : logGrowth_(std::log1p(rate)) {}
    double operator()(double exponent) const { return std::exp(exponent * logGrowth_); }

private:
    double logGrowth_;
};

// r -> sum of a_k / (1 + r)^(x_k * scale), evaluated for many r by the two
// searches. The offsets x_k (periods or days) are kept as the first one and
// the steps between neighbours; each distinct step costs one exp per rate
// and the terms follow by a running product. Periodic and regularly dated
// flows have a handful of distinct steps, so a pass costs no exp per flow.
// Near r = -1 a term of a long set can pass the range of a double (1 / (1 +
// r) is 100,000 at the bottom of the IRR search); such a pass is done again
// with every term scaled by the largest, which cannot overflow.
class DiscountedSum {
public:
    DiscountedSum(std::vector<double> amounts, const std::vector<double>& offsets, double scale)
        : amounts_(std::move(amounts))
    {
        if (amounts_.empty())
            return;
        exponents_.reserve(offsets.size());
        for (const double offset : offsets)
            exponents_.push_back(offset * scale);
        first_ = offsets[0] * scale;
        std::map<double, std::size_t> known;
        for (std::size_t k = 1; k < offsets.size(); ++k) {
            const double step = offsets[k] - offsets[k - 1];
            const auto [it, added] = known.try_emplace(step, steps_.size());
            if (added)
                steps_.push_back(step * scale);
            stepOf_.push_back(it->second);
        }
    }

    double operator()(double rate) const
    {
        if (amounts_.empty())
            return 0.0;
        const double logGrowth = std::log1p(rate);
        std::vector<double> factors;
        factors.reserve(steps_.size());
        for (const double step : steps_)
            factors.push_back(std::exp(-step * logGrowth));
        double power = std::exp(-first_ * logGrowth);
        double sum = amounts_[0] * power;
        for (std::size_t k = 1; k < amounts_.size(); ++k) {
            power *= factors[stepOf_[k - 1]];
            sum += amounts_[k] * power;
        }
        if (std::isfinite(sum) || !std::isfinite(logGrowth))
            return sum;
        return Scaled(logGrowth);
    }

private:
    // The sum with each term taken as its sign and the logarithm of its size,
    // ln|a_k| - x_k ln(1 + r), and added relative to the largest. A sum past
    // the range of a double comes back as an infinity of its sign, never NaN.
    double Scaled(double logGrowth) const
    {
        std::vector<double> logSizes(amounts_.size(), -std::numeric_limits<double>::infinity());
        double largest = -std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < amounts_.size(); ++k) {
            if (amounts_[k] != 0.0) {
                logSizes[k] = std::log(std::fabs(amounts_[k])) - exponents_[k] * logGrowth;
                largest = std::max(largest, logSizes[k]);
            }
        }
        if (largest == -std::numeric_limits<double>::infinity())
            return 0.0;
        double scaled = 0.0;
        for (std::size_t k = 0; k < amounts_.size(); ++k) {
            if (amounts_[k] != 0.0)
                scaled += std::copysign(std::exp(logSizes[k] - largest), amounts_[k]);
        }
        if (scaled == 0.0)
            return 0.0;
        const double logSize = largest + std::log(std::fabs(scaled));
        const double size = logSize < std::log(std::numeric_limits<double>::max())
                                ? std::exp(logSize)
                                : std::numeric_limits<double>::infinity();
        return std::copysign(size, scaled);
    }

    std::vector<double> amounts_;
    std::vector<double> exponents_;  // x_k * scale
    double first_ = 0.0;
    std::vector<double> steps_;
    std::vector<std::size_t> stepOf_;
};

// FormatDate(date, "mm/dd/yyyy") with the digits written directly: the
// series is rebuilt on every rate keystroke and the general form is slower
// than all the arithmetic.
QString DateLabel(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    year = std::abs(year);
    if (year > 9999)
        return FormatDate(date, u"mm/dd/yyyy");
    QString label(10, Qt::Uninitialized);
    QChar* out = label.data();
    const auto twoDigits = [&out](int value) {
        *out++ = QChar(u'0' + value / 10);
        *out++ = QChar(u'0' + value % 10);
    };
    twoDigits(month);
    *out++ = u'/';
    twoDigits(day);
    *out++ = u'/';
    twoDigits(year / 100);
    twoDigits(year % 100);
    return label;
}

// Revenues carried to the last flow at the reinvestment rate:
// TV = sum over CF_i > 0 of CF_i * (1 + reinvest)^(span - at_i); 0 without a rate.
double RevenueTerminalValue(const Timeline& line, std::optional<double> reinvest)
{
    if (!reinvest)
        return 0.0;
    const Growth growth(*reinvest);
    double terminal = 0.0;
    for (std::size_t i = 0; i < line.flows.size(); ++i) {
        if (line.flows[i] > 0.0)
            terminal += line.flows[i] * growth(line.span - line.at[i]);
    }
    return terminal;
}

// Payback from the first flow whose cumulative discounted value is above 0,
// interpolated from the cumulative value before it. Periodic: i + |prev| /
// (|prev| + cum_i), valid below n + 1. Dated: d_(i-1) + (d_i - d_(i-1)) times
// the same fraction, valid below T and only when d_(i-1) is not 0.
Measure Payback(const Timeline& line, const std::vector<CashFlowPoint>& series, std::optional<std::size_t> crossing)
{
    // Never positive, or positive from the first flow on: nothing was paid back.
    if (!crossing || *crossing == 0)
        return std::nullopt;
    const std::size_t i = *crossing;
    const double before = std::fabs(series[i - 1].cumulative);
    const double fraction = before / (before + series[i].cumulative);
    if (line.periodic) {
        const double periods = double(i) + fraction;
        const bool valid = periods > 0.0 && periods < double(line.flows.size()) + 1.0;
        return valid ? Finite(periods) : std::nullopt;
    }
    const double days = line.at[i - 1] + (line.at[i] - line.at[i - 1]) * fraction;
    const bool valid = days > 0.0 && days < line.span && line.at[i - 1] != 0.0;
    return valid ? Finite(days) : std::nullopt;
}

// Halves [low, high] while |F(r)| > tolerance, at most 100 times, keeping the
// upper half while F(r) >= 0. Returns the last midpoint (also when the count
// ran out); nothing when F cannot be evaluated there.
template <typename Residual>
std::optional<double> Bisect(double low, double high, double tolerance, Residual residual)
{
    double rate = low;
    double f = 1.0;
    for (int step = 0; step < kMaxHalvings && std::fabs(f) > tolerance; ++step) {
        rate = (low + high) / 2.0;
        f = residual(rate);
        if (std::isnan(f))
            return std::nullopt;
        if (f >= 0.0)
            low = rate;
        else
            high = rate;
    }
    return rate;
}

// Whether a search result is a real root: not run onto a bound and not the
// first midpoint (the loop ended at once, as for all-zero flows).
bool FoundRoot(std::optional<double> rate, double low, double high, double floor)
{
    return rate && *rate > floor && *rate != high && *rate != (low + high) / 2.0;
}

}  // namespace

qint64 FlowCount(const CashFlowSet& set)
{
    if (IsPeriodic(set.period))
        return qint64(set.flows.size());
    if (set.flows.empty() || !DatesComplete(set))
        return 0;
    return set.dates.front().daysTo(set.dates[set.flows.size() - 1]);
}

Measure FlowSum(const CashFlowSet& set)
{
    double sum = 0.0;
    for (const double flow : set.flows) {
        if (std::isfinite(flow))
            sum += flow;
    }
    return Finite(sum);
}

void CalcPresentWorth(const CashFlowSet& set, CashFlowResults& results)
{
    results.npv = results.pwc = results.pwr = results.mnpv = 0.0;
    results.bcRatio = results.pvRatio = results.payback = std::nullopt;
    results.series.clear();

    const Timeline line = ReadTimeline(set);
    if (!line.usable) {
        results.npv = results.pwc = results.pwr = results.mnpv = std::nullopt;
        return;
    }
    const std::size_t n = line.flows.size();
    results.series.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        CashFlowPoint& point = results.series[i];
        point.label = line.periodic ? QString::number(i + 1) : DateLabel(set.dates[i]);
        point.flow = line.flows[i];
    }

    const std::optional<double> rate = UnitRate(set.discountRate, set);
    if (!rate) {
        results.npv = results.pwc = results.pwr = results.mnpv = std::nullopt;
        return;
    }

    // npv = sum CF_i / (1 + rate)^at_i; costs and revenues are its negative and
    // positive terms (a zero flow is neither).
    const Growth growth(*rate);
    double npv = 0.0;
    double costs = 0.0;
    double revenues = 0.0;
    std::optional<std::size_t> crossing;
    for (std::size_t i = 0; i < n; ++i) {
        const double flow = line.flows[i];
        const double discounted = flow / growth(line.at[i]);
        npv += discounted;
        if (flow < 0.0)
            costs += discounted;
        else if (flow > 0.0)
            revenues += discounted;
        // An overflowed running value is charted as 0, never as inf or NaN.
        results.series[i].cumulative = std::isfinite(npv) ? npv : 0.0;
        if (!crossing && npv > 0.0)
            crossing = i;
    }
    results.npv = Finite(npv);
    results.pwc = Finite(std::fabs(costs));
    results.pwr = Finite(revenues);
    if (results.pwc && results.pwr && *results.pwc != 0.0) {
        results.bcRatio = Finite(revenues / *results.pwc);
        results.pvRatio = Finite(revenues / *results.pwc - 1.0);
    }
    if (results.npv)
        results.payback = Payback(line, results.series, crossing);

    // mnpv = costs + TV / (1 + rate)^(n - 1); dated flows are discounted over
    // T - 1 days, one day fewer than the span.
    const std::optional<double> reinvest = UnitRate(set.reinvestRate, set);
    const double terminal = RevenueTerminalValue(line, reinvest);
    const double back = line.periodic ? line.span : line.span - 1.0;
    results.mnpv = reinvest ? Finite(costs + terminal / growth(back)) : std::nullopt;
}

void CalcFutureWorth(const CashFlowSet& set, CashFlowResults& results)
{
    results.fv = results.mfv = 0.0;
    const Timeline line = ReadTimeline(set);
    if (!line.usable) {
        results.fv = results.mfv = std::nullopt;
        return;
    }

    // fv = sum CF_i * (1 + rate)^(span - at_i); mfv takes its cost terms and
    // the revenues carried forward at the reinvestment rate instead.
    const std::optional<double> rate = UnitRate(set.discountRate, set);
    const std::optional<double> reinvest = UnitRate(set.reinvestRate, set);
    if (!rate) {
        results.fv = results.mfv = std::nullopt;
        return;
    }
    double fv = 0.0;
    double costTerm = 0.0;
    const Growth growth(*rate);
    for (std::size_t i = 0; i < line.flows.size(); ++i) {
        const double compounded = line.flows[i] * growth(line.span - line.at[i]);
        fv += compounded;
        if (line.flows[i] < 0.0)
            costTerm += compounded;
    }
    results.fv = Finite(fv);
    results.mfv = reinvest ? Finite(costTerm + RevenueTerminalValue(line, reinvest)) : std::nullopt;
}

void CalcIRR(const CashFlowSet& set, CashFlowResults& results)
{
    results.irr = std::nullopt;
    const Timeline line = ReadTimeline(set);
    if (!line.usable)
        return;

    // F(r) = sum CF_i / (1 + r)^t_i with t_i = i periods, or d_i / 365 years
    // for dated flows.
    const DiscountedSum residual(line.flows, line.at, line.periodic ? 1.0 : 1.0 / kDaysPerYear);
    const std::optional<double> rate = Bisect(kIrrLow, kIrrHigh, kIrrTolerance, residual);
    if (!FoundRoot(rate, kIrrLow, kIrrHigh, kIrrFloor))
        return;
    // A periodic root is a rate per period, scaled to a year by D / 365.
    results.irr = Finite(line.periodic ? *rate / DaysPerPeriod(set.period) * kDaysPerYear : *rate);
}

void CalcMIRR(const CashFlowSet& set, CashFlowResults& results)
{
    results.mirr = std::nullopt;
    const Timeline line = ReadTimeline(set);
    if (!line.usable)
        return;
    const std::size_t last = line.flows.size() - 1;
    const std::optional<double> reinvest = UnitRate(set.reinvestRate, set);
    if (!reinvest)
        return;

    // Revenues before the last flow are reinvested to it: TV = sum of CF_i *
    // (1 + reinvest)^(n - 1 - i), or ^(T - d_i - 3) in days for dated flows.
    // F(m) = sum over earlier costs of CF_i / (1 + m)^s_i + (CF_last + TV) /
    // (1 + m)^s_last, with s_i = i - 1 periods or (d_i - 1) / 365 years and
    // s_last = n - 2 or (T - 1) / 365. A revenue counts only in TV, never also
    // against a later cost, so F changes sign at most once for flows in time
    // order; conventional sets (costs first) give what netting would.
    std::vector<double> amounts(line.flows.size(), 0.0);
    double terminal = 0.0;
    const Growth growth(reinvest.value_or(0.0));
    for (std::size_t i = 0; i < last; ++i) {
        const double flow = line.flows[i];
        if (flow < 0.0)
            amounts[i] = flow;
        else if (reinvest)
            terminal += flow * growth(line.periodic ? line.span - line.at[i] : line.span - (line.at[i] + 3.0));
    }
    amounts[last] = line.flows[last] + terminal;

    std::vector<double> exponents;
    exponents.reserve(line.at.size());
    for (const double at : line.at)
        exponents.push_back(at - 1.0);
    const DiscountedSum residual(std::move(amounts), exponents, line.periodic ? 1.0 : 1.0 / kDaysPerYear);
    const std::optional<double> rate = Bisect(kMirrLow, kMirrHigh, kMirrTolerance, residual);
    if (!FoundRoot(rate, kMirrLow, kMirrHigh, kMirrFloor))
        return;
    results.mirr = Finite(line.periodic ? *rate / DaysPerPeriod(set.period) * kDaysPerYear : *rate);
}

CashFlowResults RecalcCashFlows(const CashFlowSet& set)
{
    CashFlowResults results;
    results.count = FlowCount(set);
    results.sum = FlowSum(set);
    CalcPresentWorth(set, results);
    CalcFutureWorth(set, results);
    CalcIRR(set, results);
    CalcMIRR(set, results);
    return results;
}

void RecalcForDiscountRate(const CashFlowSet& set, CashFlowResults& results, bool loadingCase)
{
    CalcPresentWorth(set, results);
    CalcFutureWorth(set, results);
    // Neither search uses the discount rate; a case loaded back needs them once.
    if (loadingCase) {
        CalcIRR(set, results);
        CalcMIRR(set, results);
    }
}

void RecalcForReinvestRate(const CashFlowSet& set, CashFlowResults& results)
{
    CalcMIRR(set, results);
    CalcPresentWorth(set, results);
    CalcFutureWorth(set, results);
}

QString MeasureText(const Measure& value, QStringView pattern, const QLocale& locale)
{
    return value ? FormatNumber(*value, pattern, locale) : QStringLiteral("N/A");
}
