#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// The parts of a zip file (xlsx and ods are zips), read from its central
// directory without unpacking anything.
struct ZipEntry {
    QByteArray name;
    std::uint16_t method = 0;     // 0 stored, 8 deflated
    std::uint32_t crc = 0;
    std::uint32_t packed = 0;
    std::uint32_t unpacked = 0;
    qsizetype localHeader = 0;    // offset of the part's own header
};

struct ZipDirectory {
    bool valid = false;
    std::vector<ZipEntry> entries;
    // The most the parts may unpack to: the larger of the sizes the
    // directory and each part's own header declare (which the unpacker
    // trusts); past kWorkbookMaxUnpackedBytes when a size is unknown.
    qint64 unpacked = 0;
};

// Walks the directory; invalid when it is inconsistent or runs past the file.
ZipDirectory ReadZipDirectory(const QByteArray& zip);

// The entry named name (compared without regard to case, as xlsx part
// names are), or nothing.
const ZipEntry* FindZipEntry(const ZipDirectory& directory, const QByteArray& name);

// The unpacked bytes of entry; nothing when the part is damaged (bad
// header, an unknown method, wrong size or checksum).
std::optional<QByteArray> UnpackZipEntry(const QByteArray& zip, const ZipEntry& entry);
