#include "shell/paste_transpose.h"

#include <gtest/gtest.h>

namespace {

TEST(PasteTransposeTest, FirstLineBecomesAColumnOfPieces)
{
    struct Case {
        const char* what;
        QString clipboard;
        QStringList pieces;
    };
    const Case cases[] = {
        {"a copied row with its line end", "10\t20\t30\r\n", {"10", "20", "30"}},
        {"three lines: only the first counts", "10\t20\r\n30\t40\r\n50\r\n", {"10", "20"}},
        {"a single line without a line end", "1\t2\t3", {"1", "2", "3"}},
        {"lines ended by LF alone", "7\t8\n9\t10\n", {"7", "8"}},
        {"blanks around pieces are dropped", "  5 \t 6\t", {"5", "6", ""}},
        {"no tab at all", "42", {"42"}},
        {"empty clipboard: nothing to paste", "", {}},
        {"an empty first line", "\r\n1\t2", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PasteTransposePieces(c.clipboard), c.pieces);
    }
}

TEST(PasteTransposeTest, StopsAfter9001Pieces)
{
    const QString row = QString(QStringLiteral("1\t")).repeated(20000);
    const QStringList pieces = PasteTransposePieces(row);
    EXPECT_EQ(pieces.size(), 9001);
}

}  // namespace
