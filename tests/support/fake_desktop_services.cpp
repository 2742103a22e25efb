#include "support/fake_desktop_services.h"

DesktopServices::Answer FakeDesktopServices::Message(const QString& text, const QString& title, Icon icon,
                                                     Buttons buttons)
{
    messages.append({text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

QString FakeDesktopServices::OpenFileName(const FileDialog& dialog)
{
    fileDialogs.append(dialog);
    return openFileNames.isEmpty() ? QString() : openFileNames.dequeue();
}

QString FakeDesktopServices::SaveFileName(const FileDialog& dialog)
{
    fileDialogs.append(dialog);
    return saveFileNames.isEmpty() ? QString() : saveFileNames.dequeue();
}

std::optional<QString> FakeDesktopServices::InputText(const QString&, const QString&, const QString&)
{
    return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
}
