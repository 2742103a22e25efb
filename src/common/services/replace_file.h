#pragma once

#include "common/services/desktop_services.h"

#include <QFileInfo>
#include <QString>

// The question every save asks before it replaces a file.
inline QString ReplaceFileQuestion()
{
    return QStringLiteral("File already exists. Overwrite anyway?");
}

inline QString ReplaceFileTitle()
{
    return QStringLiteral("File Save");
}

// True when path names no file yet, or the user answers Yes to replacing it.
inline bool MayReplaceFile(DesktopServices& services, const QString& path)
{
    return !QFileInfo::exists(path) || services.AskYes(ReplaceFileQuestion(), ReplaceFileTitle());
}
