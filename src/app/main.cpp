// PIM: the analyzer operation program.
#include "app/FormWiring.h"
#include "core/util/AppExit.h"
#include "core/util/SignalCloser.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/Form.h"
#include "platform/Paths.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("PIM");
    paths::initFromArguments(app.arguments());
    installFormHooks();
    // SIGTERM and SIGINT close the main window as its close box does: final frames, saved
    // configuration, end.
    SignalCloser::install([](int) {
        if (forms::loaded<frmMDI>())
            forms::get<frmMDI>()->close();
        else
            appexit::End(0);
    });
    frmMDI::Start();
    return app.exec();
}
