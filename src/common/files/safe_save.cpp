#include "common/files/safe_save.h"

#include <QSaveFile>

QString WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString() + u'.';
    // commit() of Qt 6.4 does not see a failed final flush and would put a
    // cut-off file in place, so the flush is checked here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return QStringLiteral("Not all of it could be written; the disk may be full.");
    }
    if (!file.commit())
        return file.errorString() + u'.';
    return {};
}
