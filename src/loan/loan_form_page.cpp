/*
 * Supplies the shared building blocks of a loan entry page: the frequency and term-unit lists, the
 * clear and formula buttons, the formula frame and panel, the grid form, the button row and the
 * page's top-to-bottom column. A derived page calls the Make* builders (lists before
 * ConnectControls, the frame before MakeFormulaPanel and LayOut), then FilterKeys and
 * ConnectControls, and finally Attach. List changes become named steps in history_, each ending in
 * the page's Recalculate. frequency_ is the shared state: it indexes PaymentFrequencies, decides
 * the unit list's contents and is what snapshots save and RestoreLists puts back.
 */
#include "loan/loan_form_page.h"

#include "common/widgets/labels.h"
#include "loan/loan_widgets.h"
#include "loan/page_parts.h"
#include "loan/payment_frequency.h"
#include "shell/button_dispatch.h"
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

LoanFormPage::LoanFormPage(ShellContext& context, QWidget* page, const QString& name)
    : QWidget(page), context_(context)
{
    setObjectName(name);
}

LoanFormPage::~LoanFormPage() = default;

void LoanFormPage::Attach(QWidget* page)
{
    // The lambda reaches the derived page's Snapshot through the virtual call. history_ stays null
    // until this line, so SetPaymentFrequency and SetTermUnit must not run before Attach.
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    // Registering is optional; a context without the callback leaves the stack unregistered.
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    // The page is placed only when the tab's layout is a box layout: first, with stretch 1 so it
    // takes the spare height.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

void LoanFormPage::MakeLists(int index, QLabel* termCaption, QLabel* typeCaption)
{
    cboPeri2_ = new QComboBox(this);
    cboPeri2_->setObjectName(QStringLiteral("cboPeri2(%1)").arg(index));
    cboPeri2_->setAccessibleName(QStringLiteral("Number of"));
    // As buddy, the caption's mnemonic moves the focus to the list.
    termCaption->setBuddy(cboPeri2_);

    cmboPeriodLoan_ = new QComboBox(this);
    cmboPeriodLoan_->setObjectName(QStringLiteral("cmboPeriodLoan(%1)").arg(index));
    cmboPeriodLoan_->setAccessibleName(QStringLiteral("Type"));
    // Items follow PaymentFrequencies order, so a list index is also an index into
    // PaymentFrequencies; ShowFrequency and SetPaymentFrequency rely on this.
    for (const PaymentFrequency& row : PaymentFrequencies())
        cmboPeriodLoan_->addItem(row.listText);
    typeCaption->setBuddy(cmboPeriodLoan_);
}

void LoanFormPage::MakeButtons(int clearIndex, int formulaIndex)
{
    cmdClear_ = PageButton(QStringLiteral("C"), QStringLiteral("cmdClear(%1)").arg(clearIndex),
                           QStringLiteral("Clear and reset all fields"), this);
    cmdClear_->setToolTip(QStringLiteral("Clear"));
    cmdClear_->setAccessibleName(QStringLiteral("Clear"));
    cmdF_ = PageButton(QStringLiteral("Formula"), QStringLiteral("cmdF(%1)").arg(formulaIndex),
                       QStringLiteral("Show or Hide formula"), this);
}

QList<QLabel*> LoanFormPage::MakeFormulaLabels(int first, std::initializer_list<const char16_t*> letters, int notes)
{
    QList<QLabel*> labels;
    // Numbering runs on from the letters into the notes: first 0, three letters and two notes give
    // indices 0 to 4.
    int index = first;
    for (const char16_t* letter : letters)
        labels.append(FormulaPanel::Letter(QString::fromUtf16(letter), index++, this));
    for (int k = 0; k < notes; ++k)
        labels.append(FormulaPanel::Note(index++, this));
    return labels;
}

QFrame* LoanFormPage::MakeFormulaFrame(int index, const QString& purpose, const QString& formula,
                                       const QString& accessibleFormula)
{
    // frameF_ and imgF_ are kept for MakeFormulaPanel and LayOut, which read them, so this must
    // run before both.
    frameF_ = new QFrame(this);
    frameF_->setObjectName(QStringLiteral("frameF(%1)").arg(index));
    frameF_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frameF_);
    QLabel* purposeLabel = MakeLabel(purpose, {}, frameF_);
    purposeLabel->setWordWrap(true);
    layout->addWidget(purposeLabel);
    imgF_ = MakeLabel(formula, QStringLiteral("imgF(%1)").arg(index), frameF_);
    imgF_->setTextFormat(Qt::RichText);
    imgF_->setAccessibleName(accessibleFormula);
    layout->addWidget(imgF_);
    return frameF_;
}

void LoanFormPage::MakeFormulaPanel(const QList<QLabel*>& labels, QLabel* rateNote, QLabel* termNote,
                                    QLabel* compounding, QLabel* hiddenOutsideYears)
{
    formula_ = std::make_unique<FormulaPanel>(
        FormulaPanel::Parts{labels, rateNote, termNote, compounding, hiddenOutsideYears, imgF_, frameF_});
    // The panel starts on the first frequency, matching the default frequency_ of 0.
    formula_->SetFrequency(PaymentFrequencies()[0]);
}

QGridLayout* LoanFormPage::MakeForm(const FormRow& amount, const FormRow& rate, const FormRow& term,
                                    QLabel* typeCaption, QLabel* compounding, const FormRow& payment, QLabel* periods)
{
    // The term row's caption cell holds the caption and the unit list together, so that row is
    // added below with no caption of its own.
    auto* termCaption = new QHBoxLayout;
    termCaption->setSpacing(4);
    termCaption->addWidget(term.caption);
    termCaption->addWidget(cboPeri2_, 1);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    AddFormRow(form, 0, amount);
    AddFormRow(form, 1, rate);
    form->addWidget(MakeLabel(QStringLiteral("%"), {}, this), 1, 2);
    form->addLayout(termCaption, 2, 0);
    // Columns: 0 caption, 1 field, 2 the rate's "%", 3 letter, 4 note, 5 the periods label; column
    // 6 stretches and keeps the form to the left.
    AddFormRow(form, 2, {nullptr, term.field, term.letter, term.note});
    form->addWidget(periods, 2, 5);
    form->addWidget(typeCaption, 3, 0);
    form->addWidget(cmboPeriodLoan_, 3, 1);
    form->addWidget(compounding, 3, 3, 1, 3);
    AddFormRow(form, 4, payment);
    form->setColumnMinimumWidth(4, 40);
    form->setColumnStretch(6, 1);
    return form;
}

void LoanFormPage::AddFormRow(QGridLayout* form, int row, const FormRow& parts, int noteColumns)
{
    if (parts.caption)
        form->addWidget(parts.caption, row, 0);
    form->addWidget(parts.field, row, 1);
    form->addWidget(parts.letter, row, 3);
    if (parts.note)
        form->addWidget(parts.note, row, 4, 1, noteColumns);
}

QHBoxLayout* LoanFormPage::MakeButtonRow(int calc, std::initializer_list<int> after)
{
    auto* buttons = new QHBoxLayout;
    // The buttons belong to the shell's dispatch; an index with no button is skipped.
    if (QPushButton* button = context_.buttons.Button(calc))
        buttons->addWidget(button);
    buttons->addWidget(cmdClear_);
    buttons->addWidget(cmdF_);
    for (int index : after)
        if (QPushButton* button = context_.buttons.Button(index))
            buttons->addWidget(button);
    buttons->addStretch();
    return buttons;
}

void LoanFormPage::LayOut(const QString& enterText, QLayout* form, QWidget* result, QHBoxLayout* buttons)
{
    QLabel* enter = MakeLabel(enterText, {}, this);
    enter->setWordWrap(true);
    QLabel* clearText = MakeLabel(QStringLiteral("Click the C (Clear) button to change the calculated field. If the "
                                                 "calculated field remains the same, you need only to modify the "
                                                 "other numbers."), {}, this);
    clearText->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(enter);
    column->addSpacing(8);
    column->addLayout(form);
    if (result) {
        column->addSpacing(4);
        column->addWidget(result);
    }
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addSpacing(8);
    column->addWidget(clearText);
    column->addSpacing(8);
    column->addWidget(frameF_);
    column->addStretch(1);
}

void LoanFormPage::FilterKeys(std::initializer_list<QLineEdit*> money, QLineEdit* rate)
{
    for (QLineEdit* field : money) {
        // The filter is parented to its field. On editingFinished the field is reformatted with
        // two decimals.
        field->installEventFilter(new KeyFilter(MoneyKeys(), context_.services, field));
        connect(field, &QLineEdit::editingFinished, this,
                [field] { ReformatNumberField(field, QStringLiteral("#,###.00")); });
    }
    rate->installEventFilter(new KeyFilter(RateKeys(), context_.services, rate));
}

void LoanFormPage::ConnectControls(QLineEdit* term)
{
    term_ = term;
    // The filter asks TermInYears at each key, so the keys it lets through follow the unit
    // selected at that moment.
    term_->installEventFilter(new KeyFilter(TermKeys([this] { return TermInYears(); }), context_.services, term_));
    // The first fill uses frequency_ as it stands (0 unless changed) and needs term_, which is set
    // just above.
    FillTermUnits();
    // activated comes only from a user choice, not from setCurrentIndex, so setting the lists in
    // code records no step.
    connect(cmboPeriodLoan_, &QComboBox::activated, this, [this](int index) { SetPaymentFrequency(index); });
    connect(cboPeri2_, &QComboBox::activated, this, [this] { SetTermUnit(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { ClearFields(); });
    connect(cmdF_, &QPushButton::clicked, this, [this] { ToggleFormula(); });
}

QString LoanFormPage::TermUnit() const
{
    return cboPeri2_->currentText();
}

bool LoanFormPage::TermInYears() const
{
    // Depends on the unit list holding exactly the text "Years".
    return TermUnit() == kYears;
}

void LoanFormPage::SetPaymentFrequency(int index)
{
    // An out-of-range index, such as -1 from an empty list, is ignored and nothing is recorded.
    if (index < 0 || index >= kPaymentFrequencyCount)
        return;
    // The work is handed to the history as a step named after the list; the frequency is shown,
    // then the unit rule, then the calculation.
    history_->Record(QStringLiteral("Payment Frequency"), [this, index] {
        ShowFrequency(index);
        ApplyTermUnitRule();
        Recalculate();
    });
    ShowStatusText(this, QStringLiteral("The period which interest is compounded"));
}

void LoanFormPage::SetTermUnit()
{
    history_->Record(QStringLiteral("Term Unit"), [this] {
        // A unit change leaves the list's contents alone and only renames the term field for
        // accessibility.
        term_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
        ApplyTermUnitRule();
        Recalculate();
    });
}

void LoanFormPage::ToggleFormula()
{
    formula_->Toggle(TermInYears());
}

void LoanFormPage::ShowFrequency(int index)
{
    // Set first: FillTermUnits reads frequency_ to pick the units.
    frequency_ = index;
    const PaymentFrequency& row = PaymentFrequencies()[size_t(index)];
    ShowPaymentFrequency(row);
    formula_->SetFrequency(row);
    // Refilling can change the selected unit, which is why callers apply the unit rule afterwards.
    FillTermUnits();
}

void LoanFormPage::FillTermUnits()
{
    ::FillTermUnits(cboPeri2_, PaymentFrequencies()[size_t(frequency_)]);
    term_->setAccessibleName(QStringLiteral("Number of ") + TermUnit());
}

void LoanFormPage::ApplyTermUnitRule()
{
    formula_->ApplyTermUnit(TermInYears());
}

LoanFormPage::Lists LoanFormPage::CurrentLists() const
{
    return {frequency_, cboPeri2_->currentIndex()};
}

void LoanFormPage::RestoreLists(const Lists& lists)
{
    {
        // The blockers silence the lists' signals while they are set, and their scope ends before
        // the unit rule is applied.
        const QSignalBlocker blockFrequency(cmboPeriodLoan_), blockUnit(cboPeri2_);
        // ShowFrequency refills the unit list, so it runs only on a change, and the unit is chosen
        // afterwards against the refilled list.
        if (lists.frequency != frequency_) {
            cmboPeriodLoan_->setCurrentIndex(lists.frequency);
            ShowFrequency(lists.frequency);
        }
        cboPeri2_->setCurrentIndex(lists.unit);
    }
    ApplyTermUnitRule();
}
