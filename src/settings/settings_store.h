#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class QSettings;

// The program's memory between runs: named text values under one settings
// root ("frmMain") with one sub-key per side window. A missing value reads as
// the empty text and every caller picks its own default.
class SettingsStore {
public:
    // Sub-keys of the side windows; the root itself is the empty sub-key.
    static constexpr QStringView Root{};

    // The per-user settings file of the program.
    static QString DefaultFilePath();

    // Store kept in the INI file at filePath (created on the first write).
    explicit SettingsStore(const QString& filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text of value `name` in `subKey` ("" = root, "frmLinks", ...),
    // or the empty text when it is missing, unreadable (a NUL character in
    // it) or too long to fit the value buffer (2048 characters or more).
    QString GetRegValue(QStringView subKey, QStringView name) const;

    // Stores `text`; true when the store took it and wrote it to disk.
    bool SetRegValue(QStringView subKey, QStringView name, const QString& text);

    QString FilePath() const;

private:
    std::unique_ptr<QSettings> settings_;
};

// A stored number as a 16-bit integer: locale conversion with blanks around
// ignored, fractions rounded half to even (12.5 -> 12, 13.5 -> 14); empty,
// not a number or outside -32768..32767 gives 0.
qint16 TextToInt(QStringView text);

// Text forms of the stored values.
QString IntText(int value);          // "-60"
QString FlagText(bool value);        // "-1" / "0"
QString CheckText(bool value);       // "True" / "False"
bool CheckFromText(QStringView text, bool designState);  // "True"/"False", else designState
QString CoordinateText(double value);  // shortest decimal text of the 32-bit float: "1215", "12.5"
