#include "common/grid/grid_file.h"
#include "links/link_address.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

// The titles and addresses of a links book, or any text typed as an address:
// a cleaned text has no control characters and no blanks around it and stays
// as it is when cleaned again; an address goes to the browser only as an
// http or https address with a host, written so that it reads back as the
// same address; the message for a refused one has no control characters.
//
// Bytes that load as a grid file give their cells; any other bytes are one
// typed address.
namespace {

bool HasControl(const QString& text)
{
    for (QChar ch : text) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

void CheckText(const QString& text)
{
    const QString clean = CleanLinkText(text);
    if (HasControl(clean) || clean != clean.trimmed() || CleanLinkText(clean) != clean)
        __builtin_trap();

    const std::optional<QUrl> url = WebAddress(text);
    if (WebAddress(text) != url)
        __builtin_trap();
    if (!url) {
        if (HasControl(NotWebAddressMessage(text)))
            __builtin_trap();
        return;
    }
    if (!url->isValid() || url->host().isEmpty())
        __builtin_trap();
    // What the desktop is asked to open: plain ASCII beginning with the scheme.
    const QString opened = url->toString(QUrl::FullyEncoded);
    if (!opened.startsWith(u"http://") && !opened.startsWith(u"https://"))
        __builtin_trap();
    for (QChar ch : opened) {
        if (ch.unicode() <= 0x20 || ch.unicode() >= 0x7f)
            __builtin_trap();
    }
    const std::optional<QUrl> again = WebAddress(opened);
    if (!again || again->toString(QUrl::FullyEncoded) != opened)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65536)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    GridModel grid;
    if (!ParseGrid(bytes, grid).ok) {
        CheckText(QString::fromUtf8(bytes));
        return 0;
    }
    // The first row holds the headings; titles and addresses follow.
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col = 0; col < std::min(grid.Cols(), 2); ++col)
            CheckText(grid.Text(row, col));
    return 0;
}
