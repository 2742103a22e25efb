#include "common/workbook/xls_dimensions.h"

#include "common/workbook/byte_reading.h"
#include "common/workbook/workbook_types.h"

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
        // Without mini allocation sectors a small stream can only be in
        // regular sectors.
        if (std::uint32_t(size) >= miniCutoff || Le32(file, 0x40) == 0)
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
constexpr int kContinue = 0x003C;
constexpr int kNumber = 0x0203;
constexpr int kRk = 0x027E;
constexpr int kBoolErr = 0x0205;
constexpr int kLabelSst = 0x00FD;
constexpr int kMulRk = 0x00BD;
constexpr int kSharedStrings = 0x00FC;
constexpr int kLabel = 0x0204;
constexpr int kFormat = 0x041E;
// FreeXL's record buffer: a longer record ends its reading of the stream.
constexpr int kLongestRecord = 8224;

// The header of a BIFF8 text at `at`: its option flags, then the count of
// formatting runs and the size of phonetic data when the flags say so.
struct TextHeader {
    qint64 size = 0;       // bytes of the header, flags included
    qint64 charBytes = 1;  // 2 for UTF-16, 1 for compressed characters
    qint64 extra = 0;      // bytes of runs and phonetic data after the characters
};

std::optional<TextHeader> ReadTextHeader(const QByteArray& stream, qsizetype at, qsizetype end)
{
    if (at >= end)
        return std::nullopt;
    const int flags = static_cast<unsigned char>(stream.at(at));
    TextHeader header;
    header.size = 1 + (flags & 0x08 ? 2 : 0) + (flags & 0x04 ? 4 : 0);
    if (at + header.size > end)
        return std::nullopt;
    header.charBytes = flags & 0x01 ? 2 : 1;
    qsizetype field = at + 1;
    if (flags & 0x08) {
        header.extra += 4 * qint64(ReadLe16(stream, field));
        field += 2;
    }
    if (flags & 0x04)
        header.extra += qint64(ReadLe32(stream, field));
    return header;
}

// Follows FreeXL through the shared strings, which span CONTINUE records and
// whose lengths it trusts: false where it would read past the record it is in.
class SharedStrings {
public:
    bool Read(const QByteArray& stream, qsizetype body, qsizetype length)
    {
        const qsizetype end = body + length;
        qsizetype at = body;
        if (!started_) {
            if (length < 8 || ReadLe32(stream, body + 4) > 1024u * 1024u)
                return false;
            count_ = ReadLe32(stream, body + 4);
            started_ = true;
            at = body + 8;
        } else if (pendingChars_ > 0) {
            // The rest of a text cut at the end of the previous record, after
            // a flags byte of its own.
            if (length < 1)
                return false;
            const qint64 charBytes = stream.at(body) & 0x01 ? 2 : 1;
            at = body + 1 + pendingChars_ * charBytes;
            if (at > end)
                return false;
            at += pendingExtra_;
            pendingExtra_ = at >= end ? at - end : 0;
            skip_ = 0;
            pendingChars_ = 0;
            ++index_;
        }
        for (; index_ < count_; ++index_) {
            if (at >= end)
                return true;
            at += skip_;
            if (at + 2 > end)
                return false;
            const qint64 chars = ReadLe16(stream, at);
            const std::optional<TextHeader> header = ReadTextHeader(stream, at + 2, end);
            if (!header || chars == 0)
                return false;
            at += 2 + header->size;
            pendingExtra_ = header->extra;
            skip_ = 0;
            const qint64 available = end - at;
            if (chars * header->charBytes > available) {
                pendingChars_ = chars - (header->charBytes == 2 ? available / 2 : available);
                return true;
            }
            at += chars * header->charBytes + header->extra;
            skip_ = at >= end ? at - end : 0;
            pendingExtra_ = 0;
        }
        return true;
    }

private:
    bool started_ = false;
    quint32 count_ = 0;
    quint32 index_ = 0;
    qint64 pendingChars_ = 0;  // of a text cut at a record's end
    qint64 pendingExtra_ = 0;  // its runs and phonetic data
    qint64 skip_ = 0;          // bytes of the previous text's extra data in this record
};

// A cell's or number format's text, as FreeXL reads it: false where it would
// read past the record.
bool TextFits(const QByteArray& stream, qsizetype lengthAt, qsizetype textAt, qsizetype end, bool biff8)
{
    const qint64 chars = ReadLe16(stream, lengthAt);
    if (!biff8)
        return textAt + chars <= end;
    const std::optional<TextHeader> header = ReadTextHeader(stream, textAt, end);
    return header && textAt + header->size + chars * header->charBytes <= end;
}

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
    outline.workbookStream = *stream;
    // Follows the stream as FreeXL does: a sheet's records are those after
    // the BOF at the offset its BOUNDSHEET gives, which must follow an EOF;
    // FreeXL stops at a zero record or an overlong one, and past the end.
    std::vector<int> dimensions;                          // per listed sheet
    std::unordered_map<std::uint32_t, int> sheetAt;       // the first sheet listed at an offset
    int current = -1;                                     // the listed sheet being read
    // The cells of the sheet being read, as its DIMENSIONS record declares
    // them, and those a cell record has set. FreeXL keeps the first text of
    // a cell set twice, or of a cell outside its sheet, to itself.
    qint64 rows = 0, columns = 0;
    std::vector<bool> set;
    const auto setCell = [&](qint64 row, qint64 column) {
        if (current < 0 || row >= rows || column >= columns || set[std::size_t(row * columns + column)])
            return false;
        set[std::size_t(row * columns + column)] = true;
        return true;
    };
    bool betweenSubstreams = false;
    bool sound = true;
    SharedStrings strings;
    bool afterSharedStrings = false;
    for (qsizetype at = 0; at + 4 <= stream->size();) {
        const int type = ReadLe16(*stream, at);
        const int length = ReadLe16(*stream, at + 2);
        const qsizetype body = at + 4;
        if ((type == 0 && length == 0) || length > kLongestRecord || body + length > stream->size())
            break;
        // FreeXL takes a CONTINUE record as part of the shared strings when
        // it follows them, anywhere.
        if (type == kContinue) {
            if (afterSharedStrings && !strings.Read(*stream, body, length)) {
                sound = false;
                break;
            }
            at = body + length;
            continue;
        }
        afterSharedStrings = type == kSharedStrings;
        if (betweenSubstreams) {
            if (type != kBof)
                break;
            const auto listed = sheetAt.find(std::uint32_t(at));
            current = listed == sheetAt.end() ? -1 : listed->second;
            betweenSubstreams = false;
            rows = columns = 0;
            set.clear();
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
        } else if ((type == kSharedStrings && !strings.Read(*stream, body, length))
                   || (type == kLabel && !TextFits(*stream, body + 6, body + 8, body + length, biff8))
                   || (type == kFormat && biff8 && !TextFits(*stream, body + 2, body + 4, body + length, biff8))) {
            sound = false;
            break;
        } else if (type == kDimensions) {
            // FreeXL takes the last row from the bytes 4-7 (BIFF8) or 2-3
            // (BIFF5) and the last column from bytes 10-11 or 6-7, and
            // allocates every cell of that rectangle.
            if (length < (biff8 ? 14 : 10)) {
                sound = false;
                break;
            }
            rows = biff8 ? qint64(Le32(*stream, body + 4)) : ReadLe16(*stream, body + 2);
            columns = ReadLe16(*stream, body + (biff8 ? 10 : 6));
            outline.declaredCells += rows * columns;
            if (outline.declaredCells > kWorkbookMaxCells)
                break;
            if (current >= 0) {
                ++dimensions[std::size_t(current)];
                set.assign(std::size_t(rows * columns), false);
            }
        } else if (type == kNumber || type == kRk || type == kBoolErr || type == kLabel || type == kLabelSst) {
            // Shorter records would have FreeXL read the cell from the previous record's bytes.
            const int least = type == kNumber ? 14 : type == kBoolErr ? 8 : 10;
            if (length < (type == kLabel ? 8 : least)
                || !setCell(ReadLe16(*stream, body), ReadLe16(*stream, body + 2))) {
                sound = false;
                break;
            }
        } else if (type == kMulRk) {
            if (length < 6) {
                sound = false;
                break;
            }
            // Six bytes a cell from the fifth byte, as long as FreeXL finds more than six left.
            const qint64 row = ReadLe16(*stream, body);
            qint64 column = ReadLe16(*stream, body + 2);
            for (qsizetype cell = 4; cell + 6 < length && sound; cell += 6)
                sound = setCell(row, column++);
            if (!sound)
                break;
        }
        at = body + length;
    }
    // FreeXL sizes a sheet without exactly one DIMENSIONS record by its
    // cells, giving its allocation to another sheet and losing that sheet's
    // own: such a workbook would read wrong cells.
    outline.sound =
        sound && std::all_of(dimensions.begin(), dimensions.end(), [](int count) { return count == 1; });
    return outline;
}

QByteArray XlsCompoundFile(const QByteArray& stream)
{
    // Version 4: 4,096-byte sectors, so the 109 allocation sectors the header
    // lists hold any stream the import reads. The stream's sectors come
    // first, then the directory, then the allocation table.
    constexpr qsizetype kSector = 4096;
    constexpr std::uint32_t kFree = 0xFFFFFFFFu, kEnd = 0xFFFFFFFEu, kFatSector = 0xFFFFFFFDu;
    const auto streamSectors = std::uint32_t((stream.size() + kSector - 1) / kSector);
    const std::uint32_t directory = streamSectors;
    std::uint32_t fatSectors = 1;
    while (qint64(fatSectors) * (kSector / 4) < qint64(streamSectors) + 1 + fatSectors)
        ++fatSectors;
    if (fatSectors > 109)
        return {};

    QByteArray file(kSector * (1 + qsizetype(streamSectors) + 1 + fatSectors), '\0');
    auto put16 = [&file](qsizetype at, std::uint16_t value) {
        file[at] = char(value & 0xFF);
        file[at + 1] = char(value >> 8);
    };
    auto put32 = [&put16](qsizetype at, std::uint32_t value) {
        put16(at, std::uint16_t(value & 0xFFFF));
        put16(at + 2, std::uint16_t(value >> 16));
    };
    auto sectorAt = [](std::uint32_t sector) { return (qsizetype(sector) + 1) * kSector; };

    file.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    put16(0x18, 0x003E);
    put16(0x1A, 4);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 12);
    put16(0x20, 6);
    put32(0x2C, fatSectors);
    put32(0x30, directory);
    put32(0x38, 4096);
    put32(0x3C, kEnd);  // no mini stream
    put32(0x44, kEnd);  // no further allocation sectors
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(0x4C + 4 * i, i < fatSectors ? directory + 1 + i : kFree);

    file.replace(sectorAt(0), stream.size(), stream);

    // The root entry, then the workbook stream.
    const qsizetype root = sectorAt(directory);
    const QString names[] = {QStringLiteral("Root Entry"), QStringLiteral("Workbook")};
    for (int entry = 0; entry < 2; ++entry) {
        const qsizetype at = root + 128 * entry;
        const QString& name = names[entry];
        for (qsizetype c = 0; c < name.size(); ++c)
            put16(at + 2 * c, name[c].unicode());
        put16(at + 64, std::uint16_t(2 * (name.size() + 1)));
        file[at + 66] = char(entry == 0 ? 5 : 2);
        file[at + 67] = 1;  // black
        put32(at + 68, kFree);
        put32(at + 72, kFree);
        put32(at + 76, entry == 0 ? 1 : kFree);
        put32(at + 116, entry == 0 ? kEnd : 0);
        put32(at + 120, entry == 0 ? 0 : std::uint32_t(stream.size()));
    }
    for (int entry = 2; entry < kSector / 128; ++entry) {
        const qsizetype at = root + 128 * entry;
        put32(at + 68, kFree);
        put32(at + 72, kFree);
        put32(at + 76, kFree);
    }

    const qsizetype fat = sectorAt(directory + 1);
    const std::uint32_t entries = fatSectors * (kSector / 4);
    for (std::uint32_t sector = 0; sector < entries; ++sector) {
        std::uint32_t next = kFree;
        if (sector + 1 < streamSectors)
            next = sector + 1;
        else if (sector + 1 == streamSectors || sector == directory)
            next = kEnd;
        else if (sector > directory && sector <= directory + fatSectors)
            next = kFatSector;
        put32(fat + 4 * qsizetype(sector), next);
    }
    return file;
}
