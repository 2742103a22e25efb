/*
 * Builds the worksheet-template page inside tabInvst's widget at index 2: a free-select grid
 * loaded from the template file in the data folder, a "Hide Unchecked" box and an Export button.
 * Every grid edit goes through a GridUndo history that the constructor hands to the shell when the
 * context offers registerHistory. Load fills the grid, applies the hide state and then resets the
 * history, so the loaded template is the starting point and not an undoable step. Export picks a
 * path first, asking before it replaces an existing workbook. It then builds the worksheet from
 * the grid's definition, writes it as an xlsx file and asks the desktop to open it.
 */
#include "investment/worksheet_template_page.h"

#include "common/grid/grid_file.h"
#include "common/grid/grid_undo.h"
#include "common/grid/grid_view.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "common/xlsx/xlsx_writer.h"
#include "investment/project_worksheet.h"
#include "shell/shell_context.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// Template name only; Load joins it to the data folder.
const QString kTemplateFile = QStringLiteral("ProjectEval.twg");

}  // namespace

// The constructor ends by adding the page to the layout of tabInvst's widget at index 2, so that
// widget needs a layout before the page is built.
WorksheetTemplatePage::WorksheetTemplatePage(ShellContext& context, QTabWidget* tabInvst)
    : QWidget(tabInvst->widget(2)), context_(context)
{
    setObjectName(QStringLiteral("WorksheetTemplatePage"));
    auto* hint = new QLabel(
        QStringLiteral("Change values (double-click), select displayed rows (check) in the blue area"), this);
    hint->setObjectName(QStringLiteral("lbTemplateHint"));
    hint->setWordWrap(true);

    fx_ = new GridView(this);
    fx_->setObjectName(QStringLiteral("fx"));
    fx_->setAccessibleName(QStringLiteral("Worksheet template"));
    fx_->SetSelectMode(GridSelection::Free);
    fx_->SetStretchLastColumn(true);
    // The parameters are typed into; the model lines are only ticked.
    fx_->SetEditRule([this](int row, int col) {
        if (col == kFxValueCol)
            return row <= kFxLastParameterRow;
        // Any other column returns false, so labels and the remaining cells stay read-only.
        return col == kFxCheckCol && row >= kFxFirstLineRow;
    });
    hint->setBuddy(fx_);

    hideUnchecked_ = new QCheckBox(QStringLiteral("Hide Unchecked"), this);
    hideUnchecked_->setObjectName(QStringLiteral("Check1(2)"));
    hideUnchecked_->setAccessibleName(QStringLiteral("Hide Unchecked"));
    cmdExport_ = new QPushButton(QStringLiteral("&Export"), this);
    cmdExport_->setObjectName(QStringLiteral("cmdBtn(0)"));
    cmdExport_->setAccessibleName(QStringLiteral("Export"));

    auto* controls = new QHBoxLayout;
    controls->addWidget(hideUnchecked_);
    controls->addStretch();
    controls->addWidget(cmdExport_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint);
    layout->addWidget(fx_, 1);
    layout->addLayout(controls);
    tabInvst->widget(2)->layout()->addWidget(this);

    connect(fx_, &GridView::CellEdited, this, &WorksheetTemplatePage::OnCellEdited);
    // The step recorder sends each edit the view makes to this history as one named step, so undo
    // in the grid works through it.
    history_ = new GridUndo(fx_->Grid(), this);
    fx_->SetStepRecorder(
        [this](const QString& name, const std::function<void()>& edit) { history_->Record(name, edit); });
    if (context_.registerHistory)
        context_.registerHistory(history_->Stack(), fx_);
    // clicked is emitted only on user action, not on setChecked from code; Load therefore calls
    // ApplyHideUnchecked itself.
    connect(hideUnchecked_, &QCheckBox::clicked, this, [this] { ApplyHideUnchecked(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { Export(); });
}

QString WorksheetTemplatePage::WorkbookPath() const
{
    return context_.dataFolder + QStringLiteral("/worksheet.xlsx");
}

void WorksheetTemplatePage::Load()
{
    const QString path = context_.dataFolder + u'/' + kTemplateFile;
    // A missing template leaves the grid as it was and the history untouched.
    if (!QFileInfo(path).isFile()) {
        context_.services.Warn(QStringLiteral("File 'ProjectEval.twg' not found in the application directory. "
                                              "You may not view the Investment Summary Report. "
                                              "You need to restore the file or reinstall the program."));
        return;
    }
    const GridFileResult loaded = LoadGridFile(path, fx_->Grid());
    // A failed read is reported but not returned from: whatever the grid holds then still gets the
    // hide state and a fresh history.
    if (!loaded)
        context_.services.Warn(QStringLiteral("The worksheet template %1 could not be read. %2")
                                   .arg(QDir::toNativeSeparators(path), loaded.message));
    ApplyHideUnchecked();
    history_->Reset();
}

void WorksheetTemplatePage::OnCellEdited(int row, int col)
{
    // Only the tax-rate value cell triggers this: the tax line's label is rebuilt from the newly
    // typed rate text.
    if (row == kFxTaxRateRow && col == kFxValueCol)
        fx_->Grid().SetText(kFxTaxLineRow, kFxLabelCol, TaxLineLabel(fx_->Grid().Text(row, col)));
}

void WorksheetTemplatePage::ApplyHideUnchecked()
{
    GridModel& grid = fx_->Grid();
    const bool hide = hideUnchecked_->isChecked();
    // Parameter rows above kFxFirstLineRow are never hidden. With the box ticked, any row whose
    // check is in a state other than Checked is hidden; unticked, every line row is shown again.
    for (int row = kFxFirstLineRow; row < grid.Rows(); ++row)
        grid.SetRowHidden(row, hide && grid.Cell(row, kFxCheckCol).check != CellCheck::Checked);
}

std::optional<QString> WorksheetTemplatePage::ChooseExportPath()
{
    const QString path = WorkbookPath();
    // No workbook there yet: the default path is used without asking.
    if (!QFileInfo::exists(path))
        return path;
    // The user may have filled in the last export: replace it only when told to.
    switch (context_.services.Message(ReplaceFileQuestion(), ReplaceFileTitle(), DesktopServices::Icon::Question,
                                      DesktopServices::Buttons::YesNoCancel)) {
    case DesktopServices::Answer::Yes: return path;
    case DesktopServices::Answer::No: break;
    // Cancel, or any answer other than Yes and No, ends the export with nothing written.
    default: return std::nullopt;
    }
    const QString other = context_.services.SaveFileName({QStringLiteral("Save As"), context_.dataFolder, QString(),
                                                          QStringLiteral("Excel Workbook (*.xlsx)"),
                                                          QStringLiteral("xlsx")});
    // An empty name means the dialog was cancelled; MayReplaceFile may also refuse an existing
    // file.
    if (other.isEmpty() || !MayReplaceFile(context_.services, other))
        return std::nullopt;
    return other;
}

void WorksheetTemplatePage::Export()
{
    const std::optional<QString> chosen = ChooseExportPath();
    if (!chosen)
        return;
    const QString& path = *chosen;
    std::optional<QString> failure;
    {
        // The busy cursor is scoped to this block so it is gone before any message box below.
        BusyCursor busy(context_.services);
        // A build error becomes the failure text and nothing is written.
        const ProjectWorksheet built = BuildProjectWorksheet(ReadProjectDefinition(fx_->Grid()));
        if (!built) {
            failure = built.error;
        } else if (const XlsxWriteResult written = WriteXlsxFile(built.sheet, path); !written) {
            failure = written.message;
            // Only a file-level write failure gets the hint that the workbook may still be open
            // elsewhere.
            if (written.status == XlsxWriteResult::Status::File)
                *failure += QStringLiteral(" Check if the file ") + QDir::toNativeSeparators(path)
                            + QStringLiteral(" remained open.");
        }
    }
    if (failure) {
        context_.services.Message(*failure, QString(), DesktopServices::Icon::Critical, DesktopServices::Buttons::Ok);
        return;
    }
    // The workbook is already saved at this point, so a desktop that cannot open it gets an
    // information message, not an error.
    if (!context_.services.OpenUrl(QUrl::fromLocalFile(path)))
        context_.services.Inform(QStringLiteral("The workbook was saved as %1, but no application could open it.")
                                     .arg(QDir::toNativeSeparators(path)));
}
