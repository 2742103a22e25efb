#pragma once

#include "depreciation/depr_asset_target.h"
#include "depreciation/depr_worksheet.h"

#include <QPointer>

#include <functional>
#include <QWidget>

class DeprAddDialog;
class GridUndo;
class DeprZoomWindow;
class GridView;
class QPushButton;
class QTabWidget;
struct ShellContext;

// The "&Summary" page of the depreciation tab: the worksheet ft that adds up
// the assets handed over by the General and MACRS pages year by year, the
// item dialog frmDeprAdd that asks for each asset's title and years, and the
// "Zoom" button that copies the worksheet into the window frmZoomDepr, where
// it can be rearranged, saved and opened.
class DeprSummaryPage : public QWidget, public DeprAssetTarget {
    Q_OBJECT
public:
    // Fills the page widget `page` (which has a vertical layout); tabDpr2 is
    // the strip the page sits on, brought to this page after an item is added.
    // Registers the check that asks about unsaved worksheets before the
    // program ends.
    DeprSummaryPage(ShellContext& context, QWidget* page, QTabWidget* tabDpr2);
    ~DeprSummaryPage() override;

    // Start-up: an empty worksheet on the time axis last used in the dialog.
    void LoadDefaults();

    // An "Add to Summary" button: opens frmDeprAdd (modal) for the asset
    // whose basis and yearly amounts item holds. Returns the dialog.
    DeprAddDialog* OpenAddDialog(const DeprItem& item);

    // Lays out the time axis of ft. A base year other than the worksheet's
    // moves its amounts along, so each stays under its own year.
    void AdjustDeprFrame(int baseYear, int years) override;
    // Adds the asset on the current axis, totals the columns and shows this page.
    void AddItem(const DeprItem& item) override;
    // What AdjustDeprFrame(baseYear, years) and then AddItem(item) would
    // leave out of the worksheet.
    std::vector<DeprOffAxis> AmountsOffAxis(const DeprItem& item, int baseYear, int years) const override;

    int BaseYear() const override { return baseYear_; }
    int Years() const override;
    int ItemCount() const override;

    // Runs action (an axis change and an add) as one step of the
    // worksheet's history called name.
    void RecordStep(const QString& name, const std::function<void()>& action) override;
    GridUndo& History() const { return *history_; }

    // cmdZoom(1): copies the worksheet into frmZoomDepr and shows it; asks
    // first when edits made there would be replaced.
    void Zoom();
    // Pop-up "Copy &All": the whole worksheet to the clipboard.
    void CopyAll();
    // Pop-up "&Clear": asks, then leaves the header and one empty row.
    void Clear();

    // True while the worksheet holds work that is in no file (assets added,
    // titles edited, the axis changed since it was last saved).
    // An empty worksheet holds nothing to lose.
    bool Modified() const { return revision_ != savedRevision_ && ItemCount() > 0; }
    // The worksheet to a file the user names (the Save As dialog). True when saved.
    bool Save();
    // Before the worksheet is discarded: Save / Discard / Cancel while it is
    // modified. True when it may go.
    bool MayDiscard();
    // Program end: asks about the zoom window's grid, then the worksheet.
    bool MayEnd();
    // The money format sFormat.
    QString MoneyFormat() const override;

    GridView* Grid() const { return ft_; }
    // The zoom window once it was first shown; nullptr before.
    DeprZoomWindow* ZoomWindow() const { return zoom_; }

private:
    void BuildLayout(QWidget* page);
    // Widths for the columns from firstNew on (new columns of the axis).
    void WidenNewColumns(int firstNew);
    void AdjustFrame(int baseYear, int years);
    // A new state of the worksheet: undo brings back the older state's
    // revision, so an undo back to what was saved is unmodified again.
    void Changed() { revision_ = ++lastRevision_; }
    std::function<void()> PageState();

    ShellContext& context_;
    QTabWidget* tabDpr2_;
    GridView* ft_ = nullptr;
    QPushButton* cmdZoom_ = nullptr;
    DeprZoomWindow* zoom_ = nullptr;
    QPointer<DeprAddDialog> dialog_;
    int baseYear_ = 2001;
    // Counts the changes; savedRevision_ is the count when the worksheet
    // was last saved (or emptied).
    quint64 revision_ = 0;
    quint64 savedRevision_ = 0;
    quint64 lastRevision_ = 0;
    GridUndo* history_ = nullptr;
};
