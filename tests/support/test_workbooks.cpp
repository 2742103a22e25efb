#include "support/test_workbooks.h"

#include <QFile>

#include <xlsxwriter.h>

bool WriteTestXlsx(const QString& path, const std::vector<TestSheet>& sheets)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(file.constData());
    if (!workbook)
        return false;
    bool ok = true;
    for (const TestSheet& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
        if (!worksheet) {
            ok = false;
            continue;
        }
        for (const TestCell& cell : sheet.cells) {
            const auto row = lxw_row_t(cell.row - 1);
            const auto col = lxw_col_t(cell.col - 1);
            const QByteArray text = cell.text.toUtf8();
            const QByteArray formula = cell.formula.toUtf8();
            lxw_error error = LXW_NO_ERROR;
            if (!cell.formula.isEmpty() && !cell.text.isEmpty())
                error = worksheet_write_formula_str(worksheet, row, col, formula.constData(), nullptr, text.constData());
            else if (!cell.formula.isEmpty())
                error = worksheet_write_formula_num(worksheet, row, col, formula.constData(), nullptr, cell.number);
            else if (!cell.text.isEmpty())
                error = worksheet_write_string(worksheet, row, col, text.constData(), nullptr);
            else
                error = worksheet_write_number(worksheet, row, col, cell.number, nullptr);
            ok = ok && error == LXW_NO_ERROR;
        }
    }
    return workbook_close(workbook) == LXW_NO_ERROR && ok;
}

bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray WithHugeDeclaredSizes(QByteArray zip)
{
    static const QByteArray kEntry("PK\x01\x02", 4);
    for (qsizetype at = zip.indexOf(kEntry); at >= 0 && at + 28 <= zip.size(); at = zip.indexOf(kEntry, at + 4)) {
        // Uncompressed size, little-endian, at offset 24 of a central directory entry.
        zip[at + 24] = char(0x00);
        zip[at + 25] = char(0x00);
        zip[at + 26] = char(0x00);
        zip[at + 27] = char(0xF0);
    }
    return zip;
}

std::vector<TestSheet> RowWiseSheets(int sheets, int flows)
{
    std::vector<TestSheet> result;
    for (int s = 1; s <= sheets; ++s) {
        TestSheet sheet{QStringLiteral("Sheet%1").arg(s), {}};
        sheet.cells.push_back({1, 1, 0.08, {}, {}});
        for (int k = 0; k < flows; ++k)
            sheet.cells.push_back({2, 2 + k, k == 0 ? -1000.0 * s : 100.0 + k, {}, {}});
        result.push_back(std::move(sheet));
    }
    return result;
}
