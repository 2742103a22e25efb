/*
 * Runs the loan tab's four-field form: amount, annual rate, term and payment, of which one is
 * solved from the other three. Every edit re-chooses the field to solve, until a calculation fixes
 * it. That field is locked and coloured. Calc runs through the page history, so each run, and each
 * Clear, can be undone together with the fields, the loan state and the last run. A run reads the
 * fields, marks any unreadable ones, solves, writes the result, and emits LoanCalculated with the
 * run for the tables. A misread number instead emits an empty run.
 */
#include "loan/loan_entry_page.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "loan/loan_widgets.h"
#include "loan/page_parts.h"
#include "shell/button_dispatch.h"
#include "shell/focus_order.h"
#include "shell/shell_context.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

LoanEntryPage::LoanEntryPage(ShellContext& context, QWidget* page)
    : LoanFormPage(context, page, QStringLiteral("LoanEntryPage"))
{
    // The controls must exist before Attach puts the page into its host.
    BuildControls();
    Attach(page);
}

void LoanEntryPage::BuildControls()
{
    lbP_ = MakeLabel(QStringLiteral("Amount of Loan"), QStringLiteral("lbP"), this);
    lbI_ = MakeLabel(QStringLiteral("Annual Interest Rate"), QStringLiteral("lbI"), this);
    lbN_ = MakeLabel(QStringLiteral("Number of "), QStringLiteral("lbN"), this);
    // The payment caption starts from the first payment frequency. ShowPaymentFrequency replaces
    // it when the frequency changes.
    lbA_ = MakeLabel(PaymentFrequencies()[0].paymentCaption, QStringLiteral("lbA"), this);
    QLabel* typeLabel = MakeLabel(QStringLiteral("Type"), {}, this);

    txtP_ = MoneyField(QStringLiteral("txtP"), lbP_->text(), QStringLiteral("Total amount of loan"), this);
    txtI_ = MoneyField(QStringLiteral("txtI"), lbI_->text(), QStringLiteral("Annual Interest Rate or APR"), this);
    txtN_ = MoneyField(QStringLiteral("txtN"), QStringLiteral("Number of Years"), QStringLiteral("Number of periods"),
                       this);
    txtA_ = MoneyField(QStringLiteral("txtA"), lbA_->text(), QStringLiteral("Fixed payment"), this);
    lbP_->setBuddy(txtP_);
    lbI_->setBuddy(txtI_);
    lbA_->setBuddy(txtA_);

    MakeLists(0, lbN_, typeLabel);

    lblN0_ = MakeLabel(QString(), QStringLiteral("lblN(0)"), this);
    lblN0_->setMinimumWidth(110);

    lbFormula_ = MakeFormulaLabels(0, {u"P", u"n", u"i ", u"A"}, 3);
    QLayout* form = MakeForm({lbP_, txtP_, lbFormula_[0]}, {lbI_, txtI_, lbFormula_[2], lbFormula_[5]},
                             {lbN_, txtN_, lbFormula_[1], lbFormula_[4]}, typeLabel, lbFormula_[6],
                             {lbA_, txtA_, lbFormula_[3]}, lblN0_);

    MakeButtons(1, 0);
    // The purpose of the page and the level-payment formula.
    MakeFormulaFrame(0,
                     QStringLiteral("Use this to calculate: 1. the amount you can borrow, 2.the length of "
                                    "term period, 3. the interest rate, or 4. the periodic payment needed."),
                     QStringLiteral("<span style='font-size:large'><i>A</i> = <i>P</i> &middot; "
                                    "<i>i</i>(1 + <i>i</i>)<sup><i>n</i></sup> / "
                                    "((1 + <i>i</i>)<sup><i>n</i></sup> &minus; 1)</span>"),
                     QStringLiteral("A = P i (1+i)^n / ((1+i)^n - 1)"));
    LayOut(QStringLiteral("Enter three of the four fields as non-zero values (interest rate can be zero) to "
                          "calculate the fourth by clicking the Calc button."),
           form, nullptr, MakeButtonRow(8, {6, 7}));
    MakeFormulaPanel(lbFormula_, lbFormula_[5], lbFormula_[4], lbFormula_[6], lbFormula_[6]);

    FilterKeys({txtP_, txtA_}, txtI_);
    for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
        connect(field, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    ConnectControls(txtN_);

    QPushButton* calc = context_.buttons.Button(8);
    SetFocusOrder({txtP_, txtI_, cboPeri2_, txtN_, cmboPeriodLoan_, txtA_, calc, cmdClear_, cmdF_,
                   context_.buttons.Button(6), context_.buttons.Button(7)});
    // The calculated field is the one the page locked.
    CalcOnReturn(calc, {txtP_, txtI_, txtN_, txtA_}, [this]() -> QWidget* {
        for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
            if (field->isReadOnly())
                return field;
        return nullptr;
    });
}

LoanFieldTexts LoanEntryPage::Texts() const
{
    return {txtP_->text(), txtI_->text(), txtN_->text(), txtA_->text()};
}

LoanSummaryTexts LoanEntryPage::SummaryTexts() const
{
    return {lbP_->text(), txtP_->text(), lblN0_->text(), lbI_->text(), txtI_->text(), lbA_->text(), txtA_->text()};
}

QString LoanEntryPage::PaymentCaption() const
{
    return lbA_->text();
}

QLineEdit* LoanEntryPage::Field(CalculatedField field) const
{
    switch (field) {
    case CalculatedField::Amount: return txtP_;
    case CalculatedField::Term: return txtN_;
    case CalculatedField::Rate: return txtI_;
    case CalculatedField::Payment: return txtA_;
    default: return nullptr;
    }
}

QLabel* LoanEntryPage::Caption(CalculatedField field) const
{
    switch (field) {
    case CalculatedField::Amount: return lbP_;
    case CalculatedField::Term: return lbN_;
    case CalculatedField::Rate: return lbI_;
    case CalculatedField::Payment: return lbA_;
    default: return nullptr;
    }
}

void LoanEntryPage::OnFieldChanged()
{
    // Any edit, including the text a calculation writes, lifts the block that a Clear put on
    // RunCalc.
    state_.clearedFlag = false;
    // Once a calculation has fixed the solved field, edits no longer move it.
    if (state_.calculationFixed)
        return;
    const CalculatedField field = ChooseCalculatedField(Texts());
    // When no field can be chosen, the previous choice stays as it is.
    if (field == CalculatedField::None)
        return;
    state_.calculatedField = field;
    // The stored value of the field about to be solved is reset to 0, so an old result does not
    // stay with it.
    if (field == CalculatedField::Payment)
        state_.payment = 0.0;
    else if (field == CalculatedField::Amount)
        state_.amount = 0.0;
    MarkCalculated(field);
}

void LoanEntryPage::MarkCalculated(CalculatedField field)
{
    QLineEdit* edit = Field(field);
    // Only this field is locked and coloured here. Removing the marks from the other fields is
    // left to UnmarkFields.
    edit->setReadOnly(true);
    Paint(edit, QPalette::Base, QColor(255, 255, 0));
    Paint(Caption(field), QPalette::WindowText, QColor(255, 0, 0));
}

void LoanEntryPage::CalcLoan()
{
    // The run is recorded under "Calc", so an undo can return to the state before it.
    history_->Record(QStringLiteral("Calc"), [this] { RunCalc(); });
}

// The fields, the loan's state and the run the tables show: an undo puts
// back the results together with the values they came from.
PageHistory::Snapshot LoanEntryPage::Snapshot()
{
    const LoanFieldTexts texts = Texts();
    const Lists lists = CurrentLists();
    const QString caption = lblN0_->text();
    // The parts are joined with the unit separator, so a comma or a space inside a field text
    // cannot make two different states give the same key.
    const QString key = QStringList{texts.amount, texts.rate, texts.term, texts.payment, caption,
                                    QString::number(lists.frequency), QString::number(lists.unit),
                                    QString::number(int(state_.calculatedField)),
                                    QString::number(state_.calculationFixed), QString::number(state_.clearedFlag)}
                            .join(u'\x1f');
    // The restore closure holds copies of the texts, the lists, the state and the last run as they
    // were when the snapshot was taken, not as they are later.
    return {key, [this, texts, lists, caption, state = state_, run = lastRun_] {
                {
                    // The signals are blocked while the texts are put back, so OnFieldChanged
                    // cannot re-choose the solved field or reset the cleared flag. The blockers
                    // end with this inner block, before the marks are redrawn.
                    const QSignalBlocker blockP(txtP_), blockI(txtI_), blockN(txtN_), blockA(txtA_);
                    txtP_->setText(texts.amount);
                    txtI_->setText(texts.rate);
                    txtN_->setText(texts.term);
                    txtA_->setText(texts.payment);
                }
                RestoreLists(lists);
                state_ = state;
                // All the marks are removed first, so only the restored solved field ends up
                // locked and coloured.
                UnmarkFields();
                if (state_.calculatedField != CalculatedField::None)
                    MarkCalculated(state_.calculatedField);
                lblN0_->setText(caption);
                lastRun_ = run;
                // Without an earlier run the tables show nothing again.
                LoanRun shown;
                shown.state = state_;
                shown.available = false;
                emit LoanCalculated(run ? *run : shown);
            }};
}

void LoanEntryPage::RunCalc()
{
    const LoanFieldTexts texts = Texts();
    // A run does nothing when a field is still missing, or when the fields were cleared and
    // nothing has been typed since.
    if (LoanInputsIncomplete(texts) || state_.clearedFlag)
        return;
    // Four typed values and none of them chosen (zeros): there is nothing to solve.
    if (state_.calculatedField == CalculatedField::None)
        return;

    BusyCursor busy(context_.services);
    const double periodsPerYear = state_.periodsPerYear;
    const bool inYears = TermInYears();
    LoanReading reading = ReadLoanFields(texts, inYears, periodsPerYear);
    // The solved field is fixed before the fields are checked, so it stays fixed even when a
    // number turns out to be unreadable.
    state_.calculationFixed = true;
    // When any number is unreadable, the result and the periods caption are emptied and a run
    // marked unavailable is emitted, and lastRun_ is reset. The tables then show nothing.
    if (!ShowProblems(reading.problems)) {
        // Nothing is computed from a misread number: the result, the
        // tables and the schedule show nothing until the field is mended.
        Field(state_.calculatedField)->clear();
        lblN0_->clear();
        LoanRun run;
        run.state = state_;
        run.available = false;
        lastRun_.reset();
        emit LoanCalculated(run);
        return;
    }

    const LoanSolution solution = SolveLoan(state_.calculatedField, reading, inYears, periodsPerYear);
    state_.amount = solution.values.amount;
    state_.payment = solution.values.payment;
    state_.ratePerPeriod = solution.values.ratePerPeriod;
    // Writing the result fires textChanged. OnFieldChanged then only resets the cleared flag,
    // because the field is already fixed.
    Field(state_.calculatedField)->setText(solution.fieldText);

    const double n = solution.values.periods;
    state_.periods = n;
    state_.amountCopy = state_.amount;
    // The negated test also catches a NaN n. In that case the state and the result field are
    // already updated, but no run is emitted and lastRun_ keeps the previous run.
    if (!(n <= kMaxLoanPeriods)) {
        context_.services.Inform(QStringLiteral("The number of periods exceeds 6000. The amortization table and payment "
                                                "sensitivity analyses will not be updated."));
        return;
    }

    LoanRun run;
    run.state = state_;
    run.available = solution.available;
    run.labels = ComposeLoanLabels(n, state_.amount, PeriodWord(periodsPerYear), txtN_->text(), TermUnit(),
                                   txtI_->text());
    run.dateStep = PaymentFrequencies()[size_t(frequency_)].dateStep;
    // The periods caption appears only for a run the tables can show.
    lblN0_->setText(run.available ? run.labels.periodsCaption : QString());
    lastRun_ = run;
    emit LoanCalculated(run);
}

// The problems are taken by value, so the pointers in fields refer to this copy and not to the
// caller's.
bool LoanEntryPage::ShowProblems(LoanFieldProblems problems)
{
    // The calculated field holds the last result, not an input.
    const std::pair<CalculatedField, QString*> fields[] = {{CalculatedField::Amount, &problems.amount},
                                                           {CalculatedField::Rate, &problems.rate},
                                                           {CalculatedField::Term, &problems.term},
                                                           {CalculatedField::Payment, &problems.payment}};
    QList<std::pair<QLineEdit*, QString>> marks;
    for (const auto& [field, problem] : fields)
        marks.append({Field(field), field == state_.calculatedField ? QString() : *problem});
    return MarkUnreadableFields(marks);
}

void LoanEntryPage::ClearFields()
{
    const LoanFieldTexts texts = Texts();
    // When all four fields are already empty, nothing is asked and nothing is recorded.
    if (texts.amount.isEmpty() && texts.rate.isEmpty() && texts.term.isEmpty() && texts.payment.isEmpty())
        return;
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
    // The Clear is recorded in the history so it can be undone. The cleared flag blocks RunCalc
    // until a field is edited again.
    history_->Record(QStringLiteral("Clear"), [this] {
        for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
            field->clear();
        UnmarkFields();
        state_.calculationFixed = false;
        formula_->Hide();
        state_.clearedFlag = true;
        state_.calculatedField = CalculatedField::None;
    });
}

void LoanEntryPage::UnmarkFields()
{
    // Any unreadable-field marks are removed along with the locks and the colours.
    for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
        MarkUnreadable(field, QString());
    for (CalculatedField field :
         {CalculatedField::Amount, CalculatedField::Term, CalculatedField::Rate, CalculatedField::Payment}) {
        Field(field)->setReadOnly(false);
        Paint(Field(field), QPalette::Base, QColor(255, 255, 255));
        Paint(Caption(field), QPalette::WindowText, QColor(0, 0, 0));
    }
}

void LoanEntryPage::ShowPaymentFrequency(const PaymentFrequency& row)
{
    lbA_->setText(row.paymentCaption);
    txtA_->setAccessibleName(row.paymentCaption);
    // The periods per year are kept as a float and are read by RunCalc on its next run.
    state_.periodsPerYear = float(row.periodsPerYear);
}

void LoanEntryPage::Recalculate()
{
    // Recalculation happens only when every field is filled, and it goes through CalcLoan, so it
    // is recorded in the history.
    if (!LoanInputsIncomplete(Texts()))
        CalcLoan();
}
