#pragma once

#include <QString>

// The program's own title: window caption and the title of message boxes
// that have none of their own.
inline QString AppTitle()
{
    return QStringLiteral("Quillmark Financial Calculator");
}
