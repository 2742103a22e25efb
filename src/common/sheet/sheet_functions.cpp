/*
 * Joins the math, logical and financial tables into one registry, built once on first use, and
 * looks functions up in it by name. The index FindFunction returns is the one FunctionAt takes, so
 * the order of the groups fixes every index.
 */
#include "common/sheet/sheet_functions.h"

#include <vector>

namespace sheet_detail {
namespace {

const std::vector<FunctionInfo>& Registry()
{
    static const std::vector<FunctionInfo> all = [] {
        std::vector<FunctionInfo> list;
        for (auto group : {MathFunctions(), LogicalFunctions(), FinancialFunctions()})
            list.insert(list.end(), group.begin(), group.end());
        return list;
    }();
    return all;
}

} // namespace

int FindFunction(QStringView name)
{
    const std::vector<FunctionInfo>& all = Registry();
    // This is a linear, case-insensitive scan, so with duplicate names the first entry wins.
    for (size_t i = 0; i < all.size(); ++i) {
        if (name.compare(QLatin1StringView(all[i].name), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const FunctionInfo& FunctionAt(int index)
{
    return Registry()[size_t(index)];
}

} // namespace sheet_detail
