#pragma once
// The sweep parameter dialog, a window of its own: reference IM order, start and end
// frequencies of both carriers, sweep cycle, sweep time and (AWS/PCS) the TX band of the sweep.
// Its fields are read and set while it is hidden, too.
#include "engine/SweepRange.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbComboBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbOptionButton.h"

class frmswppara : public Form {
    Q_OBJECT
public:
    frmswppara();
    void Form_Load() override;

    VbComboBox* CmbSWPIM = nullptr;          // reference IM order ("IM " + order)
    // (1) carrier-1 start, (0) carrier-1 end, (2) carrier-2 start, (3) carrier-2 end; whole MHz
    ControlArray<CWNumEdit> CWeditswpfreq{"CWeditswpfreq"};
    CWNumEdit* CWeditswptime = nullptr;      // sweep cycle: step interval, ms
    VbComboBox* CmbSWTime = nullptr;         // sweep time list
    VbFrame* Frame1 = nullptr;               // "Sweep TX Band [MHz]" (two TX bands only)
    ControlArray<VbOptionButton> OptTx_Band{"OptTx_Band"}; // 0 "1930-1995", 1 "2110-2155", 2 "1930-2155"
    CWButton* CWbtnclose = nullptr;          // close and apply

    // The farthest ends the last range check found for the reference order (frmMain's
    // Sweep_Range_Check): an end field refuses a value beyond them (and one behind its start).
    engine::EndLimits End_Limits;

    void Form_Activate() override;
    void CmbSWPIM_Click();
    void CWeditswpfreq_KeyPress(int index, int& keyAscii);
    void CWeditswpfreq_ValueChanged(int index, double value, double previousValue);
    void OptTx_Band_Click(int index);
    void CWbtnclose_ValueChanged(bool value);

private:
    void buildControls();
    // The reference list rebuilt from the start fields after a restored value.
    void Rebuild_Order_List();
};

namespace forms {
frmswppara* frmswppara_();
}
