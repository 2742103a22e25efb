/*
 * Asks through DesktopServices whether to save an edited document and turns the answer into go on
 * or stop; also builds captions that mark unsaved changes.
 */
#include "shell/unsaved_changes.h"

#include "common/services/desktop_services.h"

bool MayDiscardChanges(DesktopServices& services, const QString& document, const std::function<bool()>& save)
{
    const auto answer = services.Message(QStringLiteral("Do you want to save the changes to %1?").arg(document), {},
                                         DesktopServices::Icon::Question,
                                         DesktopServices::Buttons::SaveDiscardCancel);
    switch (answer) {
    // A save that fails returns false, so the caller keeps the document just as after Cancel.
    case DesktopServices::Answer::Save: return save();
    case DesktopServices::Answer::Discard: return true;
    // Cancel and any other answer stop the caller.
    default: return false;
    }
}

QString DocumentCaption(const QString& name, bool modified)
{
    return modified ? name + QLatin1Char('*') : name;
}
