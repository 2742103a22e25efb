#pragma once

#include <QWidget>

class GridModel;
class QMenu;
class QPushButton;
class ReportGridPanel;
class SummaryReportPage;
struct ShellContext;

// frmZoom: the summary report in a resizable window of its own. It shows a
// copy taken when "Zoom" is pressed; rename, delete and delete-all act on
// both grids, while moving columns ("<", ">"), Open and Save As act on the
// copy alone. Closing the window discards the copy.
class ReportZoomWindow : public QWidget {
    Q_OBJECT
public:
    ReportZoomWindow(ShellContext& context, SummaryReportPage& page, QWidget* parent);

    // Copies the report (counts, widths, texts and styles) and shows the window.
    void ShowReport(const GridModel& report);

    ReportGridPanel& Panel() const { return *panel_; }

    void OpenReport();
    void SaveReport();
    void SaveReportAs();
    // Moves the current column's case one place left (-1) or right (+1).
    void MoveColumn(int step);

private:
    void UpdateMoveButtons();

    ShellContext& context_;
    SummaryReportPage& page_;
    QMenu* menu_ = nullptr;
    ReportGridPanel* panel_ = nullptr;
    QPushButton* cmdL_ = nullptr;
    QPushButton* cmdR_ = nullptr;
    QPushButton* cmdZoom_ = nullptr;
};
