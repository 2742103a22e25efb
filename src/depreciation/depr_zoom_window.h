#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class GridModel;
class GridUndo;
class GridView;
class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;
struct ShellContext;

// frmZoomDepr, "Depreciations Summary": a resizable window over a copy of the
// summary worksheet (grid fa). Rows can be moved and item numbers and titles
// edited; the worksheet can be saved to and opened from ".twg" files in the
// "Depr" folder of the data folder. Closing hides the window and keeps its
// data for the next Zoom; its geometry is stored under "frmZoomDepr".
class DeprZoomWindow : public QWidget {
    Q_OBJECT
public:
    // Load: geometry from the settings store. parent: the main window.
    DeprZoomWindow(ShellContext& context, QWidget* parent);

    // Zoom: copies sheet (counts, widths, every cell), clears the edited flag
    // and forgets the file. revision: the Summary page's revision of sheet;
    // unsaved: whether sheet holds work not saved to any file.
    void ReplaceData(const GridModel& sheet, quint64 revision, bool unsaved);
    // Set by every edit of a cell and every moved row since the last ReplaceData.
    bool Edited() const { return edited_; }
    // True while the grid holds changes that are in no file: the caption
    // then shows an asterisk.
    bool Modified() const { return modified_; }
    // The Summary page's revision the grid was copied from; nothing once a
    // file was opened or the grid emptied.
    std::optional<quint64> SummaryRevision() const { return summaryRevision_; }

    // cmd(4) "Move Up" and cmd(5) "Move Down" on the current row.
    void MoveUp();
    void MoveDown();
    // cmd(1) "Open": a worksheet file replaces the grid, after asking about
    // unsaved changes.
    void Open();
    // cmd(6) "Save All" (and pop-up "Save A&s"): the grid to a file the user
    // names, asking before it replaces one. True when saved.
    bool SaveAll();
    // Pop-up "&Save": the grid back to the file it came from; SaveAll when
    // there is none or the file was cut when read. True when saved.
    bool Save();
    // cmd(3) "Delete All" and pop-up "Clea&r": asks, then empties the grid.
    void DeleteAll();
    // optRC(index): 0 "Row", 1 "Col", 2 "Area".
    void SelectOption(int index);
    // Before the grid is discarded: Save / Discard / Cancel while it is
    // modified. True when it may go.
    bool MayDiscard();

    GridView* Grid() const { return fa_; }
    GridUndo& History() const { return *history_; }
    // The file last opened or saved; empty when none.
    QString FilePath() const { return filePath_; }

signals:
    // The grid was saved to FilePath().
    void Saved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void Move(int step);
    bool SaveTo(const QString& path);
    // The grid now matches the file at path (empty: no file) or, when
    // modified, holds more than it.
    void SetFile(const QString& path, bool modified);
    void MarkEdited();
    // Runs action as one step of the grid's history, its file state with it.
    void RecordStep(const QString& name, const std::function<void()>& action);
    void UpdateCaption();

    ShellContext& context_;
    GridView* fa_ = nullptr;
    std::array<QRadioButton*, 3> optRC_{};
    QToolButton* moveUp_ = nullptr;
    QToolButton* moveDown_ = nullptr;
    QMenu* menu_ = nullptr;
    QString filePath_;
    bool edited_ = false;
    bool modified_ = false;
    // The file was cut when read: it is never saved over unasked.
    bool cut_ = false;
    std::optional<quint64> summaryRevision_;
    GridUndo* history_ = nullptr;
};
