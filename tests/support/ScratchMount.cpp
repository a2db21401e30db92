/*
 * Mounts a size-limited tmpfs on a folder with mount(2), lets a test remount it read-only or fill
 * it, and detaches it on destruction. A failed mount leaves m_mounted false with the reason in
 * m_why, and both operations then return false at once.
 */
#include "ScratchMount.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

ScratchMount::ScratchMount(const QString &dir, int kilobytes) : m_dir(QDir::cleanPath(dir))
{
    QDir().mkpath(m_dir);
    // 64 kilobytes gives the mount option "size=64k".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(m_dir).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_why = QStringLiteral("a scratch file system cannot be mounted here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

ScratchMount::~ScratchMount()
{
    // A detaching unmount succeeds even while files on it are still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly()
{
    if (!m_mounted)
        return false;
    return ::mount(nullptr, QFile::encodeName(m_dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool ScratchMount::fill()
{
    if (!m_mounted)
        return false;
    const QByteArray path = QFile::encodeName(m_dir + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    // Large pieces first, then single bytes for what is left of the last page.
    const char block[4096] = {};
    bool full = false;
    // 4096-byte writes run until space runs out, then 1-byte writes take the last partial block;
    // the result is true only when ENOSPC was seen.
    for (const size_t piece : {sizeof block, size_t(1)}) {
        for (;;) {
            const ssize_t n = ::write(fd, block, piece);
            if (n < 0 && errno == ENOSPC) {
                full = true;
                break;
            }
            // Any other error, or a write of nothing, ends that piece size without counting as
            // full.
            if (n <= 0)
                break;
        }
    }
    ::close(fd);
    return full;
}
