#include "common/workbook/xls_dimensions.h"

#include "common/workbook/byte_reading.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEu;

// Past the end reads as the end of a sector chain.
std::uint32_t Le32(const QByteArray& bytes, qsizetype at)
{
    return ReadLe32(bytes, at, kEndOfChain);
}

// The compound file's sectors and their allocation table.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : file_(file) {}

    bool Load()
    {
        const int shift = ReadLe16(file_, 0x1E);
        if (shift != 9 && shift != 12)
            return false;
        sectorSize_ = qsizetype(1) << shift;
        const qsizetype sectors = file_.size() / sectorSize_;
        // The sectors of the allocation table: 109 in the header, the rest in a chain.
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(Le32(file_, 0x4C + 4 * i));
        std::uint32_t difat = Le32(file_, 0x44);
        for (qsizetype guard = 0; difat < kEndOfChain - 2 && guard < sectors; ++guard) {
            const qsizetype at = Offset(difat);
            if (at < 0)
                return false;
            for (qsizetype i = 0; i < sectorSize_ / 4 - 1; ++i)
                fatSectors.push_back(Le32(file_, at + 4 * i));
            difat = Le32(file_, at + sectorSize_ - 4);
        }
        for (const std::uint32_t sector : fatSectors) {
            if (sector >= kEndOfChain - 2)
                continue;
            const qsizetype at = Offset(sector);
            if (at < 0)
                return false;
            for (qsizetype i = 0; i < sectorSize_ / 4 && qsizetype(fat_.size()) <= sectors; ++i)
                fat_.push_back(Le32(file_, at + 4 * i));
        }
        return !fat_.empty();
    }

    // The bytes of the chain from start, at most `limit` of them.
    std::optional<QByteArray> Chain(std::uint32_t start, qsizetype limit) const
    {
        QByteArray out;
        for (std::uint32_t sector = start; sector != kEndOfChain && out.size() < limit;) {
            const qsizetype at = Offset(sector);
            if (at < 0 || sector >= fat_.size() || out.size() > file_.size())
                return std::nullopt;
            out += file_.mid(at, sectorSize_);
            sector = fat_[sector];
        }
        out.truncate(std::min(out.size(), limit));
        return out;
    }

private:
    qsizetype Offset(std::uint32_t sector) const
    {
        const qsizetype at = (qsizetype(sector) + 1) * sectorSize_;
        return at + sectorSize_ <= file_.size() ? at : -1;
    }

    const QByteArray& file_;
    qsizetype sectorSize_ = 512;
    std::vector<std::uint32_t> fat_;
};

// The workbook stream: "Workbook" (BIFF8) or "Book" (BIFF5), from the
// regular sectors or, when small, from the mini stream.
std::optional<QByteArray> WorkbookStream(const QByteArray& file)
{
    CompoundFile compound(file);
    if (!compound.Load())
        return std::nullopt;
    const std::optional<QByteArray> directory = compound.Chain(Le32(file, 0x30), file.size());
    if (!directory || directory->size() < 128)
        return std::nullopt;
    const std::uint32_t miniCutoff = Le32(file, 0x38);
    for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
        const int nameBytes = ReadLe16(*directory, at + 64);
        if (nameBytes < 2 || nameBytes > 64 || directory->at(at + 66) != 2)
            continue;
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(directory->constData() + at),
                                                nameBytes / 2 - 1);
        if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0)
            continue;
        const std::uint32_t start = Le32(*directory, at + 116);
        const qsizetype size = std::min<qsizetype>(Le32(*directory, at + 120), file.size());
        if (std::uint32_t(size) >= miniCutoff)
            return compound.Chain(start, size);
        // A small stream lives in 64-byte mini sectors inside the root entry's stream.
        const std::optional<QByteArray> mini = compound.Chain(Le32(*directory, 116), file.size());
        const std::optional<QByteArray> miniFat = compound.Chain(Le32(file, 0x3C), file.size());
        if (!mini || !miniFat)
            return std::nullopt;
        QByteArray out;
        for (std::uint32_t sector = start; sector != kEndOfChain && out.size() < size;) {
            if (qsizetype(sector) * 64 + 64 > mini->size() || qsizetype(sector) * 4 + 4 > miniFat->size()
                || out.size() > file.size())
                return std::nullopt;
            out += mini->mid(qsizetype(sector) * 64, 64);
            sector = Le32(*miniFat, qsizetype(sector) * 4);
        }
        out.truncate(std::min(out.size(), size));
        return out;
    }
    return std::nullopt;
}

// Record types of the workbook stream.
constexpr int kBof = 0x0809;
constexpr int kEof = 0x000A;
constexpr int kFilePass = 0x002F;
constexpr int kBoundSheet = 0x0085;
constexpr int kDimensions = 0x0200;
// FreeXL's record buffer: a longer record ends its reading of the stream.
constexpr int kLongestRecord = 8224;

}  // namespace

std::optional<XlsOutline> ReadXlsOutline(const QByteArray& file)
{
    const std::optional<QByteArray> stream = WorkbookStream(file);
    if (!stream || stream->size() < 8 || ReadLe16(*stream, 0) != kBof)
        return std::nullopt;
    const int version = ReadLe16(*stream, 4);
    if (version != 0x0600 && version != 0x0500)
        return std::nullopt;
    const bool biff8 = version == 0x0600;

    XlsOutline outline;
    // Follows the stream as FreeXL does: a sheet's records are those after
    // the BOF at the offset its BOUNDSHEET gives, which must follow an EOF;
    // FreeXL stops at a zero record or an overlong one, and past the end.
    std::vector<int> dimensions;                          // per listed sheet
    std::unordered_map<std::uint32_t, int> sheetAt;       // the first sheet listed at an offset
    int current = -1;
    bool betweenSubstreams = false;
    bool sound = true;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const int type = ReadLe16(*stream, at);
        const int length = ReadLe16(*stream, at + 2);
        const qsizetype body = at + 4;
        if ((type == 0 && length == 0) || length > kLongestRecord || body + length > stream->size())
            break;
        if (betweenSubstreams) {
            if (type != kBof)
                break;
            const auto listed = sheetAt.find(std::uint32_t(at));
            current = listed == sheetAt.end() ? -1 : listed->second;
            betweenSubstreams = false;
        } else if (type == kEof) {
            betweenSubstreams = true;
        } else if (type == kFilePass) {
            outline.obfuscated = true;
        } else if (type == kBoundSheet) {
            // Offset, visibility, kind, name length and at least one name byte.
            if (length < 8)
                sound = false;
            sheetAt.emplace(ReadLe32(*stream, body), int(dimensions.size()));
            dimensions.push_back(0);
        } else if (type == kDimensions) {
            // FreeXL takes the last row from the bytes 4-7 (BIFF8) or 2-3
            // (BIFF5) and the last column from bytes 10-11 or 6-7, and
            // allocates every cell of that rectangle.
            if (length < (biff8 ? 14 : 10)) {
                sound = false;
                break;
            }
            const qint64 rows = biff8 ? qint64(Le32(*stream, body + 4)) : ReadLe16(*stream, body + 2);
            const qint64 columns = ReadLe16(*stream, body + (biff8 ? 10 : 6));
            outline.declaredCells += rows * columns;
            if (current >= 0)
                ++dimensions[std::size_t(current)];
        }
        at = body + length;
    }
    // FreeXL sizes a sheet without exactly one DIMENSIONS record by its
    // cells, giving its allocation to another sheet and losing that sheet's
    // own: such a workbook would read wrong cells.
    outline.sheetsSound =
        sound && std::all_of(dimensions.begin(), dimensions.end(), [](int count) { return count == 1; });
    return outline;
}
