#pragma once
// The file behind a run's log rows: blocks of bytes appended at its end and read back by their
// offset. It lies in the program folder as .logrows-XXXXXX (tempfiles::kLogRowsPrefix), is made
// with the first block, and is removed when this object goes, at the program's end
// (tempfiles::removeOwned) or, after a kill, at the next start (tempfiles::removeStale).
#include <QString>

#include <cstddef>

namespace engine {

class LogRowFile {
public:
    explicit LogRowFile(QString folder);
    ~LogRowFile();
    LogRowFile(const LogRowFile&) = delete;
    LogRowFile& operator=(const LogRowFile&) = delete;

    // Appends `size` bytes at the end, making the file first when there is none. False when
    // they could not all be written (a full disk, a folder that takes no file), with the reason
    // in error(); the bytes written before stay as they were.
    bool append(const void* data, std::size_t size);
    // Reads `size` bytes at `offset`; false when they are not all there.
    bool read(std::size_t offset, void* into, std::size_t size) const;

    // The bytes appended whole so far.
    std::size_t size() const { return m_size; }
    // The file's path ("" before the first block).
    const QString& path() const { return m_path; }
    // Why the last append failed.
    const QString& error() const { return m_error; }

private:
    bool create();

    QString m_folder;
    QString m_path;
    int m_fd = -1;
    std::size_t m_size = 0;
    QString m_error;
};

} // namespace engine
