/*
 * A modal dialog that gathers how the active sheet should print, then prints it, previews it or
 * saves it as PDF. The constructor builds the widgets, loads the row count and the stored choices,
 * then fits the controls to the kind of sheet, in that order because Activate overrides what Load
 * set. Each output action first passes RangeReady, then builds a SheetPrintJob through Job from
 * the widgets, the header and footer texts and the area from PrintArea. The From box is checked
 * while it changes and when it is left, with checking_ keeping an open message from starting
 * another check. Every way of closing goes through done, which stores the options.
 */
#include "printing/print_setup_window.h"

#include "common/files/safe_save.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"
#include "settings/settings_store.h"
#include "shell/active_sheet.h"
#include "shell/key_filter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QTableView>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Caption of every message that SayRowProblem shows about the From and To boxes.
const QString kRowsTitle = QStringLiteral("Print Payment Schedule");
// The loan schedule's highlighted whole rows print as these columns (A to G).
constexpr int kWholeRowColumns = 7;

// A right-aligned box whose fixed width is the advance of six digits plus 16 pixels, so row
// numbers of up to six digits show in full.
QLineEdit* RowBox(const QString& name, const QString& text, const QString& label, QWidget* parent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(label);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    return box;
}

QCheckBox* CheckBox(const QString& name, const QString& caption, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(ticked);
    return box;
}

// The orientation list's items, in the order of PaperOrientation.
const QStringList kOrientationItems{QStringLiteral("Portrait"), QStringLiteral("Landscape"),
                                    QStringLiteral("Automatic")};

// Keeps a widget's place in the layout while it is hidden.
void KeepPlace(QWidget* widget)
{
    // Without this a hidden Specify box would give up its grid cell and the fixed-size dialog
    // would shrink and jump each time Specify is toggled.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

}  // namespace

PrintSetupWindow::PrintSetupWindow(const PrintRequest& request, SettingsStore& settings, DesktopServices& services,
                                   QWidget* parent)
    : QDialog(parent), request_(request), settings_(settings), services_(services)
{
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(QStringLiteral("Print Setup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Load sets the row count and the stored states; Activate comes after it so that a highlighted
    // range can replace the stored All or Specify with Selected.
    BuildControls();
    Load();
    Activate();
}

void PrintSetupWindow::BuildControls()
{
    fmePrintArea_ = new QGroupBox(QStringLiteral("Print Range"), this);
    fmePrintArea_->setObjectName(QStringLiteral("fmePrintArea"));
    optAll_ = new QRadioButton(QStringLiteral("All                       -->"), fmePrintArea_);
    optAll_->setObjectName(QStringLiteral("optAll"));
    optAll_->setAccessibleName(QStringLiteral("All"));
    optSpecify_ = new QRadioButton(QStringLiteral("Specify Range   -->"), fmePrintArea_);
    optSpecify_->setObjectName(QStringLiteral("optSpecify"));
    optSpecify_->setAccessibleName(QStringLiteral("Specify Range"));
    optSelected_ = new QRadioButton(QStringLiteral("Selected (Highlighted) Area"), fmePrintArea_);
    optSelected_->setObjectName(QStringLiteral("optSelected"));
    // The group keeps the three options exclusive and gives one toggled signal that keeps the
    // Specify boxes in step.
    auto* options = new QButtonGroup(this);
    for (QRadioButton* option : {optAll_, optSpecify_, optSelected_})
        options->addButton(option);

    // The All row only shows the span 1 to rowCount_; these two boxes are disabled and never read,
    // while Area and RangeReady read only the Specify boxes.
    txtFromRow1_ = RowBox(QStringLiteral("txtFromRow1"), QStringLiteral("1"), QStringLiteral("All from Row"),
                          fmePrintArea_);
    txtToRowMax_ = RowBox(QStringLiteral("txtToRowMax"), QString(), QStringLiteral("All to Row"), fmePrintArea_);
    for (QLineEdit* locked : {txtFromRow1_, txtToRowMax_}) {
        locked->setReadOnly(true);
        locked->setEnabled(false);
    }
    txtFromRow_ = RowBox(QStringLiteral("txtFromRow"), QStringLiteral("1"), QStringLiteral("from Row"), fmePrintArea_);
    txtToRow_ = RowBox(QStringLiteral("txtToRow"), QStringLiteral("12"), QStringLiteral("to Row"), fmePrintArea_);
    for (QLineEdit* box : {txtFromRow_, txtToRow_})
        InstallKeyFilter(box, DigitsAnd(QString()), services_)->SetEnterPasses(true);
    fromLabel_ = MakeLabel(QStringLiteral("from Row"), QStringLiteral("Label3(2)"), fmePrintArea_);
    toLabel_ = MakeLabel(QStringLiteral("to Row"), QStringLiteral("Label3(3)"), fmePrintArea_);
    fromLabel_->setBuddy(txtFromRow_);
    toLabel_->setBuddy(txtToRow_);
    // Only the Specify row's boxes and labels are hidden and shown, and they keep their places so
    // the grid does not move.
    for (QWidget* widget : std::initializer_list<QWidget*>{txtFromRow_, txtToRow_, fromLabel_, toLabel_})
        KeepPlace(widget);

    auto* range = new QGridLayout(fmePrintArea_);
    range->addWidget(optAll_, 0, 0);
    range->addWidget(MakeLabel(QStringLiteral("from Row"), QStringLiteral("Label3(1)"), fmePrintArea_), 0, 1);
    range->addWidget(txtFromRow1_, 0, 2);
    range->addWidget(MakeLabel(QStringLiteral("to Row"), QStringLiteral("Label3(0)"), fmePrintArea_), 0, 3);
    range->addWidget(txtToRowMax_, 0, 4);
    range->addWidget(optSpecify_, 1, 0);
    range->addWidget(fromLabel_, 1, 1);
    range->addWidget(txtFromRow_, 1, 2);
    range->addWidget(toLabel_, 1, 3);
    range->addWidget(txtToRow_, 1, 4);
    range->addWidget(optSelected_, 2, 0, 1, 5);
    // The stretch goes to an unused sixth column so that the five filled columns stay packed to
    // the left.
    range->setColumnStretch(5, 1);

    lbPrintReport_ = MakeLabel(QStringLiteral("Print Report Sheet"), QStringLiteral("lbPrintReport"), this);
    QFont bold = lbPrintReport_->font();
    bold.setBold(true);
    lbPrintReport_->setFont(bold);
    lbPrintReport_->setStyleSheet(QStringLiteral("color: #000080"));
    lbPrintReport_->setAlignment(Qt::AlignCenter);
    // Activate shows this label only for the APR summary, where it takes the place of the hidden
    // range frame.
    lbPrintReport_->setVisible(false);

    auto* frame1 = new QGroupBox(QStringLiteral("Layout"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    chkTitle_ = CheckBox(QStringLiteral("chkTitle"), QStringLiteral("Page Title "), true, frame1);
    text1_ = new QLineEdit(DefaultPrintTitle(), frame1);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setAccessibleName(QStringLiteral("Page Title"));
    text1_->setMaxLength(50);
    text1_->setMinimumWidth(text1_->fontMetrics().horizontalAdvance(DefaultPrintTitle()) + 24);
    chkSummary_ = CheckBox(QStringLiteral("chkSummary"), QStringLiteral("Summary"), true, frame1);
    chkDate_ = CheckBox(QStringLiteral("chkDate"), QStringLiteral("Date Printed "), false, frame1);
    chkPageNum_ = CheckBox(QStringLiteral("chkPageNum"), QStringLiteral("Page Number "), true, frame1);
    chkRecNum_ = CheckBox(QStringLiteral("chkRecNum"), QStringLiteral("Row Number "), true, frame1);
    chkGridLine_ = CheckBox(QStringLiteral("chkGridLine"), QStringLiteral("Grid Lines "), false, frame1);
    chkCenter_ = CheckBox(QStringLiteral("chkCenter"), QStringLiteral("Center"), true, frame1);
    chkColor_ = CheckBox(QStringLiteral("chkColor"), QStringLiteral("Color"), false, frame1);
    chkColor_->setVisible(false);
    // Never shown and always ticked, so Job always asks for column titles; PrintOptions does not
    // store it either.
    chkColHeader_ = CheckBox(QStringLiteral("chkColHeader"), QStringLiteral("Column Title"), true, frame1);
    chkColHeader_->setVisible(false);
    chkAddPrincipal_ = CheckBox(QStringLiteral("chkAddPrincipal"), QStringLiteral("Additional Principal Payments column"),
                                false, frame1);
    auto* orientationLabel = MakeLabel(QStringLiteral("&Orientation"), QStringLiteral("lblOrientation"), frame1);
    cboOrientation_ = new QComboBox(frame1);
    cboOrientation_->setObjectName(QStringLiteral("cboOrientation"));
    cboOrientation_->setAccessibleName(QStringLiteral("Orientation"));
    cboOrientation_->addItems(kOrientationItems);
    // The items follow PaperOrientation's order, so the combo index and the enum value convert
    // both ways.
    cboOrientation_->setCurrentIndex(int(PaperOrientation::Automatic));
    orientationLabel->setBuddy(cboOrientation_);
    chkFitWidth_ = CheckBox(QStringLiteral("chkFitWidth"), QStringLiteral("Fit to page &width"), true, frame1);
    chkFitWidth_->setAccessibleName(QStringLiteral("Fit to page width"));
    chkRepeatLabels_ = CheckBox(QStringLiteral("chkRepeatLabels"), QStringLiteral("R&epeat label columns"), true, frame1);
    chkRepeatLabels_->setAccessibleName(QStringLiteral("Repeat label columns"));

    auto* layout = new QGridLayout(frame1);
    layout->addWidget(chkTitle_, 0, 0);
    layout->addWidget(text1_, 0, 1, 1, 2);
    layout->addWidget(chkSummary_, 1, 0);
    layout->addWidget(chkDate_, 1, 1);
    layout->addWidget(chkPageNum_, 1, 2);
    layout->addWidget(chkRecNum_, 2, 0);
    layout->addWidget(chkGridLine_, 2, 1);
    layout->addWidget(chkCenter_, 2, 2);
    layout->addWidget(chkColor_, 3, 0);
    layout->addWidget(chkColHeader_, 3, 1);
    layout->addWidget(chkAddPrincipal_, 4, 0, 1, 3);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(orientationLabel);
    orientation->addWidget(cboOrientation_);
    orientation->addStretch();
    layout->addLayout(orientation, 5, 0);
    layout->addWidget(chkFitWidth_, 5, 1);
    layout->addWidget(chkRepeatLabels_, 5, 2);

    auto* cmdPreview = new QPushButton(QStringLiteral("Pre&view..."), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    auto* cmdPdf = new QPushButton(QStringLiteral("Save as P&DF..."), this);
    cmdPdf->setObjectName(QStringLiteral("cmdPDF"));
    auto* cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOK"));
    cmdOk->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPreview);
    buttons->addWidget(cmdPdf);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* column = new QVBoxLayout(this);
    // The dialog takes its content's size; since the Specify widgets keep their places, only
    // hiding the whole range frame changes it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(fmePrintArea_);
    column->addWidget(lbPrintReport_);
    column->addWidget(frame1);
    column->addLayout(buttons);

    // buttonToggled fires for the button turned off as well as the one turned on; ShowSpecifyBoxes
    // reads the current state, so both calls end the same.
    connect(options, &QButtonGroup::buttonToggled, this, [this] { ShowSpecifyBoxes(); });
    connect(chkTitle_, &QCheckBox::toggled, text1_, &QLineEdit::setEnabled);
    // The title is stored whenever editing ends, whether the window is later closed with OK or
    // Cancel.
    connect(text1_, &QLineEdit::editingFinished, this, [this] { WritePrintTitle(settings_, text1_->text()); });
    connect(txtFromRow_, &QLineEdit::textChanged, this, [this] { FromRowChanged(); });
    connect(txtFromRow_, &QLineEdit::editingFinished, this, [this] { FromRowLeft(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { PrintToPrinter(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { PrintPreview(); });
    connect(cmdPdf, &QPushButton::clicked, this, [this] { SavePdf(); });
}

void PrintSetupWindow::Load()
{
    const int code = request_.code;
    auto* view = dynamic_cast<SheetView*>(request_.view);
    // pageArea_ must be set first: sheets other than the two schedules take their row count from
    // its last row.
    pageArea_ = PageArea();
    if (code == ActiveSheetCode::LoanSchedule || code == ActiveSheetCode::AprSchedule)
        rowCount_ = view ? view->GetSheet().MaxRow() : 0;
    else
        rowCount_ = pageArea_.last.row;
    // The APR summary's range frame is hidden by Activate, so its All boxes are left empty.
    if (code != ActiveSheetCode::AprSummary)
        txtToRowMax_->setText(QString::number(rowCount_));
    // This matters only when SUMMARY was never stored: Options() below takes its fallback states
    // from the widgets as they stand now.
    if (code == ActiveSheetCode::AprSummary)
        chkSummary_->setChecked(false);

    text1_->setText(ReadPrintTitle(settings_));

    // Seeding from the widgets means every value never stored keeps the state the widget was built
    // with.
    PrintOptions options = Options();
    ReadPrintOptions(settings_, options);
    chkTitle_->setChecked(options.title);
    chkSummary_->setChecked(options.summary);
    chkPageNum_->setChecked(options.pageNumber);
    chkRecNum_->setChecked(options.rowNumbers);
    chkCenter_->setChecked(options.center);
    chkGridLine_->setChecked(options.gridLines);
    chkDate_->setChecked(options.date);
    chkColor_->setChecked(options.color);
    // When neither state is stored as True no range option is ticked, giving PrintRange::None
    // unless Activate picks Selected.
    if (options.all)
        optAll_->setChecked(true);
    if (options.specify)
        optSpecify_->setChecked(true);
    cboOrientation_->setCurrentIndex(int(options.orientation));
    chkFitWidth_->setChecked(options.fitWidth);
    chkRepeatLabels_->setChecked(options.repeatLabels);

    // Whole highlighted rows of the schedule become its first seven columns, all rows.
    if (code == ActiveSheetCode::LoanSchedule && view && view->GetSheet().Selection().wholeRows && rowCount_ > 0)
        view->SelectRange({{1, 1}, {rowCount_, kWholeRowColumns}});
}

void PrintSetupWindow::Activate()
{
    const int code = request_.code;
    if (code == ActiveSheetCode::AprSummary) {
        fmePrintArea_->setVisible(false);
        chkSummary_->setVisible(false);
        chkSummary_->setChecked(false);
        chkColor_->setVisible(true);
        lbPrintReport_->setText(QStringLiteral("Print APR Analysis Summary Report"));
        lbPrintReport_->setVisible(true);
    } else {
        // Selected is offered only for more than one cell: A1 to A1 leaves it disabled, A1 to B1
        // enables and ticks it.
        const std::optional<CellRange> selection = Highlighted();
        const bool highlighted = selection && (selection->Rows() > 1 || selection->Cols() > 1);
        optSelected_->setEnabled(highlighted);
        if (highlighted)
            optSelected_->setChecked(true);
        fmePrintArea_->setVisible(true);
        lbPrintReport_->setVisible(false);
        // The summary box shows only where HeaderText can use it.
        chkSummary_->setVisible(code == ActiveSheetCode::LoanSchedule);
        chkColor_->setVisible(false);
    }
    // The extra-payment column belongs to the loan schedule.
    chkAddPrincipal_->setVisible(code == ActiveSheetCode::LoanSchedule);
    text1_->setText(ReadPrintTitle(settings_));
    // The toggled connection fires only on changes, so the title box's enabled state is set here
    // for the state Load left.
    text1_->setEnabled(chkTitle_->isChecked());
    // Sets the boxes' visibility directly, since no toggle signal fires when no range option ends
    // up ticked.
    ShowSpecifyBoxes();
}

void PrintSetupWindow::ShowSpecifyBoxes()
{
    const bool shown = optSpecify_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{txtFromRow_, txtToRow_, fromLabel_, toLabel_})
        widget->setVisible(shown);
}

PrintOptions PrintSetupWindow::Options() const
{
    PrintOptions options;
    options.title = chkTitle_->isChecked();
    options.summary = chkSummary_->isChecked();
    options.pageNumber = chkPageNum_->isChecked();
    options.rowNumbers = chkRecNum_->isChecked();
    options.center = chkCenter_->isChecked();
    options.gridLines = chkGridLine_->isChecked();
    options.date = chkDate_->isChecked();
    options.color = chkColor_->isChecked();
    options.all = optAll_->isChecked();
    options.specify = optSpecify_->isChecked();
    // Clamped so that an index of -1 (no current item) or one past the three items still names a
    // valid PaperOrientation.
    options.orientation = PaperOrientation(std::clamp(cboOrientation_->currentIndex(), 0, 2));
    options.fitWidth = chkFitWidth_->isChecked();
    options.repeatLabels = chkRepeatLabels_->isChecked();
    return options;
}

PrintRange PrintSetupWindow::Range() const
{
    // At most one of these is ticked, as the button group is exclusive; none ticked gives None.
    if (optAll_->isChecked())
        return PrintRange::All;
    if (optSpecify_->isChecked())
        return PrintRange::Specify;
    if (optSelected_->isChecked())
        return PrintRange::Selected;
    return PrintRange::None;
}

std::optional<CellRange> PrintSetupWindow::Area() const
{
    PrintAreaInput input;
    input.code = request_.code;
    input.range = Range();
    input.rowCount = rowCount_;
    // With nothing highlighted the range from {1,1} to {0,0} is passed, which has no rows or
    // columns.
    input.selection = Highlighted().value_or(CellRange{{1, 1}, {0, 0}});
    input.pageArea = pageArea_;
    // An empty box or one holding anything but digits reads as 0 here; RangeReady reports such
    // rows before anything is printed.
    input.fromRow = int(RowBoxNumber(txtFromRow_->text()).value_or(0));
    input.toRow = int(RowBoxNumber(txtToRow_->text()).value_or(0));
    input.addPrincipal = chkAddPrincipal_->isChecked();
    input.lastCaseColumn = request_.lastCaseColumn;
    return PrintArea(input);
}

QString PrintSetupWindow::HeaderText() const
{
    // Only the loan schedule has a loan to sum up.
    const bool summary = request_.code == ActiveSheetCode::LoanSchedule && chkSummary_->isChecked();
    // The loan summary is built only when it will be printed; otherwise an empty section is
    // passed.
    return PrintHeaderText(summary, chkTitle_->isChecked(), chkDate_->isChecked(),
                           summary ? LoanSummarySection(request_.loan) : QString(), text1_->text());
}

QString PrintSetupWindow::FooterText() const
{
    return PrintFooterText(chkPageNum_->isChecked());
}

SheetPrintJob PrintSetupWindow::Job() const
{
    SheetPrintJob job;
    job.header = HeaderText();
    job.footer = FooterText();
    // No area prints the header on an empty page, as an empty sheet would.
    job.area = Area().value_or(CellRange{{1, 1}, {0, 0}});
    // The APR schedule's row numbers are its periods: without them no column says which month a row is.
    job.rowNumbers = chkRecNum_->isChecked() || request_.code == ActiveSheetCode::AprSchedule;
    if (request_.code == ActiveSheetCode::AprSchedule)
        job.rowHeadingCaption = QStringLiteral("Period");
    // chkColHeader_ is never shown, so this is always true.
    job.columnTitles = chkColHeader_->isChecked();
    job.gridLines = chkGridLine_->isChecked();
    job.center = chkCenter_->isChecked();
    // Colour is a choice only for the APR summary; every other sheet prints in colour.
    job.color = request_.code != ActiveSheetCode::AprSummary || chkColor_->isChecked();
    if (request_.code == ActiveSheetCode::LoanSchedule && chkAddPrincipal_->isChecked())
        job.forcedColumns = {9};
    const PrintOptions options = Options();
    job.orientation = options.orientation;
    job.fitWidth = options.fitWidth;
    // Without Repeat label columns no leading columns are printed again on the pages across.
    job.labelColumns = options.repeatLabels ? request_.labelColumns : 0;
    // The date is taken when the job is built, so each print, preview or PDF carries the day it
    // was made.
    job.date = QDate::currentDate();
    job.documentName = DocumentName();
    return job;
}

QString PrintSetupWindow::DocumentName() const
{
    // The request's own name comes first; otherwise a name for the kind of sheet, also used as the
    // suggested PDF file name.
    if (!request_.name.isEmpty())
        return request_.name;
    switch (request_.code) {
    case ActiveSheetCode::AprSchedule: return QStringLiteral("APR Payment Schedule");
    case ActiveSheetCode::AprSummary: return QStringLiteral("APR Summary");
    default: return QStringLiteral("Loan Schedule");
    }
}

bool PrintSetupWindow::RangeReady()
{
    const int code = request_.code;
    const PrintRange range = Range();
    // Only the loan schedule demands a range choice; other sheets with none print their page area,
    // and the APR schedule prints its Specify rows.
    if (code == ActiveSheetCode::LoanSchedule && range == PrintRange::None) {
        services_.Message(QStringLiteral("Please select print range."), {}, DesktopServices::Icon::None,
                          DesktopServices::Buttons::Ok);
        return false;
    }
    // The rows of Specify (the APR schedule prints them when nothing is chosen too).
    const bool rows = (code != ActiveSheetCode::AprSummary && range == PrintRange::Specify)
                      || (code == ActiveSheetCode::AprSchedule && range == PrintRange::None);
    if (!rows)
        return true;
    // From is checked before To, so only the first problem found is shown.
    const QString problem = SpecifyRowsProblem(txtFromRow_->text(), txtToRow_->text(), rowCount_);
    if (problem.isEmpty())
        return true;
    // Focus goes to From so that the user can type over the wrong number at once.
    SayRowProblem(problem, true);
    return false;
}

void PrintSetupWindow::PrintToPrinter()
{
    if (!RangeReady())
        return;
    if (request_.code == ActiveSheetCode::AprSummary)
        chkSummary_->setChecked(false);
    if (request_.view) {
        // Printed at the printer's own resolution rather than the screen's.
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(DocumentName());
        SheetPrinter sheetPrinter(*request_.view, Job());
        // The print dialog shows the paper turned as the sheet will print.
        sheetPrinter.PageCount(printer);
        // Cancelling the print dialog prints nothing; the window closes all the same.
        if (services_.ChoosePrinter(printer, QStringLiteral("Print"))) {
            BusyCursor busy(services_);
            // Any choice other than a page range passes 0 for both, as QPrinter's fromPage and
            // toPage report 0 when no range is set.
            const bool pages = printer.printRange() == QPrinter::PageRange;
            sheetPrinter.Print(printer, pages ? printer.fromPage() : 0, pages ? printer.toPage() : 0);
        }
    }
    // The window closes after printing, after a cancelled print dialog and also when there is no
    // view to print.
    accept();
}

void PrintSetupWindow::PrintPreview()
{
    // The preview leaves the window open so that the choices can still be changed.
    if (!RangeReady() || !request_.view)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(DocumentName());
    SheetPrinter sheetPrinter(*request_.view, Job());
    // The callback holds the local sheetPrinter by reference, which lives only until this method
    // returns.
    services_.PrintPreview(printer, [&sheetPrinter](QPrinter& target) { sheetPrinter.Print(target); });
}

void PrintSetupWindow::SavePdf()
{
    if (!RangeReady() || !request_.view)
        return;
    DesktopServices::FileDialog dialog;
    dialog.title = QStringLiteral("Save as PDF");
    // The dialog starts in the home folder with the document name as the file name.
    dialog.folder = QDir::homePath();
    dialog.fileName = DocumentName() + QStringLiteral(".pdf");
    dialog.filter = QStringLiteral("PDF files (*.pdf)");
    dialog.defaultSuffix = QStringLiteral("pdf");
    const QString path = services_.SaveFileName(dialog);
    if (path.isEmpty())
        return;
    // As every other save: an existing file is replaced only on Yes, and
    // the window stays open for another name.
    if (!MayReplaceFile(services_, path))
        return;
    QByteArray pdf;
    {
        // The busy cursor lasts only while the PDF is rendered and is gone before any message
        // about the write.
        BusyCursor busy(services_);
        pdf = SheetPrinter(*request_.view, Job()).Pdf();
    }
    // WriteFileSafely returns an empty text on success; otherwise its reason is appended to the
    // warning and the window stays open.
    if (const QString why = WriteFileSafely(path, pdf); !why.isEmpty()) {
        services_.Warn(QStringLiteral("The file \"%1\" cannot be saved. %2").arg(path, why));
        return;
    }
    // The window closes only after the PDF has been written.
    accept();
}

std::optional<CellRange> PrintSetupWindow::Highlighted() const
{
    // A SheetView's selection is cut to the sheet's extent; any other view falls back to its
    // selection model below.
    if (auto* view = dynamic_cast<const SheetView*>(request_.view)) {
        // Whole rows or columns run to the sheet's edge; the sheet prints up to its shown extent.
        const Sheet& sheet = view->GetSheet();
        CellRange selection = sheet.Selection().range;
        selection.last.row = std::min(selection.last.row, sheet.MaxRow());
        selection.last.col = std::min(selection.last.col, sheet.MaxCol());
        return selection;
    }
    if (!request_.view || !request_.view->selectionModel())
        return std::nullopt;
    // For a plain view the result is the bounding box of every selected cell, 1-based: cells at
    // model rows 0 and 3, columns 2 and 1 give rows 1 to 4, columns 2 to 3, gaps included.
    const QModelIndexList cells = request_.view->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return std::nullopt;
    CellRange box{{cells[0].row() + 1, cells[0].column() + 1}, {cells[0].row() + 1, cells[0].column() + 1}};
    for (const QModelIndex& cell : cells) {
        box.first = {std::min(box.first.row, cell.row() + 1), std::min(box.first.col, cell.column() + 1)};
        box.last = {std::max(box.last.row, cell.row() + 1), std::max(box.last.col, cell.column() + 1)};
    }
    return box;
}

CellRange PrintSetupWindow::PageArea() const
{
    // An area handed in with the request wins; one with no rows or columns is ignored.
    if (request_.area.Rows() > 0 && request_.area.Cols() > 0)
        return request_.area;
    if (auto* view = dynamic_cast<const SheetView*>(request_.view)) {
        const Sheet& sheet = view->GetSheet();
        // The used extent, clipped to the sheet's shown extent, starting at A1 whatever the first
        // used cell is.
        return {{1, 1}, {std::min(sheet.LastUsedRow(), sheet.MaxRow()), std::min(sheet.LastUsedCol(), sheet.MaxCol())}};
    }
    if (request_.view && request_.view->model())
        return {{1, 1}, {request_.view->model()->rowCount(), request_.view->model()->columnCount()}};
    // No view at all gives an area with no rows or columns.
    return {{1, 1}, {0, 0}};
}

void PrintSetupWindow::FromRowChanged()
{
    // While a row message is open, text changes are not checked again.
    if (checking_)
        return;
    if (const QString problem = FromRowChangeProblem(txtFromRow_->text(), txtToRow_->text()); !problem.isEmpty())
        SayRowProblem(problem, false);
}

void PrintSetupWindow::FromRowLeft()
{
    // From is checked on leaving only under Specify; with the boxes hidden there is nothing to
    // correct.
    if (checking_ || !optSpecify_->isChecked())
        return;
    if (const QString problem = FromRowProblem(txtFromRow_->text(), rowCount_); !problem.isEmpty())
        SayRowProblem(problem, true);
}

void PrintSetupWindow::SayRowProblem(const QString& problem, bool focus)
{
    // The message box takes focus from the From box, which fires editingFinished; checking_ keeps
    // FromRowLeft from opening a second message on top of this one.
    checking_ = true;
    services_.Message(problem, kRowsTitle, DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
    checking_ = false;
    // Selecting the text lets the next keys replace the wrong number.
    txtFromRow_->selectAll();
    if (focus)
        txtFromRow_->setFocus();
}

void PrintSetupWindow::done(int result)
{
    // accept, reject and closing the window all reach done, so the options are stored however the
    // window shuts, before QDialog ends it.
    WritePrintOptions(settings_, Options());
    QDialog::done(result);
}
