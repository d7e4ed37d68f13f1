#pragma once
// The about box: program version and the unit's calibration date. A window of its own,
// shown by Help > Program Information, closed by its Close button.
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbLabel.h"

class CWButton;

class frminit : public Form {
    Q_OBJECT
public:
    frminit();
    void Form_Load() override;

    VbLabel* lbldate = nullptr;    // calibration date, yyyy-mm-dd
    ControlArray<VbLabel> lblv{"lblv"};    // 0 "Version", 1 the version text
    CWButton* CWbtnclose = nullptr;

    void CWbtnclose_ValueChanged(bool value);

    // The program's version text.
    static constexpr const char* kVersion = "V2.2.3";
};
