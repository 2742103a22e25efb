#pragma once

#include "investment/cash_flow_engine.h"

#include <QObject>
#include <QString>

#include <array>
#include <memory>

class QWidget;
class Sheet;
class SheetView;
struct ShellContext;

// The three result sheets of the investment tab, F1Book(1) "General",
// F1Book(2) "Advanced" and F1Book(3) "Reinvestment": a label and a value
// per row, the labels that follow the period and the discount rate, the
// status tip of each row band and the "Copy" pop-up of the block. The entry
// page decides what to compute; this writes what it computed.
class CashFlowResultSheets : public QObject {
    Q_OBJECT
public:
    static constexpr int kGeneral = 1;
    static constexpr int kAdvanced = 2;
    static constexpr int kReinvest = 3;
    // 300 twips: the height of one row band, in device-independent pixels.
    static constexpr int kBand = 20;

    // The views are children of `parent`; the context must outlive them.
    CashFlowResultSheets(ShellContext& context, QWidget* parent);
    ~CashFlowResultSheets() override;

    // F1Book(index), index 1..3.
    SheetView* View(int index) const { return views_[size_t(index - 1)]; }
    Sheet& SheetAt(int index) const { return *sheets_[size_t(index - 1)]; }

    // Row-1 labels of "General" and "Advanced" for the period type.
    void ShowPeriod(InvestmentPeriod period);
    // "NPV @ 8% " and the other rate-bearing labels.
    void ShowDiscountRate(const QString& typed);
    // The Decimal menu's money format for the money results.
    void ApplyDisplayFormat(const QString& sFormat);

    void WriteCount(qint64 count);
    void WriteSum(const Measure& sum);
    void WritePresentWorth(const CashFlowResults& results);
    void WriteFutureWorth(const CashFlowResults& results);
    void WriteIrr(const CashFlowResults& results);
    void WriteMirr(const CashFlowResults& results);
    // Empties every value cell; the labels stay.
    void ClearValues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(QWidget* parent);
    void SetInitialLabels();
    void AddCopyItems();
    void WriteMeasure(int sheet, int row, const Measure& value);

    ShellContext& context_;
    std::array<std::unique_ptr<Sheet>, 3> sheets_;
    std::array<SheetView*, 3> views_{};
};
