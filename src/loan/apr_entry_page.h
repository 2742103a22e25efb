#pragma once

#include "common/sheet/sheet.h"
#include "loan/apr_model.h"
#include "shell/page_history.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QUndoStack;
struct ShellContext;

// The APR "&Entry Form ": the offer's entries, the three boxes that include
// the up-front costs, the insurance and the other monthly payments, and the
// outputs read from the model sheet (F1Book(10), shown on the schedule page),
// which this page owns.
class AprEntryPage : public QWidget {
    Q_OBJECT
public:
    AprEntryPage(ShellContext& context, QWidget* page);

    // Start-up: the entry boxes from the model's initial offer, the outputs
    // and the term's rows.
    void Load();

    // cmd(19) "ReCalc": reads and validates the entries, writes them, reads
    // the outputs. False, with the unreadable entries marked or a warning,
    // when the entries cannot be computed.
    bool RecalcApr();
    // Writes one box's flag, sets its label and reads the outputs again.
    void ApplyAprFlag(AprFlag flag);

    AprEntries Entries() const;
    bool Included(AprFlag flag) const;
    // lbCase(1): "+ n" after case n was added; empty after the cases were cleared.
    void ShowLastCase(int caseNumber);

    Sheet& Model() { return model_; }
    // The page's undo history: ReCalc and the three boxes.
    QUndoStack* History() const { return history_->Stack(); }

private:
    void BuildControls();
    void ShowOutputs();
    void UpdateLiveTotals();
    bool Recalc();
    void WriteModel();
    PageHistory::Snapshot Snapshot();
    QCheckBox* Box(AprFlag flag) const;
    QLabel* BoxLabel(AprFlag flag) const;

    ShellContext& context_;
    Sheet model_;
    PageHistory* history_ = nullptr;
    // What the model was last given: an undo writes it again.
    AprValues written_{};
    std::array<bool, 3> writtenFlags_{true, true, true};
    std::array<QLineEdit*, 8> entries_{};  // Entry(0..6), Entry(22)
    QLineEdit* totalCosts_ = nullptr;      // Entry(18)
    QLineEdit* insuranceCost_ = nullptr;   // Entry(19)
    std::array<QLineEdit*, 3> outputs_{};  // OutPut(0..2)
    std::array<QCheckBox*, 3> boxes_{};    // by AprFlag
    std::array<QLabel*, 3> boxLabels_{};   // Label1(31..33), by AprFlag
    QLabel* termMonths_ = nullptr;         // Label14(16)
    QLabel* lbCase_ = nullptr;             // lbCase(1)
};
