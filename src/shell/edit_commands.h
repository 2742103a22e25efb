#pragma once

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class DesktopServices;
class QUndoGroup;
class QUndoStack;
class SheetView;
struct MainMenus;

// The Edit menu: Undo and Redo of the sheet that has (or last had) the
// focus; Cut, Copy, Paste and Paste Transpose on the sheets F1Book(0..9),
// chosen by focus and by ActiveSheet; and the menu's own visibility, which
// follows the focus of the cash-flow entry sheet.
class EditCommands : public QObject {
    Q_OBJECT
public:
    EditCommands(const MainMenus& menus, DesktopServices& services, std::function<int()> activeSheet,
                 std::function<int()> mainTab, QObject* parent);

    // Makes sheet view F1Book(index) known to the commands (index 0..9).
    void RegisterSheet(int index, SheetView* view);

    // Makes another history known (a grid's or a page's); it becomes the one
    // Undo and Redo act on while focus is inside owner.
    void RegisterHistory(QUndoStack* stack, QWidget* owner);

    // Runs apply(after) as a step called name of the history Undo acts on
    // now, whose undo runs apply(before): a change of how every page shows
    // its figures (the Decimal menu), taken back where the user is working.
    // Without a history it is only run.
    void RecordSetting(const QString& name, int before, int after, std::function<void(int)> apply);

    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void PasteTranspose();
    // Runs when the Edit menu opens.
    void MenuOpening();

private:
    SheetView* Sheet(int index) const;
    void ShowHistory();
    bool Targets(int index, int activeSheetValue) const;

    const MainMenus& menus_;
    DesktopServices& services_;
    std::function<int()> activeSheet_;
    std::function<int()> mainTab_;
    std::array<QPointer<SheetView>, 10> sheets_;
    QUndoGroup* histories_ = nullptr;
};
