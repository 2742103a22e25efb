/*
 * Wires the Edit menu's actions to the sheet views F1Book(0..9) and to a QUndoGroup that gathers
 * every registered undo history. Focus changes pick the group's active history, and the group's
 * signals rewrite the Undo and Redo captions through ShowHistory. Cut, Copy and Paste choose their
 * target through Targets, which tests focus first and then the value of the activeSheet callback.
 * Views and histories must be registered before a command can reach them; until then commands skip
 * them.
 */
#include "shell/edit_commands.h"

#include "common/files/cell_text_limit.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "shell/active_sheet.h"
#include "shell/main_menus.h"
#include "shell/main_tabs.h"
#include "shell/paste_transpose.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

// Sheets Copy considers, in order, with the ActiveSheet value that selects
// each besides focus; the last one that qualifies wins. F1Book(1) and
// F1Book(9) have values no tab change assigns.
constexpr std::array<std::pair<int, int>, 8> kCopyOrder{{
    {0, ActiveSheetCode::CashFlowEntry},
    {1, 2},
    {4, ActiveSheetCode::LoanSchedule},
    {5, ActiveSheetCode::FixedTerm},
    {6, ActiveSheetCode::FixedLoan},
    {7, ActiveSheetCode::FixedRate},
    {8, ActiveSheetCode::InflationTable},
    {9, 88},
}};

}  // namespace

// The menus are held by reference, so they must outlive this object.
EditCommands::EditCommands(const MainMenus& menus, DesktopServices& services, std::function<int()> activeSheet,
                           std::function<int()> mainTab, QObject* parent)
    : QObject(parent), menus_(menus), services_(services), activeSheet_(std::move(activeSheet)),
      mainTab_(std::move(mainTab))
{
    histories_ = new QUndoGroup(this);
    connect(menus_.mnuUndo, &QAction::triggered, this, [this] { Undo(); });
    connect(menus_.mnuRedo, &QAction::triggered, this, [this] { Redo(); });
    connect(histories_, &QUndoGroup::undoTextChanged, this, [this] { ShowHistory(); });
    connect(histories_, &QUndoGroup::redoTextChanged, this, [this] { ShowHistory(); });
    connect(histories_, &QUndoGroup::canUndoChanged, this, [this] { ShowHistory(); });
    connect(histories_, &QUndoGroup::canRedoChanged, this, [this] { ShowHistory(); });
    connect(histories_, &QUndoGroup::activeStackChanged, this, [this] { ShowHistory(); });
    // Called once here so the Undo and Redo items start out correct before any history signal
    // fires.
    ShowHistory();
    connect(menus_.mnuCut, &QAction::triggered, this, [this] { Cut(); });
    connect(menus_.mnuCopy, &QAction::triggered, this, [this] { Copy(); });
    connect(menus_.mnuPaste, &QAction::triggered, this, [this] { Paste(); });
    connect(menus_.mnuPasteTranspose, &QAction::triggered, this, [this] { PasteTranspose(); });
    connect(menus_.mnuEdit, &QMenu::aboutToShow, this, [this] { MenuOpening(); });
}

void EditCommands::RegisterSheet(int index, SheetView* view)
{
    if (index < 0 || index >= int(sheets_.size()) || !view)
        return;
    sheets_[size_t(index)] = view;
    RegisterHistory(view->Undo().Stack(), view);
    // Only the cash-flow entry sheet controls whether the Edit menu is shown at all.
    if (index == 0) {
        connect(view, &SheetView::FocusEntered, this, [this] {
            menus_.mnuEdit->menuAction()->setVisible(true);
            menus_.mnuCut->setEnabled(true);
            menus_.mnuPaste->setEnabled(true);
        });
        connect(view, &SheetView::FocusLeft, this, [this](Qt::FocusReason reason) {
            // Opening a menu or leaving the window is no real loss of focus.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                menus_.mnuEdit->menuAction()->setVisible(false);
        });
    } else if (index == 2 || index == 3) {
        connect(view, &SheetView::FocusEntered, this, [this] {
            menus_.mnuCut->setEnabled(true);
            menus_.mnuPaste->setEnabled(true);
        });
    }
}

void EditCommands::RegisterHistory(QUndoStack* stack, QWidget* owner)
{
    if (!stack || !owner)
        return;
    histories_->addStack(stack);
    // The guards let the lambda notice a history or owner already destroyed. The connection uses
    // stack as its context, so it ends when the stack is deleted.
    QPointer<QUndoStack> guarded(stack);
    QPointer<QWidget> area(owner);
    connect(qApp, &QApplication::focusChanged, stack, [this, guarded, area](QWidget*, QWidget* now) {
        // Moving focus outside every registered owner changes nothing, so the last history chosen
        // stays active.
        if (guarded && area && now && (now == area || area->isAncestorOf(now)))
            histories_->setActiveStack(guarded);
    });
}

namespace {

class SettingStep : public QUndoCommand {
public:
    SettingStep(const QString& name, int before, int after, std::function<void(int)> apply)
        : QUndoCommand(name), before_(before), after_(after), apply_(std::move(apply))
    {
    }
    void undo() override { apply_(before_); }
    // QUndoStack::push calls redo at once, so pushing a step also applies after.
    void redo() override { apply_(after_); }

private:
    int before_;
    int after_;
    std::function<void(int)> apply_;
};

}  // namespace

void EditCommands::RecordSetting(const QString& name, int before, int after, std::function<void(int)> apply)
{
    if (QUndoStack* history = histories_->activeStack())
        history->push(new SettingStep(name, before, after, std::move(apply)));
    else
        apply(after);
}

void EditCommands::Undo()
{
    if (histories_->canUndo())
        histories_->undo();
}

void EditCommands::Redo()
{
    if (histories_->canRedo())
        histories_->redo();
}

// "&Undo Paste", "&Redo Typing in B3"; plain and disabled with nothing to take back.
void EditCommands::ShowHistory()
{
    const auto show = [](QAction* item, const QString& caption, bool can, const QString& text) {
        item->setEnabled(can);
        // Example: canUndo with undoText "Paste" gives "&Undo Paste"; an empty text or nothing to
        // undo leaves the bare "&Undo".
        item->setText(can && !text.isEmpty() ? caption + u' ' + text : caption);
    };
    show(menus_.mnuUndo, QStringLiteral("&Undo"), histories_->canUndo(), histories_->undoText());
    show(menus_.mnuRedo, QStringLiteral("&Redo"), histories_->canRedo(), histories_->redoText());
}

SheetView* EditCommands::Sheet(int index) const
{
    // QPointer::data() returns null for a view that has since been destroyed.
    return index >= 0 && index < int(sheets_.size()) ? sheets_[size_t(index)].data() : nullptr;
}

bool EditCommands::Targets(int index, int activeSheetValue) const
{
    const SheetView* view = Sheet(index);
    // A registered sheet is a target when it has the focus or when ActiveSheet holds its code,
    // even without focus.
    return view && (view->hasFocus() || activeSheet_() == activeSheetValue);
}

void EditCommands::Cut()
{
    if (SheetView* entry = Sheet(0))
        entry->Cut();
}

void EditCommands::Copy()
{
    SheetView* source = nullptr;
    // Every entry is tested and the last match overwrites earlier ones. Example: entry sheet
    // focused while ActiveSheet is 3 and F1Book(4) is registered, so F1Book(4) is copied.
    for (auto [index, value] : kCopyOrder)
        if (Targets(index, value))
            source = Sheet(index);
    if (source)
        source->Copy();
}

void EditCommands::Paste()
{
    if (Targets(0, ActiveSheetCode::CashFlowEntry)) {
        SheetView* entry = Sheet(0);
        // After a paste that reports rows, column 1 is selected from row 1 down to the active
        // cell's row.
        if (entry->Paste().Rows() > 0) {
            const int activeRow = entry->GetSheet().ActiveCell().row;
            entry->SelectRange({{1, 1}, {activeRow, 1}});
        }
    }
    // Not an else branch: when both sheets qualify, one Paste fills both.
    if (Targets(8, ActiveSheetCode::InflationTable))
        Sheet(8)->Paste();
}

void EditCommands::PasteTranspose()
{
    SheetView* entry = Sheet(0);
    if (!entry)
        return;
    ::Sheet& sheet = entry->GetSheet();
    const CellAddress active = sheet.ActiveCell();
    bool cut = false;
    const QStringList pieces = PasteTransposePieces(services_.ClipboardText(), &cut);
    // The whole column write is recorded as a single "Paste Transpose" step on the entry sheet's
    // own history.
    entry->Undo().Record(QStringLiteral("Paste Transpose"), [&] {
        ::Sheet::Batch batch(sheet);
        // Pieces go down the active cell's column. Example: active row 3 with 4 pieces fills rows
        // 3 to 6; a MaxRow of 5 stops it after row 5.
        for (int k = 0; k < pieces.size() && active.row + k <= sheet.MaxRow(); ++k)
            sheet.EnterTyped(active.row + k, active.col, pieces[k]);
    });
    // When PasteTransposePieces reports cut, the user is told with CellTextCutMessage after the
    // write.
    if (cut)
        services_.Inform(CellTextCutMessage());
}

void EditCommands::MenuOpening()
{
    // Visibility is rechecked each time the menu opens, so the item follows the current main tab.
    menus_.mnuPasteTranspose->setVisible(mainTab_() == MainTabs::Investment);
}
