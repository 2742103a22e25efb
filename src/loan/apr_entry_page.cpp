/*
 * Builds and drives the APR page: eight white entry boxes, three include check boxes and yellow
 * read-only results, all computed by the sheet model_. Recalc reads and checks the entries, stores
 * the accepted values and box states in written_ and writtenFlags_, and WriteModel pushes them to
 * the model in one batch before ShowOutputs reads the results back. Every ReCalc and box click is
 * recorded through PageHistory, whose snapshots hold the fields, boxes, labels and written values,
 * so an undo writes the model again from them. The boxes stay disabled until the first successful
 * recalculation.
 */
#include "loan/apr_entry_page.h"

#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "loan/loan_widgets.h"
#include "loan/page_parts.h"
#include "shell/button_dispatch.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

namespace {

// Entry boxes in the order of AprEntries, with their indexes and captions.
struct EntryBox {
    // The number in the box's object name Entry(n), not its position; the position in kEntries is
    // the EntrySlot.
    int index;
    const char* caption;
};
// Position k fills entries_[k] and matches the field order of AprEntries and of the texts array in
// Load.
constexpr EntryBox kEntries[] = {
    {0, "Loan Amount"},       {1, "    Points (%)"},   {2, "    Other Costs"},
    {3, "Interest Rate (%)"}, {4, "Amortization Period Years"}, {5, "Loan Term Years"},
    {6, "    Mortgage Insurance (%)"}, {22, "Other Monthly Payments (Tax, etc.)"},
};
// Named positions in kEntries and entries_; e.g. kOtherMonthly is position 7, the box named
// Entry(22).
enum EntrySlot { kAmount, kPoints, kOtherCosts, kRate, kAmortization, kTerm, kInsurance, kOtherMonthly };

QLineEdit* ReadOnlyField(const QString& name, const QString& caption, QWidget* parent)
{
    // Trimmed because some captions are indented with spaces for the form.
    QLineEdit* field = MoneyField(name, caption.trimmed(), QString(), parent);
    field->setReadOnly(true);
    // Click focus only: Tab skips the results, while a click can still select their text.
    field->setFocusPolicy(Qt::ClickFocus);
    // Results are yellow, as calculated fields are everywhere; the entries stay white.
    Paint(field, QPalette::Base, QColor(255, 255, 0));
    return field;
}

}  // namespace

AprEntryPage::AprEntryPage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("AprEntryPage"));
    PrepareAprModel(model_);
    BuildControls();
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    for (QCheckBox* box : boxes_)
        history_->WatchCheck(box);
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

void AprEntryPage::BuildControls()
{
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    auto keys = DigitsAnd(QStringLiteral(".,%"));
    std::array<QLabel*, 8> captions{};
    for (size_t k = 0; k < std::size(kEntries); ++k) {
        const QString caption = QString::fromLatin1(kEntries[k].caption);
        captions[k] = MakeLabel(caption, {}, this);
        // The label keeps the indented caption; the field's accessible caption is trimmed.
        entries_[k] = MoneyField(QStringLiteral("Entry(%1)").arg(kEntries[k].index), caption.trimmed(), QString(), this);
        captions[k]->setBuddy(entries_[k]);
        entries_[k]->installEventFilter(new KeyFilter(keys, context_.services, entries_[k]));
    }
    totalCosts_ = ReadOnlyField(QStringLiteral("Entry(18)"), QStringLiteral("Total Costs"), this);
    insuranceCost_ = ReadOnlyField(QStringLiteral("Entry(19)"), QStringLiteral("Insurance Cost per Month"), this);

    static const char* const boxNames[] = {"chkTotalCost", "chkInsurance", "chkOtherMonthlyCosts"};
    static const char* const boxCaptions[] = {"Include costs", "Include insurance", "Include other payments"};
    for (int k = 0; k < 3; ++k) {
        auto* box = new QCheckBox(QString::fromLatin1(boxCaptions[k]), this);
        box->setObjectName(QString::fromLatin1(boxNames[k]));
        box->setChecked(true);
        box->setEnabled(false);  // until the first recalculation
        boxes_[size_t(k)] = box;
        // Each status label starts with the included text, matching its box checked just above.
        boxLabels_[size_t(k)] = MakeLabel(AprFlagText(true), QStringLiteral("Label1(%1)").arg(31 + k), this);
        // AprFlag(k) ties box k to the flag of the same value, so boxes_ and boxLabels_ are
        // indexed by AprFlag.
        const auto flag = AprFlag(k);
        connect(box, &QCheckBox::clicked, this, [this, flag, box] {
            // A click is one history step: the page is first recalculated from the current
            // entries, and the flag is applied only if that succeeded, so a misread entry leaves
            // the model as it was.
            history_->Record(box->text(), [this, flag] {
                if (Recalc())
                    ApplyAprFlag(flag);
            });
        });
    }
    termMonths_ = MakeLabel(QString(), QStringLiteral("Label14(16)"), this);

    int row = 0;
    // Places one form row: caption, field and an optional note in column 2, then moves to the next
    // row.
    auto addRow = [&](QLabel* caption, QLineEdit* field, QWidget* note = nullptr) {
        form->addWidget(caption, row, 0);
        form->addWidget(field, row, 1);
        if (note)
            form->addWidget(note, row, 2);
        ++row;
    };
    // A box with its status label right after it.
    auto boxRow = [this](AprFlag flag) {
        auto* pair = new QWidget(this);
        auto* layout = new QHBoxLayout(pair);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Box(flag));
        layout->addWidget(BoxLabel(flag));
        layout->addStretch();
        return pair;
    };
    QLabel* totalCaption = MakeLabel(QStringLiteral("Total Costs"), {}, this);
    QLabel* insuranceCaption = MakeLabel(QStringLiteral("Insurance Cost per Month"), {}, this);
    totalCaption->setBuddy(totalCosts_);
    insuranceCaption->setBuddy(insuranceCost_);
    addRow(captions[kAmount], entries_[kAmount]);
    addRow(captions[kPoints], entries_[kPoints]);
    addRow(captions[kOtherCosts], entries_[kOtherCosts]);
    // Total costs follow points and other costs, and the insurance cost follows its percentage,
    // each with its box beside it.
    addRow(totalCaption, totalCosts_, boxRow(AprFlag::TotalCost));
    addRow(captions[kRate], entries_[kRate]);
    addRow(captions[kAmortization], entries_[kAmortization]);
    addRow(captions[kTerm], entries_[kTerm], termMonths_);
    addRow(captions[kInsurance], entries_[kInsurance]);
    addRow(insuranceCaption, insuranceCost_, boxRow(AprFlag::Insurance));
    addRow(captions[kOtherMonthly], entries_[kOtherMonthly], boxRow(AprFlag::OtherMonthlyCosts));
    // Column 3 takes the spare width, keeping the fields and notes at their natural sizes.
    form->setColumnStretch(3, 1);

    // The results, read from the model.
    auto* results = new QGroupBox(QStringLiteral("Results"), this);
    auto* resultForm = new QGridLayout(results);
    static const char* const outputCaptions[] = {"Monthly Payment", "Remaining Balance", "Effective APR"};
    // Shown as payment, balance, APR, but outputs_ is indexed by the OutPut number: 0 balance, 1
    // payment, 2 APR, as ShowOutputs fills it.
    static const int outputIndex[] = {1, 0, 2};
    for (int k = 0; k < 3; ++k) {
        const QString caption = QString::fromLatin1(outputCaptions[k]);
        QLineEdit* output = ReadOnlyField(QStringLiteral("OutPut(%1)").arg(outputIndex[k]), caption, results);
        QFont bold = output->font();
        bold.setBold(true);
        output->setFont(bold);
        outputs_[size_t(outputIndex[k])] = output;
        QLabel* label = MakeLabel(caption, {}, results);
        label->setBuddy(output);
        resultForm->addWidget(label, k, 0);
        resultForm->addWidget(output, k, 1);
    }

    lbCase_ = MakeLabel(QString(), QStringLiteral("lbCase(1)"), this);
    auto* buttons = new QHBoxLayout;
    // Shell buttons 19 and 20 join this page's row; a missing one is skipped.
    for (int index : {19, 20})
        if (QPushButton* button = context_.buttons.Button(index))
            buttons->addWidget(button);
    buttons->addWidget(lbCase_);
    buttons->addStretch();

    QLabel* editText = MakeLabel(QStringLiteral("Edit the numbers in the white boxes then click the ReCalc button."),
                                 {}, this);
    QLabel* clickText = MakeLabel(QStringLiteral("Click the check boxes to see the effectiveness."), {}, this);

    auto* side = new QVBoxLayout;
    side->addWidget(results);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(form, 3);
    body->addSpacing(12);
    body->addLayout(side, 2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(editText);
    column->addWidget(clickText);
    column->addSpacing(8);
    column->addLayout(body);
    column->addSpacing(8);
    column->addLayout(buttons);
    column->addStretch(1);

    // Only amount, points, other costs and insurance feed the live totals, so those two results
    // follow typing before any ReCalc.
    for (int slot : {kAmount, kPoints, kOtherCosts, kInsurance})
        connect(entries_[size_t(slot)], &QLineEdit::textChanged, this, [this] { UpdateLiveTotals(); });
}

QCheckBox* AprEntryPage::Box(AprFlag flag) const
{
    return boxes_[size_t(flag)];
}

QLabel* AprEntryPage::BoxLabel(AprFlag flag) const
{
    return boxLabels_[size_t(flag)];
}

void AprEntryPage::Load()
{
    // The boxes get the model's values, and written_ starts as those texts read back, so an undo
    // to this state writes the same numbers.
    const AprEntries entries = AprEntriesOf(model_);
    const QString* texts[] = {&entries.amount,     &entries.points,    &entries.otherCosts, &entries.rate,
                              &entries.amortYears, &entries.termYears, &entries.insurance,  &entries.otherMonthly};
    for (size_t k = 0; k < entries_.size(); ++k)
        entries_[k]->setText(*texts[k]);
    written_ = ReadAprEntries(entries).values;
    ShowOutputs();
}

AprEntries AprEntryPage::Entries() const
{
    return {entries_[kAmount]->text(),       entries_[kPoints]->text(), entries_[kOtherCosts]->text(),
            entries_[kRate]->text(),         entries_[kAmortization]->text(), entries_[kTerm]->text(),
            entries_[kInsurance]->text(),    entries_[kOtherMonthly]->text()};
}

bool AprEntryPage::Included(AprFlag flag) const
{
    return Box(flag)->isChecked();
}

bool AprEntryPage::RecalcApr()
{
    bool done = false;
    // Returns whether the recorded ReCalc succeeded; the outcome comes out through the captured
    // flag.
    history_->Record(QStringLiteral("ReCalc"), [this, &done] { done = Recalc(); });
    return done;
}

// The entries, the boxes, what the model was given and the outputs shown:
// an undo writes the model again and puts the figures back with it.
PageHistory::Snapshot AprEntryPage::Snapshot()
{
    // The key lists every part in a fixed order, so equal keys mean equal page states.
    const QStringList texts = FieldStates(entries_);
    std::array<std::pair<bool, bool>, 3> boxes;
    for (size_t k = 0; k < boxes.size(); ++k)
        boxes[k] = {boxes_[k]->isChecked(), boxes_[k]->isEnabled()};
    std::array<QLineEdit*, 5> shown{outputs_[0], outputs_[1], outputs_[2], totalCosts_, insuranceCost_};
    const QStringList outputs = FieldStates(shown);
    QStringList labels;
    for (const QLabel* label : boxLabels_)
        labels.append(label->text());
    const AprValues values = written_;
    const std::array<bool, 3> flags = writtenFlags_;
    QStringList key = texts + outputs + labels;
    for (size_t k = 0; k < boxes.size(); ++k)
        key << QString::number(boxes[k].first) << QString::number(boxes[k].second) << QString::number(flags[k]);
    for (double value : {values.amount, values.points, values.otherCosts, values.rate, values.amortYears,
                         values.termYears, values.insurance, values.otherMonthly})
        key.append(QString::number(value, 'g', 17));
    return {key.join(u'\x1f'), [=, this] {
                RestoreFieldStates(entries_, texts);
                for (size_t k = 0; k < boxes.size(); ++k) {
                    // Signals are blocked so restoring a box sends nothing to the page history
                    // watching it.
                    const QSignalBlocker block(boxes_[k]);
                    boxes_[k]->setChecked(boxes[k].first);
                    boxes_[k]->setEnabled(boxes[k].second);
                    boxLabels_[k]->setText(labels[qsizetype(k)]);
                }
                written_ = values;
                writtenFlags_ = flags;
                // The model is rewritten from the restored values before the outputs are read back
                // from it.
                WriteModel();
                ShowOutputs();
                // Outputs emptied for a misread entry stay empty.
                RestoreFieldStates(shown, outputs);
            }};
}

void AprEntryPage::WriteModel()
{
    // The entries and the three flags in one write, so that the model
    // recalculates once.
    Sheet::Batch batch(model_);
    WriteAprEntries(model_, written_);
    for (AprFlag flag : {AprFlag::Insurance, AprFlag::TotalCost, AprFlag::OtherMonthlyCosts})
        SetAprFlag(model_, flag, writtenFlags_[size_t(flag)]);
}

bool AprEntryPage::Recalc()
{
    // Each entry is paired with its problem text; a false result from MarkUnreadableFields means
    // an entry was misread.
    const AprReading reading = ReadAprEntries(Entries());
    QList<std::pair<QLineEdit*, QString>> marks;
    for (size_t k = 0; k < entries_.size(); ++k)
        marks.append({entries_[k], reading.problems[k]});
    if (!MarkUnreadableFields(marks)) {
        // Nothing is computed from a misread entry: the results show nothing
        // until it is mended.
        for (QLineEdit* output : outputs_)
            output->clear();
        return false;
    }
    // Entries that read as numbers may still give invalid periods; a warning is shown and
    // written_, the model and the outputs keep their last values.
    if (!AprPeriodsValid(reading.values)) {
        context_.services.Warn(QStringLiteral("Invalid data entry. Please try again."), QStringLiteral("Data Entry"));
        return false;
    }
    // Only now are the accepted values and box states stored, so a refused recalculation leaves
    // written_ and writtenFlags_ as they were.
    written_ = reading.values;
    for (AprFlag flag : {AprFlag::Insurance, AprFlag::TotalCost, AprFlag::OtherMonthlyCosts})
        writtenFlags_[size_t(flag)] = Included(flag);
    WriteModel();
    for (AprFlag flag : {AprFlag::Insurance, AprFlag::TotalCost, AprFlag::OtherMonthlyCosts})
        BoxLabel(flag)->setText(AprFlagText(Included(flag)));
    ShowOutputs();
    // The first successful recalculation enables the boxes; only an undo to an earlier snapshot
    // disables them again.
    for (QCheckBox* box : boxes_)
        box->setEnabled(true);
    return true;
}

void AprEntryPage::ApplyAprFlag(AprFlag flag)
{
    // The stored flag changes too, so a later snapshot or undo writes the same flag to the model.
    writtenFlags_[size_t(flag)] = Included(flag);
    SetAprFlag(model_, flag, Included(flag));
    BoxLabel(flag)->setText(AprFlagText(Included(flag)));
    ShowOutputs();
}

void AprEntryPage::ShowOutputs()
{
    const AprOutputs out = ReadAprOutputs(model_);
    outputs_[0]->setText(out.balance);
    outputs_[1]->setText(out.payment);
    outputs_[2]->setText(out.apr);
    totalCosts_->setText(out.totalCosts);
    insuranceCost_->setText(out.insurancePerMonth);
    // The model's last row follows the term in months and is set only when it differs.
    if (model_.MaxRow() != out.termMonths)
        model_.SetMaxRow(out.termMonths);
    termMonths_->setText(QString::number(out.termMonths) + QStringLiteral(" Months"));
}

// Before a ReCalc the total costs and insurance cost follow the entries as typed; the next
// ShowOutputs replaces them with the model's figures.
void AprEntryPage::UpdateLiveTotals()
{
    const AprEntries entries = Entries();
    totalCosts_->setText(AprLiveTotalCosts(entries));
    insuranceCost_->setText(AprLiveInsuranceCost(entries));
}

void AprEntryPage::ShowLastCase(int caseNumber)
{
    // A case number above zero shows as "+ n", e.g. "+ 3"; zero or less hides the label.
    lbCase_->setText(caseNumber > 0 ? QStringLiteral("+ %1").arg(caseNumber) : QString());
    lbCase_->setVisible(caseNumber > 0);
}
