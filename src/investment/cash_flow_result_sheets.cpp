/*
 * Builds and maintains three two-column result sheets, each shown by a SheetView with no headers
 * and no scroll bars, sized to six 20-pixel bands. The constructor makes the sheets and views,
 * writes the starting labels and fixed formats, then adds a Copy item to each pop-up menu. After
 * that, the entry page calls ShowPeriod and ShowDiscountRate to relabel, ApplyDisplayFormat to set
 * money formats, and the Write methods or ClearValues to fill or empty column 2. The sheets are
 * owned here, while the views are Qt children of the parent widget. An event filter on each
 * viewport turns the mouse's row band into a status tip.
 */
#include "investment/cash_flow_result_sheets.h"

#include "common/sheet/sheet.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_view.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>

#include <algorithm>

namespace {

// Row-1 labels of "General" and "Advanced" by period type.
struct PeriodLabels {
    const char* count;
    const char* payback;
};
// Indexed by the InvestmentPeriod value, so the order of these entries (years, quarters, months,
// weeks, days) must match the enum's order and count.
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

// Percent format for the IRR and modified IRR cells; kRatio serves the payback period and the two
// ratios on Advanced.
const QString kPercent = QStringLiteral("0.00%");
const QString kRatio = QStringLiteral("0.00");

}  // namespace

CashFlowResultSheets::CashFlowResultSheets(ShellContext& context, QWidget* parent) : context_(context)
{
    Build(parent);
    SetInitialLabels();
    AddCopyItems();
}

// Deletes the views before the sheets_ unique_ptrs are destroyed after this body runs, because a
// closing view still reads its Sheet; each pointer is reset so no entry dangles.
CashFlowResultSheets::~CashFlowResultSheets()
{
    // The views read their sheets while they close.
    for (SheetView*& view : views_) {
        delete view;
        view = nullptr;
    }
}

void CashFlowResultSheets::Build(QWidget* parent)
{
    // Rows 4 and 5 of "Reinvestment" ("Growth ROR ", "Sum ") are never
    // filled; they stay below the shown rows.
    sheets_[0] = std::make_unique<Sheet>(5, 2);
    sheets_[1] = std::make_unique<Sheet>(5, 2);
    sheets_[2] = std::make_unique<Sheet>(3, 2);
    const std::array<const char*, 3> names{"General", "Advanced", "Reinvestment"};
    for (int i = kGeneral; i <= kReinvest; ++i) {
        // Loop index i matches F1Book(i) and SheetMenu(i), while views_ is 0-based, hence i - 1.
        auto* view = new SheetView(SheetAt(i), context_.services, parent);
        views_[size_t(i - 1)] = view;
        view->setObjectName(QStringLiteral("F1Book(%1)").arg(i));
        view->viewport()->setMouseTracking(true);
        // Mouse tracking lets moves without a button held reach eventFilter, which picks the
        // status tip from the pointer's height.
        view->viewport()->installEventFilter(this);
        view->SetContextMenu(context_.menus.SheetMenu(i));
        view->setAccessibleName(QString::fromLatin1(names[size_t(i - 1)]));
    }

    // A label and a value per 300-twip row, no headings, so that the rows
    // and the status-tip bands coincide.
    const QFontMetrics metrics = views_[0]->fontMetrics();
    // Both column widths come from the widest expected label and value texts in the view's font,
    // plus 12 pixels of margin each.
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("Eqv NPV @ 100.000% ")) + 12;
    const int valueWidth = metrics.horizontalAdvance(QStringLiteral("-000,000,000.00")) + 12;
    for (int i = kGeneral; i <= kReinvest; ++i) {
        SheetView* view = View(i);
        Sheet& sheet = SheetAt(i);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        // Each value is announced with its label, not with "B" and a row number.
        view->Model().SetHeadingsInCells(false, true);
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

void CashFlowResultSheets::SetInitialLabels()
{
    Sheet& general = SheetAt(kGeneral);
    Sheet& advanced = SheetAt(kAdvanced);
    Sheet& reinvest = SheetAt(kReinvest);
    // The three batches stay open until the function returns, so every label and format write
    // below falls inside them.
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
}

void CashFlowResultSheets::AddCopyItems()
{
    // The pop-up menu of each sheet: "Copy" of its label and value block.
    for (int i = kGeneral; i <= kReinvest; ++i) {
        QMenu* menu = context_.menus.SheetMenu(i);
        // When the shell gives no menu for this sheet, a new one owned by the view is installed,
        // so Copy is still offered.
        if (!menu) {
            menu = new QMenu(View(i));
            View(i)->SetContextMenu(menu);
        }
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QStringLiteral("mnuResultCopy(%1)").arg(i));
        // Reinvestment has only three value rows, so its copied block ends at row 3; General and
        // Advanced copy A1:B5.
        const int lastRow = i == kReinvest ? 3 : 5;
        connect(copy, &QAction::triggered, this, [this, i, lastRow] {
            View(i)->SelectRange({{1, 1}, {lastRow, 2}});
            View(i)->Copy();
        });
    }
}

void CashFlowResultSheets::ShowPeriod(InvestmentPeriod period)
{
    // Only the row-1 labels change; values and formats stay. For quarters, General row 1 reads "#
    // of Quarters " and Advanced reads "Payback Quarter".
    const PeriodLabels& labels = kPeriodLabels[size_t(period)];
    SheetAt(kGeneral).SetText(1, 1, QString::fromLatin1(labels.count));
    SheetAt(kAdvanced).SetText(1, 1, QString::fromLatin1(labels.payback));
}

void CashFlowResultSheets::ShowDiscountRate(const QString& typed)
{
    // The rate as typed, without a "%" of its own: the captions add theirs.
    QString rate = typed.trimmed();
    if (rate.endsWith(u'%'))
        rate = rate.chopped(1).trimmed();
    Sheet& general = SheetAt(kGeneral);
    Sheet& reinvest = SheetAt(kReinvest);
    general.SetText(2, 1, QStringLiteral("NPV @ ") + rate + QStringLiteral("% "));
    general.SetText(3, 1, QStringLiteral("FV @ ") + rate + QStringLiteral("% "));
    reinvest.SetText(1, 1, QStringLiteral("Eqv NPV @ ") + rate + QStringLiteral("% "));
    reinvest.SetText(2, 1, QStringLiteral("Eqv FV @ ") + rate + QStringLiteral("% "));
}

void CashFlowResultSheets::ApplyDisplayFormat(const QString& sFormat)
{
    Sheet& general = SheetAt(kGeneral);
    {
        const Sheet::Batch batch(general);
        // The count and IRR cells are rewritten with their fixed formats alongside the money
        // cells, so General's whole value column is reset in one batch.
        general.SetCellFormat(1, 2, QStringLiteral("##,##0"));
        general.SetCellFormat(2, 2, sFormat);
        general.SetCellFormat(3, 2, sFormat);
        general.SetCellFormat(4, 2, kPercent);
        general.SetCellFormat(5, 2, sFormat);
    }
    // Only Advanced rows 2-3 (present worth cost and revenue) and Reinvestment rows 1-2 take the
    // money format; the ratio and percent cells keep their fixed formats.
    SheetAt(kAdvanced).SetRangeFormat({{2, 2}, {3, 2}}, sFormat);
    SheetAt(kReinvest).SetRangeFormat({{1, 2}, {2, 2}}, sFormat);
    View(kGeneral)->SelectRange({{1, 1}, {1, 1}});
}

void CashFlowResultSheets::WriteCount(qint64 count)
{
    SheetAt(kGeneral).SetNumber(1, 2, double(count));
}

void CashFlowResultSheets::WriteSum(const Measure& sum)
{
    WriteMeasure(kGeneral, 5, sum);
}

void CashFlowResultSheets::WriteMeasure(int sheet, int row, const Measure& value)
{
    // An empty Measure becomes the text "N/A" in column 2 instead of a number.
    if (value)
        SheetAt(sheet).SetNumber(row, 2, *value);
    else
        SheetAt(sheet).SetText(row, 2, QStringLiteral("N/A"));
}

void CashFlowResultSheets::WritePresentWorth(const CashFlowResults& results)
{
    WriteMeasure(kGeneral, 2, results.npv);
    Sheet& advanced = SheetAt(kAdvanced);
    // This batch covers only the five Advanced writes; General row 2 and Reinvestment row 1 are
    // written outside it.
    const Sheet::Batch batch(advanced);
    WriteMeasure(kAdvanced, 1, results.payback);
    WriteMeasure(kAdvanced, 2, results.pwc);
    WriteMeasure(kAdvanced, 3, results.pwr);
    WriteMeasure(kAdvanced, 4, results.bcRatio);
    WriteMeasure(kAdvanced, 5, results.pvRatio);
    WriteMeasure(kReinvest, 1, results.mnpv);
}

void CashFlowResultSheets::WriteFutureWorth(const CashFlowResults& results)
{
    // Future value goes to General row 3 and the modified future value to Reinvestment row 2.
    WriteMeasure(kGeneral, 3, results.fv);
    WriteMeasure(kReinvest, 2, results.mfv);
}

void CashFlowResultSheets::WriteIrr(const CashFlowResults& results)
{
    WriteMeasure(kGeneral, 4, results.irr);
}

void CashFlowResultSheets::WriteMirr(const CashFlowResults& results)
{
    WriteMeasure(kReinvest, 3, results.mirr);
}

void CashFlowResultSheets::ClearValues()
{
    // Only the contents of column 2 are cleared, so labels and formats remain; Reinvestment stops
    // at row 3, its last value row.
    SheetAt(kGeneral).Clear({{1, 2}, {5, 2}}, Sheet::ClearWhat::Contents);
    SheetAt(kAdvanced).Clear({{1, 2}, {5, 2}}, Sheet::ClearWhat::Contents);
    SheetAt(kReinvest).Clear({{1, 2}, {3, 2}}, Sheet::ClearWhat::Contents);
}

bool CashFlowResultSheets::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        for (int i = kGeneral; i <= kReinvest; ++i) {
            // Only a move over one of the three viewports yields a tip; the loop stops at the
            // first match.
            if (watched != View(i)->viewport())
                continue;
            // The band is the pointer's y divided by kBand and clamped to 0-5: y = 47 gives band 2
            // (the third tip), and anything at 100 pixels or lower gives band 5.
            const int band = std::clamp(static_cast<QMouseEvent*>(event)->position().toPoint().y() / kBand, 0, 5);
            QStatusTipEvent tip(QString::fromLatin1(kResultTips[size_t(i - 1)][size_t(band)]));
            QCoreApplication::sendEvent(View(i), &tip);
            break;
        }
    }
    // The base result is returned, so the move event still reaches the view.
    return QObject::eventFilter(watched, event);
}
