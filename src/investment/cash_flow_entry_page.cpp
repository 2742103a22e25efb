#include "investment/cash_flow_entry_page.h"

#include "app/button_dispatch.h"
#include "app/main_menus.h"
#include "app/shell_context.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_view.h"
#include "investment/flow_date.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// 300 twips: the entry sheet's heading band and the height of one row band
// of the result sheets, in device-independent pixels.
constexpr int kBand = 20;

constexpr int kGeneral = 1;
constexpr int kAdvanced = 2;
constexpr int kReinvest = 3;

const QString kStartTip = QStringLiteral("Input cash flows: negative for investment (out), positive for return (in).");
const QString kClearedTip = QStringLiteral("Input cash flows. Negative for investment (out). Positive for return (in).");
const QString kMarkTip = QStringLiteral("Highlight cash flows range (click, drag and release left mouse button)");

// Row-1 labels of "General" and "Advanced" by period type.
struct PeriodLabels {
    const char* count;
    const char* payback;
};
constexpr std::array<PeriodLabels, kInvestmentPeriodCount> kPeriodLabels{{
    {"# of Years ", "Payback Year"},
    {"# of Quarters ", "Payback Quarter"},
    {"# of Months ", "Payback Month"},
    {"# of Weeks ", "Payback Week"},
    {"# of Days ", "Payback Day"},
}};

// Status tips of the result sheets by 300-twip band from the top; the last
// band is everything from 1500 twips down.
constexpr std::array<std::array<const char*, 6>, 3> kResultTips{{
    {"Number of Period", "Net Present Value", "Future Value", "Internal Rate of Return or ROR",
     "Non discounted sum of cash flows", "Financial parameters"},
    {"Payback Period, the time when cumulative cost equal revenue", "Total Cost in present value",
     "Total Revenue in present value", "Present Worth Benefit (Revenue) to Present Worth Cost ratio",
     "Net Present Value to Present Worth Cost ratio", "Financial parameters"},
    {"Modified Net Present Value after reinvestment", "Modified Future Value after reinvestment",
     "Modified Internal Rate of Return after reinvestment", "Financial parameters", "Financial parameters",
     "Financial parameters"},
}};

constexpr std::array<const char*, 3> kOutPageTips{" Net Present Value, Future Value, Internal Rate of Return",
                                                  "Payback Period, Present Worth Cost, Present Worth Revenue",
                                                  "Modified IRR"};

const QString kPercent = QStringLiteral("0.00%");
const QString kRatio = QStringLiteral("0.00");

// Characters the key filters let through (Backspace and Enter are not
// printable and always pass).
bool EntryKey(QChar ch)
{
    return ch.isDigit() || ch == u'.' || ch == u',' || ch == u'-';
}
bool DiscountKey(QChar ch)
{
    return ch.isDigit() || ch == u'.' || ch == u',';
}
bool ReinvestKey(QChar ch)
{
    return ch.isDigit() || ch == u'.';
}

QLabel* MakeLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* MakeRateBox(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    return box;
}

}  // namespace

CashFlowEntryPage::CashFlowEntryPage(ShellContext& context, QWidget* page, QTabWidget* tabInvstOut)
    : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("CashFlowEntryPage"));
    BuildSheets();
    BuildLayout(page, tabInvstOut);
    SetInitialLabels();
    ConnectControls();
    entryTip_ = kStartTip;
}

CashFlowEntryPage::~CashFlowEntryPage()
{
    // The views read their sheets while they close.
    for (SheetView*& view : views_) {
        delete view;
        view = nullptr;
    }
}

void CashFlowEntryPage::BuildSheets()
{
    sheets_[0] = std::make_unique<Sheet>(kSheetMaxRows, 2);
    sheets_[kGeneral] = std::make_unique<Sheet>(5, 2);
    sheets_[kAdvanced] = std::make_unique<Sheet>(5, 2);
    // Rows 4 and 5 ("Growth ROR ", "Sum ") are never filled; they stay below the shown rows.
    sheets_[kReinvest] = std::make_unique<Sheet>(3, 2);
    for (int i = 0; i < 4; ++i) {
        views_[size_t(i)] = new SheetView(*sheets_[size_t(i)], context_.services, this);
        views_[size_t(i)]->setObjectName(QStringLiteral("F1Book(%1)").arg(i));
        views_[size_t(i)]->viewport()->setMouseTracking(true);
        views_[size_t(i)]->viewport()->installEventFilter(this);
        views_[size_t(i)]->SetContextMenu(context_.menus.SheetMenu(i));
    }

    // Entry sheet: the flow column and the date column, which shows only
    // for "Non-Periodic". Widths are the original's 11.4 and 9.1 characters.
    Sheet& entry = *sheets_[0];
    SheetView* entryView = views_[0];
    entryView->setAccessibleName(QStringLiteral("Cash flows"));
    const int digit = entryView->fontMetrics().horizontalAdvance(u'0');
    entry.SetColumnCaption(1, QStringLiteral("Cash Flow"));
    entry.SetColumnCaption(2, QStringLiteral("Date"));
    entry.SetColumnWidth(1, digit * 23 / 2 + 12);
    entry.SetColumnWidth(2, 0);
    entryView->SetEditable([](int, int) { return true; });
    entryView->SetKeyFilter([this](QChar ch) {
        if (EntryKey(ch))
            return true;
        context_.services.Beep();
        return false;
    });
    entryView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // Result sheets: a label and a value per 300-twip row, no headings, so
    // that the rows and the status-tip bands coincide.
    const QFontMetrics metrics = views_[1]->fontMetrics();
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("Eqv NPV @ 100.000% ")) + 12;
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("-000,000,000.00")) + 12;
    const std::array<const char*, 3> names{"General", "Advanced", "Reinvestment"};
    for (int i = kGeneral; i <= kReinvest; ++i) {
        SheetView* view = views_[size_t(i)];
        Sheet& sheet = *sheets_[size_t(i)];
        view->setAccessibleName(QString::fromLatin1(names[size_t(i - 1)]));
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(kBand);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        sheet.SetColumnWidth(1, labelWidth);
        sheet.SetColumnWidth(2, valueWidth);
        view->ApplyColumnWidths();
        // One band below the five rows shows the "Financial parameters" tip.
        view->setFixedSize(labelWidth + valueWidth + 2 * view->frameWidth(), 6 * kBand + 2 * view->frameWidth());
    }
}

void CashFlowEntryPage::BuildLayout(QWidget* page, QTabWidget* tabInvstOut)
{
    // The page comes with the result strip (and, in the main window, a
    // provisional button row); this page lays out all of it anew.
    QLayout* pageLayout = page->layout();
    while (QLayoutItem* item = pageLayout->takeAt(0)) {
        if (QLayout* row = item->layout())
            delete row;  // its widgets stay on the page and move into the layout below
        else
            delete item;
    }
    pageLayout->addWidget(this);

    cmboPeriod_ = new QComboBox(this);
    cmboPeriod_->setObjectName(QStringLiteral("cmboPeriod"));
    for (int i = 0; i < kInvestmentPeriodCount; ++i)
        cmboPeriod_->addItem(InvestmentPeriodText(static_cast<InvestmentPeriod>(i)));
    cmboPeriod_->setToolTip(QStringLiteral("Select Period Type"));
    cmboPeriod_->setAccessibleName(QStringLiteral("Period Type:"));
    QLabel* periodLabel = MakeLabel("lbFix(0)", QStringLiteral("Period Type:"), this);
    periodLabel->setStatusTip(QStringLiteral("Select Period Type"));
    periodLabel->setBuddy(cmboPeriod_);

    txtDiscRate_ = MakeRateBox("txtDiscRate", QStringLiteral("Discount Rate"), this);
    txtDiscRate_->setStatusTip(QStringLiteral("Discount Rate or Required ROR"));
    txtDiscRate_->setToolTip(QStringLiteral("Change this to refresh NPV and FV"));
    QLabel* rateLabel = MakeLabel("lbFix(1)", QStringLiteral("Discount Rate"), this);
    rateLabel->setStatusTip(QStringLiteral("Discount Rate of Return or Required ROR"));
    rateLabel->setBuddy(txtDiscRate_);

    auto* form = new QGridLayout;
    form->addWidget(periodLabel, 0, 0);
    form->addWidget(cmboPeriod_, 0, 1, 1, 2);
    form->addWidget(rateLabel, 1, 0);
    form->addWidget(txtDiscRate_, 1, 1);
    form->addWidget(MakeLabel("lbFix(20)", QStringLiteral("%"), this), 1, 2);
    form->setColumnStretch(3, 1);

    // Result pages: one sheet each; the reinvestment rate sits under its sheet.
    for (int i = kGeneral; i <= kReinvest; ++i) {
        auto* pageBox = static_cast<QVBoxLayout*>(tabInvstOut->widget(i - 1)->layout());
        pageBox->addWidget(views_[size_t(i)], 0, Qt::AlignLeft | Qt::AlignTop);
    }
    txtReinvRate_ = MakeRateBox("txtReinvRate", QStringLiteral("Reinvestment Rate of Return"), this);
    txtReinvRate_->setStatusTip(QStringLiteral("Expected Rate of Return from reinvestment on revenues"));
    txtReinvRate_->setToolTip(QStringLiteral("Change this to refresh data"));
    QWidget* reinvestPage = tabInvstOut->widget(2);
    auto* reinvestRow = new QHBoxLayout;
    QLabel* reinvestLabel = MakeLabel("lbFix(32)", QStringLiteral("Reinvestment Rate of Return"), reinvestPage);
    reinvestLabel->setBuddy(txtReinvRate_);
    reinvestRow->addWidget(reinvestLabel);
    reinvestRow->addWidget(txtReinvRate_);
    reinvestRow->addWidget(MakeLabel("lbFix(35)", QStringLiteral("%"), reinvestPage));
    reinvestRow->addStretch();
    static_cast<QVBoxLayout*>(reinvestPage->layout())->addLayout(reinvestRow);
    for (int i = 0; i < tabInvstOut->count(); ++i)
        static_cast<QVBoxLayout*>(tabInvstOut->widget(i)->layout())->addStretch();
    tabInvstOut->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto updateOutTip = [tabInvstOut] {
        const int index = std::clamp(tabInvstOut->currentIndex(), 0, 2);
        tabInvstOut->setStatusTip(QString::fromLatin1(kOutPageTips[size_t(index)]));
    };
    connect(tabInvstOut, &QTabWidget::currentChanged, this, updateOutTip);
    updateOutTip();

    // Buttons: charts and calculator, the report, then clearing and leaving.
    ButtonDispatch& buttons = context_.buttons;
    cmdClear_ = new QPushButton(QStringLiteral("Clear All"), this);
    cmdClear_->setObjectName(QStringLiteral("cmdClear(0)"));
    cmdClear_->setStatusTip(QStringLiteral("Clear cash flows and all financial parameters"));
    cmdClear_->setAccessibleName(QStringLiteral("Clear All"));
    lbCase_ = MakeLabel("lbFix(36)", QStringLiteral("+1"), this);
    lbCase_->setAccessibleName(QStringLiteral("Case last added"));
    lbCase_->setMinimumWidth(lbCase_->fontMetrics().horizontalAdvance(QStringLiteral("+000")));

    auto* buttonGrid = new QGridLayout;
    buttonGrid->addWidget(buttons.Button(0), 0, 0);
    buttonGrid->addWidget(buttons.Button(1), 0, 1);
    buttonGrid->addWidget(buttons.Button(2), 1, 0);
    buttonGrid->addWidget(lbCase_, 1, 1);
    buttonGrid->addWidget(cmdClear_, 2, 0);
    buttonGrid->addWidget(buttons.Button(3), 2, 1);
    buttonGrid->setColumnStretch(2, 1);

    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addSpacing(8);
    right->addWidget(tabInvstOut, 0, Qt::AlignLeft);
    right->addSpacing(8);
    right->addLayout(buttonGrid);
    right->addStretch();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(views_[0]);
    outer->addSpacing(16);
    outer->addLayout(right);
    outer->addStretch();
}

void CashFlowEntryPage::SetInitialLabels()
{
    Sheet& general = *sheets_[kGeneral];
    Sheet& advanced = *sheets_[kAdvanced];
    Sheet& reinvest = *sheets_[kReinvest];
    const Sheet::Batch b1(general);
    const Sheet::Batch b2(advanced);
    const Sheet::Batch b3(reinvest);
    general.SetText(1, 1, QStringLiteral("# of Periods "));
    general.SetText(2, 1, QStringLiteral("NPV @ 0% "));
    general.SetText(3, 1, QStringLiteral("FV @ 0% "));
    general.SetText(4, 1, QStringLiteral("IRR "));
    general.SetText(5, 1, QStringLiteral("Sum "));
    advanced.SetText(1, 1, QStringLiteral("Payback Period"));
    advanced.SetText(2, 1, QStringLiteral("Present Worth Cost"));
    advanced.SetText(3, 1, QStringLiteral("Present Worth Rev"));
    advanced.SetText(4, 1, QStringLiteral("Benefit-Cost Ratio"));
    advanced.SetText(5, 1, QStringLiteral("Present Value Ratio"));
    reinvest.SetText(1, 1, QStringLiteral("M. NPV @ 0% "));
    reinvest.SetText(2, 1, QStringLiteral("M. FV @ 0% "));
    reinvest.SetText(3, 1, QStringLiteral("Modified IRR"));
    reinvest.SetText(4, 1, QStringLiteral("Growth ROR "));
    reinvest.SetText(5, 1, QStringLiteral("Sum "));

    // Fixed formats; the money cells follow the Decimal menu.
    general.SetCellFormat(1, 2, QStringLiteral("##,##0"));
    general.SetCellFormat(4, 2, kPercent);
    advanced.SetCellFormat(1, 2, kRatio);
    advanced.SetCellFormat(4, 2, kRatio);
    advanced.SetCellFormat(5, 2, kRatio);
    reinvest.SetCellFormat(3, 2, kPercent);
    reinvest.SetCellFormat(4, 2, kPercent);
    reinvest.SetCellFormat(5, 2, QStringLiteral("$#,##0"));
    ApplyDisplayFormat(QStringLiteral("##,##0.00"));
}

void CashFlowEntryPage::ConnectControls()
{
    SheetView* entry = views_[0];
    connect(entry, &SheetView::MouseReleased, this,
            [this](QPoint pos, Qt::MouseButton button) { EntryMouseReleased(pos, button); });
    connect(entry, &QAbstractItemView::pressed, this, [this] { entryTip_ = kMarkTip; });
    connect(cmboPeriod_, &QComboBox::currentIndexChanged, this, [this] { ChoosePeriod(); });
    connect(txtDiscRate_, &QLineEdit::textChanged, this, [this] { DiscountRateChanged(); });
    connect(txtReinvRate_, &QLineEdit::textChanged, this, [this] { ReinvestRateChanged(); });
    txtDiscRate_->installEventFilter(this);
    txtReinvRate_->installEventFilter(this);
    connect(cmdClear_, &QPushButton::clicked, this, [this] { ClearAll(); });

    // The result sheets' pop-up menu: "Copy" of the label and value block.
    for (int i = kGeneral; i <= kReinvest; ++i) {
        QMenu* menu = context_.menus.SheetMenu(i);
        if (!menu) {
            menu = new QMenu(this);
            views_[size_t(i)]->SetContextMenu(menu);
        }
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QStringLiteral("mnuResultCopy(%1)").arg(i));
        const int lastRow = i == kReinvest ? 3 : 5;
        connect(copy, &QAction::triggered, this, [this, i, lastRow] {
            views_[size_t(i)]->SelectRange({{1, 1}, {lastRow, 2}});
            views_[size_t(i)]->Copy();
        });
    }
}

void CashFlowEntryPage::Load()
{
    {
        const QSignalBlocker block(cmboPeriod_);
        cmboPeriod_->setCurrentIndex(int(InvestmentPeriod::Yearly));
    }
    ChoosePeriod();
    entryTip_ = kStartTip;
    SetCaseLabel(QStringLiteral(" "));
    ApplyDisplayFormat(context_.sFormat ? context_.sFormat() : QStringLiteral("##,##0.00"));
    views_[0]->SelectRange({{1, 1}, {1, 1}});
}

InvestmentPeriod CashFlowEntryPage::Period() const
{
    return InvestmentPeriodFromIndex(cmboPeriod_->currentIndex()).value_or(InvestmentPeriod::Yearly);
}

QString CashFlowEntryPage::DiscountRateText() const
{
    return txtDiscRate_->text();
}

QString CashFlowEntryPage::ReinvestRateText() const
{
    return txtReinvRate_->text();
}

void CashFlowEntryPage::SetCaseLabel(const QString& text)
{
    lbCase_->setText(text);
}

CashFlowSet CashFlowEntryPage::CurrentSet() const
{
    CashFlowSet set;
    set.period = Period();
    set.discountRate = txtDiscRate_->text();
    set.reinvestRate = txtReinvRate_->text();
    if (taken_.count < 2)
        return set;
    // Blank, text and error cells count as 0.
    set.flows.reserve(size_t(taken_.count));
    for (int row = taken_.firstRow; row <= taken_.lastRow; ++row)
        set.flows.push_back(sheets_[0]->Number(row, 1));
    if (!IsPeriodic(set.period)) {
        set.dates.assign(taken_.dates.begin(),
                         taken_.dates.begin() + std::min<ptrdiff_t>(ptrdiff_t(taken_.dates.size()), taken_.count));
        set.dates.resize(size_t(taken_.count));
    }
    return set;
}

void CashFlowEntryPage::TakeSelection()
{
    const CellRange range = views_[0]->SelectedRange();
    if (range.Rows() == 0)
        return;
    TakeRows(range.first.row, range.last.row);
}

void CashFlowEntryPage::TakeRows(int firstRow, int lastRow)
{
    // A range past row 361, or a single cell, leaves the taken set and the results as they are.
    if (firstRow < 1 || lastRow > kMaxFlowRow || lastRow - firstRow + 1 < 2)
        return;
    taken_.firstRow = firstRow;
    taken_.lastRow = lastRow;
    taken_.count = lastRow - firstRow + 1;

    if (!IsPeriodic(Period())) {
        // A row without a readable date keeps what its slot held before.
        if (taken_.dates.size() < size_t(taken_.count))
            taken_.dates.resize(size_t(taken_.count));
        for (int row = firstRow; row <= lastRow; ++row) {
            if (const std::optional<QDate> date = FlowDateFromText(sheets_[0]->ShownText(row, 2)))
                taken_.dates[size_t(row - firstRow)] = *date;
        }
        const QDate first = taken_.dates.front();
        const QDate last = taken_.dates[size_t(taken_.count - 1)];
        taken_.spanDays = first.isValid() && last.isValid() ? first.daysTo(last) : 0;
    }

    const CashFlowSet set = CurrentSet();
    results_ = CashFlowResults{};
    results_.sum = FlowSum(set);
    WriteCount();
    WriteMeasure(kGeneral, 5, results_.sum);
    RunAllSteps(set);

    context_.menus.mnuCut->setEnabled(true);
    context_.menus.mnuPaste->setEnabled(true);
    views_[0]->SelectRange({{firstRow, 1}, {lastRow, 1}});
    emit ResultsChanged();
}

void CashFlowEntryPage::RunAllSteps(const CashFlowSet& set)
{
    CalcPresentWorth(set, results_);
    WritePresentWorth();
    CalcFutureWorth(set, results_);
    WriteFutureWorth();
    CalcIRR(set, results_);
    WriteIrr();
    CalcMIRR(set, results_);
    WriteMirr();
}

void CashFlowEntryPage::ShowEntryColumns()
{
    const bool dated = !IsPeriodic(Period());
    SheetView* view = views_[0];
    const int dateWidth = view->fontMetrics().horizontalAdvance(u'0') * 10 + 12;
    sheets_[0]->SetColumnWidth(2, dated ? dateWidth : 0);
    view->ApplyColumnWidths();
    int width = 2 * view->frameWidth() + view->verticalHeader()->sizeHint().width()
                + view->verticalScrollBar()->sizeHint().width() + sheets_[0]->ColumnWidth(1);
    if (dated)
        width += dateWidth;
    view->setFixedWidth(width);
}

void CashFlowEntryPage::ChoosePeriod()
{
    ShowEntryColumns();
    const PeriodLabels& labels = kPeriodLabels[size_t(Period())];
    sheets_[kGeneral]->SetText(1, 1, QString::fromLatin1(labels.count));
    sheets_[kAdvanced]->SetText(1, 1, QString::fromLatin1(labels.payback));
    if (taken_.count < 2)
        return;

    // The dates stay those of the last range taken as "Non-Periodic".
    WriteCount();
    const CashFlowSet set = CurrentSet();
    RunAllSteps(set);
    emit ResultsChanged();
}

void CashFlowEntryPage::DiscountRateChanged()
{
    const QString rate = txtDiscRate_->text();
    Sheet& general = *sheets_[kGeneral];
    Sheet& reinvest = *sheets_[kReinvest];
    general.SetText(2, 1, QStringLiteral("NPV @ ") + rate + QStringLiteral("% "));
    general.SetText(3, 1, QStringLiteral("FV @ ") + rate + QStringLiteral("% "));
    reinvest.SetText(1, 1, QStringLiteral("Eqv NPV @ ") + rate + QStringLiteral("% "));
    reinvest.SetText(2, 1, QStringLiteral("Eqv FV @ ") + rate + QStringLiteral("% "));
    if (taken_.count < 2)
        return;

    const CashFlowSet set = CurrentSet();
    CalcPresentWorth(set, results_);
    WritePresentWorth();
    CalcFutureWorth(set, results_);
    WriteFutureWorth();
    // Neither search uses the discount rate; a case loaded back needs them once.
    if (loadingCase_) {
        CalcIRR(set, results_);
        WriteIrr();
        CalcMIRR(set, results_);
        WriteMirr();
    }
    emit ResultsChanged();
}

void CashFlowEntryPage::ReinvestRateChanged()
{
    if (taken_.count < 2)
        return;
    const CashFlowSet set = CurrentSet();
    CalcMIRR(set, results_);
    WriteMirr();
    CalcPresentWorth(set, results_);
    WritePresentWorth();
    CalcFutureWorth(set, results_);
    WriteFutureWorth();
    emit ResultsChanged();
}

void CashFlowEntryPage::ClearAll()
{
    if (context_.services.Message(QStringLiteral("Reset all cash flows data?"), QString(),
                                  DesktopServices::Icon::Question, DesktopServices::Buttons::YesNoCancel)
        != DesktopServices::Answer::Yes)
        return;
    sheets_[0]->Clear({{1, 1}, {kMaxFlowRow, 2}}, Sheet::ClearWhat::All);
    entryTip_ = kClearedTip;
    // Each rate box that changes recalculates the taken rows, now empty.
    txtDiscRate_->setText(QStringLiteral("0"));
    txtReinvRate_->setText(QStringLiteral("0"));
    sheets_[kGeneral]->Clear({{1, 2}, {5, 2}}, Sheet::ClearWhat::Contents);
    sheets_[kAdvanced]->Clear({{1, 2}, {5, 2}}, Sheet::ClearWhat::Contents);
    sheets_[kReinvest]->Clear({{1, 2}, {3, 2}}, Sheet::ClearWhat::Contents);
    results_ = CashFlowResults{};
    emit ResultsChanged();
}

void CashFlowEntryPage::ApplyDisplayFormat(const QString& sFormat)
{
    sheets_[0]->SetColumnFormat(1, sFormat);
    Sheet& general = *sheets_[kGeneral];
    {
        const Sheet::Batch batch(general);
        general.SetCellFormat(1, 2, QStringLiteral("##,##0"));
        general.SetCellFormat(2, 2, sFormat);
        general.SetCellFormat(3, 2, sFormat);
        general.SetCellFormat(4, 2, kPercent);
        general.SetCellFormat(5, 2, sFormat);
    }
    sheets_[kAdvanced]->SetRangeFormat({{2, 2}, {3, 2}}, sFormat);
    sheets_[kReinvest]->SetRangeFormat({{1, 2}, {2, 2}}, sFormat);
    views_[kGeneral]->SelectRange({{1, 1}, {1, 1}});
}

void CashFlowEntryPage::WriteCount()
{
    const qint64 count = IsPeriodic(Period()) ? taken_.count : taken_.spanDays;
    results_.count = count;
    sheets_[kGeneral]->SetNumber(1, 2, double(count));
}

void CashFlowEntryPage::WriteMeasure(int sheet, int row, const Measure& value)
{
    if (value)
        sheets_[size_t(sheet)]->SetNumber(row, 2, *value);
    else
        sheets_[size_t(sheet)]->SetText(row, 2, QStringLiteral("N/A"));
}

void CashFlowEntryPage::WritePresentWorth()
{
    WriteMeasure(kGeneral, 2, results_.npv);
    Sheet& advanced = *sheets_[kAdvanced];
    const Sheet::Batch batch(advanced);
    WriteMeasure(kAdvanced, 1, results_.payback);
    WriteMeasure(kAdvanced, 2, results_.pwc);
    WriteMeasure(kAdvanced, 3, results_.pwr);
    WriteMeasure(kAdvanced, 4, results_.bcRatio);
    WriteMeasure(kAdvanced, 5, results_.pvRatio);
    WriteMeasure(kReinvest, 1, results_.mnpv);
}

void CashFlowEntryPage::WriteFutureWorth()
{
    WriteMeasure(kGeneral, 3, results_.fv);
    WriteMeasure(kReinvest, 2, results_.mfv);
}

void CashFlowEntryPage::WriteIrr()
{
    WriteMeasure(kGeneral, 4, results_.irr);
}

void CashFlowEntryPage::WriteMirr()
{
    WriteMeasure(kReinvest, 3, results_.mirr);
}

void CashFlowEntryPage::EntryMouseReleased(QPoint pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // The heading band is measured from the top of the sheet, headings
    // included: the cells start below it, so only a drag that ends up on
    // the column headings is refused.
    SheetView* view = views_[0];
    if (view->viewport()->mapTo(view, pos).y() < kBand)
        return;
    TakeSelection();
}

QString CashFlowEntryPage::ResultTip(int sheet, int y) const
{
    const int band = std::clamp(y / kBand, 0, 5);
    return QString::fromLatin1(kResultTips[size_t(sheet - 1)][size_t(band)]);
}

void CashFlowEntryPage::ShowTip(QWidget* widget, const QString& tip)
{
    QStatusTipEvent event(tip);
    QCoreApplication::sendEvent(widget, &event);
}

bool CashFlowEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtDiscRate_ || watched == txtReinvRate_)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const bool accepted = watched == txtDiscRate_ ? DiscountKey(text.at(0)) : ReinvestKey(text.at(0));
            if (!accepted) {
                context_.services.Beep();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove) {
        for (int i = 0; i < 4; ++i) {
            if (watched != views_[size_t(i)]->viewport())
                continue;
            const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            ShowTip(views_[size_t(i)], i == 0 ? entryTip_ : ResultTip(i, y));
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
