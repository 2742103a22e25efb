#pragma once

#include <QWidget>

#include <memory>

class SelectionSumBox;
class Sheet;
class SheetView;
struct ShellContext;

// The APR "&Payment Schedule" page: the model sheet F1Book(10), showing the
// principal, interest, payment and balance of each term month, with copy,
// zoom and the total of the highlighted cells in txtSUM(1).
class AprSchedulePage : public QWidget {
    Q_OBJECT
public:
    // model: the APR model, owned by the entry page.
    AprSchedulePage(Sheet& model, ShellContext& context, QWidget* page);
    ~AprSchedulePage() override;

    // The Decimal menu: every used column and the total box take sFormat;
    // the selection goes back to the first cell.
    void ApplyMoneyFormat(const QString& sFormat);
    // cmdBtn(11) and the popup's "Copy": rows 1..last, columns 1-4.
    void CopySchedule();

    SheetView* View() const { return view_; }

private:
    Sheet& model_;
    ShellContext& context_;
    SheetView* view_ = nullptr;
    std::unique_ptr<SelectionSumBox> sum_;
};
