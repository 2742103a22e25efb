#pragma once

#include "shell/page_history.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <memory>

class FormulaPanel;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QUndoStack;
struct PaymentFrequency;
struct ShellContext;

// What the loan and the balloon entry pages share: the payment-frequency
// list cmboPeriodLoan(index) and the term-unit list cboPeri2(index) with
// their handlers, the clear and formula buttons, the formula panel, the
// layout around the form and the page's undo history. A page builds its
// controls with these pieces, then calls Attach.
class LoanFormPage : public QWidget {
    Q_OBJECT
public:
    ~LoanFormPage() override;

    QUndoStack* History() const { return history_->Stack(); }
    // The term unit beside the term field ("Years", "Months", ...).
    QString TermUnit() const;
    bool TermInYears() const;

    // A click on cmboPeriodLoan / cboPeri2: a step that shows the frequency
    // or the unit and calculates again when every input is there.
    void SetPaymentFrequency(int index);
    void SetTermUnit();
    // cmdF: shows or hides the formula panel.
    void ToggleFormula();

protected:
    // objectName is name; the page fills page, which has a vertical layout.
    LoanFormPage(ShellContext& context, QWidget* page, const QString& name);

    // The page as it stands, for the history.
    virtual PageHistory::Snapshot Snapshot() = 0;
    // cmdClear: asks, then empties the fields.
    virtual void ClearFields() = 0;
    // The caption of the payment field and the periods a year of row.
    virtual void ShowPaymentFrequency(const PaymentFrequency& row) = 0;
    // The calculation after a frequency or unit change, inside its step.
    virtual void Recalculate() = 0;

    // Ends the construction: the history, and the page in its tab.
    void Attach(QWidget* page);

    // The two lists of page index with their captions as buddies.
    void MakeLists(int index, QLabel* termCaption, QLabel* typeCaption);
    // The buttons cmdClear(clearIndex) and cmdF(formulaIndex).
    void MakeButtons(int clearIndex, int formulaIndex);
    // The formula labels lbFormula(first..): a letter for each of letters,
    // then notes empty notes.
    QList<QLabel*> MakeFormulaLabels(int first, std::initializer_list<const char16_t*> letters, int notes);
    // The frame frameF(index) with the page's purpose and the picture
    // imgF(index) of formula (rich text; accessibleFormula in plain text).
    QFrame* MakeFormulaFrame(int index, const QString& purpose, const QString& formula,
                             const QString& accessibleFormula);
    // The formula panel over the labels and the frame, hidden.
    void MakeFormulaPanel(const QList<QLabel*>& labels, QLabel* rateNote, QLabel* termNote, QLabel* compounding,
                          QLabel* hiddenOutsideYears);

    // A row of the form: caption, field, the formula letter beside the
    // field and a note after the letter.
    struct FormRow {
        QLabel* caption = nullptr;
        QWidget* field = nullptr;
        QLabel* letter = nullptr;
        QLabel* note = nullptr;
    };
    // The form's first five rows: amount, rate (with "%"), term (caption
    // with the unit list, the periods label last), type (the frequency
    // list, its note across three columns) and payment.
    QGridLayout* MakeForm(const FormRow& amount, const FormRow& rate, const FormRow& term, QLabel* typeCaption,
                          QLabel* compounding, const FormRow& payment, QLabel* periods);
    // A form row below the first five; its note spans noteColumns columns.
    static void AddFormRow(QGridLayout* form, int row, const FormRow& parts, int noteColumns = 1);
    // Calc cmd(calc), the clear and formula buttons, then the shell's
    // buttons after.
    QHBoxLayout* MakeButtonRow(int calc, std::initializer_list<int> after);
    // The page from top to bottom: enterText, the form, result (if any),
    // the buttons, the note on the clear button and the formula frame.
    void LayOut(const QString& enterText, QLayout* form, QWidget* result, QHBoxLayout* buttons);

    // Key filters of the money, rate and term fields; money fields are
    // reformatted as they lose the focus.
    void FilterKeys(std::initializer_list<QLineEdit*> money, QLineEdit* rate);
    // The term field and the lists' first contents; connects the lists and buttons.
    void ConnectControls(QLineEdit* term);

    // Shows the frequency at index of the list (without selecting it there).
    void ShowFrequency(int index);
    // Refills the unit list for the frequency and names the term field after the unit.
    void FillTermUnits();
    void ApplyTermUnitRule();

    // The choices of the two lists, for a snapshot.
    struct Lists {
        int frequency = 0;
        int unit = 0;
    };
    Lists CurrentLists() const;
    // Puts back lists without running their handlers.
    void RestoreLists(const Lists& lists);

    ShellContext& context_;
    int frequency_ = 0;
    QComboBox* cmboPeriodLoan_ = nullptr;
    QComboBox* cboPeri2_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdF_ = nullptr;
    std::unique_ptr<FormulaPanel> formula_;
    PageHistory* history_ = nullptr;

private:
    QLineEdit* term_ = nullptr;
    QLabel* imgF_ = nullptr;
    QFrame* frameF_ = nullptr;
};
