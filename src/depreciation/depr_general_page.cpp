/*
 * Page that computes a depreciation schedule from cost, salvage, life, period type, method and
 * service month, shows it in a grid, and totals the highlighted rows with the book value after the
 * last of them. Changes made through the lists and the life control go through PageHistory::Record
 * as undoable steps. Snapshot keeps the inputs that made the schedule and rebuilds the rows on
 * undo. CalcDepr reads the fields and either shows the schedule from DeprScheduleRows or clears
 * it. ShowSchedule keeps each row's displayed amount in shown_ and the running totals in
 * runningSum_, and ShowDeprTotal reads both. calcCount_ lets StepDecimals tell whether the shared
 * decimal command already recalculated.
 */
#include "depreciation/depr_general_page.h"

#include "common/format/number_format.h"
#include "common/grid/grid_view.h"
#include "common/numbers/number_reading.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "depreciation/depr_widgets.h"
#include "depreciation/depreciation_methods.h"
#include "depreciation/up_down.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Indexed by period type in list order (Year, Month, Day); the headers name the grid's period
// column and the captions finish "Depreciation over N ...".
constexpr std::array<const char16_t*, 3> kPeriodHeaders{u"Yr", u"Mo", u"Day"};
constexpr std::array<const char16_t*, 3> kPeriodCaptions{u" years:", u" months:", u" days:"};

// A framed label that shows the number an up/down control changes.
QLabel* ValueLabel(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAccessibleName(accessibleName);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for four digits.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    return label;
}

int LabelNumber(const QLabel* label)
{
    // The number at the start of the label's text, rounded to the nearest int.
    return int(std::lround(LeadingNumber(label->text())));
}

}  // namespace

DeprGeneralPage::DeprGeneralPage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("DeprGeneralPage"));
    BuildLayout(page);

    // The history takes snapshots through Snapshot and watches the three lists. It is only
    // registered with the shell when registerHistory is set.
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    for (QComboBox* list : {cboType_, cboMethod_, cboMonth_})
        history_->WatchList(list);
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);

    connect(cboType_, &QComboBox::activated, this,
            [this] { history_->Record(QStringLiteral("Period Type"), [this] { CalcDepr(); }); });
    connect(cboMethod_, &QComboBox::activated, this,
            [this] { history_->Record(QStringLiteral("Method"), [this] { CalcDepr(); }); });
    // The service month only changes the fixed-declining schedule, so with any other method the
    // step is recorded without a recalculation.
    connect(cboMonth_, &QComboBox::activated, this, [this] {
        history_->Record(QStringLiteral("Month in Service"), [this] {
            if (cboMethod_->currentIndex() == int(DeprMethod::FixedDeclining))
                CalcDepr();
        });
    });
    connect(upDown1_, &UpDown::Down, this,
            [this] { history_->Record(QStringLiteral("Life"), [this] { StepLife(-1); }); });
    connect(upDown1_, &UpDown::Up, this,
            [this] { history_->Record(QStringLiteral("Life"), [this] { StepLife(1); }); });
    // Decimal steps are not recorded as history steps, unlike life steps.
    connect(upDownDeci2_, &UpDown::Down, this, [this] { StepDecimals(-1); });
    connect(upDownDeci2_, &UpDown::Up, this, [this] { StepDecimals(1); });
    // Finishing an edit only reformats the amount; the schedule is recalculated elsewhere.
    connect(txtCost_, &QLineEdit::editingFinished, this, [this] { ReformatAmount(txtCost_); });
    connect(txtSalvage_, &QLineEdit::editingFinished, this, [this] { ReformatAmount(txtSalvage_); });
    connect(schedule_.grid, &GridView::HighlightChanged, this, [this] { ShowDeprTotal(); });

    // The shared popup menu from the shell is used when it exists; otherwise the page gets a menu
    // of its own.
    QMenu* menu = context_.menus.popups.value(QStringLiteral("mnuEditFd"), nullptr);
    if (!menu)
        menu = new QMenu(QStringLiteral("EditFd"), this);
    FillCopyMenu(menu, schedule_.grid, context_.services, QStringLiteral("mnuFd"));
}

void DeprGeneralPage::BuildLayout(QWidget* page)
{
    // Each label is the field's buddy, and the field's accessible name is the caption's text.
    auto addField = [this](QGridLayout* form, int row, const QString& caption, QWidget* field) {
        QLabel* label = MakeLabel(caption, {}, this);
        label->setBuddy(field);
        form->addWidget(label, row, 0);
        form->addWidget(field, row, 1);
        field->setAccessibleName(CaptionText(caption));
    };
    auto line = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    };
    auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        return box;
    };
    // A value label with its up/down control beside it.
    auto spinner = [this](QLabel* value, UpDown* upDown) {
        auto* holder = new QWidget(this);
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(value);
        row->addWidget(upDown);
        row->addStretch();
        return holder;
    };

    txtCost_ = line("txtCost");
    txtSalvage_ = line("txtSalvage");
    lbLife_ = ValueLabel(QStringLiteral("lbLife"), QStringLiteral("Life in Years"), this);
    upDown1_ = new UpDown(QStringLiteral("UpDown1"), QStringLiteral("Life in Years"), this);
    upDown1_->SetValueText([this] { return lbLife_->text(); });
    cboType_ = combo("cboType");
    cboMethod_ = combo("cboMethod");
    cboMonth_ = combo("cboMonth");
    lbDecimal2_ = ValueLabel(QStringLiteral("lbDecimal2"), QStringLiteral("Decimal"), this);
    upDownDeci2_ = new UpDown(QStringLiteral("UpDownDeci2"), QStringLiteral("Decimal"), this);
    upDownDeci2_->SetValueText([this] { return lbDecimal2_->text(); });

    auto* form = new QGridLayout;
    addField(form, 0, QStringLiteral("Cost of Asset:"), txtCost_);
    addField(form, 1, QStringLiteral("Salvage Value:"), txtSalvage_);
    addField(form, 2, QStringLiteral("Life in Years:"), spinner(lbLife_, upDown1_));
    addField(form, 3, QStringLiteral("Period Type:"), cboType_);
    addField(form, 4, QStringLiteral("Method:"), cboMethod_);
    addField(form, 5, QStringLiteral("Placed in Service Month:"), cboMonth_);
    addField(form, 6, QStringLiteral("Decimal:"), spinner(lbDecimal2_, upDownDeci2_));
    form->setColumnStretch(1, 1);

    QHBoxLayout* buttons = DeprButtonRow(context_, 4, QStringLiteral("cmdDpr(4)"), QStringLiteral("cmdDpr(3)"), this);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    // The returned widgets (caption, grid, total, book value and its label) are the ones the rest
    // of the page reads and writes.
    schedule_ = LayOutDeprPage(this, page, left, buttons,
                               {.caption = QStringLiteral("lbDepr(4)"),
                                .captionText = QStringLiteral("Depreciation"),
                                .grid = QStringLiteral("fd"),
                                .total = QStringLiteral("txtSUM(3)"),
                                .bookValue = QStringLiteral("txtWO"),
                                .bookValueAccessible = QStringLiteral("Book value after the highlighted period"),
                                .bookValueLabel = QStringLiteral("lbDepr(6)")});
}

int DeprGeneralPage::PeriodColumnWidth() const
{
    // Wide enough for a five-digit period number plus 20 pixels, since a daily schedule runs past
    // 10,000 rows.
    return fontMetrics().horizontalAdvance(QStringLiteral("18251")) + 20;
}

void DeprGeneralPage::LoadDefaults()
{
    // The defaults are cost 30,000, salvage 7,500, life 10, Year, Double-Declining, month 12 and
    // decimals from the money format, with a 10-row grid.
    txtCost_->setText(FormatNumber(30000, u"#,###"));
    txtSalvage_->setText(FormatNumber(7500, u"#,###"));
    lbLife_->setText(QStringLiteral("10"));
    cboType_->clear();
    cboType_->addItems({QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Day")});
    cboType_->setCurrentIndex(0);
    cboMethod_->clear();
    cboMethod_->addItems({QStringLiteral("Fixed-Declining Balance"), QStringLiteral("Double-Declining Balance"),
                          QStringLiteral("Straight-Line"), QStringLiteral("Sum-of-years' Digits")});
    // The method list's order must match DeprMethod, because its index is cast to DeprMethod when
    // calculating and compared with FixedDeclining.
    cboMethod_->setCurrentIndex(int(DeprMethod::DoubleDeclining));
    cboMonth_->clear();
    for (int month = 1; month <= 12; ++month)
        cboMonth_->addItem(QString::number(month));
    cboMonth_->setCurrentIndex(11);
    lbDecimal2_->setText(QString::number(MoneyFormatPlaces(sFormat_)));
    schedule_.grid->Grid() = DeprScheduleGrid(10, QStringLiteral("Yr"), PeriodColumnWidth());
    history_->Settle();
}

void DeprGeneralPage::SetMoneyFormat(const QString& sFormat)
{
    // No recalculation here; the amounts already shown keep their old format until the next
    // CalcDepr.
    sFormat_ = sFormat;
    lbDecimal2_->setText(QString::number(MoneyFormatPlaces(sFormat)));
}

void DeprGeneralPage::Calc()
{
    DeprProblem problem = DeprProblem::None;
    // The problem is filled in inside the recorded step, so the step is recorded even when a
    // warning follows.
    history_->Record(QStringLiteral("Calc"), [this, &problem] { problem = CalcDepr(); });
    switch (problem) {
    case DeprProblem::InvalidLife:
        context_.services.Warn(QStringLiteral("Invalid asset life years."));
        break;
    case DeprProblem::InvalidAmount:
        context_.services.Warn(QStringLiteral("Cost of asset and salvage value cannot be negative."));
        break;
    case DeprProblem::UnreadableAmount:
        context_.services.Warn(AmountProblem());
        break;
    case DeprProblem::None:
        break;
    }
}

DeprProblem DeprGeneralPage::CalcDepr()
{
    DeprInputs inputs;
    inputs.lifeYears = LabelNumber(lbLife_);
    const std::optional<double> cost = ReadDeprAmount(txtCost_);
    const std::optional<double> salvage = ReadDeprAmount(txtSalvage_);
    // When an amount is unreadable, the grid is cleared and calcCount_ still advances. An invalid
    // life returns before either happens, so the previous schedule stays on screen.
    if (!cost || !salvage) {
        // A schedule of a misread amount would look right; show none until it is mended.
        ++calcCount_;
        ShowNoSchedule(PeriodType());
        return DeprProblem::UnreadableAmount;
    }
    inputs.cost = *cost;
    inputs.salvage = *salvage;
    inputs.type = DeprPeriodType(std::clamp(cboType_->currentIndex(), 0, 2));
    inputs.method = DeprMethod(std::clamp(cboMethod_->currentIndex(), 0, 3));
    // The list holds "1" to "12", so the text converts straight to the month number.
    inputs.serviceMonth = cboMonth_->currentText().toInt();

    const DeprSchedule schedule = DeprScheduleRows(inputs);
    if (schedule.problem == DeprProblem::InvalidLife)
        return schedule.problem;
    ++calcCount_;
    ShowSchedule(inputs, schedule);
    return schedule.problem;
}

void DeprGeneralPage::ShowNoSchedule(DeprPeriodType type)
{
    shownInputs_.reset();
    shownType_ = type;
    // Slot 0 holds 0, so the index of each entry matches its grid row and runningSum_[p - 1]
    // exists for row 1.
    shown_.assign(1, 0.0);
    runningSum_.assign(1, 0.0);
    amounts_.clear();
    schedule_.grid->Grid() = DeprScheduleGrid(0, QString::fromUtf16(kPeriodHeaders[size_t(type)]), PeriodColumnWidth());
    ShowDeprTotal();
}

void DeprGeneralPage::ShowSchedule(const DeprInputs& inputs, const DeprSchedule& schedule)
{
    shownInputs_ = inputs;
    shownType_ = inputs.type;
    const auto type = size_t(inputs.type);
    schedule_.caption->setText(QStringLiteral("Depreciation over ") + QString::number(schedule.periods) +
                      QString::fromUtf16(kPeriodCaptions[type]));
    {
        // The busy cursor lasts only while the rows are built and ends before the totals are
        // shown.
        BusyCursor busy(context_.services);
        const int rows = int(schedule.amounts.size());
        GridModel grid = DeprScheduleGrid(rows, QString::fromUtf16(kPeriodHeaders[type]), PeriodColumnWidth());
        // Totals add the amounts as shown, so keep what each row shows.
        shown_.assign(size_t(rows) + 1, 0.0);
        runningSum_.assign(size_t(rows) + 1, 0.0);
        const QLocale locale;
        for (int p = 1; p <= rows; ++p) {
            const QString text = FormatNumber(schedule.amounts[size_t(p - 1)], sFormat_, locale);
            grid.SetText(p, 0, QString::number(p));
            grid.SetText(p, 1, text);
            // The value is read back from the formatted text so totals match the screen. With two
            // places, amounts of 100.004 and 100.004 each show 100.00 and total 200.00, not
            // 200.01.
            shown_[size_t(p)] = DeprNumber(text, locale);
            // runningSum_[p] is the sum of rows 1 to p. Shown amounts of 100, 80 and 64 give 100,
            // 180 and 244.
            runningSum_[size_t(p)] = runningSum_[size_t(p - 1)] + shown_[size_t(p)];
        }
        schedule_.grid->Grid() = std::move(grid);
        amounts_ = schedule.amounts;
    }
    ShowDeprTotal();
}

// The amounts with their marks, the life, the lists, the schedule shown (kept
// as what made it, since a daily one has 18,250 rows) and its highlighted
// rows: an undo puts the schedule back with the inputs it was made from.
PageHistory::Snapshot DeprGeneralPage::Snapshot()
{
    const std::array<QLineEdit*, 2> fields{txtCost_, txtSalvage_};
    // Every captured value goes into a text key joined with 0x1F, so two equal states give equal
    // keys. Doubles use 17 significant digits, so different inputs give different keys.
    const QStringList texts = FieldStates(fields);
    const QString life = lbLife_->text();
    const std::array<int, 3> lists{cboType_->currentIndex(), cboMethod_->currentIndex(), cboMonth_->currentIndex()};
    const QStringList captions{schedule_.caption->text(), schedule_.bookValueLabel->text()};
    const std::optional<DeprInputs> inputs = shownInputs_;
    const DeprPeriodType type = shownType_;
    const std::vector<int> rows = schedule_.grid->HighlightedRows();

    QStringList key = texts + captions + QStringList{life};
    for (int number : lists)
        key.append(QString::number(number));
    key.append(QString::number(int(type)));
    if (inputs)
        key << QString::number(inputs->cost, 'g', 17) << QString::number(inputs->salvage, 'g', 17)
            << QString::number(inputs->lifeYears) << QString::number(int(inputs->method))
            << QString::number(inputs->serviceMonth);
    for (int row : rows)
        key.append(QString::number(row));
    return {key.join(u'\x1f'), [=, this] {
                RestoreFieldStates(fields, texts);
                lbLife_->setText(life);
                for (const auto& [list, index] :
                     {std::pair{cboType_, lists[0]}, std::pair{cboMethod_, lists[1]}, std::pair{cboMonth_, lists[2]}}) {
                    // Signals are blocked so the lists' change signals do not fire while the state
                    // is put back.
                    const QSignalBlocker block(list);
                    list->setCurrentIndex(index);
                }
                // The schedule is recomputed from the kept inputs rather than stored row by row.
                if (inputs)
                    ShowSchedule(*inputs, DeprScheduleRows(*inputs));
                else
                    ShowNoSchedule(type);
                // The stored caption replaces the one ShowSchedule wrote. The book value label is
                // set again after ShowDeprTotal for the same reason.
                schedule_.caption->setText(captions[0]);
                {
                    // Blocking HighlightChanged keeps ShowDeprTotal from running midway; it is
                    // called explicitly below.
                    const QSignalBlocker block(schedule_.grid);
                    schedule_.grid->SelectRows(rows);
                }
                ShowDeprTotal();
                schedule_.bookValueLabel->setText(captions[1]);
            }};
}

void DeprGeneralPage::ShowDeprTotal()
{
    const std::vector<int> rows = schedule_.grid->HighlightedRows();
    // With no highlight, or a last highlighted row beyond shown_, both boxes are cleared.
    if (rows.empty() || size_t(rows.back()) >= shown_.size()) {
        schedule_.total->clear();
        schedule_.bookValue->clear();
        return;
    }
    double total = 0;
    for (int row : rows)
        total += shown_[size_t(row)];
    const int last = rows.back();
    // The book value uses the cost field as it reads now. With cost 30,000 and rows 1 to 3 running
    // to 244, it shows 29,756.
    const double cost = DeprAmountOr0(txtCost_);
    schedule_.total->setText(FormatNumber(total, sFormat_));
    schedule_.bookValue->setText(FormatNumber(cost - runningSum_[size_t(last)], sFormat_));
    // The label reads like "Book value after Year 3:", using the period type currently selected in
    // the list.
    schedule_.bookValueLabel->setText(QStringLiteral("Book value after ") + cboType_->currentText() + u' ' + QString::number(last) +
                      u':');
}

void DeprGeneralPage::StepLife(int step)
{
    int life = LabelNumber(lbLife_);
    // Life stays between 1 and kDeprMaxLifeYears. The period type is set to Year before
    // recalculating.
    if (step < 0 && life > 1)
        --life;
    else if (step > 0 && life < kDeprMaxLifeYears)
        ++life;
    lbLife_->setText(QString::number(life));
    cboType_->setCurrentIndex(int(DeprPeriodType::Year));
    CalcDepr();
}

void DeprGeneralPage::StepDecimals(int step)
{
    int places = LabelNumber(lbDecimal2_);
    // Places stay between 0 and 2.
    if (step < 0 && places >= 1)
        --places;
    else if (step > 0 && places < 2)
        ++places;
    lbDecimal2_->setText(QString::number(places));
    const int before = calcCount_;
    // The shared command may be unset. When it is set and it recalculates this page, calcCount_
    // changes and the page skips a second CalcDepr.
    if (decimalCommand_)
        decimalCommand_(places);
    if (calcCount_ == before)  // the shared command did not recalculate this page
        CalcDepr();
}

void DeprGeneralPage::ReformatAmount(QLineEdit* field)
{
    // Only text that reads as money is rewritten in "#,###.00"; unreadable text stays as typed.
    if (const std::optional<double> value = TypedNumber(field->text(), NumberKind::Money).value)
        field->setText(FormatNumber(*value, u"#,###.00"));
}

QString DeprGeneralPage::AmountProblem() const
{
    // Cost is checked before salvage, and the first problem found is returned. The result is empty
    // when both read.
    const std::pair<const QLineEdit*, const char*> fields[] = {{txtCost_, "Cost of asset"},
                                                               {txtSalvage_, "Salvage value"}};
    for (const auto& [field, caption] : fields) {
        const QString problem = TypedNumber(field->text(), NumberKind::Money).problem;
        if (!problem.isEmpty())
            return QString::fromLatin1(caption) + QStringLiteral(": ") + problem;
    }
    return QString();
}

double DeprGeneralPage::Basis() const
{
    return DeprAmountOr0(txtCost_) - DeprAmountOr0(txtSalvage_);
}

DeprPeriodType DeprGeneralPage::PeriodType() const
{
    // The clamp turns the -1 index of an empty list into Year.
    return DeprPeriodType(std::clamp(cboType_->currentIndex(), 0, 2));
}
