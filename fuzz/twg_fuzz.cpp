#include "common/grid/grid_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Any bytes give either a grid or a message and an untouched target, never a
// crash. A grid that loads must save to a file that loads to the same grid.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GridModel grid(2, 2);
    grid.SetText(1, 1, QStringLiteral("before"));
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const GridFileResult result = ParseGrid(bytes, grid);
    if (!result.ok) {
        if (result.message.isEmpty() || grid.Rows() != 2 || grid.Cols() != 2 || grid.Text(1, 1) != u"before")
            __builtin_trap();
        return 0;
    }
    // Compared as saved bytes: texts with lone surrogates cannot survive UTF-8
    // unchanged, but one save must settle them.
    const QByteArray saved = SerializeGrid(grid);
    GridModel reloaded;
    if (!ParseGrid(saved, reloaded).ok || SerializeGrid(reloaded) != saved)
        __builtin_trap();
    return 0;
}
