#pragma once

#include "depreciation/depr_worksheet.h"

#include <QDialog>
#include <QString>

class DeprAssetTarget;
class QLineEdit;
class QPushButton;
class SettingsStore;
class UpDown;
struct ShellContext;

// The dialog's last entries in the settings store (sub-key "frmAddDepr"):
// "BASE", "START" and "LIFE" as typed, "2001", "2001" and "15" when empty.
struct DeprAddEntries {
    QString base;
    QString start;
    QString life;
};
DeprAddEntries ReadDeprAddEntries(const SettingsStore& store);

// frmDeprAdd, "Depreciation Item Information": asks for the title of an
// asset, the year its depreciation starts and the worksheet's time axis
// (base year and maximum years), then adds the asset to the summary
// worksheet. The worksheet changes on OK only. Modal for the whole program;
// it deletes itself when closed and stores its entries and position whether
// it closes by OK or Cancel.
class DeprAddDialog : public QDialog {
    Q_OBJECT
public:
    // item: the asset's basis and yearly amounts; the dialog adds its title
    // and starting year. Load: position and entries from the settings store;
    // while the worksheet holds assets, its own base year and Maximum Years.
    DeprAddDialog(DeprAssetTarget& page, ShellContext& context, DeprItem item, QWidget* parent);

    // "OK": checks the entries (each problem gets a message and the dialog
    // stays open), asks before amounts would fall off the time axis (No
    // keeps the dialog open and the worksheet as it was), lays out the axis,
    // adds the asset, shows the Summary page and closes.
    void Accept();

protected:
    void done(int result) override;

private:
    void BuildLayout();
    void StepYears(int step);
    void BaseChanged();
    // Warns with text, puts the focus on field and selects its text.
    void Refuse(const QString& text, QLineEdit* field);
    // Asks whether the amounts in dropped may be left out of the axis
    // base, years.
    bool MayDrop(const std::vector<DeprOffAxis>& dropped, int base, int years);

    DeprAssetTarget& page_;
    ShellContext& context_;
    DeprItem item_;
    bool changingBase_ = false;

    QLineEdit* txtTitle_ = nullptr;
    QLineEdit* txtStart_ = nullptr;
    QLineEdit* txtBase_ = nullptr;
    QLineEdit* txtLife_ = nullptr;
    UpDown* upDown1_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};
