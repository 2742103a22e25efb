/*
 * Builds the import page inside tabInvst's widget at index 3 and reads cash-flow sets from several
 * sheets of a workbook into the Summary Report. BuildLayout fills the txt_ and option_ arrays,
 * which are indexed by Box and Option. ConnectControls makes the options enable or disable their
 * boxes, and ImportCashFlowSets does the import itself. An import checks the typed settings, the
 * entry page's period type and any unsaved report changes before it opens the workbook. It then
 * reads each chosen sheet into a set, may show a preview to confirm, and only then replaces the
 * report's cases in one undoable step, loading each set into the entry page and adding it to the
 * summary. importing_ blocks a second import while the progress window lets events run.
 */
#include "investment/worksheets_import_page.h"

#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/widgets/labels.h"
#include "common/workbook/workbook_format.h"
#include "common/workbook/workbook_reader.h"
#include "investment/cash_flow_entry_page.h"
#include "investment/cash_flow_import.h"
#include "investment/summary_report.h"
#include "investment/summary_report_page.h"
#include "shell/shell_context.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The enum values index txt_ and option_ and also form the object names, such as txt(3) or
// Option1(5).
enum Box { Path = 0, FromSheet = 1, ToSheet = 2, RateCell = 3, FlowBox = 4, FixedRate = 5, TitleCell = 6 };
enum Option {
    RowWise = 0,
    ColumnWise = 1,
    AllSheets = 2,
    SomeSheets = 3,
    FixedValue = 4,
    RateFromCell = 5,
    AutoNumber = 6,
    SheetTabName = 7,
    TitleFromCell = 8
};

// The build stops if either limit changes without the other.
static_assert(kImportMaxFlows == CashFlowEntryPage::kMaxFlowRow, "an imported set fills the entry sheet at most");

// The caller fills and lays out the frame; only its object name Frame1(index) and status tip are
// set here.
QGroupBox* MakeFrame(int index, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QStringLiteral("Frame1(%1)").arg(index));
    frame->setStatusTip(tip);
    return frame;
}

// A whole number as the sheet boxes read it: anything else counts as 0.
int WholeNumber(const QString& text)
{
    // For example " 4 " gives 4, while "4.5", "x" or an empty box give 0, which the sheet-range
    // check then rejects.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

WorksheetsImportPage::WorksheetsImportPage(ShellContext& context, CashFlowEntryPage& entry, SummaryReportPage& report,
                                           QTabWidget* tabInvst)
    : QWidget(tabInvst->widget(3)), context_(context), entry_(entry), report_(report), tabInvst_(tabInvst)
{
    setObjectName(QStringLiteral("WorksheetsImportPage"));
    // BuildLayout must come first: ConnectControls reads the arrays and widgets it creates.
    BuildLayout();
    ConnectControls();
    tabInvst->widget(3)->layout()->addWidget(this);
}

void WorksheetsImportPage::BuildLayout()
{
    // A box with chars above 0 gets a fixed width of chars times the width of 'M', plus 12; for
    // example, 4 chars at a 10-pixel 'M' give 52 pixels. With 0, as for the path box, the width is
    // left to the layout, which stretches it.
    const auto makeBox = [this](int index, const QString& text, const QString& accessible, int chars) {
        auto* box = new QLineEdit(text, this);
        box->setObjectName(QStringLiteral("txt(%1)").arg(index));
        box->setAccessibleName(accessible);
        if (chars > 0)
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(u'M') * chars + 12);
        txt_[size_t(index)] = box;
        return box;
    };
    // Radio buttons with the same parent frame exclude one another, so each frame's options form
    // one choice.
    const auto makeOption = [this](int index, const QString& caption, QWidget* parent) {
        auto* option = new QRadioButton(caption, parent);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(index));
        option_[size_t(index)] = option;
        return option;
    };

    auto* explanation = MakeLabel(
        QStringLiteral("This function will import and read  the cash flows data from multiple sheets of an Excel "
                       "spreadsheet file.  The data must be in the same column and row range on each sheet. Each "
                       "cash flow set will be recalculated and the results will be added to the Summary Report."),
        QStringLiteral("lbFix(43)"), this);
    explanation->setWordWrap(true);

    // The source file.
    auto* fileCaption = MakeLabel(QStringLiteral("Import source file"), QStringLiteral("lbName(0)"), this);
    makeBox(Path, {}, QStringLiteral("Import source file"), 0);
    fileCaption->setBuddy(txt_[Path]);
    cmdBrowse_ = new QPushButton(QStringLiteral("Browse"), this);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBtn(2)"));
    cmdBrowse_->setToolTip(QStringLiteral("Select an Excel file to import"));
    cmdBrowse_->setStatusTip(QStringLiteral("Select an Excel file that contains cash flows data"));
    cmdView_ = new QPushButton(QStringLiteral("View"), this);
    cmdView_->setObjectName(QStringLiteral("cmdBtn(3)"));
    cmdView_->setToolTip(QStringLiteral("Open and view the Excel file"));
    cmdView_->setStatusTip(QStringLiteral("Open and view the Excel file"));
    cmdView_->setEnabled(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txt_[Path], 1);
    fileRow->addWidget(cmdBrowse_);
    fileRow->addWidget(cmdView_);

    // Where the flows lie.
    QGroupBox* flows = MakeFrame(5, QStringLiteral("Cash Flows"),
                                 QStringLiteral("Define the cell range that contains cash flows for each sheet"), this);
    makeOption(RowWise, QStringLiteral("Row-wise"), flows)->setChecked(true);
    makeOption(ColumnWise, QStringLiteral("Column-wise"), flows);
    auto* rangeCaption = MakeLabel(QStringLiteral("Cell Range"), QStringLiteral("lbName(4)"), flows);
    // The box is created on the page and then moved into the frame whose grid layout holds it.
    makeBox(FlowBox, {}, QStringLiteral("Cell Range"), 9)->setParent(flows);
    rangeCaption->setBuddy(txt_[FlowBox]);
    // "e.g. " gives way to the example, which says "(e.g. ... )" itself.
    QLabel* rangeHint = MakeLabel(QStringLiteral("e.g. "), QStringLiteral("lbName(6)"), flows);
    rangeHint->hide();
    // The placeholder text is replaced by showExample in ConnectControls.
    rangeExample_ = MakeLabel(QStringLiteral("A2:D2"), QStringLiteral("lbName(7)"), flows);
    auto* flowGrid = new QGridLayout(flows);
    flowGrid->addWidget(option_[RowWise], 0, 0, 1, 4);
    flowGrid->addWidget(option_[ColumnWise], 1, 0, 1, 4);
    flowGrid->addWidget(rangeCaption, 2, 0);
    flowGrid->addWidget(txt_[FlowBox], 2, 1);
    flowGrid->addWidget(rangeHint, 2, 2);
    flowGrid->addWidget(rangeExample_, 2, 3);
    flowGrid->setColumnStretch(4, 1);

    // Which sheets.
    QGroupBox* sheets = MakeFrame(6, QStringLiteral("Sheets"),
                                  QStringLiteral("Define the sheet tabs range for the Excel file"), this);
    makeOption(AllSheets, QStringLiteral("All Sheets"), sheets)->setChecked(true);
    makeOption(SomeSheets, QStringLiteral("From Sheet"), sheets);
    // The defaults 1 and 3 stay disabled until "From Sheet" is clicked.
    makeBox(FromSheet, QStringLiteral("1"), QStringLiteral("From Sheet"), 4)->setParent(sheets);
    makeBox(ToSheet, QStringLiteral("3"), QStringLiteral("To Sheet"), 4)->setParent(sheets);
    auto* toCaption = MakeLabel(QStringLiteral("To Sheet"), QStringLiteral("lbName(2)"), sheets);
    toCaption->setBuddy(txt_[ToSheet]);
    txt_[FromSheet]->setEnabled(false);
    txt_[ToSheet]->setEnabled(false);
    auto* sheetGrid = new QGridLayout(sheets);
    sheetGrid->addWidget(option_[AllSheets], 0, 0, 1, 4);
    sheetGrid->addWidget(option_[SomeSheets], 1, 0);
    sheetGrid->addWidget(txt_[FromSheet], 1, 1);
    sheetGrid->addWidget(toCaption, 1, 2);
    sheetGrid->addWidget(txt_[ToSheet], 1, 3);
    sheetGrid->setColumnStretch(4, 1);
    sheetGrid->setRowStretch(2, 1);

    // The discount rate.
    QGroupBox* rate = MakeFrame(7, QStringLiteral("Discount Rate"),
                                QStringLiteral("Define the discount rate for each cash flows set"), this);
    makeOption(FixedValue, QStringLiteral("Fixed Value"), rate)->setChecked(true);
    makeOption(RateFromCell, QStringLiteral("Cell Range"), rate);
    // The fixed rate starts at 0 percent; the rate-cell box stays disabled until its option is
    // chosen.
    makeBox(FixedRate, QStringLiteral("0"), QStringLiteral("Fixed Value"), 6)->setParent(rate);
    makeBox(RateCell, {}, QStringLiteral("Discount rate cell"), 6)->setParent(rate);
    txt_[RateCell]->setEnabled(false);
    auto* rateGrid = new QGridLayout(rate);
    rateGrid->addWidget(option_[FixedValue], 0, 0);
    rateGrid->addWidget(txt_[FixedRate], 0, 1);
    rateGrid->addWidget(MakeLabel(QStringLiteral("%"), QStringLiteral("lbName(5)"), rate), 0, 2, 1, 2);
    rateGrid->addWidget(option_[RateFromCell], 1, 0);
    rateGrid->addWidget(txt_[RateCell], 1, 1);
    rateGrid->addWidget(MakeLabel(QStringLiteral("e.g. "), QStringLiteral("lbName(1)"), rate), 1, 2);
    rateGrid->addWidget(MakeLabel(QStringLiteral("A1"), QStringLiteral("lbName(8)"), rate), 1, 3);
    rateGrid->setColumnStretch(4, 1);
    rateGrid->setRowStretch(2, 1);

    // The case titles.
    QGroupBox* title = MakeFrame(8, QStringLiteral("Case Title"),
                                 QStringLiteral("Define the case title for each cash flows set"), this);
    makeOption(AutoNumber, QStringLiteral("Auto Number"), title)->setChecked(true);
    makeOption(SheetTabName, QStringLiteral("Sheet Tab Name"), title);
    makeOption(TitleFromCell, QStringLiteral("Cell Range"), title);
    makeBox(TitleCell, {}, QStringLiteral("Case title cell"), 6)->setParent(title);
    txt_[TitleCell]->setEnabled(false);
    auto* titleGrid = new QGridLayout(title);
    titleGrid->addWidget(option_[AutoNumber], 0, 0, 1, 4);
    titleGrid->addWidget(option_[SheetTabName], 1, 0, 1, 4);
    titleGrid->addWidget(option_[TitleFromCell], 2, 0);
    titleGrid->addWidget(txt_[TitleCell], 2, 1);
    titleGrid->addWidget(MakeLabel(QStringLiteral("e.g. "), QStringLiteral("lbName(3)"), title), 2, 2);
    titleGrid->addWidget(MakeLabel(QStringLiteral("B2"), QStringLiteral("lbName(9)"), title), 2, 3);
    titleGrid->setColumnStretch(4, 1);

    cmdImport_ = new QPushButton(QStringLiteral("Import to Summary"), this);
    cmdImport_->setObjectName(QStringLiteral("cmdBtn(1)"));
    cmdImport_->setToolTip(QStringLiteral("Import Excel worksheets to Summary"));
    cmdImport_->setStatusTip(
        QStringLiteral("Read cash flows data from an Excel file, calculate, and output results to the Summary tab"));

    for (QPushButton* button : {cmdBrowse_, cmdView_, cmdImport_})
        button->setAccessibleName(button->text());
    // This relies on every Option slot being filled above; the nine makeOption calls cover all
    // nine values.
    for (QRadioButton* option : option_)
        option->setAccessibleName(option->text());

    auto* frames = new QGridLayout;
    frames->addWidget(flows, 0, 0);
    frames->addWidget(sheets, 0, 1);
    frames->addWidget(rate, 1, 0);
    frames->addWidget(title, 1, 1);
    frames->setColumnStretch(0, 1);
    frames->setColumnStretch(1, 1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cmdImport_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(fileCaption);
    layout->addLayout(fileRow);
    layout->addSpacing(6);
    layout->addLayout(frames);
    layout->addLayout(buttonRow);
    layout->addStretch();
    // The page is capped at 60 'M' widths.
    setMaximumWidth(fontMetrics().horizontalAdvance(u'M') * 60);
}

void WorksheetsImportPage::ConnectControls()
{
    // The range example follows the layout.
    const auto showExample = [this] {
        // toggled fires on both check and uncheck, so choosing Column-wise also reaches this; the
        // call just below sets the first text.
        rangeExample_->setText(option_[RowWise]->isChecked() ? QStringLiteral("(e.g. A2:D2 )")
                                                             : QStringLiteral("(e.g. A2:A8 )"));
    };
    connect(option_[RowWise], &QRadioButton::toggled, this, showExample);
    showExample();
    // Only a click on "From Sheet" changes the sheet boxes; "All Sheets" leaves them.
    connect(option_[SomeSheets], &QRadioButton::clicked, this, [this] {
        const bool some = option_[SomeSheets]->isChecked();
        txt_[FromSheet]->setEnabled(some);
        txt_[ToSheet]->setEnabled(some);
    });
    // The two rate options share a frame, so one toggles off when the other is chosen: Fixed Value
    // on enables its box and disables the cell box, and the reverse.
    connect(option_[FixedValue], &QRadioButton::toggled, this, [this](bool fixed) {
        txt_[FixedRate]->setEnabled(fixed);
        txt_[RateCell]->setEnabled(!fixed);
    });
    // Choosing Auto Number or Sheet Tab Name toggles this option off and disables the title box.
    connect(option_[TitleFromCell], &QRadioButton::toggled, this,
            [this](bool fromCell) { txt_[TitleCell]->setEnabled(fromCell); });
    // The button stays enabled once a path was typed, even if the box is cleared later;
    // ViewImportFile then asks for a file.
    connect(txt_[Path], &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            cmdView_->setEnabled(true);
    });
    connect(cmdBrowse_, &QPushButton::clicked, this, [this] { BrowseImportFile(); });
    connect(cmdView_, &QPushButton::clicked, this, [this] { ViewImportFile(); });
    connect(cmdImport_, &QPushButton::clicked, this, [this] { ImportCashFlowSets(); });
}

void WorksheetsImportPage::BrowseImportFile()
{
    // The dialog starts in the home folder, with the workbook filter and xlsx as the default
    // suffix.
    DesktopServices::FileDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.folder = QDir::homePath();
    dialog.filter = WorkbookFileFilter();
    dialog.defaultSuffix = QStringLiteral("xlsx");
    const QString chosen = context_.services.OpenFileName(dialog);
    // A cancelled dialog leaves the path text as it was and puts focus back on it.
    if (chosen.isEmpty()) {
        txt_[Path]->setFocus();
        return;
    }
    txt_[Path]->setText(QDir::toNativeSeparators(chosen));
}

void WorksheetsImportPage::ViewImportFile()
{
    const QString path = txt_[Path]->text().trimmed();
    // An empty box gets a short message and then the browse dialog.
    if (path.isEmpty()) {
        context_.services.Message(QStringLiteral("Select an Excel file to open."), QString(),
                                  DesktopServices::Icon::None, DesktopServices::Buttons::Ok);
        BrowseImportFile();
        return;
    }
    // On this desktop a missing file, not one open elsewhere, is what stops the view.
    if (!QFileInfo(path).isFile()) {
        context_.services.Warn(ImportMessage::InvalidPath(), ImportMessage::Title());
        return;
    }
    const BusyCursor busy(context_.services);
    // The path is made absolute first, so a relative path typed in the box names the file and not
    // a place that depends on the working directory.
    if (!context_.services.OpenUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())))
        context_.services.Warn(QStringLiteral("No application on this desktop could open the workbook."),
                               ImportMessage::Title());
}

// The user is warned, then the box's text is selected and focused so it can be retyped; callers
// return this directly.
void WorksheetsImportPage::RejectBox(const QString& message, QLineEdit* box)
{
    context_.services.Warn(message, ImportMessage::Title());
    box->selectAll();
    box->setFocus();
}

void WorksheetsImportPage::ImportCashFlowSets()
{
    // The progress window lets events run; a second click must not start a second import.
    if (importing_)
        return;
    const QString path = txt_[Path]->text().trimmed();
    // Only the file's existence is checked here; whether it is a readable workbook is found out
    // when it is opened.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        context_.services.Warn(ImportMessage::InvalidPath(), ImportMessage::Title());
        BrowseImportFile();
        return;
    }

    // With Auto Number chosen, plan.title keeps the value ImportPlan starts with.
    ImportPlan plan;
    if (option_[RateFromCell]->isChecked()) {
        plan.rateCell = ParseImportCell(txt_[RateCell]->text());
        if (!plan.rateCell)
            return RejectBox(ImportMessage::RateCell(), txt_[RateCell]);
    }
    if (option_[TitleFromCell]->isChecked()) {
        const std::optional<ImportCell> cell = ParseImportCell(txt_[TitleCell]->text());
        if (!cell)
            return RejectBox(ImportMessage::TitleCell(), txt_[TitleCell]);
        plan.title = ImportTitle::Cell;
        plan.titleCell = *cell;
    } else if (option_[SheetTabName]->isChecked()) {
        plan.title = ImportTitle::SheetName;
    }
    // The range is checked against the chosen layout; the parser's own message explains a
    // rejection.
    const FlowRangeCheck range = ParseFlowRange(
        txt_[FlowBox]->text(), option_[ColumnWise]->isChecked() ? FlowLayout::ColumnWise : FlowLayout::RowWise);
    if (!range.range)
        return RejectBox(range.message, txt_[FlowBox]);
    plan.flows = *range.range;
    // The fixed rate is read as every typed rate is; one that cannot be read stops here.
    double fixedRate = 0.0;
    if (option_[FixedValue]->isChecked()) {
        const TypedReading rate = ReadTypedField(txt_[FixedRate], NumberKind::Rate);
        if (!rate.Readable() && !rate.empty)
            return RejectBox(rate.problem, txt_[FixedRate]);
        // An empty box counts as 0. The value is in percent: 8 typed here becomes 0.08 when the
        // rate text is made below.
        fixedRate = rate.value.value_or(0.0);
    }
    // Sets are read without dates, which a "Non-Periodic" set needs.
    if (!IsPeriodic(entry_.Period())) {
        context_.services.Warn(QStringLiteral("The import reads no dates. Choose a period type other than "
                                              "\"Non-Periodic\" on the Entry Form, then import again."),
                               ImportMessage::Title());
        return;
    }

    // The import replaces every case: unsaved changes are asked about before the long read.
    if (!report_.MayDiscardReport())
        return;

    // importing_ stays true until the function returns by any path, then goes back to false.
    const QScopedValueRollback importing(importing_, true);
    // The cursor is held in an optional so it can be dropped before a message and made again after
    // the preview.
    std::optional<BusyCursor> busy(std::in_place, context_.services);
    std::unique_ptr<ProgressWindow> progress = context_.services.ShowProgress(
        QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName()), ImportMessage::Title());
    // The reader reports progress through this and gets progress->Step's result back.
    const WorkbookProgress step = [&progress](int stepDone, int total) { return progress->Step(stepDone, total); };
    // The progress window and the busy cursor go before any message, which they would hide.
    const auto stopReading = [&progress, &busy] {
        progress.reset();
        busy.reset();
    };

    const WorkbookOpenResult opened = OpenWorkbook(path, step);
    // A cancel during opening returns quietly; the progress window and cursor end with the
    // function.
    if (opened.cancelled)
        return;
    if (!opened.reader) {
        stopReading();
        // Only a file that cannot be read at all may be held by another program.
        context_.services.Warn(opened.problem == WorkbookProblem::Unreadable()
                                   ? ImportMessage::Paragraphs(opened.problem, ImportMessage::CannotOpen())
                                   : opened.problem,
                               ImportMessage::Title());
        return;
    }
    const int sheetCount = opened.reader->SheetCount();
    // By default every sheet is read: with 3 sheets the plan is 1 to 3.
    plan.firstSheet = 1;
    plan.lastSheet = sheetCount;
    if (option_[SomeSheets]->isChecked()) {
        plan.firstSheet = WholeNumber(txt_[FromSheet]->text());
        plan.lastSheet = WholeNumber(txt_[ToSheet]->text());
        // For example, From 3 and To 2, or From "x" (read as 0), are rejected with focus on the
        // From box.
        if (plan.firstSheet <= 0 || plan.lastSheet <= 0 || plan.lastSheet < plan.firstSheet) {
            stopReading();
            return RejectBox(ImportMessage::SheetRange(), txt_[FromSheet]);
        }
        // With 3 sheets, From 2 and To 5 gives "The workbook has 3 worksheets." and focuses To;
        // From 4 and To 5 focuses From, since the first sheet is already beyond the last one.
        if (plan.lastSheet > sheetCount) {
            stopReading();
            const QString count = sheetCount == 1 ? QStringLiteral("1 worksheet")
                                                  : QStringLiteral("%1 worksheets").arg(sheetCount);
            return RejectBox(ImportMessage::Paragraphs(ImportMessage::SheetRange(),
                                                       QStringLiteral("The workbook has %1.").arg(count)),
                             plan.firstSheet > sheetCount ? txt_[FromSheet] : txt_[ToSheet]);
        }
    }
    // Every chosen sheet is read here, before the report is touched; a cancel leaves the report
    // unchanged.
    const ImportRead read = ReadImportSets(*opened.reader, plan, step);
    if (read.cancelled)
        return;

    // What the report would get is shown first when anything was left out or taken as 0.
    if (HasImportDoubts(read) || !opened.notes.isEmpty()) {
        stopReading();
        QString text = QStringLiteral("These cash-flow sets will replace the cases in the Summary Report.");
        for (const QString& note : opened.notes)
            text += u' ' + note;
        if (HasImportDoubts(read))
            text += QStringLiteral(" Cells that hold no number are taken as 0; they are listed with their sets.");
        text += QStringLiteral(" Import them?");
        // Answering no returns with the report unchanged. Yes brings back the cursor and a
        // progress window, since stopReading destroyed both.
        if (!context_.services.ConfirmList(text, ImportPreviewLines(read, fixedRate), ImportMessage::Title()))
            return;
        busy.emplace(context_.services);
        progress = context_.services.ShowProgress(QStringLiteral("Adding the cases to the Summary Report ..."),
                                                  ImportMessage::Title());
    }

    // Every set is read: only now does the report change, and the rest runs to its end.
    progress->FinalStage(QStringLiteral("Adding the cases to the Summary Report ..."));
    // Only the fixed rate is divided here; a rate read from a sheet cell goes to ImportRateText as
    // it is.
    const QString fixedRateText = ImportRateText(fixedRate / 100.0);
    bool titleCut = false;
    {
        // The zoom window is held back for the whole import and catches up once, when this block
        // ends.
        const SummaryReportPage::ZoomHold hold(report_);
        // The whole replacement is one step: one undo brings the old cases back.
        report_.RecordStep(QStringLiteral("Import"), [&] {
            // No question is asked here: MayDiscardReport was asked before the workbook was read.
            report_.ClearCases();
            const int total = int(read.sets.size());
            for (int i = 0; i < total; ++i) {
                const ImportedSet& set = read.sets[size_t(i)];
                // Each set goes through the entry page: its own rate when the sheet gave one, else
                // the fixed rate, then AddToSummary adds the entry page's set as the next case.
                entry_.LoadFlowArray(set.flows, set.rate ? ImportRateText(*set.rate) : fixedRateText);
                // A full report says so once; the sets after it are not added.
                if (!report_.AddToSummary())
                    break;
                // SetCaseTitle comes before the || so it runs for every set even once titleCut is
                // true. ReportCols is the column of the case just added.
                if (plan.title != ImportTitle::AutoNumber && !set.title.isEmpty())
                    titleCut = report_.SetCaseTitle(report_.ReportCols(), set.title) || titleCut;
                // The progress window counts the cases added, i + 1 of all sets.
                progress->Step(i + 1, total);
            }
        });
    }
    // The progress window and cursor go before the warning about cut titles.
    stopReading();
    if (titleCut)
        context_.services.Warn(QStringLiteral("Some case titles were longer than %L1 characters and were cut to that "
                                              "length.")
                                   .arg(kMaxCellChars),
                               ImportMessage::Title());
    // Index 1 is the Summary Report page, so the user sees the imported cases.
    tabInvst_->setCurrentIndex(1);
}
