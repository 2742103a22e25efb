#pragma once

#include <QString>
#include <QWidget>

#include <array>

class GridModel;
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

    // Zoom: copies sheet (counts, widths, every cell), clears the edited flag,
    // forgets the file and resets the caption.
    void ReplaceData(const GridModel& sheet);
    // Set by every edit of a cell and every moved row since the last ReplaceData.
    bool Edited() const { return edited_; }

    // cmd(4) "Move Up" and cmd(5) "Move Down" on the current row.
    void MoveUp();
    void MoveDown();
    // cmd(1) "Open": a worksheet file replaces the grid.
    void Open();
    // cmd(6) "Save All" (and pop-up "Save A&s"): the grid to a file the user
    // names, asking before it replaces one.
    void SaveAll();
    // Pop-up "&Save": the grid back to the file it came from (SaveAll when none).
    void Save();
    // cmd(3) "Delete All" and pop-up "Clea&r": asks, then empties the grid.
    void DeleteAll();
    // optRC(index): 0 "Row", 1 "Col", 2 "Area".
    void SelectOption(int index);

    GridView* Grid() const { return fa_; }
    // The file last opened or saved; empty when none.
    QString FilePath() const { return filePath_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildLayout();
    void BuildMenu();
    void Move(int step);
    void SaveTo(const QString& path);
    void SetFile(const QString& path);
    QString DeprFolder() const;

    ShellContext& context_;
    GridView* fa_ = nullptr;
    std::array<QRadioButton*, 3> optRC_{};
    QToolButton* moveUp_ = nullptr;
    QToolButton* moveDown_ = nullptr;
    QMenu* menu_ = nullptr;
    QString filePath_;
    bool edited_ = false;
};
