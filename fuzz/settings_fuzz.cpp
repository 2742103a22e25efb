#include "common/numbers/number_reading.h"
#include "settings/settings_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Any settings file, however edited by hand, gives each value the program
// reads as a text within the value buffer, never a crash; the numbers and
// check states read from those texts stay within range and read back from the
// texts the program writes for them; storing a value keeps every other value
// of the file as it read before.
namespace {

struct StoredValue {
    QStringView subKey;
    QStringView name;
};

// Values the program reads, from the root and from side windows.
constexpr StoredValue kValues[] = {
    {SettingsStore::Root, u"INI"},          {SettingsStore::Root, u"TAB"},
    {SettingsStore::Root, u"MACRStab"},     {SettingsStore::Root, u"INFLATION_FILE"},
    {SettingsStore::Root, u"PRINT_TITLE"},  {SettingsStore::Root, u"LOAN"},
    {u"frmLinks", u"TOP"},                  {u"frmLinks", u"LEFT"},
    {u"frmLinks", u"WIDTH"},                {u"frmLinks", u"HEIGHT"},
    {u"frmAddDepr", u"BASE"},               {u"frmAddDepr", u"LIFE"},
    {u"frmPrintSetup", u"PRINTTITLE"},      {u"frmPrintSetup", u"ALL"},
};
constexpr std::size_t kCount = std::size(kValues);
constexpr qsizetype kMaxValueLength = 2047;

[[noreturn]] void Fail()
{
    __builtin_trap();
}

void CheckNumbers(const QString& text)
{
    const qint16 number = TextToInt(text);
    if (TextToInt(text) != number)
        Fail();
    // Rounded to the nearest whole number when the text holds one in range.
    if (const std::optional<double> value = LocaleNumber(text);
        value && std::abs(*value) < 32767.0 && std::abs(number - *value) > 0.5)
        Fail();
    // Positions are written as coordinates and counts as whole numbers.
    if (TextToInt(CoordinateText(number)) != number || TextToInt(IntText(number)) != number)
        Fail();
    for (const bool design : {false, true}) {
        const bool state = CheckFromText(text, design);
        if (CheckFromText(CheckText(state), !design) != state)
            Fail();
    }
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    // In memory where there is a memory file system: every store syncs the
    // file to disk, which on a disk costs tens of milliseconds.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/quillmark-settings-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/quillmark-settings-fuzz-XXXXXX"));
    static unsigned serial = 0;
    // A new file name for every input: the settings library keeps files it
    // has read, and would not notice a rewrite of the same size within its
    // clock's resolution.
    const QString path = dir.filePath(QStringLiteral("in-%1.conf").arg(++serial));
    const QString copyPath = dir.filePath(QStringLiteral("copy-%1.conf").arg(serial));
    if (!WriteFile(path, QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;

    QString texts[kCount];
    {
        SettingsStore store(path);
        for (std::size_t i = 0; i < kCount; ++i) {
            texts[i] = store.GetRegValue(kValues[i].subKey, kValues[i].name);
            if (texts[i].size() > kMaxValueLength)
                Fail();
            CheckNumbers(texts[i]);
        }
        // A window stores its position: every value of the file reads as
        // before from the file as written, and so does the value stored.
        store.SetRegValue(u"frmLinks", u"FUZZ", texts[0] + texts[1]);
    }
    if (!QFile::copy(path, copyPath))
        Fail();
    {
        SettingsStore reread(copyPath);
        for (std::size_t i = 0; i < kCount; ++i) {
            if (reread.GetRegValue(kValues[i].subKey, kValues[i].name) != texts[i])
                Fail();
        }
        const QString stored = texts[0] + texts[1];
        if (stored.size() <= kMaxValueLength && reread.GetRegValue(u"frmLinks", u"FUZZ") != stored)
            Fail();
    }
    QFile::remove(path);
    QFile::remove(copyPath);
    return 0;
}
