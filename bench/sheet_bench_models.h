#pragma once

// Sheets shaped like the program's live models, for the sheet benchmarks and
// the sheet tests: the loan amortization schedule and the APR model.

#include "common/sheet/sheet.h"

#include <QString>

#include <cmath>
#include <initializer_list>

namespace sheet_models {

// A formula text made of literal pieces and row numbers, e.g.
// FormulaText({u"H", 4, u"-B", 5, u"-I", 4}) = "H4-B5-I4", with one allocation.
struct Piece {
    Piece(const char16_t* text) : text(text) {}
    Piece(int number) : number(number) {}
    const char16_t* text = nullptr;
    int number = 0;
};

inline QString FormulaText(std::initializer_list<Piece> pieces)
{
    char16_t buffer[256];
    int length = 0;
    for (const Piece& piece : pieces) {
        if (piece.text) {
            for (const char16_t* c = piece.text; *c && length < 240; ++c)
                buffer[length++] = *c;
            continue;
        }
        char16_t digits[12];
        int count = 0;
        for (int n = piece.number; n > 0 || count == 0; n /= 10)
            digits[count++] = char16_t(u'0' + n % 10);
        while (count > 0 && length < 240)
            buffer[length++] = digits[--count];
    }
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

// Loan: amount P, level payment A per period, periodic rate i, N periods.
struct Loan {
    double amount;
    double payment;
    double rate;
    int periods;
};

// Level payment A = P i / (1 - (1 + i)^-n).
inline Loan MonthlyLoan(double amount, double annualPercent, int periods)
{
    const double i = annualPercent / 100.0 / 12.0;
    return {amount, amount * i / (1.0 - std::pow(1.0 + i, -periods)), i, periods};
}

// The schedule sheet: columns A-I shown, J1 = i and J2 = P outside them.
// Row 1 holds numbers (and =B1, =D1, =F1 in C, E, G); rows r >= 2 the formulas
// D = (H(r-1)-I(r-1))*$j$1, B = F-D, H = H(r-1)-B-I(r-1), C, E, G running sums
// (C and G with the previous extra payment). The loan page fills each formula
// down its column; cellByCell gives every cell its own text instead.
inline void BuildLoanSchedule(Sheet& sheet, const Loan& loan, bool cellByCell = false)
{
    const double p = loan.amount, a = loan.payment, i = loan.rate;
    const int n = loan.periods;
    Sheet::Batch batch(sheet);
    sheet.SetMaxRow(n);
    sheet.SetMaxCol(9);
    sheet.SetFormula(1, 3, QStringLiteral("=B1"));
    sheet.SetFormula(1, 5, QStringLiteral("=D1"));
    sheet.SetFormula(1, 7, QStringLiteral("=F1"));
    for (int r = 1; r <= n; ++r) {
        sheet.SetNumber(r, 6, a);
        sheet.SetNumber(r, 9, 0.0);
    }
    sheet.SetNumber(1, 2, a - p * i);
    sheet.SetNumber(1, 4, p * i);
    sheet.SetNumber(1, 10, i);
    sheet.SetNumber(2, 10, p);
    sheet.SetNumber(1, 8, sheet.Number(2, 10) - sheet.Number(1, 2));
    if (!cellByCell) {
        sheet.FillFormula(4, 2, n, QStringLiteral("(H1-I1)*$j$1"));
        sheet.FillFormula(2, 2, n, QStringLiteral("F2-D2"));
        sheet.FillFormula(8, 2, n, QStringLiteral("H1-B2-I1"));
        sheet.FillFormula(3, 2, n, QStringLiteral("C1+B2+I1"));
        sheet.FillFormula(5, 2, n, QStringLiteral("E1+D2"));
        sheet.FillFormula(7, 2, n, QStringLiteral("G1+F2+I1"));
        return;
    }
    for (int r = 2; r <= n; ++r) {
        sheet.SetFormula(r, 4, FormulaText({u"(H", r - 1, u"-I", r - 1, u")*$j$1"}));
        sheet.SetFormula(r, 2, FormulaText({u"F", r, u"-D", r}));
        sheet.SetFormula(r, 8, FormulaText({u"H", r - 1, u"-B", r, u"-I", r - 1}));
        sheet.SetFormula(r, 3, FormulaText({u"C", r - 1, u"+B", r, u"+I", r - 1}));
        sheet.SetFormula(r, 5, FormulaText({u"E", r - 1, u"+D", r}));
        sheet.SetFormula(r, 7, FormulaText({u"G", r - 1, u"+F", r, u"+I", r - 1}));
    }
}

// Inputs of the APR model, rates as fractions.
struct AprInputs {
    double amount = 120000.0;
    double points = 0.02;
    double otherCosts = 1000.0;
    double rate = 0.08125;
    double amortizationYears = 30.0;
    double termYears = 7.0;
    double insurance = 0.0025;
    double otherMonthly = 200.0;
    bool includeCosts = true;
    bool includeInsurance = true;
    bool includeOtherMonthly = true;
};

inline constexpr int kAprRows = 481;

// The APR model: parameters in column E, the schedule in A-D and the cash
// flows in G for 481 rows; E14 = total monthly payment, E15 = effective APR.
inline void BuildAprModel(Sheet& sheet, const AprInputs& in = {})
{
    Sheet::Batch batch(sheet);
    const double inputs[] = {in.amount, in.points, in.otherCosts, in.rate, in.amortizationYears, in.termYears,
                             in.insurance};
    for (int k = 0; k < 7; ++k)
        sheet.SetNumber(k + 1, 5, inputs[k]);
    sheet.SetFormula(8, 5, QStringLiteral("IF(E21=1, E11*E7/12, 0)"));
    sheet.SetFormula(9, 5, QStringLiteral("E5*12"));
    sheet.SetFormula(10, 5, QStringLiteral("E6*12"));
    sheet.SetFormula(11, 5, QStringLiteral("E1"));
    sheet.SetFormula(12, 5, QStringLiteral("IF(E23=1, E1*(1-E2)-E3, E1)"));
    sheet.SetFormula(13, 5, QStringLiteral("C1-E8"));
    sheet.SetFormula(14, 5, QStringLiteral("C1"));
    sheet.SetFormula(15, 5, QStringLiteral("IRR(G1:G481, 0.01)*12"));
    sheet.SetFormula(17, 5, QStringLiteral("IF(E23=1, E1*E2+E3, 0)"));
    sheet.SetFormula(18, 5, QStringLiteral("E11*E7/12"));
    sheet.SetFormula(19, 5, QStringLiteral("E1*E2+E3"));
    sheet.SetText(20, 5, QStringLiteral("InsChk"));
    sheet.SetNumber(21, 5, in.includeInsurance ? 1 : 0);
    sheet.SetText(22, 5, QStringLiteral("CostChk"));
    sheet.SetNumber(23, 5, in.includeCosts ? 1 : 0);
    sheet.SetText(24, 5, QStringLiteral("OthrMonthlyCostChk"));
    sheet.SetNumber(25, 5, in.includeOtherMonthly ? 1 : 0);
    sheet.SetNumber(27, 5, in.otherMonthly);
    sheet.SetFormula(28, 5, QStringLiteral("IF(E25=1, E27, 0)"));

    sheet.SetFormula(1, 1, QStringLiteral("C1-B1-$E$8-$E$28"));
    sheet.SetFormula(1, 2, QStringLiteral("E11*$E$4/12"));
    sheet.SetFormula(1, 3, QStringLiteral("$E$11*$E$4/12*(1+$E$4/12)^$E$9/((1+$E$4/12)^$E$9-1)+$E$8+$E$28"));
    sheet.SetFormula(1, 4, QStringLiteral("$E$11-A1"));
    sheet.SetNumber(1, 6, 1);
    sheet.SetFormula(1, 7, QStringLiteral("-$E$12"));
    for (int r = 2; r <= kAprRows; ++r) {
        sheet.SetFormula(r, 1, FormulaText({u"C", r, u"-B", r, u"-$E$8-$E$28"}));
        sheet.SetFormula(r, 2, FormulaText({u"D", r - 1, u"*$E$4/12"}));
        sheet.SetFormula(r, 3, QStringLiteral("$C$1"));
        sheet.SetFormula(r, 4, FormulaText({u"D", r - 1, u"-A", r}));
        sheet.SetFormula(r, 6, FormulaText({u"F", r - 1, u"+1"}));
        sheet.SetFormula(r, 7, FormulaText({u"IF(F", r, u"=$E$10+1, C", r - 1, u"+D", r - 1, u", IF(F", r,
                                            u"<=$E$10+1, C", r - 1, u", 0))"}));
    }
    sheet.SetMaxCol(4);
    sheet.SetMaxRow(int(std::floor(in.termYears)) * 12);
}

} // namespace sheet_models
