/*
 * Reads a zip's central directory and unpacks single entries, checking each offset and size
 * against the file before using it. ReadZipDirectory finds the end record, walks the directory's
 * entries and sums what they declare they unpack to. FindZipEntry looks an entry up by name.
 * UnpackZipEntry checks that entry's local header, copies or inflates it into a buffer of the
 * declared size, and compares the CRC.
 */
#include "common/workbook/zip_parts.h"

#include "common/workbook/byte_reading.h"
#include "common/workbook/workbook_types.h"

#include <zlib.h>

#include <algorithm>

ZipDirectory ReadZipDirectory(const QByteArray& bytes)
{
    ZipDirectory zip;
    constexpr qsizetype kEndRecord = 22;
    if (bytes.size() < kEndRecord)
        return zip;
    // The end record sits in the last 22 bytes plus a comment of up to 65,535.
    qsizetype end = -1;
    // The search runs backward from the last place a record fits: in a 100-byte file it starts at
    // 78 and may go down to 0.
    const qsizetype lowest = std::max<qsizetype>(0, bytes.size() - kEndRecord - 0xFFFF);
    for (qsizetype at = bytes.size() - kEndRecord; at >= lowest; --at) {
        if (ReadLe32(bytes, at) == 0x06054b50u) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return zip;
    const qsizetype entries = ReadLe16(bytes, end + 10);
    const qint64 dirSize = ReadLe32(bytes, end + 12);
    const qint64 dirOffset = ReadLe32(bytes, end + 16);
    if (dirOffset + dirSize > end || entries == 0xFFFF)
        return zip;  // zip64 or inconsistent: not something a workbook needs
    qsizetype at = qsizetype(dirOffset);
    for (qsizetype i = 0; i < entries; ++i) {
        // Each directory entry has 46 fixed bytes before its name. Its extra and comment lengths
        // are checked only here, when the next entry's position is tested.
        if (at + 46 > end || ReadLe32(bytes, at) != 0x02014b50u)
            return zip;
        ZipEntry entry;
        entry.method = ReadLe16(bytes, at + 10);
        entry.crc = ReadLe32(bytes, at + 16);
        entry.packed = ReadLe32(bytes, at + 20);
        entry.unpacked = ReadLe32(bytes, at + 24);
        const qsizetype nameLength = ReadLe16(bytes, at + 28);
        const qsizetype extraLength = ReadLe16(bytes, at + 30);
        const qsizetype commentLength = ReadLe16(bytes, at + 32);
        // The name must end before the end record.
        if (at + 46 + nameLength > end)
            return zip;
        entry.localHeader = qsizetype(ReadLe32(bytes, at + 42));
        if (entry.localHeader + 30 > bytes.size() || ReadLe32(bytes, entry.localHeader) != 0x04034b50u)
            return zip;
        const std::uint32_t localPacked = ReadLe32(bytes, entry.localHeader + 18);
        const std::uint32_t localUnpacked = ReadLe32(bytes, entry.localHeader + 22);
        // A size of 0xFFFFFFFF is the zip64 marker, so the real size is unknown. The total is
        // pushed past the limit for the caller to refuse rather than failing the directory.
        if (entry.unpacked == 0xFFFFFFFFu || localUnpacked == 0xFFFFFFFFu)
            zip.unpacked = kWorkbookMaxUnpackedBytes + 1;
        else if (qint64(localPacked) > bytes.size() || qint64(entry.packed) > bytes.size())
            return zip;  // a part larger than the file that holds it
        else
            zip.unpacked += std::max(entry.unpacked, localUnpacked);
        entry.name = bytes.mid(at + 46, nameLength);
        zip.entries.push_back(std::move(entry));
        // The next entry follows this one's name, extra field and comment.
        at += 46 + nameLength + extraLength + commentLength;
    }
    // An early return keeps any entries already read, but valid stays false.
    zip.valid = true;
    return zip;
}

const ZipEntry* FindZipEntry(const ZipDirectory& directory, const QByteArray& name)
{
    for (const ZipEntry& entry : directory.entries) {
        // A linear scan; with duplicate names the first in the directory wins.
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

std::optional<QByteArray> UnpackZipEntry(const QByteArray& zip, const ZipEntry& entry)
{
    const qsizetype local = entry.localHeader;
    if (local + 30 > zip.size() || ReadLe32(zip, local) != 0x04034b50u)
        return std::nullopt;
    // The data follows the 30-byte local header and that header's own name and extra lengths,
    // which may differ from the directory's.
    const qsizetype start = local + 30 + ReadLe16(zip, local + 26) + ReadLe16(zip, local + 28);
    // Packed is compared with what remains after start rather than adding the two, so a large
    // value cannot overflow.
    if (start > zip.size() || qint64(entry.packed) > zip.size() - start
        || qint64(entry.unpacked) > kWorkbookMaxUnpackedBytes)
        return std::nullopt;
    QByteArray out;
    if (entry.method == 0) {
        if (entry.packed != entry.unpacked)
            return std::nullopt;
        out = zip.mid(start, entry.packed);
    } else if (entry.method == 8) {
        // Deflate cannot pack more than 1,032 bytes into one: a larger
        // declared size is a lie, refused before its buffer is allocated.
        if (qint64(entry.unpacked) > qint64(entry.packed) * 1032 + 1024)
            return std::nullopt;
        out.resize(qsizetype(entry.unpacked));
        z_stream stream{};
        // Negative window bits select raw deflate, with no zlib header, as zip stores it.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + start));
        stream.avail_in = uInt(entry.packed);
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        // One call with Z_FINISH is enough because the output buffer already holds the whole
        // declared size.
        const int status = inflate(&stream, Z_FINISH);
        const uLong written = stream.total_out;
        inflateEnd(&stream);
        // A part that unpacks to more or less than declared is damaged.
        if (status != Z_STREAM_END || written != entry.unpacked)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The CRC covers stored entries as well as inflated ones.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size()));
    if (crc != entry.crc)
        return std::nullopt;
    return out;
}
