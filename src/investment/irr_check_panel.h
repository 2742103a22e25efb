#pragma once

#include "investment/cash_flow_engine.h"
#include "investment/irr_check.h"

#include <QGroupBox>
#include <QString>

#include <optional>
#include <utility>

class DesktopServices;
class QLabel;
class QLineEdit;

// The "IRR check" beside the result sheets of the entry page: the sign
// changes of the flows, every root of NPV = 0, a note on which root the
// shown IRR is, the effective annual IRR and MIRR, the simple payback and,
// for dated flows, XNPV and XIRR. Read-only fields; each one's accessible
// name is its caption. Its pop-up menu copies the shown rows as
// tab-separated caption and value lines.
class IrrCheckPanel : public QGroupBox {
    Q_OBJECT
public:
    // The services (for the clipboard) must outlive the panel.
    IrrCheckPanel(DesktopServices& services, QWidget* parent);

    // Checks `set` against its engine results and shows the figures; while
    // the panel is hidden (a workbook import feeding set after set through
    // the page), only when it is shown or the check is asked for.
    void Show(const CashFlowSet& set, const CashFlowResults& results);
    // Empties every field (nothing calculated).
    void Clear();
    // The Decimal menu's money format, for XNPV.
    void SetMoneyFormat(const QString& sFormat);

    // The check of the last set shown (empty before a calculation or after Clear).
    const IrrCheck& LastCheck();
    // Caption and text of each shown row, top to bottom; the note as a row with the caption "Note".
    QList<QPair<QString, QString>> Rows() const;

    // Rows() as lines of caption, tab, value.
    QString CopyText() const;

    // The note for a check: none, one or several roots, and which one the IRR shown is.
    static QString Note(const IrrCheck& check, bool irrShown);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    QLineEdit* AddRow(const char* name, const QString& caption, int row);
    QLabel* CaptionOf(const QLineEdit* field) const;
    void SetCaption(QLineEdit* field, const QString& caption);
    void ShowDated(bool dated);

    QString moneyFormat_ = QStringLiteral("##,##0.00");
    IrrCheck check_;
    std::optional<CashFlowSet> checkedSet_;  // the set check_ is of
    // The set and results waiting for a hidden panel to be shown.
    std::optional<std::pair<CashFlowSet, CashFlowResults>> pending_;
    QLineEdit* signChanges_ = nullptr;
    QLineEdit* roots_ = nullptr;
    QLabel* note_ = nullptr;
    QLineEdit* irrEffective_ = nullptr;
    QLineEdit* mirrEffective_ = nullptr;
    QLineEdit* simplePayback_ = nullptr;
    QLineEdit* xnpv_ = nullptr;
    QLineEdit* xirr_ = nullptr;
};
