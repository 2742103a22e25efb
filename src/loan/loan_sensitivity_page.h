#pragma once

#include "common/sheet/sheet.h"

#include <QWidget>

class QComboBox;
class QLabel;
class SheetView;
struct ShellContext;

// One of the three payment sensitivity pages ("Fixed &Term", "Fixed &Loan",
// "Fixed &Rate"): its table F1Book(5..7), its caption lines and its two step
// lists. The table is rebuilt from the last loan the tables were built for.
class LoanSensitivityPage : public QWidget {
    Q_OBJECT
public:
    enum class Kind { FixedTerm = 0, FixedLoan = 1, FixedRate = 2 };

    // The loan the tables describe; valid once a calculation run built them.
    struct Loan {
        double amount = 0.0;
        double periods = 0.0;
        double ratePerPeriod = 0.0;
        double periodsPerYear = 12.0;
        bool valid = false;
    };

    LoanSensitivityPage(Kind kind, ShellContext& context, QWidget* page);

    // Stores the loan and rebuilds the table.
    void SetLoan(const Loan& loan);
    // Rebuilds the table from the stored loan and the step texts (nothing
    // before the first loan).
    void Rebuild();
    // The click in a step list: rebuild, then announce the box for its twin.
    void UseStep(QComboBox* box);
    // Empties the payments and headers (a loan without a solution).
    void Empty();

    // lblN(k + 1), lblFixed(k) and, on the pages with a term list, the period word.
    void SetCaptions(const QString& summary, const QString& fixed, const QString& periodWord);
    // Resets the captions to their texts before any loan.
    void ResetCaptions();
    // The Decimal menu: rows 2-14, columns 2-6 take sFormat.
    void ApplyMoneyFormat(const QString& sFormat);

    QComboBox* RowSteps() const { return rowSteps_; }
    QComboBox* ColumnSteps() const { return columnSteps_; }
    Sheet& Table() { return table_; }

signals:
    // A step list was used; its twin takes the same text.
    void StepUsed(QComboBox* box);

private:
    QComboBox* StepBox(const QString& name, bool term);
    // lblFixed(k), which also names the table.
    void SetFixedCaption(const QString& caption);
    void Copy();

    Kind kind_;
    ShellContext& context_;
    Sheet table_;
    Loan loan_;
    QString moneyFormat_ = QStringLiteral("##,##0.00");
    SheetView* view_ = nullptr;
    QLabel* summary_ = nullptr;
    QLabel* fixed_ = nullptr;
    QLabel* periodUnit_ = nullptr;  // lblPeriUnit / lblPeriUnit2
    QComboBox* rowSteps_ = nullptr;
    QComboBox* columnSteps_ = nullptr;
};
