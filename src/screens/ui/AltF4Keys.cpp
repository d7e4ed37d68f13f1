#include "screens/ui/AltF4Keys.h"

#include "core/state/Globals.h"
#include "platform/ui/Form.h"
#include "screens/ui/frmMain.h"
#include "screens/ui/frmMainTop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace altf4keys {

namespace {

// The key handlers' shift state: 1 Shift, 2 Ctrl, 4 Alt.
int shiftOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= 1;
    if (m & Qt::ControlModifier)
        s |= 2;
    if (m & Qt::AltModifier)
        s |= 4;
    return s;
}

// The key's code as the handlers count them: F1 to F24 are 112 to 135.
int keyCodeOf(const QKeyEvent* e)
{
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F24)
        return 112 + (e->key() - Qt::Key_F1);
    return e->nativeVirtualKey() != 0 ? static_cast<int>(e->nativeVirtualKey()) : e->key();
}

// The window of a measurement screen that is loaded holds the widget.
bool onMeasurementWindow(const QWidget* w)
{
    const QWidget* window = w->window();
    return (forms::loaded<frmMain>() && forms::get<frmMain>()->window() == window) ||
           (forms::loaded<frmMainTop>() && forms::get<frmMainTop>()->window() == window);
}

// Every key event of the program passes here before its widget has it: the key down at the
// widget with the focus, the key up at whichever widget has it by then.
class KeyWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const bool down = e->type() == QEvent::KeyPress;
        if ((down || e->type() == QEvent::KeyRelease) && watched->isWidgetType() &&
            onMeasurementWindow(static_cast<QWidget*>(watched))) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (down)
                KeyDown(keyCodeOf(k), shiftOf(k->modifiers()));
            else if (!k->isAutoRepeat())  // a held key's repeats are no key up
                KeyUp(keyCodeOf(k), shiftOf(k->modifiers()));
        }
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

void watch()
{
    static QPointer<KeyWatch> keys;
    if (keys || !qApp)
        return;
    keys = new KeyWatch(qApp);
    qApp->installEventFilter(keys);
}

void KeyDown(int keyCode, int shift)
{
    if (keyCode == 115 && shift == 4)
        G.Alt_F4_Held = -1;
}

void KeyUp(int, int) { G.Alt_F4_Held = 0; }

} // namespace altf4keys
