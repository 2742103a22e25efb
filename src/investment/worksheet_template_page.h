#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class GridUndo;
class GridView;
class QCheckBox;
class QPushButton;
class QTabWidget;
struct ShellContext;

// The "Worksheet &Template" page of the investment tab: the definition grid
// fx (loaded from ProjectEval.twg in the data folder) whose parameters are
// edited by a double click and whose model lines are ticked for export,
// "Hide Unchecked" (Check1(2)) and "&Export" (cmdBtn(0)), which writes the
// project-evaluation workbook worksheet.xlsx into the data folder and has
// the desktop open it. An existing worksheet.xlsx (the user may have filled
// it in) is replaced only on Yes; No offers another name.
class WorksheetTemplatePage : public QWidget {
    Q_OBJECT
public:
    // Fills page 2 of tabInvst; the context must outlive the page.
    WorksheetTemplatePage(ShellContext& context, QTabWidget* tabInvst);

    // Start-up: ProjectEval.twg into fx; a warning when it is missing or damaged.
    void Load();
    // "&Export": builds and writes the workbook, then opens it.
    void Export();

    GridView* Fx() const { return fx_; }
    // Where Export writes: worksheet.xlsx in the data folder.
    QString WorkbookPath() const;

private:
    // Where Export may write: worksheet.xlsx, or another name when the user
    // keeps the existing one; nothing when the user cancelled.
    std::optional<QString> ChooseExportPath();
    void OnCellEdited(int row, int col);
    void ApplyHideUnchecked();

    ShellContext& context_;
    GridView* fx_ = nullptr;
    GridUndo* history_ = nullptr;
    QCheckBox* hideUnchecked_ = nullptr;
    QPushButton* cmdExport_ = nullptr;
};
