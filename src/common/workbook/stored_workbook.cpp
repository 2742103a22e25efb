/*
 * Keeps the cells that readers hand over in one hash per sheet, keyed by row and column packed
 * into 64 bits, and answers the WorkbookReader queries from it. ReadPace counts cells and paces
 * progress reports during a read. AddCells and StartSheet both lead to Report, which calls the
 * progress callback; a refusal from the callback becomes a cancellation that stays set. Two
 * helpers shared by the readers follow: matching spreadsheet error names, and turning ISO
 * date-time text into a day serial.
 */
#include "common/workbook/stored_workbook.h"

#include "common/workbook/workbook_format.h"

#include <QDateTime>

#include <algorithm>
#include <array>

namespace {

quint64 Key(int row, int col)
{
    // Row goes in the high 32 bits and column in the low, so row 2, col 3 gives
    // 0x0000000200000003; callers have already rejected rows and columns below 1.
    return quint64(quint32(row)) << 32 | quint32(col);
}

}  // namespace

int StoredWorkbook::AddSheet(const QString& name)
{
    sheets_.push_back(Sheet{name, {}});
    return int(sheets_.size()) - 1;
}

void StoredWorkbook::SetCell(int sheet, int row, int col, const WorkbookCell& cell)
{
    if (sheet < 0 || sheet >= SheetCount() || row < 1 || row > kWorkbookMaxRows || col < 1 || col > kStoredCols
        || cell.kind == WorkbookCell::Kind::Empty)
        return;
    sheets_[size_t(sheet)].cells.insert(Key(row, col), cell);
}

QString StoredWorkbook::SheetName(int sheet) const
{
    return sheet >= 0 && sheet < SheetCount() ? sheets_[size_t(sheet)].name : QString();
}

WorkbookCell StoredWorkbook::Cell(int sheet, int row, int col) const
{
    if (sheet < 0 || sheet >= SheetCount() || row < 1 || col < 1)
        return {};
    // A cell never stored comes back as a default WorkbookCell of kind Empty, and so do columns
    // past kStoredCols, which SetCell never kept.
    return sheets_[size_t(sheet)].cells.value(Key(row, col));
}

bool ReadPace::AddCells(qint64 count)
{
    // A negative count adds nothing, so the total never falls.
    cells_ += std::max<qint64>(count, 0);
    if (Stopped())
        return false;
    // Only every 1024th call may report, and Report then also waits for 40 ms since the last
    // report.
    if (++calls_ % 1024 == 0)
        return Report(false);
    return true;
}

bool ReadPace::StartSheet(int index, int count)
{
    sheet_ = index;
    // A count of zero or less becomes 1, so the callback never gets a total of 0.
    sheets_ = std::max(count, 1);
    return !Stopped() && Report(true);
}

bool ReadPace::Report(bool always)
{
    if (!progress_ || (!always && clock_.elapsed() < 40))
        return true;
    clock_.restart();
    // Once set, cancelled_ is never cleared, so every later call also returns false.
    if (!progress_(sheet_, sheets_))
        cancelled_ = true;
    return !cancelled_;
}

WorkbookOpenResult ReadPace::StoppedResult() const
{
    WorkbookOpenResult result;
    result.cancelled = Cancelled();
    // A stopped read that was not cancelled hit the cell limit, so the problem names that limit.
    if (!result.cancelled)
        result.problem = WorkbookProblem::TooManyCells();
    return result;
}

bool IsWorkbookErrorName(QStringView text)
{
    static constexpr std::array<const char16_t*, 7> kErrors{u"#DIV/0!", u"#N/A",  u"#NAME?", u"#NULL!",
                                                            u"#NUM!",   u"#REF!", u"#VALUE!"};
    return std::any_of(kErrors.begin(), kErrors.end(), [text](const char16_t* name) { return text == name; });
}

double SpreadsheetDaySerial(QStringView isoDateTime)
{
    static const QDate kDayZero(1899, 12, 30);
    const QString text = isoDateTime.trimmed().toString();
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    if (!at.isValid())
        return 0.0;
    // Whole days since kDayZero plus the time of day as a fraction of 86,400,000 ms, so 18:00 adds
    // 0.75; text that gives no valid date returns 0.0 above.
    return double(kDayZero.daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86'400'000.0;
}
