// What the inflation page's two source files share (internal to inflation/).
#pragma once

#include <QString>

namespace inflation_page_detail {

inline const QString kInputErrorTitle = QStringLiteral("Error Input");

} // namespace inflation_page_detail
