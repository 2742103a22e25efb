#include "depreciation/depreciation_methods.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this an amount times 2 would overflow; such amounts are divided first.
constexpr double kLarge = 1e300;

// twelfths / 12 of amount.
double Twelfths(double amount, int twelfths)
{
    return std::abs(amount) < kLarge ? amount * twelfths / 12 : amount * (twelfths / 12.0);
}

// The fixed-declining schedule one period at a time, so that a whole
// schedule costs one pass and every amount equals DeprFixedDeclining's.
class FixedDecliningWalk {
public:
    FixedDecliningWalk(double cost, double salvage, int life, int month)
        : cost_(cost), life_(life), month_(month >= 1 && month <= 11 ? month : 0)
    {
        const double ratio = cost != 0 ? salvage / cost : -1;
        usable_ = life >= 1 && ratio >= 0;
        if (usable_)
            rate_ = 1 - std::pow(ratio, 1.0 / life);
    }

    // The amount of the next period (the first call gives period 1).
    double Next()
    {
        ++period_;
        if (!usable_)
            return 0;
        double amount = 0;
        if (month_ == 0) {
            amount = period_ == 1 ? cost_ * rate_ : (cost_ - sum_) * rate_;
        } else if (period_ == 1) {
            amount = Twelfths(cost_ * rate_, month_);
        } else if (period_ <= life_) {
            amount = (cost_ - sum_) * rate_;
        } else if (period_ == life_ + 1) {
            amount = Twelfths((cost_ - sum_) * rate_, 12 - month_);
        }
        sum_ += amount;
        return amount;
    }

private:
    double cost_;
    int life_;
    int month_;  // 0: whole first period
    bool usable_ = false;
    double rate_ = 0;
    double sum_ = 0;
    int period_ = 0;
};

// min(B * 2 / N, B - salvage), not below 0: the double-declining step.
double DoubleDecliningStep(double book, double salvage, int life)
{
    const double declining = std::abs(book) < kLarge ? book * 2 / life : book / life * 2;
    return std::max(std::min(declining, book - salvage), 0.0);
}

double SumOfYearsStep(double base, int life, int period)
{
    const double n = life;
    const double remaining = life - period + 1;
    if (std::abs(base) < kLarge)
        return base * remaining * 2 / (n * (n + 1));
    return base * (remaining * 2 / (n * (n + 1)));
}

}  // namespace

double DeprFixedDeclining(double cost, double salvage, int life, int period, int month)
{
    if (cost == 0 || life == 0 || period < 1)
        return 0;
    FixedDecliningWalk walk(cost, salvage, life, month);
    double amount = 0;
    for (int p = 1; p <= period; ++p)
        amount = walk.Next();
    return amount;
}

double DDB(double cost, double salvage, int life, int period)
{
    if (life < 1 || period < 1 || period > life)
        return 0;
    double book = cost;
    double amount = 0;
    for (int p = 1; p <= period; ++p) {
        amount = DoubleDecliningStep(book, salvage, life);
        book -= amount;
    }
    return amount;
}

double SLN(double cost, double salvage, int life)
{
    return life < 1 ? 0 : (cost - salvage) / life;
}

double SYD(double cost, double salvage, int life, int period)
{
    if (life < 1 || period < 1 || period > life)
        return 0;
    return SumOfYearsStep(cost - salvage, life, period);
}

int DeprPeriodCount(int lifeYears, DeprPeriodType type)
{
    switch (type) {
    case DeprPeriodType::Month: return 12 * lifeYears;
    case DeprPeriodType::Day: return 365 * lifeYears;
    case DeprPeriodType::Year: break;
    }
    return lifeYears;
}

DeprSchedule DeprScheduleRows(const DeprInputs& in)
{
    DeprSchedule schedule;
    if (in.lifeYears < 1 || in.lifeYears > kDeprMaxLifeYears) {
        schedule.problem = DeprProblem::InvalidLife;
        return schedule;
    }
    if (!std::isfinite(in.cost) || !std::isfinite(in.salvage) || in.cost < 0 || in.salvage < 0) {
        schedule.problem = DeprProblem::InvalidAmount;
        return schedule;
    }
    const int n = DeprPeriodCount(in.lifeYears, in.type);
    schedule.periods = n;
    std::vector<double>& amounts = schedule.amounts;

    switch (in.method) {
    case DeprMethod::FixedDeclining: {
        // A first period that starts after month 1 leaves part of a period over.
        const int month = in.serviceMonth >= 1 && in.serviceMonth <= 11 ? in.serviceMonth : 0;
        const int rows = month == 0 ? n : n + 1;
        amounts.reserve(size_t(rows));
        if (in.cost == 0) {
            amounts.assign(size_t(rows), 0.0);
            break;
        }
        FixedDecliningWalk walk(in.cost, in.salvage, n, month);
        for (int p = 1; p <= rows; ++p)
            amounts.push_back(walk.Next());
        break;
    }
    case DeprMethod::DoubleDeclining: {
        amounts.reserve(size_t(n));
        double book = in.cost;
        for (int p = 1; p <= n; ++p) {
            const double amount = DoubleDecliningStep(book, in.salvage, n);
            book -= amount;
            amounts.push_back(amount);
        }
        break;
    }
    case DeprMethod::StraightLine:
        amounts.assign(size_t(n), SLN(in.cost, in.salvage, n));
        break;
    case DeprMethod::SumOfYearsDigits:
        amounts.reserve(size_t(n));
        for (int p = 1; p <= n; ++p)
            amounts.push_back(SumOfYearsStep(in.cost - in.salvage, n, p));
        break;
    }
    return schedule;
}
