/*
 * Runs the balloon loan form, which solves one field from the other four. It builds the five
 * fields, the period lists, the formula panel and two result labels, and works through the
 * functions of balloon.h. field_ holds the field the runs calculate and is painted yellow.
 * lastRun_ holds the schedule inputs of the last complete run and goes out with BalloonCalculated.
 * Calc and Clear are recorded through history_, whose snapshots carry the texts, lists, choice,
 * labels and lastRun_; restoring one puts all of them back and emits the schedule inputs again.
 */
#include "loan/balloon_page.h"

#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "loan/loan_solver.h"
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

namespace {

const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// lbFormula(k) for k = 7..15.
constexpr int kFirstFormulaLabel = 7;

}  // namespace

BalloonPage::BalloonPage(ShellContext& context, QWidget* page)
    : LoanFormPage(context, page, QStringLiteral("BalloonPage"))
{
    BuildControls();
    Attach(page);
}

void BalloonPage::BuildControls()
{
    // BuildForm sets the field and label pointers that every later step of this method uses.
    QLayout* form = BuildForm();
    MakeButtons(2, 1);
    MakeFormulaFrame(1,
                     QStringLiteral("Use this to calculate: 1. the loan amount you can increase to, 2.the "
                                    "balloon payment needed, or 3. the periodic payment you can reduce to."),
                     QStringLiteral("<span style='font-size:large'><i>P</i> = <i>B</i> / (1 + <i>i</i>)"
                                    "<sup><i>n</i></sup> + <i>A</i> &middot; ((1 + <i>i</i>)<sup><i>n</i></sup> "
                                    "&minus; 1) / (<i>i</i> (1 + <i>i</i>)<sup><i>n</i></sup>)</span>"),
                     QStringLiteral("P = B/(1+i)^n + A((1+i)^n - 1)/(i(1+i)^n)"));
    MakeFormulaPanel(lbFormula_, Formula(12), Formula(13), Formula(14), Formula(15));

    lblN5_ = MakeLabel(QString(), QStringLiteral("lblN(5)"), this);
    QFont bold = lblN5_->font();
    bold.setBold(true);
    lblN5_->setFont(bold);
    lblN5_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    LayOut(QStringLiteral("Enter four of the five fields as non-zero values (interest rate can be zero) to "
                          "calculate the fifth by clicking the Calc button."),
           form, lblN5_, MakeButtonRow(18, {17}));

    FilterKeys({txtP2_, txtA2_, txtB_}, txtI2_);
    ConnectControls(txtN2_);

    QPushButton* calc = context_.buttons.Button(18);
    SetFocusOrder({txtP2_, txtI2_, cboPeri2_, txtN2_, cmboPeriodLoan_, txtA2_, txtB_, calc, cmdClear_, cmdF_,
                   context_.buttons.Button(17)});
    // The lambda reads field_ whenever it is called, so it follows the current choice rather than
    // the one at build time.
    CalcOnReturn(calc, {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}, [this] { return Field(field_); });
}

QLayout* BalloonPage::BuildForm()
{
    QLabel* lbP = MakeLabel(QStringLiteral("Amount of Loan"), QStringLiteral("lbB(1)"), this);
    QLabel* lbI = MakeLabel(QStringLiteral("Annual Interest Rate"), QStringLiteral("lbB(2)"), this);
    QLabel* lbN = MakeLabel(QStringLiteral("Number of "), QStringLiteral("lbB(5)"), this);
    // The caption starts from the first frequency; ShowPaymentFrequency changes it later.
    lbA2_ = MakeLabel(BalloonPaymentCaption(PaymentFrequencies()[0]), QStringLiteral("lbA2"), this);
    QLabel* lbB = MakeLabel(QStringLiteral("Balloon Payment"), QStringLiteral("lbB(0)"), this);
    QLabel* typeLabel = MakeLabel(QStringLiteral("Type"), QStringLiteral("lbB(4)"), this);

    txtP2_ = MoneyField(QStringLiteral("txtP2"), lbP->text(), QStringLiteral("Total amount of loan"), this);
    txtI2_ = MoneyField(QStringLiteral("txtI2"), lbI->text(), QStringLiteral("Annual Interest Rate or APR"), this);
    txtN2_ = MoneyField(QStringLiteral("txtN2"), QStringLiteral("Number of Years"), QStringLiteral("Number of periods"),
                        this);
    txtA2_ = MoneyField(QStringLiteral("txtA2"), lbA2_->text(), QStringLiteral("Fixed payment"), this);
    txtB_ = MoneyField(QStringLiteral("txtB"), lbB->text(), QStringLiteral("Additional final payment"), this);
    lbP->setBuddy(txtP2_);
    lbI->setBuddy(txtI2_);
    lbA2_->setBuddy(txtA2_);
    lbB->setBuddy(txtB_);

    MakeLists(1, lbN, typeLabel);

    lblN4_ = MakeLabel(QString(), QStringLiteral("lblN(4)"), this);
    lblN4_->setMinimumWidth(110);

    lbFormula_ = MakeFormulaLabels(kFirstFormulaLabel, {u"A", u"i ", u"n", u"B", u"P"}, 4);
    // Formula(k) is lbFormula_[k - 7], so this is lbFormula_[8].
    Formula(15)->setText(QStringLiteral("(final payment)"));

    QGridLayout* grid = MakeForm({lbP, txtP2_, Formula(11)}, {lbI, txtI2_, Formula(8), Formula(12)},
                                 {lbN, txtN2_, Formula(9), Formula(13)}, typeLabel, Formula(14),
                                 {lbA2_, txtA2_, Formula(7)}, lblN4_);
    AddFormRow(grid, 5, {lbB, txtB_, Formula(10), Formula(15)}, 2);
    return grid;
}

BalloonFieldTexts BalloonPage::Texts() const
{
    return {txtP2_->text(), txtI2_->text(), txtN2_->text(), txtA2_->text(), txtB_->text()};
}

void BalloonPage::SetTexts(const BalloonFieldTexts& texts)
{
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {txtP2_, &texts.amount}, {txtI2_, &texts.rate}, {txtN2_, &texts.term},
        {txtA2_, &texts.payment}, {txtB_, &texts.balloon}};
    // Only fields whose text differs are written.
    for (auto [field, text] : fields)
        if (field->text() != *text)
            field->setText(*text);
}

QLabel* BalloonPage::Formula(int index) const
{
    return lbFormula_[size_t(index - kFirstFormulaLabel)];
}

QLineEdit* BalloonPage::Field(BalloonField field) const
{
    switch (field) {
    case BalloonField::Amount: return txtP2_;
    case BalloonField::Payment: return txtA2_;
    case BalloonField::Balloon: return txtB_;
    // None and any other code have no field, so callers test for nullptr.
    default: return nullptr;
    }
}

// With field_ None, all three fields turn white.
void BalloonPage::MarkCalculated()
{
    // Yellow marks the field the runs calculate; one that the choice has
    // since left is an entry again.
    for (BalloonField field : {BalloonField::Amount, BalloonField::Payment, BalloonField::Balloon})
        Paint(Field(field), QPalette::Base, field == field_ ? kYellow : kWhite);
}

void BalloonPage::CalcBalloon()
{
    history_->Record(QStringLiteral("Calc"), [this] { RunCalc(); });
}

// The fields, the choice of the calculated one, the frequency and the run
// the schedule shows: an undo puts back results with their values.
PageHistory::Snapshot BalloonPage::Snapshot()
{
    const BalloonFieldTexts texts = Texts();
    const Lists lists = CurrentLists();
    const QStringList labels{lblN4_->text(), lblN5_->text()};
    // The key joins the five texts, both list values, the field code and both labels with the 0x1f
    // separator.
    const QString key = (QStringList{texts.amount, texts.rate, texts.term, texts.payment, texts.balloon,
                                     QString::number(lists.frequency), QString::number(lists.unit),
                                     QString::number(int(field_))}
                         + labels)
                            .join(u'\x1f');
    // Everything is captured by value now, while the lambda runs later.
    return {key, [this, texts, lists, labels, field = field_, run = lastRun_] {
                // Signals are blocked while the texts go back, so the fields' connected handlers
                // do not run for the restore. The unreadable marks are cleared afterwards.
                for (QLineEdit* edit : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_})
                    edit->blockSignals(true);
                SetTexts(texts);
                for (QLineEdit* edit : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}) {
                    edit->blockSignals(false);
                    MarkUnreadable(edit, QString());
                }
                RestoreLists(lists);
                field_ = field;
                MarkCalculated();
                lblN4_->setText(labels[0]);
                lblN5_->setText(labels[1]);
                lastRun_ = run;
                // Without an earlier run the schedule shows nothing again.
                emit BalloonCalculated(run.value_or(BalloonScheduleInputs{}));
            }};
}

void BalloonPage::RunCalc()
{
    // Passing field_ lets the choice keep the earlier field where it cannot decide.
    const BalloonChoice choice = ChooseBalloonField(Texts(), field_);
    // The texts are written back before the term check, so even a refused run shows an empty rate
    // as "0".
    SetTexts(choice.texts);
    if (choice.termMissing) {
        // Without a term nothing can be solved; the fields stay as typed.
        context_.services.Warn(QStringLiteral("You need to enter a number for the term period."));
        txtN2_->setFocus();
        return;
    }
    // field_ changes only once a term is present.
    field_ = choice.field;

    // busy lives until RunCalc returns, on every path.
    BusyCursor busy(context_.services);
    const BalloonReading reading = ReadBalloonFields(choice.texts, TermInYears(), periodsPerYear_);
    // The calculated field holds the last result, not an input.
    const std::array<QLineEdit*, 5> fields{txtP2_, txtI2_, txtN2_, txtA2_, txtB_};
    QList<std::pair<QLineEdit*, QString>> marks;
    // fields and problems share the order amount, rate, term, payment, balloon, so index k pairs
    // each field with its own problem.
    for (size_t k = 0; k < fields.size(); ++k)
        marks.append({fields[k], fields[k] == Field(field_) ? QString() : reading.problems[k]});
    if (!MarkUnreadableFields(marks)) {
        // Nothing is computed from a misread number: the result and the
        // schedule show nothing until the field is mended.
        if (QLineEdit* field = Field(field_))
            field->clear();
        lblN4_->clear();
        lblN5_->clear();
        lastRun_.reset();
        emit BalloonCalculated(BalloonScheduleInputs{});
        return;
    }
    const BalloonSolution solution = SolveBalloon(field_, reading);
    // With no field chosen, nothing is written or painted, but the rest of the run goes on with
    // the values as read.
    if (QLineEdit* field = Field(field_)) {
        field->setText(solution.fieldText);
        MarkCalculated();
    }
    // The note comes after the result is shown, so the user sees the negative value.
    if (const QString note = NegativeResultNote(field_, solution); !note.isEmpty())
        context_.services.Warn(note);

    const BalloonReading& values = solution.values;
    // Beyond kMaxLoanPeriods, the labels, lastRun_ and the schedule keep what the previous run
    // left.
    if (values.periods > kMaxLoanPeriods) {
        context_.services.Inform(QStringLiteral("The number of periods exceeds 6000. The amortization table and payment "
                                                "sensitivity analyses will not be updated."));
        return;
    }
    // This is computed from the solved values, so a solved amount or balloon enters it; with i =
    // 0, P = 100000 and B = 40000 it is 60000.
    const double effective = EffectivePrincipal(values);
    const BalloonLabels labels = ComposeBalloonLabels(values, effective, PeriodWord(periodsPerYear_));
    lblN4_->setText(labels.periods);
    lblN5_->setText(labels.principal);
    lastRun_ = BalloonScheduleInputs{values.payment, effective, values.ratePerPeriod, values.periods};
    emit BalloonCalculated(*lastRun_);
}

QString BalloonPage::NegativeResultNote(BalloonField field, const BalloonSolution& solution)
{
    // An "N/A" result gets no note.
    if (!solution.available)
        return {};
    const BalloonReading& v = solution.values;
    // Only the solved field is checked. With i = 0, n = 60, P = 100000 and B = 200000, the payment
    // is -100000 / 60, about -1666.67, and draws the first note.
    switch (field) {
    case BalloonField::Payment:
        if (v.payment < 0.0)
            return QStringLiteral("The payment comes out negative: the balloon payment alone is more than the loan "
                                  "grows to over the term. Lower the balloon payment.");
        break;
    case BalloonField::Balloon:
        if (v.balloon < 0.0)
            return QStringLiteral("The balloon payment comes out negative: the periodic payments alone repay more than "
                                  "the loan. Lower the payment or shorten the term.");
        break;
    case BalloonField::Amount:
        if (v.amount < 0.0)
            return QStringLiteral("The amount of loan comes out negative: check the signs of the payment and the "
                                  "balloon payment.");
        break;
    default: break;
    }
    return {};
}

void BalloonPage::ClearFields()
{
    const BalloonFieldTexts texts = Texts();
    // With all five fields empty there is nothing to reset, so no question is asked.
    if (texts.amount.isEmpty() && texts.rate.isEmpty() && texts.term.isEmpty() && texts.payment.isEmpty()
        && texts.balloon.isEmpty())
        return;
    // A "no" records nothing in the history.
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
    history_->Record(QStringLiteral("Clear"), [this] {
        // The next run chooses afresh: a choice kept from before would
        // overwrite whatever the user types into all five fields.
        field_ = BalloonField::None;
        MarkCalculated();
        for (QLineEdit* field : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}) {
            field->clear();
            // Clears any unreadable mark along with the text.
            MarkUnreadable(field, QString());
        }
    });
}

void BalloonPage::ShowPaymentFrequency(const PaymentFrequency& row)
{
    lbA2_->setText(BalloonPaymentCaption(row));
    txtA2_->setAccessibleName(lbA2_->text());
    // The value is only stored for the next run; nothing is recalculated here.
    periodsPerYear_ = float(row.periodsPerYear);
}

void BalloonPage::Recalculate()
{
    // Either the term or the rate alone is enough to run; with the term empty, RunCalc then warns
    // and returns.
    if (!BalloonInputsIncomplete(Texts()))
        RunCalc();
}
