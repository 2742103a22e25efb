#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class DesktopServices;
class GridUndo;
class GridView;
class QLineEdit;
class QMenu;
class QPushButton;
class SettingsStore;
class UrlDialog;

// frmLinks, "My Financial Links": a book of financial web sites kept in
// Links.twg of the data folder. A link opens in the browser (web addresses
// only); links are added above the current one, edited, removed, moved and
// saved back to the file. An edited list shows an asterisk in the caption and
// is asked about (Save, Discard, Cancel) before the window closes; a file that
// was not read whole is replaced only when the user says so. The window's
// place and size are kept in "\frmLinks".
class LinksWindow : public QWidget {
    Q_OBJECT
public:
    LinksWindow(SettingsStore& settings, DesktopServices& services, QString dataFolder, QWidget* parent = nullptr);

    // The window's load: geometry, then the list from the file.
    void Load();

    GridView& List() const { return *fd_; }
    GridUndo& History() const { return *history_; }
    QString LinksFilePath() const;
    // The current link's grid row (1 = first link); 0 when there is none.
    int CurrentRow() const;
    void SelectRow(int row);

    // The Click of cmd(0..6).
    void OpenLink();
    void EditLink();
    void AddLink();
    void RemoveLink();
    void MoveUp();
    void MoveDown();
    void SaveLinks();

    // True while the list has changes that are not saved.
    bool IsModified() const { return modified_; }
    // Asks about unsaved changes; true when the window may close and drop them.
    bool MayClose();

    // How the add and edit dialog is shown; tests answer it in place. The
    // default runs it modally and reports whether OK closed it.
    std::function<bool(UrlDialog&)> runDialog;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void LoadList();
    void ShowList();
    void ShowCurrentAddress();
    void UpdateMenu();
    QString Address(int row) const;
    QString Title(int row) const;
    // Saves the list; false when the user declined or the save failed.
    bool Save();
    void SetModified(bool modified);
    // Runs action as one step of the list's history; undo puts back the
    // current link with the list.
    void RecordStep(const QString& name, const std::function<void()>& action);

    SettingsStore& settings_;
    DesktopServices& services_;
    QString dataFolder_;
    QLineEdit* txtURL_ = nullptr;
    std::array<QPushButton*, 7> cmd_{};
    GridView* fd_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuDelete_ = nullptr;
    bool modified_ = false;
    GridUndo* history_ = nullptr;
    // The file was refused or cut when read: Save asks before replacing it.
    bool saveAsks_ = false;
    // There was no file when the window opened: one there now is not ours.
    bool createsFile_ = false;
};
