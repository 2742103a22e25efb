/*
 * Maps main-window object names to status-bar tips through two static tables: one for single
 * controls and one for the pages of each tab strip. ApplyStatusTips writes those texts into a
 * widget tree, but only where the tip is empty. It also ties each tab strip's tip to its selected
 * page. StatusTipKeeper watches the whole application for one window's events. It swallows empty
 * StatusTip events, and on a mouse move it walks from the innermost widget up through its parents,
 * choosing by widget kind what the bar shows.
 */
#include "shell/status_tips.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

#include <utility>

namespace {

// The name is matched whole, so an index suffix such as "(0)" is part of it; both strings are
// literals that live for the whole program.
struct NamedTip {
    const char* name;
    const char* tip;
};

// Controls of the main window and their tips. The shared buttons cmd(0..20)
// carry theirs from the button dispatch; lbFix(16), txtYear1 and txtYear2
// get texts that their pages compose.
constexpr NamedTip kControlTips[] = {
    {"cmdClear(0)", "Clear cash flows and all financial parameters"},
    {"cmdClear(1)", "Clear and reset all fields"},
    {"cmdClear(2)", "Clear and reset all fields"},
    {"cmdClear(3)", "Clear and reset all fields"},
    {"cmdClear(4)", "Clear and reset all fields"},
    {"cmdDpr(0)", "Popup the web site links window"},
    {"cmdDpr(2)", "Popup the web site links window"},
    {"cmdDpr(3)", "Popup the web site links window"},
    {"cmdDpr(1)", "Add the depreciations to the Summary tab"},
    {"cmdDpr(4)", "Add the depreciations to the Summary tab"},
    {"cmdF(0)", "Show or Hide formula"},
    {"cmdF(1)", "Show or Hide formula"},
    {"cmdBtn(0)", "Export to an Excel worksheet template file"},
    {"cmdBtn(1)", "Read cash flows data from an Excel file, calculate, and output results to the Summary tab"},
    {"cmdBtn(2)", "Select an Excel file that contains cash flows data"},
    {"cmdBtn(3)", "Open and view the Excel file"},
    {"cmdApply", "Apply new data to the inflation table"},
    {"cmdCancel", "Cancel new inflation data setting"},
    {"cmdNewInfFile", "Create a new inflation data table"},
    {"cmdOpenInfFile", "Open an inflation data file"},
    {"cmdSaveAsInf", "Save data to a new file name"},
    {"cmdSaveInf", "Save inflation data to the current inflation data file"},
    {"Frame1(5)", "Define the cell range that contains cash flows for each sheet"},
    {"Frame1(6)", "Define the sheet tabs range for the Excel file"},
    {"Frame1(7)", "Define the discount rate for each cash flows set"},
    {"Frame1(8)", "Define the case title for each cash flows set"},
    {"lbFix(0)", "Select Period Type"},
    {"lbFix(1)", "Discount Rate of Return or Required ROR"},
    {"txtA", "Fixed payment"},
    {"txtDiscRate", "Discount Rate or Required ROR"},
    {"txtI", "Annual Interest Rate or APR"},
    {"txtN", "Number of periods"},
    {"txtP", "Total amount of loan"},
    {"txtPV", "Present Value or Initial Lump Sum Deposit"},
    {"txtPV_d", "Present Value or Initial Lump Sum Deposit"},
    {"txtReinvRate", "Expected Rate of Return from reinvestment on revenues"},
    {"txtSUM(0)", "Total sum of hilighted range"},
    {"txtSUM(1)", "Total sum of hilighted range"},
    {"txtSUM(2)", "Total sum of hilighted range"},
    {"txtSUM(3)", "Total sum of hilighted range"},
    {"txtSUM(4)", "Total sum of hilighted range"},
    {"Label14(0)", "Total amount of one time loan"},
    {"Label14(1)", "Number of months or terms"},
};

// Buttons whose tip is their own tool tip.
constexpr const char* kToolTipButtons[] = {"cmdBtn(5)", "cmdBtn(6)", "cmdBtn(7)"};

// One tip per page, in page-index order: PageStatusTipFor indexes this list directly, so it must
// follow the order of the strip's tabs.
struct StripTips {
    const char* strip;
    std::initializer_list<const char*> pages;
};

const StripTips kStripTips[] = {
    // With the keys that bring a page to the front where the Alt letters
    // of the tabs clash (the main window adds those keys).
    {"tabMain",
     {"Investment cash flow calculator (Ctrl+1)", "Depreciation calculator (Ctrl+2)",
      "Simple fixed rate loan calculator (Ctrl+3)", "Inflation calculator (Ctrl+4)", "Annuity calculator (Ctrl+5)"}},
    {"tabInvst",
     {"Investment cash flow entry (Ctrl+Shift+E)", "Portfolios summary table",
      "Generate Excel cash flow worksheet template", "Import cash flow data from Excel workbook (Ctrl+Shift+I)"}},
    {"tabInvstOut",
     {" Net Present Value, Future Value, Internal Rate of Return",
      "Payback Period, Present Worth Cost, Present Worth Revenue", "Modified IRR"}},
    {"tabDpr2",
     {"General depreciation calculations", "Modified Accelerated Cost Recovery System",
      "Modified Accelerated Cost Recovery System"}},
    {"tabLoan0",
     {"Regular simple loan and mortgage calculator", "Balloon payment calculator",
      "Effective interest rate calculator"}},
    {"tabLoan",
     {"Simple Fixed Interest Rate Loan Calculator (Ctrl+Shift+E)", "Payment schedule for simple loan",
      "Payment sensitivity on Loan Amount and Interest Rate", "Payment sensitivity on Term Period and Interest Rate",
      "Payment sensitivity on Loan Amount and Term Period"}},
    {"tabAnn", {"Enter data then click Calc button", "Enter data then click Calc button", "Saving or distribution schedule"}},
};

// Widgets the user works with. Their own tip shows when the mouse enters
// them; one without a tip leaves the bar as it is. Everything else (pages,
// tab strips, groups) is a container.
bool IsControl(const QWidget* widget)
{
    // QScrollArea derives from QAbstractScrollArea, which is listed below, so it must be excluded
    // first. A scroll area holding a page is then a container, and the walk in MouseOver goes on
    // past it.
    if (qobject_cast<const QScrollArea*>(widget))
        return false;
    // qobject_cast also accepts subclasses, so any widget derived from these kinds counts as a
    // control and ends the walk in MouseOver.
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget)
           || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractSlider*>(widget)
           || qobject_cast<const QTabBar*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget)
           || qobject_cast<const QProgressBar*>(widget) || qobject_cast<const QMenuBar*>(widget)
           || qobject_cast<const QStatusBar*>(widget) || qobject_cast<const QToolBar*>(widget);
}

// A container the user sees as a frame: a group box or a drawn frame.
bool IsFramedGroup(const QWidget* widget)
{
    if (qobject_cast<const QGroupBox*>(widget))
        return true;
    const auto* frame = qobject_cast<const QFrame*>(widget);
    // QLabel and the scroll areas are QFrames too, but MouseOver tests IsControl first, so a
    // framed label still counts as a control.
    return frame && frame->frameShape() != QFrame::NoFrame;
}

}  // namespace

// Linear scan with an exact, case-sensitive match; the first entry wins, so "txtP" gives "Total
// amount of loan", and an unknown name gives the empty text.
QString StatusTipFor(const QString& objectName)
{
    for (const NamedTip& entry : kControlTips)
        if (objectName == QLatin1String(entry.name))
            return QString::fromLatin1(entry.tip);
    return {};
}

// An unknown strip gives the empty text, and so does a page outside the list. For example,
// currentIndex() of an empty QTabWidget is -1. tabLoan page 1 gives "Payment schedule for simple
// loan".
QString PageStatusTipFor(const QString& stripName, int page)
{
    for (const StripTips& entry : kStripTips) {
        if (stripName != QLatin1String(entry.strip))
            continue;
        if (page < 0 || page >= int(entry.pages.size()))
            return {};
        // initializer_list has no operator[], so the index goes through begin().
        return QString::fromLatin1(entry.pages.begin()[page]);
    }
    return {};
}

void ApplyStatusTips(QWidget* root)
{
    // findChildren searches all descendants but never the object itself, so root is added when it
    // carries the name. Several widgets may share a name, and each one gets the tip.
    auto named = [root](const char* name) {
        const QString objectName = QString::fromLatin1(name);
        QList<QWidget*> widgets = root->findChildren<QWidget*>(objectName);
        if (root->objectName() == objectName)
            widgets.prepend(root);
        return widgets;
    };
    // A tip already set by the page that built the control wins; the table only fills gaps.
    for (const NamedTip& entry : kControlTips)
        for (QWidget* widget : named(entry.name))
            if (widget->statusTip().isEmpty())
                widget->setStatusTip(QString::fromLatin1(entry.tip));
    // The tool tip is copied once, at call time; a later change to the tool tip is not followed.
    for (const char* name : kToolTipButtons)
        for (QWidget* widget : named(name))
            if (widget->statusTip().isEmpty())
                widget->setStatusTip(widget->toolTip());
    for (const StripTips& entry : kStripTips) {
        for (QWidget* widget : named(entry.strip)) {
            auto* strip = qobject_cast<QTabWidget*>(widget);
            // A second call on the same tree skips a strip whose tip the first call filled, so the
            // connection is not made twice.
            if (!strip || !strip->statusTip().isEmpty())
                continue;  // its calculator keeps it
            const QString name = strip->objectName();
            // The name is captured at apply time, so a later rename of the strip does not change
            // which table entry it follows.
            auto follow = [strip, name] { strip->setStatusTip(PageStatusTipFor(name, strip->currentIndex())); };
            // With the strip as the context object, the connection ends when the strip is
            // destroyed.
            QObject::connect(strip, &QTabWidget::currentChanged, strip, follow);
            // Run once now so the strip starts with the tip of the page already selected.
            follow();
        }
    }
}

// The filter goes on qApp because status-tip and move events go to the individual child widgets,
// not to the window. Parenting to the window ends the keeper, and with it the filter, together
// with the window.
StatusTipKeeper::StatusTipKeeper(QWidget* window, QStatusBar* bar) : QObject(window), window_(window), bar_(bar)
{
    qApp->installEventFilter(this);
}

StatusTipKeeper::~StatusTipKeeper()
{
    qApp->removeEventFilter(this);
}

bool StatusTipKeeper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // window_ becomes null once the window is destroyed; from then on, every event passes through
    // untouched.
    if ((type != QEvent::StatusTip && type != QEvent::MouseMove) || !watched->isWidgetType() || !window_)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Widgets of other top-level windows, such as dialogs or chart windows, keep the default
    // behaviour.
    if (widget->window() != window_)
        return false;
    if (type == QEvent::StatusTip)
        // Leaving a control sends an empty tip: the text stays instead.
        return static_cast<QStatusTipEvent*>(event)->tip().isEmpty();
    // A move reaches each widget up the chain; the innermost one decides.
    const auto* move = static_cast<QMouseEvent*>(event);
    // childAt uses the widget's own coordinates. It finds nothing only on the innermost widget
    // under the pointer, so deliveries to parents further up do not trigger a second walk.
    if (!widget->childAt(move->position().toPoint()))
        MouseOver(widget);
    return false;
}

void StatusTipKeeper::MouseOver(QWidget* widget)
{
    // bar_ is a QPointer and is null once the bar is gone; then the bar is not touched.
    if (!bar_)
        return;
    // An empty tip leaves the bar as it is, and the same text is not shown again. showMessage
    // without a timeout keeps the text until it is replaced or cleared.
    const auto show = [this](const QString& tip) {
        if (!tip.isEmpty() && bar_->currentMessage() != tip)
            bar_->showMessage(tip);
    };
    // The first rule that matches ends the walk, and the order matters. QTabBar is tested before
    // IsControl because it is in that list too. IsControl comes before IsFramedGroup because
    // labels and scroll areas are also QFrames.
    for (QWidget* up = widget; up; up = up->parentWidget()) {
        // The tabs of a strip show the strip's tip: that of its selected page.
        if (auto* tabs = qobject_cast<QTabBar*>(up)) {
            // The strip's tip is the text that ApplyStatusTips keeps equal to the selected page's
            // tip; a tab bar outside a QTabWidget leaves the bar unchanged.
            if (auto* strip = qobject_cast<QTabWidget*>(tabs->parentWidget()))
                show(strip->statusTip());
            return;
        }
        // A control's own tip reaches the bar through Qt's StatusTip event. An empty one is
        // swallowed in eventFilter, so the bar keeps its text.
        if (IsControl(up))
            return;
        if (IsFramedGroup(up)) {
            // A framed group with no tip of its own leaves the bar unchanged, because show ignores
            // empty text.
            show(up->statusTip());
            return;
        }
        // Every widget checked here has window_ as its window, so the walk ends here at the
        // latest.
        if (up == window_) {
            bar_->clearMessage();
            return;
        }
        // A bare container of its own tip (a tab strip's is for its tabs).
        if (!up->statusTip().isEmpty() && !qobject_cast<QTabWidget*>(up)) {
            show(up->statusTip());
            return;
        }
    }
}
