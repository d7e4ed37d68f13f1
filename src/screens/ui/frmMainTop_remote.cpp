// The remote-control panel of the main field screen: shown while a client is connected, its
// title blinking, with the button that ends remote control.
#include "screens/ui/frmMainTop.h"

#include "core/state/Globals.h"
#include "core/state/Hooks.h"
#include "core/state/RunOwner.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"

void frmMainTop::showRemotePanel(bool on)
{
    Pic_remote->setVisible(on);
    lblremote->show();
    Timer3->setEnabled(on);
}

void frmMainTop::Timer3_Timer() { lblremote->setVisible(!lblremote->Visible()); }

// The end-remote button: RF off when it is on (the run's owner), the remote display state
// ends, the socket is closed and listens again.
void frmMainTop::CWButton1_ValueChanged(bool value)
{
    if (!value || G.Remote_Mode != 1)
        return;
    // Remote control ends: a run the client left on ends first.
    run::owner().stop(run::Why::RemoteEnd);
    frmMDI* mdi = forms::frmMDI_();
    mdi->Remote_off();
    showRemotePanel(false);
    hook::call(hooks().remoteCloseAndListen);
    G.Remote_Mode = 0;
}
