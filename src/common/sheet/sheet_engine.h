#pragma once

// Cell storage, dependency index and recalculation of a Sheet (internal to
// common/sheet).
//
// Cells are stored densely, one vector per column. Each formula sits in a
// slot holding its shared program; every reference it makes is an edge from
// the referenced cell to the slot (a linked list per cell, ranges of more
// than a few cells as one entry per column). Replacing a formula bumps its
// slot's generation, which retires its old edges; they are swept out when
// they outnumber the live ones.
//
// A fill (one formula filled down a column) takes a run of consecutive slots
// sharing one program, one text and one generation, and stands for its
// references with one edge per reference in the referenced column: row x of
// that column is read by the slot at a fixed offset from x (relative rows)
// or by every slot of the run (absolute rows). A slot of a fill that gets
// another content leaves the run like any formula; the fill's edges go when
// its last slot does.
//
// A topological order of all formulas (Kahn's algorithm, no recursion) is
// kept, with each formula's dependents stored next to its place, until a
// formula is added; removing one leaves a free slot that recalculation
// passes over, since dropping a formula never breaks the order.
// Recalculation marks the formulas that read a changed cell, then walks the
// order from the first marked one, evaluating marked formulas and marking
// their dependents, and stops when none is left pending. Formulas the order
// cannot place lie on or behind a cycle and get "#CIRC!".

#include "common/sheet/sheet_eval.h"
#include "common/sheet/sheet_formula.h"
#include "common/sheet/sheet_types.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class SheetEngine final : public sheet_detail::EvalContext {
public:
    void SetNumber(int row, int col, double value);
    void SetText(int row, int col, const QString& text);
    // formula without the leading "=".
    void SetFormula(int row, int col, const QString& formula);
    // formula (without "=") as written for firstRow, filled down to lastRow.
    void FillFormula(int col, int firstRow, int lastRow, const QString& formula);
    void Clear(const CellRange& range, bool contents, bool formats);
    // Sets formula (without "=") where it reads as one in the cell, reading
    // it once; false, and the cell untouched, where it does not.
    bool SetFormulaWhereItReads(int row, int col, const QString& formula);

    // The formula text of a formula cell (as given, without "=").
    QString FormulaOf(const SheetCell& cell) const;
    // The text a formula cell was given and the row it was written for: a
    // filled formula's one text for its whole run, as the run's first row
    // wrote it. Cheap where FormulaOf rewrites the references row by row.
    std::pair<QString, int> FormulaSourceOf(const SheetCell& cell) const;
    bool NeedsRecalculation() const { return !changed.empty() || !orderValid; }
    void Recalculate();

    // Formats: -1 for none.
    int FormatId(const QString& pattern);
    const QString& FormatPattern(int id) const;
    void SetCellFormat(int row, int col, int format);
    void SetColumnFormat(int col, int format);
    int ColumnFormat(int col) const;

    void SetColumnCaption(int col, const QString& caption);
    QString ColumnCaption(int col) const;
    void SetColumnWidth(int col, int width);
    int ColumnWidth(int col) const;
    std::map<int, QString> rowHeadings;

    int LastUsedRow() const;
    int LastUsedCol() const;
    // Columns that hold cells or column settings.
    int ColumnCount() const { return int(std::max(columns.size(), cells.size())); }

private:
    struct Edge {
        quint32 slot;
        quint32 gen;
        quint32 next;  // index + 1 of the next edge, 0 at the end
    };
    struct RangeEdge {
        int firstRow;
        int lastRow;
        quint32 slot;
        quint32 gen;
    };
    // Rows firstRow..lastRow of a column read by a fill: by slot slotBase + row,
    // or by every slot of the fill when allRows.
    struct FillEdge {
        int firstRow;
        int lastRow;
        qint64 slotBase;
        quint32 fill;
        quint32 gen;
        bool allRows;
    };
    struct Column {
        std::vector<quint32> depHeads;   // row - 1: first edge + 1
        std::vector<RangeEdge> rangeEdges;
        std::vector<FillEdge> fillEdges;
        QString caption;
        int width = -1;
        int format = -1;
    };
    // A formula of its own: the program and the text as given.
    struct Source {
        std::shared_ptr<const sheet_detail::Program> program;
        QString text;
    };
    struct Slot {
        int row = 0;
        int col = 0;
        quint32 gen = 0;     // 0 = free
        quint32 edges = 0;   // edges added for it
        quint32 fill = 0;    // fill index + 1, or
        quint32 source = 0;  // source index + 1
    };
    struct Fill {
        std::shared_ptr<const sheet_detail::Program> program;
        QString text;              // as written for firstRow
        std::vector<int> edgeCols;  // columns holding its fill edges
        int col = 0;
        int firstRow = 0;
        quint32 firstSlot = 0;
        quint32 count = 0;
        quint32 live = 0;          // slots still holding it
        quint32 gen = 0;
        bool slotEdges = false;    // ranges: per-slot edges instead of fill edges
    };

    Column& ColumnAt(int col);
    SheetCell& MutableCell(int row, int col);
    void RemoveFormula(SheetCell& cell);
    void SetProgram(int row, int col, const QString& formula,
                    std::shared_ptr<const sheet_detail::Program> program);
    const sheet_detail::Program& ProgramOf(const Slot& slot) const
    {
        return slot.fill ? *fills[slot.fill - 1].program : *sources[slot.source - 1].program;
    }
    quint32 NextGen();
    quint32 AllocateRun(quint32 count);
    void AddFillEdges(quint32 fill);
    void ReleaseFill(quint32 fill);
    void Touch(int row, int col) { changed.push_back(quint32(col) << 16 | quint32(row)); }
    void AddEdges(quint32 slot);
    void AddEdge(int row, int col, quint32 slot);
    void SweepEdges();
    template <typename F>
    void ForEachDependent(int row, int col, F visit) const;
    void Evaluate(quint32 slot);
    void ComputeOrder();

    std::vector<Column> columns;  // col - 1
    std::vector<Slot> formulas;
    std::vector<Fill> fills;
    std::vector<quint32> freeFills;
    std::vector<Source> sources;
    std::vector<quint32> freeSources;
    // Per slot, kept apart for the dependency walks: generation (0 = free).
    std::vector<quint32> slotGen;
    std::vector<quint32> freeSlots;  // popped from the back
    bool freeSlotsSorted = true;       // descending, so the back is the lowest
    std::vector<Edge> edges;
    size_t rangeEdgeCount = 0;
    size_t staleEdges = 0;
    quint32 nextGen = 1;
    std::vector<quint32> changed;  // keys col << 16 | row
    std::vector<quint32> order;    // live formulas in evaluation order
    std::vector<quint32> rank;     // position in order, kNoRank on or behind a cycle
    std::vector<quint32> dependentsStart;  // per position in order, into dependents
    std::vector<quint32> dependents;       // slots
    bool orderValid = false;

    // Scratch of Recalculate, kept to avoid reallocation.
    std::vector<quint32> mark;
    std::vector<quint32> indegree;
    std::vector<quint32> pending;
    std::vector<quint32> circular;
    std::vector<sheet_detail::EvalValue> stack;
    quint32 epoch = 0;

    sheet_detail::FormulaCompiler compiler;
    std::vector<QString> formatPool;
    QHash<QString, int> formatIds;
};
