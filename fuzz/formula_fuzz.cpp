#include "common/sheet/sheet.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Any text typed, pasted or given as a formula gives a value or an error
// value, never a crash, a hang or a deep stack; a sheet built from it saves to
// a file that loads back to the same file.
//
// The first byte picks how the rest is read: even = UTF-8 text as it stands;
// odd = each byte below 0x40 stands for a formula token, so the fuzzer reaches
// deep formulas without a dictionary file.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 100000)
        return 0;
    const QString text = Text(data, size);
    Sheet sheet(20, 6);
    for (int r = 1; r <= 5; ++r)
        sheet.SetNumber(r, 1, r - 3);

    // The whole text as a formula, as typed into a cell, and as a paste.
    sheet.SetFormula(1, 2, text);
    sheet.EnterTyped(2, 2, text);
    sheet.PasteText(text, {3, 3});
    // Every line typed into its own cell, so that lines can refer to each other.
    int row = 1;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (row > 20)
            break;
        sheet.EnterTyped(row++, 6, line.toString());
    }
    (void)ParseRange(text);

    for (int r = 1; r <= 20; ++r) {
        for (int c = 1; c <= 6; ++c) {
            const CellValue value = sheet.Value(r, c);
            if (value.IsError() && ErrorText(value.error).isEmpty())
                __builtin_trap();
            (void)sheet.ShownText(r, c);
            (void)sheet.FormulaText(r, c);
        }
    }
    (void)sheet.CopyText({{1, 1}, {20, 6}});

    const QByteArray saved = sheet.Save();
    Sheet reloaded;
    if (!reloaded.Load(saved).ok || reloaded.Save() != saved)
        __builtin_trap();
    return 0;
}
