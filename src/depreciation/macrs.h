#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

// Modified Accelerated Cost Recovery System: yearly rates computed from the
// recovery period, the method and the convention. Rates are fractions of the
// cost (0.2 is 20 %); recovery years are numbered from 1.

// Convention codes: 0 half-year; 1 to 4 mid-quarter, placed in service in
// quarter 1 to 4; 101 to 112 mid-month, placed in service in month 1 to 12.
inline constexpr int kMacrsHalfYear = 0;
inline constexpr int kMacrsMidMonth = 100;  // plus the month

// Rate of recovery year `year` as a fraction of the cost.
// factor: 2 or 1.5 for declining balance switching to straight line, 0 for
// straight line. wholeYears: the recovery period rounded down (1 to 50);
// halfPeriod: 1 when the recovery period is wholeYears + 0.5, else 0.
// convention: a code above. 0 when wholeYears is 0, for years outside the
// recovery period, and for a declining balance with a mid-month code.
double MACRSRate(double factor, int wholeYears, int year, int convention, int halfPeriod);

// Convention code of a convention list text ("Half-Year", "Mid-Quarter",
// "Mid-Month") and its service selector text ("1Q" to "4Q", "1" to "12").
// Mid-quarter with any text but "1Q" to "3Q" is quarter 4; mid-month with a
// text that is no month gives 0.
int MACRSConventionCode(QStringView convention, QStringView service);

enum class MacrsPage { ByClass, ByMethod };

struct MacrsInputs {
    MacrsPage page = MacrsPage::ByClass;
    double factor = 2;
    int wholeYears = 5;
    int convention = kMacrsHalfYear;
    int halfPeriod = 0;
};

// Rows of the schedule grid, header row included: wholeYears + 2, one more
// where the last part-year spills into a further year (by class: the 27.5-
// and 31.5-year classes placed in month 7 to 12; by method: half-period
// recovery with quarter 3 or 4 or month 7 to 12).
int MACRSGridRows(const MacrsInputs& inputs);

// Rates of years 1 to MACRSGridRows() - 1, each rounded to ten decimals
// (the stored form).
std::vector<double> MACRSSchedule(const MacrsInputs& inputs);

// value rounded half away from zero to `places` decimals, as a number
// pattern with that many decimals shows it (ten when stored, six when totalled).
double RoundAsShown(double value, int places);

// A property class of the "By Class" page.
struct MacrsClass {
    QString item;     // list text
    int wholeYears;
    double factor;
    int halfPeriod;
    QString years;    // recovery period as the caption shows it ("27.5")
    QString method;   // method caption, with its leading blank
};

// The ten property classes in list order.
std::span<const MacrsClass> MacrsClasses();

// Recovery periods of the "By Depr Method" list: "2.5", "3", "3.5", ..., "49.5", "50".
QStringList MacrsRecoveryPeriods();

// Methods of the "By Depr Method" list in order, and the factor of each.
QStringList MacrsMethodNames();
double MacrsMethodFactor(int index);
