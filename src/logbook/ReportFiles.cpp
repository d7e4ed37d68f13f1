/*
 * Locates the files the PDF reports need and puts missing ones into the program folder.
 * installMissing pairs the names of one fixed list with a source under shippedDir and a target in
 * the program folder. The path functions and zipLines look in the program folder and not in the
 * shipped one, so on a fresh folder installMissing has to run before them.
 */
#include "logbook/ReportFiles.h"

#include "core/util/ReadIni.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/VbNum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reportfiles {

namespace {

// Empty means no folder has been set, and shippedDir falls back to the one beside the executable.
QString g_shipped;

const QStringList& shippedFiles()
{
    static const QStringList files = {"Report Form1.pdf", "Report Form2.pdf", "Report Form3.pdf",
                                      "Report Form4.pdf", "Zip.ini", "Logo/logo_eng.jpg"};
    return files;
}

} // namespace

QString shippedDir()
{
    if (!g_shipped.isEmpty())
        return g_shipped;
    return QCoreApplication::applicationDirPath() + "/report-files";
}

void setShippedDir(const QString& dir) { g_shipped = dir; }

void installMissing()
{
    for (const QString& name : shippedFiles()) {
        const QString target = paths::inProgramDir(name);
        const QString source = paths::join(shippedDir(), name);
        // An existing target keeps its contents, and a source that is absent is passed over
        // without an error.
        if (QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        // QFile::copy creates no folders, so Logo must exist before logo_eng.jpg is copied into
        // it.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

QString templatePath(const QString& templateName) { return paths::inProgramDir(templateName); }

QString logoPath() { return paths::inProgramDir("Logo/logo_eng.jpg"); }

QString templatePassword()
{
    return Read_Ini("Report", "Template Password", "mobrask", paths::inProgramDir("PIM.ini"));
}

std::optional<QStringList> zipLines()
{
    const auto lines = textfile::readLines(paths::inProgramDir("Zip.ini"));
    // A caller that gets a value can rely on indexes 0 to 4.
    if (!lines || lines->size() < 5)
        return std::nullopt;
    return lines->mid(0, 5);
}

QString defaultFolder() { return paths::join(paths::documentsDir(), "Zelvo_Log"); }

QString defaultFileName(const QString& namePart, const QDateTime& now)
{
    QString name = namePart;
    // A slash left in the name would be read as a folder separator: "A/B" becomes "A_B".
    name.replace('/', '_');
    name.replace('\\', '_');
    // In VB formats "nn" is the minute, since "mm" is the month. Dots part the time because
    // Windows file names cannot hold colons.
    return name + " " + vb::Format(now, "yyyy-mm-dd ") + " " + vb::Format(now, "hh.nn.ss") + ".pdf";
}

} // namespace reportfiles
