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
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// lbFormula(k) for k = 7..15.
constexpr int kFirstFormulaLabel = 7;

}  // namespace

BalloonPage::BalloonPage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("BalloonPage"));
    BuildControls();
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

BalloonPage::~BalloonPage() = default;

void BalloonPage::BuildControls()
{
    QLabel* enterText = MakeLabel(QStringLiteral("Enter four of the five fields as non-zero values (interest rate can "
                                                 "be zero) to calculate the fifth by clicking the Calc button."),
                                  {}, this);
    enterText->setWordWrap(true);
    QLabel* clearText = MakeLabel(QStringLiteral("Click the C (Clear) button to change the calculated field. If the "
                                                 "calculated field remains the same, you need only to modify the "
                                                 "other numbers."), {}, this);
    clearText->setWordWrap(true);

    QLayout* form = BuildForm();

    cmdClear_ = PageButton(QStringLiteral("C"), QStringLiteral("cmdClear(2)"),
                           QStringLiteral("Clear and reset all fields"), this);
    cmdClear_->setToolTip(QStringLiteral("Clear"));
    cmdClear_->setAccessibleName(QStringLiteral("Clear"));
    cmdF_ = PageButton(QStringLiteral("Formula"), QStringLiteral("cmdF(1)"), QStringLiteral("Show or Hide formula"),
                       this);
    auto* buttons = new QHBoxLayout;
    if (QPushButton* calc = context_.buttons.Button(18))
        buttons->addWidget(calc);
    buttons->addWidget(cmdClear_);
    buttons->addWidget(cmdF_);
    if (QPushButton* calculator = context_.buttons.Button(17))
        buttons->addWidget(calculator);
    buttons->addStretch();

    lblN5_ = MakeLabel(QString(), QStringLiteral("lblN(5)"), this);
    QFont bold = lblN5_->font();
    bold.setBold(true);
    lblN5_->setFont(bold);
    lblN5_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(enterText);
    column->addSpacing(8);
    column->addLayout(form);
    column->addSpacing(4);
    column->addWidget(lblN5_);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addSpacing(8);
    column->addWidget(clearText);
    column->addSpacing(8);
    column->addWidget(BuildFormulaPanel());
    column->addStretch(1);

    for (QLineEdit* field : {txtP2_, txtA2_, txtB_})
        field->installEventFilter(new KeyFilter(MoneyKeys(), context_.services, field));
    txtI2_->installEventFilter(new KeyFilter(RateKeys(), context_.services, txtI2_));
    txtN2_->installEventFilter(new KeyFilter(TermKeys([this] { return TermInYears(); }), context_.services, txtN2_));
    for (QLineEdit* field : {txtP2_, txtA2_, txtB_})
        connect(field, &QLineEdit::editingFinished, this,
                [field] { ReformatNumberField(field, QStringLiteral("#,###.00")); });

    FillTermUnits();
    connect(cmboPeriodLoan_, &QComboBox::activated, this, [this](int index) { SetPaymentFrequency(index); });
    connect(cboPeri2_, &QComboBox::activated, this, [this] { SetTermUnit(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { ClearBalloonFields(); });
    connect(cmdF_, &QPushButton::clicked, this, [this] { ToggleBalloonFormula(); });

    QPushButton* calc = context_.buttons.Button(18);
    SetFocusOrder({txtP2_, txtI2_, cboPeri2_, txtN2_, cmboPeriodLoan_, txtA2_, txtB_, calc, cmdClear_, cmdF_,
                   context_.buttons.Button(17)});
    CalcOnReturn(calc, {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}, [this] { return Field(field_); });
}

QLayout* BalloonPage::BuildForm()
{
    QLabel* lbP = MakeLabel(QStringLiteral("Amount of Loan"), QStringLiteral("lbB(1)"), this);
    QLabel* lbI = MakeLabel(QStringLiteral("Annual Interest Rate"), QStringLiteral("lbB(2)"), this);
    QLabel* lbN = MakeLabel(QStringLiteral("Number of "), QStringLiteral("lbB(5)"), this);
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

    cboPeri2_ = new QComboBox(this);
    cboPeri2_->setObjectName(QStringLiteral("cboPeri2(1)"));
    cboPeri2_->setAccessibleName(QStringLiteral("Number of"));
    lbN->setBuddy(cboPeri2_);
    cmboPeriodLoan_ = new QComboBox(this);
    cmboPeriodLoan_->setObjectName(QStringLiteral("cmboPeriodLoan(1)"));
    cmboPeriodLoan_->setAccessibleName(QStringLiteral("Type"));
    for (const PaymentFrequency& row : PaymentFrequencies())
        cmboPeriodLoan_->addItem(row.listText);
    typeLabel->setBuddy(cmboPeriodLoan_);

    lblN4_ = MakeLabel(QString(), QStringLiteral("lblN(4)"), this);
    lblN4_->setMinimumWidth(110);

    static const char16_t* const letters[] = {u"A", u"i ", u"n", u"B", u"P"};
    for (int k = 0; k < int(lbFormula_.size()); ++k) {
        const int index = kFirstFormulaLabel + k;
        lbFormula_[size_t(k)] = k < 5 ? FormulaPanel::Letter(QString::fromUtf16(letters[k]), index, this)
                                      : FormulaPanel::Note(index, this);
    }
    Formula(15)->setText(QStringLiteral("(final payment)"));

    auto* termCaption = new QHBoxLayout;
    termCaption->setSpacing(4);
    termCaption->addWidget(lbN);
    termCaption->addWidget(cboPeri2_, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(lbP, 0, 0);
    grid->addWidget(txtP2_, 0, 1);
    grid->addWidget(Formula(11), 0, 3);
    grid->addWidget(lbI, 1, 0);
    grid->addWidget(txtI2_, 1, 1);
    grid->addWidget(MakeLabel(QStringLiteral("%"), {}, this), 1, 2);
    grid->addWidget(Formula(8), 1, 3);
    grid->addWidget(Formula(12), 1, 4);
    grid->addLayout(termCaption, 2, 0);
    grid->addWidget(txtN2_, 2, 1);
    grid->addWidget(Formula(9), 2, 3);
    grid->addWidget(Formula(13), 2, 4);
    grid->addWidget(lblN4_, 2, 5);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(cmboPeriodLoan_, 3, 1);
    grid->addWidget(Formula(14), 3, 3, 1, 3);
    grid->addWidget(lbA2_, 4, 0);
    grid->addWidget(txtA2_, 4, 1);
    grid->addWidget(Formula(7), 4, 3);
    grid->addWidget(lbB, 5, 0);
    grid->addWidget(txtB_, 5, 1);
    grid->addWidget(Formula(10), 5, 3);
    grid->addWidget(Formula(15), 5, 4, 1, 2);
    grid->setColumnMinimumWidth(4, 40);
    grid->setColumnStretch(6, 1);
    return grid;
}

QWidget* BalloonPage::BuildFormulaPanel()
{
    frameF_ = new QFrame(this);
    frameF_->setObjectName(QStringLiteral("frameF(1)"));
    frameF_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frameF_);
    QLabel* purpose = MakeLabel(QStringLiteral("Use this to calculate: 1. the loan amount you can increase to, 2.the "
                                               "balloon payment needed, or 3. the periodic payment you can reduce to."),
                                {}, frameF_);
    purpose->setWordWrap(true);
    layout->addWidget(purpose);
    imgF_ = MakeLabel(QStringLiteral("<span style='font-size:large'><i>P</i> = <i>B</i> / (1 + <i>i</i>)"
                                     "<sup><i>n</i></sup> + <i>A</i> &middot; ((1 + <i>i</i>)<sup><i>n</i></sup> "
                                     "&minus; 1) / (<i>i</i> (1 + <i>i</i>)<sup><i>n</i></sup>)</span>"),
                      QStringLiteral("imgF(1)"), frameF_);
    imgF_->setTextFormat(Qt::RichText);
    imgF_->setAccessibleName(QStringLiteral("P = B/(1+i)^n + A((1+i)^n - 1)/(i(1+i)^n)"));
    layout->addWidget(imgF_);
    formula_ = std::make_unique<FormulaPanel>(FormulaPanel::Parts{
        QList<QLabel*>(lbFormula_.begin(), lbFormula_.end()), Formula(12), Formula(13), Formula(14), Formula(15),
        imgF_, frameF_});
    formula_->SetFrequency(PaymentFrequencies()[0]);
    return frameF_;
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
    for (auto [field, text] : fields)
        if (field->text() != *text)
            field->setText(*text);
}

QString BalloonPage::TermUnit() const
{
    return cboPeri2_->currentText();
}

bool BalloonPage::TermInYears() const
{
    return TermUnit() == kYears;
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
    default: return nullptr;
    }
}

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
    const int frequency = frequency_;
    const int unit = cboPeri2_->currentIndex();
    const QStringList labels{lblN4_->text(), lblN5_->text()};
    const QString key = (QStringList{texts.amount, texts.rate, texts.term, texts.payment, texts.balloon,
                                     QString::number(frequency), QString::number(unit), QString::number(int(field_))}
                         + labels)
                            .join(u'\x1f');
    return {key, [this, texts, frequency, unit, labels, field = field_, run = lastRun_] {
                {
                    const QSignalBlocker blockFrequency(cmboPeriodLoan_), blockUnit(cboPeri2_);
                    for (QLineEdit* edit : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_})
                        edit->blockSignals(true);
                    SetTexts(texts);
                    for (QLineEdit* edit : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}) {
                        edit->blockSignals(false);
                        MarkUnreadable(edit, QString());
                    }
                    if (frequency != frequency_) {
                        cmboPeriodLoan_->setCurrentIndex(frequency);
                        ShowFrequency(frequency);
                    }
                    cboPeri2_->setCurrentIndex(unit);
                }
                ApplyTermUnitRule();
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
    const BalloonChoice choice = ChooseBalloonField(Texts(), field_);
    SetTexts(choice.texts);
    if (choice.termMissing) {
        // Without a term nothing can be solved; the fields stay as typed.
        context_.services.Warn(QStringLiteral("You need to enter a number for the term period."));
        txtN2_->setFocus();
        return;
    }
    field_ = choice.field;

    BusyCursor busy(context_.services);
    const BalloonReading reading = ReadBalloonFields(choice.texts, TermInYears(), periodsPerYear_);
    // The calculated field holds the last result, not an input.
    const std::array<QLineEdit*, 5> fields{txtP2_, txtI2_, txtN2_, txtA2_, txtB_};
    QList<std::pair<QLineEdit*, QString>> marks;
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
    if (QLineEdit* field = Field(field_)) {
        field->setText(solution.fieldText);
        MarkCalculated();
    }
    if (const QString note = NegativeResultNote(field_, solution); !note.isEmpty())
        context_.services.Warn(note);

    const BalloonReading& values = solution.values;
    if (values.periods > kMaxLoanPeriods) {
        context_.services.Inform(QStringLiteral("The number of periods exceeds 6000. The amortization table and payment "
                                                "sensitivity analyses will not be updated."));
        return;
    }
    const double effective = EffectivePrincipal(values);
    const BalloonLabels labels = ComposeBalloonLabels(values, effective, PeriodWord(periodsPerYear_));
    lblN4_->setText(labels.periods);
    lblN5_->setText(labels.principal);
    lastRun_ = BalloonScheduleInputs{values.payment, effective, values.ratePerPeriod, values.periods};
    emit BalloonCalculated(*lastRun_);
}

QString BalloonPage::NegativeResultNote(BalloonField field, const BalloonSolution& solution)
{
    if (!solution.available)
        return {};
    const BalloonReading& v = solution.values;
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

void BalloonPage::ClearBalloonFields()
{
    const BalloonFieldTexts texts = Texts();
    if (texts.amount.isEmpty() && texts.rate.isEmpty() && texts.term.isEmpty() && texts.payment.isEmpty()
        && texts.balloon.isEmpty())
        return;
    if (!context_.services.AskYes(QStringLiteral("Reset all fields?")))
        return;
    history_->Record(QStringLiteral("Clear"), [this] {
        // The next run chooses afresh: a choice kept from before would
        // overwrite whatever the user types into all five fields.
        field_ = BalloonField::None;
        MarkCalculated();
        for (QLineEdit* field : {txtP2_, txtI2_, txtN2_, txtA2_, txtB_}) {
            field->clear();
            MarkUnreadable(field, QString());
        }
    });
}

void BalloonPage::FillTermUnits()
{
    ::FillTermUnits(cboPeri2_, PaymentFrequencies()[size_t(frequency_)]);
    txtN2_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
}

void BalloonPage::SetPaymentFrequency(int index)
{
    if (index < 0 || index >= kPaymentFrequencyCount)
        return;
    history_->Record(QStringLiteral("Payment Frequency"), [this, index] {
        ShowFrequency(index);
        ApplyTermUnitRule();
        if (!BalloonInputsIncomplete(Texts()))
            RunCalc();
    });
    ShowStatusText(this, QStringLiteral("The period which interest is compounded"));
}

void BalloonPage::ShowFrequency(int index)
{
    frequency_ = index;
    const PaymentFrequency& row = PaymentFrequencies()[size_t(index)];
    lbA2_->setText(BalloonPaymentCaption(row));
    txtA2_->setAccessibleName(lbA2_->text());
    formula_->SetFrequency(row);
    periodsPerYear_ = float(row.periodsPerYear);
    FillTermUnits();
}

void BalloonPage::ApplyTermUnitRule()
{
    formula_->ApplyTermUnit(TermInYears());
}

void BalloonPage::SetTermUnit()
{
    history_->Record(QStringLiteral("Term Unit"), [this] {
        txtN2_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
        ApplyTermUnitRule();
        if (!BalloonInputsIncomplete(Texts()))
            RunCalc();
    });
}

void BalloonPage::ToggleBalloonFormula()
{
    formula_->Toggle(TermInYears());
}
