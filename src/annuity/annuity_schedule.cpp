#include "annuity/annuity_schedule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Balance after y years of payouts W at the beginning of each period; +inf
// when it overflows.
double PayoutBalance(double P, double W, double i, int perYear, int y)
{
    return FutureValue(P, -W, i, perYear * y, 0.0, 0.0, DepositTiming::Beginning).value_or(kInf);
}

// What the payouts of the last year come to: W at the beginning of each
// period while the balance B covers it, then what is left; the balance earns
// interest in between. At most one year of payouts; a balance still left
// after them is paid with the last one.
double LastYearPayouts(double B, double W, double i, int perYear)
{
    double total = 0.0;
    double balance = B;
    for (int p = 0; p < perYear && balance > 0.0; ++p) {
        if (balance <= W) {
            total += balance;
            balance = 0.0;
        } else {
            total += W;
            balance = (balance - W) * (1.0 + i);
        }
    }
    return total + std::max(balance, 0.0);
}

}  // namespace

std::optional<std::vector<SavingsRow>> SavingsSchedule(const SavingsPlan& plan, int years)
{
    const int m = plan.perYear;
    if (years < 0 || m < 1 || years > kAnnuityMaxPeriods / m)
        return std::nullopt;
    const double A = plan.deposit;
    const double g = plan.growth;
    const double a = plan.increase;
    const double v = 1.0 + plan.rate;
    std::vector<SavingsRow> rows(static_cast<size_t>(years));

    // Once a year: value_y = value_(y-1) v^m + D_y (v^(m-1) + ... + 1), times v
    // at the beginning, D_y being every deposit of year y; this is
    // FutureValue2 year by year.
    double yearFactor = 0.0;
    if (plan.increasePerYear) {
        for (int j = 1; j <= m; ++j)
            yearFactor += std::pow(v, m - j + (plan.timing == DepositTiming::Beginning ? 1 : 0));
    }
    const double vm = std::pow(v, m);
    double carried = plan.presentValue;

    double total = 0.0;
    for (int y = 1; y <= years; ++y) {
        SavingsRow& row = rows[size_t(y - 1)];
        double deposits = y == 1 ? plan.presentValue : 0.0;
        if (plan.increasePerYear) {
            const double deposit = A * std::pow(1.0 + g, y - 1) + double(y - 1) * a;
            deposits += double(m) * deposit;
            carried = carried * vm + deposit * yearFactor;
            if (std::isfinite(carried))
                row.value = carried;
        } else {
            for (int k = (y - 1) * m; k < y * m; ++k)
                deposits += A * std::pow(1.0 + g, k) + double(k) * a;
            row.value = FutureValue(plan.presentValue, A, plan.rate, m * y, g, a, plan.timing);
        }
        total += deposits;
        row.annualDeposits = deposits;
        row.totalDeposits = total;
    }
    return rows;
}

PayoutTime PayoutTimeFor(double P, double W, double i, int perYear)
{
    PayoutTime result;
    if (const std::optional<double> periods = PeriodsFor(0.0, i, P, -W, DepositTiming::Beginning))
        result.years = *periods / double(perYear);

    int y = 1;
    double balance = P;
    double before = P;  // the balance at the start of year y
    for (; y <= kPayoutMaxYears; ++y) {
        balance = PayoutBalance(P, W, i, perYear, y);
        if (balance <= 0.0) {
            balance = 0.0;
            break;
        }
        result.rows.push_back({y, double(perYear) * W, balance});
        before = balance;
    }
    // A balance that ends above where it started, or a time that cannot be
    // found, is never paid out.
    result.neverPaidOut = balance > P || !result.years;
    if (result.neverPaidOut)
        result.years.reset();
    else if (!(*result.years > kPayoutMaxYears))
        result.rows.push_back({y, LastYearPayouts(before, W, i, perYear), 0.0});
    return result;
}

PayoutAmount PayoutAmountFor(double P, double i, int perYear, double years)
{
    PayoutAmount result;
    const double m = perYear;
    if (!(std::abs(years) * m <= kAnnuityMaxPeriods + m))
        return result;  // far beyond the period count (or not a number)
    // d: one less than the years rounded up; r: the payouts left for year
    // d + 1 (both to the nearest, halves to even).
    const double rounded = std::nearbyint(years);
    const double d = years <= rounded ? rounded - 1.0 : rounded;
    const double r = std::nearbyint(years * m - d * m);
    const double n = d * m + r;
    if (!(n >= 1.0)) {
        // No payout period at all: nothing to pay out.
        result.payout = 0.0;
        return result;
    }
    if (n > kAnnuityMaxPeriods)
        return result;
    result.wholeYears = int(d);
    result.lastYearPayouts = int(r);
    const std::optional<double> deposit = DepositFor(0.0, P, i, int(n), DepositTiming::Beginning);
    if (!deposit)
        return result;
    const double W = std::abs(*deposit);
    result.payout = W;

    for (int y = 1; y <= result.wholeYears; ++y) {
        const double balance = PayoutBalance(P, W, i, perYear, y);
        if (balance <= 0.0)
            break;
        result.rows.push_back({y, m * W, balance});
    }
    if (result.lastYearPayouts < 1) {
        // The last whole year holds the last payouts.
        while (!result.rows.empty() && result.rows.back().year >= result.wholeYears)
            result.rows.pop_back();
        result.rows.push_back({result.wholeYears, m * W, 0.0});
    } else {
        result.rows.push_back({result.wholeYears + 1, W * r, 0.0});
    }
    return result;
}

ScheduleLines SavingsLines(const std::vector<SavingsRow>& rows)
{
    auto finite = [](double value) { return std::isfinite(value) ? std::optional(value) : std::nullopt; };
    ScheduleLines lines(rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
        lines[k] = {int(k) + 1, {finite(rows[k].annualDeposits), finite(rows[k].totalDeposits), rows[k].value}};
    return lines;
}

ScheduleLines PayoutLines(const std::vector<PayoutRow>& rows)
{
    int last = 0;
    for (const PayoutRow& row : rows)
        last = std::max(last, row.year);
    ScheduleLines lines(size_t(std::max(last, 0)));
    for (const PayoutRow& row : rows) {
        if (row.year < 1)
            continue;
        ScheduleLine& line = lines[size_t(row.year - 1)];
        line.year = row.year;
        line.amounts[0] = row.payouts;
        if (std::isfinite(row.balance))
            line.amounts[1] = row.balance;
    }
    return lines;
}
