// Lumvane: shows the start-up picture for eleven seconds and ends. Its command line holds only
// --help (which needs no display) and the options Qt takes for itself.
#include "platform/QtMessages.h"
#include "splash/CLumvaneApp.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: Lumvane\n"
                       "The analyzer's splash program: shows its start-up picture for eleven seconds and\n"
                       "ends (Enter ends it early). It needs a display: set DISPLAY, or run it under\n"
                       "xvfb-run -a -s '-screen 0 1024x600x24' Lumvane.\n",
                       stdout);
            return 0;
        }
    }
    // Without a display: one line and exit code 1, not Qt's abort.
    std::optional<qtmessages::DisplayCheck> displayCheck(std::in_place,
                                                         "Lumvane: no display (set DISPLAY, or run it under xvfb-run)");
    QApplication app(argc, argv);
    displayCheck.reset();
    QApplication::setApplicationName("Lumvane");
    QApplication::setApplicationVersion("1.0.0.1");
    CLumvaneApp theApp;
    // The splash dialog runs its own modal loop; the program ends when it has closed.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
