#include "loan/loan_schedule_page.h"

#include "common/dates/typed_date.h"
#include "common/format/number_format.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"
#include "loan/loan_widgets.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

using namespace ScheduleCol;

// Status tip of both views, since releasing the left mouse button over a selection fills the total
// box.
const QString kSumTip = QStringLiteral("Highlight the range (click, drag and release left mouse button) to get the "
                                       "total sum");

// Widths in pixels: a shown cumulative column, a shown extra-payment column,
// the date and the other money columns.
constexpr int kCumulativeWidth = 100;
constexpr int kExtraWidth = 92;
constexpr int kDateWidth = 86;
constexpr int kMoneyWidth = 96;

// The tooltip and status tip share one text, and the accessible name is the caption; the parent
// widget owns the button.
QPushButton* PageButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setStatusTip(tip);
    button->setAccessibleName(caption);
    return button;
}

// The status tip tells the user how to get a total.
SheetView* ScheduleView(Sheet& sheet, const QString& name, int zoom, DesktopServices& services, QWidget* parent)
{
    auto* view = new SheetView(sheet, services, parent);
    view->setObjectName(name);
    view->setStatusTip(kSumTip);
    view->SetZoom(zoom);
    return view;
}

}  // namespace

// The sheets are prepared before the views exist, so the views open on the captions of an empty
// schedule. The date and the four money columns get the same widths on both sheets.
LoanSchedulePage::LoanSchedulePage(ShellContext& context, QWidget* page) : QWidget(page), context_(context)
{
    setObjectName(QStringLiteral("LoanSchedulePage"));
    PrepareScheduleSheet(schedule_);
    PrepareYearSummarySheet(summary_);
    schedule_.SetColumnWidth(Date, kDateWidth);
    summary_.SetColumnWidth(Date, kDateWidth);
    for (int col : {Principal, Interest, Payment, Balance}) {
        schedule_.SetColumnWidth(col, kMoneyWidth);
        summary_.SetColumnWidth(col, kMoneyWidth);
    }
    BuildControls();
    FillMenus();
    // Both calls need the views from BuildControls. With false they give the cumulative and extra
    // columns width 0 and hide the notes, to match the unchecked boxes.
    ShowCumulatives(false);
    ShowAddPrincipal(false);
    // qobject_cast yields null when the page has no layout or it is not a box layout; the page is
    // then only the parent and this widget is not placed in a layout.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

void LoanSchedulePage::BuildControls()
{
    // The schedule opens at 90 percent zoom and the year summary at 92.
    f1Book4_ = ScheduleView(schedule_, QStringLiteral("F1Book(4)"), 90, context_.services, this);
    f1Book12_ = ScheduleView(summary_, QStringLiteral("F1Book(12)"), 92, context_.services, this);
    f1Book12_->setVisible(false);
    f1Book4_->setAccessibleName(QStringLiteral("Amortization Table"));
    f1Book12_->setAccessibleName(QStringLiteral("Year Summary"));
    f1Book4_->SetEditable([this](int row, int col) { return col == Extra && row <= schedule_.MaxRow(); });
    // The yellow fill marks the editable column that lblN(6) refers to.
    f1Book4_->Model().SetBackground(
        [](int, int col) { return col == Extra ? QColor(255, 255, 0) : QColor(); });
    // registerSheet is optional; the numbers match the "F1Book(n)" object names.
    if (context_.registerSheet) {
        context_.registerSheet(4, f1Book4_);
        context_.registerSheet(12, f1Book12_);
    }

    QLabel* dateLabel = MakeLabel(QStringLiteral("Starting Date"), {}, this);
    // The field starts at today's date in full text form.
    txtStartDate_ = new QLineEdit(FullDateText(QDate::currentDate()), this);
    txtStartDate_->setObjectName(QStringLiteral("txtStartDate"));
    txtStartDate_->setAccessibleName(QStringLiteral("Starting Date"));
    // The width of a sample date text plus 16 pixels keeps a whole date readable.
    txtStartDate_->setMinimumWidth(txtStartDate_->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    dateLabel->setBuddy(txtStartDate_);
    QLabel* dateHint = MakeLabel(QStringLiteral("(mm/dd/yyyy)"), {}, this);

    chkAddPrincipal_ = new QCheckBox(QStringLiteral("Additional Principal Payments"), this);
    chkAddPrincipal_->setObjectName(QStringLiteral("chkAddPrincipal"));
    chkCumulative_ = new QCheckBox(QStringLiteral("Show Cumulatives"), this);
    chkCumulative_->setObjectName(QStringLiteral("chkCumulative(0)"));

    cmdBtn5_ = PageButton(QStringLiteral("Chart"), QStringLiteral("cmdBtn(5)"), QStringLiteral("Show or refresh chart"),
                          this);
    cmdBtn6_ = PageButton(QStringLiteral("Copy All"), QStringLiteral("cmdBtn(6)"),
                          QStringLiteral("Copy schedule data and ready to paste "), this);
    cmdBtn7_ = PageButton(QStringLiteral("Print"), QStringLiteral("cmdBtn(7)"),
                          QStringLiteral("Setup print data to printer"), this);
    cmdBtn8_ = PageButton(QStringLiteral("Year"), QStringLiteral("cmdBtn(8)"),
                          QStringLiteral("Toggle Date and Year schedule"), this);
    // Only the tooltip is replaced; the status tip keeps the toggle text. ToggleYearSummary swaps
    // this tooltip with the view.
    cmdBtn8_->setToolTip(QStringLiteral("Year Summary"));
    // The chart comes with its own window.
    cmdBtn5_->setEnabled(false);
    auto* zoomMinus = PageButton(QStringLiteral("-"), QStringLiteral("cmdZoomMinus(0)"), QStringLiteral("Zoom out"),
                                 this);
    auto* zoomPlus = PageButton(QStringLiteral("+"), QStringLiteral("cmdZoomPlus(0)"), QStringLiteral("Zoom in"), this);
    zoomMinus->setAccessibleName(QStringLiteral("Zoom out"));
    zoomPlus->setAccessibleName(QStringLiteral("Zoom in"));
    for (QPushButton* zoom : {zoomMinus, zoomPlus})
        zoom->setMaximumWidth(32);

    lblN6_ = MakeLabel(QStringLiteral("Enter additional principal payments in the yellow column"), QStringLiteral("lblN(6)"), this);
    lblN7_ = MakeLabel(QString(), QStringLiteral("lblN(7)"), this);
    QFont bold = lblN7_->font();
    bold.setBold(true);
    lblN7_->setFont(bold);
    // Space is reserved for a long pay-off note, so the notes row keeps its width when a note
    // appears.
    lblN7_->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("-> 6001 Semi-annuals")));

    txtSum_ = new QLineEdit(this);
    txtSum_->setObjectName(QStringLiteral("txtSUM(0)"));
    txtSum_->setReadOnly(true);
    txtSum_->setAlignment(Qt::AlignRight);
    txtSum_->setStatusTip(QStringLiteral("Total sum of hilighted range"));
    txtSum_->setMaximumWidth(160);
    QLabel* sumLabel = MakeLabel(QStringLiteral("Total sum of the highlighted area:"), {}, this);
    sumLabel->setBuddy(txtSum_);
    txtSum_->setAccessibleName(QStringLiteral("Total sum of the highlighted area"));

    auto* top = new QHBoxLayout;
    top->addWidget(dateLabel);
    top->addWidget(txtStartDate_);
    top->addWidget(dateHint);
    top->addSpacing(12);
    top->addWidget(chkAddPrincipal_);
    top->addWidget(chkCumulative_);
    top->addStretch();

    auto* notes = new QHBoxLayout;
    notes->addWidget(lblN6_);
    notes->addSpacing(12);
    notes->addWidget(lblN7_);
    notes->addStretch();

    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : {cmdBtn8_, cmdBtn6_, cmdBtn7_, cmdBtn5_, zoomMinus, zoomPlus})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(sumLabel);
    bottom->addWidget(txtSum_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addLayout(notes);
    column->addWidget(f1Book4_, 1);
    // Both views get stretch 1 in the same column; the visibility flags set by ToggleYearSummary
    // decide which one shows.
    column->addWidget(f1Book12_, 1);
    column->addLayout(bottom);

    // editingFinished fires on Enter or when the field loses focus, so every finished edit is
    // checked.
    connect(txtStartDate_, &QLineEdit::editingFinished, this, [this] { ValidateStartDate(); });
    connect(chkAddPrincipal_, &QCheckBox::toggled, this, [this](bool on) { ShowAddPrincipal(on); });
    connect(chkCumulative_, &QCheckBox::toggled, this, [this](bool on) { ShowCumulatives(on); });
    // The button copies whichever sheet is shown. isVisibleTo(this) judges relative to the page,
    // so it still works while the page itself is hidden.
    connect(cmdBtn6_, &QPushButton::clicked, this, [this] { CopyScheduleAll(f1Book4_->isVisibleTo(this)); });
    connect(cmdBtn7_, &QPushButton::clicked, this, &LoanSchedulePage::PrintRequested);
    connect(cmdBtn8_, &QPushButton::clicked, this, [this] { ToggleYearSummary(); });
    connect(zoomMinus, &QPushButton::clicked, this, [this] { Zoom(-5); });
    connect(zoomPlus, &QPushButton::clicked, this, [this] { Zoom(+5); });
    // Each finished edit of the schedule goes to OnScheduleEdited, which ignores every column but
    // I.
    connect(f1Book4_, &SheetView::EditEnded, this, &LoanSchedulePage::OnScheduleEdited);
    for (SheetView* view : {f1Book4_, f1Book12_})
        connect(view, &SheetView::MouseReleased, this, [this](QPoint, Qt::MouseButton button) {
            // Only a left-button release recomputes the total; other buttons leave the box as it
            // is.
            if (button == Qt::LeftButton)
                SumSelection();
        });
    // The status line shows the formula of the cell the user moves to.
    connect(f1Book4_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // The model's indexes are 0-based and the sheet's rows and columns are 1-based, hence the
        // +1.
        if (index.isValid())
            ShowStatusText(f1Book4_, schedule_.FormulaText(index.row() + 1, index.column() + 1));
    });
}

void LoanSchedulePage::FillMenus()
{
    // The menu is the connection context, so each action's connection ends with its menu; slot is
    // any callable.
    auto add = [](QMenu* menu, const QString& caption, const QString& name, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        QObject::connect(action, &QAction::triggered, menu, slot);
        return action;
    };
    // value() gives null for a popup that does not exist, and then that menu is skipped.
    if (QMenu* menu = context_.menus.popups.value(QStringLiteral("PopupSched"))) {
        // The schedule's popup always copies the schedule, and the year popup always copies the
        // summary, whichever view is shown.
        add(menu, QStringLiteral("Copy &All"), QStringLiteral("mnuPopupSchedCopyAll"), [this] { CopyScheduleAll(true); });
        add(menu, QStringLiteral("&Copy"), QStringLiteral("mnuPopupSchedCopy"), [this] { CopyScheduleSelection(); });
        add(menu, QStringLiteral("&Print"), QStringLiteral("mnuPopupSchedPrint"), [this] { emit PrintRequested(); });
    }
    if (QMenu* menu = context_.menus.popups.value(QStringLiteral("PopupSchedYear"))) {
        add(menu, QStringLiteral("Copy &All"), QStringLiteral("mnuPopupSchedYearCopyAll"),
            [this] { CopyScheduleAll(false); });
        add(menu, QStringLiteral("Copy"), QStringLiteral("mnuPopupSchedYearCopy"), [this] { CopyScheduleSelection(); });
    }
}

// The start date is read from the field on every build, and unreadable text becomes an invalid
// QDate. The pay-off note is cleared because a rebuilt schedule has zeros in column I. The formats
// come last because building changes the sheets' used columns.
void LoanSchedulePage::Build(ScheduleInputs inputs, const QString& periodWord)
{
    periodWord_ = periodWord;
    inputs.startDate = TypedDate(txtStartDate_->text()).value_or(QDate());
    BuildLoanSchedule(schedule_, inputs);
    lblN7_->clear();
    BuildYearSummary(schedule_, summary_);
    ApplyColumnFormats();
}

void LoanSchedulePage::Empty()
{
    // Builds from all-zero inputs and keeps the current period word.
    Build({}, periodWord_);
}

void LoanSchedulePage::ApplyColumnFormats()
{
    Sheet::Batch scheduleBatch(schedule_);
    for (int col = 1; col <= std::min(schedule_.LastUsedCol(), int(Extra)); ++col)
        schedule_.SetColumnFormat(col, moneyFormat_);
    for (Sheet* sheet : {&scratch_, &summary_}) {
        Sheet::Batch batch(*sheet);
        for (int col = 2; col <= sheet->LastUsedCol(); ++col)
            sheet->SetColumnFormat(col, moneyFormat_);
    }
}

// The total box is redrawn in the new format only if it has ever shown a total. The selection goes
// back to A1 only when the schedule has rows.
void LoanSchedulePage::ApplyMoneyFormat(const QString& sFormat)
{
    moneyFormat_ = sFormat;
    ApplyColumnFormats();
    ShowTotal();
    if (schedule_.MaxRow() > 0)
        f1Book4_->SelectRange({{1, 1}, {1, 1}});
}

// Width 0 hides column I; both notes follow the checkbox.
void LoanSchedulePage::ShowAddPrincipal(bool shown)
{
    lblN6_->setVisible(shown);
    lblN7_->setVisible(shown);
    schedule_.SetColumnWidth(Extra, shown ? kExtraWidth : 0);
    f1Book4_->ApplyColumnWidths();
}

// Columns C, E and G are hidden by width 0 on both sheets at once, so the two views always agree.
void LoanSchedulePage::ShowCumulatives(bool shown)
{
    for (Sheet* sheet : {&schedule_, &summary_})
        for (int col : {CumPrincipal, CumInterest, CumPayment})
            sheet->SetColumnWidth(col, shown ? kCumulativeWidth : 0);
    f1Book4_->ApplyColumnWidths();
    f1Book12_->ApplyColumnWidths();
}

// The summary view counts as visible relative to the page, whether or not the page is shown.
SheetView* LoanSchedulePage::VisibleView() const
{
    return f1Book12_->isVisibleTo(this) ? f1Book12_ : f1Book4_;
}

// The button caption holds the state: "Year" means the schedule is shown. The summary is rebuilt
// on every switch to it, so it includes extra payments entered since Build. The Print button and
// the extras checkbox are disabled while the summary shows; lblN(6) is hidden but lblN(7) is not.
void LoanSchedulePage::ToggleYearSummary()
{
    if (cmdBtn8_->text() == QStringLiteral("Year")) {
        BuildYearSummary(schedule_, summary_);
        ApplyColumnFormats();
        cmdBtn8_->setText(QStringLiteral("Date"));
        cmdBtn8_->setToolTip(QStringLiteral("Per Payment Date"));
        cmdBtn7_->setEnabled(false);
        chkAddPrincipal_->setEnabled(false);
        lblN6_->setVisible(false);
        f1Book12_->setVisible(true);
        f1Book4_->setVisible(false);
    } else {
        cmdBtn8_->setText(QStringLiteral("Year"));
        cmdBtn8_->setToolTip(QStringLiteral("Year Summary"));
        cmdBtn7_->setEnabled(true);
        chkAddPrincipal_->setEnabled(true);
        lblN6_->setVisible(chkAddPrincipal_->isChecked());
        f1Book4_->setVisible(true);
        f1Book12_->setVisible(false);
    }
    // The accessible name follows the caption, so it names the view the button switches to.
    cmdBtn8_->setAccessibleName(cmdBtn8_->text());
}

void LoanSchedulePage::CopyScheduleAll(bool fromSchedule)
{
    const Sheet& source = fromSchedule ? schedule_ : summary_;
    // Which columns are copied depends on both checkboxes.
    const QList<int> columns = CopyAllColumns(fromSchedule, chkAddPrincipal_->isChecked(), chkCumulative_->isChecked());
    // The scratch sheet is refilled on every copy, and its text goes to the clipboard.
    context_.services.SetClipboardText(FillCopyAllSheet(source, columns, scratch_, moneyFormat_));
}

void LoanSchedulePage::CopyScheduleSelection()
{
    SheetView* view = VisibleView();
    // With cumulatives hidden, their zero-width columns can lie inside a range of more than one
    // column, so the user is warned; the copy still happens.
    if (view->SelectedRange().Cols() > 1 && !chkCumulative_->isChecked())
        context_.services.Warn(QStringLiteral("Copied data may contain cumulative columns."));
    view->Copy();
}

void LoanSchedulePage::SumSelection()
{
    // total_ is kept so that ApplyMoneyFormat can redraw it in a new format.
    total_ = SelectionTotal(VisibleView()->GetSheet());
    hasTotal_ = true;
    ShowTotal();
}

void LoanSchedulePage::ShowTotal()
{
    if (!hasTotal_)
        return;
    // The money format gets a "$" prefix for the box.
    txtSum_->setText(FormatNumber(total_, QStringLiteral("$") + moneyFormat_));
}

void LoanSchedulePage::ValidateStartDate()
{
    // A readable date is rewritten in full form. Otherwise the field goes back to today, and is
    // selected and focused for retyping.
    if (const std::optional<QDate> date = TypedDate(txtStartDate_->text())) {
        txtStartDate_->setText(FullDateText(*date));
        return;
    }
    context_.services.Warn(QStringLiteral("Not a valid date. Try again."));
    txtStartDate_->setText(FullDateText(QDate::currentDate()));
    txtStartDate_->selectAll();
    txtStartDate_->setFocus();
}

// The edited row is not used; any column-I edit re-runs the cut over the whole schedule. A result
// of 0 (the balance stays positive) clears the note.
void LoanSchedulePage::OnScheduleEdited(int /*row*/, int col)
{
    if (col != Extra)
        return;
    const int payoffRow = ApplyPayoff(schedule_);
    lblN7_->setText(payoffRow > 0 ? PayoffNote(payoffRow, periodWord_) : QString());
}

// The bound is checked before the step is added. From the summary's 92, zooming in goes 97, 102,
// 107, 112 and then stops, and zooming out reaches 57.
void LoanSchedulePage::Zoom(int step)
{
    SheetView* view = VisibleView();
    if ((step < 0 && view->Zoom() > 60) || (step > 0 && view->Zoom() < 110))
        view->SetZoom(view->Zoom() + step);
}
