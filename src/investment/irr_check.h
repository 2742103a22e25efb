#pragma once

#include "investment/cash_flow_engine.h"

#include <QDate>

#include <cstddef>
#include <optional>
#include <vector>

// Checks of a set's rate of return beside the measures of the cash-flow
// engine: every root of NPV(rate) = 0, the effective annual rates, the
// day-count measures XNPV and XIRR (Actual/365) and the undiscounted payback.
// Pure functions over plain data; the engine's own measures are not changed.

// Search range of the roots, per period (per year for dated flows): (-99.99 %, 10,000 %).
inline constexpr double kRootLowRate = -0.9999;
inline constexpr double kRootHighRate = 100.0;
// The rate a spreadsheet's XIRR starts from; among several roots the one nearest it is taken.
inline constexpr double kRootGuess = 0.10;

// How often consecutive non-zero flows change sign (zero flows are skipped).
int SignChanges(const std::vector<double>& flows);

// Every rate r in (-99.99 %, 10,000 %) with sum a_k / (1 + r)^(t_k * scale) = 0,
// ascending, each to 1e-10 in r. The offsets t_k are periods or days (any
// order, may be negative); scale turns them into periods of the rate (1, or
// 1/365 for days and an annual rate). Found by a scan of the range and Brent's
// method in each bracket; the stop is on the rate, never on an amount, so the
// size of the amounts does not matter.
std::vector<double> NpvRoots(const std::vector<double>& amounts, const std::vector<double>& offsets, double scale);

// (1 + nominal / m)^m - 1: the annual rate compounded m times a year that a
// nominal annual rate (a fraction) stands for.
double EffectiveAnnualRate(double nominal, double periodsPerYear);

// Periods in a year of a period type, 365 / D; 1 for "Non-Periodic" (its rates are annual already).
double PeriodsPerYear(InvestmentPeriod period);

// XNPV = sum v_i / (1 + rate)^((d_i - d_0) / 365), d_0 the first flow's date,
// rate annual as a fraction. "N/A" when a date is missing or the counts differ.
Measure Xnpv(const std::vector<double>& flows, const std::vector<QDate>& dates, double rate);

// The rate at which XNPV is 0; of several such rates, the one nearest 10 %.
// "N/A" when there is none in the search range.
Measure Xirr(const std::vector<double>& flows, const std::vector<QDate>& dates);

// Undiscounted payback counted from time 0: flow i at period i (or at its day
// from the first date), interpolated within the flow where the running sum
// first climbs from below 0 to 0 or more. In periods, or days for dated flows;
// "N/A" when the running sum never climbs from below 0 to 0.
Measure SimplePayback(const CashFlowSet& set);

// What the IRR check shows for a set and the engine's results of it.
struct IrrCheck {
    int signChanges = 0;
    std::vector<double> roots;              // annual rates as the IRR is shown (per-period root * 365 / D), ascending
    std::vector<double> effectiveRoots;     // effective annual rate of each root
    std::optional<std::size_t> shownRoot;   // the root the shown IRR stands for
    std::optional<std::size_t> usedRoot;    // shownRoot, else the root nearest 10 %
    Measure irrEffective;                   // effective annual rate of the used root
    Measure mirrEffective;                  // effective annual rate of the MIRR
    Measure simplePayback;                  // as SimplePayback
    Measure xnpv;                           // "Non-Periodic" only: XNPV at the discount rate
    Measure xirr;                           // "Non-Periodic" only
};

// The check of `set`, whose engine results (irr, mirr) are `results`. The
// roots depend only on the flows, their timing and the period type: a
// caller that knows them (a rate was edited) passes the previous check's
// roots and the search is skipped.
IrrCheck CheckIrr(const CashFlowSet& set, const CashFlowResults& results,
                  const std::vector<double>* knownRoots = nullptr);

// Whether two sets have the same flows, timing and period type, so the same roots.
bool SameRoots(const CashFlowSet& a, const CashFlowSet& b);

// One point of the NPV profile.
struct NpvProfilePoint {
    double rate = 0.0;  // annual, as the IRR is shown (fraction)
    double npv = 0.0;   // money at that rate; exactly 0 at a root
    bool root = false;
};

// NPV against the rate over a range that holds 0 and every root of `check`
// with a quarter of its width to spare, in 20 even steps plus each root:
// periodic flows discounted at rate / m per period (m = 365 / D), dated
// flows as XNPV. Empty when the set cannot be discounted (a date missing).
std::vector<NpvProfilePoint> NpvProfile(const CashFlowSet& set, const IrrCheck& check);
