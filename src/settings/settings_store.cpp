#include "settings/settings_store.h"

#include "common/numbers/number_reading.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Texts that would not fit the original value buffer read as missing, so a
// runaway value can never feed a caller an unexpected text.
constexpr int kMaxValueLength = 2047;

QString KeyOf(QStringView subKey, QStringView name)
{
    QString key = QStringLiteral("frmMain/");
    if (!subKey.isEmpty())
        key += subKey.toString() + QLatin1Char('/');
    return key + name.toString();
}

}  // namespace

QString SettingsStore::DefaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quillmark/FinancialCalculator.conf");
}

SettingsStore::SettingsStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
    // Parsed whole now: the settings library parses a section only when one
    // of its keys is asked for, and then looks in the section sorting just
    // before the key, so a hand-made [frmMain/0] would hide [frmMain]'s
    // values until the first write.
    const QStringList keys = settings_->allKeys();
    // A hand-made [/frmMain] or "a//b" is kept under a name no lookup can
    // reach, and the next write would move it to the name that is looked up,
    // so a value would appear from nowhere. Such keys are dropped now, the
    // readable values kept as they read.
    const auto unreachable = [](const QString& key) {
        return key.startsWith(QLatin1Char('/')) || key.endsWith(QLatin1Char('/')) || key.contains(QLatin1String("//"));
    };
    if (std::any_of(keys.cbegin(), keys.cend(), unreachable)) {
        QList<std::pair<QString, QVariant>> readable;
        for (const QString& key : keys) {
            if (!unreachable(key))
                readable.append({key, settings_->value(key)});
        }
        settings_->clear();
        for (const auto& [key, value] : readable)
            settings_->setValue(key, value);
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::FilePath() const
{
    return settings_->fileName();
}

QString SettingsStore::GetRegValue(QStringView subKey, QStringView name) const
{
    const QVariant value = settings_->value(KeyOf(subKey, name));
    QString text;
    // An INI line edited by hand with commas is a list; one with an item
    // beginning with "@" is a list of variants until the library writes it
    // back escaped, so both read as the same text.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList)
        text = value.toStringList().join(QLatin1Char(','));
    else if (value.canConvert<QString>())
        text = value.toString();
    // A NUL can only come from a damaged file, and the settings library does
    // not write such a text back as it read it: the next write of any value
    // would change it. No caller has a use for it.
    if (text.size() > kMaxValueLength || text.contains(QChar(u'\0')))
        return {};
    return text;
}

bool SettingsStore::SetRegValue(QStringView subKey, QStringView name, const QString& text)
{
    const QString key = KeyOf(subKey, name);
    // A text already stored costs no write: every write syncs the whole file
    // to disk, and windows store their unchanged entries each time they close.
    const QVariant stored = settings_->value(key);
    if (stored.typeId() == QMetaType::QString && stored.toString() == text && settings_->status() == QSettings::NoError)
        return true;
    settings_->setValue(key, text);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

qint16 TextToInt(QStringView text)
{
    const std::optional<double> number = LocaleNumber(text);
    if (!number)
        return 0;
    // Round half to even, whatever the floating-point environment says.
    const double rounded = *number - std::remainder(*number, 1.0);
    if (rounded < -32768.0 || rounded > 32767.0)
        return 0;
    return static_cast<qint16>(rounded);
}

QString IntText(int value)
{
    return QString::number(value);
}

QString FlagText(bool value)
{
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

QString CheckText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool CheckFromText(QStringView text, bool designState)
{
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return designState;
}

QString CoordinateText(double value)
{
    const float f = static_cast<float>(value);
    if (!std::isfinite(f))
        return QStringLiteral("0");
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}
