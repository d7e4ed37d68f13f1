#pragma once
// The analyzer screen (display side and the measurement engine's RF button).
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"

class CWButton;
class CWGraph;
class CWNumEdit;
class CWSlide;
class VbComboBox;
class QLabel;

class frmMain : public Form {
    Q_OBJECT
public:
    frmMain();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;

    CWButton* CWbtngen = nullptr;   // RF button (True = on)
    QLabel* lbl_Reverse = nullptr;  // reverse-alarm label, hidden until blinked

    // Filled by the configuration apply step.
    CWNumEdit* CWeditref = nullptr;     // reference line, in the unit shown
    CWSlide* CWSlide1 = nullptr;        // sweep slider
    ControlArray<VbLabel> lblfreq{"lblfreq"};      // carrier frequency read-outs (1, 2)
    VbLabel* lblindalc = nullptr;       // ALC indicator
    CWGraph* CWGraph1 = nullptr;        // band-1 frequency graph
    CWGraph* CWGraph2 = nullptr;        // band-1 time graph
    CWGraph* CWGraph3 = nullptr;        // sweep graph
    CWButton* CWBtUL = nullptr;         // second receive band (pressed = band 2)
    ControlArray<CWButton> CWbtnled{"CWbtnled"};    // link activity: 0 transmit, 1 receive (hidden)
    VbComboBox* Cmbim = nullptr;        // IM orders of receive band 1: "ALL", "IM  3", ...
    VbComboBox* Cmbim2 = nullptr;       // the same for receive band 2
};
