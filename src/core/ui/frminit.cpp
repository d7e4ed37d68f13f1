#include "core/ui/frminit.h"

#include "core/state/Globals.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlStyle.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>

frminit::frminit()
{
    setWindowTitle("About PIM Z7Q Rudodiru");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(controlstyle::controlFont(10));
    setFixedSize(6435 / 15, 1485 / 15);

    auto* name = new VbLabel("PIM Z7Q Rudodiru", this);
    name->Move(240, 120, 3600, 300);
    lblv.add(0, new VbLabel("Version :", this));
    lblv(0).Move(240, 480, 1200, 300);
    lblv.add(1, new VbLabel(this));
    lblv(1).Move(1500, 480, 2000, 300);
    auto* calTitle = new VbLabel("CAL Date :", this);
    calTitle->Move(240, 840, 1200, 300);
    lbldate = new VbLabel(this);
    lbldate->setObjectName("lbldate");
    lbldate->Move(1500, 840, 2000, 300);
    // The rows are 20 pixels apart: every label takes the box's own font, not the larger one
    // the controls bring, so no row covers the next.
    for (VbLabel* l : findChildren<VbLabel*>())
        l->setFont(font());
    CWbtnclose = new CWButton(this);
    CWbtnclose->setObjectName("CWbtnclose");
    CWbtnclose->setCaption("Close");
    CWbtnclose->setMode(CWButton::Mode::Momentary);
    CWbtnclose->Move(4800, 420, 1400, 600);
    CWbtnclose->onValueChanged = [this](bool v) { CWbtnclose_ValueChanged(v); };
}

void frminit::Form_Load()
{
    const QString& d = G.Cal_Date;
    lbldate->setCaption(d.left(4) + "-" + d.mid(4, 2) + "-" + d.right(2));
    lblv(1).setCaption(kVersion);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(s->geometry().center());
        move(r.topLeft());
    }
}

void frminit::CWbtnclose_ValueChanged(bool value)
{
    // Any change of the close button closes the box; the unload waits until the button's
    // handler has returned.
    forms::unload<frminit>();
}
