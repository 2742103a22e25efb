#pragma once

class Sheet;

// Columns of the balloon schedule F1Book(9) (1-based). H and I are outside
// the shown columns: H1 holds the periodic rate and H2 the effective
// principal; I(r) the share of it still owed after row r.
namespace BalloonCol {
constexpr int Principal = 1, CumPrincipal = 2, Interest = 3, CumInterest = 4, Payment = 5, CumPayment = 6,
              Balance = 7, Helper = 8, Share = 9;
}

// What the schedule repays: the level payment over n periods of the
// effective principal (the balloon is settled apart at the end).
struct BalloonScheduleInputs {
    double payment = 0.0;             // A per period
    double effectivePrincipal = 0.0;  // E = P - B / (1+i)^n
    double ratePerPeriod = 0.0;       // i as a fraction
    double periods = 0.0;             // n; the schedule has round(n) rows, ties to even
};

// Captions of an empty balloon schedule and its first-row formulas
// (B1 = A1, D1 = C1, F1 = E1, G1 = $H$2 - A1), which the build keeps.
void PrepareBalloonScheduleSheet(Sheet& schedule);

// Rebuilds the schedule: row 1 numbers (A1 = A - E i, C1 = E i, E1 = A,
// H1 = i, H2 = E), then rows 2.. as live formulas:
//   C(r) = G(r-1) * $H$1     interest on the previous balance
//   A(r) = E(r) - C(r)       principal part of the payment
//   G(r) = $H$2 * I(r)       balance, the share of E still owed
//   B, D, F                  running sums of A, C, E
// and E(r) = A in every row. The balance is G(r-1) - A(r) in exact
// arithmetic; taken from the previous row it would grow every rounding by
// (1+i) per row, so it is the closed form instead and ends at exactly 0.
// Inputs that are not finite build no rows. Returns the row count.
int BuildBalloonSchedule(Sheet& schedule, const BalloonScheduleInputs& in);
