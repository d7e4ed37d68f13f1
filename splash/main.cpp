// Lumvane: shows the start-up picture for eleven seconds and ends. It takes no command line.
#include "platform/QtMessages.h"
#include "splash/CLumvaneApp.h"

#include <QApplication>

#include <optional>

int main(int argc, char** argv)
{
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
