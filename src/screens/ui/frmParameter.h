#pragma once
// The parameter editor. Its measurement-parameter controls are the program's store of the
// current carrier settings: the engine, both measurement screens and the configuration file
// read and set them directly.
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextBox.h"

class QWidget;

class frmParameter : public Form {
    Q_OBJECT
public:
    frmParameter();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;

    ControlArray<CWNumEdit> CWeditfreq;    // carrier frequencies F1, F2 (1, 2), MHz
    ControlArray<CWNumEdit> CWeditpower;   // carrier levels P1, P2 (1, 2), dBm
    ControlArray<VbTextBox> TxtOff;        // "OFF" box over P1, P2 (1, 2): shown = carrier off
    VbCheckBox* ChkEqu = nullptr;          // checked: P2 follows P1
    ControlArray<CWNumEdit> CWeditoffset;  // level offset (1), dB
    CWNumEdit* CWeditimfreq = nullptr;     // lowest IM order's frequency, receive band 1
    VbLabel* lblpara_im = nullptr;         // that order's number
    CWNumEdit* CWeditimfreq2 = nullptr;    // the same for receive band 2
    VbLabel* lblpara_im2 = nullptr;
    CWButton* CWButton1 = nullptr;         // ALC switch (on = ALC on)
    CWButton* CWbtnalc = nullptr;          // caption button "ALC"
    QWidget* Pic_UL = nullptr;             // holds CWBtUL
    CWButton* CWBtUL = nullptr;            // receive band: off = lower, on = upper
    VbCheckBox* Chk_Auto_IM = nullptr;     // Auto IM search switch

    void CWeditfreq_ValueChanged(int index, double value, double previousValue, bool outOfRange);
    void CWeditoffset_ValueChanged(int index);
    void CWButton1_ValueChanged(bool value);
    void CWBtUL_ValueChanged(bool value);

private:
    void buildCarrierPanel();
    static void Freq_Final_Reset();
};

namespace forms {
frmParameter* frmParameter_();
}
