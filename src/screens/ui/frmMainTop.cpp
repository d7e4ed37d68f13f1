#include "screens/ui/frmMainTop.h"

#include "platform/ui/controls/CWButton.h"
#include "screens/ui/ReverseLabel.h"

#include <QLabel>

frmMainTop::frmMainTop()
{
    CWbtngen = new CWButton(this);
    CWbtngen->hide();
    lbl_Reverse = makeReverseLabel(this);
    for (int i = 1; i <= 2; ++i)
        lblfreq.add(i, new VbLabel(this));

    lbspu = new VbLabel("SPU", this);
    lbspu->setForeColor(QColor(192, 192, 192));
    lbltimespu = new VbLabel("SPU", this);
    lbltimespu->hide();
    Timer2 = new PTimer(this);
    Timer2->setEnabled(false);
    Timer2->setInterval(300);
    const char* const units[] = {"dBc", "dBm", "RSSI :", "dBm", "PIM :"};
    for (int i = 0; i <= 4; ++i)
        Label2.add(i, new VbLabel(units[i], this));
    lblimdbc.add(0, new VbLabel("_ _ _._ ", this));
    lblimdbm.add(0, new VbLabel("-103.6", this));
}

