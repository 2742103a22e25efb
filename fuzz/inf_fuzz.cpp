#include "inflation/inflation_file.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

// Any bytes give either a table or a message, never a crash. A table read is
// 1 to 200 years, each the one after the year above, with finite rates, and
// saves to a file that reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const InflationFileResult result = ParseInflationTable(bytes);
    if (!result.ok) {
        if (result.message.isEmpty() || !result.rows.empty())
            __builtin_trap();
        return 0;
    }
    if (result.rows.empty() || result.rows.size() > size_t(kInflationMaxYears))
        __builtin_trap();
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const InflationYear& row = result.rows[i];
        if (row.year.size() != 4 || (i > 0 && row.year.toInt() != result.rows[i - 1].year.toInt() + 1))
            __builtin_trap();
        if (row.ratePercent && !std::isfinite(*row.ratePercent))
            __builtin_trap();
    }
    const InflationFileResult reread = ParseInflationTable(SerializeInflationTable(result.rows));
    if (!reread.ok || reread.cut || reread.rows != result.rows)
        __builtin_trap();
    return 0;
}
