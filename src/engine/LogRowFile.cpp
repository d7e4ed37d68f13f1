/*
 * Keeps appended bytes in a temporary file that is created on the first append and removed by the
 * destructor. m_size counts only blocks written whole: append writes at that offset and read
 * refuses a range beyond it. Both pass explicit positions, so neither depends on the descriptor's
 * own.
 */
#include "engine/LogRowFile.h"

#include "core/util/StaleTemporaries.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

LogRowFile::LogRowFile(QString folder) : m_folder(std::move(folder)) {}

LogRowFile::~LogRowFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.isEmpty()) {
        QFile::remove(m_path);
        tempfiles::disown(m_path);
    }
}

bool LogRowFile::create()
{
    QByteArray name = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(tempfiles::kLogRowsPrefix) + "XXXXXX"));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_fd = fd;
    // mkostemp has replaced the XXXXXX inside name itself, so the real path can be read from it
    // only now.
    m_path = QFile::decodeName(name);
    tempfiles::own(m_path);
    return true;
}

bool LogRowFile::append(const void* data, std::size_t size)
{
    if (m_fd < 0 && !create())
        return false;
    const char* p = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, p + done, size - done, static_cast<off_t>(m_size + done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A write that took nothing without an error is a full device as well.
        m_error = QString::fromLocal8Bit(std::strerror(n < 0 ? errno : ENOSPC));
        return false;
    }
    // Moved on only after the last byte: a failed append leaves the size alone, and the next one
    // writes over its partial bytes.
    m_size += size;
    return true;
}

bool LogRowFile::read(std::size_t offset, void* into, std::size_t size) const
{
    if (m_fd < 0 || offset + size > m_size)
        return false;
    char* p = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        // A pread of 0 bytes, the file's end, makes the read fail instead of looping.
        const ssize_t n = ::pread(m_fd, p + done, size - done, static_cast<off_t>(offset + done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

} // namespace engine
