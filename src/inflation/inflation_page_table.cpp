// The inflation page's table: a new table over a range of years, reading and saving table files.
#include "inflation/inflation_page.h"

#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/services/replace_file.h"
#include "common/sheet/sheet_undo.h"
#include "common/sheet/sheet_view.h"
#include "inflation/inflation_file.h"
#include "inflation/inflation_page_detail.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"
#include "shell/unsaved_changes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>

using inflation_page_detail::kInputErrorTitle;

namespace {

const QString kInvalidYears = QStringLiteral("Invalid Start Year or End Year data input.");
const QString kUntitled = QStringLiteral("Untitled");

// Told when a file holds more years than a table: what was read, and that
// the rest of the file is safe from Save.
QString CutMessage(const QString& path, const InflationRows& rows)
{
    // The first and last headings read fill the last two places, such as "1900" and "2099" for a
    // file cut at 200 rows; rows must not be empty, since front() and back() are read.
    return QStringLiteral("The file \"%1\" holds more than %2 years; only %3 to %4 were read. Save asks for a file "
                          "name, so the later years stay in the file.")
        .arg(StripFilename(path))
        .arg(kInflationMaxYears)
        .arg(rows.front().year, rows.back().year);
}

// The file dialog of Open and Save As: table files in the data folder.
DesktopServices::FileDialog TableFileDialog(const QString& title, const QString& kind, const QString& folder)
{
    DesktopServices::FileDialog dialog;
    dialog.title = title;
    dialog.folder = folder;
    dialog.filter = kind + QStringLiteral(" (*.inf)");
    dialog.defaultSuffix = QStringLiteral("inf");
    return dialog;
}

// A dialog gives no name, or the pattern it started with, when cancelled.
bool Cancelled(const QString& path)
{
    // A path that ends in the filter pattern also counts as cancelled, so no file is ever read or
    // written under that name.
    return path.isEmpty() || path.endsWith(QStringLiteral("*.inf"));
}

}  // namespace

void InflationPage::Load()
{
    // A shell with no path getter is handled like an empty path, and the built-in table stays.
    const QString path = context_.inflationFilePath ? context_.inflationFilePath() : QString();
    // Without a file the built-in table stays; a file that cannot be read
    // leaves it too, and is then no file to save to unasked.
    bool mayOverwrite = true;
    InflationFileResult read;
    // A table is read only when a path is remembered and its file exists. refused_ and
    // mayOverwrite change only in that case, so a refused or cut file leaves Save asking for a
    // name.
    const bool exists = !path.isEmpty() && QFileInfo::exists(path);
    if (exists) {
        read = LoadInflationFile(path);
        if (read)
            FillInflationSheet(table_, read.rows);
        refused_ = !read;
        mayOverwrite = read && !read.cut;
    }
    FillYearLists();
    SelectFirstAndLastYears();
    // TableMatchesFile clears createsFile_, so createsFile_ must be set after it or the flag would
    // be lost at once.
    TableMatchesFile(mayOverwrite);
    // This is true when a path was remembered but no file was there. SaveInf then asks before
    // writing, because a file at that path now was not made by this table.
    createsFile_ = !path.isEmpty() && !exists;
    // A refused read is warned about, and a successful but cut read is only reported; a missing
    // file gives neither message.
    if (refused_)
        context_.services.Warn(read.message
                               + QStringLiteral(" The built-in table is shown instead; Save asks for a file name, so "
                                                "the file is not replaced."));
    else if (read.cut)
        context_.services.Inform(CutMessage(path, read.rows));
}

QString InflationPage::DocumentName() const
{
    // "Untitled" is used while the table was refused or the shell gives no path; otherwise the
    // name is the text after the last "/", which is empty for a path without one.
    if (refused_ || !context_.inflationFilePath)
        return kUntitled;
    return StripFilename(context_.inflationFilePath());
}

bool InflationPage::IsModified() const
{
    return modified_;
}

void InflationPage::CheckModified()
{
    // The whole rows are compared (headings, rates and indexes), so undoing back to the saved
    // table clears the mark. The signal fires only when the mark flips.
    const bool modified = ReadInflationSheet(table_) != savedRows_;
    if (modified == modified_)
        return;
    modified_ = modified;
    emit DocumentChanged();
}

void InflationPage::TableMatchesFile(bool mayOverwrite)
{
    // The table as it now stands becomes the saved state. The mark is cleared and the signal is
    // sent even when nothing changed, so the caption also picks up a new file name.
    savedRows_ = ReadInflationSheet(table_);
    saveAsks_ = !mayOverwrite;
    createsFile_ = false;
    modified_ = false;
    emit DocumentChanged();
}

bool InflationPage::MayDiscardTable()
{
    if (!IsModified())
        return true;
    // SaveInf is passed as the save step, so answering Save goes through Save As while saveAsks_
    // is set or no path is known.
    return MayDiscardChanges(context_.services, QStringLiteral("the inflation table \"%1\"").arg(DocumentName()),
                             [this] { return SaveInf(); });
}

void InflationPage::NewInfFile()
{
    newTableFrame_->setVisible(true);
    txtStartYear_->setFocus();
}

void InflationPage::CancelNewTable()
{
    newTableFrame_->setVisible(false);
}
void InflationPage::ApplyNewTable()
{
    // All input is checked before the table is asked about or touched, so a bad entry never raises
    // the Save, Discard or Cancel question.
    const YearRangeReading reading = ReadYearRange(txtStartYear_->text(), txtEndYear_->text());
    if (reading.problem != YearRangeReading::Problem::None) {
        const QString text = reading.problem == YearRangeReading::Problem::TooLong
                                 ? kInvalidYears + QStringLiteral("\nA table holds at most %1 years.").arg(kInflationMaxYears)
                                 : kInvalidYears;
        context_.services.Message(text, kInputErrorTitle, DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return;
    }
    // There are three states. With nothing set, the box is unticked and the rates and indexes are
    // kept. An empty inner value means the box is ticked with a blank rate, so the cells are
    // emptied. A value, such as 2.5 from "2.5", is put in every row.
    std::optional<std::optional<double>> defaultRate;
    if (chkDefault_->isChecked()) {
        const QString rate = txtInfRate_->text().trimmed();
        defaultRate.emplace();
        if (!rate.isEmpty()) {
            const TypedReading number = TypedNumber(rate, NumberKind::Rate);
            MarkUnreadable(txtInfRate_, number.problem);
            // A rate that cannot be read stops Apply before MayDiscardTable, leaving the table
            // untouched.
            if (!number.value) {
                context_.services.Message(QStringLiteral("Invalid Default Inf Value data input."), kInputErrorTitle,
                                          DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
                return;
            }
            defaultRate = number.value;
        }
    }
    // The new table replaces the one shown.
    if (!MayDiscardTable())
        return;
    // The change is recorded in the sheet's own undo history. TableState is taken before the
    // change, so an undo puts back the years, the chosen rows and the amounts.
    f1Book8_->Undo().Record(
        QStringLiteral("New Table"),
        [&] {
            ApplyYearRange(table_, reading.range, defaultRate);
            FillYearLists();
            SelectFirstAndLastYears();
            EmptyResultField();
        },
        [this] { return TableState(); }, true);
}

// The years of the table and the ones chosen, which an undo of New puts back.
std::function<void()> InflationPage::TableState()
{
    // The headings are copied now, because the lambda runs later, after ApplyYearRange has
    // relabelled the rows.
    std::vector<QString> headings;
    headings.reserve(size_t(table_.MaxRow()));
    for (int row = 1; row <= table_.MaxRow(); ++row)
        headings.push_back(table_.RowHeading(row));
    return [this, headings = std::move(headings), year1 = year1Row_, year2 = year2Row_, amount1 = txtYear1_->text(),
            amount2 = txtYear2_->text(), result1 = result1_, result2 = result2_] {
        // The row count is restored before the headings, so rows that the new table dropped exist
        // again when they are relabelled.
        table_.SetMaxRow(int(headings.size()));
        for (int row = 1; row <= int(headings.size()); ++row)
            table_.SetRowHeading(row, headings[size_t(row - 1)]);
        FillYearLists();
        // List index 0 is table row 1.
        cmboYear1_->setCurrentIndex(year1 - 1);
        cmboYear2_->setCurrentIndex(year2 - 1);
        // The rows are stored along with the list indexes, so later conversions use the captured
        // years.
        year1Row_ = year1;
        year2Row_ = year2;
        UpdateAmountTips();
        conversion_->Settle();
        txtYear1_->setText(amount1);
        txtYear2_->setText(amount2);
        MarkResult(txtYear1_, result1);
        MarkResult(txtYear2_, result2);
        // The result is recomputed only after the years, amounts and marks are back. CheckModified
        // runs last so the mark reflects the restored table.
        RecomputeResult();
        CheckModified();
    };
}

void InflationPage::OpenInfFile()
{
    if (!MayDiscardTable())
        return;
    const auto dialog = TableFileDialog(QStringLiteral("Open"), QStringLiteral("Inflation Data file"), context_.dataFolder);
    const QString path = context_.services.OpenFileName(dialog);
    if (Cancelled(path))
        return;
    const InflationFileResult read = LoadInflationFile(path);
    // Unlike Load, a refused file here gives no fallback table; the shown table stays in use.
    if (!read) {
        // The table, its years and the file in use stay as they were.
        context_.services.Warn(read.message);
        return;
    }
    FillInflationSheet(table_, read.rows);
    FillYearLists();
    SelectFirstAndLastYears();
    EmptyResultField();
    refused_ = false;
    // The shell's path is set before TableMatchesFile sends DocumentChanged, so the caption shows
    // the new file's name.
    if (context_.setInflationFile)
        context_.setInflationFile(path);
    // A cut file keeps its later years: Save asks for a name.
    TableMatchesFile(!read.cut);
    if (read.cut)
        context_.services.Inform(CutMessage(path, read.rows));
}

bool InflationPage::SaveInf()
{
    const QString path = context_.inflationFilePath ? context_.inflationFilePath() : QString();
    // A refused or cut file, or no known path, sends Save to Save As.
    if (saveAsks_ || path.isEmpty())
        return SaveAsInf();
    // This is asked only when the remembered file did not exist at Load but may exist now.
    if (createsFile_ && !MayReplaceFile(context_.services, path))
        return false;
    if (!WriteTable(path))
        return false;
    TableMatchesFile(true);
    return true;
}

bool InflationPage::SaveAsInf()
{
    const auto dialog = TableFileDialog(QStringLiteral("Save As"), QStringLiteral("Inflation file"), context_.dataFolder);
    const QString path = context_.services.SaveFileName(dialog);
    if (Cancelled(path))
        return false;
    // Every Save As target is confirmed, including the file currently in use.
    if (!MayReplaceFile(context_.services, path))
        return false;
    // After a failed save the table stays tied to the file it came from.
    if (!WriteTable(path))
        return false;
    // The refused state and the shell's path change only after a successful write.
    refused_ = false;
    if (context_.setInflationFile)
        context_.setInflationFile(path);
    TableMatchesFile(true);
    return true;
}

bool InflationPage::WriteTable(const QString& path)
{
    // SaveInflationFile reports success with an empty message; any other text is shown and the
    // save counts as failed.
    const QString problem = SaveInflationFile(path, ReadInflationSheet(table_));
    if (problem.isEmpty())
        return true;
    context_.services.Warn(problem);
    return false;
}
