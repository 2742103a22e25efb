#include "common/dates/typed_date.h"
#include "common/format/number_format.h"

#include <QDate>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

// Any text typed as a date gives a real date or nothing, never a crash; the
// same text reads the same way with blanks around it, and a date read reads
// back from the texts the program shows it in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QDate> date = TypedDate(text);
    if (TypedDate(QLatin1Char(' ') + text + QLatin1Char('\t')) != date)
        __builtin_trap();
    if (!date)
        return 0;
    if (!date->isValid() || date->year() < 1 || date->year() > 9999)
        __builtin_trap();
    // The field shows the date in full once read, and reads that again.
    if (TypedDate(FullDateText(*date)) != date)
        __builtin_trap();
    // The summary report's short form names one date where its year is of
    // the hundred years a two-digit year stands for.
    if (date->year() >= 1930 && date->year() <= 2029 && TypedDate(FormatDate(*date, u"m/d/yy")) != date)
        __builtin_trap();
    return 0;
}
