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

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kYears = QStringLiteral("Years");

}  // namespace

LoanEntryPage::LoanEntryPage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("LoanEntryPage"));
    BuildControls();
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

LoanEntryPage::~LoanEntryPage() = default;

void LoanEntryPage::BuildControls()
{
    lbP_ = MakeLabel(QStringLiteral("Amount of Loan"), QStringLiteral("lbP"), this);
    lbI_ = MakeLabel(QStringLiteral("Annual Interest Rate"), QStringLiteral("lbI"), this);
    lbN_ = MakeLabel(QStringLiteral("Number of "), QStringLiteral("lbN"), this);
    lbA_ = MakeLabel(PaymentFrequencies()[0].paymentCaption, QStringLiteral("lbA"), this);

    txtP_ = MoneyField(QStringLiteral("txtP"), lbP_->text(), QStringLiteral("Total amount of loan"), this);
    txtI_ = MoneyField(QStringLiteral("txtI"), lbI_->text(), QStringLiteral("Annual Interest Rate or APR"), this);
    txtN_ = MoneyField(QStringLiteral("txtN"), QStringLiteral("Number of Years"), QStringLiteral("Number of periods"),
                       this);
    txtA_ = MoneyField(QStringLiteral("txtA"), lbA_->text(), QStringLiteral("Fixed payment"), this);
    lbP_->setBuddy(txtP_);
    lbI_->setBuddy(txtI_);
    lbA_->setBuddy(txtA_);

    cboPeri2_ = new QComboBox(this);
    cboPeri2_->setObjectName(QStringLiteral("cboPeri2(0)"));
    cboPeri2_->setAccessibleName(QStringLiteral("Number of"));
    lbN_->setBuddy(cboPeri2_);

    cmboPeriodLoan_ = new QComboBox(this);
    cmboPeriodLoan_->setObjectName(QStringLiteral("cmboPeriodLoan(0)"));
    cmboPeriodLoan_->setAccessibleName(QStringLiteral("Type"));
    for (const PaymentFrequency& row : PaymentFrequencies())
        cmboPeriodLoan_->addItem(row.listText);
    cmboPeriodLoan_->setCurrentIndex(0);
    QLabel* typeLabel = MakeLabel(QStringLiteral("Type"), {}, this);
    typeLabel->setBuddy(cmboPeriodLoan_);

    lblN0_ = MakeLabel(QString(), QStringLiteral("lblN(0)"), this);
    lblN0_->setMinimumWidth(110);

    static const char16_t* const letters[] = {u"P", u"n", u"i ", u"A"};
    for (int k = 0; k < 7; ++k)
        lbFormula_[size_t(k)] = k < 4 ? FormulaPanel::Letter(QString::fromUtf16(letters[k]), k, this)
                                      : FormulaPanel::Note(k, this);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    auto* termCaption = new QHBoxLayout;
    termCaption->setSpacing(4);
    termCaption->addWidget(lbN_);
    termCaption->addWidget(cboPeri2_, 1);
    form->addWidget(lbP_, 0, 0);
    form->addWidget(txtP_, 0, 1);
    form->addWidget(lbFormula_[0], 0, 3);
    form->addWidget(lbI_, 1, 0);
    form->addWidget(txtI_, 1, 1);
    form->addWidget(MakeLabel(QStringLiteral("%"), {}, this), 1, 2);
    form->addWidget(lbFormula_[2], 1, 3);
    form->addWidget(lbFormula_[5], 1, 4);
    form->addLayout(termCaption, 2, 0);
    form->addWidget(txtN_, 2, 1);
    form->addWidget(lbFormula_[1], 2, 3);
    form->addWidget(lbFormula_[4], 2, 4);
    form->addWidget(lblN0_, 2, 5);
    form->addWidget(typeLabel, 3, 0);
    form->addWidget(cmboPeriodLoan_, 3, 1);
    form->addWidget(lbFormula_[6], 3, 3, 1, 3);
    form->addWidget(lbA_, 4, 0);
    form->addWidget(txtA_, 4, 1);
    form->addWidget(lbFormula_[3], 4, 3);
    form->setColumnMinimumWidth(4, 40);
    form->setColumnStretch(6, 1);

    cmdClear_ = new QPushButton(QStringLiteral("C"), this);
    cmdClear_->setObjectName(QStringLiteral("cmdClear(1)"));
    cmdClear_->setAccessibleName(QStringLiteral("Clear"));
    cmdClear_->setToolTip(QStringLiteral("Clear"));
    cmdClear_->setStatusTip(QStringLiteral("Clear and reset all fields"));
    cmdF_ = new QPushButton(QStringLiteral("Formula"), this);
    cmdF_->setObjectName(QStringLiteral("cmdF(0)"));
    cmdF_->setStatusTip(QStringLiteral("Show or Hide formula"));
    cmdF_->setToolTip(cmdF_->statusTip());

    auto* buttons = new QHBoxLayout;
    for (int index : {8})
        if (QPushButton* button = context_.buttons.Button(index))
            buttons->addWidget(button);
    buttons->addWidget(cmdClear_);
    buttons->addWidget(cmdF_);
    for (int index : {6, 7})
        if (QPushButton* button = context_.buttons.Button(index))
            buttons->addWidget(button);
    buttons->addStretch();

    QLabel* enterText = MakeLabel(QStringLiteral("Enter three of the four fields as non-zero values (interest rate can "
                                                 "be zero) to calculate the fourth by clicking the Calc button."),
                                  {}, this);
    enterText->setWordWrap(true);
    QLabel* clearText = MakeLabel(QStringLiteral("Click the C (Clear) button to change the calculated field. If the "
                                                 "calculated field remains the same, you need only to modify the "
                                                 "other numbers."), {}, this);
    clearText->setWordWrap(true);

    // The formula panel: the purpose of the page and the level-payment formula.
    frameF_ = new QFrame(this);
    frameF_->setObjectName(QStringLiteral("frameF(0)"));
    frameF_->setFrameShape(QFrame::StyledPanel);
    auto* frameLayout = new QVBoxLayout(frameF_);
    QLabel* purpose = MakeLabel(QStringLiteral("Use this to calculate: 1. the amount you can borrow, 2.the length of "
                                               "term period, 3. the interest rate, or 4. the periodic payment needed."),
                                {}, frameF_);
    purpose->setWordWrap(true);
    frameLayout->addWidget(purpose);
    imgF_ = MakeLabel(QStringLiteral("<span style='font-size:large'><i>A</i> = <i>P</i> &middot; "
                                     "<i>i</i>(1 + <i>i</i>)<sup><i>n</i></sup> / "
                                     "((1 + <i>i</i>)<sup><i>n</i></sup> &minus; 1)</span>"),
                      QStringLiteral("imgF(0)"), frameF_);
    imgF_->setTextFormat(Qt::RichText);
    imgF_->setAccessibleName(QStringLiteral("A = P i (1+i)^n / ((1+i)^n - 1)"));
    frameLayout->addWidget(imgF_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(enterText);
    column->addSpacing(8);
    column->addLayout(form);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addSpacing(8);
    column->addWidget(clearText);
    column->addSpacing(8);
    column->addWidget(frameF_);
    column->addStretch(1);

    formula_ = std::make_unique<FormulaPanel>(FormulaPanel::Parts{
        QList<QLabel*>(lbFormula_.begin(), lbFormula_.end()), lbFormula_[5], lbFormula_[4], lbFormula_[6],
        lbFormula_[6], imgF_, frameF_});
    formula_->SetFrequency(PaymentFrequencies()[0]);

    for (QLineEdit* field : {txtP_, txtA_})
        field->installEventFilter(new KeyFilter(MoneyKeys(), context_.services, field));
    txtI_->installEventFilter(new KeyFilter(RateKeys(), context_.services, txtI_));
    txtN_->installEventFilter(new KeyFilter(TermKeys([this] { return TermInYears(); }), context_.services, txtN_));

    for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
        connect(field, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    for (QLineEdit* field : {txtP_, txtA_})
        connect(field, &QLineEdit::editingFinished, this, [this, field] { ReformatMoney(field); });

    FillTermUnits();
    connect(cmboPeriodLoan_, &QComboBox::activated, this, [this](int index) { SetPaymentFrequency(index); });
    connect(cboPeri2_, &QComboBox::activated, this, [this] { SetTermUnit(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { ClearLoanFields(); });
    connect(cmdF_, &QPushButton::clicked, this, [this] { ToggleLoanFormula(); });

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

QString LoanEntryPage::TermUnit() const
{
    return cboPeri2_->currentText();
}

QString LoanEntryPage::PaymentCaption() const
{
    return lbA_->text();
}

bool LoanEntryPage::TermInYears() const
{
    return TermUnit() == kYears;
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
    state_.clearedFlag = false;
    if (state_.calculationFixed)
        return;
    const CalculatedField field = ChooseCalculatedField(Texts());
    if (field == CalculatedField::None)
        return;
    state_.calculatedField = field;
    if (field == CalculatedField::Payment)
        state_.payment = 0.0;
    else if (field == CalculatedField::Amount)
        state_.amount = 0.0;
    MarkCalculated(field);
}

void LoanEntryPage::MarkCalculated(CalculatedField field)
{
    QLineEdit* edit = Field(field);
    edit->setReadOnly(true);
    Paint(edit, QPalette::Base, QColor(255, 255, 0));
    Paint(Caption(field), QPalette::WindowText, QColor(255, 0, 0));
}

void LoanEntryPage::CalcLoan()
{
    history_->Record(QStringLiteral("Calc"), [this] { RunCalc(); });
}

// The fields, the loan's state and the run the tables show: an undo puts
// back the results together with the values they came from.
PageHistory::Snapshot LoanEntryPage::Snapshot()
{
    const LoanFieldTexts texts = Texts();
    const int frequency = frequency_;
    const int unit = cboPeri2_->currentIndex();
    const QString caption = lblN0_->text();
    const QString key = QStringList{texts.amount, texts.rate, texts.term, texts.payment, caption,
                                    QString::number(frequency), QString::number(unit),
                                    QString::number(int(state_.calculatedField)),
                                    QString::number(state_.calculationFixed), QString::number(state_.clearedFlag)}
                            .join(u'\x1f');
    return {key, [this, texts, frequency, unit, caption, state = state_, run = lastRun_] {
                {
                    const QSignalBlocker blockP(txtP_), blockI(txtI_), blockN(txtN_), blockA(txtA_);
                    const QSignalBlocker blockFrequency(cmboPeriodLoan_), blockUnit(cboPeri2_);
                    txtP_->setText(texts.amount);
                    txtI_->setText(texts.rate);
                    txtN_->setText(texts.term);
                    txtA_->setText(texts.payment);
                    if (frequency != frequency_) {
                        frequency_ = frequency;
                        cmboPeriodLoan_->setCurrentIndex(frequency);
                        const PaymentFrequency& row = PaymentFrequencies()[size_t(frequency)];
                        lbA_->setText(row.paymentCaption);
                        txtA_->setAccessibleName(row.paymentCaption);
                        formula_->SetFrequency(row);
                        FillTermUnits();
                    }
                    cboPeri2_->setCurrentIndex(unit);
                }
                ApplyTermUnitRule();
                state_ = state;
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
    if (LoanInputsIncomplete(texts) || state_.clearedFlag)
        return;
    // Four typed values and none of them chosen (zeros): there is nothing to solve.
    if (state_.calculatedField == CalculatedField::None)
        return;

    BusyCursor busy(context_.services);
    const double periodsPerYear = state_.periodsPerYear;
    const bool inYears = TermInYears();
    LoanReading reading = ReadLoanFields(texts, inYears, periodsPerYear);
    state_.calculationFixed = true;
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
    Field(state_.calculatedField)->setText(solution.fieldText);

    const double n = solution.values.periods;
    state_.periods = n;
    state_.amountCopy = state_.amount;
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
    lblN0_->setText(run.available ? run.labels.periodsCaption : QString());
    lastRun_ = run;
    emit LoanCalculated(run);
}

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

void LoanEntryPage::ClearLoanFields()
{
    const LoanFieldTexts texts = Texts();
    if (texts.amount.isEmpty() && texts.rate.isEmpty() && texts.term.isEmpty() && texts.payment.isEmpty())
        return;
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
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
    for (QLineEdit* field : {txtP_, txtI_, txtN_, txtA_})
        MarkUnreadable(field, QString());
    for (CalculatedField field :
         {CalculatedField::Amount, CalculatedField::Term, CalculatedField::Rate, CalculatedField::Payment}) {
        Field(field)->setReadOnly(false);
        Paint(Field(field), QPalette::Base, QColor(255, 255, 255));
        Paint(Caption(field), QPalette::WindowText, QColor(0, 0, 0));
    }
}

void LoanEntryPage::FillTermUnits()
{
    ::FillTermUnits(cboPeri2_, PaymentFrequencies()[size_t(frequency_)]);
    txtN_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
}

void LoanEntryPage::SetPaymentFrequency(int index)
{
    if (index < 0 || index >= kPaymentFrequencyCount)
        return;
    history_->Record(QStringLiteral("Payment Frequency"), [this, index] { ChangeFrequency(index); });
}

void LoanEntryPage::ChangeFrequency(int index)
{
    frequency_ = index;
    const PaymentFrequency& row = PaymentFrequencies()[size_t(index)];
    lbA_->setText(row.paymentCaption);
    txtA_->setAccessibleName(row.paymentCaption);
    formula_->SetFrequency(row);
    state_.periodsPerYear = float(row.periodsPerYear);
    FillTermUnits();
    ApplyTermUnitRule();
    if (!LoanInputsIncomplete(Texts()))
        CalcLoan();
    ShowStatusText(this, QStringLiteral("The period which interest is compounded"));
}

void LoanEntryPage::ApplyTermUnitRule()
{
    formula_->ApplyTermUnit(TermInYears());
}

void LoanEntryPage::SetTermUnit()
{
    history_->Record(QStringLiteral("Term Unit"), [this] { ChangeTermUnit(); });
}

void LoanEntryPage::ChangeTermUnit()
{
    txtN_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
    ApplyTermUnitRule();
    if (!LoanInputsIncomplete(Texts()))
        CalcLoan();
}

void LoanEntryPage::ToggleLoanFormula()
{
    formula_->Toggle(TermInYears());
}

void LoanEntryPage::ReformatMoney(QLineEdit* field)
{
    ReformatNumberField(field, QStringLiteral("#,###.00"));
}
