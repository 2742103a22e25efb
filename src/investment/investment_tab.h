#pragma once

#include <QObject>
#include <QString>

class CashFlowEntryPage;
class QLabel;
class QTabWidget;
class QWidget;
struct MainTabs;
struct ShellContext;

// The investment calculator on its tab: builds the "&Entry Form" page,
// registers its sheets F1Book(0..3) with the shell, connects File "&New" to
// "Clear All", keeps the status tip of the page strip, and shows the product
// web address lbFix(16) under the pages. cmd(1) and cmd(3) belong to the
// shell; cmd(0) (charts) and cmd(2) ("Add to Summary") stay disabled until
// their pages exist. The context must outlive the tab.
class InvestmentTab : public QObject {
    Q_OBJECT
public:
    InvestmentTab(const MainTabs& tabs, ShellContext& context, QWidget* parent = nullptr);

    // Start-up steps of the entry page ("Yearly", start tip, display format, A1).
    void Load();

    CashFlowEntryPage& Entry() const { return *entry_; }

public slots:
    // The Decimal menu changed sFormat: the flow column and the money results follow.
    void OnDecimalPlacesChanged(const QString& sFormat);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateStatusTip();

    ShellContext& context_;
    QTabWidget* tabInvst_;
    CashFlowEntryPage* entry_;
    QLabel* webLabel_ = nullptr;
};
