#pragma once

#include "printing/print_layout.h"
#include "printing/print_options.h"
#include "printing/sheet_printer.h"
#include "shell/print_request.h"

#include <QDialog>

#include <optional>

class DesktopServices;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SettingsStore;

// frmPrintSetup, "Print Setup": which rows of a sheet to print and how the
// page looks. Opened modally by a print command, afresh each time: it starts
// from its design state, applies the stored choices and the sheet's
// highlighted area, and stores the choices again however it closes. OK
// prints through the system print dialog; "Preview..." shows the pages and
// "Save as PDF..." writes them to a PDF file.
class PrintSetupWindow : public QDialog {
    Q_OBJECT
public:
    PrintSetupWindow(const PrintRequest& request, SettingsStore& settings, DesktopServices& services,
                     QWidget* parent = nullptr);

    // The choices as the boxes show them.
    PrintOptions Options() const;
    PrintRange Range() const;
    // What OK would print now; nothing when the range does not give an area.
    std::optional<CellRange> Area() const;
    QString HeaderText() const;
    QString FooterText() const;
    SheetPrintJob Job() const;

    // The Click of cmdOK, cmdPreview and cmdPDF.
    void PrintToPrinter();
    void PrintPreview();
    void SavePdf();

    // A change of txtFromRow, and txtFromRow losing the focus.
    void FromRowChanged();
    void FromRowLeft();

    void done(int result) override;

private:
    void BuildControls();
    void Load();
    void Activate();
    void ShowSpecifyBoxes();
    // Checks the range before anything is printed; false after a message.
    bool RangeReady();
    // Shows a row box message and puts the From text up for retyping
    // (with the focus, when focus is set).
    void SayRowProblem(const QString& problem, bool focus);
    QString DocumentName() const;
    // The view's highlighted cells as one range (model rows and columns from 1).
    std::optional<CellRange> Highlighted() const;
    // The area the request's page prints: its own, or the view's used range.
    CellRange PageArea() const;

    PrintRequest request_;
    SettingsStore& settings_;
    DesktopServices& services_;
    int rowCount_ = 0;
    CellRange pageArea_;
    bool checking_ = false;  // a row message is up

    QGroupBox* fmePrintArea_ = nullptr;
    QRadioButton* optAll_ = nullptr;
    QRadioButton* optSpecify_ = nullptr;
    QRadioButton* optSelected_ = nullptr;
    QLineEdit* txtFromRow1_ = nullptr;
    QLineEdit* txtToRowMax_ = nullptr;
    QLineEdit* txtFromRow_ = nullptr;
    QLineEdit* txtToRow_ = nullptr;
    QLabel* fromLabel_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QLabel* lbPrintReport_ = nullptr;
    QCheckBox* chkTitle_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QCheckBox* chkSummary_ = nullptr;
    QCheckBox* chkDate_ = nullptr;
    QCheckBox* chkPageNum_ = nullptr;
    QCheckBox* chkRecNum_ = nullptr;
    QCheckBox* chkGridLine_ = nullptr;
    QCheckBox* chkCenter_ = nullptr;
    QCheckBox* chkColor_ = nullptr;
    QCheckBox* chkColHeader_ = nullptr;
    QCheckBox* chkAddPrincipal_ = nullptr;
    QComboBox* cboOrientation_ = nullptr;
    QCheckBox* chkFitWidth_ = nullptr;
    QCheckBox* chkRepeatLabels_ = nullptr;
};
