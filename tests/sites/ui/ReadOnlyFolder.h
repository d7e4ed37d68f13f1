#pragma once
// A program folder whose writes fail: its own small file system remounted read-only (as the
// superuser, who may write anywhere else), or a folder without write permission.
#include <QFile>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& dir) : m_dir(dir)
    {
        if (::geteuid() == 0)
            m_mounted = ::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1m") == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
        else
            QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool usable() const { return m_mounted || ::geteuid() != 0; }
    bool makeReadOnly()
    {
        if (m_mounted)
            return ::mount("tmpfs", QFile::encodeName(m_dir).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                           "size=1m") == 0;
        return QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::ExeOwner);
    }

private:
    QString m_dir;
    bool m_mounted = false;
};
