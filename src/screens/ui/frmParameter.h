#pragma once
// The parameter editor. Its measurement-parameter controls are the program's store of the
// current carrier settings: the engine, both measurement screens and the configuration file
// read and set them directly, and a value set from code runs the same handling as a user's edit.
// Its lower part is the on-screen keyboard (ParamKeyboard).
//
// One class over several files: frmParameter.cpp (build, load, activation),
// frmParameter_freq.cpp (frequency handling, read-outs, IM values and lists),
// frmParameter_levels.cpp (levels, OFF boxes, carrier-2 switch, offset, ALC, receive band,
// Auto IM), frmParameter_buttons.cpp (up/down buttons and their hold repeat),
// frmParameter_focus.cpp (field colours, keyboard layout, key filters, typed levels).
// It hosts the sites subsystem's record editor (sites/ui/RecordEditor: the carrier and site panels
// and the Back button) and cable editor (sites/ui/CableEditor: the cable panel of the fault-location
// screens): they build their controls into the editor as members of it, through the hooks
// buildParameterPanels and activateParameterPanels.
#include "platform/ui/Form.h"
#include "platform/ui/controls/ControlArray.h"
#include "platform/ui/controls/CWButton.h"
#include "platform/ui/controls/CWNumEdit.h"
#include "platform/ui/controls/VbCheckBox.h"
#include "platform/ui/controls/VbFrame.h"
#include "platform/ui/controls/VbLabel.h"
#include "platform/ui/controls/VbTextArea.h"
#include "platform/ui/controls/VbTextBox.h"
#include "screens/FreqHandling.h"

#include <functional>
#include <vector>

class ParamKeyboard;
class QWidget;

class frmParameter : public Form, private freqhandling::FreqEditor {
    Q_OBJECT
public:
    frmParameter();
    bool isMdiChild() const override { return true; }
    void Form_Load() override;
    void Form_Activate() override;

    // ---- the store of the current carrier settings ----
    ControlArray<CWNumEdit> CWeditfreq;    // carrier frequencies F1, F2 (1, 2), MHz
    ControlArray<CWNumEdit> CWeditpower;   // carrier levels P1, P2 (1, 2), dBm
    ControlArray<VbTextBox> TxtOff;        // "OFF" box over P1, P2 (1, 2): shown = carrier off
    VbCheckBox* ChkEqu = nullptr;          // checked: P2 follows P1; unchecked: carrier 2 off
    ControlArray<CWNumEdit> CWeditoffset;  // level offset "Cable Loss" (1), dB
    CWNumEdit* CWeditimfreq = nullptr;     // lowest IM order's frequency, receive band shown
    VbLabel* lblpara_im = nullptr;         // that order's number ("0" = none)
    CWNumEdit* CWeditimfreq2 = nullptr;    // the same for receive band 2 (two-band layout)
    VbLabel* lblpara_im2 = nullptr;
    CWButton* CWButton1 = nullptr;         // ALC switch (on = ALC on)
    CWButton* CWbtnalc = nullptr;          // caption button "ALC": toggles CWButton1
    QWidget* Pic_UL = nullptr;             // holds CWBtUL
    CWButton* CWBtUL = nullptr;            // receive band: off = lower, on = upper
    VbCheckBox* Chk_Auto_IM = nullptr;     // Auto IM search switch
    // Up/down buttons beside F1, F2 and P1, P2 (1, 2).
    ControlArray<CWButton> CWBtn_freq_Inc, CWBtn_freq_Dec, CWBtn_power_Inc, CWBtn_power_Dec;

    // ---- frames and captions ----
    VbFrame* Frame1 = nullptr;        // measurement panel: title and band plan
    VbLabel* lblband = nullptr;       // in Frame1: the band and its receive bands
    ControlArray<VbFrame> Picture6;   // 2 carrier 1, 3 carrier 2, 4 IM, 5 Auto IM / P1=P2 / cable loss
    ControlArray<VbLabel> Label1;     // 0 F1, 1 P1, 3 F2, 4 P2, 2 and 5 "IM", 6 "Cable Loss", 7 "(P1, P2)"
    CWButton* CWbtnclose = nullptr;   // "Back": the close-and-apply step of the record editor

    // ---- record and cable panels (built, filled and handled by the sites subsystem's editors) ----
    VbTextBox* txtname = nullptr;          // carrier name (carrier panel)
    ControlArray<VbFrame> Picture1;        // 0 site header, 1 site fields (site panel)
    VbTextBox* txt_site_name = nullptr;    // in Picture1(0)
    VbTextBox* txt_site = nullptr;         // in Picture1(1)
    VbTextBox* txt_feed = nullptr;
    ControlArray<VbTextBox> txt_sector;    // (0)
    ControlArray<VbTextBox> txt_user;      // (1)
    ControlArray<VbLabel> Label3;          // captions of the four site fields (0 to 3)
    VbFrame* Picture2 = nullptr;           // info box with txt_info
    VbTextArea* txt_info = nullptr;        // info lines 1 to 4
    CWButton* CWbtcomment = nullptr;       // comment toggle: on shows the info box
    short dupli = 0;                       // -1: txtname is a stored carrier's name (FrmSelect.DUPLICATE_c)
    ControlArray<VbFrame> Frame_cable;     // (0): the cable panel
    ControlArray<VbTextBox> txt_Cable_data; // 0 name, 1 velocity (%), 2 attenuation (dB/m)
    CWButton* CWbtsave = nullptr;          // cable panel: "Save"
    CWButton* CWBtCancel = nullptr;        // cable panel: "Cancel"

    ParamKeyboard* keyboard = nullptr;     // the on-screen keyboard (Img_* keys, Shift_On)

    // ---- form-level state ----
    freqhandling::SearchState Search;  // Im_Search_Lock, Btn_Released
    double Btn_Press_Time = 0;         // timer (seconds since midnight) at the last up/down press

    // ---- handlers ----
    void CWeditfreq_ValueChanged(int index, double value, double previousValue, bool outOfRange);
    void CWeditfreq_GotFocus(int index);
    void CWeditfreq_LostFocus(int index);
    void CWeditfreq_KeyPress(int index, int& keyAscii);
    void CWeditpower_ValueChanged(int index, double value);
    void CWeditpower_GotFocus(int index);
    void CWeditpower_LostFocus(int index);
    void CWeditpower_KeyPress(int index, int& keyAscii);
    void CWeditimfreq_Click();
    void CWeditimfreq_LostFocus();
    void TxtOff_GotFocus(int index);
    void TxtOff_LostFocus(int index);
    void CWeditoffset_ValueChanged(int index);
    void CWButton1_ValueChanged(bool value);
    void CWbtnalc_Click();
    void CWBtUL_ValueChanged(bool value);
    // The receive-band switch set by a screen or the configuration, not by the operator: on a
    // plan with two receive bands it chooses the upper one (Upper_Rx_Chosen). Rx_Upper stays
    // the band plan's (which side of the carriers band 1 lies, as the IM calculation and the
    // sweep read it), whatever the switch's own handler does with it.
    void chooseRxBand(bool upper);
    void ChkEqu_Click();
    void Chk_Auto_IM_Click();

    void CWBtn_freq_Inc_Press(int index);
    void CWBtn_freq_Dec_Press(int index);
    void CWBtn_power_Inc_Press(int index);
    void CWBtn_power_Dec_Press(int index);
    void CWBtn_Release(int index);  // Release of each of the four arrays
    void CWBtn_freq_Inc_ValueChanged(int index, bool value);
    void CWBtn_freq_Dec_ValueChanged(int index, bool value);
    void CWBtn_power_Inc_ValueChanged(int index, bool value);
    void CWBtn_power_Dec_ValueChanged(int index, bool value);

    // A field of a hosted panel focused: amber, with the keyboard's digit layout (digits) or its
    // letter layout.
    void textFieldFocused(QWidget* field, bool digits);

    // A level edit set as the user's own change (typed, stepped, or from its OFF box): while
    // ChkEqu is checked the other level follows. Writes from code never move the other level.
    void setLevelByUser(int index, double value);

    // No IM order falls in the receive band: the main field screen's IM frequency read-out,
    // lblimfreq(0), reads "____._" (nothing while that screen is not loaded).
    void blankFieldImFrequency();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building, one panel each.
    void buildMeasurementHeader();
    void buildCarrierPanel(int carrier, int left);
    void buildSwitchPanel();
    void buildImPanel();
    void wireHandlers();
    void setTabOrder();

    // Steps of the frequency handling (freqhandling::FreqEditor).
    double freq(int i) const override;
    double stepFreq(int i, double v) override;
    void setFreq(int i, double v) override;
    void rfOff() override;
    freqhandling::ImCounts showValues(int i) override;
    bool autoImOn() const override;
    void showImOrders(const freqhandling::ImCounts& counts) override;

    // The engine's IM read-out routines as far as the editor needs them.
    short Show_IM_Freq();
    short Show_IM_Freq2();
    // Writes band 1 or 2's lowest order and its frequency into an IM edit and its order label.
    void writeImValues(int band, CWNumEdit* edit, VbLabel* order);
    void IM_Layout();

    // The up/down buttons.
    void pressed(bool frequency, bool up);
    void holdRepeat(const std::function<void()>& holdStep);
    void stepLevel(int index, double delta);
    void stepFrequency(int index, double delta);

    // Focus: amber field, digit keyboard without its letter-layout key.
    void numberFieldFocused(QWidget* field, bool lockDigits);
    void commitTypedLevel(int index);

    bool m_stepping = false;          // a search step writes a frequency edit
    int m_levelByUser = 0;            // the level edit (1, 2) being set by the user, else 0
    Qt::FocusReason m_focusReason = Qt::OtherFocusReason;  // of the last focus-in of an edit
};

namespace forms {
frmParameter* frmParameter_();
}
