// Conversions of evaluation values shared by the evaluator and the functions.
#include "common/sheet/sheet_values.h"

#include <QLocale>

#include <cmath>

namespace sheet_detail {

bool ToNumber(const EvalValue& value, double& number, CellError& error)
{
    switch (value.kind) {
    case EvalValue::Kind::Number:
        number = value.number;
        return true;
    case EvalValue::Kind::Empty:
        number = 0.0;
        return true;
    case EvalValue::Kind::Text: {
        bool ok = false;
        // Text is trimmed and read in the C locale: " 2.5 " gives 2.5, while "2,5" fails. A
        // non-finite result is refused as well, and both failures give #VALUE!.
        number = QLocale::c().toDouble(QStringView(*value.text).trimmed(), &ok);
        if (ok && std::isfinite(number))
            return true;
        error = CellError::Value;
        return false;
    }
    case EvalValue::Kind::Error:
        error = value.error;
        return false;
    // A range is not converted here and ends as #VALUE!; Scalar turns a one-cell range into its
    // cell first.
    case EvalValue::Kind::Range:
        break;
    }
    error = CellError::Value;
    return false;
}

} // namespace sheet_detail
