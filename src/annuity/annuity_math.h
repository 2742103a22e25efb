#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

// Savings and payout arithmetic of the annuity calculator. Rates are periodic
// fractions (an annual 6 % paid monthly is 0.005), counts are periods, money
// is in the account's currency. A result that has no finite value (a
// division by zero, the logarithm of a non-positive number, an overflow)
// is nothing rather than NaN or infinity.

// Period counts are 16-bit: 0 to 32,767 periods (630 years of weekly deposits).
inline constexpr int kAnnuityMaxPeriods = 32767;

// Deposit timing: at the beginning (0) or at the end (1) of each period.
enum class DepositTiming : int { Beginning = 0, End = 1 };

// Future value after n periods of an opening balance P and n deposits, the
// k-th deposit (k = 0 ... n-1) being A (1+g)^k + k a. i: periodic rate; g:
// growth per deposit as a fraction; a: increase per deposit in money.
// Nothing when n is outside 0 ... kAnnuityMaxPeriods or the value overflows.
std::optional<double> FutureValue(double P, double A, double iRate, int nPeriod, double rRate, double aInc,
                                  DepositTiming iMode);

// FutureValue with the increase applied once a year: mPays deposits a year,
// every deposit of year y being A (1+g)^(y-1) + (y-1) a. Only the whole years
// of nPeriod / mPays receive deposits; the balance earns all nPeriod periods.
std::optional<double> FutureValue2(double P, double A, double iRate, int nPeriod, int mPays, double rRate,
                                   double aInc, DepositTiming iMode);

// The level deposit that turns PV into FV over n periods at periodic rate i.
// Nothing for n = 0.
std::optional<double> DepositFor(double FV, double PV, double i, int n, DepositTiming t);

// Periods for a balance PV with level deposits A to reach FV at periodic rate
// i; fractional for i != 0. With i = 0 the whole periods in (FV - PV) / |A|,
// or in PV / |A| when FV = 0 (a balance paid out by A), and 0 when A = 0.
// Nothing when FV can never be reached (the logarithm fails).
std::optional<double> PeriodsFor(double FV, double i, double PV, double A, DepositTiming t);

// When a balance PV with level deposits A (negative: withdrawals) at
// periodic rate i first stands at FV.
struct TargetTime {
    enum class Outcome {
        Periods,         // after `periods` periods (fractional for i != 0, whole at i = 0)
        AlreadyReached,  // FV = PV, or FV below PV while the balance grows
        Falls,           // FV above PV while the balance falls: never
        Stays,           // the deposits just meet the interest: the balance never moves
        Limit,           // moving towards FV but levelling off short of it (a negative rate)
    };
    Outcome outcome = Outcome::Stays;
    double periods = 0.0;
};

// The balance moves one way only, B(k) = (PV + A'/i) v^k - A'/i with v = 1+i
// and A' = A, or A v for deposits at the beginning; B(k) = PV + k A at
// i = 0. A target on the side it moves to is reached after
// ln(1 + i (FV - PV) / (A' + i PV)) / ln v periods, or the whole periods in
// (FV - PV) / A at i = 0.
TargetTime PeriodsToTarget(double FV, double i, double PV, double A, DepositTiming t);

// The deposit and payout period lists: "Monthly (12)", "Twice a Month (24)",
// "Bi-weekly (26)", "Weekly (52)", "Quarterly (4)", "Annually (1)".
QStringList AnnuityFrequencyList();
// Deposits or payouts a year named by a list entry: 12, 24, 26, 4, 52 or 1 by
// the first of "(12)", "(24)", "(26)", "(4)", "(52)", "(1)" the text holds;
// nothing when it holds none.
std::optional<int> AnnuityFrequencyFromText(QStringView entry);
