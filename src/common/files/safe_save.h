#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path through QSaveFile: an existing file is replaced only
// when the whole new content reached the disk, so a failed save leaves it as
// it was. Returns an empty text on success, else why it failed (a sentence
// without the path).
QString WriteFileSafely(const QString& path, const QByteArray& bytes);
