#pragma once

#include <QObject>
#include <QString>

#include <functional>

class DesktopServices;
class QWidget;

// Refuses, as they are typed, the characters a field cannot hold: a refused
// character is dropped with a beep. Backspace, cursor keys and shortcuts
// (paste included) pass; Enter passes only to onEnter, else it beeps, unless
// SetEnterPasses lets it on to the field.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(std::function<bool(QChar)> accepts, DesktopServices& services, QObject* parent,
              std::function<void()> onEnter = {});

    // Enter goes on to the field (its returnPressed, a dialog's default button).
    void SetEnterPasses(bool passes) { enterPasses_ = passes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QChar)> accepts_;
    DesktopServices& services_;
    std::function<void()> onEnter_;
    bool enterPasses_ = false;
};

// Digits and the characters of extra, in the user's locale at the time of
// the key: "." stands for its decimal point, "," for its grouping separator
// (a blank as well where it groups with a blank) and "-" for its minus sign;
// other characters stand for themselves. So DigitsAnd(".,") takes "10,5" and
// "1.000" in a locale that writes 1.000,5, and "10.5" in one that writes 1,000.5.
std::function<bool(QChar)> DigitsAnd(const QString& extra);

// Filters field (for an editable combo box, the box and its line edit) with
// accepts; the filter belongs to field. One call per field.
KeyFilter* InstallKeyFilter(QWidget* field, std::function<bool(QChar)> accepts, DesktopServices& services,
                            std::function<void()> onEnter = {});

// True when field already has a filter of its own (installed by its page).
bool HasKeyFilter(const QWidget* field);

// Gives every field below root that the key table of the main window names
// (txtP, txtReinvRate, Entry(3), ...) its accepted characters, unless its
// page filtered it already. Pages that are built later call it on
// themselves.
void ApplyKeyFilters(QWidget* root, DesktopServices& services);
