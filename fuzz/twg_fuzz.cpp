#include "common/grid/grid_file.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>

// The cell texts of document are those of grid. QJsonDocument drops U+FEFF
// where it starts a text; the grid keeps it.
static bool SameTexts(const QJsonDocument& document, const GridModel& grid)
{
    const QJsonArray rows = document.object().value(QLatin1StringView("cells")).toArray();
    if (rows.size() != grid.Rows())
        return false;
    for (int r = 0; r < grid.Rows(); ++r) {
        const QJsonArray texts = rows.at(r).toArray();
        if (texts.size() != grid.Cols())
            return false;
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString text = grid.Text(r, c);
            const QString general = texts.at(c).toString();
            if (general != text && !(text.startsWith(QChar(0xFEFF)) && general == text.mid(1)))
                return false;
        }
    }
    return true;
}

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
    // The texts as a general JSON reader reads the same file. It refuses a
    // number beyond a double's range even where the grid ignores it.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes, &error);
    if (error.error != QJsonParseError::NoError && error.error != QJsonParseError::IllegalNumber)
        __builtin_trap();
    if (error.error == QJsonParseError::NoError && !SameTexts(document, grid))
        __builtin_trap();
    // Compared as saved bytes: texts with lone surrogates cannot survive UTF-8
    // unchanged, but one save must settle them.
    const QByteArray saved = SerializeGrid(grid);
    GridModel reloaded;
    if (!ParseGrid(saved, reloaded).ok || SerializeGrid(reloaded) != saved)
        __builtin_trap();
    return 0;
}
