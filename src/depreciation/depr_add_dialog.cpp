/*
 * Dialog that takes an asset's title and depreciation starting year together with the worksheet's
 * base year and maximum years, then adds the asset through DeprAssetTarget. The constructor builds
 * the widgets, loads the last entries from the settings store and connects the signals. While the
 * worksheet already holds items, the constructor shows the worksheet's own axis instead of the
 * stored one. Accept checks each entry in turn, asks through MayDrop when amounts would fall off
 * the axis, and records the axis change and the add as one history step. done stores the entries
 * and window position on every close.
 */
#include "depreciation/depr_add_dialog.h"

#include "common/format/number_format.h"
#include "common/numbers/number_reading.h"
#include "common/services/desktop_services.h"
#include "depreciation/depr_asset_target.h"
#include "depreciation/up_down.h"
#include "settings/settings_store.h"
#include "settings/window_geometry.h"
#include "shell/shell_context.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Settings sub-key shared by ReadDeprAddEntries, done and the window position.
constexpr QStringView kSubKey = u"frmAddDepr";

QString StoredOr(const SettingsStore& store, QStringView name, const QString& fallback)
{
    // An empty stored value counts as absent, so no "BASE" entry gives "2001".
    const QString text = store.GetRegValue(kSubKey, name);
    return text.isEmpty() ? fallback : text;
}

// Maximum Years from any text: a number is rounded and kept within 1 to 50;
// anything else gives the default 15.
int YearsOrDefault(QStringView text)
{
    const std::optional<double> value = LocaleNumber(text);
    if (!value)
        return 15;
    // The number is rounded before clamping, so "7.6" gives 8 and a value below kDeprMinYears is
    // raised to it.
    return int(std::clamp(std::round(*value), double(kDeprMinYears), double(kDeprMaxYears)));
}

// The off-axis question lists this many assets at most, with titles cut
// to kTitleShown characters.
constexpr size_t kListedAssets = 10;
constexpr qsizetype kTitleShown = 60;

QString YearRange(qint64 first, qint64 last)
{
    // 2001 and 2001 give "2001"; 2001 and 2015 give "2001 to 2015". The qint64 parameters let
    // callers pass base + years - 1 without int overflow.
    return first == last ? QString::number(first) : QString::number(first) + QStringLiteral(" to ") + QString::number(last);
}

}  // namespace

DeprAddEntries ReadDeprAddEntries(const SettingsStore& store)
{
    return {StoredOr(store, u"BASE", QStringLiteral("2001")), StoredOr(store, u"START", QStringLiteral("2001")),
            StoredOr(store, u"LIFE", QStringLiteral("15"))};
}

DeprAddDialog::DeprAddDialog(DeprAssetTarget& page, ShellContext& context, DeprItem item, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      page_(page), context_(context), item_(std::move(item))
{
    setObjectName(QStringLiteral("frmDeprAdd"));
    setWindowTitle(QStringLiteral("Depreciation Item Information"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The edits must exist before the stored entries are written into them below.
    BuildLayout();

    // Load: entries and position from the settings store. While the
    // worksheet holds assets it keeps its own axis.
    const DeprAddEntries entries = ReadDeprAddEntries(context_.settings);
    txtStart_->setText(entries.start);
    // The starting year always comes from the store. Base and life come from the worksheet when it
    // holds items, so a new asset joins the axis already in use.
    const bool holdsAssets = page_.ItemCount() > 0;
    txtBase_->setText(holdsAssets ? QString::number(page_.BaseYear()) : entries.base);
    const std::optional<int> years = ReadDeprYears(entries.life);
    if (holdsAssets)
        txtLife_->setText(QString::number(page_.Years()));
    else
        txtLife_->setText(years ? entries.life : QString::number(YearsOrDefault(entries.life)));

    // Connected after the fields are filled, so loading the entries does not run BaseChanged.
    connect(txtBase_, &QLineEdit::textChanged, this, [this] { BaseChanged(); });
    connect(upDown1_, &UpDown::Down, this, [this] { StepYears(-1); });
    connect(upDown1_, &UpDown::Up, this, [this] { StepYears(1); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    // The size is settled first, and then the stored position is applied.
    RestoreWindowPosition(*this, context_.settings, kSubKey);
    txtTitle_->setFocus();
}

void DeprAddDialog::BuildLayout()
{
    auto line = [this](const char* name, const QString& accessible) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setAccessibleName(accessible);
        return edit;
    };
    txtTitle_ = line("txtTitle", QStringLiteral("Title"));
    txtStart_ = line("txtStart", QStringLiteral("Depreciation starting Year"));
    txtBase_ = line("txtBase", QStringLiteral("Base Year"));
    txtLife_ = line("txtLife", QStringLiteral("Maximum Years"));
    // The title field is at least 18 'M' widths wide. Each year field is fixed to six zeros plus
    // 16 pixels.
    txtTitle_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    const int yearWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16;
    for (QLineEdit* year : {txtStart_, txtBase_, txtLife_}) {
        year->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        year->setFixedWidth(yearWidth);
    }
    upDown1_ = new UpDown(QStringLiteral("UpDown1"), QStringLiteral("Maximum Years"), this);
    upDown1_->SetValueText([this] { return txtLife_->text(); });

    auto* property = new QGroupBox(QStringLiteral("Property"), this);
    auto* propertyForm = new QFormLayout(property);
    propertyForm->addRow(QStringLiteral("&Title:"), txtTitle_);
    propertyForm->addRow(QStringLiteral("Depreciation &starting Year:"), txtStart_);

    auto* life = new QHBoxLayout;
    life->setContentsMargins(0, 0, 0, 0);
    life->addWidget(txtLife_);
    life->addWidget(upDown1_);
    life->addStretch();
    auto* axis = new QGroupBox(QStringLiteral("Time Axis"), this);
    auto* axisForm = new QFormLayout(axis);
    axisForm->addRow(QStringLiteral("&Base Year:"), txtBase_);
    axisForm->addRow(QStringLiteral("&Maximum Years:"), life);
    // The label's mnemonic must move the focus to the text field, not to the row layout that holds
    // it.
    if (auto* label = qobject_cast<QLabel*>(axisForm->labelForField(life)))
        label->setBuddy(txtLife_);

    auto* hint = new QLabel(QStringLiteral("Keep Base Year and Max Years unchanged for the same group of depreciated "
                                           "properties. Keep Max Years big enough for all recovery years."),
                            this);
    hint->setObjectName(QStringLiteral("lbDeprAddHint"));
    hint->setWordWrap(true);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);

    auto* layout = new QVBoxLayout(this);
    // SetFixedSize ties the dialog's size to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(property);
    layout->addWidget(axis);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    // The hint wraps at the width of the frames rather than widening the dialog.
    hint->setMaximumWidth(property->sizeHint().width());
}

void DeprAddDialog::StepYears(int step)
{
    // Unreadable text is read as 15, so stepping up from "abc" gives 16. At kDeprMinYears or
    // kDeprMaxYears the number stays, but the text is still rewritten with the clamped value.
    int years = YearsOrDefault(txtLife_->text());
    if (step < 0 && years > kDeprMinYears)
        --years;
    else if (step > 0 && years < kDeprMaxYears)
        ++years;
    txtLife_->setText(QString::number(years));
}

void DeprAddDialog::BaseChanged()
{
    // The guard is needed because setText on txtBase_ below emits textChanged again and would
    // re-enter this method.
    if (changingBase_)
        return;
    changingBase_ = true;
    const QString text = txtBase_->text();
    // An empty or single-space base becomes "0".
    if (text.isEmpty() || text == QLatin1String(" ")) {
        txtBase_->setText(QStringLiteral("0"));
        txtBase_->selectAll();  // the next key replaces the 0
    }
    const std::optional<double> base = LocaleNumber(txtBase_->text());
    const std::optional<double> start = LocaleNumber(txtStart_->text());
    // Keeps the start from preceding the base: base 2005 with start 2001 sets the start to "2005".
    // This only happens when both fields read as numbers.
    if (base && start && *start < *base)
        txtStart_->setText(txtBase_->text());
    changingBase_ = false;
}

void DeprAddDialog::Refuse(const QString& text, QLineEdit* field)
{
    context_.services.Warn(text);
    field->setFocus();
    field->selectAll();
}

void DeprAddDialog::Accept()
{
    // Checks run in order: base, start, years, worksheet capacity, amounts, any amount on the
    // axis, then amounts off the axis. The first failure returns and leaves the dialog open.
    const QString yearRule = QStringLiteral(" must be a whole year from %1 to %2.").arg(kDeprEarliestYear).arg(kDeprLatestYear);
    const std::optional<int> base = ReadDeprYear(txtBase_->text());
    if (!base)
        return Refuse(QStringLiteral("Base Year") + yearRule, txtBase_);
    const std::optional<int> start = ReadDeprYear(txtStart_->text());
    if (!start)
        return Refuse(QStringLiteral("Depreciation starting Year") + yearRule, txtStart_);
    const std::optional<int> years = ReadDeprYears(txtLife_->text());
    if (!years)
        return Refuse(QStringLiteral("Maximum Years must be a whole number from %1 to %2.")
                          .arg(kDeprMinYears)
                          .arg(kDeprMaxYears),
                      txtLife_);
    if (page_.ItemCount() >= kDeprMaxItems) {
        context_.services.Warn(
            QStringLiteral("The worksheet is full: it holds at most %1 items. Save it from the Zoom window and clear it "
                           "to start another.")
                .arg(kDeprMaxItems));
        return;
    }
    // Title and start are written into item_ before the later checks. A refusal keeps them, and
    // the next OK overwrites them.
    item_.title = txtTitle_->text();
    item_.startYear = *start;
    if (!HasDeprAmounts(item_)) {
        context_.services.Warn(QStringLiteral("There are no depreciation amounts to add. Calculate the schedule first."));
        return;
    }
    // Example: start 2001 with 5 amounts ends in 2005. With base 2010 and 15 years, the axis runs
    // from 2010 to 2024, none of the amounts fit, and both ranges are named in the warning.
    if (DeprAmountsOnAxis(item_, *base, *years) == 0) {
        const qint64 last = qint64(*start) + qint64(item_.amounts.size()) - 1;
        return Refuse(QStringLiteral("None of the depreciation years %1 falls within the worksheet's years %2. Change "
                                     "the starting year, Base Year or Maximum Years.")
                          .arg(YearRange(*start, last), YearRange(*base, qint64(*base) + *years - 1)),
                      txtStart_);
    }
    if (const std::vector<DeprOffAxis> dropped = page_.AmountsOffAxis(item_, *base, *years);
        !dropped.empty() && !MayDrop(dropped, *base, *years)) {
        txtLife_->setFocus();
        txtLife_->selectAll();
        return;
    }
    // One step: an undo takes the asset and the axis it needed back together.
    page_.RecordStep(QStringLiteral("Add Asset"), [&] {
        // The axis is adjusted before the add because AddItem places the asset on the current
        // axis.
        page_.AdjustDeprFrame(*base, *years);
        page_.AddItem(item_);
    });
    // accept() reaches done, which stores the entries.
    accept();
}

bool DeprAddDialog::MayDrop(const std::vector<DeprOffAxis>& dropped, int base, int years)
{
    QString text = QStringLiteral("These depreciation amounts fall outside the worksheet's years %1 and would be "
                                  "left out:\n")
                       .arg(YearRange(base, qint64(base) + years - 1));
    // A long list is cut short so the box still fits the screen.
    const size_t listed = dropped.size() > kListedAssets ? kListedAssets - 1 : dropped.size();
    const QString sFormat = page_.MoneyFormat();
    for (size_t i = 0; i < listed; ++i) {
        const DeprOffAxis& entry = dropped[i];
        const QString title = entry.title.left(kTitleShown);
        // Row 0 stands for the asset being added.
        const QString asset = entry.row == 0 ? QStringLiteral("New item \"%1\"").arg(title)
                                             : QStringLiteral("Item %1 \"%2\"").arg(entry.row).arg(title);
        text += QStringLiteral("\n%1: %2, %3").arg(asset, YearRange(entry.firstYear, entry.lastYear),
                                                   FormatNumber(entry.sum, sFormat));
    }
    if (listed < dropped.size()) {
        double rest = 0;
        for (size_t i = listed; i < dropped.size(); ++i)
            rest += dropped[i].sum;
        text += QStringLiteral("\nand %1 more items: %2").arg(dropped.size() - listed).arg(FormatNumber(rest, sFormat));
    }
    text += QStringLiteral("\n\nAdd the item anyway? Choose No to change the Base Year or Maximum Years.");
    return context_.services.AskYes(text, windowTitle(), DesktopServices::Buttons::YesNo);
}

void DeprAddDialog::done(int result)
{
    // Unload: the entries as typed and the position, by OK and Cancel alike.
    SettingsStore& store = context_.settings;
    // The texts are saved as typed, even when invalid, and ReadDeprAddEntries reads them back on
    // the next open.
    store.SetRegValue(kSubKey, u"BASE", txtBase_->text());
    store.SetRegValue(kSubKey, u"START", txtStart_->text());
    store.SetRegValue(kSubKey, u"LIFE", txtLife_->text());
    SaveWindowPosition(*this, store, kSubKey);
    // Both accept() and reject() pass through this override, so OK and Cancel store alike.
    QDialog::done(result);
}
