// Lumvane: shows the start-up picture for eleven seconds and ends. It takes no command line.
#include "splash/CLumvaneApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumvane");
    QApplication::setApplicationVersion("1.0.0.1");
    CLumvaneApp theApp;
    // The splash dialog runs its own modal loop; the program ends when it has closed.
    return theApp.InitInstance() ? QApplication::exec() : 0;
}
