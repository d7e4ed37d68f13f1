#pragma once
// The cable panel of both fault-location screens (top frame): the cable list Cmb_cable, the
// selected cable's velocity factor in percent and attenuation (txt_Cable_data 0 and 1) and the
// "Add" and "Del" buttons, which are elements of the screen's CWbtnmode array (0 and 1 on
// frmDist, 3 and 4 on frmPFD_VSWR). Each screen has its own panel with its own copy of the
// table; the selection G.Cable_Index is shared. Cable.dat is read and written through CableFile.
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbTextBox.h"
#include "sites/CableFile.h"

#include <functional>
#include <vector>

class VbComboBox;

class CablePanel : public VbFrame {
    Q_OBJECT
public:
    // buttons: the screen's CWbtnmode array, into which the panel puts its "Add" (addIndex) and
    // "Del" (addIndex + 1); editFrom: the screen's number for Cable_Edit_From (1 frmDist,
    // 2 frmPFD_VSWR); hideScreen hides the screen when the cable editor takes over.
    CablePanel(QWidget* parent, ControlArray<CWButton>& buttons, int addIndex, short editFrom,
               std::function<void()> hideScreen);

    VbComboBox* Cmb_cable = nullptr;
    ControlArray<VbTextBox> txt_Cable_data{"txt_Cable_data"};

    std::vector<CableFile::Row> Cable_Table;  // rows 0 .. Cable_Count - 1
    short Cable_Count = 0;
    float Velocity_Factor = 0;  // of the selected cable; 0 until one is selected

    void Cable_Load();
    // Rewrites Cable.dat from the table; on failure warns and leaves the file as it was.
    bool Cable_Save();
    void Cable_Delete();
    void Cmb_cable_Click();
    // The activation's list fill: Cable_Load, the names, the shared selection (a position beyond
    // the list selects the first cable).
    void List_Fill();
    // CWbtnmode's value change for this panel's buttons; false for another element.
    bool buttonChanged(int index, bool value);
    // The list and the two buttons locked while a measurement runs.
    void setLocked(bool locked);

private:
    void fillNames();
    void addCable();

    ControlArray<CWButton>& m_buttons;
    int m_add;
    short m_editFrom;
    std::function<void()> m_hideScreen;
    CableFile m_file;
};
