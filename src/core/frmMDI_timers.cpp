// The main window's PC-beep rate limiter and the soft power-up ramp.
#include "core/frmMDI.h"

#include "core/FrameHooks.h"
#include "core/Globals.h"
#include "core/PowerRamp.h"
#include "platform/Form.h"
#include "platform/controls/CWButton.h"
#include "screens/frmMainTop.h"
#include "screens/frmParameter.h"

#include <QApplication>

void frmMDI::Alarm_Beep()
{
    if (Timer_beep->Enabled())
        return;
    if (frameHooks().beep)
        frameHooks().beep();
    else
        QApplication::beep();
    Timer_beep->setEnabled(true);
}

void frmMDI::Timer_beep_Timer() { Timer_beep->setEnabled(false); }

void frmMDI::Timer_spu_Timer()
{
    // The ramp belongs to the main field screen: it waits while the analyzer screen is in use.
    if (G.Analyzer_On != 0)
        return;
    if (powerramp::advance(G.Tx_Level_Set, G.Tx_Level, G.Spu_Time, G.Spu_Count)) {
        rampIndicatorsOff();
        G.Spu_Count = 0;
        if (G.Alc_Saved == 1)
            forms::frmParameter_()->CWButton1->setValue(true);
        G.Alc_Dirty = 1;
        rampReadoutsOn();
        Timer_spu->setEnabled(false);
    }
    G.Level_Dirty = 1;
}

void frmMDI::rampIndicatorsOff()
{
    frmMainTop* field = forms::get<frmMainTop>();
    field->lbspu->setForeColor(QColor(192, 192, 192));
    field->Timer2->setEnabled(false);
    field->lbltimespu->hide();
}

void frmMDI::rampReadoutsOn()
{
    frmMainTop* field = forms::get<frmMainTop>();
    for (int i : {0, 1, 4})
        field->Label2(i).setEnabled(true);
    field->lblimdbm(0).setEnabled(true);
    field->lblimdbc(0).setEnabled(true);
}
