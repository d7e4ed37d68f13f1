#pragma once
// The main field-measurement screen.
#include "platform/Form.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/VbLabel.h"

class CWButton;
class QLabel;

class frmMainTop : public Form {
    Q_OBJECT
public:
    frmMainTop();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;

    CWButton* CWbtngen = nullptr;   // hidden RF button (True = on)
    QLabel* lbl_Reverse = nullptr;  // reverse-alarm label, hidden until blinked
    ControlArray<VbLabel> lblfreq;  // carrier frequency read-outs (1, 2)
};
