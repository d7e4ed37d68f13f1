#pragma once
// The system settings screen. The main field screen loads it hidden at start; the
// measurement phase reads its pass/fail limit and alarm sound volume.
#include "platform/ui/Form.h"

class CWButton;
class CWNumEdit;
class QSlider;

class frmsysinfo : public Form {
    Q_OBJECT
public:
    frmsysinfo();
    bool isMdiChild() const override { return true; }
    void Form_Activate() override;

    CWNumEdit* CWNum_gp = nullptr;   // pass/fail limit, dB
    QSlider* Slidesnd = nullptr;     // alarm sound volume, 0 = silent
    CWButton* CWBtAging2 = nullptr;  // aging option
};
