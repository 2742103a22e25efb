/*
 * SheetEngine stores cells column by column in vectors that grow on demand, and keeps each formula
 * in a slot that refers to either its own source (compiled program plus text) or a shared fill.
 * Dependencies are edges from a referenced cell to the reading slot, of three kinds: per-cell
 * linked lists through depHeads, per-column range edges for large ranges, and fill edges. Edges
 * are never unlinked when a formula goes. Each carries its slot's generation and counts only while
 * slotGen still matches, and SweepEdges rebuilds them once retired ones dominate. Recalculate
 * either orders all formulas topologically and evaluates each one, or walks forward from the
 * changed cells through the ranked dependents; formulas left without a rank are circular.
 */
#include "common/sheet/sheet_engine.h"

#include <algorithm>
#include <cmath>

using sheet_detail::EvalValue;
using sheet_detail::Program;

namespace {

// Ranges up to this many cells get one edge per cell; larger ones one entry per column.
constexpr int kExpandRangeCells = 16;
// Rank given to a slot that received no place in the order, meaning it lies on or behind a cycle.
constexpr quint32 kNoRank = 0xffffffff;

bool Inside(int row, int col)
{
    return row >= 1 && row <= kSheetMaxRows && col >= 1 && col <= kSheetMaxCols;
}

} // namespace

SheetEngine::Column& SheetEngine::ColumnAt(int col)
{
    // Grows the column table to col entries; col must be 1 or more.
    if (columns.size() < size_t(col))
        columns.resize(size_t(col));
    return columns[size_t(col - 1)];
}

SheetCell& SheetEngine::MutableCell(int row, int col)
{
    // Grows the column list and then the column itself, so the cell exists afterwards; new cells
    // are default-constructed.
    if (cells.size() < size_t(col))
        cells.resize(size_t(col));
    std::vector<SheetCell>& column = cells[size_t(col - 1)];
    if (column.size() < size_t(row))
        column.resize(size_t(row));
    return column[size_t(row - 1)];
}

void SheetEngine::RemoveFormula(SheetCell& cell)
{
    if (cell.formula == 0)
        return;
    const quint32 index = cell.formula - 1;
    // A formula on or behind a cycle may free the others: place them anew.
    if (index < rank.size() && rank[index] == kNoRank)
        orderValid = false;
    Slot& slot = formulas[index];
    // The slot's edges are not unlinked, only counted as stale. Setting slotGen to 0 below makes
    // every lookup skip them.
    staleEdges += slot.edges;
    if (slot.fill) {
        ReleaseFill(slot.fill - 1);
    } else if (slot.source) {
        sources[slot.source - 1] = Source();
        freeSources.push_back(slot.source - 1);
    }
    slot = Slot();
    slotGen[index] = 0;
    // Otherwise the order stays valid: dropping a formula never breaks it,
    // and recalculation passes over free slots.
    // The list stays sorted (descending) while each freed slot is the lowest.
    if (freeSlotsSorted && !freeSlots.empty() && index > freeSlots.back())
        freeSlotsSorted = false;
    freeSlots.push_back(index);
    cell.formula = 0;
}

void SheetEngine::SetNumber(int row, int col, double value)
{
    if (!Inside(row, col))
        return;
    SheetCell& cell = MutableCell(row, col);
    RemoveFormula(cell);
    // A non-finite value such as NaN or infinity becomes the #NUM! error.
    if (std::isfinite(value)) {
        cell.kind = CellValue::Kind::Number;
        cell.number = value;
    } else {
        cell.kind = CellValue::Kind::Error;
        cell.error = CellError::Num;
    }
    if (!cell.text.isNull())
        cell.text = QString();
    Touch(row, col);
}

void SheetEngine::SetText(int row, int col, const QString& text)
{
    if (!Inside(row, col))
        return;
    SheetCell& cell = MutableCell(row, col);
    RemoveFormula(cell);
    cell.kind = CellValue::Kind::Text;
    cell.text = text;
    cell.number = 0.0;
    Touch(row, col);
}

void SheetEngine::SetFormula(int row, int col, const QString& formula)
{
    // Compiles even a broken formula; its error lives in the program and shows when the slot is
    // evaluated.
    if (Inside(row, col))
        SetProgram(row, col, formula, compiler.Compile(formula, row, col));
}

bool SheetEngine::SetFormulaWhereItReads(int row, int col, const QString& formula)
{
    if (!Inside(row, col))
        return false;
    std::shared_ptr<const sheet_detail::Program> program = compiler.Compile(formula, row, col);
    // On a syntax error the cell is left untouched and false is returned.
    if (program->error == CellError::Syntax)
        return false;
    SetProgram(row, col, formula, std::move(program));
    return true;
}

void SheetEngine::SetProgram(int row, int col, const QString& formula,
                             std::shared_ptr<const sheet_detail::Program> program)
{
    // The old formula goes first, so its slot and source may be the ones reused right below.
    RemoveFormula(MutableCell(row, col));
    quint32 index = 0;
    if (!freeSlots.empty()) {
        // Lowest slot first: a sheet rebuilt in the order it was first built
        // gets its old slots back, so evaluation keeps walking memory in order.
        if (!freeSlotsSorted) {
            std::sort(freeSlots.begin(), freeSlots.end(), std::greater<>());
            freeSlotsSorted = true;
        }
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = quint32(formulas.size());
        formulas.emplace_back();
        slotGen.push_back(0);
    }
    Slot& slot = formulas[index];
    quint32 source = 0;
    if (!freeSources.empty()) {
        source = freeSources.back();
        freeSources.pop_back();
    } else {
        source = quint32(sources.size());
        sources.emplace_back();
    }
    sources[source] = {std::move(program), formula};
    slot.source = source + 1;
    slot.row = row;
    slot.col = col;
    // A fresh generation keeps edges left by an earlier occupant of this slot from counting for
    // the new formula.
    slot.gen = NextGen();
    slotGen[index] = slot.gen;
    AddEdges(index);
    // A new formula needs a place in the order, so the next Recalculate rebuilds the order and
    // evaluates everything.
    orderValid = false;
    MutableCell(row, col).formula = index + 1;
    Touch(row, col);
}

void SheetEngine::Clear(const CellRange& range, bool contents, bool formats)
{
    // Only cells the engine has stored are visited.
    const int lastCol = std::min(range.last.col, int(cells.size()));
    for (int col = std::max(range.first.col, 1); col <= lastCol; ++col) {
        std::vector<SheetCell>& column = cells[size_t(col - 1)];
        const int lastRow = std::min(range.last.row, int(column.size()));
        for (int row = std::max(range.first.row, 1); row <= lastRow; ++row) {
            SheetCell& cell = column[size_t(row - 1)];
            // Formats are cleared whether or not the cell has contents.
            if (formats)
                cell.format = -1;
            // Only cells that had contents are marked changed, so clearing empty cells triggers no
            // recalculation.
            if (contents && cell.HasContents()) {
                RemoveFormula(cell);
                cell.kind = CellValue::Kind::Empty;
                cell.number = 0.0;
                cell.text = QString();
                Touch(row, col);
            }
        }
    }
}


QString SheetEngine::FormulaOf(const SheetCell& cell) const
{
    if (!cell.formula)
        return {};
    const Slot& slot = formulas[cell.formula - 1];
    if (!slot.fill)
        return sources[slot.source - 1].text;
    const Fill& fill = fills[slot.fill - 1];
    // A fill keeps one text for its first row, and each cell shows it moved to its own row.
    return sheet_detail::MovedFormulaText(fill.text, fill.firstRow, slot.row);
}

std::pair<QString, int> SheetEngine::FormulaSourceOf(const SheetCell& cell) const
{
    if (!cell.formula)
        return {};
    const Slot& slot = formulas[cell.formula - 1];
    // Returns the text together with the row it is written for: a plain formula's own row, or a
    // fill's first row.
    if (!slot.fill)
        return {sources[slot.source - 1].text, slot.row};
    const Fill& fill = fills[slot.fill - 1];
    return {fill.text, fill.firstRow};
}

void SheetEngine::AddEdge(int row, int col, quint32 slot)
{
    Column& column = ColumnAt(col);
    if (column.depHeads.size() < size_t(row))
        column.depHeads.resize(size_t(row), 0);
    // The new edge goes to the front of the cell's list. Heads and next links are 1-based edge
    // indexes, and 0 ends a list.
    quint32& head = column.depHeads[size_t(row - 1)];
    edges.push_back({slot, formulas[slot].gen, head});
    head = quint32(edges.size());
    ++formulas[slot].edges;
}

void SheetEngine::AddEdges(quint32 index)
{
    const Slot& slot = formulas[index];
    const Program& program = ProgramOf(slot);
    for (const sheet_detail::RefOperand& ref : program.refs) {
        // References are resolved against the formula's own cell. Any that fall outside the sheet
        // get no edge.
        const int row = ref.Row(slot.row), col = ref.Col(slot.col);
        if (Inside(row, col))
            AddEdge(row, col, index);
    }
    for (const sheet_detail::RangeOperand& range : program.ranges) {
        const int r1 = range.first.Row(slot.row), c1 = range.first.Col(slot.col);
        const int r2 = range.last.Row(slot.row), c2 = range.last.Col(slot.col);
        // A range gets edges only if both of its ends lie inside the sheet.
        if (!Inside(r1, c1) || !Inside(r2, c2))
            continue;
        const int top = std::min(r1, r2), bottom = std::max(r1, r2);
        const int left = std::min(c1, c2), right = std::max(c1, c2);
        // The product is taken in 64 bits so a sheet-wide range cannot overflow int. A1:D4 (16
        // cells) gets 16 cell edges, while A1:B100 gets two range edges, one per column.
        if (qint64(bottom - top + 1) * (right - left + 1) <= kExpandRangeCells) {
            for (int col = left; col <= right; ++col) {
                for (int row = top; row <= bottom; ++row)
                    AddEdge(row, col, index);
            }
            continue;
        }
        for (int col = left; col <= right; ++col) {
            ColumnAt(col).rangeEdges.push_back({top, bottom, index, formulas[index].gen});
            ++formulas[index].edges;
            ++rangeEdgeCount;
        }
    }
}

// Rebuilds the edges of the live formulas once retired edges outnumber them.
void SheetEngine::SweepEdges()
{
    const size_t total = edges.size() + rangeEdgeCount;
    // Sweeps only once at least 4096 edges are stale and they make up at least half of all edges.
    // 5000 stale of 9000 sweeps; 5000 of 12000 does not.
    if (staleEdges < 4096 || staleEdges * 2 < total)
        return;
    edges.clear();
    rangeEdgeCount = 0;
    staleEdges = 0;
    for (Column& column : columns) {
        // Cell lists and range edges are emptied, but fill edges are left in place.
        std::fill(column.depHeads.begin(), column.depHeads.end(), 0);
        column.rangeEdges.clear();
    }
    for (quint32 i = 0; i < formulas.size(); ++i) {
        // Fills keep their own edges.
        const Slot& slot = formulas[i];
        // Only live slots are rebuilt. A fill's slot is rebuilt only when its fill has slotEdges
        // set.
        if (slot.gen != 0 && (!slot.fill || fills[slot.fill - 1].slotEdges)) {
            formulas[i].edges = 0;
            AddEdges(i);
        }
    }
}

template <typename F>
void SheetEngine::ForEachDependent(int row, int col, F visit) const
{
    // A column never touched has no dependents.
    if (size_t(col) > columns.size())
        return;
    const Column& column = columns[size_t(col - 1)];
    // Retired edges may name slots past the end after a fill trimmed the free tail.
    const size_t slotCount = slotGen.size();
    if (size_t(row) <= column.depHeads.size()) {
        // A slot that names a cell more than once is visited once per edge. ComputeOrder counts
        // and uncounts those visits alike, so indegrees still balance.
        for (quint32 e = column.depHeads[size_t(row - 1)]; e != 0;) {
            const Edge& edge = edges[e - 1];
            if (edge.slot < slotCount && slotGen[edge.slot] == edge.gen)
                visit(edge.slot);
            e = edge.next;
        }
    }
    for (const RangeEdge& edge : column.rangeEdges) {
        if (row >= edge.firstRow && row <= edge.lastRow && edge.slot < slotCount && slotGen[edge.slot] == edge.gen)
            visit(edge.slot);
    }
    for (const FillEdge& edge : column.fillEdges) {
        if (row < edge.firstRow || row > edge.lastRow)
            continue;
        // An allRows edge reaches every live slot of the fill whose generation matches the edge.
        if (edge.allRows) {
            const Fill& fill = fills[edge.fill];
            const size_t end = std::min(size_t(fill.firstSlot) + fill.count, slotCount);
            for (size_t slot = fill.firstSlot; slot < end; ++slot) {
                if (slotGen[slot] == edge.gen)
                    visit(quint32(slot));
            }
            continue;
        }
        // Otherwise the reading slot is slotBase plus the row, so each row of the referenced
        // column maps to its own slot of the fill.
        const size_t slot = size_t(edge.slotBase + row);
        if (slot < slotCount && slotGen[slot] == edge.gen)
            visit(quint32(slot));
    }
}

void SheetEngine::Evaluate(quint32 index)
{
    const Slot& slot = formulas[index];
    const EvalValue v = sheet_detail::Evaluate(ProgramOf(slot), slot.row, slot.col, *this, stack);
    SheetCell& cell = cells[size_t(slot.col - 1)][size_t(slot.row - 1)];
    switch (v.kind) {
    // A text result keeps its text; the other results clear it below.
    case EvalValue::Kind::Text:
        cell.kind = CellValue::Kind::Text;
        cell.text = *v.text;
        return;
    case EvalValue::Kind::Error:
        cell.kind = CellValue::Kind::Error;
        cell.error = v.error;
        break;
    default:  // an empty cell read by a formula shows 0
        cell.kind = CellValue::Kind::Number;
        cell.number = v.kind == EvalValue::Kind::Number ? v.number : 0.0;
        break;
    }
    if (!cell.text.isNull())
        cell.text = QString();
}

void SheetEngine::ComputeOrder()
{
    // Kahn's ordering: indegree counts how many edge visits lead to each slot from other formulas'
    // cells. Slots starting at zero are ready, and popping from the back of pending still yields a
    // valid topological order.
    indegree.assign(formulas.size(), 0);
    rank.assign(formulas.size(), kNoRank);
    order.clear();
    pending.clear();
    dependentsStart.clear();
    dependents.clear();
    for (quint32 i = 0; i < formulas.size(); ++i) {
        if (slotGen[i] != 0)
            ForEachDependent(formulas[i].row, formulas[i].col, [&](quint32 next) { ++indegree[next]; });
    }
    for (quint32 i = 0; i < formulas.size(); ++i) {
        if (slotGen[i] != 0 && indegree[i] == 0)
            pending.push_back(i);
    }
    while (!pending.empty()) {
        const quint32 slot = pending.back();
        pending.pop_back();
        rank[slot] = quint32(order.size());
        order.push_back(slot);
        // Dependents are stored flat: those of order[pos] lie in dependents[dependentsStart[pos]
        // .. dependentsStart[pos+1]).
        dependentsStart.push_back(quint32(dependents.size()));
        ForEachDependent(formulas[slot].row, formulas[slot].col, [&](quint32 next) {
            dependents.push_back(next);
            if (--indegree[next] == 0)
                pending.push_back(next);
        });
    }
    // The closing sentinel lets the last position use pos + 1 as well.
    dependentsStart.push_back(quint32(dependents.size()));
    orderValid = true;
}

void SheetEngine::Recalculate()
{
    if (changed.empty() && orderValid)
        return;
    SweepEdges();
    if (!orderValid) {
        // New formulas: every formula is evaluated once in the new order,
        // which costs no more than finding the ones that changed.
        ComputeOrder();
        changed.clear();
        // Slots on or behind a cycle never reach indegree zero. They keep kNoRank, are never
        // evaluated here, and are set to #CIRC! by the loop below.
        for (const quint32 slot : order)
            Evaluate(slot);
        for (quint32 slot = 0; slot < formulas.size(); ++slot) {
            if (slotGen[slot] != 0 && rank[slot] == kNoRank) {
                SheetCell& cell = cells[size_t(formulas[slot].col - 1)][size_t(formulas[slot].row - 1)];
                cell.kind = CellValue::Kind::Error;
                cell.error = CellError::Circular;
                cell.text = QString();
            }
        }
        return;
    }
    if (mark.size() < formulas.size())
        mark.resize(formulas.size(), 0);
    // Marks compare against a pass number. When it wraps to 0, every mark is reset so old marks
    // cannot match.
    if (++epoch == 0) {
        std::fill(mark.begin(), mark.end(), 0);
        epoch = 1;
    }

    size_t outstanding = 0;  // marked formulas of the order not yet evaluated
    size_t start = order.size();
    circular.clear();
    // Each slot is marked once per pass. Unranked slots are collected as circular; ranked ones are
    // counted, and start moves down to the lowest rank marked.
    auto markSlot = [&](quint32 slot) {
        if (mark[slot] == epoch || slotGen[slot] == 0)
            return;
        mark[slot] = epoch;
        if (rank[slot] == kNoRank) {
            circular.push_back(slot);
        } else {
            ++outstanding;
            start = std::min(start, size_t(rank[slot]));
        }
    };
    for (quint32 key : changed) {
        // Keys hold the row in the low 16 bits and the column above them.
        const int row = int(key & 0xffff), col = int(key >> 16);
        const SheetCell* cell = Find(row, col);
        // The changed cell's own formula is marked too, so a freshly written formula gets
        // evaluated.
        if (cell && cell->formula)
            markSlot(cell->formula - 1);
        ForEachDependent(row, col, markSlot);
    }
    changed.clear();

    // Dependents always come later in the order, so one forward walk suffices.
    for (size_t pos = start; outstanding > 0 && pos < order.size(); ++pos) {
        // The walk stops once no marked formula is left. Newly marked dependents always have later
        // ranks, so the walk still reaches them.
        const quint32 slot = order[pos];
        if (mark[slot] != epoch)
            continue;
        --outstanding;
        Evaluate(slot);
        for (quint32 i = dependentsStart[pos]; i < dependentsStart[pos + 1]; ++i)
            markSlot(dependents[i]);
    }

    // Whatever depends on a formula without a place is without a place too.
    for (size_t i = 0; i < circular.size(); ++i) {
        // markSlot appends to circular during this loop, so it indexes rather than iterating;
        // every dependent of a circular formula is marked #CIRC! in turn.
        const quint32 slot = circular[i];
        SheetCell& cell = cells[size_t(formulas[slot].col - 1)][size_t(formulas[slot].row - 1)];
        cell.kind = CellValue::Kind::Error;
        cell.error = CellError::Circular;
        cell.text = QString();
        ForEachDependent(formulas[slot].row, formulas[slot].col, markSlot);
    }
}

int SheetEngine::FormatId(const QString& pattern)
{
    // The empty pattern is general and gets -1. Other patterns are interned, so equal patterns
    // share one id, and ids are never released.
    if (pattern.isEmpty())
        return -1;
    if (auto found = formatIds.constFind(pattern); found != formatIds.constEnd())
        return *found;
    formatPool.push_back(pattern);
    formatIds.insert(pattern, int(formatPool.size() - 1));
    return int(formatPool.size() - 1);
}

const QString& SheetEngine::FormatPattern(int id) const
{
    // Any id without a pattern, -1 included, yields the empty pattern.
    static const QString none;
    return id >= 0 && size_t(id) < formatPool.size() ? formatPool[size_t(id)] : none;
}

void SheetEngine::SetCellFormat(int row, int col, int format)
{
    if (!Inside(row, col))
        return;
    // Removing the format of a cell that was never stored does nothing, so no cell is created for
    // it.
    if (format < 0 && !Find(row, col))
        return;
    MutableCell(row, col).format = format;
}

void SheetEngine::SetColumnFormat(int col, int format)
{
    if (col < 1 || col > kSheetMaxCols)
        return;
    ColumnAt(col).format = format;
    // Setting a column format wipes the own formats of every stored cell in that column.
    if (size_t(col) <= cells.size()) {
        for (SheetCell& cell : cells[size_t(col - 1)])
            cell.format = -1;
    }
}

int SheetEngine::ColumnFormat(int col) const
{
    return col >= 1 && size_t(col) <= columns.size() ? columns[size_t(col - 1)].format : -1;
}

void SheetEngine::SetColumnCaption(int col, const QString& caption)
{
    if (col >= 1 && col <= kSheetMaxCols)
        ColumnAt(col).caption = caption;
}

QString SheetEngine::ColumnCaption(int col) const
{
    return col >= 1 && size_t(col) <= columns.size() ? columns[size_t(col - 1)].caption : QString();
}

void SheetEngine::SetColumnWidth(int col, int width)
{
    // Widths below -1 are raised to -1, the view's default.
    if (col >= 1 && col <= kSheetMaxCols)
        ColumnAt(col).width = std::max(width, -1);
}

int SheetEngine::ColumnWidth(int col) const
{
    return col >= 1 && size_t(col) <= columns.size() ? columns[size_t(col - 1)].width : -1;
}

int SheetEngine::LastUsedRow() const
{
    int last = 0;
    for (const std::vector<SheetCell>& column : cells) {
        // Each column is scanned from the bottom and only down to the best row found so far, so a
        // column shorter than that costs nothing.
        for (int row = int(column.size()); row > last; --row) {
            if (column[size_t(row - 1)].HasContents()) {
                last = row;
                break;
            }
        }
    }
    return last;
}

int SheetEngine::LastUsedCol() const
{
    // Columns are scanned from the right, and the first one holding any contents is the answer.
    for (int col = int(cells.size()); col >= 1; --col) {
        for (const SheetCell& cell : cells[size_t(col - 1)]) {
            if (cell.HasContents())
                return col;
        }
    }
    return 0;
}
