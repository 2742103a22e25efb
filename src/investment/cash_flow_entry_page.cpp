/*
 * Builds and runs the cash-flow entry page: an editable two-column sheet for flows and dates, a
 * period list, discount and reinvestment rate boxes, result sheets placed on the output tabs, and
 * an IRR check panel. The constructor needs the entry sheet before the result sheets, and both
 * before the layout, because the layout places their views and ApplyDisplayFormat writes to both.
 * Releasing the mouse over the sheet, or entering a selection from the keyboard, takes the marked
 * rows through TakeSelection. ResultsChanged refreshes or empties the check panel. Loading a case
 * and clearing go through the sheet's undo record, with PageState capturing rates, period, tip and
 * taken range so undo can restore them and recompute.
 */
#include "investment/cash_flow_entry_page.h"

#include "common/dates/typed_date.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"
#include "investment/cash_flow_result_sheets.h"
#include "investment/irr_check_panel.h"
#include "shell/button_dispatch.h"
#include "shell/key_filter.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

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

// 300 twips: the entry sheet's heading band, in device-independent pixels.
constexpr int kBand = CashFlowResultSheets::kBand;

// Shown at start and by Load; Clear All switches to the next tip, which differs only in
// punctuation.
const QString kStartTip = QStringLiteral("Input cash flows: negative for investment (out), positive for return (in).");
const QString kClearedTip = QStringLiteral("Input cash flows. Negative for investment (out). Positive for return (in).");
// Set when a cell is pressed; eventFilter shows it on the next mouse move over the sheet.
const QString kMarkTip = QStringLiteral("Highlight cash flows range (click, drag and release left mouse button)");

// Indexed by the output strip's current tab, clamped to 0..2 in BuildLayout.
constexpr std::array<const char*, 3> kOutPageTips{" Net Present Value, Future Value, Internal Rate of Return",
                                                  "Payback Period, Present Worth Cost, Present Worth Revenue",
                                                  "Modified IRR"};

// Characters the key filters let through, in the user's locale (Backspace
// and Enter are not printable and always pass).
const auto EntryKey = DigitsAnd(QStringLiteral(".,-"));
// Rates accept '%' but not '-', so a negative rate cannot be typed; flows accept '-' but not '%'.
const auto DiscountKey = DigitsAnd(QStringLiteral(".,%"));
const auto ReinvestKey = DigitsAnd(QStringLiteral(".,%"));

// Each rate box starts at "0", right-aligned, no wider than ten digits plus 12.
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

// Order matters: BuildEntrySheet makes entryView_, then results_ exists before BuildLayout places
// both views and creates irrCheck_.
CashFlowEntryPage::CashFlowEntryPage(ShellContext& context, QWidget* page, QTabWidget* tabInvstOut)
    : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("CashFlowEntryPage"));
    BuildEntrySheet();
    results_ = std::make_unique<CashFlowResultSheets>(context_, this);
    BuildLayout(page, tabInvstOut);
    ApplyDisplayFormat(QStringLiteral("##,##0.00"));
    ConnectControls();
    entryTip_ = kStartTip;
    // The check follows every result the sheets show; nothing taken or cleared: empty.
    connect(this, &CashFlowEntryPage::ResultsChanged, this, [this] {
        // The check panel needs at least two taken flows and a sum in the last results; otherwise
        // it is emptied.
        if (taken_.count >= 2 && lastResults_.sum)
            irrCheck_->Show(CurrentSet(), lastResults_);
        else
            irrCheck_->Clear();
    });
}

// Members are destroyed before the QWidget base deletes its children, so without these steps the
// entry view would outlive entry_ and close over a destroyed sheet.
CashFlowEntryPage::~CashFlowEntryPage()
{
    // The views read their sheets while they close.
    results_.reset();
    // Deleting the view here, while entry_ still exists, keeps its close from reading freed
    // memory.
    delete entryView_;
    entryView_ = nullptr;
}

void CashFlowEntryPage::BuildEntrySheet()
{
    // The flow column and the date column, which shows only for
    // "Non-Periodic". Widths are the original's 11.4 and 9.1 characters.
    entry_ = std::make_unique<Sheet>(kSheetMaxRows, 2);
    // The view is a Qt child of this page but reads entry_, which this page owns.
    entryView_ = new SheetView(*entry_, context_.services, this);
    entryView_->setObjectName(QStringLiteral("F1Book(0)"));
    entryView_->viewport()->setMouseTracking(true);
    // The page filters viewport events to post the current entry tip on mouse moves.
    entryView_->viewport()->installEventFilter(this);
    entryView_->SetContextMenu(context_.menus.SheetMenu(0));
    entryView_->setAccessibleName(QStringLiteral("Cash flows"));
    // Column widths follow the view font's digit width.
    const int digit = entryView_->fontMetrics().horizontalAdvance(u'0');
    entry_->SetColumnCaption(1, QStringLiteral("Cash Flow"));
    entry_->SetColumnCaption(2, QStringLiteral("Date"));
    // Eleven and a half digits plus 12; with a 7-pixel digit: 7 * 23 / 2 = 80, plus 12 gives 92.
    entry_->SetColumnWidth(1, digit * 23 / 2 + 12);
    // Width 0 hides the date column until ShowEntryColumns opens it for a non-periodic type.
    entry_->SetColumnWidth(2, 0);
    entryView_->SetEditable([](int, int) { return true; });
    // Characters outside EntryKey beep and never reach the cell.
    entryView_->SetKeyFilter([this](QChar ch) {
        if (EntryKey(ch))
            return true;
        context_.services.Beep();
        return false;
    });
    entryView_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// Index 0 is the entry view; 1..3 come from the result sheets.
SheetView* CashFlowEntryPage::SheetViewAt(int index) const
{
    return index == 0 ? entryView_ : results_->View(index);
}

void CashFlowEntryPage::BuildLayout(QWidget* page, QTabWidget* tabInvstOut)
{
    // The page comes with the result strip (and, in the main window, a
    // provisional button row); this page lays out all of it anew.
    QLayout* pageLayout = page->layout();
    // Empties the page's layout; a nested row layout is deleted while its widgets remain children
    // of the page, ready to be placed again below.
    while (QLayoutItem* item = pageLayout->takeAt(0)) {
        if (QLayout* row = item->layout())
            delete row;  // its widgets stay on the page and move into the layout below
        else
            delete item;
    }
    // This page becomes the only item of the page layout.
    pageLayout->addWidget(this);

    cmboPeriod_ = new QComboBox(this);
    cmboPeriod_->setObjectName(QStringLiteral("cmboPeriod"));
    // Items follow enum order, so a list index converts straight to InvestmentPeriod, as Load and
    // ReplaceWithCase rely on.
    for (int i = 0; i < kInvestmentPeriodCount; ++i)
        cmboPeriod_->addItem(InvestmentPeriodText(static_cast<InvestmentPeriod>(i)));
    cmboPeriod_->setToolTip(QStringLiteral("Select Period Type"));
    cmboPeriod_->setAccessibleName(QStringLiteral("Period Type:"));
    QLabel* periodLabel = MakeLabel(QStringLiteral("Period Type:"), QStringLiteral("lbFix(0)"), this);
    periodLabel->setStatusTip(QStringLiteral("Select Period Type"));
    periodLabel->setBuddy(cmboPeriod_);

    txtDiscRate_ = MakeRateBox("txtDiscRate", QStringLiteral("Discount Rate"), this);
    txtDiscRate_->setStatusTip(QStringLiteral("Discount Rate or Required ROR"));
    txtDiscRate_->setToolTip(QStringLiteral("Change this to refresh NPV and FV"));
    QLabel* rateLabel = MakeLabel(QStringLiteral("Discount Rate"), QStringLiteral("lbFix(1)"), this);
    rateLabel->setStatusTip(QStringLiteral("Discount Rate of Return or Required ROR"));
    rateLabel->setBuddy(txtDiscRate_);

    auto* form = new QGridLayout;
    form->addWidget(periodLabel, 0, 0);
    // The list spans the rate box column and the "%" column.
    form->addWidget(cmboPeriod_, 0, 1, 1, 2);
    form->addWidget(rateLabel, 1, 0);
    form->addWidget(txtDiscRate_, 1, 1);
    form->addWidget(MakeLabel(QStringLiteral("%"), QStringLiteral("lbFix(20)"), this), 1, 2);
    // The empty stretching column keeps the form packed to the left.
    form->setColumnStretch(3, 1);

    // Result pages: one sheet each; the reinvestment rate sits under its sheet.
    for (int i = CashFlowResultSheets::kGeneral; i <= CashFlowResultSheets::kReinvest; ++i) {
        // Result sheet i goes onto strip page i - 1; each page's layout is taken to be a vertical
        // box.
        auto* pageBox = static_cast<QVBoxLayout*>(tabInvstOut->widget(i - 1)->layout());
        pageBox->addWidget(results_->View(i), 0, Qt::AlignLeft | Qt::AlignTop);
    }
    txtReinvRate_ = MakeRateBox("txtReinvRate", QStringLiteral("Reinvestment Rate of Return"), this);
    txtReinvRate_->setStatusTip(QStringLiteral("Expected Rate of Return from reinvestment on revenues"));
    txtReinvRate_->setToolTip(QStringLiteral("Change this to refresh data"));
    // Strip page 2 holds the reinvestment sheet; the rate row is added after it, so it sits below.
    QWidget* reinvestPage = tabInvstOut->widget(2);
    auto* reinvestRow = new QHBoxLayout;
    QLabel* reinvestLabel = MakeLabel(QStringLiteral("Reinvestment Rate of Return"),
                                      QStringLiteral("lbFix(32)"), reinvestPage);
    reinvestLabel->setBuddy(txtReinvRate_);
    reinvestRow->addWidget(reinvestLabel);
    reinvestRow->addWidget(txtReinvRate_);
    reinvestRow->addWidget(MakeLabel(QStringLiteral("%"), QStringLiteral("lbFix(35)"), reinvestPage));
    reinvestRow->addStretch();
    static_cast<QVBoxLayout*>(reinvestPage->layout())->addLayout(reinvestRow);
    // A trailing stretch on every strip page pushes its contents to the top.
    for (int i = 0; i < tabInvstOut->count(); ++i)
        static_cast<QVBoxLayout*>(tabInvstOut->widget(i)->layout())->addStretch();
    tabInvstOut->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto updateOutTip = [tabInvstOut] {
        // Clamping keeps the index inside the three tips even when currentIndex is -1 or past the
        // last tip.
        const int index = std::clamp(tabInvstOut->currentIndex(), 0, 2);
        tabInvstOut->setStatusTip(QString::fromLatin1(kOutPageTips[size_t(index)]));
    };
    connect(tabInvstOut, &QTabWidget::currentChanged, this, updateOutTip);
    // Called once so the strip has a tip before any tab change.
    updateOutTip();

    // Buttons: charts and calculator, the report, then clearing and leaving.
    ButtonDispatch& buttons = context_.buttons;
    cmdClear_ = new QPushButton(QStringLiteral("Clear All"), this);
    cmdClear_->setObjectName(QStringLiteral("cmdClear(0)"));
    cmdClear_->setStatusTip(QStringLiteral("Clear cash flows and all financial parameters"));
    cmdClear_->setAccessibleName(QStringLiteral("Clear All"));
    lbCase_ = MakeLabel(QStringLiteral("+1"), QStringLiteral("lbFix(36)"), this);
    lbCase_->setAccessibleName(QStringLiteral("Case last added"));
    // Wide enough for "+000" so the label does not resize as case numbers grow.
    lbCase_->setMinimumWidth(lbCase_->fontMetrics().horizontalAdvance(QStringLiteral("+000")));

    auto* buttonGrid = new QGridLayout;
    // The four shared buttons come from the dispatcher; the case label sits beside button 2 and
    // Clear All beside button 3.
    buttonGrid->addWidget(buttons.Button(0), 0, 0);
    buttonGrid->addWidget(buttons.Button(1), 0, 1);
    buttonGrid->addWidget(buttons.Button(2), 1, 0);
    buttonGrid->addWidget(lbCase_, 1, 1);
    buttonGrid->addWidget(cmdClear_, 2, 0);
    buttonGrid->addWidget(buttons.Button(3), 2, 1);
    buttonGrid->setColumnStretch(2, 1);

    irrCheck_ = new IrrCheckPanel(context_.services, this);
    auto* resultsRow = new QHBoxLayout;
    resultsRow->addWidget(tabInvstOut, 0, Qt::AlignTop);
    resultsRow->addWidget(irrCheck_, 0, Qt::AlignTop);
    resultsRow->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addSpacing(8);
    right->addLayout(resultsRow);
    right->addSpacing(8);
    right->addLayout(buttonGrid);
    right->addStretch();

    // The entry sheet on the left at its fixed width, everything else in a column to its right.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(entryView_);
    outer->addSpacing(16);
    outer->addLayout(right);
    outer->addStretch();
}

void CashFlowEntryPage::ConnectControls()
{
    connect(entryView_, &SheetView::MouseReleased, this,
            [this](QPoint pos, Qt::MouseButton button) { EntryMouseReleased(pos, button); });
    // A press starts marking a range, so the tip turns to the marking hint.
    connect(entryView_, &QAbstractItemView::pressed, this, [this] { entryTip_ = kMarkTip; });
    // After an edit ends, a typed date in column 2 is rewritten in full.
    connect(entryView_, &SheetView::EditEnded, this, [this](int row, int col) { ShowDateInFull(row, col); });
    // Shift+arrows and Enter take a range as a mouse selection does.
    connect(entryView_, &SheetView::SelectionEntered, this, [this] { TakeSelection(); });
    connect(cmboPeriod_, &QComboBox::currentIndexChanged, this, [this] { ChoosePeriod(); });
    connect(txtDiscRate_, &QLineEdit::textChanged, this, [this] { DiscountRateChanged(); });
    connect(txtReinvRate_, &QLineEdit::textChanged, this, [this] { ReinvestRateChanged(); });
    // The page screens rate-box key presses in eventFilter.
    txtDiscRate_->installEventFilter(this);
    txtReinvRate_->installEventFilter(this);
    connect(cmdClear_, &QPushButton::clicked, this, [this] { ClearAll(); });
}

void CashFlowEntryPage::Load()
{
    {
        // Blocked so ChoosePeriod runs exactly once below, even when the list was already on
        // Yearly and would emit nothing.
        const QSignalBlocker block(cmboPeriod_);
        cmboPeriod_->setCurrentIndex(int(InvestmentPeriod::Yearly));
    }
    ChoosePeriod();
    entryTip_ = kStartTip;
    SetCaseLabel(QStringLiteral(" "));
    // The format callback may be empty; the two-decimal format is the fallback.
    ApplyDisplayFormat(context_.sFormat ? context_.sFormat() : QStringLiteral("##,##0.00"));
    entryView_->SelectRange({{1, 1}, {1, 1}});
}

InvestmentPeriod CashFlowEntryPage::Period() const
{
    // An index with no period, such as -1 for an empty list, reads as Yearly.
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

ReportCaseInput CashFlowEntryPage::ReportInput() const
{
    ReportCaseInput input;
    input.firstRow = taken_.firstRow;
    const bool dated = !IsPeriodic(Period());
    // The count test yields no rows before any range is taken, when firstRow and lastRow are both
    // 0.
    for (int row = taken_.firstRow; taken_.count > 0 && row <= taken_.lastRow; ++row) {
        input.flows.push_back(entry_->Number(row, 1));
        // Date texts are collected only for a non-periodic type, one per flow.
        if (dated)
            input.dateTexts.push_back(entry_->ShownText(row, 2));
    }
    input.periodText = cmboPeriod_->currentText();
    input.discountRate = txtDiscRate_->text();
    input.reinvestRate = txtReinvRate_->text();
    // The values as calculated, not as the sheets show them: at 0 decimals
    // a sheet shows 1,229 for 1,229.16.
    input.results = lastResults_;
    // The report keeps the scalar results; the series are dropped from its copy.
    input.results.series.clear();
    return input;
}

// PageState is passed so undoing restores the controls, the taken range and the results, and
// recalculates.
void CashFlowEntryPage::LoadCase(const ReportCaseColumn& loaded)
{
    // The flows typed before are one undo away.
    entryView_->Undo().Record(QStringLiteral("Load Case"), [&] { ReplaceWithCase(loaded); },
                              [this] { return PageState(); }, true);
}

void CashFlowEntryPage::ReplaceWithCase(const ReportCaseColumn& loaded)
{
    const BusyCursor busy(context_.services);
    // Held for the whole load and cleared at the end.
    loadingCase_ = true;
    // A count beyond the flows the report holds would add flows of 0.
    const int n = std::clamp(loaded.count, 0, std::min(int(loaded.flows.size()), kSheetMaxRows));
    {
        const Sheet::Batch batch(*entry_);
        // Clears at least rows 1..361 in both columns, more if the case holds more flows, so
        // nothing of a longer earlier set remains.
        entry_->Clear({{1, 1}, {std::max(kMaxFlowRow, int(loaded.flows.size())), 2}}, Sheet::ClearWhat::All);
        for (size_t k = 0; k < loaded.dateTexts.size() && k < size_t(kSheetMaxRows); ++k)
            entry_->SetText(int(k) + 1, 2, loaded.dateTexts[k]);
        for (size_t k = 0; k < loaded.flows.size() && k < size_t(kSheetMaxRows); ++k) {
            // A flow with no value leaves its cell empty.
            if (loaded.flows[k])
                entry_->SetNumber(int(k) + 1, 1, *loaded.flows[k]);
        }
    }
    // The controls change without their own recalculations: one follows below.
    if (const std::optional<InvestmentPeriod> period = InvestmentPeriodFromText(loaded.periodText)) {
        const QSignalBlocker block(cmboPeriod_);
        cmboPeriod_->setCurrentIndex(int(*period));
    }
    {
        const QSignalBlocker block1(txtDiscRate_);
        const QSignalBlocker block2(txtReinvRate_);
        txtDiscRate_->setText(loaded.discountRate);
        txtReinvRate_->setText(loaded.reinvestRate);
    }
    // With the list's signals blocked, column widths and result labels are refreshed here.
    ShowEntryColumns();
    results_->ShowPeriod(Period());
    results_->ShowDiscountRate(txtDiscRate_->text());
    // Fewer than two flows are written but not calculated.
    if (n >= 2)
        Calculate(1, n);
    loadingCase_ = false;
}

void CashFlowEntryPage::LoadFlowArray(const std::vector<double>& flows, const QString& discountRate)
{
    // The rate changes without its own recalculation of the old set: the full one follows.
    {
        // Blocked so the old taken rows are not recalculated with the new rate.
        const QSignalBlocker block(txtDiscRate_);
        txtDiscRate_->setText(discountRate);
    }
    results_->ShowDiscountRate(txtDiscRate_->text());
    // Example: 400 flows fill rows 1..361; rows past n keep whatever they held.
    const int n = std::min(int(flows.size()), kMaxFlowRow);
    {
        const Sheet::Batch batch(*entry_);
        for (int k = 0; k < n; ++k)
            entry_->SetNumber(k + 1, 1, flows[size_t(k)]);
    }
    if (n >= 2)
        Calculate(1, n);
}

void CashFlowEntryPage::ShowEntryColumns()
{
    const bool dated = !IsPeriodic(Period());
    SheetView* view = entryView_;
    // Ten digits plus 12; with a 7-pixel digit: 82.
    const int dateWidth = view->fontMetrics().horizontalAdvance(u'0') * 10 + 12;
    entry_->SetColumnWidth(2, dated ? dateWidth : 0);
    view->ApplyColumnWidths();
    // Fixed width covers both frames, the row header, the vertical scroll bar and the visible
    // columns, so no horizontal scrolling is needed.
    int width = 2 * view->frameWidth() + view->verticalHeader()->sizeHint().width()
                + view->verticalScrollBar()->sizeHint().width() + entry_->ColumnWidth(1);
    if (dated)
        width += dateWidth;
    view->setFixedWidth(width);
}

void CashFlowEntryPage::ClearAll()
{
    // No and Cancel both leave everything as it is.
    if (context_.services.Message(QStringLiteral("Reset all cash flows data?"), QString(),
                                  DesktopServices::Icon::Question, DesktopServices::Buttons::YesNoCancel)
        != DesktopServices::Answer::Yes)
        return;
    entryView_->Undo().Record(
        QStringLiteral("Clear All"),
        [this] {
            // Both columns of every row a taken range can reach.
            entry_->Clear({{1, 1}, {kMaxFlowRow, 2}}, Sheet::ClearWhat::All);
            entryTip_ = kClearedTip;
            // Each rate box that changes recalculates the taken rows, now empty.
            txtDiscRate_->setText(QStringLiteral("0"));
            txtReinvRate_->setText(QStringLiteral("0"));
            // Comes after the rate boxes, so whatever their change handlers wrote is emptied.
            results_->ClearValues();
            lastResults_ = CashFlowResults{};
            // Listeners, including the check panel, see the emptied results.
            emit ResultsChanged();
        },
        [this] { return PageState(); });
}

std::function<void()> CashFlowEntryPage::PageState()
{
    // Copies the current values when PageState is called; the returned function puts them back
    // later.
    return [this, discount = txtDiscRate_->text(), reinvest = txtReinvRate_->text(), tip = entryTip_,
            taken = taken_, hadResults = lastResults_.count > 0, period = cmboPeriod_->currentIndex()] {
        entryTip_ = tip;
        // Restored first, so the rate-change handlers triggered below work on the restored range.
        taken_ = taken;
        // The list is reset only when it differs; signals are blocked, so the date column and
        // result labels are updated here directly.
        if (period != cmboPeriod_->currentIndex()) {
            const QSignalBlocker block(cmboPeriod_);
            cmboPeriod_->setCurrentIndex(period);
            ShowEntryColumns();
            results_->ShowPeriod(Period());
        }
        txtDiscRate_->setText(discount);
        txtReinvRate_->setText(reinvest);
        // The results are computed again from the flows now back in the sheet.
        if (hadResults && taken.count >= 2) {
            Calculate(taken.firstRow, taken.lastRow);
            return;
        }
        results_->ClearValues();
        lastResults_ = CashFlowResults{};
        emit ResultsChanged();
    };
}

void CashFlowEntryPage::ApplyDisplayFormat(const QString& sFormat)
{
    entry_->SetColumnFormat(1, sFormat);
    results_->ApplyDisplayFormat(sFormat);
    if (irrCheck_)
        irrCheck_->SetMoneyFormat(sFormat);
}

void CashFlowEntryPage::ShowDateInFull(int row, int col)
{
    // Only the date column is rewritten; unreadable text stays as typed.
    if (col != 2)
        return;
    if (const std::optional<QDate> date = TypedDate(entry_->ShownText(row, col)))
        entry_->SetText(row, col, FullDateText(*date));
}

void CashFlowEntryPage::EntryMouseReleased(QPoint pos, Qt::MouseButton button)
{
    // Only the left button takes a range.
    if (button != Qt::LeftButton)
        return;
    // The heading band is measured from the top of the sheet, headings
    // included: the cells start below it, so only a drag that ends up on
    // the column headings is refused.
    if (entryView_->viewport()->mapTo(entryView_, pos).y() < kBand)
        return;
    // Takes the rows now selected and, if valid, calculates.
    TakeSelection();
}

bool CashFlowEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    // Screens only printable characters typed into the two rate boxes.
    if (event->type() == QEvent::KeyPress && (watched == txtDiscRate_ || watched == txtReinvRate_)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Backspace, arrows and other keys with empty or non-printable text pass untouched.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            const bool accepted = watched == txtDiscRate_ ? DiscountKey(text.at(0)) : ReinvestKey(text.at(0));
            if (!accepted) {
                context_.services.Beep();
                // Returning true swallows the key so the box never sees it.
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove && watched == entryView_->viewport()) {
        // The status-tip event climbs from the view to the window that shows it.
        QStatusTipEvent tip(entryTip_);
        QCoreApplication::sendEvent(entryView_, &tip);
    }
    // Every event, screened or not, still goes on to the base filter.
    return QWidget::eventFilter(watched, event);
}
