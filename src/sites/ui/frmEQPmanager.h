#pragma once
// The equipment manager: the equipment list whose selected entry names the band plan, the
// settings face (Frame1) and the self-test face (Frame2). The System Management menu shows it
// with one face or the other; the start-up loads it hidden to map the unit's band to a plan.
#include "core/band/EquipmentList.h"
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbOptionButton.h"

class CWButton;
class VbComboBox;
class VbFrame;

class frmEQPmanager : public Form, public EquipmentList {
    Q_OBJECT
public:
    frmEQPmanager();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

    // EquipmentList: the selection of CmbEqp and the Band 1 / Band 2 choice.
    int ListIndex() const override;
    void setListIndex(int position) override;
    bool Band1Chosen() const override;

    VbFrame* Frame1 = nullptr;               // settings face
    VbFrame* Frame2 = nullptr;               // self-test face
    VbComboBox* CmbEqp = nullptr;            // the 69 equipment names, position = band code
    ControlArray<VbOptionButton> optband{"optband"};    // 0 "Band 1 :", 1 "Band 2 :" (dual entries)
    VbComboBox* cmbAging = nullptr;          // aging time
    ControlArray<VbLabel> Label1{"Label1"};            // self-test row titles
    ControlArray<VbLabel> lblrequest{"lblrequest"};        // self-test results 0 to 24
    CWButton* CWbtnselftest = nullptr;

    void CmbEqp_Click();
    void cmbAging_Change();
    void CWbtnselftest_ValueChanged(bool value);

private:
    void buildSettingsFace();
    void buildSelfTestFace();
};
