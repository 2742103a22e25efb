/*
 * Builds one payment sensitivity page: a 14 x 6 sheet view, two caption labels, and two editable
 * step lists beside the table. The constructor takes its object names, captions and step lists
 * from kPages by the page's kind, then inserts itself at the top of the host page's box layout.
 * SetLoan stores a loan and calls Rebuild, which reads both step texts and calls the builder for
 * the page's kind. Choosing a step list item, or the key filter's callback, goes through UseStep,
 * which rebuilds and then emits StepUsed. ApplyMoneyFormat records the format whose decimal count
 * Rebuild gives to the payment cells.
 */
#include "loan/loan_sensitivity_page.h"

#include "common/numbers/number_reading.h"
#include "common/numbers/typed_field.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_view.h"
#include "common/widgets/labels.h"
#include "loan/loan_sensitivity.h"
#include "loan/loan_widgets.h"
#include "shell/key_filter.h"
#include "shell/main_menus.h"
#include "shell/shell_context.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {

// Texts for each kind: the caption shown before any loan, the object names of the row and column
// step lists, and the object name and host popup of the Copy item.
struct PageText {
    const char16_t* fixedCaption;  // before any loan
    const char16_t* rowBox;
    const char16_t* columnBox;
    const char16_t* menuItem;
    const char16_t* popup;
};

// The order must match Kind's values (FixedTerm 0, FixedLoan 1, FixedRate 2), because the
// constructor and ResetCaptions index this array with int(kind).
constexpr PageText kPages[] = {
    {u"Fixed Term   Payment Sensitivity", u"cboLoanIncr", u"cboIntIncr", u"mnuPopupSen", u"PopupSen"},
    {u"Fixed Loan   Payment Sensitivity", u"cboPeriIncr", u"cboIntIncr2", u"mnuPopupSen2", u"PopupSen2"},
    {u"Fixed Interest Rate   Payment Sensitivity", u"cboLoanIncr2", u"cboPeriIncr2", u"mnuPopupSen3", u"PopupSen3"},
};

// Decimal places of a money format ("##,##0.00" has 2).
int Decimals(const QString& format)
{
    // Counts the characters after the first point. In "##,##0.00" the point is at index 6 of 9
    // characters, so the result is 9 - 6 - 1 = 2. A format without a point gives 0.
    const qsizetype point = format.indexOf(u'.');
    return point < 0 ? 0 : int(format.size() - point - 1);
}

}  // namespace

LoanSensitivityPage::LoanSensitivityPage(Kind kind, ShellContext& context, QWidget* page)
    : QWidget(page), kind_(kind), context_(context)
{
    // k builds the object names: F1Book(5 + k), lblFixed(k) and lblN(k + 1).
    const int k = int(kind);
    const PageText& text = kPages[k];
    setObjectName(QStringLiteral("LoanSensitivityPage(%1)").arg(k));

    // The sheet is sized before the view is made on it. Column 1 holds the row headers and gets
    // the wider width.
    table_.SetMaxRow(kSensitivityRows);
    table_.SetMaxCol(kSensitivityCols);
    table_.SetColumnWidth(1, 110);
    for (int col = 2; col <= kSensitivityCols; ++col)
        table_.SetColumnWidth(col, 92);
    // view_ must exist before SetFixedCaption runs below, because that call sets the view's
    // accessible name.
    view_ = new SheetView(table_, context_.services, this);
    view_->setObjectName(QStringLiteral("F1Book(%1)").arg(5 + k));
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    // The rates and amounts of the first row and column head the payments.
    view_->Model().SetHeadingsInCells(true, true);
    // Header row and column shaded, the current loan's cell marked.
    view_->Model().SetBackground([](int row, int col) {
        if (row == 1 || col == 1)
            return QColor(230, 230, 230);
        // Row 8, column 4 is also the cell Rebuild selects after every build.
        if (row == 8 && col == 4)
            return QColor(255, 255, 200);
        return QColor();
    });
    // registerSheet is optional. When it is set, it receives the view under the same number, 5 +
    // k, used in the view's object name.
    if (context_.registerSheet)
        context_.registerSheet(5 + k, view_);

    summary_ = MakeLabel(QStringLiteral("Loan Summary"), QStringLiteral("lblN(%1)").arg(k + 1), this);
    fixed_ = MakeLabel(QString::fromUtf16(text.fixedCaption), QStringLiteral("lblFixed(%1)").arg(k), this);
    QFont bold = fixed_->font();
    bold.setBold(true);
    fixed_->setFont(bold);
    // Passing the label's own text gives the view its accessible name from the initial caption as
    // well.
    SetFixedCaption(fixed_->text());

    // Only FixedLoan has term rows and only FixedRate has term columns. On FixedTerm no unit label
    // is made, so periodUnit_ stays null, which SetCaptions checks.
    const bool rowIsTerm = kind == Kind::FixedLoan;
    const bool columnIsTerm = kind == Kind::FixedRate;
    rowSteps_ = StepBox(QString::fromUtf16(text.rowBox), rowIsTerm);
    columnSteps_ = StepBox(QString::fromUtf16(text.columnBox), columnIsTerm);
    if (rowIsTerm || columnIsTerm)
        periodUnit_ = MakeLabel(QStringLiteral("Months"), rowIsTerm ? QStringLiteral("lblPeriUnit") : QStringLiteral("lblPeriUnit2"), this);

    // Each list with its caption and unit: amounts in "$", rates in "%",
    // terms in the period word.
    auto* steps = new QGridLayout;
    int line = 0;
    auto addList = [&](QComboBox* box) {
        // On FixedTerm this compares with nullptr, which no box equals, so neither list is a term
        // list. Rate lists are found by name prefix, which covers both cboIntIncr and cboIntIncr2.
        const bool term = box == (rowIsTerm ? rowSteps_ : columnIsTerm ? columnSteps_ : nullptr);
        const bool rate = box->objectName().startsWith(QStringLiteral("cboIntIncr"));
        const QString caption = term   ? QStringLiteral("Term Increment:")
                                : rate ? QStringLiteral("Interest Rate Increment:")
                                       : QStringLiteral("Loan Amount Increment:");
        QLabel* label = MakeLabel(caption, {}, this);
        label->setBuddy(box);
        // The accessible name is the caption without its trailing colon.
        box->setAccessibleName(caption.chopped(1));
        // Each list takes three grid rows: the caption spanning columns 0 to 2, then the box with
        // "$" before it or a unit after it, then an 8-pixel spacer row. line ends one past the
        // last spacer, so the stretch row pushes both lists to the top.
        steps->addWidget(label, line++, 0, 1, 3);
        if (!term && !rate)
            steps->addWidget(MakeLabel(QStringLiteral("$"), {}, this), line, 0, Qt::AlignRight);
        steps->addWidget(box, line, 1);
        if (term)
            steps->addWidget(periodUnit_, line, 2);
        else if (rate)
            steps->addWidget(MakeLabel(QStringLiteral("%"), {}, this), line, 2);
        ++line;
        steps->setRowMinimumHeight(line++, 8);
    };
    addList(rowSteps_);
    addList(columnSteps_);
    steps->setRowStretch(line, 1);
    steps->setColumnMinimumWidth(0, 12);

    auto* body = new QHBoxLayout;
    body->addWidget(view_, 1);
    body->addSpacing(12);
    body->addLayout(steps);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(summary_);
    column->addWidget(fixed_);
    column->addLayout(body, 1);

    // The Copy item is added only when the shell's popup map holds a menu under this page's popup
    // name.
    if (QMenu* menu = context_.menus.popups.value(QString::fromUtf16(text.popup))) {
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QString::fromUtf16(text.menuItem));
        connect(copy, &QAction::triggered, this, [this] { Copy(); });
    }

    // The page places itself at index 0 only when the host page's layout is a box layout.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

QComboBox* LoanSensitivityPage::StepBox(const QString& name, bool term)
{
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setEditable(true);
    // A typed step is used as typed but is never added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(90);
    // Uses the same rule as addList (term first, then the name prefix), so each list's items match
    // its caption.
    const StepList list = term                                           ? TermSteps()
                          : name.startsWith(QStringLiteral("cboIntIncr")) ? RateSteps()
                                                                          : AmountSteps();
    box->addItems(list.items);
    box->setEditText(list.initialText);
    // Term lists accept digits and commas; rate and amount lists also accept a point. Both the key
    // filter's callback and an item activation end in UseStep.
    InstallKeyFilter(box, DigitsAnd(term ? QStringLiteral(",") : QStringLiteral(".,")), context_.services,
                     [this, box] { UseStep(box); });
    connect(box, &QComboBox::activated, this, [this, box] { UseStep(box); });
    return box;
}

void LoanSensitivityPage::SetLoan(const Loan& loan)
{
    loan_ = loan;
    Rebuild();
}

void LoanSensitivityPage::UseStep(QComboBox* box)
{
    // Rebuild runs first. The StepUsed receiver then copies this box's text to its twin without
    // rebuilding the twin's table.
    Rebuild();
    emit StepUsed(box);
}

void LoanSensitivityPage::Rebuild()
{
    // Before the first loan, or after Empty, the step lists can change without touching the table.
    if (!loan_.valid)
        return;
    const TypedReading row = TypedNumber(rowSteps_->currentText(), NumberKind::Plain);
    const TypedReading column = TypedNumber(columnSteps_->currentText(), NumberKind::Plain);
    if (!MarkUnreadableFields({{rowSteps_->lineEdit(), row.problem}, {columnSteps_->lineEdit(), column.problem}})) {
        // A misread step would fill the table with wrong rows: it stays empty until mended.
        table_.Clear({{1, 1}, {kSensitivityRows, kSensitivityCols}}, Sheet::ClearWhat::Contents);
        return;
    }
    // A reading with no value gives a step of 0.
    const double rowStep = row.value.value_or(0.0);
    const double columnStep = column.value.value_or(0.0);
    // Payment cells get as many decimals as the last money format. For example, "##,##0.00" gives
    // 2, and SensitivityPaymentFormat(2) gives "#,##0.00".
    const QString format = SensitivityPaymentFormat(Decimals(moneyFormat_));
    // The builders take an annual percent. At 12 periods per year and 0.00625 per period, 12 x
    // 0.00625 x 100 = 7.5.
    const double annualPercent = loan_.periodsPerYear * loan_.ratePerPeriod * 100.0;
    switch (kind_) {
    case Kind::FixedTerm:
        // On the first two kinds the column step is the rate step. On FixedRate the row step steps
        // amounts and the column step steps terms.
        BuildFixedTermTable(table_, loan_.amount, loan_.periods, annualPercent, columnStep, rowStep,
                            loan_.periodsPerYear, format);
        break;
    case Kind::FixedLoan:
        BuildFixedLoanTable(table_, loan_.amount, loan_.periods, annualPercent, columnStep, rowStep,
                            loan_.periodsPerYear, format);
        break;
    case Kind::FixedRate:
        BuildFixedRateTable(table_, loan_.amount, loan_.periods, loan_.ratePerPeriod, rowStep, columnStep, format);
        break;
    }
    // Puts the selection back on (8, 4) after every build, including after Copy selected the whole
    // block.
    view_->SelectRange({{8, 4}, {8, 4}});
}

void LoanSensitivityPage::Empty()
{
    // Clearing valid stops later Rebuild calls, from step lists or page switches, from refilling
    // the table until SetLoan runs. Only contents are cleared; the cell formats stay.
    loan_.valid = false;
    table_.Clear({{1, 1}, {kSensitivityRows, kSensitivityCols}}, Sheet::ClearWhat::Contents);
}

void LoanSensitivityPage::SetCaptions(const QString& summary, const QString& fixed, const QString& periodWord)
{
    summary_->setText(summary);
    SetFixedCaption(fixed);
    if (periodUnit_)
        periodUnit_->setText(periodWord);
}

void LoanSensitivityPage::ResetCaptions()
{
    // The period unit label keeps its last text.
    summary_->setText(QStringLiteral("Loan Summary"));
    SetFixedCaption(QString::fromUtf16(kPages[int(kind_)].fixedCaption));
}

void LoanSensitivityPage::SetFixedCaption(const QString& caption)
{
    fixed_->setText(caption);
    // The caption above the table names it.
    view_->setAccessibleName(caption.simplified());
}

void LoanSensitivityPage::ApplyMoneyFormat(const QString& sFormat)
{
    moneyFormat_ = sFormat;
    // The payment cells take the format now. Rebuild later uses only its decimal count for the
    // cells it writes.
    table_.SetRangeFormat({{2, 2}, {kSensitivityRows, kSensitivityCols}}, sFormat);
}

void LoanSensitivityPage::Copy()
{
    // Headers are included in the copy. The selection stays on the whole block until the next
    // Rebuild.
    view_->SelectRange({{1, 1}, {kSensitivityRows, kSensitivityCols}});
    view_->Copy();
}
