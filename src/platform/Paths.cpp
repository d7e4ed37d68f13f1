/*
 * Keeps three base folders in file-level variables and builds paths from them. A getter works out
 * its default only while its variable is empty and then keeps it, so a setter has to run before
 * the paths it should affect are asked for.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString g_program;
QString g_documents;
QString g_driveC;

QString clean(QString p)
{
    p.replace('\\', '/');
    // Stops at one character so that the root "/" survives.
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}
} // namespace

namespace paths {

QString programDir()
{
    // An empty folder given to the setter brings the default back here.
    if (g_program.isEmpty()) {
        const QString env = qEnvironmentVariable("PIM_PROGRAM_DIR");
        g_program = env.isEmpty() ? QDir::homePath() + "/.local/share/PIM" : clean(env);
    }
    return g_program;
}

void setProgramDir(const QString& dir) { g_program = clean(dir); }

QString documentsDir()
{
    if (g_documents.isEmpty()) {
        QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        g_documents = clean(d.isEmpty() ? QDir::homePath() + "/Documents" : d);
    }
    return g_documents;
}

void setDocumentsDir(const QString& dir) { g_documents = clean(dir); }

QString driveC()
{
    if (g_driveC.isEmpty())
        g_driveC = clean(QDir::homePath());
    return g_driveC;
}

void setDriveC(const QString& dir) { g_driveC = clean(dir); }

QString join(const QString& a, const QString& b)
{
    QString left = clean(a);
    QString right = b;
    right.replace('\\', '/');
    // Dropping leading slashes keeps "\KTRN.CFG" below the left part.
    while (right.startsWith('/'))
        right.remove(0, 1);
    if (left.isEmpty())
        return right;
    return left + '/' + right;
}

QString inProgramDir(const QString& name) { return join(programDir(), name); }

} // namespace paths
