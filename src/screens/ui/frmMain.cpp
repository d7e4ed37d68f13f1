#include "screens/ui/frmMain.h"

#include "core/config/Config.h"
#include "core/state/Globals.h"
#include "core/ui/frmMDI.h"
#include "platform/ui/controls/Twips.h"
#include "screens/ui/frmswppara.h"

#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWGraph.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/CWSlide.h"
#include "platform/ui/controls/VbComboBox.h"
#include "screens/ui/ReverseLabel.h"

#include <QLabel>

frmMain::frmMain()
{
    CWbtngen = new CWButton(this);
    CWbtngen->setObjectName("CWbtngen");
    CWbtngen->hide();
    lbl_Reverse = makeReverseLabel(this);

    CWeditref = new CWNumEdit(this);
    CWeditref->setObjectName("CWeditref");
    CWSlide1 = new CWSlide(this);
    CWSlide1->setObjectName("CWSlide1");
    for (int i = 1; i <= 2; ++i)
        lblfreq.add(i, new VbLabel(this));
    lblindalc = new VbLabel(this);
    lblindalc->setObjectName("lblindalc");
    CWGraph1 = new CWGraph(this);
    CWGraph1->setObjectName("CWGraph1");
    CWGraph2 = new CWGraph(this);
    CWGraph2->setObjectName("CWGraph2");
    CWGraph3 = new CWGraph(this);
    CWGraph3->setObjectName("CWGraph3");
    CWBtUL = new CWButton(this);
    CWBtUL->setObjectName("CWBtUL");
    Cmbim = new VbComboBox(this);
    Cmbim->setObjectName("Cmbim");
    Cmbim2 = new VbComboBox(this);
    Cmbim2->setObjectName("Cmbim2");
    for (int i = 0; i <= 1; ++i) {
        auto* led = new CWButton(this);
        led->setOnColor(i == 0 ? QColor(255, 64, 64) : QColor(64, 255, 64));
        led->hide();
        CWbtnled.add(i, led);
    }
}

void frmMain::Form_Load()
{
    if (forms::loaded<frmMDI>())
        forms::frmMDI_()->window_set();
    setGeometry(0, 0, twips::toPx(15390), twips::toPx(10980));
    // The configuration: initial values after a band change, else the saved ones. It opens the
    // serial port and fills the parameter editor and both screens' read-outs.
    if (G.Setup_Start == 1) {
        Load_Config(0);
        G.Setup_Start = 0;
    } else {
        Load_Config(1);
    }
    forms::frmswppara_();
    const QString band = G.Eqp_Band;
    G.Dual_Rx = (band == "LTE700ULA" || band == "LTE700UL" || band == "AWS/PCS") ? 1 : 0;
    if (G.Dual_Rx == 0) {
        G.Screen_Mode = 1;
        G.Rx_Upper = G.Rx_Start >= G.Tx_Stop[1] ? -1 : 0;
    }
}
