/*
 * Shows the depreciation summary worksheet in a window of its own. There, asset rows can be
 * reordered, item numbers and titles edited, and the grid opened from, saved to or cleared into a
 * .twg file. Every change goes through RecordStep, which gives the undo history a way to put back
 * edited_, modified_, summaryRevision_, filePath_ and cut_ as they were before the step.
 * ReplaceData loads a copy of the caller's sheet, tagged with a revision and tied to no file. Open
 * and Delete All forget that revision. modified_ drives the caption and the discard question, and
 * cut_ sends the next Save through Save As.
 */
#include "depreciation/depr_zoom_window.h"

#include "common/files/cell_text_limit.h"
#include "common/focus/side_window.h"
#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "depreciation/depr_worksheet.h"
#include "depreciation/depr_worksheet_files.h"
#include "settings/window_geometry.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"
#include "shell/unsaved_changes.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Settings key under which the constructor restores, and closeEvent stores, this window's
// geometry.
constexpr QStringView kSubKey = u"frmZoomDepr";
const QString kCaption = QStringLiteral("Depreciations Summary");

// Sizes of the layout in twips, as pixels: 5000 x 3000 when nothing is
// stored, never smaller than 5000 x 3300 inside.
constexpr GeometryRule kGeometry{1, TwipsToPixels(5000), 1, TwipsToPixels(3000)};
constexpr int kMinWidth = TwipsToPixels(5000);
constexpr int kMinHeight = TwipsToPixels(3300);

}  // namespace

DeprZoomWindow::DeprZoomWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName(QStringLiteral("frmZoomDepr"));
    MakeSideWindow(this);
    setWindowTitle(kCaption);
    BuildLayout();
    BuildMenu();
    // Must follow BuildLayout, because it checks optRC_ and enables moveUp_ and moveDown_, which
    // BuildLayout creates.
    SelectOption(0);
    // Undo and redo reach this window's history from its own keys too.
    if (context_.menus.mnuUndo)
        addActions({context_.menus.mnuUndo, context_.menus.mnuRedo});
    // history_ exists only after BuildLayout, so its stack can be registered only here.
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), this);
    RestoreWindowGeometry(*this, context_.settings, kSubKey, kGeometry);
}

void DeprZoomWindow::BuildLayout()
{
    fa_ = new GridView(this);
    fa_->setObjectName(QStringLiteral("fa"));
    fa_->setAccessibleName(QStringLiteral("Depreciations summary"));
    fa_->horizontalHeader()->setHighlightSections(false);
    // Item numbers and titles are typed here.
    fa_->SetEditRule([](int, int col) { return col == 0 || col == kDeprTitleColumn; });
    connect(fa_, &GridView::CellEdited, this, [this] { MarkEdited(); });
    // The history works on the grid object the view owns. ReplaceData and Open assign new contents
    // into that same object and then Reset the history.
    history_ = new GridUndo(fa_->Grid(), this);
    // Edits the view performs itself go through RecordStep, so they land in the same history as
    // Move and Delete All.
    fa_->SetStepRecorder([this](const QString& name, const std::function<void()>& edit) { RecordStep(name, edit); });

    auto tool = [this](const char* name, const QString& tip, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(tip);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        return button;
    };
    moveUp_ = tool("cmd(4)", QStringLiteral("Move Up"), QStyle::SP_ArrowUp);
    moveDown_ = tool("cmd(5)", QStringLiteral("Move Down"), QStyle::SP_ArrowDown);
    QToolButton* open = tool("cmd(1)", QStringLiteral("Open"), QStyle::SP_DialogOpenButton);
    QToolButton* save = tool("cmd(6)", QStringLiteral("Save All"), QStyle::SP_DialogSaveButton);
    QToolButton* deleteAll = tool("cmd(3)", QStringLiteral("Delete All"), QStyle::SP_DialogDiscardButton);
    QToolButton* exit = tool("cmd(0)", QStringLiteral("Exit"), QStyle::SP_DialogCloseButton);
    connect(moveUp_, &QToolButton::clicked, this, [this] { MoveUp(); });
    connect(moveDown_, &QToolButton::clicked, this, [this] { MoveDown(); });
    connect(open, &QToolButton::clicked, this, [this] { Open(); });
    connect(save, &QToolButton::clicked, this, [this] { SaveAll(); });
    connect(deleteAll, &QToolButton::clicked, this, [this] { DeleteAll(); });
    connect(exit, &QToolButton::clicked, this, &QWidget::close);

    auto* group = new QButtonGroup(this);
    const std::array<QString, 3> captions{QStringLiteral("Row"), QStringLiteral("Col"), QStringLiteral("Area")};
    auto* options = new QHBoxLayout;
    // Button ids 0 to 2 are the indices SelectOption maps to row, column and free selection.
    for (int i = 0; i < 3; ++i) {
        optRC_[size_t(i)] = new QRadioButton(captions[size_t(i)], this);
        optRC_[size_t(i)]->setObjectName(QStringLiteral("optRC(%1)").arg(i));
        group->addButton(optRC_[size_t(i)], i);
        options->addWidget(optRC_[size_t(i)]);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { SelectOption(id); });
    options->addStretch();
    auto* hint = new QLabel(QStringLiteral("Double click column 1 and 2 to edit"), this);
    hint->setObjectName(QStringLiteral("lbZoomHint"));
    hint->setWordWrap(true);

    auto* tools = new QHBoxLayout;
    tools->addWidget(moveUp_);
    tools->addWidget(moveDown_);
    tools->addSpacing(12);
    for (QToolButton* button : {open, save, deleteAll})
        tools->addWidget(button);
    tools->addStretch();
    tools->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(options);
    layout->addWidget(fa_, 1);
    layout->addWidget(hint);
    setMinimumSize(kMinWidth, kMinHeight);
}

void DeprZoomWindow::BuildMenu()
{
    menu_ = new QMenu(this);
    auto add = [this](const char* name, const QString& caption, auto slot) {
        QAction* action = menu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    add("mnuFaCopyAll", QStringLiteral("Copy &All"), [this] {
        const GridModel& grid = fa_->Grid();
        // Copies the whole grid, header and total row included, with a carriage return passed as
        // the separator, as the Copy entry below also does.
        context_.services.SetClipboardText(grid.ClipText(grid.All(), u"\r"));
    });
    add("mnuFaCopy", QStringLiteral("&Copy"), [this] { context_.services.SetClipboardText(fa_->SelectionClipText(u"\r")); });
    add("mnuFaOpen", QStringLiteral("&Open"), [this] { Open(); });
    add("mnuFaSave", QStringLiteral("&Save"), [this] { Save(); });
    // Save As is the Save All button's action: it always asks for a path.
    add("mnuFaSaveAs", QStringLiteral("Save A&s"), [this] { SaveAll(); });
    // Clear is Delete All, with the same question and the same undo step.
    add("mnuFaClear", QStringLiteral("Clea&r"), [this] { DeleteAll(); });
    fa_->SetContextMenu(menu_);
}

void DeprZoomWindow::ReplaceData(const GridModel& sheet, quint64 revision, bool unsaved)
{
    // Works on a copy, so the caller's sheet is left untouched. The copy gets one fixed header row
    // and no fixed columns, because column 0 holds editable item numbers.
    GridModel copy = sheet;
    copy.SetFixedRows(1);
    copy.SetFixedCols(0);  // item numbers can be typed here
    FormatDeprWorksheet(copy);
    fa_->Grid() = std::move(copy);
    // The old steps belong to the grid just replaced, so the history starts over; the revision
    // records which summary this grid came from.
    history_->Reset();
    edited_ = false;
    summaryRevision_ = revision;
    // The data came from the caller, not from a file. unsaved decides whether the caption shows
    // the grid as modified and whether Open, Delete All or Clear ask before discarding it.
    SetFile(QString(), unsaved);
}

void DeprZoomWindow::RecordStep(const QString& name, const std::function<void()>& action)
{
    // The inner closure takes edited_, modified_, summaryRevision_, filePath_ and cut_ by value
    // when the factory is called. It puts all five back, through SetFile for the path and flag,
    // which also redraws the caption. Undoing Delete All thus brings back the file name and the
    // flags it cleared.
    history_->Record(name, action, [this] {
        return [this, edited = edited_, modified = modified_, revision = summaryRevision_, path = filePath_,
                cut = cut_] {
            edited_ = edited;
            summaryRevision_ = revision;
            cut_ = cut;
            SetFile(path, modified);
        };
    });
}

void DeprZoomWindow::SelectOption(int index)
{
    // Ids outside 0 to 2 are ignored.
    if (index < 0 || index > 2)
        return;
    optRC_[size_t(index)]->setChecked(true);
    static constexpr std::array<GridSelection, 3> modes{GridSelection::ByRow, GridSelection::ByColumn,
                                                        GridSelection::Free};
    fa_->SetSelectMode(modes[size_t(index)]);
    // Moving rows is possible only in Row mode (index 0); in Col and Area mode both arrows are
    // disabled.
    moveUp_->setEnabled(index == 0);
    moveDown_->setEnabled(index == 0);
}

void DeprZoomWindow::MoveUp()
{
    Move(-1);
}

void DeprZoomWindow::MoveDown()
{
    Move(1);
}

void DeprZoomWindow::Move(int step)
{
    const QModelIndex current = fa_->currentIndex();
    if (!current.isValid())
        return;
    // The view's row does not count the fixed header, so the fixed rows are added to get the grid
    // row MoveDeprItem expects. For example, view row 0 becomes grid row 1, the first asset.
    const int row = current.row() + fa_->Grid().FixedRows();
    RecordStep(step < 0 ? QStringLiteral("Move Up") : QStringLiteral("Move Down"), [&] {
        // When MoveDeprItem refuses (the header, the first asset going up, the last asset going
        // down, the total row), nothing is selected or marked edited; RecordStep is still called
        // either way.
        if (const std::optional<int> moved = MoveDeprItem(fa_->Grid(), row, step)) {
            const int rows[] = {*moved};
            fa_->SelectRows(rows);
            fa_->scrollTo(fa_->IndexOf(*moved, current.column()));
            MarkEdited();  // a new order is work the user would not want replaced unasked
        }
    });
}

void DeprZoomWindow::MarkEdited()
{
    edited_ = true;
    // edited_ is set on every edit, but modified_ and the caption change only on the first one
    // after a load or save.
    if (!modified_) {
        modified_ = true;
        UpdateCaption();
    }
}

void DeprZoomWindow::Open()
{
    // Asked before the dialog, so unsaved work can be saved first or the open given up.
    if (!MayDiscard())
        return;
    const QString path = AskDeprOpenPath(context_);
    // A cancelled dialog, or a path that is not an existing file, ends the open without a message.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    GridModel loaded;
    const GridFileResult result = LoadGridFile(path, loaded);
    if (!result) {
        context_.services.Warn(result.message);
        return;
    }
    // Checked after loading, so a grid file of another kind is refused with its row and column
    // counts named.
    if (!IsDeprWorksheetShape(loaded)) {
        context_.services.Warn(QStringLiteral("The file \"%1\" is not a depreciation worksheet: it has %2 rows and %3 "
                                              "columns.")
                                   .arg(QFileInfo(path).fileName())
                                   .arg(loaded.Rows())
                                   .arg(loaded.Cols()));
        return;
    }
    // Same fixed-row setup and formatting as ReplaceData.
    loaded.SetFixedRows(1);
    loaded.SetFixedCols(0);
    FormatDeprWorksheet(loaded);
    fa_->Grid() = std::move(loaded);
    history_->Reset();
    SelectOption(0);
    fa_->SelectRange(fa_->Grid().All());
    // A worksheet read from a file is no longer tied to any summary revision.
    summaryRevision_.reset();
    // cut_ also makes Save fall through to Save As, so a grid read only in part is never written
    // back over the file it came from.
    cut_ = result.cut;
    SetFile(path, cut_);  // what was cut is missing from the grid, not from the file
    if (cut_) {
        context_.services.Warn(QStringLiteral("The file \"%1\" was cut when read. %2 Save the worksheet under another "
                                              "name to keep the file whole.")
                                   .arg(QFileInfo(path).fileName(), CellTextCutMessage()));
    }
}

bool DeprZoomWindow::SaveAll()
{
    const QString path = AskDeprSavePath(context_, filePath_);
    // An empty path, from a cancel or from refusing to replace a file, gives false without
    // writing. Callers such as MayDiscard act on that result.
    return !path.isEmpty() && SaveTo(path);
}

bool DeprZoomWindow::Save()
{
    // With no path yet, or with a file that was cut when read, a path is asked for instead.
    if (filePath_.isEmpty() || cut_)
        return SaveAll();
    return SaveTo(filePath_);
}

bool DeprZoomWindow::SaveTo(const QString& path)
{
    if (!SaveDeprWorksheetFile(context_, path, fa_->Grid()))
        return false;
    // The file now holds the whole grid, so cut_ is cleared. The window takes on the new path,
    // unmodified, and Saved is emitted.
    cut_ = false;
    SetFile(path, false);
    emit Saved();
    return true;
}

bool DeprZoomWindow::MayDiscard()
{
    if (!modified_)
        return true;
    // With no file, the question names the window; otherwise it names the file.
    const QString document = filePath_.isEmpty()
        ? QStringLiteral("the depreciation worksheet in the \"%1\" window").arg(kCaption)
        : QStringLiteral("the depreciation worksheet \"%1\"").arg(QFileInfo(filePath_).fileName());
    // The offered Save goes through Save, so a new or cut worksheet gets the Save As dialog.
    return MayDiscardChanges(context_.services, document, [this] { return Save(); });
}

void DeprZoomWindow::DeleteAll()
{
    // Unsaved work gets the Save / Discard / Cancel question instead.
    if (!(modified_ ? MayDiscard() : context_.services.AskYes(kDeleteAllQuestion)))
        return;
    // The clear is an undo step. It unties the worksheet from its file and revision and leaves it
    // unmodified; undo brings the path and flags back through RecordStep's closure.
    RecordStep(QStringLiteral("Delete All"), [this] {
        ClearDeprWorksheet(fa_->Grid());
        summaryRevision_.reset();
        cut_ = false;
        SetFile(QString(), false);
    });
}

void DeprZoomWindow::SetFile(const QString& path, bool modified)
{
    // Path and modified flag change together here, so the caption always matches both.
    filePath_ = path;
    modified_ = modified;
    UpdateCaption();
}

void DeprZoomWindow::UpdateCaption()
{
    // With no file, the caption is the window name marked by DocumentCaption. With a file, the
    // mark goes on the file name inside brackets after the window name.
    setWindowTitle(filePath_.isEmpty()
                       ? DocumentCaption(kCaption, modified_)
                       : kCaption + QStringLiteral(" [") + DocumentCaption(QFileInfo(filePath_).fileName(), modified_) + u']');
}

void DeprZoomWindow::closeEvent(QCloseEvent* event)
{
    // Unload: the geometry is kept; the data stay for the next Zoom.
    SaveWindowGeometry(*this, context_.settings, kSubKey);
    QWidget::closeEvent(event);
}

void DeprZoomWindow::changeEvent(QEvent* event)
{
    // Formatting is applied again each time the window becomes active, so the grid regains
    // FormatDeprWorksheet's look whatever happened to it while inactive.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormatDeprWorksheet(fa_->Grid());
    QWidget::changeEvent(event);
}
