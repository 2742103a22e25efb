/*
 * Filters key presses on entry fields. Return and Enter are handled first: KeyFilter runs onEnter,
 * lets the key through when enterPasses is set, or otherwise beeps and drops it. A printable key
 * with no Ctrl, Alt or Meta passes only if every character is accepted by the field's predicate.
 * DigitsAnd builds those predicates from ASCII digits plus the current locale's forms of extra
 * symbols. ApplyKeyFilters looks fields up by object name in kKeyRules and installs one filter per
 * field, skipping any field that already has one.
 */
#include "shell/key_filter.h"

#include "common/services/desktop_services.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QWidget>


KeyFilter::KeyFilter(std::function<bool(QChar)> accepts, DesktopServices& services, QObject* parent,
                     std::function<void()> onEnter)
    : QObject(parent), accepts_(std::move(accepts)), services_(services), onEnter_(std::move(onEnter))
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are filtered; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (onEnter_) {
            onEnter_();
        } else if (enterPasses_) {
            return false;
        } else {
            services_.Beep();
        }
        // Returning true consumes the key, even after onEnter has run.
        return true;
    }
    // Shortcut chords pass untouched, so keys such as Ctrl+C keep working.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Keys without printable text, such as Backspace or the arrows, are never blocked.
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (QChar ch : text) {
        // One rejected character rejects the whole key event.
        if (!accepts_(ch)) {
            services_.Beep();
            return true;
        }
    }
    return false;
}

namespace {

bool IsAsciiDigit(QChar ch)
{
    // Only 0 to 9 count; digits of other scripts, which QChar::isDigit would accept, are refused.
    return ch >= u'0' && ch <= u'9';
}

// The characters a locale writes for one of the symbols ".", "," and "-";
// marks that no keyboard types (bidi marks) are left out.
bool LocaleSymbol(QChar symbol, QChar ch, const QLocale& locale)
{
    const auto typedPart = [ch](const QString& text) {
        for (QChar c : text)
            if (c == ch && c.category() != QChar::Other_Format)
                return true;
        return false;
    };
    switch (symbol.unicode()) {
    case u'.': return typedPart(locale.decimalPoint());
    case u',': {
        const QString group = locale.groupSeparator();
        // Locales that group with a (no-break or narrow) blank read a typed blank too.
        return typedPart(group) || (ch == u' ' && group.size() == 1 && group.at(0).isSpace());
    }
    // An ASCII hyphen is always accepted for "-", whatever sign the locale writes.
    case u'-': return ch == u'-' || typedPart(locale.negativeSign());
    // Other symbols such as "%", "$" or "€" match only themselves.
    default: return ch == symbol;
    }
}

}  // namespace

std::function<bool(QChar)> DigitsAnd(const QString& extra)
{
    return [extra](QChar ch) {
        if (IsAsciiDigit(ch))
            return true;
        // The default locale is read at each key press, so a change to it applies to filters
        // already installed.
        const QLocale locale;
        for (QChar symbol : extra)
            if (LocaleSymbol(symbol, ch, locale))
                return true;
        return false;
    };
}

KeyFilter* InstallKeyFilter(QWidget* field, std::function<bool(QChar)> accepts, DesktopServices& services,
                            std::function<void()> onEnter)
{
    // The filter is parented to the field, so it is deleted with the field and HasKeyFilter finds
    // it as a direct child.
    auto* filter = new KeyFilter(std::move(accepts), services, field, std::move(onEnter));
    field->installEventFilter(filter);
    // An editable combo box hands the keys it gets to its line edit
    // directly, past the line edit's filters: both are filtered.
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->installEventFilter(filter);
    return filter;
}

bool HasKeyFilter(const QWidget* field)
{
    // A filter on the field itself, or on a combo box's line edit, counts as already present.
    if (field->findChild<KeyFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return true;
    const auto* box = qobject_cast<const QComboBox*>(field);
    return box && box->lineEdit() && box->lineEdit()->findChild<KeyFilter*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

// The accepted characters of the main window's entry fields. A term field
// takes "." only while its unit list reads "Years".
struct KeyRule {
    // Object name of the fields the rule covers; every child with that name gets a filter.
    const char* name;
    const char* extra;
    bool enterPasses = false;
    // Object name of the unit combo box looked up in the field's window.
    const char* yearsUnit = nullptr;
};

constexpr KeyRule kKeyRules[] = {
    // Rates take "%" and amounts a currency sign, as people write them.
    {"txtP", ".,$€£"},
    {"txtI", ".,%"},
    {"txtA", ".,$€£"},
    {"txtP2", ".,$€£"},
    {"txtI2", ".,%"},
    {"txtA2", ".,$€£"},
    {"txtB", ".,$€£"},
    {"txtYear1", ".,"},
    {"txtYear2", ".,"},
    {"txtDiscRate", ".,%", true},
    {"txtN", ",", false, "cboPeri2(0)"},
    {"txtN2", ",", false, "cboPeri2(1)"},
    {"txtReinvRate", ".,%", true},
    {"txtInfRate", ".-"},
    {"txtStartYear", ""},
    {"txtEndYear", ""},
    {"Entry(0)", ".,%"},
    {"Entry(1)", ".,%"},
    {"Entry(2)", ".,%"},
    {"Entry(3)", ".,%"},
    {"Entry(4)", ".,%"},
    {"Entry(5)", ".,%"},
    {"Entry(6)", ".,%"},
    {"Entry(18)", ".,%"},
    {"Entry(19)", ".,%"},
    {"Entry(22)", ".,%"},
    // The step lists recalculate their table on Enter; their page adds that.
    {"cboIntIncr", ".,", true},
    {"cboIntIncr2", ".,", true},
    {"cboLoanIncr", ".,", true},
    {"cboLoanIncr2", ".,", true},
    {"cboPeriIncr", ",", true},
    {"cboPeriIncr2", ",", true},
};

std::function<bool(QChar)> RuleAccepts(const KeyRule& rule, QWidget* field)
{
    auto accepts = DigitsAnd(QString::fromUtf8(rule.extra));
    if (!rule.yearsUnit)
        return accepts;
    const QString unitName = QString::fromLatin1(rule.yearsUnit);
    const auto years = DigitsAnd(QStringLiteral("."));
    QPointer<QWidget> owner(field);
    // The unit box is searched for on each key, so switching the unit takes effect at once.
    // Example: txtN accepts "." only while cboPeri2(0) reads "Years".
    return [accepts, years, unitName, owner](QChar ch) {
        if (accepts(ch))
            return true;
        // Once the field is gone the owner pointer is null and only the base characters pass.
        const QComboBox* unit = owner ? owner->window()->findChild<QComboBox*>(unitName) : nullptr;
        return unit && unit->currentText() == QStringLiteral("Years") && years(ch);
    };
}

void ApplyRule(QWidget* root, const KeyRule& rule, DesktopServices& services)
{
    for (QWidget* field : root->findChildren<QWidget*>(QString::fromLatin1(rule.name))) {
        // A field a page has already filtered (for instance with its own onEnter) keeps that
        // filter.
        if (HasKeyFilter(field))
            continue;
        KeyFilter* filter = InstallKeyFilter(field, RuleAccepts(rule, field), services);
        // No onEnter is given here, so Enter either passes through or beeps, as the rule's
        // enterPasses says.
        filter->SetEnterPasses(rule.enterPasses);
    }
}

}  // namespace

void ApplyKeyFilters(QWidget* root, DesktopServices& services)
{
    // Runs every rule; calling it again only adds filters to newly named fields.
    for (const KeyRule& rule : kKeyRules)
        ApplyRule(root, rule, services);
}
