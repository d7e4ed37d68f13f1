// The remote-control panel of the main field screen: shown while a client is connected, its
// title blinking, with the button that ends remote control.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "platform/ui/controls/CWButton.h"

void frmMainTop::showRemotePanel(bool on)
{
    Pic_remote->setVisible(on);
    lblremote->show();
    Timer3->setEnabled(on);
}

void frmMainTop::Timer3_Timer() { lblremote->setVisible(!lblremote->Visible()); }

// The end-remote button: remote control ends (hooks().remoteEnd), a run the client left on
// first (the run's owner); the remote display state ends, the client's connection is closed
// (the port stays listening).
void frmMainTop::CWButton1_ValueChanged(bool value)
{
    if (!value || G.Remote_Mode != 1)
        return;
    hook::call(hooks().remoteEnd, RemoteEnd::EndButton);
}
