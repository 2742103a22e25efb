/*
 * Converts between cells and their text forms. It maps error codes to their shown texts, column
 * numbers to letters, and addresses and ranges to "B2" and "B2:D5". It also parses those texts
 * back, rejecting anything beyond kSheetMaxRows by kSheetMaxCols.
 */
#include "common/sheet/sheet_types.h"

#include <algorithm>

QString ErrorText(CellError error)
{
    switch (error) {
    case CellError::None: return {};
    case CellError::DivZero: return QStringLiteral("#DIV/0!");
    case CellError::Value: return QStringLiteral("#VALUE!");
    case CellError::Ref: return QStringLiteral("#REF!");
    case CellError::Name: return QStringLiteral("#NAME?");
    case CellError::Num: return QStringLiteral("#NUM!");
    case CellError::Circular: return QStringLiteral("#CIRC!");
    case CellError::Syntax: return QStringLiteral("#ERROR!");
    }
    return {};
}

QString ColumnName(int col)
{
    return col > kSheetMaxCols ? QString() : ColumnLetters(col);
}

QString ColumnLetters(int col)
{
    QString name;
    while (col > 0) {
        // This is base 26 without a zero digit: subtracting 1 first makes 26 "Z", and 27 gives
        // digit 0 "A" and leaves 1, which gives "A", so 27 is "AA".
        const int digit = (col - 1) % 26;
        name.prepend(QChar(u'A' + digit));
        col = (col - 1) / 26;
    }
    return name;
}

QString AddressText(CellAddress address)
{
    return ColumnName(address.col) + QString::number(address.row);
}

QString RangeText(const CellRange& range)
{
    if (range.first == range.last)
        return AddressText(range.first);
    return AddressText(range.first) + u':' + AddressText(range.last);
}

std::optional<CellAddress> ParseAddress(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    // A "$" may stand before the letters and before the digits and is skipped. Anything else in
    // between fails the final length check.
    if (i < text.size() && text[i] == u'$')
        ++i;
    int col = 0;
    int letters = 0;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) {
        // At most three letters and six digits are read, so col and row cannot overflow an int
        // before the range check below.
        if (++letters > 3)
            return std::nullopt;
        // The letters are folded to upper case, so "ab" reads as 1·26 + 2 = 28.
        col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    if (i < text.size() && text[i] == u'$')
        ++i;
    int row = 0;
    int digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        if (++digits > 6)
            return std::nullopt;
        row = row * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    // This rejects missing letters or digits, trailing text, row 0 and anything past the sheet.
    // Any letter makes col at least 1, so col needs no lower check.
    if (letters == 0 || digits == 0 || i != text.size() || row < 1 || row > kSheetMaxRows || col > kSheetMaxCols)
        return std::nullopt;
    return CellAddress{row, col};
}

std::optional<CellRange> ParseRange(QStringView text)
{
    // Only the first colon splits the text; any second colon makes the right-hand address fail.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        if (auto a = ParseAddress(text))
            return CellRange{*a, *a};
        return std::nullopt;
    }
    const auto a = ParseAddress(text.left(colon));
    const auto b = ParseAddress(text.mid(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // The corners are taken coordinate by coordinate, so "B5:D2" becomes B2:D5.
    return CellRange{{std::min(a->row, b->row), std::min(a->col, b->col)},
                     {std::max(a->row, b->row), std::max(a->col, b->col)}};
}
