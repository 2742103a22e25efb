/*
 * Runs the links book window: a grid of titles and addresses loaded from Links.twg in the data
 * folder, with picture buttons, an address box and a context menu. Every change to the list goes
 * through RecordStep, so each becomes one undo step, and the undo stack's clean state drives the
 * modified flag and the caption. Load must run after construction: it restores geometry, fills the
 * grid, then resets the history so that loading is nothing to undo. Loading sets saveAsks_ and
 * createsFile_, which make Save ask before writing, and closing asks about unsaved changes first.
 */
#include "links/links_window.h"

#include "common/files/cell_text_limit.h"
#include "common/focus/side_window.h"
#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "links/link_address.h"
#include "links/url_dialog.h"
#include "settings/settings_store.h"
#include "settings/window_geometry.h"
#include "shell/unsaved_changes.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QUndoStack>
#include <QVBoxLayout>

#include <array>

namespace {

// Settings subkey under which the window's place and size are kept.
constexpr QStringView kSubKey = u"frmLinks";
// The window's caption, also the title of its warnings; SetModified rebuilds the caption from it.
const QString kCaption = QStringLiteral("My Financial Links");
// Column widths of a list that starts without a file, in pixels.
constexpr int kTitleWidth = 260;
constexpr int kAddressWidth = 250;

// One button's look. The fallback picture is ignored when glyph is non-zero, which is why those
// entries carry SP_CustomBase.
struct ButtonLook {
    const char* tip;
    const char* themeIcon;
    QStyle::StandardPixmap fallback;
    char16_t glyph;  // drawn instead of the fallback when not 0
};

// cmd(0..6): pictures with tool tips instead of captions; the desktop's icon
// theme first, else the style's pictures or a drawn sign.
constexpr std::array<ButtonLook, 7> kButtons{{
    {"Open and Connect", "internet-web-browser", QStyle::SP_DirLinkIcon, 0},
    {"Edit", "document-edit", QStyle::SP_CustomBase, u'\u270E'},
    {"Insert", "list-add", QStyle::SP_CustomBase, u'+'},
    {"Remove", "list-remove", QStyle::SP_TrashIcon, 0},
    {"Move Up", "go-up", QStyle::SP_ArrowUp, 0},
    {"Move Down", "go-down", QStyle::SP_ArrowDown, 0},
    {"Save", "document-save", QStyle::SP_DialogSaveButton, 0},
}};

// A sign drawn as a 16-pixel picture.
QIcon GlyphIcon(QChar glyph, const QWidget* widget)
{
    // Drawn at double size with a device pixel ratio of 2, so the 16-pixel sign stays sharp on
    // high-density screens.
    QPixmap picture(32, 32);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = widget->font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    // The pen takes the widget's button text colour, so the sign matches the palette of the window
    // it is made for.
    painter.setPen(widget->palette().color(QPalette::ButtonText));
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString(glyph));
    return QIcon(picture);
}

}  // namespace

// The window is top-level through Qt::Window even with a parent. Nothing is read from the file
// here; Load does that.
LinksWindow::LinksWindow(SettingsStore& settings, DesktopServices& services, QString dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), services_(services), dataFolder_(std::move(dataFolder))
{
    setObjectName(QStringLiteral("frmLinks"));
    MakeSideWindow(this);
    setWindowTitle(kCaption);
    setMinimumSize(TwipsToPixels(3000), TwipsToPixels(3500));
    // The default runner; tests may replace runDialog after construction to answer the dialog
    // without showing it.
    runDialog = [](UrlDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    BuildControls();
}

void LinksWindow::BuildControls()
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    // Button i is named cmd(i) and stored in cmd_[i]; the connect loop below relies on this order
    // matching its actions array.
    for (int i = 0; i < int(kButtons.size()); ++i) {
        const ButtonLook& look = kButtons[size_t(i)];
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmd(%1)").arg(i));
        // A drawn sign replaces the style picture only when glyph is set; either one is the
        // fallback handed to fromTheme.
        const QIcon fallback = look.glyph ? GlyphIcon(QChar(look.glyph), this) : style()->standardIcon(look.fallback);
        button->setIcon(QIcon::fromTheme(QString::fromLatin1(look.themeIcon), fallback));
        button->setToolTip(QString::fromLatin1(look.tip));
        button->setAccessibleName(button->toolTip());
        buttons->addWidget(button);
        cmd_[size_t(i)] = button;
    }
    txtURL_ = new QLineEdit(this);
    txtURL_->setObjectName(QStringLiteral("txtURL"));
    txtURL_->setAccessibleName(QStringLiteral("Web address"));
    buttons->addSpacing(6);
    buttons->addWidget(txtURL_, 1);

    fd_ = new GridView(this);
    fd_->setObjectName(QStringLiteral("fd"));
    fd_->setAccessibleName(QStringLiteral("Links"));
    fd_->SetSelectMode(GridSelection::ByRow);
    fd_->SetStretchLastColumn(true);

    history_ = new GridUndo(fd_->Grid(), this);
    // The stack's clean state, not each edit, sets the modified flag, so undoing back to the saved
    // point clears the mark again.
    connect(history_->Stack(), &QUndoStack::cleanChanged, this, [this](bool clean) { SetModified(!clean); });
    // The window stands alone, so it takes the undo keys itself.
    QAction* undo = history_->Stack()->createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuLinksUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    QAction* redo = history_->Stack()->createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuLinksRedo"));
    // Redo takes both Ctrl+Shift+Z and Ctrl+Y, whatever the platform's standard redo key is.
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({undo, redo});

    popupMenu_ = new QMenu(QStringLiteral("PopupMenu"), this);
    popupMenu_->setObjectName(QStringLiteral("PopupMenu"));
    // Adds a named menu item wired to a member slot and returns it, so the Open and Delete items
    // can be kept for UpdateMenu.
    const auto addItem = [this](const char* name, const QString& caption, void (LinksWindow::*slot)()) {
        QAction* item = popupMenu_->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
        return item;
    };
    mnuOpen_ = addItem("mnuOpen", QStringLiteral("Open"), &LinksWindow::OpenLink);
    popupMenu_->addSeparator();
    addItem("mnuEdit", QStringLiteral("Edit"), &LinksWindow::EditLink);
    addItem("mnuAdd", QStringLiteral("Add"), &LinksWindow::AddLink);
    mnuDelete_ = addItem("mnuDelete", QStringLiteral("Delete"), &LinksWindow::RemoveLink);
    addItem("mnuSave", QStringLiteral("Save"), &LinksWindow::SaveLinks);
    fd_->SetContextMenu(popupMenu_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(buttons);
    column->addWidget(fd_, 1);

    // Same order as kButtons: cmd_[i] runs actions[i].
    const std::array<void (LinksWindow::*)(), 7> actions{&LinksWindow::OpenLink, &LinksWindow::EditLink,
                                                         &LinksWindow::AddLink,  &LinksWindow::RemoveLink,
                                                         &LinksWindow::MoveUp,   &LinksWindow::MoveDown,
                                                         &LinksWindow::SaveLinks};
    for (size_t i = 0; i < actions.size(); ++i)
        connect(cmd_[i], &QPushButton::clicked, this, actions[i]);
    // Open is usable only while the address box holds text; it starts disabled because the box
    // starts empty.
    connect(txtURL_, &QLineEdit::textChanged, this, [this](const QString& text) { cmd_[0]->setEnabled(!text.isEmpty()); });
    cmd_[0]->setEnabled(false);
    // Moving the current cell shows that link's address in the box; typing in the box never
    // changes the list.
    connect(fd_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowCurrentAddress(); });
    connect(fd_, &QAbstractItemView::doubleClicked, this, [this] { OpenLink(); });
    // The menu items are enabled or disabled from the current row just before the menu shows.
    connect(popupMenu_, &QMenu::aboutToShow, this, [this] { UpdateMenu(); });
}

QString LinksWindow::LinksFilePath() const
{
    return dataFolder_ + QStringLiteral("/Links.twg");
}

void LinksWindow::Load()
{
    RestoreWindowGeometry(*this, settings_, kSubKey,
                          {TwipsToPixels(3100), TwipsToPixels(9000), TwipsToPixels(3500), TwipsToPixels(6000)});
    // The history is reset after the list is in place, so loading leaves nothing to undo and the
    // stack starts clean.
    LoadList();
    history_->Reset();
}

void LinksWindow::LoadList()
{
    const QString path = LinksFilePath();
    // A missing file leaves an empty list; createsFile_ then makes Save go through MayReplaceFile
    // before writing.
    if (!QFileInfo::exists(path)) {
        createsFile_ = true;
        services_.Warn(QStringLiteral("File 'Links.twg' not found in the '%1' directory. You may not view the web sites "
                                      "links book. You need to restore the file or reinstall the program.")
                           .arg(dataFolder_));
        ShowList();
        return;
    }
    GridModel grid;
    const GridFileResult result = LoadGridFile(path, grid);
    // A failed read, or a grid without a heading row and two columns, gives an empty list. A
    // failed read is explained by result.message; a readable but unusable grid gets its own
    // reason. saveAsks_ makes Save ask before overwriting the file.
    if (!result || grid.Rows() < 1 || grid.Cols() < 2) {
        const QString why = result ? QStringLiteral("It holds no list of titles and addresses.") : result.message;
        services_.Warn(QStringLiteral("The links book '%1' cannot be read. %2 The list starts empty; Save asks before "
                                      "it replaces the file.")
                           .arg(path, why));
        saveAsks_ = true;
        ShowList();
        return;
    }
    // The file was read but some cell text was cut; the list is kept, yet Save asks before
    // replacing the file with it.
    if (result.cut) {
        services_.Inform(QStringLiteral("In the links book '%1': %2 Save asks before it replaces the file.")
                             .arg(path, CellTextCutMessage()));
        saveAsks_ = true;
    }
    // One heading row; titles and addresses without control characters.
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    // Row 0 holds the headings and is left as read; only the title and address columns are
    // cleaned, so any further columns keep their text.
    for (int row = 1; row < grid.Rows(); ++row)
        for (int col : {0, 1})
            grid.SetText(row, col, CleanLinkText(grid.Text(row, col)));
    // The loaded grid replaces the view's grid whole; ShowList then styles the headings.
    fd_->Grid() = std::move(grid);
    ShowList();
}

// The list as loaded, or an empty one with its headings; the first link current.
void LinksWindow::ShowList()
{
    GridModel& grid = fd_->Grid();
    // The grid is only this small when loading failed or found no file; it is then replaced by a
    // heading row with Title and Web Address and default widths.
    if (grid.Rows() < 1 || grid.Cols() < 2) {
        grid = GridModel(1, 2);
        grid.SetFixedRows(1);
        grid.SetText(0, 0, QStringLiteral("Title"));
        grid.SetText(0, 1, QStringLiteral("Web Address"));
        grid.SetColumnWidth(0, kTitleWidth);
        grid.SetColumnWidth(1, kAddressWidth);
    }
    grid.SetAlign(grid.RowRange(0), CellAlign::Center);
    grid.SetBold(grid.RowRange(0), true);
    // With at least one link the first becomes current; an empty list leaves the address box as it
    // was.
    if (grid.Rows() > 1)
        SelectRow(1);
    ShowCurrentAddress();
}

int LinksWindow::CurrentRow() const
{
    const int row = fd_->CurrentRow();
    // Row 0 is the heading, and rows outside the list also count as no link, so 0 means none; e.g.
    // with only the heading row, any current row gives 0.
    return row >= 1 && row < fd_->Grid().Rows() ? row : 0;
}

void LinksWindow::SelectRow(int row)
{
    // SelectRows takes a span of rows; a one-element array selects just this row.
    const std::array<int, 1> rows{row};
    fd_->SelectRows(rows);
    // Scrolls only when the view has a valid index for the row.
    if (const QModelIndex index = fd_->IndexOf(row, 0); index.isValid())
        fd_->scrollTo(index);
}

QString LinksWindow::Title(int row) const
{
    return fd_->Grid().Text(row, 0);
}

QString LinksWindow::Address(int row) const
{
    return fd_->Grid().Text(row, 1);
}

void LinksWindow::ShowCurrentAddress()
{
    // With no current link the box keeps its text, so an address typed there can still be opened.
    if (const int row = CurrentRow())
        txtURL_->setText(Address(row));
}

void LinksWindow::UpdateMenu()
{
    const int row = CurrentRow();
    // Open needs an address; Delete needs both a title and an address, while the Remove button has
    // no such check.
    mnuOpen_->setEnabled(row > 0 && !Address(row).isEmpty());
    mnuDelete_->setEnabled(row > 0 && !Address(row).isEmpty() && !Title(row).isEmpty());
}

void LinksWindow::OpenLink()
{
    // Opens what the address box holds, which may have been typed and differ from the current
    // link.
    const QString text = txtURL_->text();
    // An empty or blank box does nothing and shows no message.
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QUrl> url = WebAddress(text);
    if (!url) {
        services_.Warn(NotWebAddressMessage(text), kCaption);
        return;
    }
    services_.OpenUrl(*url);
}

void LinksWindow::EditLink()
{
    const int row = CurrentRow();
    if (row == 0)
        return;
    // The current address and title are the dialog's starting text; the dialog itself refuses
    // incomplete or non-web entries.
    UrlDialog dialog(UrlDialog::Mode::Edit, Address(row), Title(row), services_, this);
    if (!runDialog(dialog))
        return;
    // Both cells change in one step, so one undo restores title and address together.
    RecordStep(QStringLiteral("Edit Link"), [&] {
        fd_->Grid().SetText(row, 0, dialog.Title());
        fd_->Grid().SetText(row, 1, dialog.Url());
    });
    ShowCurrentAddress();
}

void LinksWindow::AddLink()
{
    UrlDialog dialog(UrlDialog::Mode::Add, QStringLiteral("http://"), QString(), services_, this);
    if (!runDialog(dialog))
        return;
    // Above the current link; the only link of an empty list.
    RecordStep(QStringLiteral("Add Link"), [&] {
        GridModel& grid = fd_->Grid();
        // With no current link the new one goes at grid.Rows(), after the last row; e.g. a list
        // holding only the heading row gets its first link at row 1.
        const int current = CurrentRow();
        const int row = current > 0 ? current : grid.Rows();
        grid.InsertRows(row);
        grid.SetText(row, 0, dialog.Title());
        grid.SetText(row, 1, dialog.Url());
        SelectRow(row);
    });
    ShowCurrentAddress();
}

void LinksWindow::RemoveLink()
{
    const int row = CurrentRow();
    // Nothing is removed without a current link or when the user answers no.
    if (row == 0 || !services_.AskYes(QStringLiteral("Remove this link?"), QStringLiteral("Edit Links")))
        return;
    RecordStep(QStringLiteral("Remove Link"), [&] {
        GridModel& grid = fd_->Grid();
        grid.RemoveRows(row);
        // The same row number stays current, or the new last row when the last link went; e.g.
        // removing row 3 of links 1..3 leaves 3 rows and selects min(3, 2) = 2. An emptied list
        // selects nothing.
        if (grid.Rows() > 1)
            SelectRow(std::min(row, grid.Rows() - 1));
    });
    ShowCurrentAddress();
}

void LinksWindow::MoveUp()
{
    const int row = CurrentRow();
    // Row 1 is the first link and cannot move above the heading.
    if (row < 2)
        return;
    RecordStep(QStringLiteral("Move Up"), [&] {
        fd_->Grid().SwapRows(row, row - 1);
        SelectRow(row - 1);
    });
}

void LinksWindow::MoveDown()
{
    const int row = CurrentRow();
    // The last link, at Rows() - 1, cannot move down.
    if (row == 0 || row >= fd_->Grid().Rows() - 1)
        return;
    RecordStep(QStringLiteral("Move Down"), [&] {
        fd_->Grid().SwapRows(row, row + 1);
        SelectRow(row + 1);
    });
}

void LinksWindow::SaveLinks()
{
    // The buttons and menu need a void slot; Save's result matters only when closing.
    Save();
}

bool LinksWindow::Save()
{
    const QString path = LinksFilePath();
    // saveAsks_ asks only while a file still exists at the path; if it has gone, the save goes
    // ahead.
    if (saveAsks_ && QFileInfo::exists(path)
        && !services_.AskYes(QStringLiteral("The file '%1' was not read whole when this window opened, so this list "
                                            "may lack some of it. Replace the file with this list anyway?")
                                 .arg(path),
                             QStringLiteral("File Save")))
        return false;
    // MayReplaceFile is consulted only when there was no file when the list was loaded.
    if (createsFile_ && !MayReplaceFile(services_, path))
        return false;
    if (const GridFileResult result = SaveGridFile(path, fd_->Grid()); !result) {
        services_.Warn(result.message, kCaption);
        return false;
    }
    // After a successful save both guards are cleared and the stack marked clean, which clears the
    // modified flag through cleanChanged.
    saveAsks_ = false;
    createsFile_ = false;
    history_->Stack()->setClean();
    return true;
}

void LinksWindow::RecordStep(const QString& name, const std::function<void()>& action)
{
    // The factory captures the current row when it is called; the closure it returns reselects
    // that row if it is still within the list and refreshes the address box.
    history_->Record(name, action, [this] {
        return [this, row = CurrentRow()] {
            if (row > 0 && row < fd_->Grid().Rows())
                SelectRow(row);
            ShowCurrentAddress();
        };
    });
}

void LinksWindow::SetModified(bool modified)
{
    modified_ = modified;
    // The caption is built from kCaption and the flag alone, never from the current caption.
    setWindowTitle(DocumentCaption(kCaption, modified));
}

bool LinksWindow::MayClose()
{
    // An unmodified list closes without asking; otherwise MayDiscardChanges decides and is given
    // Save as the callable it may run.
    return !modified_
        || MayDiscardChanges(services_, QStringLiteral("the links list \"Links.twg\""), [this] { return Save(); });
}

void LinksWindow::closeEvent(QCloseEvent* event)
{
    // Geometry is saved only when the close goes ahead; an ignored close leaves the window open
    // with its changes.
    if (!MayClose()) {
        event->ignore();
        return;
    }
    SaveWindowGeometry(*this, settings_, kSubKey);
    event->accept();
}
