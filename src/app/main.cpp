// PIM: the analyzer operation program.
#include "core/frmMDI.h"
#include "platform/Form.h"
#include "platform/Paths.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("PIM");
    paths::initFromArguments(app.arguments());
    frmMDI* frame = forms::get<frmMDI>();
    frame->show();
    return app.exec();
}
