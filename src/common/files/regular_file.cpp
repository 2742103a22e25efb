/*
 * Opens a file for reading with POSIX calls and three checks: stat refuses a path that is not a
 * regular file before opening, open with O_NONBLOCK cannot hang on a pipe, and fstat checks what
 * was really opened before QFile gets the descriptor.
 */
#include "common/files/regular_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Refusal(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("It is a folder.");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("It is not a regular file (it may be a named pipe or a device).");
    return {};
}

QString ErrorText(int error)
{
    // A missing file or a missing folder on the way gets one plain sentence; other errors use the
    // system's text.
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("It does not exist.");
    return QString::fromLocal8Bit(std::strerror(error)) + u'.';
}

}  // namespace

QString OpenRegularFile(QFile& file, const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return ErrorText(errno);
    if (QString refusal = Refusal(info); !refusal.isEmpty())
        return refusal;
    // Without O_NONBLOCK, opening a pipe put there since the check above
    // would wait for a writer; what was opened is checked once more.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ErrorText(errno);
    QString refusal;
    if (::fstat(fd, &info) != 0)
        refusal = ErrorText(errno);
    else
        refusal = Refusal(info);
    if (refusal.isEmpty()) {
        // O_NONBLOCK is only wanted for the open; it is cleared before QFile reads.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            refusal = ErrorText(errno);
    }
    if (refusal.isEmpty() && !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refusal = file.errorString() + u'.';
    // On any refusal the descriptor is closed here; on success QFile holds it with
    // AutoCloseHandle.
    if (!refusal.isEmpty())
        ::close(fd);
    return refusal;
}
