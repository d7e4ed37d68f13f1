#include "sites/ui/frmsysinfo.h"

#include "core/ui/frmMDI.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbLabel.h"

#include <QSlider>

frmsysinfo::frmsysinfo()
{
    auto* gpTitle = new VbLabel("PASS/FAIL Limit (dB) :", this);
    gpTitle->Move(600, 600, 3000, 400);
    CWNum_gp = new CWNumEdit(this);
    CWNum_gp->setObjectName("CWNum_gp");
    CWNum_gp->Move(3800, 560, 1800, 480);
    auto* sndTitle = new VbLabel("Alarm Sound :", this);
    sndTitle->Move(600, 1400, 3000, 400);
    Slidesnd = new QSlider(Qt::Horizontal, this);
    Slidesnd->setObjectName("Slidesnd");
    Slidesnd->setRange(0, 10);
    Slidesnd->setGeometry(3800 / 15, 1360 / 15, 2400 / 15, 480 / 15);
    CWBtAging2 = new CWButton(this);
    CWBtAging2->setObjectName("CWBtAging2");
    CWBtAging2->setCaption("AGING");
    CWBtAging2->Move(600, 2200, 2000, 700);
}

void frmsysinfo::Form_Activate()
{
    if (forms::loaded<frmMDI>())
        forms::get<frmMDI>()->window_set();
}
