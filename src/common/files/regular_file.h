#pragma once

#include <QString>

class QFile;

// Opens path for reading, but only a regular file (or a link to one): a named
// pipe, a device, a socket or a folder is refused without waiting on it, so no
// path can hold the program up before its window shows. Every loader opens its
// files through here. file must not be open yet. Returns an empty text on
// success, else why it was refused (a sentence without the path).
QString OpenRegularFile(QFile& file, const QString& path);
