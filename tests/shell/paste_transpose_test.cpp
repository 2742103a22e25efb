/*
 * Checks PasteTransposePieces, which keeps only the first line of clipboard text and splits it at
 * tabs into trimmed pieces. Each piece is cut to kMaxCellChars, with any cut reported through an
 * optional flag, and the list stops at 9001 pieces.
 */
#include "shell/paste_transpose.h"

#include "common/files/cell_text_limit.h"

#include <gtest/gtest.h>

namespace {

// The first line, piece by piece; a piece longer than a cell holds is cut,
// and the caller learns it.
TEST(PasteTransposeTest, FirstLineBecomesAColumnOfPieces)
{
    // Exactly kMaxCellChars x's: the longest piece that is kept whole.
    const QString fits(kMaxCellChars, QLatin1Char('x'));
    struct Case {
        const char* what;
        QString clipboard;
        QStringList pieces;
        bool cut = false;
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
        {"as long as a cell holds", QStringLiteral("1\t ") + fits + QLatin1Char(' '), {"1", fits}},
        {"one character more is cut", fits + QStringLiteral("y\t2"), {fits, "2"}, true},
        {"a long second line is not pasted", QStringLiteral("1\n") + fits + fits, {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool cut = false;
        EXPECT_EQ(PasteTransposePieces(c.clipboard, &cut), c.pieces);
        EXPECT_EQ(cut, c.cut);
        // Without the flag pointer the pieces must come out the same.
        EXPECT_EQ(PasteTransposePieces(c.clipboard), c.pieces);
    }
}

TEST(PasteTransposeTest, StopsAfter9001Pieces)
{
    // Split without a cap, these 40000 characters would give 20001 pieces, the last one empty
    // after the final tab, so only the cap limits the count.
    const QString row = QString(QStringLiteral("1\t")).repeated(20000);
    const QStringList pieces = PasteTransposePieces(row);
    EXPECT_EQ(pieces.size(), 9001);
}

}  // namespace
