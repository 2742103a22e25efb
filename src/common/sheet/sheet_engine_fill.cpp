// Fills of the sheet engine: one formula filled down a column as one run of
// slots with one program, one text and one edge per reference.

#include "common/sheet/sheet_engine.h"

#include <algorithm>

// Runs a formula filled down one column as a single run of consecutive slots. FillFormula takes
// the run from AllocateRun and compiles the formula once into a Fill that every slot points at. A
// program without ranges gets one FillEdge per reference from AddFillEdges; a program with ranges
// gets ordinary per-slot edges. Each ReleaseFill call lowers the fill's live count, and at zero it
// drops the fill's edges and frees its index. NextGen hands out generations and skips 0 when it
// wraps, because 0 marks a free slot.
quint32 SheetEngine::NextGen()
{
    const quint32 gen = nextGen++;
    if (nextGen == 0)
        nextGen = 1;
    return gen;
}

// count consecutive free slots: the first free run long enough, else after
// the last live slot. The free tail is taken back first, so a sheet rebuilt
// over and over keeps its size.
quint32 SheetEngine::AllocateRun(quint32 count)
{
    // Trim the free tail first: slotGen {5,0,0} shrinks to size 1, and free-list entries 1 and 2
    // are dropped so they are never handed out past the shortened vectors.
    size_t size = formulas.size();
    while (size > 0 && slotGen[size - 1] == 0)
        --size;
    if (size < formulas.size()) {
        std::erase_if(freeSlots, [size](quint32 slot) { return slot >= size; });
        formulas.resize(size);
        slotGen.resize(size);
    }
    // run counts the free slots ending at slot and drops back to 0 at any live slot.
    quint32 run = 0;
    for (size_t slot = 0; slot < size; ++slot) {
        run = slotGen[slot] == 0 ? run + 1 : 0;
        if (run == count) {
            const auto first = quint32(slot + 1 - count);
            // Unsigned subtraction wraps lower slots to huge values, so only first..first+count-1
            // leave the free list.
            std::erase_if(freeSlots, [first, count](quint32 free) { return free - first < count; });
            return first;
        }
    }
    // No gap is long enough, so count new free slots are appended after the last live one: size 3
    // and count 4 give slots 3..6.
    formulas.resize(size + count);
    slotGen.resize(size + count, 0);
    return quint32(size);
}

void SheetEngine::FillFormula(int col, int firstRow, int lastRow, const QString& formula)
{
    // Rows are clamped to the sheet, and an off-sheet column or an empty row range does nothing.
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, kSheetMaxRows);
    if (col < 1 || col > kSheetMaxCols || firstRow > lastRow)
        return;
    // Touching the last cell first lets the loops below index rows firstRow..lastRow of this
    // column directly.
    MutableCell(lastRow, col);
    std::vector<SheetCell>& column = cells[size_t(col - 1)];
    // Every target row drops its old formula before the run is allocated.
    for (int row = firstRow; row <= lastRow; ++row)
        RemoveFormula(column[size_t(row - 1)]);

    const auto count = quint32(lastRow - firstRow + 1);
    const quint32 first = AllocateRun(count);
    quint32 index = 0;
    // A released index was reset by ReleaseFill and can be reused as is.
    if (!freeFills.empty()) {
        index = freeFills.back();
        freeFills.pop_back();
    } else {
        index = quint32(fills.size());
        fills.emplace_back();
    }
    Fill& fill = fills[index];
    // Compiled once for firstRow and col; every slot of the run shares this program.
    fill.program = compiler.Compile(formula, firstRow, col);
    fill.text = formula;
    fill.col = col;
    fill.firstRow = firstRow;
    fill.firstSlot = first;
    fill.count = count;
    fill.live = count;
    fill.gen = NextGen();
    // Fill edges cover only single-cell references, so a program with ranges falls back to
    // per-slot edges.
    fill.slotEdges = !fill.program->ranges.empty();

    for (quint32 k = 0; k < count; ++k) {
        const int row = firstRow + int(k);
        Slot& slot = formulas[first + k];
        slot.row = row;
        slot.col = col;
        slot.gen = fill.gen;
        // Stored as index + 1 so that 0 means the slot belongs to no fill.
        slot.fill = index + 1;
        slotGen[first + k] = fill.gen;
        // Nothing to mark: new formulas recalculate the whole sheet.
        column[size_t(row - 1)].formula = first + k + 1;
    }
    if (fill.slotEdges) {
        for (quint32 k = 0; k < count; ++k)
            AddEdges(first + k);
    } else {
        AddFillEdges(index);
    }
    // A new formula invalidates the topological order, so the next recalculation rebuilds it.
    orderValid = false;
}

void SheetEngine::AddFillEdges(quint32 index)
{
    Fill& fill = fills[index];
    for (const sheet_detail::RefOperand& ref : fill.program->refs) {
        // Relative columns resolve against the fill's column; a reference that lands off the sheet
        // gets no edge.
        const int col = ref.Col(fill.col);
        if (col < 1 || col > kSheetMaxCols)
            continue;
        FillEdge edge{0, 0, 0, index, fill.gen, ref.rowAbs};
        // An absolute row is one cell read by every slot of the run.
        if (ref.rowAbs) {
            if (ref.row < 1 || ref.row > kSheetMaxRows)
                continue;
            edge.firstRow = edge.lastRow = ref.row;
        } else {
            // Slot first + k reads row firstRow + k + ref.row.
            const int top = fill.firstRow + ref.row;
            // firstRow 5, count 3, ref.row -1: top is 4 and rows 4..6 are read, clipped to the
            // sheet; slotBase = firstSlot - 4 maps row 4 to firstSlot and row 6 to firstSlot + 2.
            edge.firstRow = std::max(top, 1);
            edge.lastRow = std::min(top + int(fill.count) - 1, kSheetMaxRows);
            if (edge.firstRow > edge.lastRow)
                continue;
            edge.slotBase = qint64(fill.firstSlot) - top;
        }
        ColumnAt(col).fillEdges.push_back(edge);
        // Each column is listed once, so ReleaseFill sweeps each column once.
        if (std::find(fill.edgeCols.begin(), fill.edgeCols.end(), col) == fill.edgeCols.end())
            fill.edgeCols.push_back(col);
    }
}

void SheetEngine::ReleaseFill(quint32 index)
{
    Fill& fill = fills[index];
    // The fill and its edges stay while any slot still holds it.
    if (--fill.live > 0)
        return;
    for (int col : fill.edgeCols)
        std::erase_if(columns[size_t(col - 1)].fillEdges, [index](const FillEdge& edge) { return edge.fill == index; });
    // The reset drops the program, the text and edgeCols before the index can be reused.
    fill = Fill();
    freeFills.push_back(index);
}
