// PIM: the analyzer operation program.
#include "app/CommandLine.h"
#include "app/FormWiring.h"
#include "app/ProgramLoop.h"
#include "core/util/SignalCloser.h"
#include "core/ui/frmMDI.h"
#include "platform/Paths.h"
#include "platform/QtMessages.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
    // The command line first: the usage and a wrong option need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const cmdline::Options options = cmdline::parse(args);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "PIM: %s (PIM --help lists the options)\n", qPrintable(options.error));
        return 2;
    }
    if (!options.programDir.isEmpty())
        paths::setProgramDir(options.programDir);
    if (options.help) {
        std::fputs(qPrintable(cmdline::usage(paths::programDir())), stdout);
        return 0;
    }

    // Without a display: one line and exit code 1, not Qt's abort.
    std::optional<qtmessages::DisplayCheck> displayCheck(std::in_place,
                                                         "PIM: no display (set DISPLAY, or start it with scripts/run)");
    QApplication app(argc, argv);
    displayCheck.reset();
    QApplication::setApplicationName("PIM");
    installFormHooks();
    // SIGTERM, SIGINT and the end of the session close the program as its close box does. A
    // second signal during that close ends its waits; every off frame still goes out.
    SignalCloser::install([](int) { frmMDI::closeUnattended(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [](QSessionManager&) { frmMDI::closeUnattended(); });
    frmMDI::Start();
    return program::runToTheEnd([] { return QApplication::exec(); });
}
