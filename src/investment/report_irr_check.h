#pragma once

#include "common/grid/grid_model.h"
#include "investment/cash_flow_engine.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

// The IRR check of every case of a summary report, as rows of a grid laid
// out column for column under the report. The checks are computed from what
// the report holds (its flows, dates, period and rates, as loading the case
// back would take them), never stored in the report.

// The set a report case column stands for, as "Load this Column" takes it:
// its first row-2-count flows (an empty cell is 0), its dates, period and
// rates. Nothing for column 0, a date column, an unknown period text or
// fewer than two flows.
std::optional<CashFlowSet> ReportCaseSet(const GridModel& report, int col);

// The check rows' texts of one case, in the report's number forms and the
// user's locale.
struct ReportIrrCheckTexts {
    QString signChanges;
    std::vector<QString> roots;  // ascending; none when no rate makes NPV zero
    QString shown;               // which root the IRR shown is: "root 2", "none of them" or "N/A"
    QString irrEffective;
    QString mirrEffective;
    QString simplePayback;
    QString xnpv;  // "Non-Periodic" only, else empty
    QString xirr;
};

// The checks of report cases, kept by what each case holds (its flows,
// dates, period and rates), so that a case is checked once however often it
// is shown, moved or shown in another window. Shared by the grids that show
// the rows.
class ReportIrrCheckCache {
public:
    // The check of the case at value column col; nothing where there is no
    // case to check (see ReportCaseSet).
    std::shared_ptr<const ReportIrrCheckTexts> Check(const GridModel& report, int col);
    // How many checks were run (each costs the engine and a root search).
    int ChecksRun() const { return checksRun_; }

private:
    QHash<QString, std::shared_ptr<const ReportIrrCheckTexts>> checks_;
    int checksRun_ = 0;
};

// The check rows of one report grid: column 0 the captions, every case's
// value column its figures (date columns empty), the report's column widths
// and shading. Keeps what each column showed by the report column's
// revisions: Update reads again only the columns that changed.
class ReportIrrCheckRows {
public:
    explicit ReportIrrCheckRows(std::shared_ptr<ReportIrrCheckCache> cache);

    // Brings rows to the checks of report's cases. Cases not checked yet
    // are checked until budget is spent (one at least); the columns of those
    // left show nothing. True when every column shows its case.
    bool Update(const GridModel& report, GridModel& rows,
                std::chrono::milliseconds budget = std::chrono::milliseconds::max());
    // The caption of each row of the last Update, top to bottom.
    const std::vector<QString>& Captions() const { return captions_; }

    // The rows grid of no cases: every caption, no root row past the first.
    static std::vector<QString> CaptionsFor(int rootRows);

private:
    struct Seen {
        quint64 revision = 0;      // of the value column
        quint64 nextRevision = 0;  // of the column to its right (its dates)
        std::shared_ptr<const ReportIrrCheckTexts> check;
    };
    std::shared_ptr<ReportIrrCheckCache> cache_;
    std::vector<Seen> seen_;
    std::vector<QString> captions_;
    QString decimalPoint_;  // the locale the texts were made in
};
