#pragma once
// "Another copy of the program is running": one lock per program folder, held for the life of
// the process. The lock file lives in the user's runtime folder (the program folder when there
// is none) and is named after the program folder, so two program folders never block each
// other. A lock left by a copy that died is taken over.
#include <QString>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    explicit SingleInstance(const QString& programDir);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this object holds the lock: no other copy runs on the program folder.
    bool isFirst() const { return m_first; }
    QString lockPath() const { return m_path; }

    // The lock file for a program folder.
    static QString lockPathFor(const QString& programDir);

    // The process's own guard on the current program folder (paths::programDir), taken at the
    // first call and kept; true when another copy runs. Asking again for the same folder (a
    // restart) answers from the guard already held.
    static bool previousInstance();

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    bool m_first = false;
};
