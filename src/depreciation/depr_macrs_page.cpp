/*
 * The MACRS page of the depreciation tab, with two inner tabs. One picks the class and its
 * convention, the other the recovery period, method and convention, and both feed a cost field, a
 * Percentage/Value choice, a decimal spinner and the year-by-year schedule panel. The lists and
 * the inner tab build a MacrsInputs in CalcMACRS, whose rates from MACRSSchedule are kept in
 * rates_. ShowMACRS writes them to the grid as percentages or as rate times cost, and
 * ShowMACRSTotal sums the highlighted years. User actions run inside PageHistory::Record, so undo
 * replays a Snapshot of every list, caption, field and grid. The lists stay empty until
 * LoadDefaults fills them.
 */
#include "depreciation/depr_macrs_page.h"

#include "common/format/number_format.h"
#include "common/grid/grid_view.h"
#include "common/numbers/number_reading.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "depreciation/depr_widgets.h"
#include "depreciation/macrs.h"
#include "depreciation/up_down.h"
#include "shell/button_dispatch.h"
#include "shell/main_menus.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace {

// These texts are compared with the convention lists' current text in ClassClick, ConventionClick
// and Method2Click, and are passed on to MACRSConventionCode.
const QString kHalfYear = QStringLiteral("Half-Year");
const QString kMidQuarter = QStringLiteral("Mid-Quarter");
const QString kMidMonth = QStringLiteral("Mid-Month");

// Percentage patterns for 0 to 4 decimal places.
constexpr std::array<const char16_t*, 5> kPctFormats{u"0%", u"0.0%", u"0.00%", u"0.000%", u"0.0000%"};

// Selects the first entry, or none (-1) when the list is empty. The page's handlers hang on
// activated, which only user picks emit, so a refill never runs them.
void Refill(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// Reads a label such as lbDecimal_ as a whole number: "2" gives 2.
int LabelNumber(const QLabel* label)
{
    return int(std::lround(LeadingNumber(label->text())));
}

}  // namespace

DeprMacrsPage::DeprMacrsPage(ShellContext& context, QWidget* page, QTabWidget* tabByClass)
    : QWidget(page), context_(context), tabByClass_(tabByClass)
{
    setObjectName(QStringLiteral("DeprMacrsPage"));
    BuildLayout(page);

    // The history asks Snapshot for the page state before and after each recorded step.
    history_ = new PageHistory([this] { return Snapshot(); }, this);
    for (QComboBox* list : Lists())
        history_->WatchList(list);
    history_->WatchOptions({optPercentage_, optValue_});
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    // Wraps an action so that it runs inside history_->Record under the given undo name; the
    // returned lambda is what the signals call.
    auto step = [this](const QString& name, std::function<void()> action) {
        return [this, name, action = std::move(action)] { history_->Record(name, action); };
    };

    connect(cboClass_, &QComboBox::activated, this, step(QStringLiteral("Property Class"), [this] { ClassClick(); }));
    connect(cboConvention_, &QComboBox::activated, this, step(QStringLiteral("Convention"), [this] {
                ConventionClick(cboConvention_, cboService_, lbDepr10_);
            }));
    connect(cboConvention2_, &QComboBox::activated, this, step(QStringLiteral("Convention"), [this] {
                ConventionClick(cboConvention2_, cboService2_, lbDepr18_);
            }));
    connect(cboMethod2_, &QComboBox::activated, this, step(QStringLiteral("Method"), [this] { Method2Click(); }));
    for (QComboBox* box : {cboService_, cboService2_})
        connect(box, &QComboBox::activated, this, step(QStringLiteral("Placed in Service"), [this] { CalcMACRS(); }));
    connect(cboRecovery_, &QComboBox::activated, this,
            step(QStringLiteral("Recovery Period"), [this] { CalcMACRS(); }));
    // Switching inner tabs recalculates without an undo step of its own.
    connect(tabByClass_, &QTabWidget::currentChanged, this, [this] { CalcMACRS(); });
    for (QRadioButton* option : {optPercentage_, optValue_}) {
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            // toggled fires for the button that turns off and for the one that turns on; only the
            // checked one records, so a switch makes one "Display" step.
            if (checked)
                history_->Record(QStringLiteral("Display"), [this] { DisplayModeClick(); });
        });
    }
    // In dollars the places are the program's Decimal setting, whose own
    // history takes them back.
    auto places = [this, step](int change) {
        // In percentages the step is recorded here and run at once by the trailing ().
        return [this, step, change] {
            if (ValueMode())
                StepDecimals(change);
            else
                step(QStringLiteral("Decimal"), [this, change] { StepDecimals(change); })();
        };
    };
    connect(upDownDeci_, &UpDown::Down, this, places(-1));
    connect(upDownDeci_, &UpDown::Up, this, places(1));
    connect(schedule_.grid, &GridView::HighlightChanged, this, [this] { ShowMACRSTotal(); });

    // Uses the shared popup menu when the context has one, otherwise a menu of the page's own.
    QMenu* menu = context_.menus.popups.value(QStringLiteral("mnuEditFd2"), nullptr);
    if (!menu)
        menu = new QMenu(QStringLiteral("EditFd2"), this);
    FillCopyMenu(menu, schedule_.grid, context_.services, QStringLiteral("mnuFd2"));
}

namespace {

QComboBox* Combo(const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Long class names must not set the width of the whole page.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Twelve characters is the width the box asks for whatever its entries.
    box->setMinimumContentsLength(12);
    return box;
}

// The service selector comes and goes with the convention; its row keeps
// its place so that the page does not jump.
void KeepPlaceWhenHidden(QWidget* widget)
{
    // Without this a hidden selector gives its row back and the rows below move up.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// One labelled row of a form grid; the label gives the field its accessible name.
QLabel* AddRow(QGridLayout* form, int row, QLabel* label, QWidget* field)
{
    label->setBuddy(field);
    form->addWidget(label, row, 0);
    form->addWidget(field, row, 1);
    // The label's caption becomes the field's accessible name.
    field->setAccessibleName(CaptionText(label->text()));
    return label;
}

}  // namespace

QWidget* DeprMacrsPage::BuildByClass()
{
    // Tab 0 of tabByClass_ must already exist with a box layout, since the form is added through a
    // static_cast to QBoxLayout.
    QWidget* page = tabByClass_->widget(0);
    cboClass_ = Combo("cboClass", page);
    cboConvention_ = Combo("cboConvention", page);
    cboService_ = Combo("cboService", page);
    lbDepr10_ = MakeLabel(QStringLiteral("Placed in Service Quarter:"), QStringLiteral("lbDepr(10)"), page);
    lbMethod_ = MakeLabel(QString(), QStringLiteral("lbMethod"), page);
    lbMethod_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    KeepPlaceWhenHidden(cboService_);
    KeepPlaceWhenHidden(lbDepr10_);

    auto* form = new QGridLayout;
    AddRow(form, 0, MakeLabel(QStringLiteral("Property Classes:"), {}, page), cboClass_);
    AddRow(form, 1, MakeLabel(QStringLiteral("Convention:"), {}, page), cboConvention_);
    AddRow(form, 2, lbDepr10_, cboService_);
    AddRow(form, 3, MakeLabel(QStringLiteral("Method:"), QStringLiteral("lbDepr(21)"), page), lbMethod_);
    form->setColumnStretch(1, 1);
    form->setRowStretch(4, 1);
    static_cast<QBoxLayout*>(page->layout())->addLayout(form);
    return page;
}

QWidget* DeprMacrsPage::BuildByMethod()
{
    // Tab 1 is the page CalcMACRS reads as MacrsPage::ByMethod.
    QWidget* page = tabByClass_->widget(1);
    cboRecovery_ = Combo("cboRecovery", page);
    cboMethod2_ = Combo("cboMethod2", page);
    cboConvention2_ = Combo("cboConvention2", page);
    cboService2_ = Combo("cboService2", page);
    lbDepr18_ = MakeLabel(QStringLiteral("Placed in Service Quarter:"), QStringLiteral("lbDepr(18)"), page);
    KeepPlaceWhenHidden(cboService2_);
    KeepPlaceWhenHidden(lbDepr18_);

    auto* form = new QGridLayout;
    AddRow(form, 0, MakeLabel(QStringLiteral("Recovery Period in Years:"), {}, page), cboRecovery_);
    AddRow(form, 1, MakeLabel(QStringLiteral("Method:"), {}, page), cboMethod2_);
    AddRow(form, 2, MakeLabel(QStringLiteral("Convention:"), {}, page), cboConvention2_);
    AddRow(form, 3, lbDepr18_, cboService2_);
    form->setColumnStretch(1, 1);
    form->setRowStretch(4, 1);
    static_cast<QBoxLayout*>(page->layout())->addLayout(form);
    return page;
}

void DeprMacrsPage::BuildLayout(QWidget* page)
{
    BuildByClass();
    BuildByMethod();

    txtCost2_ = new QLineEdit(this);
    txtCost2_->setObjectName(QStringLiteral("txtCost2"));
    txtCost2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    optPercentage_ = new QRadioButton(QStringLiteral("Percentage"), this);
    optPercentage_->setObjectName(QStringLiteral("optDpr(0)"));
    optValue_ = new QRadioButton(QStringLiteral("Value"), this);
    optValue_->setObjectName(QStringLiteral("optDpr(1)"));
    // The group makes the two options exclusive; ids 0 and 1 follow the option names.
    auto* group = new QButtonGroup(this);
    group->addButton(optPercentage_, 0);
    group->addButton(optValue_, 1);
    lbDecimal_ = new QLabel(this);
    lbDecimal_->setObjectName(QStringLiteral("lbDecimal"));
    lbDecimal_->setAccessibleName(QStringLiteral("Decimal"));
    lbDecimal_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    lbDecimal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for four digits.
    lbDecimal_->setMinimumWidth(lbDecimal_->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    upDownDeci_ = new UpDown(QStringLiteral("UpDownDeci"), QStringLiteral("Decimal"), this);
    // The spinner takes its current value from the label's text.
    upDownDeci_->SetValueText([this] { return lbDecimal_->text(); });

    auto* options = new QHBoxLayout;
    options->addWidget(optPercentage_);
    options->addWidget(optValue_);
    options->addStretch();
    auto* decimals = new QHBoxLayout;
    decimals->addWidget(lbDecimal_);
    decimals->addWidget(upDownDeci_);
    decimals->addStretch();

    auto* form = new QGridLayout;
    AddRow(form, 0, MakeLabel(QStringLiteral("Cost of Asset:"), {}, this), txtCost2_);
    form->addLayout(options, 1, 1);
    QLabel* decimalLabel = MakeLabel(QStringLiteral("Decimal:"), {}, this);
    decimalLabel->setBuddy(upDownDeci_);
    form->addWidget(decimalLabel, 2, 0);
    form->addLayout(decimals, 2, 1);
    form->setColumnStretch(1, 1);

    QHBoxLayout* buttons = DeprButtonRow(context_, 5, QStringLiteral("cmdDpr(1)"), QStringLiteral("cmdDpr(0)"), this);

    // The inner tab strip moves from the page into the left column.
    if (QLayout* pageLayout = page->layout())
        pageLayout->removeWidget(tabByClass_);
    auto* left = new QVBoxLayout;
    // A Maximum vertical policy keeps the tab strip from stretching into the space under the form.
    tabByClass_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    left->addWidget(tabByClass_);
    left->addSpacing(6);
    left->addLayout(form);
    // The schedule panel returned holds the caption, grid, total and book value fields named here.
    schedule_ = LayOutDeprPage(this, page, left, buttons,
                               {.caption = QStringLiteral("lbDepr(8)"),
                                .captionText = QStringLiteral("Depreciation over"),
                                .grid = QStringLiteral("fd2(0)"),
                                .total = QStringLiteral("txtSUM(4)"),
                                .bookValue = QStringLiteral("txtWO2"),
                                .bookValueAccessible = QStringLiteral("Book value after the highlighted year"),
                                .bookValueLabel = QStringLiteral("lbDepr(14)")});
}

void DeprMacrsPage::LoadDefaults()
{
    // A default cost of 30000, shown as "30,000".
    txtCost2_->setText(FormatNumber(30000, u"#,###"));
    {
        // Blocked so that setting the default records no "Display" step.
        const QSignalBlocker blocker(optPercentage_);
        optPercentage_->setChecked(true);
    }
    lbDecimal_->setText(QStringLiteral("2"));
    sPctFormat_ = QStringLiteral("0.00%");
    // A ten-year placeholder grid; ClassClick below reaches CalcMACRS, which replaces it.
    schedule_.grid->Grid() = DeprScheduleGrid(10, QStringLiteral("Yr"), PeriodColumnWidth());

    QStringList classes;
    for (const MacrsClass& item : MacrsClasses())
        classes << item.item;
    Refill(cboClass_, classes);
    // With an empty convention, ClassClick refills Half-Year and Mid-Quarter for the chosen class.
    cboConvention_->clear();
    cboClass_->setCurrentIndex(1);
    ClassClick();

    Refill(cboRecovery_, MacrsRecoveryPeriods());
    Refill(cboMethod2_, MacrsMethodNames());
    // Method index 1 is the default; Method2Click fills its conventions and calculates that tab's
    // schedule.
    cboMethod2_->setCurrentIndex(1);
    Method2Click();
    // Runs once every list and the schedule hold their defaults.
    history_->Settle();
}

// Snapshot pairs its saved lists with these boxes by position, so the order must stay the same.
std::array<QComboBox*, 7> DeprMacrsPage::Lists() const
{
    return {cboClass_, cboConvention_, cboService_, cboRecovery_, cboMethod2_, cboConvention2_, cboService2_};
}

// Every list with its entries (they follow the class and the method), the
// captions, the cost, the display, the places and the grid, which holds one
// row a year: an undo puts the rates back with the choices that made them.
PageHistory::Snapshot DeprMacrsPage::Snapshot()
{
    // One list's entries, its selection and whether it was hidden.
    struct List {
        QStringList items;
        int index;
        bool shown;
    };
    std::array<List, 7> lists;
    const std::array<QComboBox*, 7> boxes = Lists();
    for (size_t k = 0; k < boxes.size(); ++k) {
        for (int item = 0; item < boxes[k]->count(); ++item)
            lists[k].items.append(boxes[k]->itemText(item));
        lists[k].index = boxes[k]->currentIndex();
        // isHidden reads the widget's own flag, so a list on the inner tab not shown still keeps
        // its state.
        lists[k].shown = !boxes[k]->isHidden();
    }
    const std::array<QLabel*, 6> labels{lbDepr10_, lbDepr18_, lbMethod_, schedule_.caption, schedule_.bookValueLabel, lbDecimal_};
    QStringList captions;
    for (const QLabel* label : labels)
        captions << label->text() << QString::number(!label->isHidden());
    const std::array<QLineEdit*, 3> fields{txtCost2_, schedule_.total, schedule_.bookValue};
    const QStringList texts = FieldStates(fields);
    const bool value = ValueMode();
    const int page = tabByClass_->currentIndex();
    const QString pctFormat = sPctFormat_;
    // Copies of the state, since the restore lambda captures by value and must not see later
    // changes.
    const std::vector<double> rates = rates_;
    const GridModel grid = schedule_.grid->Grid();
    const std::vector<int> rows = schedule_.grid->HighlightedRows();

    // The key joins every part with \x1f, and each list's entries with \x1d. Rates use 17
    // significant digits so that different doubles never give the same key.
    QStringList key = captions + texts + QStringList{pctFormat, QString::number(value), QString::number(page)};
    for (const List& list : lists)
        key << list.items.join(u'\x1d') << QString::number(list.index) << QString::number(list.shown);
    for (double rate : rates)
        key.append(QString::number(rate, 'g', 17));
    for (int row : rows)
        key.append(QString::number(row));
    return {key.join(u'\x1f'), [=, this] {
                for (size_t k = 0; k < boxes.size(); ++k) {
                    // Blocked so that refilling the lists sends no index-change signals to
                    // watchers such as the history.
                    const QSignalBlocker block(boxes[k]);
                    boxes[k]->clear();
                    boxes[k]->addItems(lists[k].items);
                    boxes[k]->setCurrentIndex(lists[k].index);
                    boxes[k]->setVisible(lists[k].shown);
                }
                for (size_t k = 0; k < labels.size(); ++k) {
                    labels[k]->setText(captions[qsizetype(2 * k)]);
                    labels[k]->setVisible(captions[qsizetype(2 * k + 1)] == u"1");
                }
                // The service lists' accessible names follow the restored captions, as
                // ConventionClick sets them.
                for (QComboBox* service : {cboService_, cboService2_})
                    service->setAccessibleName(CaptionText(
                        (service == cboService_ ? lbDepr10_ : lbDepr18_)->text()));
                RestoreFieldStates(fields, texts);
                {
                    const QSignalBlocker blockPercent(optPercentage_), blockValue(optValue_);
                    (value ? optValue_ : optPercentage_)->setChecked(true);
                    // Blocked so that currentChanged does not run CalcMACRS and overwrite the
                    // restored grid and rates.
                    const QSignalBlocker blockPage(tabByClass_);
                    tabByClass_->setCurrentIndex(page);
                }
                sPctFormat_ = pctFormat;
                rates_ = rates;
                // Blocked so that HighlightChanged does not recompute totals; the restored fields
                // already hold them.
                const QSignalBlocker blockGrid(schedule_.grid);
                schedule_.grid->Grid() = grid;
                schedule_.grid->SelectRows(rows);
            }};
}

// Sets the convention list for the chosen class, shows its method and recalculates.
void DeprMacrsPage::ClassClick()
{
    const int index = cboClass_->currentIndex();
    const std::span<const MacrsClass> classes = MacrsClasses();
    if (index < 0 || index >= int(classes.size()))
        return;
    const QString convention = cboConvention_->currentText();
    // Classes from index 6 on allow Mid-Month only. If such a class is chosen while Half-Year is
    // shown, the list becomes Mid-Month and ConventionClick fills months 1 to 12.
    if (index >= 6) {
        if (convention != kMidMonth) {
            Refill(cboConvention_, {kMidMonth});
            ConventionClick(cboConvention_, cboService_, lbDepr10_);
        }
        cboService_->show();
        lbDepr10_->show();
    } else if (convention.isEmpty() || convention == kMidMonth) {
        Refill(cboConvention_, {kHalfYear, kMidQuarter});
        ConventionClick(cboConvention_, cboService_, lbDepr10_);
    } else if (convention == kMidQuarter) {
        cboService_->show();
        lbDepr10_->show();
    }
    lbMethod_->setText(classes[size_t(index)].method);
    CalcMACRS();
}

// Shared by both inner tabs. The service list is cleared first, so Half-Year leaves it empty and
// hidden, while Mid-Quarter gives quarters and Mid-Month gives months.
void DeprMacrsPage::ConventionClick(QComboBox* convention, QComboBox* service, QLabel* serviceLabel)
{
    service->clear();
    const QString text = convention->currentText();
    if (text == kMidQuarter) {
        serviceLabel->setText(QStringLiteral("Placed in Service Quarter:"));
        Refill(service, {QStringLiteral("1Q"), QStringLiteral("2Q"), QStringLiteral("3Q"), QStringLiteral("4Q")});
    } else if (text == kMidMonth) {
        serviceLabel->setText(QStringLiteral("Placed in Service Month:"));
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << QString::number(month);
        Refill(service, months);
    }
    const bool shown = text == kMidQuarter || text == kMidMonth;
    service->setVisible(shown);
    serviceLabel->setVisible(shown);
    // The accessible name follows the caption just set.
    service->setAccessibleName(CaptionText(serviceLabel->text()));
    CalcMACRS();
}

void DeprMacrsPage::Method2Click()
{
    QStringList conventions{kHalfYear, kMidQuarter};
    // Only method index 2 also offers Mid-Month.
    if (cboMethod2_->currentIndex() == 2)
        conventions << kMidMonth;
    Refill(cboConvention2_, conventions);
    ConventionClick(cboConvention2_, cboService2_, lbDepr18_);
}

// Builds the inputs from whichever inner tab is current, takes the rates and redraws the grid and
// totals.
void DeprMacrsPage::CalcMACRS()
{
    MacrsInputs inputs;
    QString years;
    if (tabByClass_->currentIndex() == 1) {
        inputs.page = MacrsPage::ByMethod;
        inputs.factor = MacrsMethodFactor(cboMethod2_->currentIndex());
        years = cboRecovery_->currentText();
        // A period such as "27.5" gives halfPeriod 1 and wholeYears 27.
        inputs.halfPeriod = years.contains(QStringLiteral(".5")) ? 1 : 0;
        inputs.wholeYears = int(std::floor(LeadingNumber(years)));
        inputs.convention = MACRSConventionCode(cboConvention2_->currentText(), cboService2_->currentText());
    } else {
        const int index = cboClass_->currentIndex();
        const std::span<const MacrsClass> classes = MacrsClasses();
        if (index < 0 || index >= int(classes.size()))
            return;
        const MacrsClass& item = classes[size_t(index)];
        inputs.page = MacrsPage::ByClass;
        inputs.factor = item.factor;
        inputs.halfPeriod = item.halfPeriod;
        inputs.wholeYears = item.wholeYears;
        inputs.convention = MACRSConventionCode(cboConvention_->currentText(), cboService_->currentText());
        years = item.years;
    }
    if (inputs.wholeYears < 1)  // an empty recovery list
        return;
    // For example "Depreciation over 27.5 years:".
    schedule_.caption->setText(QStringLiteral("Depreciation over") + u' ' + years + QStringLiteral(" years:"));
    rates_ = MACRSSchedule(inputs);
    ShowMACRS();
    ShowMACRSTotal();
}

int DeprMacrsPage::PeriodColumnWidth() const
{
    // Three digits plus 20 pixels of margin.
    return fontMetrics().horizontalAdvance(QStringLiteral("000")) + 20;
}

bool DeprMacrsPage::ValueMode() const
{
    return optValue_->isChecked();
}

// Gives the cost used for values, or none when the cost cannot be read.
std::optional<double> DeprMacrsPage::DisplayCost() const
{
    // A cost that cannot be read is marked and shows no values, never values of 0.
    const std::optional<double> cost = ReadDeprAmount(txtCost2_);
    // A negative cost is treated like an unreadable one.
    if (!cost || *cost < 0)
        return std::nullopt;
    return cost;
}

// Row 0 is the header and row y is year y. In Value mode without a cost, column 1 stays empty.
// Example: rate 0.2 at cost 30000 shows 6000 in sFormat_, "6,000.00" under "##,##0.00".
void DeprMacrsPage::ShowMACRS()
{
    const int rows = int(rates_.size());
    GridModel grid = DeprScheduleGrid(rows, QStringLiteral("Yr"), PeriodColumnWidth());
    const bool valueMode = ValueMode();
    const std::optional<double> cost = DisplayCost();
    for (int y = 1; y <= rows; ++y) {
        const double rate = rates_[size_t(y - 1)];
        grid.SetText(y, 0, QString::number(y));
        if (!valueMode)
            grid.SetText(y, 1, FormatNumber(rate, sPctFormat_));
        else if (cost)
            grid.SetText(y, 1, FormatNumber(rate * *cost, sFormat_));
    }
    schedule_.grid->Grid() = std::move(grid);
}

void DeprMacrsPage::ShowMACRSTotal()
{
    const std::vector<int> rows = schedule_.grid->HighlightedRows();
    const bool valueMode = ValueMode();
    const std::optional<double> cost = DisplayCost();
    // Clears both fields when nothing is highlighted, when the last highlighted row is past the
    // rates, or in Value mode without a cost.
    if (rows.empty() || size_t(rows.back()) > rates_.size() || (valueMode && !cost)) {
        schedule_.total->clear();
        schedule_.bookValue->clear();
        return;
    }
    // Totals take each rate to six decimals, so percentages enter with four.
    auto rate = [this](int row) { return RoundAsShown(rates_[size_t(row - 1)], 6); };
    double total = 0;
    for (int row : rows)
        total += rate(row);
    // The book value subtracts every year up to the last highlighted one, not just the highlighted
    // years. Example: with rates 0.2, 0.32, 0.192 and rows {2, 3}, the total is 0.512 and the sum
    // 0.712, so 1 - 0.712 = 0.288 shows as "28.80%".
    const int last = rows.back();
    double sum = 0;
    for (int row = 1; row <= last; ++row)
        sum += rate(row);
    const QString lastText = QString::number(last) + u':';
    if (valueMode) {
        schedule_.total->setText(FormatNumber(total * *cost, sFormat_));
        schedule_.bookValue->setText(FormatNumber((1 - sum) * *cost, sFormat_));
        schedule_.bookValueLabel->setText(QStringLiteral("Book value after Year ") + lastText);
    } else {
        schedule_.total->setText(FormatNumber(total, sPctFormat_));
        schedule_.bookValue->setText(FormatNumber(1 - sum, sPctFormat_));
        schedule_.bookValueLabel->setText(QStringLiteral("Book value % after Year ") + lastText);
    }
}

// Places outside 0 to 4 leave the percentage format unchanged.
void DeprMacrsPage::SetPctFormat()
{
    const int places = LabelNumber(lbDecimal_);
    if (places >= 0 && places < int(kPctFormats.size()))
        sPctFormat_ = QString::fromUtf16(kPctFormats[size_t(places)]);
}

// Redraws the grid, then shows the places of the mode now chosen: the money format's places in
// Value mode, else the index of the matching percentage pattern (2 if none match).
void DeprMacrsPage::DisplayModeClick()
{
    ShowMACRS();
    int places = 2;
    if (ValueMode()) {
        places = MoneyFormatPlaces(sFormat_);
    } else {
        for (int i = 0; i < int(kPctFormats.size()); ++i) {
            if (sPctFormat_ == QStringView(kPctFormats[size_t(i)]))
                places = i;
        }
    }
    lbDecimal_->setText(QString::number(places));
    ShowMACRSTotal();
}

// Switching to Value and recalculating form one "Calc" undo step; the warning comes after, when
// the cost gives no values.
void DeprMacrsPage::CalcMACRSValue()
{
    history_->Record(QStringLiteral("Calc"), [this] {
        optValue_->setChecked(true);
        CalcMACRS();
    });
    if (!DisplayCost()) {
        const QString problem = CostProblem();
        // An empty problem means the text reads as a number but is negative, hence this message.
        context_.services.Warn(problem.isEmpty() ? QStringLiteral("Cost of asset cannot be negative.") : problem);
    }
}

// Only stores the format and shows its places; the grid is not redrawn here.
void DeprMacrsPage::SetMoneyFormat(const QString& sFormat)
{
    sFormat_ = sFormat;
    lbDecimal_->setText(QString::number(MoneyFormatPlaces(sFormat)));
}

// Steps the places within 0 to 2 in Value mode and 0 to 4 in percentages; a step past either end
// leaves the number unchanged, for example 4 stays 4 on Up.
void DeprMacrsPage::StepDecimals(int step)
{
    int places = LabelNumber(lbDecimal_);
    const int most = ValueMode() ? 2 : 4;
    if (step < 0 && places >= 1)
        --places;
    else if (step > 0 && places < most)
        ++places;
    lbDecimal_->setText(QString::number(places));
    if (ValueMode()) {
        // In Value mode the places go to the shared decimal command instead of a format of this
        // page.
        if (decimalCommand_)
            decimalCommand_(places);
    } else {
        SetPctFormat();
    }
    ShowMACRS();
    ShowMACRSTotal();
}

// Unreadable text gives 0 here.
double DeprMacrsPage::Cost() const
{
    return DeprAmountOr0(txtCost2_);
}

QString DeprMacrsPage::CostProblem() const
{
    const QString problem = TypedNumber(txtCost2_->text(), NumberKind::Money).problem;
    // Prefixes the reader's problem with the field's name; no problem gives an empty string.
    return problem.isEmpty() ? problem : QStringLiteral("Cost of asset: ") + problem;
}

void DeprMacrsPage::ShowValues()
{
    optValue_->setChecked(true);  // its Click handling redisplays the grid
}
