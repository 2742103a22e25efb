#pragma once

#include <QObject>
#include <QString>

#include <functional>

class DesktopServices;

// Refuses, as they are typed, the characters a field cannot hold: a refused
// character is dropped with a beep. Backspace, cursor keys and shortcuts
// (paste included) pass; Enter passes only to onEnter, else it beeps.
class KeyFilter : public QObject {
public:
    KeyFilter(std::function<bool(QChar)> accepts, DesktopServices& services, QObject* parent,
              std::function<void()> onEnter = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QChar)> accepts_;
    DesktopServices& services_;
    std::function<void()> onEnter_;
};

// Digits and the characters of extra.
std::function<bool(QChar)> DigitsAnd(const QString& extra);
