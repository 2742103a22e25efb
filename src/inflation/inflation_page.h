#pragma once

#include "common/sheet/sheet.h"
#include "inflation/inflation_table.h"
#include "shell/page_history.h"

#include <QPalette>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QUndoStack;
class SheetView;
struct ShellContext;

// The Inflation tab: the table of yearly rates F1Book(8) (years as row
// headings, rates in percent in column 1), the conversion of an amount
// between two years of it (cmd(9) right to left, cmd(10) left to right) by
// the mid-year or the beginning-year convention, a new table over a range of
// years, and the table files (*.inf). The path of the table in use is the
// shell's (inflationFilePath, setInflationFile); the caption follows it. A
// file that was refused or cut when read is not saved over unasked: Save
// then asks for a file name. An edited table is asked about (Save, Discard,
// Cancel) before it is replaced or the program ends. The context must
// outlive the page.
class InflationPage : public QWidget {
    Q_OBJECT
public:
    InflationPage(ShellContext& context, QWidget* page);

    // Start-up: reads the table file the shell remembers; without one the
    // built-in table (1988 to 2000 at 3 %) stays. Fills the year lists. A
    // file that cannot be read, or holds more years than a table, is named
    // in a message.
    void Load();
    // The history of the conversions (the arrows, the years, the
    // convention); the table's own changes have the sheet's history.
    QUndoStack* ConversionHistory() const { return conversion_->Stack(); }

    // Computes txtYear1 from txtYear2 (RightToLeft) or txtYear2 from txtYear1
    // over the years chosen in the lists; an amount that is no number, or a
    // conversion without a finite result, leaves the target as it was.
    void InfConvert(InflationDirection direction);
    // cmd(9): InfConvert right to left; txtYear1 then holds the result.
    void InfConvertLeft();
    // cmd(10): InfConvert left to right; txtYear2 then holds the result.
    void InfConvertRight();
    // The field that holds the last result is computed again.
    void RecomputeResult();

    // The buttons of the page.
    void NewInfFile();
    void CancelNewTable();
    void ApplyNewTable();
    void OpenInfFile();
    // Both say whether the table was saved.
    bool SaveInf();
    bool SaveAsInf();

    // The name the caption shows for the table: its file's, or "Untitled"
    // while the table is not what the shell's file holds (it was refused).
    QString DocumentName() const;
    // True while the table differs from what was last read or saved.
    bool IsModified() const;
    // Asks about an edited table before it goes; true when it may go.
    bool MayDiscardTable();

    Sheet& Table() { return table_; }
    // True while field holds a computed result (shown yellow).
    bool HoldsResult(const QLineEdit* field) const;

signals:
    // The document name or the modified mark changed.
    void DocumentChanged();

private:
    void BuildControls();
    PageHistory::Snapshot ConversionSnapshot();
    QLayout* BuildConversionFrame();
    QLayout* BuildNewTableFrame();
    void FillYearLists();
    void SelectFirstAndLastYears();
    void MarkResult(QLineEdit* field, bool result);
    void EmptyResultField();
    void YearChosen(int list, int index);
    void TableEdited(int row);
    void DefaultToggled(bool ticked);
    void UpdateAmountTips();
    InflationConvention Convention() const;
    // Saves the table to path; a failure is shown and gives false.
    bool WriteTable(const QString& path);
    // The table now matches the shell's file as read or saved;
    // mayOverwrite false when Save must not write that file unasked.
    void TableMatchesFile(bool mayOverwrite);
    void CheckModified();
    // What goes back with the table on undo: its years, the years chosen, the amounts.
    std::function<void()> TableState();

    ShellContext& context_;
    Sheet table_;
    SheetView* f1Book8_ = nullptr;
    PageHistory* conversion_ = nullptr;
    int year1Row_ = 1;
    int year2Row_ = 1;
    bool result1_ = false;
    bool result2_ = false;
    QPalette amountPalette_;
    // The table as last read or saved; the mark shows while it differs.
    InflationRows savedRows_;
    bool modified_ = false;
    // The shell's file was refused (the table is not from it) or cut.
    bool refused_ = false;
    bool saveAsks_ = false;
    // The shell's file did not exist when read: one there now is not ours.
    bool createsFile_ = false;

    QComboBox* cmboYear1_ = nullptr;
    QComboBox* cmboYear2_ = nullptr;
    QLineEdit* txtYear1_ = nullptr;
    QLineEdit* txtYear2_ = nullptr;
    QRadioButton* optMidYr_ = nullptr;
    QRadioButton* optBeginYr_ = nullptr;
    QGroupBox* newTableFrame_ = nullptr;  // Frame1(0)
    QLineEdit* txtStartYear_ = nullptr;
    QLineEdit* txtEndYear_ = nullptr;
    QCheckBox* chkDefault_ = nullptr;
    QLineEdit* txtInfRate_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdNewInfFile_ = nullptr;
    QPushButton* cmdOpenInfFile_ = nullptr;
    QPushButton* cmdSaveInf_ = nullptr;
    QPushButton* cmdSaveAsInf_ = nullptr;
    QPushButton* cmdLinks_ = nullptr;  // cmdDpr(2)
};
