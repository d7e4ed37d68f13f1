/*
 * Checks the program's arguments from left to right and stops at the first help request or error,
 * so what comes earlier decides the outcome. The program's own folder option is stored in the
 * result. Qt's options are only recognised and stepped over, so that a mistyped option is reported
 * while a genuine Qt one passes.
 */
#include "app/CommandLine.h"

#include <array>

namespace cmdline {

namespace {

struct QtOption {
    const char* name;  // without its dash
    bool takesValue;
};

// Qt's own options (QGuiApplication, QApplication): Qt reads and removes them when the
// application object is made. Each may be written with one dash or two; a value follows as the
// next argument, or after "=".
constexpr std::array kQtOptions{
    QtOption{"platform", true},   QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true},     QtOption{"qwindowgeometry", true},    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true}, QtOption{"session", true},          QtOption{"display", true},
    QtOption{"geometry", true},   QtOption{"style", true},              QtOption{"stylesheet", true},
    QtOption{"reverse", false},   QtOption{"widgetcount", false},
};

// Matches the whole name, case included; the returned pointer refers to the constant table and
// null means the name is not Qt's.
const QtOption* qtOption(const QString& name)
{
    for (const QtOption& o : kQtOptions)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

} // namespace

Options parse(const QStringList& args)
{
    Options out;
    // Starts at index 0, so the list must not include the program name, which would be rejected as
    // an unexpected argument.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out.help = true;
            return out;
        }
        if (a == QLatin1String("--program-dir") || a.startsWith(QLatin1String("--program-dir="))) {
            const bool joined = a.contains('=');
            if (!joined && i + 1 >= args.size()) {
                out.error = QStringLiteral("option '--program-dir' needs a folder");
                return out;
            }
            // Everything after the first '=' is kept, so "--program-dir=/a=b" gives "/a=b". In the
            // separate form the next argument is taken as it is, even if it starts with a dash.
            out.programDir = joined ? a.section('=', 1) : args[++i];
            // Catches "--program-dir=" as well as an empty next argument.
            if (out.programDir.isEmpty()) {
                out.error = QStringLiteral("option '--program-dir' needs a folder");
                return out;
            }
            continue;
        }
        // A lone "-" fails the size test and ends up as an unexpected argument.
        if (a.size() > 1 && a.startsWith('-')) {
            // Both "-style=x" and "--style=x" become "style=x" here, and the part before '=' is
            // looked up.
            const QString bare = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
            const QString name = bare.section('=', 0, 0);
            if (const QtOption* o = qtOption(name)) {
                if (o->takesValue && !bare.contains('=')) {
                    if (i + 1 >= args.size()) {
                        out.error = QStringLiteral("option '%1' needs a value").arg(a);
                        return out;
                    }
                    // Steps over the value: in "-style fusion", "fusion" would otherwise be
                    // reported as an unexpected argument.
                    ++i;
                }
                continue;
            }
            out.error = QStringLiteral("unknown option '%1'").arg(a);
            return out;
        }
        out.error = QStringLiteral("unexpected argument '%1'").arg(a);
        return out;
    }
    return out;
}

QString usage(const QString& programDir)
{
    // The text holds one place marker, %1, which receives the folder; a new percent sign followed
    // by a digit would be taken as a marker too.
    return QStringLiteral(
               "usage: PIM [--program-dir DIR]\n"
               "The operation program of the two-tone PIM analyzer.\n"
               "\n"
               "  --program-dir DIR  the program folder: KTRN.CFG (settings), CARSEL.INI (carriers and\n"
               "                     sites), PIM.ini (ports), history/ (records); without this option\n"
               "                     $PIM_PROGRAM_DIR, else ~/.local/share/PIM\n"
               "                     (this start: %1)\n"
               "  -h, --help         this text\n"
               "\n"
               "The RF unit's serial port: port n (\"Serial Port\", line 3 of KTRN.CFG; 2 without one)\n"
               "is the device of key COMn of section [Ports] in PIM.ini, else /dev/ttyS<n-1>.\n"
               "The remote-control TCP port: key Port of section [Remote] in PIM.ini (3100 when missing).\n"
               "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) go to Qt.\n")
        .arg(programDir);
}

} // namespace cmdline
