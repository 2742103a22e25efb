/*
 * Builds the inflation page. On the left is an editable sheet of years with rates and indexes. On
 * the right are a frame that converts a dollar amount between two chosen years, a choice of
 * convention, file buttons and a frame for a new table that starts hidden. A conversion reads the
 * rates and indexes from table_ at rows year1Row_ and year2Row_ and writes into one of the amount
 * fields; result1_ or result2_ and a yellow base mark that field as the result. RecomputeResult
 * repeats the marked conversion when the table, a year or the convention changes. Year, convention
 * and conversion actions are recorded in conversion_, a history of page snapshots kept apart from
 * the table's edits.
 */
#include "inflation/inflation_page.h"

#include "common/numbers/number_reading.h"
#include "common/numbers/typed_field.h"
#include "common/services/desktop_services.h"
#include "common/sheet/sheet_model.h"
#include "common/sheet/sheet_view.h"
#include "inflation/inflation_page_detail.h"
#include "shell/button_dispatch.h"
#include "shell/focus_order.h"
#include "shell/key_filter.h"
#include "shell/main_menus.h"
#include "shell/page_history.h"
#include "shell/shell_context.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QUndoStack>

#include <algorithm>

using inflation_page_detail::kInputErrorTitle;

namespace {

const QString kTableTip = QStringLiteral("Current Inflation Data Table. Edit the cell data then press Enter key.");
const QColor kResultColour(255, 255, 0);
const QColor kDisabledRateColour(192, 192, 192);

// Draws the "Year" title in the sheet's top-left corner, above the years.
class CornerTitle : public QObject {
public:
    CornerTitle(QString title, QObject* parent) : QObject(parent), title_(std::move(title)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* corner = qobject_cast<QAbstractButton*>(watched);
        if (!corner || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = title_;
        option.textAlignment = Qt::AlignCenter;
        QStylePainter painter(corner);
        painter.drawControl(QStyle::CE_Header, option);
        return true;
    }

private:
    QString title_;
};

QPushButton* FileButton(const QString& caption, const QString& name, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setStatusTip(tip);
    button->setToolTip(tip);
    return button;
}

QLineEdit* Field(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

void PaintBase(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

}  // namespace

InflationPage::InflationPage(ShellContext& context, QWidget* page)
    : QWidget(page), context_(context), table_(0, kInflationIndexColumn)
{
    setObjectName(QStringLiteral("InflationPage"));
    table_.SetColumnCaption(kInflationRateColumn, QStringLiteral("Inf %"));
    table_.SetColumnWidth(kInflationRateColumn, 80);
    table_.SetColumnCaption(kInflationIndexColumn, QStringLiteral("Index"));
    table_.SetColumnWidth(kInflationIndexColumn, 80);
    // The table is filled before the controls exist, so FillYearLists below finds its years.
    FillInflationSheet(table_, BuiltInInflationTable());
    // Conversions are no change of the table: they have a history of their
    // own, which the Edit menu follows while the focus is in their frames.
    conversion_ = new PageHistory([this] { return ConversionSnapshot(); }, this);
    BuildControls();
    FillYearLists();
    SelectFirstAndLastYears();
    for (QComboBox* list : {cmboYear1_, cmboYear2_})
        conversion_->WatchList(list);
    conversion_->WatchOptions({optMidYr_, optBeginYr_});
    // These object names must match the ones BuildConversionFrame and BuildControls give the
    // conversion and method frames.
    if (context_.registerHistory)
        for (const char* frame : {"Frame1(1)", "Frame1(2)"})
            context_.registerHistory(conversion_->Stack(), findChild<QWidget*>(QString::fromLatin1(frame)));
    // Read after the built-in table is filled, so savedRows_ first holds the table as first shown.
    savedRows_ = ReadInflationSheet(table_);
    // Every change of the table (typing, pasting, a new table) passes the model.
    connect(&f1Book8_->Model(), &QAbstractItemModel::dataChanged, this, [this] { CheckModified(); });
    connect(&f1Book8_->Model(), &QAbstractItemModel::modelReset, this, [this] { CheckModified(); });
    if (context_.addExitCheck)
        context_.addExitCheck([this] { return MayDiscardTable(); });

    // Button 9 is the left arrow and 10 the right arrow (see BuildConversionFrame). Each
    // conversion is recorded as "Convert" in the conversion history.
    context_.buttons.Register(9, [this] { conversion_->Record(QStringLiteral("Convert"), [this] { InfConvertLeft(); }); });
    context_.buttons.Register(10, [this] { conversion_->Record(QStringLiteral("Convert"), [this] { InfConvertRight(); }); });
    if (context_.registerSheet)
        context_.registerSheet(8, f1Book8_);
    if (QMenu* menu = context_.menus.popups.value(QStringLiteral("PopupF1Book7"))) {
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QStringLiteral("mnuPopupInfCopy"));
        connect(copy, &QAction::triggered, this, [this] { f1Book8_->Copy(); });
        QAction* paste = menu->addAction(QStringLiteral("Paste"));
        paste->setObjectName(QStringLiteral("mnuPopupInfPaste"));
        // A paste of no rows leaves the result as it is.
        connect(paste, &QAction::triggered, this, [this] {
            if (f1Book8_->Paste().Rows() > 0)
                RecomputeResult();
        });
    }

    // The page goes first in the parent's box layout with stretch 1, so it takes the spare room.
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->insertWidget(0, this, 1);
}

void InflationPage::BuildControls()
{
    f1Book8_ = new SheetView(table_, context_.services, this);
    f1Book8_->setObjectName(QStringLiteral("F1Book(8)"));
    f1Book8_->setAccessibleName(QStringLiteral("Inflation table"));
    // Only column 1 takes typing, and the entry reader below also handles only column 1.
    f1Book8_->SetEditable([](int, int col) { return col == 1; });
    // A rate is a percent as typed: "2.5%" and "2,5" are 2.5 %, never 0.025 %
    // or a text counted as 0; one that cannot be read is refused, and the
    // cell keeps its rate.
    f1Book8_->Model().SetEntryReader([this](int row, int col, const QString& text) {
        const TypedReading reading = TypedNumber(text, NumberKind::Rate);
        if (col != 1 || reading.empty)
            return false;
        if (reading.value)
            f1Book8_->GetSheet().SetNumber(row, col, *reading.value);
        else
            context_.services.Message(reading.problem + QStringLiteral(" The rate is left as it was."),
                                      kInputErrorTitle, DesktopServices::Icon::Warning, DesktopServices::Buttons::Ok);
        return true;
    });
    f1Book8_->setStatusTip(kTableTip);
    f1Book8_->viewport()->setStatusTip(kTableTip);
    f1Book8_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Rows are the font's height plus 8 pixels.
    f1Book8_->verticalHeader()->setDefaultSectionSize(f1Book8_->fontMetrics().height() + 8);
    f1Book8_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first button child found is taken as the view's corner button. The filter is parented to
    // the view, so it goes when the view goes.
    if (auto* corner = f1Book8_->findChild<QAbstractButton*>())
        corner->installEventFilter(new CornerTitle(QStringLiteral("Year"), f1Book8_));
    // As wide as the years, the rates and the scroll bar.
    const int yearsWidth =
        std::max(f1Book8_->verticalHeader()->sizeHint().width(),
                 f1Book8_->fontMetrics().horizontalAdvance(QStringLiteral("Year")) + 16);
    f1Book8_->verticalHeader()->setFixedWidth(yearsWidth);
    f1Book8_->setFixedWidth(yearsWidth + table_.ColumnWidth(kInflationRateColumn)
                            + table_.ColumnWidth(kInflationIndexColumn) + 2 * f1Book8_->frameWidth()
                            + f1Book8_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    // Applied after the widths above are set on table_.
    f1Book8_->ApplyColumnWidths();
    // After an edit the result follows the new rate, and the edited row's column 1 cell is
    // selected again.
    connect(f1Book8_, &SheetView::EditEnded, this, [this](int row, int) { TableEdited(row); });

    auto* methodFrame = new QGroupBox(QStringLiteral("Method"), this);
    methodFrame->setObjectName(QStringLiteral("Frame1(2)"));
    optMidYr_ = new QRadioButton(QStringLiteral("Mid-Year Convention"), methodFrame);
    optMidYr_->setObjectName(QStringLiteral("optMidYr"));
    optBeginYr_ = new QRadioButton(QStringLiteral("Beginning-Year Convention"), methodFrame);
    optBeginYr_->setObjectName(QStringLiteral("optBeginYr"));
    // The Beginning-Year convention is the default.
    optBeginYr_->setChecked(true);
    auto* methods = new QVBoxLayout(methodFrame);
    methods->addWidget(optMidYr_);
    methods->addWidget(optBeginYr_);
    // clicked fires only on a user's click, not on setChecked, so a snapshot restore records
    // nothing.
    for (QRadioButton* option : {optMidYr_, optBeginYr_})
        connect(option, &QRadioButton::clicked, this,
                [this] { conversion_->Record(QStringLiteral("Convention"), [this] { RecomputeResult(); }); });

    cmdNewInfFile_ = FileButton(QStringLiteral("New"), QStringLiteral("cmdNewInfFile"),
                                QStringLiteral("Create a new inflation data table"), this);
    cmdOpenInfFile_ = FileButton(QStringLiteral("Open"), QStringLiteral("cmdOpenInfFile"),
                                 QStringLiteral("Open an inflation data file"), this);
    cmdSaveInf_ = FileButton(QStringLiteral("Save"), QStringLiteral("cmdSaveInf"),
                             QStringLiteral("Save inflation data to the current inflation data file"), this);
    cmdSaveAsInf_ = FileButton(QStringLiteral("Save As.."), QStringLiteral("cmdSaveAsInf"),
                               QStringLiteral("Save data to a new file name"), this);
    cmdLinks_ = FileButton(QStringLiteral("Links"), QStringLiteral("cmdDpr(2)"),
                           QStringLiteral("Popup the web site links window"), this);
    // Without a links callback the button stays disabled.
    cmdLinks_->setEnabled(bool(context_.showLinksWindow));
    connect(cmdNewInfFile_, &QPushButton::clicked, this, [this] { NewInfFile(); });
    connect(cmdOpenInfFile_, &QPushButton::clicked, this, [this] { OpenInfFile(); });
    connect(cmdSaveInf_, &QPushButton::clicked, this, [this] { SaveInf(); });
    connect(cmdSaveAsInf_, &QPushButton::clicked, this, [this] { SaveAsInf(); });
    connect(cmdLinks_, &QPushButton::clicked, this, [this] {
        if (context_.showLinksWindow)
            context_.showLinksWindow();
    });
    auto* files = new QHBoxLayout;
    for (QPushButton* button : {cmdNewInfFile_, cmdOpenInfFile_, cmdSaveInf_, cmdSaveAsInf_})
        files->addWidget(button);
    files->addSpacing(16);
    files->addWidget(cmdLinks_);
    files->addStretch();

    auto* label11 = new QLabel(QStringLiteral("You can edit the inflation data on the left any time.  You can also "
                                              "create a new one for your local area by clicking the New button then "
                                              "Save As an another file."),
                               this);
    label11->setObjectName(QStringLiteral("Label11"));
    label11->setWordWrap(true);

    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(methodFrame);
    methodRow->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(BuildConversionFrame());
    right->addSpacing(8);
    right->addLayout(methodRow);
    right->addSpacing(8);
    right->addLayout(files);
    right->addWidget(label11);
    right->addSpacing(8);
    right->addLayout(BuildNewTableFrame());
    right->addStretch(1);

    auto* body = new QHBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(f1Book8_);
    body->addSpacing(12);
    body->addLayout(right, 1);

    // The table, then the right side from top to bottom, each row left to right.
    QPushButton* toLeft = context_.buttons.Button(9);
    QPushButton* toRight = context_.buttons.Button(10);
    // The arrow buttons sit between the amounts and the method options, matching their place on
    // screen.
    SetFocusOrder({f1Book8_, cmboYear1_, txtYear1_, cmboYear2_, txtYear2_, toLeft, toRight, optMidYr_, optBeginYr_,
                   cmdNewInfFile_, cmdOpenInfFile_, cmdSaveInf_, cmdSaveAsInf_, cmdLinks_, txtStartYear_, txtEndYear_,
                   chkDefault_, txtInfRate_, cmdApply_, cmdCancel_});
    // Return converts away from the field it was typed in.
    CalcOnReturn(toRight, {txtYear1_}, [this] { return txtYear2_; });
    CalcOnReturn(toLeft, {txtYear2_}, [this] { return txtYear1_; });
}

QLayout* InflationPage::BuildConversionFrame()
{
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1(1)"));
    cmboYear1_ = new QComboBox(frame);
    cmboYear1_->setObjectName(QStringLiteral("cmboYear1"));
    cmboYear1_->setAccessibleName(QStringLiteral("Value in (left year)"));
    cmboYear2_ = new QComboBox(frame);
    cmboYear2_->setObjectName(QStringLiteral("cmboYear2"));
    cmboYear2_->setAccessibleName(QStringLiteral("Value in (right year)"));
    txtYear1_ = Field(QStringLiteral("txtYear1"), QString(), frame);
    txtYear2_ = Field(QStringLiteral("txtYear2"), QString(), frame);
    for (QLineEdit* amount : {txtYear1_, txtYear2_}) {
        amount->setMinimumWidth(120);
        // Amount fields take digits, both decimal marks and the three currency signs.
        amount->installEventFilter(new KeyFilter(DigitsAnd(QStringLiteral(".,$€£")), context_.services, amount));
        // textChanged also fires on setText, so a conversion's own output clears the mark;
        // InfConvertLeft and InfConvertRight mark the target afterwards.
        connect(amount, &QLineEdit::textChanged, this, [this, amount] { MarkResult(amount, false); });
    }
    // Taken before any field is painted, so it is the unmarked palette MarkResult restores.
    amountPalette_ = txtYear1_->palette();
    // activated fires only on a user's choice, so a restore that calls setCurrentIndex records
    // nothing.
    connect(cmboYear1_, &QComboBox::activated, this, [this](int index) {
        conversion_->Record(QStringLiteral("Year"), [this, index] { YearChosen(1, index); });
    });
    connect(cmboYear2_, &QComboBox::activated, this, [this](int index) {
        conversion_->Record(QStringLiteral("Year"), [this, index] { YearChosen(2, index); });
    });
    // currentTextChanged fires on every change, including refills, so the tips always name the
    // shown year.
    connect(cmboYear1_, &QComboBox::currentTextChanged, this, [this] { UpdateAmountTips(); });
    connect(cmboYear2_, &QComboBox::currentTextChanged, this, [this] { UpdateAmountTips(); });

    // The arrows show which way the amount goes; their names say it in words.
    QPushButton* left = context_.buttons.Button(9);
    QPushButton* right = context_.buttons.Button(10);
    left->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    right->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    for (QPushButton* arrow : {left, right}) {
        // The caption is dropped for the icon, and the status tip set elsewhere becomes the
        // tooltip and accessible name.
        arrow->setText(QString());
        arrow->setToolTip(arrow->statusTip());
        arrow->setAccessibleName(arrow->statusTip());
    }

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->addWidget(Caption(QStringLiteral("Value in"), cmboYear1_, frame), 0, 0);
    grid->addWidget(cmboYear1_, 0, 1);
    grid->addWidget(Caption(QStringLiteral("$"), txtYear1_, frame), 0, 2);
    grid->addWidget(txtYear1_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("="), frame), 0, 4, Qt::AlignCenter);
    grid->addWidget(Caption(QStringLiteral("Value in"), cmboYear2_, frame), 0, 5);
    grid->addWidget(cmboYear2_, 0, 6);
    grid->addWidget(Caption(QStringLiteral("$"), txtYear2_, frame), 0, 7);
    grid->addWidget(txtYear2_, 0, 8);
    auto* arrows = new QHBoxLayout;
    arrows->addStretch();
    arrows->addWidget(left);
    arrows->addWidget(right);
    arrows->addStretch();
    // The arrows take their own row, spanning all nine columns.
    grid->addLayout(arrows, 1, 0, 1, 9);

    auto* row = new QHBoxLayout;
    row->addWidget(frame);
    row->addStretch();
    return row;
}

QLayout* InflationPage::BuildNewTableFrame()
{
    newTableFrame_ = new QGroupBox(this);
    newTableFrame_->setObjectName(QStringLiteral("Frame1(0)"));
    txtStartYear_ = Field(QStringLiteral("txtStartYear"), QStringLiteral("Starting Year"), newTableFrame_);
    txtEndYear_ = Field(QStringLiteral("txtEndYear"), QStringLiteral("Ending Year"), newTableFrame_);
    txtInfRate_ = Field(QStringLiteral("txtInfRate"), QStringLiteral("Default Inf Value"), newTableFrame_);
    for (QLineEdit* year : {txtStartYear_, txtEndYear_}) {
        year->setMaxLength(4);
        // Wide enough for six zeros plus 12 pixels of margin.
        year->setMaximumWidth(year->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        year->installEventFilter(new KeyFilter(DigitsAnd({}), context_.services, year));
    }
    txtInfRate_->setMaximumWidth(txtStartYear_->maximumWidth());
    // Either decimal mark and "%": the rate is read as typed in any locale.
    txtInfRate_->installEventFilter(new KeyFilter(DigitsAnd(QStringLiteral(".,-%")), context_.services, txtInfRate_));
    // A new table's default rate starts at 3 %.
    txtInfRate_->setText(QStringLiteral("3"));
    chkDefault_ = new QCheckBox(QStringLiteral("Default Inf Value"), newTableFrame_);
    chkDefault_->setObjectName(QStringLiteral("chkDefault"));
    chkDefault_->setChecked(true);
    connect(chkDefault_, &QCheckBox::toggled, this, [this](bool ticked) { DefaultToggled(ticked); });

    cmdApply_ = FileButton(QStringLiteral("Apply"), QStringLiteral("cmdApply"),
                           QStringLiteral("Apply new data to the inflation table"), newTableFrame_);
    cmdCancel_ = FileButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"),
                            QStringLiteral("Cancel new inflation data setting"), newTableFrame_);
    connect(cmdApply_, &QPushButton::clicked, this, [this] { ApplyNewTable(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { CancelNewTable(); });

    auto* grid = new QGridLayout(newTableFrame_);
    grid->addWidget(Caption(QStringLiteral("Starting Year"), txtStartYear_, newTableFrame_), 0, 0);
    grid->addWidget(txtStartYear_, 0, 1);
    grid->addWidget(Caption(QStringLiteral("Ending Year"), txtEndYear_, newTableFrame_), 1, 0);
    grid->addWidget(txtEndYear_, 1, 1);
    grid->addWidget(chkDefault_, 2, 0);
    auto* rate = new QHBoxLayout;
    rate->addWidget(txtInfRate_);
    rate->addWidget(new QLabel(QStringLiteral("%"), newTableFrame_));
    grid->addLayout(rate, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdCancel_);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 2);
    // The frame starts hidden.
    newTableFrame_->setVisible(false);

    auto* row = new QHBoxLayout;
    row->addWidget(newTableFrame_);
    row->addStretch();
    return row;
}

InflationConvention InflationPage::Convention() const
{
    return optMidYr_->isChecked() ? InflationConvention::MidYear : InflationConvention::BeginningYear;
}

void InflationPage::InfConvert(InflationDirection direction)
{
    const bool leftward = direction == InflationDirection::RightToLeft;
    // RightToLeft reads the right field and writes the left one; LeftToRight does the reverse.
    QLineEdit* source = leftward ? txtYear2_ : txtYear1_;
    QLineEdit* target = leftward ? txtYear1_ : txtYear2_;
    // An amount that cannot be read converts to nothing, and says why.
    const TypedReading amount = ReadTypedField(source, NumberKind::Money);
    if (!amount.value) {
        target->clear();
        return;
    }
    // year1Row_ and year2Row_ are table rows counted from 1, one more than the list index.
    const std::optional<double> result = InflationConvert(*amount.value, InflationRates(table_),
                                                          InflationIndexes(table_), year1Row_, year2Row_, direction,
                                                          Convention());
    // No figure (a rate cell that holds no number, a factor that cannot be
    // found): the old result must not stay behind as if it were this one.
    if (result)
        target->setText(FormatInflationAmount(*result));
    else
        target->clear();
}

void InflationPage::InfConvertLeft()
{
    InfConvert(InflationDirection::RightToLeft);
    // The mark is set after InfConvert, because the text it writes has already cleared the mark
    // through textChanged.
    MarkResult(txtYear1_, true);
    MarkResult(txtYear2_, false);
}

void InflationPage::InfConvertRight()
{
    InfConvert(InflationDirection::LeftToRight);
    MarkResult(txtYear2_, true);
    MarkResult(txtYear1_, false);
}

void InflationPage::RecomputeResult()
{
    // InfConvertLeft clears result2_, so at most one conversion runs here.
    if (result1_)
        InfConvertLeft();
    if (result2_)
        InfConvertRight();
}

bool InflationPage::HoldsResult(const QLineEdit* field) const
{
    return (field == txtYear1_ && result1_) || (field == txtYear2_ && result2_);
}

void InflationPage::MarkResult(QLineEdit* field, bool result)
{
    (field == txtYear1_ ? result1_ : result2_) = result;
    if (result)
        PaintBase(field, kResultColour);
    else
        field->setPalette(amountPalette_);
    // A screen reader hears "Calculated" for the result field only.
    field->setAccessibleDescription(result ? QStringLiteral("Calculated") : QString());
}

void InflationPage::EmptyResultField()
{
    // Only a computed amount goes; an amount the user typed stays.
    if (result1_)
        txtYear1_->clear();
    else if (result2_)
        txtYear2_->clear();
}

void InflationPage::FillYearLists()
{
    QStringList years;
    // Rows start at 1, so list index i stands for row i + 1, the rule YearChosen and the snapshot
    // rely on.
    for (int row = 1; row <= table_.MaxRow(); ++row)
        years.append(table_.RowHeading(row));
    for (QComboBox* list : {cmboYear1_, cmboYear2_}) {
        list->clear();
        list->addItems(years);
    }
    // Conversions between the years of another table cannot come back.
    conversion_->Stack()->clear();
}

// The amounts with their marks, which one is the result, the years and the
// convention.
PageHistory::Snapshot InflationPage::ConversionSnapshot()
{
    const std::array<QLineEdit*, 2> fields{txtYear1_, txtYear2_};
    // The key joins the field states with the marks, year indexes and convention, separated by
    // U+001F.
    const QStringList texts = FieldStates(fields);
    const std::array<bool, 2> results{result1_, result2_};
    const std::array<int, 2> years{cmboYear1_->currentIndex(), cmboYear2_->currentIndex()};
    const bool midYear = optMidYr_->isChecked();
    QStringList key = texts;
    for (int number : {int(results[0]), int(results[1]), years[0], years[1], int(midYear)})
        key.append(QString::number(number));
    // The restore captures copies of these values, so it brings back the state as it was at this
    // moment.
    return {key.join(u'\x1f'), [=, this] {
                for (const auto& [list, index] : {std::pair{cmboYear1_, years[0]}, std::pair{cmboYear2_, years[1]}}) {
                    // Blocked so the restore itself sends no change signal from the lists; the
                    // tips are set directly below.
                    const QSignalBlocker block(list);
                    list->setCurrentIndex(index);
                }
                // The year rows are restored from the list indexes, as YearChosen sets them.
                year1Row_ = years[0] + 1;
                year2Row_ = years[1] + 1;
                // The tips first: a mark of a misread amount replaces them.
                UpdateAmountTips();
                RestoreFieldStates(fields, texts);
                // The marks come after the texts, because a text set after a mark resets it
                // through textChanged.
                MarkResult(txtYear1_, results[0]);
                MarkResult(txtYear2_, results[1]);
                // Blocked so no toggled signal runs while the convention is restored.
                const QSignalBlocker blockMid(optMidYr_), blockBegin(optBeginYr_);
                (midYear ? optMidYr_ : optBeginYr_)->setChecked(true);
            }};
}

void InflationPage::SelectFirstAndLastYears()
{
    cmboYear1_->setCurrentIndex(0);
    // With 30 years the right list shows index 29, so year2Row_ is 30. For an empty list the index
    // is -1 and year2Row_ is 0.
    cmboYear2_->setCurrentIndex(cmboYear2_->count() - 1);
    year1Row_ = 1;
    year2Row_ = cmboYear2_->currentIndex() + 1;
    UpdateAmountTips();
    // Settled after the years are set, so this is the history's starting state.
    conversion_->Settle();
}

void InflationPage::UpdateAmountTips()
{
    const std::pair<QLineEdit*, QComboBox*> pairs[] = {{txtYear1_, cmboYear1_}, {txtYear2_, cmboYear2_}};
    for (const auto& [field, list] : pairs) {
        // For example, "Dollar Value in Year 1995", which is also what a screen reader names the
        // field.
        const QString tip = QStringLiteral("Dollar Value in Year ") + list->currentText();
        field->setStatusTip(tip);
        field->setAccessibleName(tip);
    }
}

void InflationPage::YearChosen(int list, int index)
{
    (list == 1 ? year1Row_ : year2Row_) = index + 1;
    RecomputeResult();
}

void InflationPage::TableEdited(int row)
{
    RecomputeResult();
    f1Book8_->SelectRange({{row, 1}, {row, 1}});
}

void InflationPage::DefaultToggled(bool ticked)
{
    txtInfRate_->setEnabled(ticked);
    // The field is painted grey when unticked, so it looks disabled in any style.
    PaintBase(txtInfRate_, ticked ? QColor(Qt::white) : kDisabledRateColour);
}
