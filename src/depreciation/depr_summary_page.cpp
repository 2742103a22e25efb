/*
 * Keeps the summary worksheet ft, a GridView whose model holds the assets handed over by the other
 * depreciation pages, and ties it to an undo history, a pop-up menu, the item dialog and the zoom
 * window. Page actions go through RecordStep, which records the grid together with baseYear_ and
 * revision_, and each change calls Changed to bump revision_. Saving, here or in the zoom window,
 * copies revision_ into savedRevision_, and Modified compares the two, so Clear and the exit check
 * ask only about work that is in no file. LoadDefaults builds the empty worksheet and resets the
 * history, so start-up is not an undoable step.
 */
#include "depreciation/depr_summary_page.h"

#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "depreciation/depr_add_dialog.h"
#include "depreciation/depr_worksheet_files.h"
#include "depreciation/depr_zoom_window.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"
#include "shell/unsaved_changes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Position of this page on tabDpr2; AddItem switches the strip to it so the new asset is in view.
constexpr int kSummaryPageIndex = 2;

}  // namespace

DeprSummaryPage::DeprSummaryPage(ShellContext& context, QWidget* page, QTabWidget* tabDpr2)
    : QWidget(page), context_(context), tabDpr2_(tabDpr2)
{
    setObjectName(QStringLiteral("DeprSummaryPage"));
    BuildLayout(page);

    connect(cmdZoom_, &QPushButton::clicked, this, [this] { Zoom(); });

    // The shell's shared depreciation edit pop-up gets the two items when it exists; otherwise the
    // page makes its own menu, owned by this page.
    QMenu* menu = context_.menus.popups.value(QStringLiteral("mnuEditDepr"), nullptr);
    if (!menu)
        menu = new QMenu(QStringLiteral("EditFt"), this);
    QAction* copyAll = menu->addAction(QStringLiteral("Copy &All"));
    copyAll->setObjectName(QStringLiteral("mnuFtCopyAll"));
    connect(copyAll, &QAction::triggered, this, [this] { CopyAll(); });
    QAction* clear = menu->addAction(QStringLiteral("&Clear"));
    clear->setObjectName(QStringLiteral("mnuFtClear"));
    connect(clear, &QAction::triggered, this, [this] { Clear(); });
    ft_->SetContextMenu(menu);
    // A typed title is a new revision, so Modified turns true after it while assets exist.
    connect(ft_, &GridView::CellEdited, this, [this] { Changed(); });
    // GridUndo works on the model of ft; steps the view itself records are routed through
    // RecordStep as well, so they and the page's actions share one stack.
    history_ = new GridUndo(ft_->Grid(), this);
    ft_->SetStepRecorder([this](const QString& name, const std::function<void()>& edit) { RecordStep(name, edit); });
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), ft_);

    // The check holds only a QPointer: once the page is destroyed it lets the program end instead
    // of calling into a deleted object.
    if (context_.addExitCheck)
        context_.addExitCheck([page = QPointer<DeprSummaryPage>(this)] { return !page || page->MayEnd(); });
}

DeprSummaryPage::~DeprSummaryPage() = default;

void DeprSummaryPage::BuildLayout(QWidget* page)
{
    ft_ = new GridView(this);
    ft_->setObjectName(QStringLiteral("ft"));
    ft_->setAccessibleName(QStringLiteral("Depreciation summary worksheet"));
    ft_->SetSelectMode(GridSelection::Free);
    ft_->horizontalHeader()->setHighlightSections(false);
    // Only the titles are typed here.
    ft_->SetEditRule([](int, int col) { return col == kDeprTitleColumn; });

    cmdZoom_ = new QPushButton(QStringLiteral("Zoom"), this);
    cmdZoom_->setObjectName(QStringLiteral("cmdZoom(1)"));
    cmdZoom_->setToolTip(QStringLiteral("Popup the resizable screen"));
    cmdZoom_->setStatusTip(cmdZoom_->toolTip());

    auto* hint = new QLabel(
        QStringLiteral("Add assets with \"Add to Summary\" on the General and MACRS pages. "
                       "Double click a title to edit it."),
        this);
    hint->setObjectName(QStringLiteral("lbDeprSummaryHint"));
    hint->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(cmdZoom_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ft_, 1);
    layout->addLayout(buttons);
    // The page goes to the top of the tab page's layout only when that layout is a box layout;
    // otherwise it stays merely a child of page.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

void DeprSummaryPage::LoadDefaults()
{
    const DeprAddEntries entries = ReadDeprAddEntries(context_.settings);
    // The fallbacks 2001 and 15 years apply when the stored entries cannot be read as a year or a
    // year count in their allowed ranges.
    baseYear_ = ReadDeprYear(entries.base).value_or(2001);
    const int years = ReadDeprYears(entries.life).value_or(15);
    GridModel sheet = NewDeprWorksheet(baseYear_, years);
    sheet.SetFixedCols(1);  // the item numbers head their rows
    ft_->Grid() = std::move(sheet);
    GridModel& grid = ft_->Grid();
    // Column 0 fits a four-digit item number; the title column gets at least 120 pixels.
    grid.SetColumnWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 8);
    grid.SetColumnWidth(kDeprTitleColumn,
                        std::max(120, fontMetrics().horizontalAdvance(QStringLiteral("Property Title")) + 16));
    // Starting at the basis column widens the basis and every year column.
    WidenNewColumns(kDeprBasisColumn);
    // Resetting after the grid is replaced keeps the start-up worksheet out of the undo stack.
    history_->Reset();
}

void DeprSummaryPage::RecordStep(const QString& name, const std::function<void()>& action)
{
    // PageState is passed as the way to capture the page's own fields, so an undo brings back the
    // base year and revision that went with the grid.
    history_->Record(name, action, [this] { return PageState(); });
}

std::function<void()> DeprSummaryPage::PageState()
{
    // The values are copied at the time of the call; calling the returned function later writes
    // those copies back into the page.
    return [this, base = baseYear_, revision = revision_] {
        baseYear_ = base;
        revision_ = revision;
    };
}

void DeprSummaryPage::WidenNewColumns(int firstNew)
{
    QFont bold = font();
    bold.setBold(true);
    // Measured in bold, because the basis and total cells are bold and must fit "9,999,999.00"
    // plus a margin.
    const int width = QFontMetrics(bold).horizontalAdvance(QStringLiteral("9,999,999.00")) + 12;
    GridModel& grid = ft_->Grid();
    // The max keeps the item-number and title columns at their own widths even when firstNew is
    // smaller.
    for (int c = std::max(firstNew, int(kDeprBasisColumn)); c < grid.Cols(); ++c)
        grid.SetColumnWidth(c, width);
}

QString DeprSummaryPage::MoneyFormat() const
{
    return context_.sFormat ? context_.sFormat() : QStringLiteral("##,##0.00");
}

int DeprSummaryPage::Years() const
{
    // Columns before kDeprFirstYearColumn are not years; a narrower grid counts 0.
    return std::max(ft_->Grid().Cols() - kDeprFirstYearColumn, 0);
}

int DeprSummaryPage::ItemCount() const
{
    return DeprItemCount(ft_->Grid());
}

DeprAddDialog* DeprSummaryPage::OpenAddDialog(const DeprItem& item)
{
    // One item dialog at a time: an open one is closed first; dialog_ is a QPointer, so it reads
    // null once that dialog object has been deleted.
    if (dialog_)
        dialog_->close();
    dialog_ = new DeprAddDialog(*this, context_, item, window());
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    return dialog_;
}

void DeprSummaryPage::AdjustDeprFrame(int baseYear, int years)
{
    // The arguments are captured by reference, which holds because the action runs during
    // RecordStep, as AddItem's use of row afterwards also relies on.
    RecordStep(QStringLiteral("Time Axis"), [&] { AdjustFrame(baseYear, years); });
}

void DeprSummaryPage::AdjustFrame(int baseYear, int years)
{
    GridModel& grid = ft_->Grid();
    const int oldCols = grid.Cols();
    // An empty worksheet has no amounts to move, so a new base year only relabels its columns, and
    // Changed is skipped for it, as Modified treats an empty worksheet as unmodified anyway.
    const bool shift = baseYear != baseYear_ && ItemCount() > 0;
    const bool changes = ItemCount() > 0 && (shift || std::clamp(years, 0, kDeprMaxYears) != Years());
    if (shift) {
        // Shift on the wider of the two axes, so nothing that fits the new one is lost on the way.
        grid.SetCols(std::max(oldCols, std::clamp(years, 0, kDeprMaxYears) + kDeprFirstYearColumn));
        // E.g. from base 2001 to 2005 the grid first widens to at least the new axis, then every
        // amount moves four columns left, so the 2005 amount ends under the first year column.
        ShiftDeprYears(grid, baseYear_, baseYear);
    }
    baseYear_ = baseYear;
    ::AdjustDeprFrame(grid, baseYear, years);
    if (shift)
        FormatDeprWorksheet(grid);  // columns added for the shift are new to it too
    // Only columns at or past the old count get the money width; kept columns keep theirs.
    WidenNewColumns(oldCols);
    if (changes)
        Changed();
}

std::vector<DeprOffAxis> DeprSummaryPage::AmountsOffAxis(const DeprItem& item, int baseYear, int years) const
{
    // The worksheet's own amounts are dated from baseYear_, the axis it has now, while baseYear
    // and years describe the proposed axis.
    return DeprAmountsOffAxis(ft_->Grid(), baseYear_, &item, baseYear, years);
}

void DeprSummaryPage::AddItem(const DeprItem& item)
{
    int row = 0;
    RecordStep(QStringLiteral("Add Asset"), [&] {
        // AddDeprItem returns the new asset's row, which is scrolled to once the step is done.
        row = AddDeprItem(ft_->Grid(), item, baseYear_, MoneyFormat());
        Changed();
    });
    tabDpr2_->setCurrentIndex(kSummaryPageIndex);
    ft_->scrollTo(ft_->IndexOf(row, kDeprTitleColumn));
}

void DeprSummaryPage::Zoom()
{
    // Made on first use and kept; Saved marks this worksheet saved only when the window still
    // holds the copy taken at the current revision, so a later change here stays unsaved.
    if (!zoom_) {
        zoom_ = new DeprZoomWindow(context_, window());
        connect(zoom_, &DeprZoomWindow::Saved, this, [this] {
            // The window's copy of this worksheet as it stands is in a file now.
            if (zoom_->SummaryRevision() == revision_)
                savedRevision_ = revision_;
        });
    }
    // More than a header and a total row, and edits made there, lead to the question; No keeps the
    // window's data and only shows it, Cancel does nothing at all.
    if (zoom_->Grid()->Grid().Rows() > 2 && zoom_->Edited()) {
        const DesktopServices::Answer answer = context_.services.Message(
            QStringLiteral("Some data already exists in the summary. Do you want to replace it with current data?"),
            QStringLiteral("File Save"), DesktopServices::Icon::Question, DesktopServices::Buttons::YesNoCancel);
        if (answer == DesktopServices::Answer::Cancel)
            return;
        if (answer == DesktopServices::Answer::Yes)
            zoom_->ReplaceData(ft_->Grid(), revision_, Modified());
    } else {
        zoom_->ReplaceData(ft_->Grid(), revision_, Modified());
    }
    zoom_->show();
    zoom_->raise();
    zoom_->activateWindow();
}

void DeprSummaryPage::CopyAll()
{
    const GridModel& grid = ft_->Grid();
    // Selecting everything shows what was copied; rows are separated by carriage returns.
    ft_->SelectRange(grid.All());
    context_.services.SetClipboardText(grid.ClipText(grid.All(), u"\r"));
}

void DeprSummaryPage::Clear()
{
    // Unsaved work gets the Save / Discard / Cancel question instead.
    if (!(Modified() ? MayDiscard() : context_.services.AskYes(kDeleteAllQuestion)))
        return;
    // As a recorded step, Clear can be undone along with the revision it replaced.
    RecordStep(QStringLiteral("Clear"), [this] {
        ClearDeprWorksheet(ft_->Grid());
        Changed();
    });
}

bool DeprSummaryPage::Save()
{
    // An empty path means the dialog was cancelled, which returns false just like a failed write.
    const QString path = AskDeprSavePath(context_, QString());
    GridModel sheet = ft_->Grid();
    // A copy is saved without fixed columns, so the file matches what the zoom window writes,
    // while ft keeps its fixed item-number column.
    sheet.SetFixedCols(0);  // as the zoom window saves it
    if (path.isEmpty() || !SaveDeprWorksheetFile(context_, path, sheet))
        return false;
    savedRevision_ = revision_;
    return true;
}

bool DeprSummaryPage::MayDiscard()
{
    // Save is offered as the Save choice; MayDiscardChanges decides from the user's answer.
    return !Modified()
        || MayDiscardChanges(context_.services, QStringLiteral("the depreciation worksheet on the Summary page"),
                             [this] { return Save(); });
}

bool DeprSummaryPage::MayEnd()
{
    if (zoom_ && zoom_->Modified()) {
        // When the window's modified grid is a copy of this very revision, one question covers
        // both; otherwise this worksheet gets its own question below.
        const bool copyOfThis = zoom_->SummaryRevision() == revision_;
        if (!zoom_->MayDiscard())
            return false;
        if (copyOfThis)
            return true;  // that answer was about this worksheet too
    }
    return MayDiscard();
}
