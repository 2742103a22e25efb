/*
 * Reads xlsx, ods and csv bytes through liborcus into an orcus spreadsheet document and serves its
 * cells as a WorkbookReader. ReadOrcusWorkbook creates an OrcusWorkbook, which owns the document
 * and liborcus's own import factory, and wraps that factory in a GuardedFactory, so each sheet the
 * parser appends is a GuardedSheet and each formula result goes through ValueOnlyFormula. These
 * wrappers report every cell write to one shared ReadGuard before passing it on to the document,
 * and only inside kSheetRows by kSheetCols. The guard throws to stop the parser on cancellation or
 * past the cell limit. Afterwards the guard's state and any exception become a problem, a
 * cancellation or the finished reader.
 */
#include "common/workbook/orcus_workbook.h"

#include <QElapsedTimer>

#include <orcus/orcus_csv.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <ixion/address.hpp>
#include <ixion/model_context.hpp>

#include <array>
#include <map>
#include <stdexcept>
#include <string_view>
#include <variant>
#include <vector>

namespace iface = orcus::spreadsheet::iface;
namespace ss = orcus::spreadsheet;

namespace {

// The model keeps a column store for every column of every sheet, so its
// sheets are 256 columns wide (the old Excel limit; the import reads A-Z);
// cells beyond read as empty.
constexpr ss::row_t kSheetRows = kWorkbookMaxRows;
constexpr ss::col_t kSheetCols = 256;

// Positions are 0-based: column 255 is the last kept, column 256 is dropped.
bool Inside(ss::row_t row, ss::col_t col)
{
    return row >= 0 && row < kSheetRows && col >= 0 && col < kSheetCols;
}

// Both derive from std::exception: liborcus parses xml on a second thread
// and stops that thread only for those, and would otherwise wait for it forever.
struct TooManyCells : std::runtime_error {
    TooManyCells() : std::runtime_error("too many cells") {}
};
struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("cancelled") {}
};

// Counts what the parser writes, refuses a workbook past the cell limit
// (an ods file can repeat one cell a billion times in a few bytes), and
// reports progress often enough for a responsive progress dialog.
class ReadGuard {
public:
    explicit ReadGuard(const WorkbookProgress& progress) : progress_(progress) { clock_.start(); }

    // Cells are counted before the checks, so cells dropped outside the model count too and
    // HadTooManyCells stays true after the throw. Checking cancelled_ on every call throws again
    // when a reader swallowed an earlier Cancelled.
    void AddCells(qint64 cells)
    {
        cells_ += cells;
        if (cancelled_)
            throw Cancelled{};
        if (cells_ > kWorkbookMaxCells)
            throw TooManyCells{};
        // Only every 1024th call tries to report, keeping the clock out of the per-cell path.
        if (++calls_ % 1024 == 0)
            Report();
    }
    // Whether the read was stopped, also where a reader swallowed the throw.
    bool WasCancelled() const { return cancelled_; }
    bool HadTooManyCells() const { return cells_ > kWorkbookMaxCells; }

    // sheets_ only grows, so a smaller count passed later does not shrink the progress total.
    void StartSheet(int index, int count)
    {
        sheet_ = index;
        sheets_ = std::max(sheets_, count);
        Report();
    }

private:
    // After the first report, calls within 40 ms of the last report are skipped: with a report at
    // 0 ms and calls at 25 and 45 ms, only the one at 45 ms reports.
    void Report()
    {
        // The first sheet always reports, so a read can be stopped before it gets long.
        if (!progress_ || (reported_ && clock_.elapsed() < 40))
            return;
        reported_ = true;
        clock_.restart();
        // The total is at least 1, so the callback never sees a zero count.
        if (!progress_(sheet_, std::max(sheets_, 1))) {
            // The flag is set before the throw, so WasCancelled is true even when the exception is
            // swallowed on the way out.
            cancelled_ = true;
            throw Cancelled{};
        }
    }

    // Refers to the caller's callback, which must outlive the guard.
    const WorkbookProgress& progress_;
    QElapsedTimer clock_;
    qint64 cells_ = 0;
    qint64 calls_ = 0;
    int sheet_ = 0;
    int sheets_ = 0;
    bool reported_ = false;
    bool cancelled_ = false;
};

// A formula's saved result becomes a plain value: formulas from a file are
// neither parsed nor run.
class ValueOnlyFormula final : public iface::import_formula {
public:
    ValueOnlyFormula(iface::import_sheet& sheet, iface::import_shared_strings* strings, ReadGuard& guard)
        : sheet_(sheet), strings_(strings), guard_(guard)
    {
    }
    // A new position clears any earlier result, so a formula without a result writes nothing.
    void set_position(ss::row_t row, ss::col_t col) override
    {
        row_ = row;
        col_ = col;
        result_ = std::monostate{};
    }
    // Formula text and shared-formula indexes are ignored; only saved results are kept.
    void set_formula(ss::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override { result_ = std::string(value); }
    void set_result_value(double value) override { result_ = value; }
    void set_result_bool(bool value) override { result_ = value; }
    void set_result_empty() override { result_ = std::monostate{}; }
    // Writes the saved result directly to the unwrapped sheet, so each formula cell is counted
    // once, here. A result outside the model is dropped after being counted, and text is written
    // only when a shared-string store exists.
    void commit() override
    {
        guard_.AddCells(1);
        if (!Inside(row_, col_))
            result_ = std::monostate{};
        if (const double* value = std::get_if<double>(&result_))
            sheet_.set_value(row_, col_, *value);
        else if (const bool* flag = std::get_if<bool>(&result_))
            sheet_.set_bool(row_, col_, *flag);
        else if (const std::string* text = std::get_if<std::string>(&result_); text && strings_)
            sheet_.set_string(row_, col_, strings_->add(*text));
        // Cleared after each commit so a repeated commit without a new result writes nothing.
        result_ = std::monostate{};
    }

private:
    iface::import_sheet& sheet_;
    iface::import_shared_strings* strings_;
    ReadGuard& guard_;
    ss::row_t row_ = 0;
    ss::col_t col_ = 0;
    std::variant<std::monostate, double, bool, std::string> result_;
};

// Passes cell values to the model and nothing else (no formats, views,
// tables or filters), each one counted.
class GuardedSheet final : public iface::import_sheet {
public:
    // formula_ gets the inner sheet, not this wrapper, so formula results are not counted a second
    // time by these setters.
    GuardedSheet(iface::import_sheet& inner, iface::import_shared_strings* strings, ReadGuard& guard, int index)
        : inner_(inner), guard_(guard), formula_(inner, strings, guard), index_(index)
    {
    }
    int Index() const { return index_; }

    iface::import_formula* get_formula() override { return &formula_; }
    // Each setter counts first: AddCells may throw before anything is written.
    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        guard_.AddCells(1);
        if (Inside(row, col))
            inner_.set_auto(row, col, s);
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t id) override
    {
        guard_.AddCells(1);
        if (Inside(row, col))
            inner_.set_string(row, col, id);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        guard_.AddCells(1);
        if (Inside(row, col))
            inner_.set_value(row, col, value);
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        guard_.AddCells(1);
        if (Inside(row, col))
            inner_.set_bool(row, col, value);
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override
    {
        guard_.AddCells(1);
        if (Inside(row, col))
            inner_.set_date_time(row, col, year, month, day, hour, minute, second);
    }
    // Formats are ignored, since only cell values are read.
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    // The whole requested count is added to the guard, but the fill is cut to end at the model's
    // last row: with kSheetRows R, a fill of 10 from row R-3 becomes 2.
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t count) override
    {
        guard_.AddCells(std::max<qint64>(count, 0));
        if (Inside(row, col) && count > 0)
            inner_.fill_down_cells(row, col, std::min<ss::row_t>(count, kSheetRows - 1 - row));
    }
    // The parsers check addresses against the full size; cells past the model's columns are dropped above.
    ss::range_size_t get_sheet_size() const override { return ss::range_size_t{kSheetRows, 16'384}; }

private:
    iface::import_sheet& inner_;
    ReadGuard& guard_;
    ValueOnlyFormula formula_;
    int index_;
};

// Cell addresses ("B7", "$KN$2") in the full Excel grid: the model's own
// resolver rejects columns past its narrower sheets, which would refuse a
// workbook for a cell the import never reads.
class A1Resolver final : public iface::import_reference_resolver {
public:
    // Reads an optional $, up to three letters, an optional $ and up to seven digits,
    // case-insensitive; sheet index is always 0. "$KN$2" gives column 11*26+14 = 300 and row 2,
    // returned 0-based as row 1, column 299.
    ss::src_address_t resolve_address(std::string_view address) override
    {
        size_t i = 0;
        const auto skipDollar = [&] {
            if (i < address.size() && address[i] == '$')
                ++i;
        };
        skipDollar();
        long col = 0;
        const size_t letters = i;
        for (; i < address.size() && i - letters < 3; ++i) {
            // Clearing bit 0x20 turns ASCII lower-case letters into upper case, so "b7" reads as
            // "B7".
            const char c = char(address[i] & ~0x20);
            if (c < 'A' || c > 'Z')
                break;
            col = col * 26 + (c - 'A' + 1);
        }
        skipDollar();
        long row = 0;
        const size_t digits = i;
        for (; i < address.size() && i - digits < 7 && address[i] >= '0' && address[i] <= '9'; ++i)
            row = row * 10 + (address[i] - '0');
        // Refuses an address with no letters, no digits or trailing characters, a column past XFD
        // (16,384), or a row outside the sheet; the exception ends the import as damage.
        if (i == letters || digits == i || i != address.size() || col < 1 || col > 16'384 || row < 1
            || row > kSheetRows)
            throw std::invalid_argument("not a cell address");
        return ss::src_address_t{0, ss::row_t(row - 1), ss::col_t(col - 1)};
    }
    // Splits at the first colon, so "A1:B2" resolves both ends, and a single address gives a
    // one-cell range.
    ss::src_range_t resolve_range(std::string_view range) override
    {
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t cell = resolve_address(range);
            return ss::src_range_t{cell, cell};
        }
        return ss::src_range_t{resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// Wraps liborcus's import factory so that every sheet the parser reaches is a GuardedSheet and
// every address goes through the A1Resolver.
class GuardedFactory final : public iface::import_factory {
public:
    GuardedFactory(ss::import_factory& inner, ReadGuard& guard) : inner_(inner), guard_(guard) {}

    iface::import_global_settings* get_global_settings() override { return inner_.get_global_settings(); }
    iface::import_shared_strings* get_shared_strings() override { return inner_.get_shared_strings(); }
    // The same resolver serves every reference context.
    iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &resolver_;
    }
    iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override
    {
        // The sheet limit is enforced by throwing, which ReadOrcusWorkbook reports as too many
        // cells.
        if (sheets_.size() >= size_t(kWorkbookMaxSheets))
            throw TooManyCells{};
        iface::import_sheet* inner = inner_.append_sheet(index, name);
        if (!inner)
            return nullptr;
        sheets_.push_back(std::make_unique<GuardedSheet>(*inner, inner_.get_shared_strings(), guard_,
                                                         int(sheets_.size())));
        // byInner_ lets later get_sheet lookups return the wrapper, so a parser reaching a sheet
        // by name or index still goes through the guard.
        byInner_[inner] = sheets_.back().get();
        // The count passed is the number of sheets so far, so the progress total grows as sheets
        // appear.
        guard_.StartSheet(int(sheets_.size()) - 1, int(sheets_.size()));
        return sheets_.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override { return Wrapped(inner_.get_sheet(name)); }
    iface::import_sheet* get_sheet(ss::sheet_t index) override { return Wrapped(inner_.get_sheet(index)); }
    void finalize() override { inner_.finalize(); }

private:
    // A sheet that was never appended through this factory gives null; a found one is reported as
    // the current sheet.
    iface::import_sheet* Wrapped(iface::import_sheet* inner)
    {
        const auto found = byInner_.find(inner);
        if (found == byInner_.end())
            return nullptr;
        guard_.StartSheet(found->second->Index(), int(sheets_.size()));
        return found->second;
    }

    ss::import_factory& inner_;
    ReadGuard& guard_;
    A1Resolver resolver_;
    std::vector<std::unique_ptr<GuardedSheet>> sheets_;
    std::map<const iface::import_sheet*, GuardedSheet*> byInner_;
};

// True when every quoted csv field is closed. liborcus 0.17 reads past the
// end of its input on a quoted field that the file leaves open, so such a
// file is refused before it gets there. A quote opens a field only at the
// start of one; "" inside a quoted field is a quote.
bool CsvQuotesClosed(std::string_view text)
{
    // Traced: a,"b""c",d returns true, as "" is skipped inside the field and the next quote closes
    // it; a,"b returns false. A quote in the middle of a field, as in ab"c, does not open one.
    bool quoted = false;
    bool fieldStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    ++i;
                else
                    quoted = false;
            }
            continue;
        }
        if (c == '"' && fieldStart)
            quoted = true;
        // A new field starts only after a comma or a line end.
        fieldStart = c == ',' || c == '\n' || c == '\r';
    }
    return !quoted;
}

// Exact, case-sensitive match against the spreadsheet error names.
bool IsErrorName(std::string_view text)
{
    static constexpr std::array<std::string_view, 7> kErrors{"#DIV/0!", "#N/A", "#NAME?", "#NULL!",
                                                             "#NUM!",   "#REF!", "#VALUE!"};
    return std::find(kErrors.begin(), kErrors.end(), text) != kErrors.end();
}

class OrcusWorkbook final : public WorkbookReader {
public:
    // document_ is declared before factory_, so it is built first and exists when the factory is
    // given it.
    OrcusWorkbook() : document_(ss::range_size_t{kSheetRows, kSheetCols}), factory_(document_) {}

    ss::import_factory& Factory() { return factory_; }
    // Used for the csv sheet, whose name would otherwise come from the document.
    void SetSingleSheetName(const QString& name) { singleName_ = name; }

    int SheetCount() const override { return int(document_.get_sheet_count()); }
    QString SheetName(int sheet) const override
    {
        if (sheet < 0 || sheet >= SheetCount())
            return {};
        // An empty single name falls back to the document's own sheet name.
        if (!singleName_.isEmpty())
            return singleName_;
        const std::string_view name = document_.get_sheet_name(ss::sheet_t(sheet));
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    // Rows and columns are 1-based here and 0-based in the model; any cell type other than
    // numeric, string or boolean, and any position outside, returns the default cell.
    WorkbookCell Cell(int sheet, int row, int col) const override
    {
        WorkbookCell cell;
        if (sheet < 0 || sheet >= SheetCount() || row < 1 || row > kSheetRows || col < 1 || col > kSheetCols)
            return cell;
        const ixion::model_context& model = document_.get_model_context();
        const ixion::abs_address_t at(sheet, row - 1, col - 1);
        switch (model.get_celltype(at)) {
        case ixion::celltype_t::numeric:
            cell.kind = WorkbookCell::Kind::Number;
            cell.number = model.get_numeric_value(at);
            break;
        case ixion::celltype_t::string: {
            const std::string_view text = model.get_string_value(at);
            cell.kind = IsErrorName(text) ? WorkbookCell::Kind::Error : WorkbookCell::Kind::Text;
            cell.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
            break;
        }
        case ixion::celltype_t::boolean:
            cell.kind = WorkbookCell::Kind::Text;
            // The model keeps a boolean as a number; any non-zero value reads as TRUE.
            cell.text = model.get_numeric_value(at) != 0.0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        default:
            break;
        }
        return cell;
    }

private:
    ss::document document_;
    ss::import_factory factory_;
    QString singleName_;
};

}  // namespace

WorkbookOpenResult ReadOrcusWorkbook(const QByteArray& bytes, WorkbookFormat format, const QString& csvSheetName,
                                     const WorkbookProgress& progress)
{
    WorkbookOpenResult result;
    try {
        // The workbook and guard are created before the factory that holds references to both, and
        // outlive the parse.
        auto workbook = std::make_unique<OrcusWorkbook>();
        ReadGuard guard(progress);
        GuardedFactory factory(workbook->Factory(), guard);
        const std::string_view stream(bytes.constData(), size_t(bytes.size()));
        switch (format) {
        case WorkbookFormat::Xlsx: {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(stream);
            break;
        }
        case WorkbookFormat::Ods: {
            orcus::orcus_ods filter(&factory);
            filter.read_stream(stream);
            break;
        }
        case WorkbookFormat::Csv: {
            // Checked before liborcus sees the text; a quoted field left open is refused as
            // damaged.
            if (!CsvQuotesClosed(stream)) {
                result.problem = WorkbookProblem::Damaged();
                return result;
            }
            orcus::orcus_csv filter(&factory);
            filter.read_stream(stream);
            // Set after the parse, so the csv sheet shows csvSheetName.
            workbook->SetSingleSheetName(csvSheetName);
            break;
        }
        default:
            result.problem = WorkbookProblem::Damaged();
            return result;
        }
        // These flags catch a read whose throw was swallowed inside the parser and returned
        // normally.
        if (guard.WasCancelled()) {
            result.cancelled = true;
            return result;
        }
        if (guard.HadTooManyCells()) {
            result.problem = WorkbookProblem::TooManyCells();
            return result;
        }
        if (workbook->SheetCount() == 0) {
            result.problem = WorkbookProblem::NoSheets();
            return result;
        }
        // The reader is handed out only after every check has passed.
        result.reader = std::move(workbook);
    } catch (const TooManyCells&) {
        result.problem = WorkbookProblem::TooManyCells();
    } catch (const Cancelled&) {
        result.cancelled = true;
    } catch (const std::bad_alloc&) {
        // An allocation failure during the read is reported as too large.
        result.problem = WorkbookProblem::TooLarge();
    } catch (...) {
        // Any other exception, including A1Resolver's invalid_argument, counts as a damaged file.
        result.problem = WorkbookProblem::Damaged();
    }
    return result;
}
