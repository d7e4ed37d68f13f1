// The main window's PC-beep rate limiter and the soft power-up ramp.
#include "core/ui/frmMDI.h"

#include "core/state/Hooks.h"
#include "core/state/Globals.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/CWButton.h"

#include <QApplication>

void frmMDI::Alarm_Beep()
{
    // A beep asked for while the timer runs is dropped, not queued; the timer's first tick
    // switches it off and lets the next one sound.
    if (Timer_beep->Enabled())
        return;
    if (hooks().beep)
        hooks().beep();
    else
        QApplication::beep();
    Timer_beep->setEnabled(true);
}

void frmMDI::Timer_beep_Timer() { Timer_beep->setEnabled(false); }

void frmMDI::Timer_spu_Timer()
{
    // True from the hook ends the ticks.
    if (hook::read(hooks().powerRampTick, false))
        Timer_spu->setEnabled(false);
}
