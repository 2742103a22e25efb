#pragma once

#include <QObject>

#include <array>
#include <functional>

class QPushButton;
class QWidget;

// The shared button array cmd(0..20): every button is created here with its
// caption, tool tip and status tip, and its Click is routed by index to the
// calculator that owns it. Calculators register their entry points; a
// button whose entry point is not registered stays disabled.
class ButtonDispatch : public QObject {
    Q_OBJECT
public:
    static constexpr int Count = 21;

    explicit ButtonDispatch(QWidget* buttonParent);

    // The button cmd(index); index 0..20.
    QPushButton* Button(int index) const;

    // Sets the entry point of cmd(index) and enables the button.
    void Register(int index, std::function<void()> entryPoint);

    // The Click of cmd(index): runs its entry point; any other index does nothing.
    void DispatchButton(int index);

    // The status tip of cmd(13) and cmd(16) follows the field to be calculated.
    void SetStatusTip(int index, const QString& tip);

private:
    std::array<QPushButton*, Count> buttons_{};
    std::array<std::function<void()>, Count> entryPoints_{};
};
