#pragma once

#include "depreciation/depr_worksheet.h"

#include <QString>

#include <functional>
#include <vector>

// What the asset dialog needs of the worksheet it adds an asset to: its
// time axis, its assets and one undoable step for the add. The summary page
// is one; the dialog knows nothing else of it.
class DeprAssetTarget {
public:
    virtual int BaseYear() const = 0;
    virtual int Years() const = 0;
    virtual int ItemCount() const = 0;
    // What AdjustDeprFrame(baseYear, years) and then AddItem(item) would
    // leave out of the worksheet.
    virtual std::vector<DeprOffAxis> AmountsOffAxis(const DeprItem& item, int baseYear, int years) const = 0;
    // Runs action as one step of the worksheet's history called name.
    virtual void RecordStep(const QString& name, const std::function<void()>& action) = 0;
    // Lays out the time axis; amounts move along with a new base year.
    virtual void AdjustDeprFrame(int baseYear, int years) = 0;
    // Adds the asset on the current axis and totals the columns.
    virtual void AddItem(const DeprItem& item) = 0;
    // The money format of the worksheet's amounts.
    virtual QString MoneyFormat() const = 0;

protected:
    ~DeprAssetTarget() = default;
};
