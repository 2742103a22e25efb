// The entry page's calculation: taking rows of flows, and recalculating them when a rate or the period changes.
#include "investment/cash_flow_entry_page.h"

#include "common/dates/typed_date.h"
#include "common/numbers/typed_field.h"
#include "common/sheet/sheet.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "investment/cash_flow_result_sheets.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>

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
        set.flows.push_back(entry_->Number(row, 1));
    if (!IsPeriodic(set.period)) {
        set.dates.assign(taken_.dates.begin(),
                         taken_.dates.begin() + std::min<ptrdiff_t>(ptrdiff_t(taken_.dates.size()), taken_.count));
        set.dates.resize(size_t(taken_.count));
    }
    return set;
}

void CashFlowEntryPage::TakeSelection()
{
    const CellRange range = entryView_->SelectedRange();
    if (range.Rows() == 0)
        return;
    TakeRows(range.first.row, range.last.row);
}

void CashFlowEntryPage::TakeRows(int firstRow, int lastRow)
{
    // A range past row 361, or a single cell, leaves the taken set and the results as they are.
    if (firstRow < 1 || lastRow > kMaxFlowRow || lastRow - firstRow + 1 < 2)
        return;
    // Taking other rows replaces the results: a step of the history, as typing is.
    if (taken_.count > 0 && taken_.firstRow == firstRow && taken_.lastRow == lastRow) {
        Calculate(firstRow, lastRow);
        return;
    }
    entryView_->Undo().Record(
        QStringLiteral("Take Rows %1-%2").arg(firstRow).arg(lastRow), [&] { Calculate(firstRow, lastRow); },
        [this] { return PageState(); }, true);
}

void CashFlowEntryPage::Calculate(int firstRow, int lastRow)
{
    taken_.firstRow = firstRow;
    taken_.lastRow = lastRow;
    taken_.count = lastRow - firstRow + 1;

    if (!IsPeriodic(Period()))
        ReadDates();

    const CashFlowSet set = CurrentSet();
    lastResults_ = CashFlowResults{};
    lastResults_.sum = FlowSum(set);
    WriteCount();
    results_->WriteSum(lastResults_.sum);
    RunAllSteps(set);

    context_.menus.mnuCut->setEnabled(true);
    context_.menus.mnuPaste->setEnabled(true);
    entryView_->SelectRange({{firstRow, 1}, {lastRow, 1}});
    emit ResultsChanged();
}

void CashFlowEntryPage::ReadDates()
{
    // Every slot is read afresh: a cell without a readable date is a missing
    // date, never one that an earlier range left behind.
    taken_.dates.assign(size_t(taken_.count), QDate());
    for (int row = taken_.firstRow; row <= taken_.lastRow; ++row) {
        if (const std::optional<QDate> date = TypedDate(entry_->ShownText(row, 2)))
            taken_.dates[size_t(row - taken_.firstRow)] = *date;
    }
    const bool complete = std::all_of(taken_.dates.begin(), taken_.dates.end(), [](QDate d) { return d.isValid(); });
    taken_.spanDays = complete && !taken_.dates.empty() ? taken_.dates.front().daysTo(taken_.dates.back()) : 0;
}

void CashFlowEntryPage::RecalcPresentWorth()
{
    if (taken_.count < 2)
        return;
    CalcPresentWorth(CurrentSet(), lastResults_);
    results_->WritePresentWorth(lastResults_);
    emit ResultsChanged();
}

void CashFlowEntryPage::RunAllSteps(const CashFlowSet& set)
{
    CalcPresentWorth(set, lastResults_);
    results_->WritePresentWorth(lastResults_);
    CalcFutureWorth(set, lastResults_);
    results_->WriteFutureWorth(lastResults_);
    CalcIRR(set, lastResults_);
    results_->WriteIrr(lastResults_);
    CalcMIRR(set, lastResults_);
    results_->WriteMirr(lastResults_);
}

void CashFlowEntryPage::ChoosePeriod()
{
    ShowEntryColumns();
    results_->ShowPeriod(Period());
    if (taken_.count < 2)
        return;

    if (!IsPeriodic(Period()))
        ReadDates();
    WriteCount();
    const CashFlowSet set = CurrentSet();
    RunAllSteps(set);
    emit ResultsChanged();
}

void CashFlowEntryPage::DiscountRateChanged()
{
    // A rate that cannot be read gives "N/A" results; the box says why.
    MarkUnreadable(txtDiscRate_, TypedNumber(txtDiscRate_->text(), NumberKind::Rate).problem);
    results_->ShowDiscountRate(txtDiscRate_->text());
    if (taken_.count < 2)
        return;

    const CashFlowSet set = CurrentSet();
    CalcPresentWorth(set, lastResults_);
    results_->WritePresentWorth(lastResults_);
    CalcFutureWorth(set, lastResults_);
    results_->WriteFutureWorth(lastResults_);
    // Neither search uses the discount rate; a case loaded back needs them once.
    if (loadingCase_) {
        CalcIRR(set, lastResults_);
        results_->WriteIrr(lastResults_);
        CalcMIRR(set, lastResults_);
        results_->WriteMirr(lastResults_);
    }
    emit ResultsChanged();
}

void CashFlowEntryPage::ReinvestRateChanged()
{
    MarkUnreadable(txtReinvRate_, TypedNumber(txtReinvRate_->text(), NumberKind::Rate).problem);
    if (taken_.count < 2)
        return;
    const CashFlowSet set = CurrentSet();
    CalcMIRR(set, lastResults_);
    results_->WriteMirr(lastResults_);
    CalcPresentWorth(set, lastResults_);
    results_->WritePresentWorth(lastResults_);
    CalcFutureWorth(set, lastResults_);
    results_->WriteFutureWorth(lastResults_);
    emit ResultsChanged();
}

void CashFlowEntryPage::WriteCount()
{
    const qint64 count = IsPeriodic(Period()) ? taken_.count : taken_.spanDays;
    lastResults_.count = count;
    results_->WriteCount(count);
}
