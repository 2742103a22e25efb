#pragma once

#include <QWidget>

class GridModel;
class QMenu;
class QPushButton;
class ReportActions;
class ReportGridPanel;
struct ShellContext;

// frmZoom: the summary report in a resizable window of its own. It shows
// the page's report and follows its every change; whatever it does (open,
// save, rename, delete, move a case with "<" and ">") acts on that report,
// so both always show the same cases in the same places. Closing the window
// loses nothing.
class ReportZoomWindow : public QWidget {
    Q_OBJECT
public:
    ReportZoomWindow(ShellContext& context, ReportActions& page, QWidget* parent);

    // Shows the window in front.
    void ShowWindow();
    // Takes the report's counts, widths, texts and styles, keeping the
    // option and the current row or column where they were.
    void Mirror(const GridModel& report);
    // The report's file name (with its change mark) in the caption; none when empty.
    void SetFileCaption(const QString& fileName);

    ReportGridPanel& Panel() const { return *panel_; }

    // Moves the current column's case one place left (-1) or right (+1).
    void MoveColumn(int step);

private:
    void UpdateMoveButtons();

    ReportActions& page_;
    QMenu* menu_ = nullptr;
    ReportGridPanel* panel_ = nullptr;
    QPushButton* cmdL_ = nullptr;
    QPushButton* cmdR_ = nullptr;
    QPushButton* cmdZoom_ = nullptr;
};
