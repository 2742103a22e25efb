/*
 * Builds and runs the Distributions page: a present value paid out while the rest earns interest,
 * where either the payout amount or the number of years is calculated. Calc, the payout-period
 * list, the two "Calculated" options and Clear each run as a named step of the shared PageHistory.
 * Snapshot captures the fields, list, option, locks, looks and remembered texts, so an undo can
 * put them all back. CalcDistributions checks that the inputs can be read, calls the payout-time
 * or payout-amount math, writes the result or "N/A", and fills the schedule page's grid with
 * payout lines. The savings page feeds in its future value and rate through OfferPresentValue and
 * SetRate.
 */
#include "annuity/distributions_page.h"

#include "annuity/annuity_math.h"
#include "annuity/annuity_schedule.h"
#include "annuity/annuity_schedule_page.h"
#include "annuity/annuity_widgets.h"
#include "common/format/number_format.h"
#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "shell/button_dispatch.h"
#include "shell/focus_order.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

constexpr char16_t kMoney[] = u"#,###.00";

}  // namespace

DistributionsPage::DistributionsPage(ShellContext& context, AnnuitySchedulePage& schedule, PageHistory& history, QWidget* page)
    : QWidget(page), context_(context), schedule_(schedule), history_(&history)
{
    setObjectName(QStringLiteral("DistributionsPage"));
    BuildControls();
    // The page goes to the top of the host page's layout with stretch 1. If that layout is not a
    // QBoxLayout, the page is not placed in any layout.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);

    history_->WatchList(cboDepPerYear_d_);
    history_->WatchOptions({optCalculated_dd_.begin(), optCalculated_dd_.end()});
    // activated fires only when the user picks an entry. Resets and restores that call
    // setCurrentIndex therefore neither recalculate nor record a step.
    connect(cboDepPerYear_d_, &QComboBox::activated, this, [this] {
        history_->Record(QStringLiteral("Payout Period"), [this] {
            // When the text names no known frequency, the previous payPerYear_ is kept.
            if (const std::optional<int> perYear = AnnuityFrequencyFromText(cboDepPerYear_d_->currentText()))
                payPerYear_ = *perYear;
            CalcDistributions();
        });
    });
    // toggled fires for the option being unchecked as well as the one being checked. Acting only
    // on the checked one makes each switch a single history step.
    for (int k = 0; k < 2; ++k)
        connect(optCalculated_dd_[size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                history_->Record(QStringLiteral("Calculated Field"), [this, k] { SwitchCalculated(Calculated(k)); });
        });
    // textChanged also fires on setText from code, so the note shows exactly while the years field
    // reads "N/A".
    connect(txtNumYears_d_, &QLineEdit::textChanged, this,
            [this](const QString& text) { lbNA2_->setVisible(text == NotAvailable()); });
    connect(cmdClear4_, &QPushButton::clicked, this, [this] { ClearDistributions(); });
    // textEdited fires only for typing, so a value carried in by OfferPresentValue does not count
    // as typed.
    connect(txtPV_d_, &QLineEdit::textEdited, this,
            [this](const QString& text) { presentValueTyped_ = !text.isEmpty(); });
    // Emptying the field by any means clears the flag, so the next carried future value is
    // accepted again.
    connect(txtPV_d_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            presentValueTyped_ = false;
    });
}

void DistributionsPage::BuildControls()
{
    AnnuityForm form(this);
    txtPV_d_ = AnnuityField(QStringLiteral("txtPV_d"), this);
    form.AddRow(QStringLiteral("Present Value:"), txtPV_d_);
    cboDepPerYear_d_ = AnnuityList(QStringLiteral("cboDepPerYear_d"), AnnuityFrequencyList(), this);
    cboDepPerYear_d_->setToolTip(QStringLiteral("Number of Payouts per Year"));
    form.AddRow(QStringLiteral("Payout Period:"), cboDepPerYear_d_);
    txtEachDep_d_ = AnnuityField(QStringLiteral("txtEachDep_d"), this);
    optCalculated_dd_[0] = form.AddCalculated(form.AddRow(QStringLiteral("Amount of each Payout:"), txtEachDep_d_),
                                              QStringLiteral("optCalculated_dd(0)"),
                                              QStringLiteral("Calculate the Amount of each Payout"));
    txtInstRate_d_ = AnnuityField(QStringLiteral("txtInstRate_d"), this);
    form.AddUnit(form.AddRow(QStringLiteral("Interest Rate:"), txtInstRate_d_), QStringLiteral("%"));
    txtNumYears_d_ = AnnuityField(QStringLiteral("txtNumYears_d"), this);
    // The order must match Calculated (Payout 0, Years 1), because results_ is indexed by that
    // enum.
    results_ = {RememberedField(txtEachDep_d_), RememberedField(txtNumYears_d_)};
    optCalculated_dd_[1] = form.AddCalculated(form.AddRow(QStringLiteral("# of Years:"), txtNumYears_d_),
                                              QStringLiteral("optCalculated_dd(1)"),
                                              QStringLiteral("Calculate the number of years"));

    cmdClear4_ = AnnuityClearButton(QStringLiteral("cmdClear(4)"), this);
    QLabel* instruction = MakeLabel(QStringLiteral("Enter values, select options and select one of the two fields "
                                                   "to be calculated then press the Calc button. "), {}, this);
    instruction->setWordWrap(true);
    QLabel* hint = MakeLabel(QStringLiteral("Input of '# of Years' can be a fractional number, e.g. 8.25 years."),
                             {}, this);
    hint->setWordWrap(true);
    lbNA2_ = MakeLabel(QStringLiteral("N/A means the balance of your account is increasing."),
                       QStringLiteral("lbNA2"), this);
    lbNA2_->setWordWrap(true);
    lbNA2_->setVisible(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(instruction);
    column->addSpacing(8);
    column->addLayout(form.Layout());
    column->addWidget(lbNA2_);
    column->addSpacing(8);
    column->addWidget(hint);
    column->addSpacing(12);
    // cmd(16) is Calc; cmd(14) and cmd(15) are the calculator and chart buttons.
    column->addLayout(AnnuityButtonRow(context_.buttons, 16, cmdClear4_, 14, 15));
    column->addStretch(1);

    QPushButton* calc = context_.buttons.Button(16);
    SetFocusOrder({txtPV_d_, cboDepPerYear_d_, txtEachDep_d_, optCalculated_dd_[0], txtInstRate_d_, txtNumYears_d_,
                   optCalculated_dd_[1], calc, cmdClear4_, context_.buttons.Button(14), context_.buttons.Button(15)});
    // Pressing Return in any of these fields triggers Calc. The lambda answers with the field
    // currently being calculated.
    CalcOnReturn(calc, {txtPV_d_, txtEachDep_d_, txtInstRate_d_, txtNumYears_d_}, [this]() -> QWidget* {
        return CalculatedField() == Calculated::Years ? txtNumYears_d_ : txtEachDep_d_;
    });
}

void DistributionsPage::LoadDefaults()
{
    for (QLineEdit* field : {txtPV_d_, txtEachDep_d_, txtInstRate_d_, txtNumYears_d_})
        field->clear();
    cboDepPerYear_d_->setCurrentIndex(0);
    payPerYear_ = 12;
    // Signals are blocked so that setting the default option neither records a history step nor
    // runs SwitchCalculated.
    for (QRadioButton* option : optCalculated_dd_)
        option->blockSignals(true);
    optCalculated_dd_[size_t(Calculated::Years)]->setChecked(true);
    for (QRadioButton* option : optCalculated_dd_)
        option->blockSignals(false);
    // The years are to be calculated; no field is locked yet.
    MarkCalculated(txtNumYears_d_);
    UpdateCalcTip();
}

DistributionsPage::Calculated DistributionsPage::CalculatedField() const
{
    // With only two options, anything other than the payout option counts as Years.
    return optCalculated_dd_[0]->isChecked() ? Calculated::Payout : Calculated::Years;
}

double DistributionsPage::PresentValue() const
{
    return FieldNumber(txtPV_d_, NumberKind::Money);
}

bool DistributionsPage::HasChartFields() const
{
    for (const QLineEdit* field : {txtPV_d_, txtEachDep_d_, txtNumYears_d_})
        if (!field->text().isEmpty())
            return true;
    return false;
}

void DistributionsPage::OfferPresentValue(const QString& text)
{
    // An empty offer is ignored, and so is one arriving while the field holds a typed value. For
    // example, if the user typed 5,000, a carried 12,000 is refused; once the field is emptied,
    // the next offer is taken.
    if (text.isEmpty() || (presentValueTyped_ && !txtPV_d_->text().isEmpty()))
        return;
    txtPV_d_->setText(text);
    presentValueTyped_ = false;
}

void DistributionsPage::SetRate(const QString& text)
{
    txtInstRate_d_->setText(text);
}

void DistributionsPage::Calc()
{
    history_->Record(QStringLiteral("Calc"), [this] { CalcDistributions(); });
}

// The fields, the list, the calculated field and the texts it gives back.
PageHistory::Snapshot DistributionsPage::Snapshot()
{
    // The same four fields are captured here and restored in the closure, in this order.
    const std::array<QLineEdit*, 4> fields{txtPV_d_, txtEachDep_d_, txtInstRate_d_, txtNumYears_d_};
    const QStringList texts = FieldStates(fields);
    const int period = cboDepPerYear_d_->currentIndex();
    const Calculated calculated = CalculatedField();
    const QStringList remembered = RememberedTexts(results_);
    const bool typed = presentValueTyped_;
    // At start the years are yellow without being locked yet.
    const std::array<std::pair<bool, QPalette>, 2> looks{
        std::pair{txtEachDep_d_->isReadOnly(), txtEachDep_d_->palette()},
        std::pair{txtNumYears_d_->isReadOnly(), txtNumYears_d_->palette()}};
    // The key joins every captured value with the unit separator \x1f, so texts that differ only
    // in how they split cannot produce the same string.
    QStringList key = texts + remembered;
    for (int number : {period, int(calculated), int(typed), int(looks[0].first), int(looks[1].first)})
        key.append(QString::number(number));
    // Everything is captured by value, so the closure restores the page as it was at this moment.
    return {key.join(u'\x1f'), [=, this] {
                RestoreFieldStates(fields, texts);
                {
                    // The blockers stop the restore from running the list and option handlers,
                    // which would recalculate or record new steps.
                    const QSignalBlocker blockPeriod(cboDepPerYear_d_);
                    cboDepPerYear_d_->setCurrentIndex(period);
                    const QSignalBlocker blockPayout(optCalculated_dd_[0]), blockYears(optCalculated_dd_[1]);
                    optCalculated_dd_[size_t(calculated)]->setChecked(true);
                }
                // payPerYear_ is derived again from the restored list text, falling back to 12.
                payPerYear_ = AnnuityFrequencyFromText(cboDepPerYear_d_->currentText()).value_or(12);
                for (const auto& [field, look] : {std::pair{txtEachDep_d_, looks[0]}, std::pair{txtNumYears_d_, looks[1]}}) {
                    field->setReadOnly(look.first);
                    field->setPalette(look.second);
                }
                // Set directly so the note matches the restored years text.
                lbNA2_->setVisible(txtNumYears_d_->text() == NotAvailable());
                RestoreRemembered(results_, remembered);
                presentValueTyped_ = typed;
                UpdateCalcTip();
            }};
}

void DistributionsPage::CalcDistributions()
{
    BusyCursor busy(context_.services);
    // The grid is emptied to the payout layout with one row first, so every early return below
    // leaves it empty.
    schedule_.ShowEmpty(AnnuitySchedulePage::Layout::Payouts, 1);
    // Nothing is computed from a misread number: the result and the
    // schedule show nothing until the field is mended.
    QLineEdit* calculated = CalculatedField() == Calculated::Years ? txtNumYears_d_ : txtEachDep_d_;
    const std::pair<QLineEdit*, NumberKind> inputs[] = {{txtPV_d_, NumberKind::Money},
                                                        {txtInstRate_d_, NumberKind::Rate},
                                                        {txtEachDep_d_, NumberKind::Money},
                                                        {txtNumYears_d_, NumberKind::Plain}};
    QList<std::pair<QLineEdit*, QString>> marks;
    for (const auto& [input, kind] : inputs)
        marks.append({input, input == calculated ? QString() : TypedNumber(input->text(), kind).problem});
    // When a field cannot be read, only the result is cleared. The calculation is skipped and the
    // grid stays empty.
    if (!MarkUnreadableFields(marks)) {
        calculated->clear();
        return;
    }
    if (CalculatedField() == Calculated::Years)
        CalcPayoutTime();
    else
        CalcPayoutAmount();
    // The payout uses Remember, so an "N/A" leaves nothing. The years use RememberResult, so an
    // "N/A" keeps the years remembered before.
    results_[size_t(Calculated::Payout)].Remember();
    results_[size_t(Calculated::Years)].RememberResult();
    // The schedule titles carry the years text as it stands after the calculation.
    schedule_.SetTitles(QStringLiteral("Distributions"), txtNumYears_d_->text());
}

void DistributionsPage::CalcPayoutTime()
{
    // The calculation is skipped only when all three fields are empty; an empty field among them
    // counts as 0.
    if (txtEachDep_d_->text().isEmpty() && txtInstRate_d_->text().isEmpty() && txtPV_d_->text().isEmpty())
        return;
    const int m = payPerYear_;
    // The yearly percentage is turned into a rate per payout period: 6% with 12 payouts a year
    // gives 6 / 100 / 12 = 0.005.
    const double i = FieldNumber(txtInstRate_d_, NumberKind::Rate) / 100.0 / m;
    const double present = FieldNumber(txtPV_d_, NumberKind::Money);
    const double payout = FieldNumber(txtEachDep_d_, NumberKind::Money);
    const PayoutTime time = PayoutTimeFor(present, payout, i, m);
    // When no years come out, the field shows "N/A", and its textChanged handler then shows lbNA2.
    txtNumYears_d_->setText(time.years ? FormatNumber(*time.years, u"###.000") : NotAvailable());
    // The lambda captures the inputs by value, so it can rebuild the same rows later without
    // reading the fields again.
    schedule_.ShowLines(AnnuitySchedulePage::Layout::Payouts, PayoutLines(time.rows),
                        [=] { return PayoutLines(PayoutTimeFor(present, payout, i, m).rows); });
}

void DistributionsPage::CalcPayoutAmount()
{
    // Only the years are required; an empty present value or rate counts as 0.
    if (txtNumYears_d_->text().isEmpty())
        return;
    const int m = payPerYear_;
    const double i = FieldNumber(txtInstRate_d_, NumberKind::Rate) / 100.0 / m;
    const double present = FieldNumber(txtPV_d_, NumberKind::Money);
    // The years can be fractional, such as 8.25, and are passed on as they are.
    const double years = FieldNumber(txtNumYears_d_, NumberKind::Plain);
    const PayoutAmount amount = PayoutAmountFor(present, i, m, years);
    txtEachDep_d_->setText(amount.payout ? FormatNumber(*amount.payout, kMoney) : NotAvailable());
    schedule_.ShowLines(AnnuitySchedulePage::Layout::Payouts, PayoutLines(amount.rows),
                        [=] { return PayoutLines(PayoutAmountFor(present, i, m, years).rows); });
}

void DistributionsPage::SwitchCalculated(Calculated field)
{
    UpdateCalcTip();
    // The other field gets back its last text; without one, an "N/A" there
    // goes, as there is nothing to calculate from.
    RememberedField& chosen = results_[size_t(field)];
    // other is the field that stops being calculated.
    RememberedField& other = results_[size_t(field == Calculated::Payout ? Calculated::Years : Calculated::Payout)];
    // The newly calculated field is emptied; its text is remembered only after the next Calc.
    chosen.Field()->clear();
    other.GiveBack();
    SetLocked(chosen.Field(), true);
    SetLocked(other.Field(), false);
}

void DistributionsPage::UpdateCalcTip()
{
    context_.buttons.SetStatusTip(16, CalculatedField() == Calculated::Payout
                                          ? QStringLiteral("Calculate the Amount of each Payout based on the Time length")
                                          : QStringLiteral("Calculate the Time length based on the Payout Amount for "
                                                           "each period"));
}

void DistributionsPage::ClearDistributions()
{
    // With nothing in the years, payout and rate fields there is nothing to reset, so no question
    // is asked.
    if (txtNumYears_d_->text().isEmpty() && txtEachDep_d_->text().isEmpty() && txtInstRate_d_->text().isEmpty())
        return;
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
    history_->Record(QStringLiteral("Clear"), [this] { ResetFields(); });
}

void DistributionsPage::ResetFields()
{
    for (QLineEdit* field : {txtPV_d_, txtEachDep_d_, txtInstRate_d_, txtNumYears_d_})
        field->clear();
    payPerYear_ = 12;
    cboDepPerYear_d_->setCurrentIndex(0);
    {
        // The blocker keeps toggled from recording a nested "Calculated Field" step inside Clear,
        // so the locks are set by hand below.
        const QSignalBlocker block(optCalculated_dd_[size_t(Calculated::Years)]);
        optCalculated_dd_[size_t(Calculated::Years)]->setChecked(true);
    }
    UpdateCalcTip();
    SetLocked(txtEachDep_d_, false);
    SetLocked(txtNumYears_d_, true);
    // What the list's reset runs: on the emptied fields it leaves an empty
    // payout grid.
    CalcDistributions();
}
