/*
 * Picks which table view of tabMain's front page File Print acts on, and builds the PrintRequest
 * for it. A page may register its own request builder for a view. Any other view gets a default
 * request, named from the captions of the tabs in front. FocusChanged must be connected, or
 * ActiveView cannot fall back on the last focused view.
 */
#include "shell/print_commands.h"

#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

namespace {

// Walks up from widget to the nearest QTableView, so focus in a cell editor still counts as its
// table. A null widget gives null.
QTableView* TableOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto* view = qobject_cast<QTableView*>(widget))
            return view;
    return nullptr;
}

}  // namespace

void PrintCommands::Register(QTableView* view, std::function<PrintRequest()> request)
{
    requests_.insert(view, std::move(request));
}

QTableView* PrintCommands::ActiveView() const
{
    QWidget* page = tabMain_->currentWidget();
    if (!page)
        return nullptr;
    // A view counts only when it lies under the front page and would be visible if tabMain were
    // shown. lastFocused_ is a QPointer, so a deleted view reads as null.
    const auto shown = [&](QTableView* view) { return view && page->isAncestorOf(view) && view->isVisibleTo(tabMain_); };
    if (QTableView* focused = TableOf(QApplication::focusWidget()); shown(focused))
        return focused;
    if (shown(lastFocused_))
        return lastFocused_;
    QTableView* largest = nullptr;
    int largestArea = -1;
    for (QTableView* view : page->findChildren<QTableView*>()) {
        if (!shown(view) || !view->model())
            continue;
        // Hidden pages of a tab strip have no size yet; their size hint stands in.
        const QSize size = view->size().isEmpty() ? view->sizeHint() : view->size();
        // The comparison is strictly greater, so among views of equal area the first in
        // findChildren order wins.
        if (size.width() * size.height() > largestArea) {
            largest = view;
            largestArea = size.width() * size.height();
        }
    }
    return largest;
}

PrintRequest PrintCommands::Request(QTableView* view) const
{
    if (!view)
        return {};
    // A registered entry holding an empty function falls through to the default request.
    if (const auto own = requests_.constFind(view); own != requests_.constEnd() && *own)
        return (*own)();
    PrintRequest request;
    request.view = view;
    request.name = PageName(view);
    // A grid whose header column holds its labels prints them as row headings.
    if (!dynamic_cast<const SheetView*>(view) && !view->verticalHeader()->isHidden())
        request.labelColumns = 0;
    return request;
}

void PrintCommands::FocusChanged(QWidget* now)
{
    // Only views inside tabMain are remembered.
    if (QTableView* view = TableOf(now); view && tabMain_->isAncestorOf(view))
        lastFocused_ = view;
}

QString PrintCommands::PageName(const QTableView* view) const
{
    QStringList names;
    // Each tab strip between the main tab and the view names the page in front.
    for (QWidget* widget = view->parentWidget(); widget; widget = widget->parentWidget()) {
        auto* strip = qobject_cast<QTabWidget*>(widget);
        // Walks upward from the view, prepending the current caption of each strip. A view on the
        // Fixed Term page of Regular under Loan is named from all three strips, tabMain's caption
        // first, joined with " - ".
        if (!strip || strip->currentIndex() < 0)
            continue;
        names.prepend(CaptionText(strip->tabText(strip->currentIndex())));
        // Stops at tabMain, so strips outside it add nothing.
        if (strip == tabMain_)
            break;
    }
    return names.join(QStringLiteral(" - "));
}
