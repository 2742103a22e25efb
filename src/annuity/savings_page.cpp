/*
 * Builds and runs the Savings page: a present value plus level or growing deposits, where the
 * deposit, the years or the future value is calculated. Each list change, option click, Calc and
 * Clear runs as a named step of the shared PageHistory, and Snapshot captures the page so an undo
 * can restore it. CalcSavings checks that the inputs in use can be read, then Calculate works out
 * the chosen field. ShowSchedule builds a SavingsPlan from the fields, fills the schedule page's
 * grid, and writes the future value from the last row. RememberedField texts move between the
 * three calculable fields when the calculated one changes. The clearing_ flag stops that hand-back
 * during a reset.
 */
#include "annuity/savings_page.h"

#include "annuity/annuity_math.h"
#include "annuity/annuity_schedule.h"
#include "annuity/annuity_schedule_page.h"
#include "annuity/annuity_widgets.h"
#include "common/format/number_format.h"
#include "common/grid/grid_view.h"
#include "common/numbers/number_reading.h"
#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "shell/button_dispatch.h"
#include "shell/focus_order.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The indices of the entries in cboDepositType, in list order.
enum DepositType { Level = 0, Percentage = 1, Dollars = 2 };

constexpr char16_t kEnteredMoney[] = u"##,###.00";
constexpr char16_t kFutureValue[] = u"#,###.00";

// The years text put back when the calculated field changes: the whole
// years of a number, nothing for a text that is none.
QString WholeYearsText(const QString& text)
{
    const std::optional<double> years = TypedNumber(text, NumberKind::Plain).value;
    // The whole part is taken by floor: "12.7" gives "12" and "-2.5" gives "-3". A text that is
    // not a number, or a value beyond 1e15, gives an empty text.
    if (!years || std::abs(*years) > 1e15)
        return {};
    return QString::number(std::floor(*years), 'f', 0);
}

// The schedule's year count from the years text: rounded to the nearest
// whole year (halves to even); 0 for a text that is no number; nothing past
// the 16-bit bound.
std::optional<int> ScheduleYears(const QString& text)
{
    const std::optional<double> years = TypedNumber(text, NumberKind::Plain).value;
    // A text that is not a number counts as 0 years, not as "nothing".
    if (!years)
        return 0;
    // nearbyint uses the default rounding mode: 7.5 gives 8, and 8.5 also gives 8.
    const double rounded = std::nearbyint(*years);
    // nullopt makes ShowSchedule show an empty grid instead of the schedule.
    if (std::abs(rounded) > kAnnuityMaxPeriods)
        return std::nullopt;
    return int(rounded);
}

}  // namespace

SavingsPage::SavingsPage(ShellContext& context, AnnuitySchedulePage& schedule, PageHistory& history, QWidget* page)
    : QWidget(page), context_(context), schedule_(schedule), history_(&history)
{
    setObjectName(QStringLiteral("SavingsPage"));
    BuildControls();
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);

    for (QComboBox* list : {cboDepositType_, cboDepPerYear_, cboBegEndPeriod_})
        history_->WatchList(list);
    history_->WatchOptions({optIncrease_.begin(), optIncrease_.end()});
    history_->WatchOptions({optCalculated_.begin(), optCalculated_.end()});
    // activated fires only for a user's choice; setCurrentIndex from code runs none of these
    // handlers.
    connect(cboDepositType_, &QComboBox::activated, this,
            [this] { history_->Record(QStringLiteral("Deposit Type"), [this] { OnDepositType(); }); });
    connect(cboDepPerYear_, &QComboBox::activated, this,
            [this] { history_->Record(QStringLiteral("Deposit Period"), [this] { OnDepositPeriod(); }); });
    connect(cboBegEndPeriod_, &QComboBox::activated, this,
            [this] { history_->Record(QStringLiteral("Deposit Timing"), [this] { CalcSavings(); }); });
    // A new increase mode is a new plan: the whole calculation runs, so the
    // grid and its labels stay those of the savings page.
    for (QRadioButton* option : optIncrease_)
        connect(option, &QRadioButton::clicked, this,
                [this] { history_->Record(QStringLiteral("Increase"), [this] { CalcSavings(); }); });
    for (int k = 0; k < 3; ++k)
        connect(optCalculated_[size_t(k)], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked)
                history_->Record(QStringLiteral("Calculated Field"), [this, k] { OnCalculatedToggled(Calculated(k)); });
        });
    for (QLineEdit* field : {txtPV_, txtFV_, txtEachDep_})
        connect(field, &QLineEdit::editingFinished, this, [field] {
            if (const std::optional<double> value = TypedNumber(field->text(), NumberKind::Money).value)
                field->setText(FormatNumber(*value, kEnteredMoney));
        });
    connect(txtInstRate_, &QLineEdit::textChanged, this, &SavingsPage::RateChanged);
    connect(cmdClear3_, &QPushButton::clicked, this, [this] { ClearSavings(); });
}

void SavingsPage::BuildControls()
{
    AnnuityForm form(this);
    txtPV_ = AnnuityField(QStringLiteral("txtPV"), this);
    form.AddRow(QStringLiteral("Present Value:"), txtPV_);

    cboDepositType_ = AnnuityList(QStringLiteral("cboDepositType"),
                                  {QStringLiteral("Level Deposits"), QStringLiteral("Percentage Increase"),
                                   QStringLiteral("Dollars Increase")},
                                  this);
    form.AddRow(QStringLiteral("Type of Deposits:"), cboDepositType_);

    // The increase: its caption, the rate with "%" or the amount, and the frame
    // of "per Deposit" and "per Year".
    lblIncreaseType_ = MakeLabel(QStringLiteral("Increase Rate:"), QStringLiteral("lblIncreaseType"), this);
    txtIncreaseRate_ = AnnuityField(QStringLiteral("txtIncreaseRate"), this);
    txtIncreaseRate_->setAccessibleName(QStringLiteral("Increase Rate"));
    txtIncreaseAmount_ = AnnuityField(QStringLiteral("txtIncreaseAmount"), this);
    txtIncreaseAmount_->setAccessibleName(QStringLiteral("Increase Amount"));
    lblPercent_ = MakeLabel(QStringLiteral("%"), QStringLiteral("lblPercent"), this);
    fmIncreaseType_ = new QGroupBox(this);
    fmIncreaseType_->setObjectName(QStringLiteral("fmIncreaseType"));
    fmIncreaseType_->setAccessibleName(QStringLiteral("Increase applies"));
    auto* increaseRow = new QHBoxLayout(fmIncreaseType_);
    increaseRow->setContentsMargins(6, 2, 6, 2);
    const char16_t* const increaseCaptions[] = {u"per Deposit", u"per Year"};
    for (int k = 0; k < 2; ++k) {
        auto* option = new QRadioButton(QString::fromUtf16(increaseCaptions[k]), fmIncreaseType_);
        option->setObjectName(QStringLiteral("optIncrease(%1)").arg(k));
        increaseRow->addWidget(option);
        optIncrease_[size_t(k)] = option;
    }
    optIncrease_[0]->setChecked(true);
    increaseFields_ = new QWidget(this);
    auto* increaseLayout = new QHBoxLayout(increaseFields_);
    increaseLayout->setContentsMargins(0, 0, 0, 0);
    increaseLayout->addWidget(txtIncreaseRate_);
    increaseLayout->addWidget(txtIncreaseAmount_);
    increaseFields_->setAccessibleName(QStringLiteral("Increase"));
    const int increase = form.AddRow(lblIncreaseType_, increaseFields_);
    // The percent sign and the increase frame go in the form's unit and option columns of the
    // increase row.
    form.Layout()->addWidget(lblPercent_, increase, 2);
    form.Layout()->addWidget(fmIncreaseType_, increase, 3);

    cboDepPerYear_ = AnnuityList(QStringLiteral("cboDepPerYear"), AnnuityFrequencyList(), this);
    form.AddRow(QStringLiteral("Deposit Period:"), cboDepPerYear_);

    calculatedGroup_ = new QButtonGroup(this);
    // Each option joins calculatedGroup_ with the id of its Calculated value, so checkedId
    // converts straight back to the enum.
    auto addCalculated = [&](Calculated field, int row, const QString& tip) {
        const int k = int(field);
        QRadioButton* option = form.AddCalculated(row, QStringLiteral("optCalculated(%1)").arg(k), tip);
        option->setToolTip(tip);
        calculatedGroup_->addButton(option, k);
        optCalculated_[size_t(k)] = option;
    };
    txtEachDep_ = AnnuityField(QStringLiteral("txtEachDep"), this);
    addCalculated(Calculated::Deposit, form.AddRow(QStringLiteral("Amount of each Deposit:"), txtEachDep_),
                  QStringLiteral("Calculate the Deposit Amount needed"));
    txtInstRate_ = AnnuityField(QStringLiteral("txtInstRate"), this);
    form.AddUnit(form.AddRow(QStringLiteral("Interest Rate:"), txtInstRate_), QStringLiteral("%"));
    txtNumYears_ = AnnuityField(QStringLiteral("txtNumYears"), this);
    addCalculated(Calculated::Years, form.AddRow(QStringLiteral("# of Years:"), txtNumYears_),
                  QStringLiteral("Calculate the Time Length needed in Years"));
    txtFV_ = AnnuityField(QStringLiteral("txtFV"), this);
    // The order must match Calculated (Deposit, Years, FutureValue), because results_ is indexed
    // by that enum.
    results_ = {RememberedField(txtEachDep_), RememberedField(txtNumYears_), RememberedField(txtFV_)};
    addCalculated(Calculated::FutureValue, form.AddRow(QStringLiteral("Future Value:"), txtFV_),
                  QStringLiteral("Calculate the Future Value"));
    cboBegEndPeriod_ = AnnuityList(QStringLiteral("cboBegEndPeriod"),
                                   {QStringLiteral("Beginning of Period"), QStringLiteral("End of Period")}, this);
    form.AddRow(QStringLiteral("Deposits made at:"), cboBegEndPeriod_);

    // The note starts empty and hidden; only a years calculation fills it.
    lbNA1_ = MakeLabel(QString(), QStringLiteral("lbNA1"), this);
    lbNA1_->setWordWrap(true);
    lbNA1_->setVisible(false);

    cmdClear3_ = AnnuityClearButton(QStringLiteral("cmdClear(3)"), this);
    QLabel* instruction = MakeLabel(QStringLiteral("Enter values, select options and select one of the three fields "
                                                   "to be calculated then press the Calc button. "), {}, this);
    instruction->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(instruction);
    column->addSpacing(8);
    column->addLayout(form.Layout());
    column->addWidget(lbNA1_);
    column->addSpacing(12);
    column->addLayout(AnnuityButtonRow(context_.buttons, 13, cmdClear3_, 11, 12));
    column->addStretch(1);

    QPushButton* calc = context_.buttons.Button(13);
    SetFocusOrder({txtPV_, cboDepositType_, txtIncreaseRate_, txtIncreaseAmount_, optIncrease_[0], optIncrease_[1],
                   cboDepPerYear_, txtEachDep_, optCalculated_[0], txtInstRate_, txtNumYears_, optCalculated_[1],
                   txtFV_, optCalculated_[2], cboBegEndPeriod_, calc, cmdClear3_, context_.buttons.Button(11),
                   context_.buttons.Button(12)});
    CalcOnReturn(calc, {txtPV_, txtIncreaseRate_, txtIncreaseAmount_, txtEachDep_, txtInstRate_, txtNumYears_, txtFV_},
                 [this]() -> QWidget* {
                     switch (CalculatedField()) {
                     case Calculated::Deposit: return txtEachDep_;
                     case Calculated::Years: return txtNumYears_;
                     default: return txtFV_;
                     }
                 });
}

void SavingsPage::LoadDefaults()
{
    for (QLineEdit* field : {txtPV_, txtEachDep_, txtInstRate_, txtNumYears_, txtFV_})
        field->clear();
    // The increase fields start at "0", not empty.
    txtIncreaseRate_->setText(QStringLiteral("0"));
    txtIncreaseAmount_->setText(QStringLiteral("0"));
    for (QComboBox* box : {cboDepositType_, cboDepPerYear_, cboBegEndPeriod_})
        box->setCurrentIndex(0);
    depPerYear_ = 12;
    HideIncrease();
    // The future value is to be calculated; no field is locked yet.
    for (QRadioButton* option : optCalculated_)
        option->blockSignals(true);
    optCalculated_[size_t(Calculated::FutureValue)]->setChecked(true);
    for (QRadioButton* option : optCalculated_)
        option->blockSignals(false);
    MarkCalculated(txtFV_);
    UpdateCalcTip();
    // At start-up the grid shows the empty savings layout with 30 rows.
    schedule_.ShowEmpty(AnnuitySchedulePage::Layout::Savings, 30);
}

SavingsPage::Calculated SavingsPage::CalculatedField() const
{
    // checkedId is -1 when no option is checked, and that case is treated as FutureValue.
    const int id = calculatedGroup_->checkedId();
    return id >= 0 ? Calculated(id) : Calculated::FutureValue;
}

bool SavingsPage::HasTermOrDeposit() const
{
    return !txtNumYears_->text().isEmpty() || !txtEachDep_->text().isEmpty();
}

void SavingsPage::Calc()
{
    history_->Record(QStringLiteral("Calc"), [this] {
        CalcSavings();
        // Only a future value this Calc worked out goes on: a half-filled page
        // recalculated by a list change, or a typed value, is no result.
        if (CalculatedField() == Calculated::FutureValue && TypedNumber(txtFV_->text(), NumberKind::Money).value)
            emit FutureValueChanged(txtFV_->text());
    });
}

// This single list is used both to capture the field states and to restore them, so they are
// always in the same order.
std::array<QLineEdit*, 7> SavingsPage::Fields() const
{
    return {txtPV_, txtEachDep_, txtInstRate_, txtNumYears_, txtFV_, txtIncreaseRate_, txtIncreaseAmount_};
}

// Every field, list and option, the texts remembered for a calculated field
// and the years note.
PageHistory::Snapshot SavingsPage::Snapshot()
{
    const QStringList texts = FieldStates(Fields());
    const std::array<int, 3> lists{cboDepositType_->currentIndex(), cboDepPerYear_->currentIndex(),
                                   cboBegEndPeriod_->currentIndex()};
    const int increase = optIncrease_[1]->isChecked() ? 1 : 0;
    // This can be -1; the restore then leaves the options as they are.
    const int calculated = calculatedGroup_->checkedId();
    const QStringList remembered = RememberedTexts(results_);
    const QString note = YearsNote();
    std::array<std::pair<bool, QPalette>, 3> looks;
    for (size_t k = 0; k < results_.size(); ++k)
        looks[k] = {results_[k].Field()->isReadOnly(), results_[k].Field()->palette()};

    QStringList key = texts + remembered + QStringList{note};
    for (int number : {lists[0], lists[1], lists[2], increase, calculated})
        key.append(QString::number(number));
    return {key.join(u'\x1f'), [=, this] {
                RestoreFieldStates(Fields(), texts);
                {
                    const QSignalBlocker blockType(cboDepositType_), blockPeriod(cboDepPerYear_),
                        blockTiming(cboBegEndPeriod_);
                    cboDepositType_->setCurrentIndex(lists[0]);
                    cboDepPerYear_->setCurrentIndex(lists[1]);
                    cboBegEndPeriod_->setCurrentIndex(lists[2]);
                    // The options are blocked one by one. Their QButtonGroup is exclusive, so
                    // checking one still unchecks the others.
                    for (QRadioButton* option : optCalculated_)
                        option->blockSignals(true);
                    if (calculated >= 0)
                        optCalculated_[size_t(calculated)]->setChecked(true);
                    for (QRadioButton* option : optCalculated_)
                        option->blockSignals(false);
                    // The increase options are not blocked: only clicked is connected, and
                    // setChecked does not emit it.
                    optIncrease_[size_t(increase)]->setChecked(true);
                }
                depPerYear_ = AnnuityFrequencyFromText(cboDepPerYear_->currentText()).value_or(12);
                // The increase row's visibility, caption and buddy are rebuilt from the restored
                // deposit type.
                ShowDepositType();
                for (size_t k = 0; k < results_.size(); ++k) {
                    results_[k].Field()->setReadOnly(looks[k].first);
                    results_[k].Field()->setPalette(looks[k].second);
                }
                // Follows the same rule as SwitchCalculated: the deposit type can change only
                // while the future value is the field calculated.
                cboDepositType_->setEnabled(CalculatedField() == Calculated::FutureValue);
                RestoreRemembered(results_, remembered);
                lbNA1_->setText(note);
                lbNA1_->setVisible(!note.isEmpty());
                UpdateCalcTip();
            }};
}

QString SavingsPage::YearsNote() const
{
    // isVisibleTo checks visibility relative to the page, so the note is still captured while the
    // page's own tab is hidden.
    return lbNA1_->isVisibleTo(this) ? lbNA1_->text() : QString();
}

void SavingsPage::CalcSavings()
{
    BusyCursor busy(context_.services);
    // The note is hidden at the start of each calculation; only ShowYearsToTarget can show it
    // again.
    lbNA1_->setVisible(false);
    const Calculated field = CalculatedField();
    if (InputsReadable(field))
        Calculate(field);
    // All three results are remembered after every calculation, and an "N/A" among them is stored
    // as empty.
    for (RememberedField& result : results_)
        result.Remember();
    schedule_.SetTitles(QStringLiteral("Savings"), txtNumYears_->text());
}

void SavingsPage::Calculate(Calculated field)
{
    const int m = depPerYear_;
    // List entry 0 ("Beginning of Period") gives timing 0, and any other entry gives timing 1.
    const auto timing = DepositTiming(cboBegEndPeriod_->currentIndex() == 0 ? 0 : 1);

    // Whole years only on this page: the years text is cut to its whole part.
    int n = 0;
    bool periodsInRange = true;
    // Example: years "12.7" at 12 deposits a year gives n = 144, and the field is rewritten as
    // "12". An empty or unreadable years field leaves n at 0.
    if (field != Calculated::Years) {
        if (const std::optional<double> years = TypedNumber(txtNumYears_->text(), NumberKind::Plain).value) {
            const double whole = std::floor(*years);
            if (std::abs(whole * m) <= kAnnuityMaxPeriods) {
                n = int(whole) * m;
                txtNumYears_->setText(QString::number(int(whole)));
            } else {
                // A period count beyond kAnnuityMaxPeriods leaves the years text untouched and
                // makes the deposit "N/A".
                periodsInRange = false;
            }
        }
    }

    const double P = FieldNumber(txtPV_, NumberKind::Money);
    const double FV = FieldNumber(txtFV_, NumberKind::Money);
    const double i = FieldNumber(txtInstRate_, NumberKind::Rate) / 100.0 / m;

    switch (field) {
    case Calculated::Deposit: {
        const std::optional<double> deposit = periodsInRange ? DepositFor(FV, P, i, n, timing) : std::nullopt;
        if (deposit)
            txtEachDep_->setText(FormatNumber(*deposit, kEnteredMoney));
        else
            ShowUnavailable(txtEachDep_);
        ShowSchedule(false);
        break;
    }
    case Calculated::Years: {
        // An empty deposit becomes "0", so the field shows the value the calculation used.
        if (txtEachDep_->text().isEmpty())
            txtEachDep_->setText(QStringLiteral("0"));
        ShowYearsToTarget(FV, i, P, FieldNumber(txtEachDep_, NumberKind::Money), timing);
        ShowSchedule(false);
        break;
    }
    case Calculated::FutureValue:
        // Deposits grow yearly only when the type is not Level and "per Year" is chosen. The other
        // two cases pass false, because SwitchCalculated forces the Level type while they are
        // calculated.
        ShowSchedule(cboDepositType_->currentIndex() != Level && optIncrease_[1]->isChecked());
        break;
    }
}

void SavingsPage::ShowYearsToTarget(double FV, double i, double P, double A, DepositTiming timing)
{
    using Outcome = TargetTime::Outcome;
    const TargetTime time = PeriodsToTarget(FV, i, P, A, timing);
    QString note;
    switch (time.outcome) {
    case Outcome::Periods: txtNumYears_->setText(FormatNumber(time.periods / depPerYear_, u"###.00")); break;
    case Outcome::AlreadyReached:
        txtNumYears_->setText(FormatNumber(0.0, u"###.00"));
        note = QStringLiteral("Already reached: the present value is at or beyond the future value.");
        break;
    case Outcome::Falls: note = QStringLiteral("N/A: the balance falls and never reaches the future value."); break;
    case Outcome::Stays:
        note = QStringLiteral("N/A: the deposits only make up for the interest; the balance never changes.");
        break;
    case Outcome::Limit: note = QStringLiteral("N/A: the balance levels off short of the future value."); break;
    }
    // For outcomes with no years, the field shows "N/A". If no other field holds a text,
    // ShowUnavailable leaves the field as it is, and the note is dropped so a note never appears
    // without an "N/A".
    if (time.outcome != Outcome::Periods && time.outcome != Outcome::AlreadyReached) {
        ShowUnavailable(txtNumYears_);
        if (txtNumYears_->text() != NotAvailable())
            note.clear();
    }
    lbNA1_->setText(note);
    lbNA1_->setVisible(!note.isEmpty());
}

void SavingsPage::ShowSchedule(bool increasePerYear)
{
    const bool futureValueCalculated = CalculatedField() == Calculated::FutureValue;
    SavingsPlan plan;
    plan.presentValue = FieldNumber(txtPV_, NumberKind::Money);
    plan.deposit = FieldNumber(txtEachDep_, NumberKind::Money);
    plan.perYear = depPerYear_;
    plan.rate = FieldNumber(txtInstRate_, NumberKind::Rate) / 100.0 / depPerYear_;
    plan.timing = DepositTiming(cboBegEndPeriod_->currentIndex() == 0 ? 0 : 1);
    plan.increasePerYear = increasePerYear;
    // A percentage is turned into a fraction, so 3 becomes 0.03. The increase the type does not
    // use is set to 0, and a level type uses neither.
    switch (cboDepositType_->currentIndex()) {
    case Percentage: incRate_ = FieldNumber(txtIncreaseRate_, NumberKind::Rate) / 100.0; incAmount_ = 0.0; break;
    case Dollars: incRate_ = 0.0; incAmount_ = FieldNumber(txtIncreaseAmount_, NumberKind::Money); break;
    default: incRate_ = 0.0; incAmount_ = 0.0; break;
    }
    plan.growth = incRate_;
    plan.increase = incAmount_;

    // Years out of range give no rows at all. SavingsSchedule can also give none for the plan it
    // is passed.
    const std::optional<int> years = ScheduleYears(txtNumYears_->text());
    const auto rows = years ? SavingsSchedule(plan, *years) : std::nullopt;
    if (!rows) {
        schedule_.ShowEmpty(AnnuitySchedulePage::Layout::Savings, 1);
        if (futureValueCalculated)
            ShowUnavailable(txtFV_);
        return;
    }

    // The lambda captures the plan and the year count, so the rows can be rebuilt later; a plan
    // that now gives no rows yields no lines.
    schedule_.ShowLines(AnnuitySchedulePage::Layout::Savings, SavingsLines(*rows), [plan, years = *years] {
        return SavingsLines(SavingsSchedule(plan, years).value_or(std::vector<SavingsRow>{}));
    });
    if (futureValueCalculated) {
        // No year at all leaves the opening balance as it is.
        const std::optional<double> value = rows->empty() ? std::optional(plan.presentValue) : rows->back().value;
        // A last row with no value shows "N/A".
        txtFV_->setText(value ? FormatNumber(*value, kFutureValue) : NotAvailable());
    }
}

bool SavingsPage::InputsReadable(Calculated field)
{
    QLineEdit* calculated = field == Calculated::Deposit ? txtEachDep_
                          : field == Calculated::Years   ? txtNumYears_
                                                         : txtFV_;
    const int type = cboDepositType_->currentIndex();
    const std::pair<QLineEdit*, NumberKind> inputs[] = {
        {txtPV_, NumberKind::Money},           {txtFV_, NumberKind::Money},
        {txtEachDep_, NumberKind::Money},      {txtNumYears_, NumberKind::Plain},
        {txtInstRate_, NumberKind::Rate},      {txtIncreaseRate_, NumberKind::Rate},
        {txtIncreaseAmount_, NumberKind::Money}};
    QList<std::pair<QLineEdit*, QString>> marks;
    for (const auto& [input, kind] : inputs) {
        // The calculated field is never checked. The increase rate is checked only for the
        // Percentage type and the increase amount only for Dollars, so an unused increase field
        // holding "abc" is not marked.
        const bool used = input != calculated && (input != txtIncreaseRate_ || type == Percentage)
                       && (input != txtIncreaseAmount_ || type == Dollars);
        marks.append({input, used ? TypedNumber(input->text(), kind).problem : QString()});
    }
    if (MarkUnreadableFields(marks))
        return true;
    // Nothing is computed from a misread number: the result and the
    // schedule show nothing until the field is mended.
    calculated->clear();
    schedule_.ShowEmpty(AnnuitySchedulePage::Layout::Savings, 1);
    return false;
}

bool SavingsPage::AnyInput(const QLineEdit* calculated) const
{
    // The increase fields do not count as input.
    for (const QLineEdit* field : {txtPV_, txtInstRate_, txtEachDep_, txtNumYears_, txtFV_})
        if (field != calculated && !field->text().isEmpty())
            return true;
    return false;
}

void SavingsPage::ShowUnavailable(QLineEdit* field)
{
    // On a page with no other figure, the field keeps its text instead of showing "N/A".
    if (AnyInput(field))
        field->setText(NotAvailable());
}

void SavingsPage::HideIncrease()
{
    for (QWidget* widget : std::initializer_list<QWidget*>{increaseFields_, fmIncreaseType_, lblIncreaseType_,
                                                           txtIncreaseRate_, lblPercent_, txtIncreaseAmount_})
        widget->setVisible(false);
}

void SavingsPage::OnDepositType()
{
    ShowDepositType();
    CalcSavings();
}

void SavingsPage::ShowDepositType()
{
    const int type = cboDepositType_->currentIndex();
    const bool growing = type == Percentage || type == Dollars;
    increaseFields_->setVisible(growing);
    fmIncreaseType_->setVisible(growing);
    lblIncreaseType_->setVisible(growing);
    // The caption follows the type, and its buddy is set below to the one increase field that is
    // visible.
    lblIncreaseType_->setText(type == Dollars ? QStringLiteral("Increase Amount:") : QStringLiteral("Increase Rate:"));
    txtIncreaseRate_->setVisible(type == Percentage);
    lblPercent_->setVisible(type == Percentage);
    txtIncreaseAmount_->setVisible(type == Dollars);
    if (type == Dollars) {
        lblIncreaseType_->setBuddy(txtIncreaseAmount_);
        if (const std::optional<double> value = TypedNumber(txtIncreaseAmount_->text(), NumberKind::Money).value)
            txtIncreaseAmount_->setText(FormatNumber(*value, kEnteredMoney));
    } else {
        lblIncreaseType_->setBuddy(txtIncreaseRate_);
    }
}

void SavingsPage::SetDepositType(int index)
{
    // Set from the program, the list runs its handler as a user's choice does.
    cboDepositType_->setCurrentIndex(index);
    // This also recalculates the page.
    OnDepositType();
}

void SavingsPage::OnDepositPeriod()
{
    // A text that names no known frequency keeps the previous depPerYear_.
    if (const std::optional<int> perYear = AnnuityFrequencyFromText(cboDepPerYear_->currentText()))
        depPerYear_ = *perYear;
    CalcSavings();
}

void SavingsPage::OnCalculatedToggled(Calculated field)
{
    SwitchCalculated(field);
}

void SavingsPage::SwitchCalculated(Calculated field)
{
    // A field that stops being calculated gives up an "N/A" it shows.
    for (QLineEdit* edit : {txtEachDep_, txtNumYears_, txtFV_})
        if (edit->text() == NotAvailable())
            edit->clear();
    UpdateCalcTip();
    RememberedField& chosen = results_[size_t(field)];
    // The chosen field's text is remembered before it is emptied; an "N/A" is stored as nothing.
    chosen.Remember();
    chosen.Field()->clear();
    for (const RememberedField& result : results_)
        SetLocked(result.Field(), &result == &chosen);
    if (field == Calculated::FutureValue) {
        cboDepositType_->setEnabled(true);
    } else {
        // Deposits and years are calculated with level deposits only, so the type is forced to
        // Level and the list is disabled.
        SetDepositType(Level);
        cboDepositType_->setEnabled(false);
    }
    // During a reset nothing is given back; ResetFields then forgets every remembered text.
    if (clearing_)
        return;
    RememberedField& deposit = results_[size_t(Calculated::Deposit)];
    RememberedField& years = results_[size_t(Calculated::Years)];
    RememberedField& future = results_[size_t(Calculated::FutureValue)];
    switch (field) {
    case Calculated::Deposit:
        // The years come back as whole years: "12.50" returns as "12".
        years.GiveBack(WholeYearsText);
        // A remembered ".00" is not given back to the future value field.
        if (future.Last() != QStringLiteral(".00"))
            future.GiveBack();
        break;
    case Calculated::Years:
        deposit.GiveBack();
        future.GiveBack();
        break;
    case Calculated::FutureValue:
        years.GiveBack(WholeYearsText);
        deposit.GiveBack();
        break;
    }
}

void SavingsPage::UpdateCalcTip()
{
    static const char16_t* const tips[] = {u"Calculate the Amount of each Deposit needed to reach the Future Value",
                                           u"Calculate the time needed to reach the Future Value",
                                           u"Calculate the Future Value"};
    // The tips are indexed by the Calculated value, in the enum's order.
    context_.buttons.SetStatusTip(13, QString::fromUtf16(tips[int(CalculatedField())]));
}

void SavingsPage::ClearSavings()
{
    // With none of these fields filled there is nothing to reset, so no question is asked; the
    // present value and increase fields are not checked.
    if (txtFV_->text().isEmpty() && txtNumYears_->text().isEmpty() && txtEachDep_->text().isEmpty() &&
        txtInstRate_->text().isEmpty())
        return;
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
    history_->Record(QStringLiteral("Clear"), [this] { ResetFields(); });
}

void SavingsPage::ResetFields()
{
    for (QLineEdit* field : {txtFV_, txtPV_, txtEachDep_, txtInstRate_, txtNumYears_})
        field->clear();
    txtIncreaseRate_->setText(QStringLiteral("0"));
    txtIncreaseAmount_->setText(QStringLiteral("0"));
    depPerYear_ = 12;
    // The lists go back to their first entries without a calculation on the
    // emptied fields: the page is simply reset.
    for (QComboBox* box : {cboDepositType_, cboDepPerYear_, cboBegEndPeriod_})
        box->setCurrentIndex(0);
    HideIncrease();
    // The flag makes SwitchCalculated stop before giving any texts back.
    clearing_ = true;
    {
        // The blocker keeps toggled from recording a nested "Calculated Field" step, so
        // SwitchCalculated is called directly below.
        const QSignalBlocker block(optCalculated_[size_t(Calculated::FutureValue)]);
        optCalculated_[size_t(Calculated::FutureValue)]->setChecked(true);
    }
    SwitchCalculated(Calculated::FutureValue);
    clearing_ = false;
    // Forgetting comes after SwitchCalculated, because that call remembers the chosen field's text
    // again.
    for (RememberedField& result : results_)
        result.Forget();
    schedule_.ShowEmpty(AnnuitySchedulePage::Layout::Savings, 1);
    // The titles are reset with an empty years text.
    schedule_.SetTitles(QStringLiteral("Savings"), QString());
}
