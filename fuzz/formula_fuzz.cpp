#include "common/sheet/sheet.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <algorithm>

// Any text typed, pasted or given as a formula gives a value or an error
// value, never a crash, a hang or a deep stack. A cell edited and entered
// again unchanged keeps its formula and its value.
//
// The first byte picks how the rest is read: even = UTF-8 text as it stands;
// odd = each byte below 0x40 stands for a formula token, so the fuzzer reaches
// deep formulas without a dictionary file. Its next two bits pick the sheet's
// locale: C, US English, German, or Swedish (which writes exponents its own
// way).
//
// One sheet serves every input: an input writes only B1:F20, which is cleared
// after it, so each input finds the sheet as a new one. The sheet's file
// (Save/Load, which no outside file reaches) is left to its tests: a save and
// load cost thirty times the rest of an input.
namespace {

const char* const kTokens[] = {
    "SUM(", "IF(", "IRR(", "MIN(", "MAX(", "ABS(", "ROUND(", "AVERAGE(", "NPV(", "AND(", "OR(", "NOT(",
    "MOD(", "INT(", "SQRT(", "FOO(", "A1", "$A$1", "B2", "$c3", "D$4", "A0", "IV16384", "IW1", "A1:B5",
    "B5:A1", "A1:IV16384", "$", "(", ")", ",", ";", ":", "+", "-", "*", "/", "^", "%", "=", "<>", "<",
    "<=", ">", ">=", "\"", "\"x\"", "0", "1", "0.01", "1e308", "-1", "TRUE", "\t", "\r\n", "\n", " ",
    "((((((((((", "))))))))))", "1/0", "8.125%", "1,000", "E15",
};

QString Text(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || data[0] % 2 == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(data) + (size ? 1 : 0), qsizetype(size ? size - 1 : 0));
    QByteArray bytes;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] < 0x40 && data[i] < std::size(kTokens))
            bytes += kTokens[data[i]];
        else
            bytes += char(data[i]);
    }
    return QString::fromUtf8(bytes);
}

const QLocale& LocaleOf(const std::uint8_t* data, std::size_t size)
{
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::Swedish, QLocale::Sweden)};
    return locales[size ? data[0] >> 1 & 3 : 0];
}

constexpr int kRows = 20;
constexpr int kCols = 6;
// What an input may write; column A holds the numbers formulas read.
constexpr CellRange kInputArea{{1, 2}, {kRows, kCols}};

std::unique_ptr<Sheet> NewSheet()
{
    auto sheet = std::make_unique<Sheet>(kRows, kCols);
    for (int r = 1; r <= 5; ++r)
        sheet->SetNumber(r, 1, r - 3);
    return sheet;
}

// The shared sheet, as new. A new one now and then keeps the formula cache,
// which remembers every formula text the sheet has seen, from growing.
Sheet& CleanSheet()
{
    static std::unique_ptr<Sheet> sheet;
    static unsigned uses = 0;
    if (!sheet || ++uses % 8192 == 0)
        sheet = NewSheet();
    return *sheet;
}

// A cell's minus zero shows and calculates as zero: it may come back as zero.
bool SameValue(const CellValue& a, const CellValue& b)
{
    return a.kind == b.kind && a.error == b.error && a.text == b.text && a.number == b.number;
}

struct Written {
    CellAddress at;
    QString formulaText;
    CellValue value;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 100000)
        return 0;
    const QString text = Text(data, size);
    Sheet& sheet = CleanSheet();
    sheet.SetLocale(LocaleOf(data, size));

    // The whole text as a formula, as typed into a cell, and as a paste.
    sheet.SetFormula(1, 2, text);
    sheet.EnterTyped(2, 2, text);
    const CellRange pasted = sheet.PasteText(text, {3, 3});
    // Every line typed into its own cell, so that lines can refer to each other.
    int lines = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (lines == kRows)
            break;
        sheet.EnterTyped(++lines, 6, line.toString());
    }
    (void)ParseRange(text);

    static std::vector<Written> written;  // kept for its capacity
    written.clear();
    const auto note = [&](int row, int col) {
        const CellValue value = sheet.Value(row, col);
        if (value.IsError() && ErrorText(value.error).isEmpty())
            __builtin_trap();
        (void)sheet.ShownText(row, col);
        written.push_back({{row, col}, sheet.FormulaText(row, col), value});
    };
    note(1, 2);
    note(2, 2);
    for (int r = pasted.first.row; r <= pasted.last.row; ++r)
        for (int c = pasted.first.col; c <= std::min(pasted.last.col, kCols - 1); ++c)
            note(r, c);
    for (int r = 1; r <= lines; ++r)
        note(r, 6);

    // What the cell shows for editing, entered again as it is, changes nothing.
    for (const Written& cell : written)
        sheet.EnterTyped(cell.at.row, cell.at.col, cell.formulaText);
    for (const Written& cell : written) {
        if (sheet.FormulaText(cell.at.row, cell.at.col) != cell.formulaText
            || !SameValue(sheet.Value(cell.at.row, cell.at.col), cell.value))
            __builtin_trap();
    }

    sheet.Clear(kInputArea);
    if (sheet.LastUsedCol() != 1 || sheet.LastUsedRow() != 5)
        __builtin_trap();
    return 0;
}
