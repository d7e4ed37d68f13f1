#include "core/util/OsVersion.h"

#include "core/state/Globals.h"

#include <QRegularExpression>
#include <QStringList>
#include <QSysInfo>

QString Get_OS_Version()
{
    // Linux has no Windows version: the kernel's numbers stand in for the text, and the
    // documents folder keeps the name every Windows after XP and Server 2003 gives it, so a
    // kernel 5.1 or 5.3 never selects the old layout.
    const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = numbers.match(QSysInfo::kernelVersion());
    QStringList parts;
    for (int i = 1; i <= 3; ++i)
        parts << (m.hasMatch() && !m.captured(i).isEmpty() ? m.captured(i) : QStringLiteral("0"));
    G.Doc_Folder = QStringLiteral("Documents");
    return parts.join('.');
}

void Get_OS_Name(const QString& version)
{
    if (version == QLatin1String("5.1") || version == QLatin1String("5.3"))
        G.Doc_Folder = QStringLiteral("My Documents");
    else
        G.Doc_Folder = QStringLiteral("Documents");
}
