#pragma once
// The main field-measurement screen.
#include "platform/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"

class CWButton;
class QLabel;

class frmMainTop : public Form {
    Q_OBJECT
public:
    frmMainTop();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;
    // Asks the unit for block 0 of its correction table; Cmd_Rejected then says whether the
    // unit has one.
    void Vswr_Probe();

    CWButton* CWbtngen = nullptr;   // hidden RF button (True = on)
    QLabel* lbl_Reverse = nullptr;  // reverse-alarm label, hidden until blinked
    ControlArray<VbLabel> lblfreq;  // carrier frequency read-outs (1, 2)

    // Power-ramp indicators and the IM read-outs the ramp dims.
    VbLabel* lbspu = nullptr;        // small "SPU", grey when no ramp runs
    VbLabel* lbltimespu = nullptr;   // large "SPU", shown during the ramp
    PTimer* Timer2 = nullptr;        // 300 ms: blinks lbltimespu
    ControlArray<VbLabel> Label2;    // 0 "dBc", 1 "dBm", 2 "RSSI :", 3 "dBm", 4 "PIM :"
    ControlArray<VbLabel> lblimdbc;  // 0: the big IM level read-out
    ControlArray<VbLabel> lblimdbm;  // 0: the small one, in the other unit
};
