#pragma once

#include <QByteArray>

#include <cstdint>

// Little-endian numbers in a file's bytes, as zip and compound files store
// them; `outside` where the number would run past the end.
inline std::uint32_t ReadLe32(const QByteArray& bytes, qsizetype at, std::uint32_t outside = 0)
{
    if (at < 0 || at + 4 > bytes.size())
        return outside;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline std::uint16_t ReadLe16(const QByteArray& bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
    return std::uint16_t(p[0] | p[1] << 8);
}
