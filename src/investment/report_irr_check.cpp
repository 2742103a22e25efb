/*
 * Turns each case column of a summary report into the texts of its IRR check, and lays those texts
 * out as grid rows under the report. ReportCaseSet reads a column back into a cash-flow set.
 * ReportIrrCheckCache::Check runs the engine and the root search once for each key that CaseKey
 * makes, and hands out shared texts. ReportIrrCheckRows::Update walks the report's columns and
 * asks the cache only about those whose revisions moved. It then writes captions and figures
 * column by column. A check that a Seen entry still holds keeps a use count above one, so the
 * cache's sweep leaves it in place.
 */
#include "investment/report_irr_check.h"

#include "common/dates/typed_date.h"
#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "investment/irr_check.h"
#include "investment/summary_report.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <span>

namespace {

// The report's own forms: rates as its IRR row, money as its NPV row. Roots
// get two more digits, as beside the entry sheet: two roots may agree to
// the hundredth of a percent.
const QString kPercent = QStringLiteral("0.00%");
const QString kRootPercent = QStringLiteral("0.0000%");
const QString kMoney = QStringLiteral("#,###.00");

// Rows of the check grid after the root rows.
enum TailRow { ShownRow, IrrEffectiveRow, MirrEffectiveRow, PaybackRow, XnpvRow, XirrRow };

// Reads the leading number of the count row and keeps it between 0 and the report's row count, cut
// to a whole number. A negative count gives 0 flows, and a count read as 3.7 gives 3.
int FlowCount(const GridModel& report, int col)
{
    const double count = LeadingNumber(report.Text(ReportRow::Count, col));
    return int(std::clamp(count, 0.0, double(report.Rows())));
}

// What the check of the case at col depends on, as one text: its count,
// period, rates, flows and dates, and the locale's decimal point (the
// figures are made in it).
QString CaseKey(const GridModel& report, int col)
{
    // A non-periodic case keeps its dates in the column to its right, so the key takes dates only
    // when that column is a date column.
    const bool dated = IsReportDateColumn(report, col + 1);
    // Stops at the report's last row, so an oversized count reads nothing past the grid. With
    // FirstFlow at row f and a count of 3, the flows are rows f to f+2.
    const int last = std::min(report.Rows(), ReportRow::FirstFlow + FlowCount(report, col));
    // The texts are formatted with this decimal point, so the same flows under another locale give
    // another key and are checked again.
    QString key = QLocale().decimalPoint();
    for (int row : {ReportRow::Count, ReportRow::Period, ReportRow::DiscountRate, ReportRow::ReinvestRate})
        key += QChar(0x1f) + report.Text(row, col);
    for (int row = ReportRow::FirstFlow; row < last; ++row) {
        key += QChar(0x1f) + report.Text(row, col);
        if (dated)
            key += QChar(0x1e) + report.Text(row, col + 1);
    }
    return key;
}

QString ShownRootText(const IrrCheck& check, bool irrShown)
{
    // shownRoot counts from 0 and the caption counts from 1: index 1 reads "root 2".
    if (check.shownRoot)
        return QStringLiteral("root %1").arg(*check.shownRoot + 1);
    // With no shown root: "none of them" when the engine gave an IRR, "N/A" when it gave none.
    return irrShown ? QStringLiteral("none of them") : QStringLiteral("N/A");
}

ReportIrrCheckTexts TextsOf(const CashFlowSet& set)
{
    // CheckIrr takes the recalculated results beside the set, for example to tell which root the
    // shown IRR is.
    const CashFlowResults results = RecalcCashFlows(set);
    const IrrCheck check = CheckIrr(set, results);
    ReportIrrCheckTexts texts;
    texts.signChanges = QString::number(check.signChanges);
    for (const double root : check.roots)
        texts.roots.push_back(FormatNumber(root, kRootPercent));
    texts.shown = ShownRootText(check, results.irr.has_value());
    texts.irrEffective = MeasureText(check.irrEffective, kPercent);
    texts.mirrEffective = MeasureText(check.mirrEffective, kPercent);
    texts.simplePayback = MeasureText(check.simplePayback, kMoney).trimmed();
    // For a periodic set XNPV and XIRR stay empty, so their rows show blank.
    if (!IsPeriodic(set.period)) {
        texts.xnpv = MeasureText(check.xnpv, kMoney).trimmed();
        texts.xirr = MeasureText(check.xirr, kPercent);
    }
    return texts;
}

}  // namespace

std::optional<CashFlowSet> ReportCaseSet(const GridModel& report, int col)
{
    // A date column holds the dates of the case to its left, not a case of its own.
    if (IsReportDateColumn(report, col))
        return std::nullopt;
    const std::optional<ReportCaseColumn> loaded = ReadReportCase(report, col);
    if (!loaded)
        return std::nullopt;
    const std::optional<InvestmentPeriod> period = InvestmentPeriodFromText(loaded->periodText);
    // A count beyond the flows read is cut to them: a count of 5 with 3 flows gives 3. A negative
    // count gives 0, and so no set.
    const int n = std::clamp(loaded->count, 0, int(loaded->flows.size()));
    if (!period || n < 2)
        return std::nullopt;
    CashFlowSet set;
    set.period = *period;
    set.discountRate = loaded->discountRate;
    set.reinvestRate = loaded->reinvestRate;
    for (int k = 0; k < n; ++k)
        set.flows.push_back(loaded->flows[size_t(k)].value_or(0.0));
    if (!IsPeriodic(set.period)) {
        // A date that cannot be read is a missing date, as on the entry page.
        for (int k = 0; k < n; ++k) {
            // A date list shorter than the flows counts as unreadable dates, each kept as a null
            // QDate.
            const QString text = size_t(k) < loaded->dateTexts.size() ? loaded->dateTexts[size_t(k)] : QString();
            set.dates.push_back(TypedDate(text).value_or(QDate()));
        }
    }
    return set;
}

std::shared_ptr<const ReportIrrCheckTexts> ReportIrrCheckCache::Check(const GridModel& report, int col)
{
    // Column 0 (the captions), columns outside the report and date columns are turned away before
    // any key is built.
    if (col <= 0 || col >= report.Cols() || IsReportDateColumn(report, col))
        return nullptr;
    const QString key = CaseKey(report, col);
    // A hit returns the shared texts without counting a run.
    if (const auto found = checks_.constFind(key); found != checks_.constEnd())
        return found.value();
    const std::optional<CashFlowSet> set = ReportCaseSet(report, col);
    // A column with no set is not remembered, so each call reads it again.
    if (!set)
        return nullptr;
    // Only real runs are counted; Update compares this count to tell whether it has checked
    // anything yet.
    ++checksRun_;
    auto texts = std::make_shared<const ReportIrrCheckTexts>(TextsOf(*set));
    // Checks no grid shows any more go once they outnumber the largest report
    // twice over; until then an undone delete finds its case still checked.
    if (checks_.size() > 2 * (kReportLastColumnLimit + 1)) {
        // A use count of 1 means only this hash holds the texts: no Seen entry of any
        // ReportIrrCheckRows sharing the cache, and no caller, keeps them. The new texts go in
        // after the sweep, so they are never swept in the same call.
        for (auto it = checks_.begin(); it != checks_.end();)
            it = it.value().use_count() == 1 ? checks_.erase(it) : std::next(it);
    }
    checks_.insert(key, texts);
    return texts;
}

ReportIrrCheckRows::ReportIrrCheckRows(std::shared_ptr<ReportIrrCheckCache> cache) : cache_(std::move(cache)) {}

std::vector<QString> ReportIrrCheckRows::CaptionsFor(int rootRows)
{
    std::vector<QString> captions{QStringLiteral("Sign Changes")};
    // At least one root row, so a grid of no cases still shows "NPV = 0 at". With 3 roots the
    // captions number 1 + 3 + 6 = 10.
    for (int k = 1; k <= std::max(rootRows, 1); ++k)
        captions.push_back(k == 1 ? QStringLiteral("NPV = 0 at") : QStringLiteral("NPV = 0 at (%1)").arg(k));
    captions.push_back(QStringLiteral("IRR Shown Is"));
    captions.push_back(QStringLiteral("Effective Annual IRR"));
    captions.push_back(QStringLiteral("Effective Annual MIRR"));
    captions.push_back(QStringLiteral("Simple Payback"));
    captions.push_back(QStringLiteral("XNPV (Actual/365)"));
    captions.push_back(QStringLiteral("XIRR (Actual/365)"));
    return captions;
}

// Two passes: the first settles each column's check and the most roots of any case, and the second
// writes the cells, because where the tail rows sit depends on that count.
bool ReportIrrCheckRows::Update(const GridModel& report, GridModel& rows, std::chrono::milliseconds budget)
{
    QElapsedTimer clock;
    clock.start();
    // The budget may cut the loop only after this call has run a check of its own, so every call
    // with work left checks at least one case.
    const int runBefore = cache_->ChecksRun();
    bool complete = true;
    if (decimalPoint_ != QLocale().decimalPoint()) {
        // Texts made under another decimal point are stale, so every column's remembered revisions
        // and check are dropped.
        decimalPoint_ = QLocale().decimalPoint();
        seen_.clear();
    }
    const int cols = report.Cols();
    // One entry for each report column. Entry 0 is never filled, since column 0 holds captions,
    // and columns removed at the end lose their entries.
    seen_.resize(size_t(std::max(cols, 0)));
    std::vector<char> changed(seen_.size(), 0);
    std::size_t rootRows = 1;
    for (int col = 1; col < cols; ++col) {
        Seen& seen = seen_[size_t(col)];
        const quint64 revision = report.ColumnRevision(col);
        // The right neighbour's revision is kept too, because that column holds a non-periodic
        // case's dates, and whether it is a date column decides whether dates count.
        const quint64 next = report.ColumnRevision(col + 1);
        if (seen.revision != revision || seen.nextRevision != next) {
            // Past the budget, the cases left wait for the next Update,
            // their columns emptied once meanwhile.
            if (cache_->ChecksRun() != runBefore && std::chrono::milliseconds(clock.elapsed()) >= budget
                && !IsReportDateColumn(report, col)) {
                complete = false;
                // Only a column that showed something needs emptying. The reset Seen makes the
                // column compare as changed on the next Update.
                changed[size_t(col)] = seen.revision != 0;
                seen = Seen{};
                continue;
            }
            // Its shading may have changed with it, if not its check.
            seen = Seen{revision, next, cache_->Check(report, col)};
            changed[size_t(col)] = 1;
        }
        // Unchanged columns count too, so the root rows fit every case shown, not only the ones
        // read now.
        if (seen.check)
            rootRows = std::max(rootRows, seen.check->roots.size());
    }

    std::vector<QString> captions = CaptionsFor(int(rootRows));
    const int height = int(captions.size());
    // Other rows rewrite every column; other columns only those that changed
    // (a column added or removed at the end leaves the others' revisions).
    const bool whole = captions != captions_ || rows.Rows() != height;
    if (whole)
        captions_ = std::move(captions);
    rows.Resize(height, cols);
    rows.SetFixedRows(0);
    // Column 0 stays fixed like the report's caption column; a grid of no columns fixes none.
    rows.SetFixedCols(std::min(cols, 1));
    // Widths are copied on every call, so the rows stay lined up after the user resizes a report
    // column.
    for (int col = 0; col < cols; ++col)
        rows.SetColumnWidth(col, report.ColumnWidth(col));

    std::vector<GridCell> cells(static_cast<std::size_t>(height));
    const int firstTail = 1 + int(rootRows);
    for (int col = 0; col < cols; ++col) {
        // Column 0's captions change only with the whole layout.
        if (!whole && (col == 0 || !changed[size_t(col)]))
            continue;
        GridCell style;
        style.align = col == 0 ? CellAlign::Left : CellAlign::Right;
        // The shading comes from the report's count-row cell, so a shaded case is shaded in its
        // check rows too.
        if (col > 0)
            style.background = report.Cell(ReportRow::Count, col).background;
        // Every cell starts blank in the column's style, so a column with no check, or rows past
        // its own roots, shows shaded but empty.
        std::fill(cells.begin(), cells.end(), style);
        if (col == 0) {
            for (int row = 0; row < height; ++row)
                cells[size_t(row)].text = captions_[size_t(row)];
        } else if (const ReportIrrCheckTexts* check = seen_[size_t(col)].check.get()) {
            cells[0].text = check->signChanges;
            for (std::size_t k = 0; k < check->roots.size(); ++k)
                cells[1 + k].text = check->roots[k];
            // There is always a first root row (rootRows is at least 1), so "none" has a place.
            if (check->roots.empty())
                cells[1].text = QStringLiteral("none");
            // With rootRows 2, firstTail is 3: "IRR Shown Is" is row 3 and XIRR is row 8.
            cells[size_t(firstTail + ShownRow)].text = check->shown;
            cells[size_t(firstTail + IrrEffectiveRow)].text = check->irrEffective;
            cells[size_t(firstTail + MirrEffectiveRow)].text = check->mirrEffective;
            cells[size_t(firstTail + PaybackRow)].text = check->simplePayback;
            cells[size_t(firstTail + XnpvRow)].text = check->xnpv;
            cells[size_t(firstTail + XirrRow)].text = check->xirr;
        }
        rows.SetColumnCells(col, std::span<const GridCell>(cells));
    }
    return complete;
}
