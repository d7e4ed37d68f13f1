// PIM: the analyzer operation program.
#include "core/AppExit.h"
#include "core/SignalCloser.h"
#include "core/frmMDI.h"
#include "platform/Form.h"
#include "platform/Paths.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("PIM");
    paths::initFromArguments(app.arguments());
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
