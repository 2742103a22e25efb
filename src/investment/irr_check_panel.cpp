/*
 * Shows a read-only IRR check for one cash-flow set: sign changes, every NPV root, a note,
 * effective IRR and MIRR, simple payback and, for non-periodic sets, XNPV and XIRR. Show only
 * stores the set and results in pending_. Refresh consumes them once, runs CheckIrr into check_
 * and rewrites every field; it is reached from Show while visible, from showEvent and from
 * LastCheck. checkedSet_ records which set check_ belongs to, so a set that SameRoots matches
 * hands the previous roots to CheckIrr. Rows walks the grid layout top to bottom, so CopyText
 * follows the on-screen order.
 */
#include "investment/irr_check_panel.h"

#include "common/format/number_format.h"
#include "common/services/desktop_services.h"

#include <QAction>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kPercent = QStringLiteral("#,##0.00%");
// Roots get two more digits: two roots may agree to the hundredth of a percent.
const QString kRootPercent = QStringLiteral("#,##0.0000%");
const QString kPayback = QStringLiteral("#,##0.00");

// The unit of the payback count follows the set's period, and non-periodic flows count days. A
// value outside the switch falls through to an empty caption.
QString PaybackCaption(InvestmentPeriod period)
{
    switch (period) {
    case InvestmentPeriod::Yearly: return QStringLiteral("Simple Payback, years from start");
    case InvestmentPeriod::Quarterly: return QStringLiteral("Simple Payback, quarters from start");
    case InvestmentPeriod::Monthly: return QStringLiteral("Simple Payback, months from start");
    case InvestmentPeriod::Weekly: return QStringLiteral("Simple Payback, weeks from start");
    case InvestmentPeriod::NonPeriodic: return QStringLiteral("Simple Payback, days from start");
    }
    return QString();
}

// The rate goes in as typed: "8" gives "XNPV @ 8% (Actual/365)".
QString XnpvCaption(const QString& rateText)
{
    return QStringLiteral("XNPV @ ") + rateText + QStringLiteral("% (Actual/365)");
}

}  // namespace

// Rows are fixed: 0 and 1 are sign changes and roots, 2 is the note, and 3 to 7 are the measures.
// Rows() depends on the note sitting at row 2.
IrrCheckPanel::IrrCheckPanel(DesktopServices& services, QWidget* parent)
    : QGroupBox(QStringLiteral("IRR Check"), parent)
{
    setObjectName(QStringLiteral("grpIrrCheck"));
    // ActionsContextMenu turns the widget's actions into its right-click menu, so Copy is that
    // menu's only item.
    auto* copy = new QAction(QStringLiteral("Copy"), this);
    copy->setObjectName(QStringLiteral("mnuIrrCheckCopy"));
    connect(copy, &QAction::triggered, this, [this, &services] { services.SetClipboardText(CopyText()); });
    addAction(copy);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setStatusTip(QStringLiteral("Every rate at which NPV is zero, and measures to compare with the IRR"));
    // Built with this as parent, the grid becomes the panel's layout(). AddRow reaches it through
    // that, so it must exist before the first AddRow.
    auto* grid = new QGridLayout(this);
    signChanges_ = AddRow("txtSignChanges", QStringLiteral("Sign Changes"), 0);
    roots_ = AddRow("txtRoots", QStringLiteral("NPV = 0 at"), 1);
    // The note has no caption label and spans both columns.
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("lblIrrNote"));
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longest note in three lines, whatever the note now: a
    // wrapped label's height is not asked again when its text grows.
    note_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 44);
    note_->setMinimumHeight(fontMetrics().lineSpacing() * 3 + 4);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(note_, 2, 0, 1, 2);
    irrEffective_ = AddRow("txtIrrEffective", QStringLiteral("Effective Annual IRR"), 3);
    mirrEffective_ = AddRow("txtMirrEffective", QStringLiteral("Effective Annual MIRR"), 4);
    // The payback and XNPV captions here are placeholders; Refresh replaces them for each set's
    // period and rate.
    simplePayback_ = AddRow("txtSimplePayback", PaybackCaption(InvestmentPeriod::Yearly), 5);
    xnpv_ = AddRow("txtXnpv", XnpvCaption(QStringLiteral("0")), 6);
    xirr_ = AddRow("txtXirr", QStringLiteral("XIRR (Actual/365)"), 7);
    simplePayback_->setStatusTip(QStringLiteral("Undiscounted payback counted from the first flow, not from period 1"));
    roots_->setStatusTip(QStringLiteral("Every rate between -99.99% and 10,000% at which NPV is zero"));
    grid->setColumnStretch(1, 1);
    // The dated rows start hidden; Refresh shows them only for non-periodic sets.
    ShowDated(false);
}

// Adds a caption label and a yellow read-only field to the given grid row, linking them as
// buddies. This assumes layout() is the QGridLayout made in the constructor.
QLineEdit* IrrCheckPanel::AddRow(const char* name, const QString& caption, int row)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for two root texts joined by "; ", plus 12 pixels of margin.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-1,000.0000%; 10,000.0000%")) + 12);
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    field->setPalette(palette);
    auto* label = new QLabel(this);
    // The label's name swaps the first three characters for "lbl": "txtRoots" becomes "lblRoots".
    label->setObjectName(QString::fromLatin1(name).replace(0, 3, QStringLiteral("lbl")));
    // The buddy link is the only tie between label and field; CaptionOf finds the label through
    // it.
    label->setBuddy(field);
    static_cast<QGridLayout*>(layout())->addWidget(label, row, 0);
    static_cast<QGridLayout*>(layout())->addWidget(field, row, 1);
    SetCaption(field, caption);
    return field;
}

// Searches every child label for the one whose buddy is field. It returns nullptr when there is
// none.
QLabel* IrrCheckPanel::CaptionOf(const QLineEdit* field) const
{
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == field)
            return label;
    }
    return nullptr;
}

void IrrCheckPanel::SetCaption(QLineEdit* field, const QString& caption)
{
    if (QLabel* label = CaptionOf(field))
        label->setText(caption);
    // The caption also becomes the accessible name, which Rows() reads as the row's caption.
    field->setAccessibleName(caption);
}

// The label is hidden along with the field, so the whole grid row disappears.
void IrrCheckPanel::ShowDated(bool dated)
{
    for (QLineEdit* field : {xnpv_, xirr_}) {
        field->setVisible(dated);
        if (QLabel* label = CaptionOf(field))
            label->setVisible(dated);
    }
}

// The field is rewritten at once only when check_ holds an XNPV; otherwise the format takes effect
// at the next Refresh.
void IrrCheckPanel::SetMoneyFormat(const QString& sFormat)
{
    moneyFormat_ = sFormat;
    if (check_.xnpv)
        xnpv_->setText(MeasureText(check_.xnpv, moneyFormat_));
}

// Dropping pending_ and checkedSet_ means the next Show computes its roots afresh. Captions and
// the dated rows' visibility stay as they were last set.
void IrrCheckPanel::Clear()
{
    pending_.reset();
    checkedSet_.reset();
    check_ = IrrCheck{};
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->clear();
    note_->clear();
}

// A later Show replaces an earlier pending pair, so a hidden panel checks only the last set.
void IrrCheckPanel::Show(const CashFlowSet& set, const CashFlowResults& results)
{
    pending_.emplace(set, results);
    if (isVisible())
        Refresh();
}

// Non-const because pending work is done first.
const IrrCheck& IrrCheckPanel::LastCheck()
{
    Refresh();
    return check_;
}

// Refreshes before the base handler, so the figures are already in place when the panel appears.
void IrrCheckPanel::showEvent(QShowEvent* event)
{
    Refresh();
    QGroupBox::showEvent(event);
}

void IrrCheckPanel::Refresh()
{
    if (!pending_)
        return;
    // std::exchange empties pending_ before the work starts, so each stored pair is checked once.
    const auto [set, results] = *std::exchange(pending_, std::nullopt);
    // A rate edit keeps the flows: their roots are known.
    const bool known = checkedSet_ && SameRoots(*checkedSet_, set);
    // When the set's roots are known, the previous roots are passed in for reuse; otherwise null
    // asks CheckIrr to find them.
    check_ = CheckIrr(set, results, known ? &check_.roots : nullptr);
    checkedSet_ = set;
    const bool dated = !IsPeriodic(set.period);
    ShowDated(dated);
    SetCaption(simplePayback_, PaybackCaption(set.period));
    SetCaption(xnpv_, XnpvCaption(set.discountRate));

    signChanges_->setText(QString::number(check_.signChanges));
    QStringList roots;
    for (const double root : check_.roots)
        roots << FormatNumber(root, kRootPercent);
    // Roots are joined with "; ", for example "-5.0000%; 12.3456%". An empty list shows "none".
    roots_->setText(roots.isEmpty() ? QStringLiteral("none") : roots.join(QStringLiteral("; ")));
    // The note needs to know whether the engine produced an IRR, to tell "none of them" apart from
    // "N/A".
    note_->setText(Note(check_, results.irr.has_value()));
    irrEffective_->setText(MeasureText(check_.irrEffective, kPercent));
    mirrEffective_->setText(MeasureText(check_.mirrEffective, kPercent));
    simplePayback_->setText(MeasureText(check_.simplePayback, kPayback));
    // The dated fields are emptied for periodic sets, since their rows are hidden then.
    xnpv_->setText(dated ? MeasureText(check_.xnpv, moneyFormat_) : QString());
    xirr_->setText(dated ? MeasureText(check_.xirr, kPercent) : QString());
}

// Builds the note from the root count and which root is shown or used. With roots {-5%, 12%}, no
// shownRoot, usedRoot 1 and no IRR, it reads "2 rates make NPV zero: the IRR is ambiguous. The IRR
// shows N/A; the effective rate uses root 2 (12.00%), the nearest to 10%."
QString IrrCheckPanel::Note(const IrrCheck& check, bool irrShown)
{
    const std::size_t count = check.roots.size();
    // With no roots, the sign-change count decides which sentence explains the missing IRR.
    if (count == 0) {
        return check.signChanges == 0
                   ? QStringLiteral("The flows never change sign: no rate makes NPV zero, so there is no IRR.")
                   : QStringLiteral("No rate between -99.99% and 10,000% makes NPV zero: there is no IRR.");
    }
    // Roots are numbered from 1 for the user.
    const auto rootText = [&check](std::size_t index) {
        return QStringLiteral("root %1 (%2)").arg(index + 1).arg(FormatNumber(check.roots[index], kPercent));
    };
    QString note = count == 1 ? QStringLiteral("One rate makes NPV zero. ")
                              : QStringLiteral("%1 rates make NPV zero: the IRR is ambiguous. ").arg(count);
    // When neither shownRoot nor usedRoot is set, the note stops after the count sentence.
    if (check.shownRoot) {
        note += count == 1 ? QStringLiteral("The IRR shown is that rate.")
                           : QStringLiteral("The IRR shown is %1.").arg(rootText(*check.shownRoot));
    } else if (check.usedRoot) {
        note += irrShown ? QStringLiteral("The IRR shown is none of them; ")
                         : QStringLiteral("The IRR shows N/A; ");
        note += QStringLiteral("the effective rate uses %1, the nearest to 10%.").arg(rootText(*check.usedRoot));
    }
    return note;
}

// Each row becomes caption, tab, value, and CRLF.
QString IrrCheckPanel::CopyText() const
{
    QString text;
    for (const auto& [caption, value] : Rows())
        text += caption + QLatin1Char('\t') + value + QStringLiteral("\r\n");
    return text;
}

// Walks the layout rows in order. Hidden fields (XNPV and XIRR for periodic sets) are skipped.
QList<QPair<QString, QString>> IrrCheckPanel::Rows() const
{
    QList<QPair<QString, QString>> rows;
    const auto* grid = static_cast<QGridLayout*>(layout());
    for (int row = 0; row < grid->rowCount(); ++row) {
        // Row 2 holds the spanning note label, not a QLineEdit, so it is added under "Note" even
        // when empty.
        if (row == 2) {
            rows.append({QStringLiteral("Note"), note_->text()});
            continue;
        }
        const auto* field = qobject_cast<QLineEdit*>(grid->itemAtPosition(row, 1)->widget());
        // isHidden tests the explicit hide and not the panel's own visibility, so rows are still
        // copied while the panel is off screen.
        if (field && !field->isHidden())
            rows.append({field->accessibleName(), field->text()});
    }
    return rows;
}
