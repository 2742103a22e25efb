/*
 * Creates the 21 shared buttons cmd(0..20) from a fixed text table, each disabled at first. Each
 * button's click lambda carries its own index into DispatchButton, which calls whatever function
 * Register stored for that index. Register enables or disables the button depending on whether
 * that function is empty. SetStatusTip lets a page change one button's status tip later.
 */
#include "shell/button_dispatch.h"

#include <QPushButton>

namespace {

// One row of the table; its position in kButtons is the button's index.
struct ButtonText {
    const char* caption;  // empty: a picture button
    const char* toolTip;
    const char* statusTip;
};

// Captions, tool tips and status tips of cmd(0..20).
constexpr std::array<ButtonText, ButtonDispatch::Count> kButtons{{
    {"", "Chart", "Discount Cash Flow analysis charts"},
    {"", "Calculator", "Handy math calculator"},
    {"Add to Summary", "", "Add this scenario to the Summary on the Summary tab"},
    {"OFF", "Exit", "Exit program"},
    {"Calc", "Calculate", "Calculate depreciations with this Cost value"},
    {"Calc", "Calculate", "Calculate depreciations with this Cost value"},
    {"", "Calculator", "Handy math calculator"},
    {"", "Chart", "Loan analysis charts"},
    {"Calc", "Calculate", "Calculate the fourth field and generate the payment schedule"},
    {"<", "", "Convert Value from Right to Left"},
    {">", "", "Convert Value from Left to Right"},
    {"", "Calculator", "Handy math calculator"},
    {"", "Chart", "Savings charts"},
    {"Calc", "Calculate", "Calculate the Future Value"},
    {"", "Calculator", "Handy math calculator"},
    {"", "Chart", "Savings Distribution charts"},
    {"Calc", "Calculate", "Calculate the Amount of each Payout based on the Time length"},
    {"", "Calculator", "Handy math calculator"},
    {"Calc", "Calculate", "Calculate unknown value"},
    {"ReCalc", "Re Calculate", "Recalculate"},
    {"Add to Summary", "Add To Summary", "Add this scenario to the Summary on the Summary tab"},
}};

}  // namespace

ButtonDispatch::ButtonDispatch(QWidget* buttonParent) : QObject(buttonParent)
{
    for (int i = 0; i < Count; ++i) {
        const ButtonText& text = kButtons[size_t(i)];
        auto* button = new QPushButton(buttonParent);
        // The name "cmd(i)" lets other code find a button by name.
        button->setObjectName(QStringLiteral("cmd(%1)").arg(i));
        const QString caption = QString::fromUtf8(text.caption);
        const QString toolTip = QString::fromUtf8(text.toolTip);
        // A picture button without a picture yet shows its tool tip as caption.
        button->setText(caption.isEmpty() ? toolTip : caption);
        button->setToolTip(toolTip);
        button->setStatusTip(QString::fromUtf8(text.statusTip));
        // The accessible name matches the shown text, so a screen reader announces the same words
        // the button displays.
        button->setAccessibleName(caption.isEmpty() ? toolTip : caption);
        // A button stays disabled until Register gives it a non-empty entry point.
        button->setEnabled(false);
        // Capturing i by value fixes each button to its own index for its whole lifetime.
        connect(button, &QPushButton::clicked, this, [this, i] { DispatchButton(i); });
        buttons_[size_t(i)] = button;
    }
}

QPushButton* ButtonDispatch::Button(int index) const
{
    // Any index outside 0..20 gives null instead of reading past the array.
    return index >= 0 && index < Count ? buttons_[size_t(index)] : nullptr;
}

void ButtonDispatch::Register(int index, std::function<void()> entryPoint)
{
    if (index < 0 || index >= Count)
        return;
    entryPoints_[size_t(index)] = std::move(entryPoint);
    // Registering an empty function disables the button again, so DispatchButton never finds a
    // callable that is missing.
    buttons_[size_t(index)]->setEnabled(bool(entryPoints_[size_t(index)]));
}

void ButtonDispatch::DispatchButton(int index)
{
    if (index < 0 || index >= Count)
        return;
    if (const auto& entryPoint = entryPoints_[size_t(index)])
        entryPoint();
}

void ButtonDispatch::SetStatusTip(int index, const QString& tip)
{
    // An out-of-range index gets null from Button and is ignored.
    if (QPushButton* button = Button(index))
        button->setStatusTip(tip);
}
